#include "world/WorldInstance.h"

#include <cstdio>

#include "app/core/Helpers.h"
#include "app/core/SaveGames.h"
#include "map/MapObject.h"

namespace game {

WorldInstance::WorldInstance(Game* game)
    : game(game), resourceFolder(resourcePath()), scratchFolder(getScratchDir() + "/") {}

WorldInstance::~WorldInstance() {
    requestGenerationStop();
    // No loader may outlive the world it reports to.
    clearSectors();
}

std::string WorldInstance::getDiscoveredPercentString() const {
    const double tiles = double(width) * double(height);
    const double percent = tiles > 0.0 ? double(tilesDiscovered) / tiles * 100.0 : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    return text;
}

MapObject* WorldInstance::staticObjectForID(int32_t id, bool visibleOnly) const {
    for (MapObject* object : visibleOnly ? visibleStaticObjects : staticObjects)
        if (object && object->id == id) return object;
    return nullptr;
}

} // namespace game
