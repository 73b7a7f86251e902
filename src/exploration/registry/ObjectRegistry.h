#pragma once
// The controller's object registry: fresh map-object ids (the counter the save section keeps),
// lookups by id and by screen point, the objects it makes (flag markers, camps), the party's
// vessels on this map (the active objects) and the removal queue, and forgetting an object
// the world or the party is about to delete. The controller holds one and forwards to it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class Camp;
class Logic;
class MapObject;
class Player;

class ObjectRegistry {
public:
    // A fresh id; ids only grow. One atomic step, since sector loader threads take ids.
    int32_t nextObjectId() { return idCounter.fetch_add(1); }
    // Raises the counter above a loaded object's id.
    void noteLoadedObjectId(int32_t id);
    void resetObjectIds() { idCounter.store(1); }
    int32_t upcomingObjectId() const { return idCounter.load(); }

    MapObject* findObjectById(Logic& logic, int32_t id);
    MapObject* findActiveObjectById(int32_t id);
    std::vector<MapObject*> getObjectsAt(Logic& logic, int screenX, int screenY);
    MapObject* spawnObject(Logic& logic, int kind, int x, int y);
    void placeFlagMarker(Logic& logic);
    Camp* findCampAt(Logic& logic, Player* member);
    Camp* getOrCreateCampAt(Logic& logic, int tileX, int tileY, Player* member);
    void queueObjectRemoval(MapObject* object);
    void processRemovalQueue(Logic& logic);
    void rebuildActiveObjects(Logic& logic);
    void forgetObjectsWhere(Logic& logic, const std::function<bool(const MapObject*)>& doomed);
    void forgetObject(Logic& logic, MapObject* object);

    // The save section's id counter: staged from the live counter before writing, and the
    // live counter (at least 1) taken from it after reading.
    void stageSavedCounter() { savedNextObjectId = idCounter.load(); }
    void restoreSavedCounter() { idCounter.store(savedNextObjectId > 1 ? savedNextObjectId : 1); }

    std::vector<MapObject*> activeObjects; // the party's vessels; not owned
    std::vector<MapObject*> removalQueue;  // deleted at the next update
    // Staging copy of the id counter while the section is written or read.
    int32_t savedNextObjectId = 1;

private:
    // Saved as the section's nextObjectId; atomic because loader threads take ids.
    std::atomic<int32_t> idCounter{1};
};

} // namespace game
