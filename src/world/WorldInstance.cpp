#include "world/WorldInstance.h"

#include "map/MapObject.h"

namespace game {

MapObject* WorldInstance::staticObjectForID(int32_t id, bool visibleOnly) const {
    for (MapObject* object : visibleOnly ? visibleStaticObjects : staticObjects)
        if (object && object->id == id) return object;
    return nullptr;
}

} // namespace game
