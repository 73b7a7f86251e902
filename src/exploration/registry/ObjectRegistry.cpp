/*
 * Hands out and raises object ids, finds objects by id or by tile, makes markers and camps, and
 * takes objects out of the game. New markers and camps go into the world's static objects, which
 * the lookups and the removal pass then read. Removal has two steps: an object is queued while
 * others may still point at it, and a later pass detaches it from the world, has the controller
 * drop its references and deletes it. Forgetting is separate from deleting, so the same cleanup
 * serves objects that someone else is about to delete.
 */
#include "exploration/registry/ObjectRegistry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "exploration/ScreenTile.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/view/Sight.h"
#include "exploration/windows/LevelUpWindows.h"
#include "map/objects/Camp.h"
#include "map/DynamicMapObject.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Stored in an object's marker state word to tell a flag marker from other static objects;
// placeFlagMarker looks for this value before it adds one.
constexpr int32_t kMarkerWord = 40;
constexpr float kMarkerShake = 0.22f;

// Removes each copy of the pointer and keeps the order of the rest. Only addresses are compared,
// and the object itself is not deleted.
template <typename List, typename Item>
void eraseAll(List& list, const Item* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Compares tiles only; a caller that cares about the layer checks it itself.
bool onTile(const MapObject& object, int tileX, int tileY) {
    const sf::Vector2i tile = tileOfObject(object);
    return tile.x == tileX && tile.y == tileY;
}

SpriteRecord* objectSprite(Game* game, int index) {
    return game && game->spriteManager ? game->spriteManager->getSprite(index, SPRITES_OBJECTS) : nullptr;
}

// A camp at the centre of the tile with its tent and base, its fire and its smoke.
Camp* makeCamp(Game* game, int32_t id, int tileX, int tileY) {
    // The camp returned is in no list yet and has no layer set here; the caller adds it to the
    // world. Tile 3 gives 3 * 32 + 16 = 112 pixels, the middle of its 32 pixels.
    auto* camp = new Camp();
    camp->game = game;
    camp->id = id;
    camp->sprites[0] = objectSprite(game, OBJECT_IMAGE_TENT);
    camp->sprites[1] = objectSprite(game, OBJECT_IMAGE_CAMP_BASE);
    camp->setPosition(float(tileX * 32 + 16), float(tileY * 32 + 16));
    camp->setupGraphics();
    return camp;
}

// Takes pixels, not tiles, so that a marker can stand off the tile's centre. As with a camp, the
// caller puts it into the world.
MapObject* makeMarker(Game* game, int32_t id, float x, float y) {
    auto* marker = new MapObject(objectSprite(game, OBJECT_IMAGE_MARKER), OBJECT_PLAIN);
    marker->game = game;
    marker->id = id;
    marker->stateWords[stateword::kMarker] = kMarkerWord;
    marker->setPosition(x, y);
    return marker;
}

} // namespace

// Raises the counter without a lock. A failed exchange reloads `next`, so the loop ends once the
// counter is high enough, whichever thread raised it. With the counter at 5, id 9 makes it 10 and
// id 3 leaves it at 5. The largest id is kept as it is, since adding 1 would overflow.
void ObjectRegistry::noteLoadedObjectId(int32_t id) {
    const int32_t above = id < INT32_MAX ? id + 1 : INT32_MAX;
    int32_t next = idCounter.load();
    while (above > next && !idCounter.compare_exchange_weak(next, above)) {
    }
}

// The order decides which object wins should two share an id. Members and vessels are read without
// a null test, so the party's lists must not hold empty entries; the animals and active objects
// may.
MapObject* ObjectRegistry::findObjectById(Logic& logic, int32_t id) {
    if (WorldInstance* world = logic.getWorld()) {
        const int count = world->getAnimalCount();
        for (int i = 0; i < count; ++i)
            if (Animal* animal = world->getAnimal(i); animal && animal->id == id) return animal;
    }
    if (Party* party = logic.getParty()) {
        for (Player* member : party->members)
            if (member->id == id) return member;
        for (Ship* vessel : party->vessels)
            if (vessel->id == id) return vessel;
    }
    if (MapObject* active = findActiveObjectById(id)) return active;
    if (WorldInstance* world = logic.getWorld()) return world->staticObjectForID(id, false);
    return nullptr;
}

MapObject* ObjectRegistry::findActiveObjectById(int32_t id) {
    for (MapObject* object : activeObjects)
        if (object && object->id == id) return object;
    return nullptr;
}

// Turns the window point into a tile, then gathers what stands on it. Without a world or a
// viewport the list is empty. The listed objects must be on screen and on the current level, while
// the tile's own object is taken as it is; the level test keeps the index within the two slots
// used here.
std::vector<MapObject*> ObjectRegistry::getObjectsAt(Logic& logic, int screenX, int screenY) {
    std::vector<MapObject*> found;
    WorldInstance* world = logic.getWorld();
    Viewport* viewport = logic.getViewport();
    if (!world || !viewport) return found;
    const sf::Vector2i tile = tileAtScreenPoint(*viewport, screenX, screenY);
    const int tileX = tile.x, tileY = tile.y;
    auto here = [&](const MapObject* object) {
        return object && object->onScreen && object->layer == world->level && onTile(*object, tileX, tileY);
    };
    for (MapObject* object : activeObjects)
        if (here(object)) found.push_back(object);
    const int count = world->getAnimalCount();
    for (int i = 0; i < count; ++i)
        if (Animal* animal = world->getAnimal(i); here(animal)) found.push_back(animal);
    for (MapObject* object : world->visibleStaticObjects)
        if (here(object)) found.push_back(object);
    // The tile's own object of the current level (tree, rock, village...).
    if (const SMapTile* tile = world->getTile(tileX, tileY); tile && world->level < 2)
        if (MapObject* own = tile->objects[world->level]) found.push_back(own);
    return found;
}

// The object joins only the world's static objects. Unlike placeFlagMarker and getOrCreateCampAt,
// this neither adds it to the visible ones nor sets its layer, and a camp made here leaves the
// tile's flags and herbs alone. The result is null without a world.
MapObject* ObjectRegistry::spawnObject(Logic& logic, int kind, int x, int y) {
    WorldInstance* world = logic.getWorld();
    if (!world) return nullptr;
    MapObject* object = nullptr;
    if (kind == 1)
        object = makeMarker(logic.game, logic.nextObjectId(), float(x * 32 + 16), float(y * 32 + 16));
    else if (kind == 2) {
        object = makeCamp(logic.game, logic.nextObjectId(), x, y);
        // Set here only: a camp from getOrCreateCampAt does not get this state word.
        object->stateWords[stateword::kCampFire] = 1;
    }
    if (object) world->staticObjects.push_back(object);
    return object;
}

void ObjectRegistry::placeFlagMarker(Logic& logic) {
    if (!logic.game || logic.game->state == STATE_TUTORIAL) return;
    WorldInstance* world = logic.getWorld();
    Player* member = logic.game->party ? logic.game->party->getSelectedPlayer() : nullptr;
    if (!world || !member || !member->params) return;
    if (member->params->markersCount == 0) {
        if (MapNotices* notices = logic.game->mapNotices()) notices->showInfoMessage(translate("no_markers"), Logic::kMessageDelay);
        return;
    }
    const sf::Vector2i tile = tileOfObject(*member);
    // Checked before the count goes down, so trying again on a marked tile costs no marker.
    for (const MapObject* object : world->visibleStaticObjects)
        if (object->stateWords[stateword::kMarker] == kMarkerWord && onTile(*object, tile.x, tile.y)) return;
    member->params->markersCount -= 1;
    const sf::Vector2f spot = logic.findFreeSpotInTile(tile.x, tile.y);
    MapObject* marker = makeMarker(logic.game, logic.nextObjectId(), spot.x, spot.y);
    marker->layer = member->layer;
    // Both lists are needed: the static objects hold the marker for the world, and the visible
    // ones are what the check above searches on the next attempt.
    world->staticObjects.push_back(marker);
    world->addVisibleStaticObject(marker);
    if (logic.game->viewport) logic.game->viewport->shake(kMarkerShake);
    if (logic.game->soundManager) logic.game->soundManager->playSound(SOUND_DISEMBARK, SOUND_BANK_EFFECTS);
}

// The kind is what makes the cast to Camp valid, so no other class may carry OBJECT_CAMP.
Camp* ObjectRegistry::findCampAt(Logic& logic, Player* member) {
    WorldInstance* world = logic.getWorld();
    if (!world || !member) return nullptr;
    const sf::Vector2i tile = tileOfObject(*member);
    for (MapObject* object : world->visibleStaticObjects)
        if (object->kind == OBJECT_CAMP && onTile(*object, tile.x, tile.y)) return static_cast<Camp*>(object);
    return nullptr;
}

// Unlike findCampAt, this also compares the layer, so camps on two layers of one tile stay apart.
// Without any member the surface layer is used. The result is null only when there is no world.
Camp* ObjectRegistry::getOrCreateCampAt(Logic& logic, int tileX, int tileY, Player* member) {
    WorldInstance* world = logic.getWorld();
    if (!member && logic.game && logic.game->party) member = logic.game->party->getSelectedPlayer();
    if (!world) return nullptr;
    const uint8_t layer = member ? member->layer : uint8_t(LAYER_SURFACE);
    Camp* camp = nullptr;
    for (MapObject* object : world->visibleStaticObjects)
        if (object->kind == OBJECT_CAMP && object->layer == layer && onTile(*object, tileX, tileY)) {
            camp = static_cast<Camp*>(object);
            break;
        }
    if (!camp) {
        camp = makeCamp(logic.game, logic.nextObjectId(), tileX, tileY);
        camp->layer = layer;
        world->staticObjects.push_back(camp);
        world->addVisibleStaticObject(camp);
        // Runs only for a new camp, so coming back to an existing one does not change the tile
        // again. The changed-yields flag is set only if one of the herb features was really there,
        // while herb yields are emptied in either case.
        if (SMapTile* tile = world->getTile(tileX, tileY)) {
            tile->extraFlags |= TILE_EXTRA_CAMP;
            // The camp stands on the tile's herbs.
            for (uint32_t herb : {uint32_t(FEATURE_SPICES), uint32_t(FEATURE_HEALING_HERBS)})
                if (tile->features & herb) {
                    tile->features &= ~herb;
                    tile->extraFlags |= TILE_EXTRA_YIELDS_CHANGED;
                }
            for (ResourceYield& yield : tile->yields)
                if (yield.itemType == ITEM_TYPE_HERBS) yield = ResourceYield{};
        }
    }
    // Applies to a camp just found as well as to a new one, and moves one tent per call. The tent
    // leaves the member's inventory before it enters the camp's, so it is not in both at once.
    if (member && member->inventory)
        if (InventoryItem* tent = member->inventory->findItemOfType(ITEM_TYPE_TENT)) {
            member->inventory->removeItem(tent);
            tent->ownerId = member->id;
            camp->inventory.addItem(tent);
            logic.inventoryDirty = 1;
        }
    return camp;
}

void ObjectRegistry::queueObjectRemoval(MapObject* object) {
    // A second entry for the same object would make the removal pass delete it twice.
    if (!object || std::find(removalQueue.begin(), removalQueue.end(), object) != removalQueue.end()) return;
    removalQueue.push_back(object);
}

void ObjectRegistry::processRemovalQueue(Logic& logic) {
    // Taken over first: a deletion never sees a half-processed queue.
    std::vector<MapObject*> queued;
    // Objects queued while this pass runs land in the emptied member queue and wait for the next
    // call, and changes to that queue do not disturb the loop.
    queued.swap(removalQueue);
    WorldInstance* world = logic.getWorld();
    for (MapObject* object : queued) {
        if (world) {
            world->removeObjectFromTile(object);
            // A static object is removed through its index. One that is not in that list may still
            // be among the visible objects, so it is erased there directly.
            const auto at = std::find(world->staticObjects.begin(), world->staticObjects.end(), object);
            if (at != world->staticObjects.end())
                world->removeStaticObjectAt(size_t(at - world->staticObjects.begin()));
            else
                eraseAll(world->visibleStaticObjects, object);
            world->releaseAnimal(object);
            world->unpinAboutObject(object);
        }
        // Has to come before the delete, as the cleanup is handed the object itself. It also runs
        // when there is no world.
        logic.forgetObject(object);
        delete object;
    }
}

void ObjectRegistry::listVesselsOnTheMap(const Party& party) {
    activeObjects.clear();
    // A vessel still in the yard lies in a town's harbour, not on this map.
    for (int index : party.seagoingVessels()) activeObjects.push_back(party.vessels[size_t(index)]);
}

// The list is cleared before the party is looked up, so without a party no old vessel pointers
// remain. The selection is renewed last, when the new list is complete.
void ObjectRegistry::rebuildActiveObjects(Logic& logic) {
    activeObjects.clear();
    Party* party = logic.getParty();
    if (!party) return;
    listVesselsOnTheMap(*party);
    party->selectMember(party->selected, true);
}

// Collects first and forgets afterwards, because forgetting changes the very lists walked here,
// such as the removal queue and the fighters' opponents. The objects must still be alive, since
// `doomed` may read them. Nothing is deleted.
void ObjectRegistry::forgetObjectsWhere(Logic& logic, const std::function<bool(const MapObject*)>& doomed) {
    std::vector<MapObject*> held;
    auto note = [&](MapObject* object) {
        // An object reached by several links is noted once, so it is forgotten once.
        if (object && std::find(held.begin(), held.end(), object) == held.end() && doomed(object))
            held.push_back(object);
    };
    // Follows a fighter's links to others, not the fighter itself: a member, vessel or animal is
    // noted only if something else points at it.
    auto noteLinks = [&](MapObject* other) {
        if (!other) return;
        note(other->target);
        note(other->previousTarget);
        for (MapObject* opponent : other->opponents) note(opponent);
    };
    for (MapObject* object : removalQueue) note(object);
    for (MapObject* object : logic.contextMenu.objects) note(object);
    note(logic.frame.approachTarget);
    if (Party* party = logic.getParty()) {
        for (Player* member : party->members) noteLinks(member);
        for (Ship* vessel : party->vessels) noteLinks(vessel);
    }
    if (WorldInstance* world = logic.getWorld())
        for (int i = 0, count = world->getAnimalCount(); i < count; ++i) noteLinks(world->getAnimal(i));
    for (MapObject* object : held) logic.forgetObject(object);
}

// Drops references without deleting; the object must still exist, and its owner deletes it
// afterwards. An object that is in none of these lists is simply not found in them, so callers
// need not check first.
void ObjectRegistry::forgetObject(Logic& logic, MapObject* object) {
    if (!object) return;
    // Fights, the removal queue, the open menu, the approach and the missiles let go of it.
    logic.withdrawFromCombat(object);
    eraseAll(activeObjects, object);
    eraseAll(logic.sight.caveSpiders, object);
    logic.levelUp.forget(object);
    logic.pendingMove.forget(object);
}

} // namespace game
