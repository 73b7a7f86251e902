/*
 * Keeps the object id counter above the ids of loaded objects by raising it atomically and never
 * lowering it.
 */
#include "exploration/Logic.h"

#include <climits>

#include "app/Game.h"

namespace game {

void Logic::noteLoadedObjectId(int32_t id) {
    // Id 41 asks for a counter of 42; INT32_MAX is kept as it is, because adding one would
    // overflow.
    const int32_t above = id < INT32_MAX ? id + 1 : INT32_MAX;
    int32_t next = objectIdCounter.load();
    // A failed exchange reloads next with the counter's current value, so the loop also ends when
    // another thread has raised it far enough.
    while (above > next && !objectIdCounter.compare_exchange_weak(next, above)) {
    }
}

MapObject* Logic::findObjectById(int32_t id) { return nullptr; }

MapObject* Logic::findActiveObjectById(int32_t id) { return nullptr; }

std::vector<MapObject*> Logic::getObjectsAt(int screenX, int screenY) { return {}; }

MapObject* Logic::spawnObject(int kind, int x, int y) { return nullptr; }

void Logic::placeFlagMarker() {}

Camp* Logic::findCampAt(Player* member) { return nullptr; }

Camp* Logic::getOrCreateCampAt(int tileX, int tileY, Player* member) { return nullptr; }

void Logic::queueObjectRemoval(MapObject* object) {}

void Logic::processRemovalQueue() {}

void Logic::rebuildActiveObjects() {}

void Logic::forgetObject(MapObject* object) {}

} // namespace game
