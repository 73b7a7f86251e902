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
class Party;
class Player;

class ObjectRegistry {
public:
    // A fresh id; ids only grow and are never reused within a game. One atomic step, since
    // sector loader threads take ids for their animals.
    int32_t nextObjectId() { return idCounter.fetch_add(1); }
    // Raises the counter above a loaded object's id: every loaded map object reports its id,
    // so that ids taken after a load never repeat one of the save, even when the saved
    // counter lags behind them.
    void noteLoadedObjectId(int32_t id);
    // A new game, or a load about to read its objects, counts from 1 again.
    void resetObjectIds() { idCounter.store(1); }
    // The id the next object will get.
    int32_t upcomingObjectId() const { return idCounter.load(); }

    // The first object with the id among the world's animals, the party's members, its vessels, the
    // active objects and the world's static objects; null when none.
    MapObject* findObjectById(Logic& logic, int32_t id);
    // The active object (a vessel on this map) with the id, or null.
    MapObject* findActiveObjectById(int32_t id);
    // The objects under a screen point (window pixels): active objects, animals and visible static
    // objects in that tile on the current level, then the tile's own object.
    std::vector<MapObject*> getObjectsAt(Logic& logic, int screenX, int screenY);
    // Makes an object of a kind (1 flag marker, 2 camp) at the centre of tile (x, y) a static
    // object of the world with a fresh id, and returns it; any other kind makes nothing.
    MapObject* spawnObject(Logic& logic, int kind, int x, int y);
    // The selected member's flag action: one marker per tile, while it has markers left.
    void placeFlagMarker(Logic& logic);
    // The first visible camp on the member's tile, on any layer; null when none.
    Camp* findCampAt(Logic& logic, Player* member);
    // The camp of the tile on the member's layer (null: the selected member), built when there is
    // none; the member's tent moves into it.
    Camp* getOrCreateCampAt(Logic& logic, int tileX, int tileY, Player* member);
    // Deletes the object at the start of the next update; queuing it twice changes nothing.
    void queueObjectRemoval(MapObject* object);
    // Takes every queued object off its tile and out of every list, then deletes it.
    void processRemovalQueue(Logic& logic);
    // The active objects become the party's vessels on the map: all but those still in the yard.
    void listVesselsOnTheMap(const Party& party);
    // The active objects become the party's vessels on the map; the selected member is selected
    // again.
    void rebuildActiveObjects(Logic& logic);
    // forgetObject for every object the controller or a fighter holds that `doomed` picks (the
    // objects of tiles about to be deleted).
    void forgetObjectsWhere(Logic& logic, const std::function<bool(const MapObject*)>& doomed);
    // The world or the party is about to delete the object: it leaves every fight (see
    // withdrawFromCombat) and every reference the controller keeps to it goes (active objects,
    // spiders, the pending order).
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
