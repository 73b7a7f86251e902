// The object registry: lookups by id and by screen point, scripted spawning, flag markers,
// camps and the removal queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GlobalContextScope.h"
#include "LooseTileWorld.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "exploration/Logic.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/view/Sight.h"
#include "map/objects/Camp.h"
#include "map/view/ParticleSystem.h"
#include "map/items/Inventory.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

using RegistryWorld = testsupport::LooseTileWorld;

using MessageGui = testsupport::MessageGui;

// Counts the deletions of its kind.
class CountedObject : public MapObject {
public:
    // The counter belongs to the test and must outlive the object, since the destructor writes to
    // it.
    explicit CountedObject(int* deletions) : deletions(deletions) {}
    ~CountedObject() override { ++*deletions; }
    int* deletions;
};

// Tiles are 32 pixels wide, so tile (4, 4) has its centre at (144, 144).
sf::Vector2f centre(int x, int y) { return {float(x * 32 + 16), float(y * 32 + 16)}; }

// Builds a small game by hand round a world of loose tiles, to which a test adds the tiles it
// needs. The only member has the id 500 and stands on tile (4, 4), the place where markers and
// camps are made below.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        game.world = world = new RegistryWorld(&game);
        game.party = new Party(&game);
        game.viewport = new Viewport(&game, 0.0f, 0.0f, 640, 480, 1);
        // The bounds reach far past the tiles in use, of which the farthest, (6, 6), ends at pixel
        // 224.
        game.viewport->bounds = {0, 0, 100000, 100000};
        game.gui = gui = new MessageGui(game.interfaceHost());
        game.logic = logic = new Logic(&game);
        game.state = STATE_EXPLORATION;
        // The context is set once the game's parts exist and before the member is added.
        context.set(&game);
        member = testsupport::addPartyMember(game, 500, centre(4, 4).x, centre(4, 4).y);
    }

    // Puts an object on a tile's centre and into both the full and the visible list. The world
    // deletes what is in the full list, so pass only objects made with new.
    MapObject* addStatic(MapObject* object, int x, int y) {
        object->setPosition(centre(x, y).x, centre(x, y).y);
        // spawnObject lists what it makes already; the world deletes each entry once.
        if (std::find(world->staticObjects.begin(), world->staticObjects.end(), object) == world->staticObjects.end())
            world->staticObjects.push_back(object);
        world->visibleStaticObjects.push_back(object);
        return object;
    }
    // Markers are recognised by 40 in their first state word, the value spawnObject gives to type
    // 1.
    size_t countMarkers() const {
        return size_t(std::count_if(world->staticObjects.begin(), world->staticObjects.end(),
                                    [](const MapObject* o) { return o->stateWords[0] == 40; }));
    }

    Game game;
    RegistryWorld* world = nullptr;
    MessageGui* gui = nullptr;
    Logic* logic = nullptr;
    Player* member = nullptr;
    testsupport::GlobalContextScope context;
};

// --- Lookups.

TEST_F(Registry, FindByIdSearchesAnimalsMembersVesselsActiveThenStatics) {
    // Ids are shared on purpose to show which list is searched first: the animal and the member
    // both have 7, and the animal must be found.
    auto* animal = new Animal(ANIMAL_WOLF);
    animal->id = 7;
    world->queueAnimal(animal);
    member->id = 7;
    // The constructor's number is the ship's id. The stone below gets the same 8, so finding the
    // vessel shows that vessels come before statics.
    auto* vessel = new Ship(8);
    game.party->vessels.push_back(vessel);
    MapObject active;
    active.id = 9;
    logic->registry.activeObjects.push_back(&active);
    MapObject* stone = addStatic(new MapObject(), 2, 2);
    stone->id = 8;
    MapObject* camp = addStatic(new Camp(), 3, 3);
    camp->id = 10;

    EXPECT_EQ(logic->findObjectById(7), animal);
    EXPECT_EQ(logic->findObjectById(8), vessel);
    EXPECT_EQ(logic->findObjectById(9), &active);
    EXPECT_EQ(logic->findObjectById(10), camp);
    EXPECT_EQ(logic->findObjectById(11), nullptr);
    EXPECT_EQ(logic->registry.findActiveObjectById(9), &active);
    // The vessel has this id, but it was not put among the active objects, and this lookup
    // searches nothing else.
    EXPECT_EQ(logic->registry.findActiveObjectById(8), nullptr);
    // The active object is a local variable, so the registry must let go of it before the test
    // ends.
    logic->registry.activeObjects.clear();
}

TEST_F(Registry, ObjectsAtAScreenPointComeFromTheTileUnderItInTheirOrder) {
    game.viewport->scale = 2;
    game.viewport->setPosition(128.0f, 64.0f); // (64, 32) unscaled: tile (2, 1) at the corner
    // Screen (70, 10) is unscaled (35, 5) into the view: pixel (99, 37), tile (3, 1).
    world->add(3, 1);
    Ship ship(4);
    ship.setPosition(centre(3, 1).x, centre(3, 1).y);
    ship.onScreen = 1;
    // This ship stands on the right tile but is not marked as on screen, so it must be missing
    // from the result.
    Ship hidden(5);
    hidden.setPosition(centre(3, 1).x, centre(3, 1).y);
    logic->registry.activeObjects = {&ship, &hidden};
    auto* animal = new Animal(ANIMAL_BEAR);
    animal->setPosition(centre(3, 1).x, centre(3, 1).y);
    animal->onScreen = 1;
    world->queueAnimal(animal);
    MapObject* cave = addStatic(new MapObject(), 3, 1);
    cave->onScreen = 1;
    // The cave object shares tile and visibility with the marker and differs in its layer, which
    // alone keeps it out of the expected list.
    cave->layer = LAYER_CAVE;
    MapObject* marker = addStatic(new MapObject(), 3, 1);
    marker->onScreen = 1;
    MapObject* elsewhere = addStatic(new MapObject(), 2, 1);
    elsewhere->onScreen = 1;
    MapObject tree(nullptr, OBJECT_TREE);
    world->getTile(3, 1)->objects[0] = &tree;

    // The expected order is active objects, animals, statics, then the objects stored in the tile
    // itself.
    EXPECT_EQ(logic->registry.getObjectsAt(*logic, 70, 10), (std::vector<MapObject*>{&ship, animal, marker, &tree}));
    // The tree and the ships are locals, so the tile and the registry drop their pointers before
    // these go out of scope.
    world->getTile(3, 1)->objects[0] = nullptr;
    logic->registry.activeObjects.clear();
}

// --- Spawning and markers.

TEST_F(Registry, ScriptsSpawnMarkersAndCampsOnly) {
    MapObject* marker = logic->spawnObject(1, 2, 3);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->kind, OBJECT_PLAIN);
    EXPECT_EQ(marker->stateWords[0], 40);
    EXPECT_EQ(sf::Vector2f(marker->x, marker->y), centre(2, 3));
    MapObject* camp = logic->spawnObject(2, 5, 6);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->kind, OBJECT_CAMP);
    EXPECT_EQ(camp->stateWords[0], 1);
    // Ids are handed out in sequence, so two spawns in a row differ by one.
    EXPECT_EQ(camp->id, marker->id + 1);
    EXPECT_EQ(logic->spawnObject(3, 1, 1), nullptr);
    // Each spawned object is listed once by spawnObject itself, and the refused type 3 leaves
    // nothing behind.
    EXPECT_EQ(world->staticObjects, (std::vector<MapObject*>{marker, camp}));
}

TEST_F(Registry, FlagMarkersOnePerTileWhileTheMemberHasAny) {
    // The markers field is the member's supply before the call and markersAfter his supply
    // afterwards. The two flags say whether a marker already lies on his tile or on the one beside
    // it.
    const struct {
        const char* name;
        int state;
        uint8_t markers;
        bool markerHere, markerNextDoor;
        uint8_t markersAfter;
        bool placed, message;
    } cases[] = {
        {"placed", STATE_EXPLORATION, 1, false, true, 0, true, false},
        {"none left", STATE_EXPLORATION, 0, false, false, 0, false, true},
        {"tile taken", STATE_EXPLORATION, 2, true, false, 2, false, false},
        {"tutorial", STATE_TUTORIAL, 2, false, false, 2, false, false},
    };
    for (const auto& c : cases) {
        TearDown();
        // Every row gets an empty world, so markers from earlier rows cannot occupy the member's
        // tile or upset the count.
        delete game.world;
        game.world = world = new RegistryWorld(&game);
        gui->messages.clear();
        game.viewport->shakeIntensity = 0.0f;
        game.state = c.state;
        context.set(&game);
        member->params->markersCount = c.markers;
        // The member is moved off the surface so that the layer check shows the marker takes its
        // layer from him.
        member->layer = LAYER_CAVE;
        if (c.markerHere) addStatic(logic->spawnObject(1, 4, 4), 4, 4);
        if (c.markerNextDoor) addStatic(logic->spawnObject(1, 5, 4), 5, 4);
        // Markers laid out by the row itself are counted first. In the first row this is 1, the
        // one next door, and the placed marker makes it 2 while the member's supply falls from 1
        // to 0.
        const size_t before = countMarkers();

        logic->registry.placeFlagMarker(*logic);
        EXPECT_EQ(member->params->markersCount, c.markersAfter) << c.name;
        EXPECT_EQ(countMarkers(), before + (c.placed ? 1 : 0)) << c.name;
        if (c.placed) {
            // A new marker goes to the end of the list, so the last entry is the one to look at.
            MapObject* marker = world->staticObjects.back();
            EXPECT_EQ(tileOfObject(*marker), sf::Vector2i(4, 4)) << c.name;
            EXPECT_EQ(marker->layer, LAYER_CAVE) << c.name;
            EXPECT_EQ(world->visibleStaticObjects.back(), marker) << c.name;
            EXPECT_FLOAT_EQ(game.viewport->shakeIntensity, 0.22f) << c.name;
        } else {
            EXPECT_EQ(game.viewport->shakeIntensity, 0.0f) << c.name;
        }
        // Only an empty supply is reported. A taken tile and the tutorial refuse silently, and
        // they also leave the supply at 2.
        const auto expected = c.message ? std::vector<std::pair<std::string, float>>{{translate("no_markers"), 0.16f}}
                                        : std::vector<std::pair<std::string, float>>{};
        EXPECT_EQ(gui->messages, expected) << c.name;
    }
    member->layer = LAYER_SURFACE;
}

// The marker test calls translate on both sides and would pass even if the key were missing, so
// the table is searched separately.
TEST(RegistryTexts, TheEnglishTableSaysWhenNoMarkerIsLeft) {
    std::ifstream file(testsupport::sourceDir() + "/data/localization/en/strings.dat");
    std::stringstream text;
    text << file.rdbuf();
    // The line break before the key and the colon after it make sure a whole key at the start of a
    // line is found, not part of a longer one.
    EXPECT_NE(text.str().find("\nno_markers: "), std::string::npos);
}

// --- Camps.

TEST_F(Registry, ANewCampMarksItsTileClearsTheHerbsAndTakesTheTent) {
    SMapTile* tile = world->add(4, 4);
    // Two features that must go stand beside a ramp that must stay, so clearing the whole field
    // would be noticed.
    tile->features = FEATURE_SPICES | FEATURE_HEALING_HERBS | FEATURE_RAMP_EAST;
    // The yield of item 41 goes with the herbs and is reset to its default; the one of item 30 has
    // to survive.
    tile->yields[0] = ResourceYield{41, 3.0f, 2, 1, 1};
    tile->yields[1] = ResourceYield{30, 5.0f, 0, 0, 1};
    InventoryItem* tent = member->inventory->addItem(createInventoryItem(23, 0, 0, 0.0, 100.0));
    // The camp's smoke needs the particle system, so it is created before the camp.
    game.particles = new ParticleSystem(&game);

    // No member is passed, yet the tent still has to come out of the inventory of the party's only
    // member.
    Camp* camp = logic->getOrCreateCampAt(4, 4, nullptr);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(tileOfObject(*camp), sf::Vector2i(4, 4));
    EXPECT_EQ(camp->layer, LAYER_SURFACE);
    EXPECT_EQ(tile->extraFlags, TILE_EXTRA_CAMP | TILE_EXTRA_YIELDS_CHANGED);
    EXPECT_EQ(tile->features, uint32_t(FEATURE_RAMP_EAST));
    EXPECT_EQ(tile->yields[0], ResourceYield{});
    EXPECT_EQ(+tile->yields[1].itemType, 30);
    EXPECT_EQ(member->inventory->indexOf(tent), -1);
    EXPECT_NE(camp->inventory.indexOf(tent), -1);
    // The tent lies in the camp now but carries the member's id as its owner.
    EXPECT_EQ(tent->ownerId, 500);
    EXPECT_EQ(logic->inventoryDirty, 1);
    EXPECT_EQ(logic->registry.findCampAt(*logic, member), camp);
    // Made with its game and place, the camp has its fire and its smoke over it.
    EXPECT_NE(camp->animations[0], nullptr);
    ASSERT_EQ(camp->smoke.size(), 2u);
    for (const ParticleEmitter* emitter : camp->smoke)
        EXPECT_EQ(sf::Vector2f(emitter->x, emitter->y), sf::Vector2f(centre(4, 4).x + 3.0f, centre(4, 4).y + 2.0f));
}

TEST_F(Registry, AnExistingCampOnTheMembersLayerIsReused) {
    world->add(4, 4);
    // This camp is on the right tile but in the cave layer, while the member is on the surface, so
    // the first call has to build a second one.
    Camp* below = static_cast<Camp*>(addStatic(new Camp(), 4, 4));
    below->layer = LAYER_CAVE;
    Camp* existing = logic->getOrCreateCampAt(4, 4, member);
    EXPECT_NE(existing, below);
    EXPECT_EQ(world->staticObjects.size(), 2u);
    EXPECT_EQ(world->getTile(4, 4)->extraFlags & TILE_EXTRA_CAMP, TILE_EXTRA_CAMP);
    // The flags are set to zero so that building again would show: a new camp would set the camp
    // flag once more.
    world->getTile(4, 4)->extraFlags = 0;

    InventoryItem* tent = member->inventory->addItem(createInventoryItem(23, 0, 0, 0.0, 100.0));
    // The second call finds the camp on the member's layer and returns it, so the number of static
    // objects stays at two.
    EXPECT_EQ(logic->getOrCreateCampAt(4, 4, member), existing);
    EXPECT_EQ(world->staticObjects.size(), 2u);
    EXPECT_EQ(world->getTile(4, 4)->extraFlags, 0); // nothing built, only the tent moved
    EXPECT_NE(existing->inventory.indexOf(tent), -1);
    EXPECT_EQ(logic->registry.findCampAt(*logic, member), below); // the first on the tile, whatever its layer
}

// --- Removal.

TEST_F(Registry, AQueuedObjectIsDeletedOnceAtTheNextUpdateAndLeavesEveryList) {
    int deletions = 0;
    world->add(6, 6);
    // The object is put into each place that can hold a pointer to it: the world's lists, a tile,
    // the active objects, the cave spiders and a fighter's target and opponents. One left out of
    // the cleanup would point to a deleted object.
    auto* object = new CountedObject(&deletions);
    addStatic(object, 6, 6);
    world->getTile(6, 6)->objects[0] = object;
    logic->registry.activeObjects.push_back(object);
    logic->sight.caveSpiders.push_back(object);
    member->target = object;
    member->opponents.push_back(object);

    logic->queueObjectRemoval(object);
    // Queueing twice has to leave one entry, since two would delete the object twice.
    logic->queueObjectRemoval(object);
    EXPECT_EQ(logic->registry.removalQueue.size(), 1u);
    EXPECT_EQ(deletions, 0); // still valid for the rest of the frame
    logic->update();
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(logic->registry.removalQueue.empty());
    EXPECT_TRUE(world->staticObjects.empty());
    EXPECT_TRUE(world->visibleStaticObjects.empty());
    EXPECT_TRUE(logic->registry.activeObjects.empty());
    EXPECT_TRUE(logic->sight.caveSpiders.empty());
    EXPECT_EQ(world->getTile(6, 6)->objects[0], nullptr);
    EXPECT_EQ(member->target, nullptr);
    EXPECT_TRUE(member->opponents.empty());
    // A second update finds the queue empty, so the count has to stay at one.
    logic->update();
    EXPECT_EQ(deletions, 1);
}

TEST_F(Registry, AQueuedAnimalLeavesTheWorldsAnimals) {
    auto* animal = new Animal(ANIMAL_BEAR);
    world->queueAnimal(animal);
    logic->queueObjectRemoval(animal);
    // The queue is processed directly, without a whole update, so nothing else can have removed
    // the animal.
    logic->registry.processRemovalQueue(*logic);
    EXPECT_EQ(world->getAnimalCount(), 0);
}

TEST_F(Registry, ForgottenObjectsLeaveTheControllersReferences) {
    // This object lives on the stack, so forgetting must only drop the references and delete
    // nothing.
    MapObject object;
    logic->registry.activeObjects = {&object};
    logic->queueObjectRemoval(&object);
    logic->frame.approachTarget = &object;
    logic->contextMenu.objects = {&object};
    logic->forgetObject(&object);
    EXPECT_TRUE(logic->registry.activeObjects.empty());
    // An entry left here would be deleted when the queue is next processed, although somebody else
    // owns the object.
    EXPECT_TRUE(logic->registry.removalQueue.empty());
    EXPECT_EQ(logic->frame.approachTarget, nullptr);
    EXPECT_TRUE(logic->contextMenu.objects.empty());
}

TEST_F(Registry, ObjectsOfDoomedTilesAreForgottenWhereverTheControllerOrAFighterHoldsThem) {
    // Tile objects about to be deleted with their sector, and one that stays.
    MapObject queued, inMenu, approached, fought, kept;
    logic->queueObjectRemoval(&queued);
    logic->queueObjectRemoval(&kept);
    logic->contextMenu.objects = {&inMenu, &kept};
    logic->frame.approachTarget = &approached;
    member->target = &fought;
    member->opponents = {&fought, &kept};
    const std::vector<const MapObject*> doomed = {&queued, &inMenu, &approached, &fought};
    // The condition looks only at the pointer's value, so it does not need to read an object that
    // is about to go.
    logic->forgetObjectsWhere([&](const MapObject* object) {
        return std::find(doomed.begin(), doomed.end(), object) != doomed.end();
    });
    EXPECT_EQ(logic->registry.removalQueue, std::vector<MapObject*>{&kept});
    // The menu's rows point into its object list by index: it closes rather than shift them.
    EXPECT_TRUE(logic->contextMenu.objects.empty());
    EXPECT_EQ(logic->frame.approachTarget, nullptr);
    EXPECT_EQ(member->target, nullptr);
    // Unlike the context menu, the opponents lose only the matching entry and keep the others.
    EXPECT_EQ(member->opponents, std::vector<MapObject*>{&kept});
}

// The active objects are the vessels on this map: one still in the yard lies in a town's harbour,
// wherever it stands in the party's list.
TEST_F(Registry, ActiveObjectsAreRebuiltFromTheVesselsOnTheMap) {
    // An object already in the list must be gone afterwards: rebuilding replaces the old contents
    // and does not add to them.
    MapObject stray;
    logic->registry.activeObjects = {&stray};
    auto* yard = new Ship(2);
    yard->state.flags = SHIP_UNDER_CONSTRUCTION;
    auto* vessel = new Ship(3);
    auto* yardLast = new Ship(4);
    yardLast->state.flags = SHIP_UNDER_CONSTRUCTION;
    // Ships still in the yard stand on both sides of the finished one, so stopping at the first of
    // them or checking only the last would fail.
    game.party->vessels = {yard, vessel, yardLast};
    logic->registry.rebuildActiveObjects(*logic);
    EXPECT_EQ(logic->registry.activeObjects, std::vector<MapObject*>{vessel});
    // A ship in the yard cannot be found among the active objects by its id either.
    EXPECT_EQ(logic->registry.findActiveObjectById(2), nullptr);
}

} // namespace
