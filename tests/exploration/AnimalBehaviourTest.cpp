// The animals' turns on a hand-built island: the random walks they wander, whom they notice
// and attack, what each frame does with them, and how an animal leaves when its land unloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PartyMember.h"
#include "SectorIsland.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Animals.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/view/Sight.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "map/objects/CaveSpider.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

using Tile = std::pair<int, int>;

// Every tile of the sector counts as loaded.
class WildIsland : public testsupport::SectorIslandWorld {
public:
    using SectorIslandWorld::SectorIslandWorld;
    bool isTileInLoadedSector(int x, int y) const override { return getTile(x, y) != nullptr; }
};

// Records what the animals ask of combat, and the order in which the controller lets go of one.
class AnimalCombatRecorder : public Logic {
public:
    using Logic::Logic;
    // Only notes the pair and does not call the base, so no fight starts. The opponents the tests
    // find on an animal are therefore set by the animal rules and not by this call.
    void engageTarget(MapObject* attacker, MapObject* target) override { engaged.emplace_back(attacker, target); }
    // The entry is written before the base runs, so when one release leads to the other, the outer
    // call stands first in released.
    void withdrawFromCombat(MapObject* object) override {
        released.emplace_back("withdraw", object);
        Logic::withdrawFromCombat(object);
    }
    void forgetObject(MapObject* object) override {
        released.emplace_back("forget", object);
        Logic::forgetObject(object);
    }
    std::vector<std::pair<MapObject*, MapObject*>> engaged;
    std::vector<std::pair<std::string, MapObject*>> released;
};

// Water everywhere until a test raises land; the animal's home is tile (30, 30).
class Animals : public ::testing::Test {
protected:
    static constexpr int kHomeX = 30;
    static constexpr int kHomeY = 30;

    // The lambda raises no tile, which leaves the island as water. The game takes over world and
    // logic; the pointers kept here give the tests their own types.
    void SetUp() override {
        world = new WildIsland(&game);
        logic = new AnimalCombatRecorder(&game);
        map = testsupport::buildSectorIsland(game, world, logic, [](SMapTile&) {});
    }
    // map is declared after game and so is destroyed before it. Without this the world, which goes
    // with game, would still point at a map that no longer exists.
    void TearDown() override { world->map = nullptr; }
    // A fresh island, party and controller for the next case of a table.
    void rebuild() {
        // The world lets go of the map before either is destroyed. The pointers in game dangle
        // from the deletes until SetUp has put new objects in their place, so nothing may use them
        // in between. Animals and members from the last case are gone too.
        world->map = nullptr;
        delete game.party;
        delete game.logic;
        delete game.world; // with its animals
        delete game.pathFinder;
        map.reset();
        SetUp();
    }

    SMapTile* tile(int x, int y) { return map->getTile(x, y); }
    // Height 0 is land at sea level, which is not the same as water. The tile must lie on the
    // island, because a lookup off it gives null.
    void land(int x, int y, int height = 1) {
        tile(x, y)->land = 1;
        tile(x, y)->height = uint8_t(height);
    }
    // Both corners are included: from 27 to 33 on each axis gives 7 by 7 tiles. Every height
    // inside becomes 1, so tiles of another height have to be set afterwards.
    void landRect(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) land(x, y);
    }
    // The path finder's grid over the island as it is now.
    void buildGraph() { game.pathFinder->build({map.get()}); }

    // Places the animal at the middle of its tile, for home at 30 * 32 + 16 = 976 on both axes.
    // The world owns it once it is queued, so the tests do not delete it.
    Animal* addAnimal(uint8_t species, int x = kHomeX, int y = kHomeY) {
        auto* animal = new Animal(species);
        animal->game = &game;
        animal->pathDelegate = logic;
        animal->id = 500 + world->getAnimalCount();
        animal->setPosition(float(x * 32 + 16), float(y * 32 + 16));
        world->queueAnimal(animal);
        return animal;
    }
    Player* addMember(int x, int y) {
        Player* m = testsupport::addPartyMember(game, 100 + int(game.party->members.size()), float(x * 32 + 16),
                                                float(y * 32 + 16));
        return m;
    }
    static std::vector<Tile> waypoints(const DynamicMapObject& object) {
        std::vector<Tile> out;
        for (const sf::Vector2i& p : object.path) out.emplace_back(p.x, p.y);
        return out;
    }
    // The walk of an animal at home with the random source seeded.
    std::vector<Tile> walkWithSeed(Animal* animal, unsigned seed, int steps = 24) {
        // The last walk's path and visited marks go first, because a marked cell is not entered
        // again and would bend the new walk. Seeding comes last, so the walk makes the first draws
        // and a seed can be repeated.
        animal->stopMoving(true);
        animal->clearVisitedTiles();
        std::srand(seed);
        logic->animals.buildRandomWalk(*logic, animal, steps);
        return waypoints(*animal);
    }
    // The first seed from 1 whose first draws satisfy `wanted` (given a fresh source).
    static unsigned seedWhere(const std::function<bool()>& wanted) {
        // Runs until a seed fits, so wanted must be possible. Trying a seed uses up draws, which
        // is why callers seed again with the result before the code under test runs.
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if (wanted()) return seed;
        }
    }

    Game game;
    WildIsland* world = nullptr;
    AnimalCombatRecorder* logic = nullptr;
    std::unique_ptr<Map> map;
};

// --- The random walk.

using RandomWalk = Animals;

// Home has height 1 and its neighbours are water, height 2 (one straight, one diagonal) or height
// 0, so none is level with it. Twenty seeds keep the result from hanging on which direction is
// drawn first.
TEST_F(RandomWalk, BoxedInByWaterAndHigherGroundTheAnimalStays) {
    land(kHomeX, kHomeY);
    land(kHomeX + 1, kHomeY, 2);
    land(kHomeX - 1, kHomeY - 1, 2);
    land(kHomeX, kHomeY + 1, 0); // land at sea level is lower ground
    buildGraph();
    Animal* bear = addAnimal(ANIMAL_BEAR);
    for (unsigned seed = 1; seed <= 20; ++seed) EXPECT_TRUE(walkWithSeed(bear, seed).empty()) << seed;
}

TEST_F(RandomWalk, NeverBackToTheStartNorTwiceOnATileAndAlwaysOneStepAtATime) {
    landRect(0, 0, 63, 63);
    buildGraph();
    Animal* wolf = addAnimal(ANIMAL_WOLF);
    // The longest walk guards the other checks, which empty walks would pass as well.
    size_t longest = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const std::vector<Tile> walk = walkWithSeed(wolf, seed);
        longest = std::max(longest, walk.size());
        std::set<Tile> seen(walk.begin(), walk.end());
        EXPECT_EQ(seen.size(), walk.size()) << "seed " << seed;
        EXPECT_EQ(seen.count({kHomeX, kHomeY}), 0u) << "seed " << seed;
        // The first waypoint is measured from home, which is not itself in the walk. A difference
        // of at most 1 on each axis allows diagonal steps; a step that stays put would pass here
        // but fail the two checks above.
        Tile from{kHomeX, kHomeY};
        for (const Tile& t : walk) {
            EXPECT_LE(std::abs(t.first - from.first), 1) << "seed " << seed;
            EXPECT_LE(std::abs(t.second - from.second), 1) << "seed " << seed;
            from = t;
        }
        ASSERT_LE(walk.size(), 24u);
        // Every waypoint is one ordinary step on level ground.
        EXPECT_TRUE(std::all_of(wolf->stepCosts.begin(), wolf->stepCosts.end(), [](uint8_t c) { return c == 1; }));
    }
    EXPECT_EQ(longest, 24u) << "on open land some walk takes all its steps";
}

TEST_F(RandomWalk, StandingTreesAndVillagesBarTheWayOtherObjectsDoNot) {
    // A one-tile causeway east of home: home, the tile with the object, one tile beyond.
    struct Case {
        const char* what;
        uint8_t kind;
        // For a tree, stocks of 5 and 0 both bar the way, and only the stump at -1 lets the animal
        // pass, so zero must not be read as gone.
        int32_t stock;
        bool passes;
    };
    const Case cases[] = {
        {"standing tree", OBJECT_TREE, 5, false}, {"young tree", OBJECT_TREE, 0, false},
        {"village", OBJECT_VILLAGE, 0, false},    {"stump", OBJECT_TREE, -1, true},
        {"rock", OBJECT_ROCK, 0, true},           {"camp", OBJECT_CAMP, 0, true},
    };
    land(kHomeX, kHomeY);
    land(kHomeX + 1, kHomeY);
    land(kHomeX + 2, kHomeY);
    // The grid is built before any object stands on the causeway and is not built again, so the
    // walk has to notice the object itself and not rely on what was stored here.
    buildGraph();
    Animal* bear = addAnimal(ANIMAL_BEAR);
    for (const Case& c : cases) {
        delete tile(kHomeX + 1, kHomeY)->objects[LAYER_SURFACE];
        auto* object = new MapObject();
        object->kind = c.kind;
        object->stateWords[stateword::kTreeStock] = c.stock;
        tile(kHomeX + 1, kHomeY)->objects[LAYER_SURFACE] = object;
        // With a single way out, a passable object gives both tiles in order and the walk ends at
        // the causeway's tip, while a barred one gives no walk at all. No draw can change either
        // result, so each seed must agree.
        const std::vector<Tile> expected =
            c.passes ? std::vector<Tile>{{kHomeX + 1, kHomeY}, {kHomeX + 2, kHomeY}} : std::vector<Tile>{};
        for (unsigned seed = 1; seed <= 5; ++seed) EXPECT_EQ(walkWithSeed(bear, seed), expected) << c.what;
    }
}

TEST_F(RandomWalk, AnAnimalKeepsToItsWindowAndItsVisitedCells) {
    // A causeway along row 30: the walk can only run straight east or straight west.
    landRect(0, kHomeY, 63, kHomeY);
    buildGraph();
    Animal* wolf = addAnimal(ANIMAL_WOLF);
    std::set<size_t> lengths;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::vector<Tile> walk = walkWithSeed(wolf, seed);
        ASSERT_FALSE(walk.empty());
        // The window reaches 15 tiles east and 16 west of home.
        const Tile end = walk.back();
        if (end.first > kHomeX) {
            // The grid's 32 columns run from 30 - 16 = 14 to 30 + 15 = 45, with home in column 16.
            // Sixteen steps at most reach an edge, well under the limit of 24, so it is the window
            // that ends the walk.
            EXPECT_EQ(end, Tile(kHomeX + 15, kHomeY)) << seed;
        } else {
            EXPECT_EQ(end, Tile(kHomeX - 16, kHomeY)) << seed;
        }
        lengths.insert(walk.size());
        // Each tile walked is marked in the grid.
        for (const Tile& t : walk) EXPECT_EQ(wolf->visited[16][t.first - kHomeX + 16], 1);
    }
    EXPECT_EQ(lengths, (std::set<size_t>{15, 16}));

    // A cell already visited is not entered again: with the first cell east marked, every walk
    // goes west.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // Prepared by hand and not through walkWithSeed, which would wipe the mark set below.
        wolf->stopMoving(true);
        wolf->clearVisitedTiles();
        // The row index comes first: [16][17] is home's row and one column east, tile (31, 30).
        wolf->visited[16][17] = 1;
        std::srand(seed);
        logic->animals.buildRandomWalk(*logic, wolf, 24);
        ASSERT_FALSE(wolf->path.empty());
        EXPECT_EQ(wolf->path.front(), sf::Vector2i(kHomeX - 1, kHomeY)) << seed;
    }

    // Any other walker has no window.
    auto walker = std::make_unique<DynamicMapObject>();
    // The causeway has 30 tiles west of home and 33 east of it, so all 24 steps fit whichever way
    // this walker goes.
    walker->setPosition(float(kHomeX * 32 + 16), float(kHomeY * 32 + 16));
    for (unsigned seed = 1; seed <= 10; ++seed) {
        walker->stopMoving(true);
        std::srand(seed);
        logic->animals.buildRandomWalk(*logic, walker.get(), 24);
        EXPECT_EQ(walker->path.size(), 24u) << seed;
    }
}

// --- Noticing members.

using Noticing = Animals;

// Each case puts one member near a bear at height 1 and runs one turn. The open side that counts
// is the one of the member's tile that faces the bear: a member one tile east and one level up is
// reached through its west side, not its east side. Diagonally, even open west and north sides do
// not help.
TEST_F(Noticing, WhoIsAttackedDependsOnCampVesselLifeLayerAndTheStepBetween) {
    struct Case {
        const char* what;
        int dx, dy;
        int memberHeight;
        uint32_t memberSides;
        std::function<void(Player&)> prepare;
        bool attacked;
    };
    const auto none = [](Player&) {};
    const Case cases[] = {
        {"free beside", 1, 0, 1, 0, none, true},
        {"free diagonal", -1, 1, 1, 0, none, true},
        {"same tile", 0, 0, 1, 0, none, true},
        {"two tiles away", 2, 0, 1, 0, none, false},
        {"in a camp", 1, 0, 1, 0, [](Player& m) { m.params->campID = 3; }, false},
        {"aboard", 1, 0, 1, 0, [](Player& m) { m.params->vesselID = 5; }, false},
        {"dead", 1, 0, 1, 0, [](Player& m) { m.params->flags |= MEMBER_DEAD; }, false},
        {"in the cave below", 1, 0, 1, 0, [](Player& m) { m.layer = LAYER_CAVE; }, false},
        {"above, side closed", 1, 0, 2, 0, none, false},
        {"above, side open", 1, 0, 2, TRANSITION_OPEN_WEST, none, true},
        {"above, other side open", 1, 0, 2, TRANSITION_OPEN_EAST, none, false},
        {"above, diagonal", 1, 1, 2, TRANSITION_OPEN_WEST | TRANSITION_OPEN_NORTH, none, false},
    };
    // The animal's first draw makes it look at the party (a bear looks at 7 in 10, anything at
    // under 2); it has a walk under way, so no draw goes to a new one.
    const unsigned looks = seedWhere([] { return std::rand() % 10 < 2; });
    for (const Case& c : cases) {
        // Engagements, opponents and party members would carry over from one case to the next, so
        // each case gets a new island.
        rebuild();
        landRect(kHomeX - 3, kHomeY - 3, kHomeX + 3, kHomeY + 3);
        land(kHomeX + c.dx, kHomeY + c.dy, c.memberHeight);
        tile(kHomeX + c.dx, kHomeY + c.dy)->transitions = c.memberSides;
        Animal* bear = addAnimal(ANIMAL_BEAR);
        bear->stepTo(kHomeX, kHomeY - 1, 1);
        Player* member = addMember(kHomeX + c.dx, kHomeY + c.dy);
        c.prepare(*member);

        std::srand(looks);
        logic->animals.updateAI(*logic);
        SCOPED_TRACE(c.what);
        if (c.attacked) {
            EXPECT_EQ(logic->engaged, (std::vector<std::pair<MapObject*, MapObject*>>{{bear, member}}));
            EXPECT_EQ(bear->opponents, std::vector<MapObject*>{member});
            EXPECT_GE(bear->chaseTimer, 50.0f);
            EXPECT_LE(bear->chaseTimer, 81.0f);
            EXPECT_EQ(bear->movesLeft, 1);
        } else {
            EXPECT_TRUE(logic->engaged.empty());
            EXPECT_TRUE(bear->opponents.empty());
            EXPECT_EQ(bear->chaseTimer, 0.0f);
        }
    }
}

// One look takes in the whole party: the members to the west and south-east, both one step away,
// are attacked in party order, and the one three tiles east is left alone.
TEST_F(Noticing, AWolfAttacksEveryFreeMemberBesideItInOneTurn) {
    landRect(kHomeX - 3, kHomeY - 3, kHomeX + 3, kHomeY + 3);
    Animal* wolf = addAnimal(ANIMAL_WOLF);
    wolf->stepTo(kHomeX, kHomeY - 1, 1);
    Player* west = addMember(kHomeX - 1, kHomeY);
    Player* southEast = addMember(kHomeX + 1, kHomeY + 1);
    Player* far = addMember(kHomeX + 3, kHomeY);

    std::srand(seedWhere([] { return std::rand() % 10 < 3; }));
    testing::internal::CaptureStdout();
    logic->animals.updateAI(*logic);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Logic::updateAI\n");
    EXPECT_EQ(logic->engaged, (std::vector<std::pair<MapObject*, MapObject*>>{{wolf, west}, {wolf, southEast}}));
    EXPECT_EQ(wolf->opponents, (std::vector<MapObject*>{west, southEast}));
    EXPECT_EQ(std::count(wolf->opponents.begin(), wolf->opponents.end(), far), 0);
}

TEST_F(Noticing, AnEngagedOrDeadAnimalNeitherWandersNorLooks) {
    landRect(kHomeX - 3, kHomeY - 3, kHomeX + 3, kHomeY + 3);
    buildGraph();
    addMember(kHomeX + 1, kHomeY);
    Animal* engaged = addAnimal(ANIMAL_BEAR);
    engaged->stateWords[stateword::kCombat] = COMBAT_ENGAGED | COMBAT_TARGETED;
    Animal* dead = addAnimal(ANIMAL_BEAR);
    dead->stateFlags = ANIMAL_DEAD;
    for (Animal* animal : {engaged, dead}) {
        // An animal that starts its turn has movesLeft filled from maxMoves, so a turn begun by
        // mistake would show as 3 in place of 0.
        animal->maxMoves = 3;
        animal->movesLeft = 0;
    }
    // A free bear looks in 7 turns of 10 and wanders in every second one on average, and a member
    // stands right beside home. Thirty turns give a wrongly active bear ample chance to show
    // itself.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        logic->animals.updateAI(*logic);
    }
    EXPECT_TRUE(logic->engaged.empty());
    for (Animal* animal : {engaged, dead}) {
        EXPECT_TRUE(animal->path.empty());
        EXPECT_EQ(animal->movesLeft, 0) << "its turn never starts";
        EXPECT_EQ(animal->maxMoves, 3);
        EXPECT_EQ(animal->chaseTimer, 0.0f);
    }
}

TEST_F(Noticing, AnIdleAnimalStartsItsTurnThenMayWanderOneStepATurn) {
    landRect(kHomeX - 17, kHomeY - 17, kHomeX + 17, kHomeY + 17);
    // Cell [0][0] belongs to tile (14, 14), as 30 - 16 = 14. At height 0 it is below the wolf's
    // level, so no walk marks it and its value tells only whether the grid was cleared.
    land(kHomeX - 16, kHomeY - 16, 0); // the corner cell stays unvisited
    buildGraph();
    Animal* wolf = addAnimal(ANIMAL_WOLF);
    struct Case {
        bool wanders;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        wolf->stopMoving(true);
        wolf->maxMoves = 3;
        wolf->movesLeft = 0;
        // Set by hand as a trace: choosing a new walk wipes it, and a turn without one leaves it.
        wolf->visited[0][0] = 1;
        // With no walk under way the first draw decides, and an even number means wander.
        std::srand(seedWhere([&] { return (std::rand() % 2 == 0) == c.wanders; }));
        logic->animals.updateAI(*logic);
        SCOPED_TRACE(c.wanders);
        EXPECT_EQ(wolf->movesLeft, 3) << "the turn starts before the walk is chosen";
        // Choosing a walk lowers maxMoves to 1, but movesLeft was already filled with the old 3,
        // so the lower number counts only from the next turn that starts.
        EXPECT_EQ(wolf->maxMoves, c.wanders ? 1 : 3);
        EXPECT_EQ(wolf->path.empty(), !c.wanders);
        EXPECT_EQ(wolf->visited[0][0], c.wanders ? 0 : 1);
    }

    // A walk still under way is kept.
    wolf->stopMoving(true);
    wolf->stepTo(kHomeX + 1, kHomeY, 1);
    wolf->stepTo(kHomeX + 2, kHomeY, 1);
    std::srand(1);
    logic->animals.updateAI(*logic);
    EXPECT_EQ(waypoints(*wolf), (std::vector<Tile>{{kHomeX + 1, kHomeY}, {kHomeX + 2, kHomeY}}));
}

// Each species plays 3000 turns beside one member, and the shares of turns with an attack and with
// a new walk are compared with the expected chances. For a chance of one half the standard
// deviation is about 0.009, so the margin of 0.04 is more than four times that.
TEST_F(Noticing, EachSpeciesLooksAndWandersAsOftenAsItShould) {
    const struct {
        uint8_t species;
        double looks;
    } cases[] = {{ANIMAL_BEAR, 0.7}, {ANIMAL_WOLF, 0.3}, {ANIMAL_RABBIT, 0.2}, {ANIMAL_DEER, 0.2}};
    constexpr int kTurns = 3000;
    std::srand(12345);
    for (const auto& c : cases) {
        rebuild();
        landRect(kHomeX - 17, kHomeY - 17, kHomeX + 17, kHomeY + 17);
        buildGraph();
        Animal* animal = addAnimal(c.species);
        addMember(kHomeX + 1, kHomeY);
        int wandered = 0;
        for (int turn = 0; turn < kTurns; ++turn) {
            // Undoes what the last turn left, its walk, its place and its opponents, so that each
            // turn is a separate trial. With a walk still in hand there would be no wander draw.
            animal->stopMoving(true);
            animal->setPosition(float(kHomeX * 32 + 16), float(kHomeY * 32 + 16));
            animal->clearOpponents();
            logic->animals.updateAI(*logic);
            if (!animal->path.empty()) ++wandered;
        }
        SCOPED_TRACE(int(c.species));
        // The recorder is new after rebuild and a single member gives at most one attack a turn,
        // so the number of pairs is the number of turns in which the animal looked.
        EXPECT_NEAR(double(logic->engaged.size()) / kTurns, c.looks, 0.04);
        EXPECT_NEAR(double(wandered) / kTurns, 0.5, 0.04);
    }
}

// --- Every frame.

using AnimalFrames = Animals;

TEST_F(AnimalFrames, AnimalsWalkCountDownAndShowOnlyWhereThePartySees) {
    // The centre of tile 35 is at 35 * 32 + 16 = 1136, beyond the 703 by 600 view, while tiles 5
    // to 8 fall inside it.
    game.viewport = new Viewport(&game, 0, 0, 703, 600, 1);
    landRect(0, 0, 40, 40);
    struct Case {
        const char* what;
        int x, y;
        uint8_t layer;
        uint16_t flags;
        bool shown;
    };
    const Case cases[] = {
        {"seen", 5, 5, LAYER_SURFACE, TILE_EXPLORED, true},
        {"out of sight", 6, 5, LAYER_SURFACE, TILE_EXPLORED | TILE_HIDDEN, false},
        {"never explored", 7, 5, LAYER_SURFACE, 0, false},
        {"out of view", 35, 35, LAYER_SURFACE, TILE_EXPLORED, false},
        {"in the cave", 8, 5, LAYER_CAVE, TILE_EXPLORED | TILE_CAVE_FLOOR, false},
    };
    // Kept in the order of the cases: 0 is the wolf in sight, 2 the one on unexplored ground and 4
    // the one in the cave.
    std::vector<Animal*> animals;
    for (const Case& c : cases) {
        tile(c.x, c.y)->flags = c.flags;
        Animal* animal = addAnimal(ANIMAL_WOLF, c.x, c.y);
        animal->layer = c.layer;
        animals.push_back(animal);
    }
    Animal* walking = animals[0];
    walking->maxMoves = walking->movesLeft = 1;
    walking->stepTo(5, 6, 1);
    walking->attackTimer = 0.5f;
    Animal* body = animals[2];
    body->stateFlags = ANIMAL_DEAD;
    body->attackTimer = 0.5f;

    logic->frame.updateAnimals(*logic, 0.1f);
    for (size_t i = 0; i < animals.size(); ++i) {
        const auto& list = world->drawLists[1];
        EXPECT_EQ(std::count(list.begin(), list.end(), animals[i]), cases[i].shown ? 1 : 0) << cases[i].what;
    }
    // While the player gives orders an animal behaves (counts its attack down) and keeps its
    // walk for the end of the turn; then it walks and its count waits.
    EXPECT_EQ(walking->y, float(5 * 32 + 16)) << "no walk while the player gives orders";
    EXPECT_NEAR(walking->attackTimer, 0.4f, 1e-6);
    EXPECT_EQ(body->attackTimer, 0.5f) << "a body strikes no more";
    game.turnInProgress = 1;
    logic->frame.updateAnimals(*logic, 0.1f);
    game.turnInProgress = 0;
    EXPECT_GT(walking->y, float(5 * 32 + 16)) << "on its way south";
    EXPECT_NEAR(walking->attackTimer, 0.4f, 1e-6);
    for (auto& list : world->drawLists) list.clear();

    // Down in the cave, only the cave's animals show, where the light reaches.
    for (auto& list : world->drawLists) list.clear();
    world->level = LEVEL_CAVE;
    logic->frame.updateAnimals(*logic, 0.1f);
    EXPECT_EQ(world->drawLists[1], std::vector<MapObject*>{animals[4]});
    for (auto& list : world->drawLists) list.clear();
    // Adding the flag keeps the explored and cave floor bits, so the loss of sight alone takes the
    // animal off the list.
    tile(8, 5)->flags |= TILE_HIDDEN;
    logic->frame.updateAnimals(*logic, 0.1f);
    EXPECT_TRUE(world->drawLists[1].empty());
}

// In the cave each frame updates the spiders and lists those in the light and in view; an old
// spider goes only after a frame in which it was not listed.
TEST_F(AnimalFrames, CaveSpidersRunWhileTheCaveIsShownAndGoOnlyOnceOutOfView) {
    game.viewport = new Viewport(&game, 0, 0, 703, 600, 1);
    struct Case {
        const char* what;
        int x, y;
        uint16_t flags;
        bool shown;
    };
    const Case cases[] = {
        {"in the light", 5, 5, TILE_CAVE_FLOOR, true},
        {"on the dim rim", 8, 5, TILE_CAVE_FLOOR | TILE_LIGHT_RIM, false},
        {"out of view", 35, 35, TILE_CAVE_FLOOR, false},
        {"off the loaded map", 5, 200, 0, false},
    };
    std::vector<MapObject*> spiders;
    for (const Case& c : cases) {
        // Row 200 is off the island and has no tile, hence the check. That spider is still created
        // and must still age each frame.
        if (SMapTile* t = tile(c.x, c.y)) t->flags = c.flags;
        MapObject* spider = logic->createCaveSpider();
        spider->setPosition(float(c.x * 32 + 16), float(c.y * 32 + 16));
        spider->layer = LAYER_CAVE;
        logic->sight.caveSpiders.push_back(spider);
        spiders.push_back(spider);
    }
    auto* first = static_cast<CaveSpider*>(spiders[0]);
    // The draw lists are emptied first, or entries from the last frame would be counted again. The
    // printed text is returned so that removal requests can be counted by their lines.
    auto frame = [&](float dt) {
        for (auto& list : world->drawLists) list.clear();
        return testsupport::captureStdout([&] { logic->frame.updateAnimals(*logic, dt); });
    };

    // On the surface the spiders wait.
    frame(0.1f);
    EXPECT_EQ(first->age, 0.0f);
    for (const auto& list : world->drawLists) EXPECT_TRUE(list.empty());

    world->level = LEVEL_CAVE;
    frame(0.1f);
    for (size_t i = 0; i < spiders.size(); ++i) {
        EXPECT_NEAR(static_cast<CaveSpider*>(spiders[i])->age, 0.1f, 1e-6) << cases[i].what;
        const auto& list = world->drawLists[spiders[i]->drawList];
        EXPECT_EQ(std::count(list.begin(), list.end(), spiders[i]), cases[i].shown ? 1 : 0) << cases[i].what;
        EXPECT_EQ(spiders[i]->onScreen, cases[i].shown ? 1 : 0) << cases[i].what;
    }

    // Old ones out of sight ask to go in their next frame; the one in view stays.
    std::string out = frame(CaveSpider::kLifetime);
    // One long frame puts every age past kLifetime. Three of the spiders were not listed in the
    // frame before, so the queue holds 4 - 1 = 3.
    EXPECT_EQ(logic->registry.removalQueue.size(), spiders.size() - 1);
    EXPECT_EQ(std::count(logic->registry.removalQueue.begin(), logic->registry.removalQueue.end(), first), 0);
    for (int i = 0; i < 3; ++i) out += frame(0.1f);
    EXPECT_EQ(std::count(logic->registry.removalQueue.begin(), logic->registry.removalQueue.end(), first), 0);
    EXPECT_EQ(first->onScreen, 1);

    // Out of view: the frame that finds it unlisted from the frame before asks once.
    game.viewport->setPosition(3000.0f, 3000.0f);
    out = frame(0.1f);
    EXPECT_EQ(std::count(logic->registry.removalQueue.begin(), logic->registry.removalQueue.end(), first), 0)
        << "it was listed in the frame before";
    out += frame(0.1f);
    out += frame(0.1f);
    // The second of these frames makes the request and the third must not repeat it, so the spider
    // is queued once and a single line is printed.
    EXPECT_EQ(std::count(logic->registry.removalQueue.begin(), logic->registry.removalQueue.end(), first), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;

    // The queue now holds all four spiders, three from before and the first one, so working
    // through it leaves sight's list empty.
    logic->registry.processRemovalQueue(*logic);
    EXPECT_TRUE(logic->sight.caveSpiders.empty());
}

// Camps, markers and ropes belong to no tile: each frame lists those on the shown level that
// are in view, so they are drawn at all.
TEST_F(AnimalFrames, VisibleStaticObjectsOnTheShownLevelAreListedForDrawing) {
    game.viewport = new Viewport(&game, 0, 0, 703, 600, 1);
    struct Case {
        const char* what;
        int x, y;
        uint8_t layer;
        bool onSurface, inCave;
    };
    const Case cases[] = {
        {"on the surface, in view", 5, 5, LAYER_SURFACE, true, false},
        {"in the cave, in view", 6, 5, LAYER_CAVE, false, true},
        {"on the surface, out of view", 35, 35, LAYER_SURFACE, false, false},
    };
    std::vector<std::unique_ptr<MapObject>> objects;
    for (const Case& c : cases) {
        objects.push_back(std::make_unique<MapObject>());
        objects.back()->setPosition(float(c.x * 32 + 16), float(c.y * 32 + 16));
        objects.back()->layer = c.layer;
        world->visibleStaticObjects.push_back(objects.back().get());
    }
    for (int level : {LEVEL_SURFACE, LEVEL_CAVE}) {
        world->level = uint8_t(level);
        // The second frame, with its lists emptied again, shows that an object is listed anew each
        // time and not just once.
        for (int frame = 0; frame < 2; ++frame) {
            for (auto& list : world->drawLists) list.clear();
            logic->frame.updateMovingObjects(*logic, 0.0f);
            for (size_t i = 0; i < objects.size(); ++i) {
                const bool shown = level == LEVEL_CAVE ? cases[i].inCave : cases[i].onSurface;
                const auto& list = world->drawLists[objects[i]->drawList];
                EXPECT_EQ(std::count(list.begin(), list.end(), objects[i].get()), shown ? 1 : 0)
                    << cases[i].what << ", level " << level << ", frame " << frame;
            }
        }
    }
    // The objects belong to the vector in this test and the world only points at them, so its list
    // is emptied before they are destroyed.
    world->visibleStaticObjects.clear();
}

// --- Unloading.

using Unloading = Animals;

TEST_F(Unloading, AnAnimalLeavingTheLoadedAreaIsReleasedBeforeItGoes) {
    landRect(0, 0, 63, 63);
    Animal* near = addAnimal(ANIMAL_WOLF, 10, 10);
    Animal* far = addAnimal(ANIMAL_BEAR, 50, 50);
    Player* member = addMember(49, 50);
    // The bear is entered in each place checked below: as opponent of the member and of the wolf,
    // with an opponent of its own, and as approach target. A pointer left behind in one of them
    // would lead to an animal that is gone.
    member->addOpponent(far);
    near->addOpponent(far);
    far->addOpponent(member);
    logic->frame.approachTarget = far;

    world->removeAnimalsOutside(0, 0, 32, 32);
    ASSERT_EQ(world->getAnimalCount(), 1);
    EXPECT_EQ(world->getAnimal(0), near);
    // Forgetting it takes it out of every fight first.
    const std::vector<std::pair<std::string, MapObject*>> expected{{"forget", far}, {"withdraw", far}};
    // From here on far is only compared as an address and not followed, because its animal has
    // left the world.
    EXPECT_EQ(logic->released, expected);
    EXPECT_TRUE(member->opponents.empty());
    EXPECT_EQ(member->target, nullptr);
    EXPECT_TRUE(near->opponents.empty());
    EXPECT_EQ(near->target, nullptr);
    EXPECT_EQ(logic->frame.approachTarget, nullptr);
}

} // namespace
