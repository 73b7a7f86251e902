#include "world/WorldInstance.h"

#include "app/core/Helpers.h"
#include "app/core/SaveGames.h"
#include "map/MapObject.h"

namespace game {

WorldInstance::WorldInstance(Game* game)
    : game(game), resourceFolder(resourcePath()), scratchFolder(getScratchDir() + "/") {}

WorldInstance::~WorldInstance() { requestGenerationStop(); }

MapObject* WorldInstance::staticObjectForID(int32_t id, bool visibleOnly) const {
    for (MapObject* object : visibleOnly ? visibleStaticObjects : staticObjects)
        if (object && object->id == id) return object;
    return nullptr;
}

} // namespace game
