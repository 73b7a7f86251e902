// The controller's movement rules on a small hand-built island: step costs, how paths are
// chosen and set, the player's move orders and keypad steps, where objects stop inside a tile,
// and the trails that steps leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PartyMember.h"
#include "SectorIsland.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/view/Sight.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "map/objects/Animal.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"
#include "world/sectors/SectorTileBuilder.h"

using namespace game;

namespace {

// The season value under which the tests expect water tiles to carry walkers. The tables below use
// season 1 for summer.
constexpr uint8_t kWinterSeason = 3;

using IslandWorld = testsupport::SectorIslandWorld;

using Tile = std::pair<int, int>;
using Tiles = std::vector<Tile>;

// A tile is 32 pixels wide, so its centre lies 16 pixels in: tile (10, 10) gives (336, 336).
sf::Vector2f centreOf(int x, int y) { return {float(x * 32 + 16), float(y * 32 + 16)}; }

// Sector (0, 0): land at height 1, and the columns from x = 30 on water at height 0.
class Movement : public ::testing::Test {
protected:
    // Also called by rebuild(), so it must assign every pointer of the fixture anew. The fixed
    // random seed makes each run, and each case after a rebuild, start alike.
    void SetUp() override {
        std::srand(1);
        world = new IslandWorld(&game);
        logic = new Logic(&game);
        // Column 29 is the last land and column 30 the first water. Many cases sit on this border,
        // so moving it changes their meaning.
        map = testsupport::buildSectorIsland(game, world, logic, [](SMapTile& t) {
            t.land = t.x < 30 ? 1 : 0;
            t.height = t.x < 30 ? 1 : 0;
        });
        member = addMember(10, 10);
    }
    // Fixture members are destroyed in reverse order, so `map` goes before `game`. Cutting the
    // link keeps the world from pointing at a freed map during the rest of the teardown.
    void TearDown() override { world->map = nullptr; }
    // A fresh island, party and controller for the next case of a table.
    void rebuild() {
        // The world lets go of the map first, since the map is freed separately below. The GUI
        // pointer is cleared by hand because one case creates a GUI and the following ones must
        // not find a deleted one. SetUp then replaces what was deleted.
        world->map = nullptr;
        delete game.gui;
        game.gui = nullptr;
        delete game.party;
        delete game.logic;
        delete game.world; // with any sector listed by hand
        delete game.pathFinder;
        map.reset();
        SetUp();
    }

    SMapTile* tile(int x, int y) { return map->getTile(x, y); }
    // The graph is built from the tiles as they are at this moment, so tests that edit flags,
    // heights or transitions do so before they call it.
    void buildGraph() { game.pathFinder->build({map.get()}); }
    // Ids count up from 100 with the size of the party, so the fixture's first member gets 100 and
    // the next one 101.
    Player* addMember(int x, int y) {
        Player* m = testsupport::addPartyMember(game, 100 + int(game.party->members.size()), centreOf(x, y).x,
                                                centreOf(x, y).y);
        return m;
    }
    // The member remembers every tile, so the path finder's memory rule lets it go anywhere.
    void rememberAll(Player* m) {
        for (int y = 0; y < Map::kSectorTiles; ++y)
            for (int x = 0; x < Map::kSectorTiles; ++x) m->mapMemory->set(x, y, 1);
    }
    // The ship joins the party's vessels but not the registry's active objects. Tests that give a
    // vessel a move order with orderMove add it there themselves; keypad steps work without that.
    Ship* addShip(int x, int y, int32_t id) {
        auto* ship = new Ship(id);
        ship->game = &game;
        ship->setPosition(centreOf(x, y).x, centreOf(x, y).y);
        game.party->vessels.push_back(ship);
        return ship;
    }
    // Copies the path in walking order, the next tile first, into pairs that gtest can compare
    // with a literal list.
    static Tiles waypoints(const DynamicMapObject& object) {
        Tiles out;
        for (const sf::Vector2i& p : object.path) out.emplace_back(p.x, p.y);
        return out;
    }
    // An empty path gives (-1, -1), which is no tile of the island, so a mover without a path
    // never seems to have reached its target.
    static Tile lastWaypoint(const DynamicMapObject& object) {
        return object.path.empty() ? Tile{-1, -1} : Tile{object.path.back().x, object.path.back().y};
    }

    // Declared first and therefore destroyed last, after the map. `world`, `logic` and `member`
    // are plain pointers that own nothing here; rebuild() frees the first two through `game`.
    Game game;
    IslandWorld* world = nullptr;
    Logic* logic = nullptr;
    std::unique_ptr<Map> map;
    Player* member = nullptr;
};

// --- Step costs and waypoints.

using StepCosts = Movement;

// The cost is 2 when one tile has 0x20 and the other 0x40, or one 0x10 and the other 0x80, in
// either order. Other bits do not disturb this: 0x2F against 0x40 still costs 2, as 0x20 is set in
// 0x2F.
TEST_F(StepCosts, OnlyTheCornerPairsOfTransitionsCostTwo) {
    const struct {
        uint32_t from, to;
        int cost;
    } cases[] = {
        {0x20, 0x40, 2}, {0x40, 0x20, 2}, {0x10, 0x80, 2}, {0x80, 0x10, 2},
        {0x20, 0x20, 1}, {0x40, 0x40, 1}, {0x20, 0x80, 1}, {0x10, 0x40, 1},
        {0x0, 0x0, 1},   {0xFFFF0F, 0x0, 1}, {0x2F, 0x40, 2}, {0x8000, 0x10000, 1},
    };
    for (const auto& c : cases) {
        tile(3, 3)->transitions = c.from;
        tile(4, 3)->transitions = c.to;
        EXPECT_EQ(logic->movement.stepCost(*logic, 3, 3, 4, 3), c.cost) << std::hex << c.from << " -> " << c.to;
    }
    // A tile that is not loaded costs the plain step.
    tile(127, 5)->transitions = 0x20;
    // Column 127 is the last of the sector, so 128 and -1 lie outside it. The missing tile must be
    // noticed before its transitions are read.
    EXPECT_EQ(logic->movement.stepCost(*logic, 127, 5, 128, 5), 1);
    EXPECT_EQ(logic->movement.stepCost(*logic, -1, 5, 0, 5), 1);
}

// Going east, the pairs are 0x20 to 0x40, which costs 2, 0x40 to 0x10, which costs 1, and 0x10 to
// 0x80, which costs 2. The first waypoint has none before it and is costed from the tile the
// member stands in.
TEST_F(StepCosts, EachWaypointIsCostedFromTheOneBeforeIt) {
    tile(10, 10)->transitions = 0x20; // the member's own tile
    tile(11, 10)->transitions = 0x40;
    tile(12, 10)->transitions = 0x10;
    tile(13, 10)->transitions = 0x80;
    buildGraph();
    PathFinder& finder = *game.pathFinder;
    // Added in walking order, because each call takes the end of the path so far as the start of
    // the new step.
    for (int x = 11; x <= 13; ++x) logic->movement.addPathStep(*logic, member, finder.gridIndex(x, 10));
    EXPECT_EQ(waypoints(*member), (Tiles{{11, 10}, {12, 10}, {13, 10}}));
    EXPECT_EQ(member->stepCosts, (std::vector<uint8_t>{2, 1, 2}));
    // A node outside the grid adds nothing.
    logic->movement.addPathStep(*logic, member, -1);
    // Width times height is the first index past the grid, as -1 is the last one before it; both
    // ends of the range are covered.
    logic->movement.addPathStep(*logic, member, finder.width * finder.height);
    EXPECT_EQ(member->path.size(), 3u);
}

// --- moveObjectTo.

using MoveObjectTo = Movement;

// Without MOVE_ONTO_TARGET the mover goes to a neighbour of the target, chosen by path length. A
// diagonal step counts as one, so from (10, 10) the tile (19, 9) is nine steps away: eight
// straight and one diagonal.
TEST_F(MoveObjectTo, TheShortestNeighbourWinsAndTheFirstOnTies) {
    rememberAll(member);
    buildGraph();
    // (19, 9), (19, 10) and (19, 11) are each nine steps away; (19, 9) comes first.
    logic->moveObjectTo(member, 20, 10, 0);
    EXPECT_EQ(lastWaypoint(*member), (Tile{19, 9}));
    // The path leaves out the tile the member starts from, so its size equals the number of steps.
    EXPECT_EQ(member->path.size(), 9u);
    // Without the diagonal neighbours (20, 9) is ten steps away and (19, 10) nine.
    logic->moveObjectTo(member, 20, 10, game::Movement::MOVE_ORTHOGONAL_ONLY);
    EXPECT_EQ(lastWaypoint(*member), (Tile{19, 10}));
    // Onto the tile itself.
    logic->moveObjectTo(member, 20, 10, game::Movement::MOVE_ONTO_TARGET);
    EXPECT_EQ(lastWaypoint(*member), (Tile{20, 10}));
    EXPECT_EQ(member->path.size(), 10u);
}

TEST_F(MoveObjectTo, CandidatesAreAskedInOrderAndBlockedOnesSkippedForWalkers) {
    rememberAll(member);
    // Blocks the neighbour that won in the test before. Seven of the eight candidates remain, and
    // (19, 10) must then win over (19, 11), which is just as near, by being asked earlier.
    tile(19, 9)->flags |= TILE_OBSTACLE;
    buildGraph();
    const std::string printed = testsupport::captureStdout([&] { logic->moveObjectTo(member, 20, 10, 0); });
    // Counts how often a text occurs in the captured output. The controller prints these lines for
    // each path it asks for, so the count shows how many candidates were tried.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = printed.find(what); at != std::string::npos; at = printed.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("pathfinderFlags = 1\n"), 7u) << printed;
    EXPECT_EQ(count("pathLen = "), 7u) << printed;
    EXPECT_EQ(lastWaypoint(*member), (Tile{19, 10}));
}

// The member at (10, 10) already stands on a diagonal neighbour of (11, 11). The empty path is the
// right answer here, and the walk begun before has to be dropped.
TEST_F(MoveObjectTo, StandingBesideTheTargetEndsTheSearchWithAnEmptyPath) {
    rememberAll(member);
    buildGraph();
    member->stepTo(10, 20, 1); // walking elsewhere
    std::string printed = testsupport::captureStdout([&] { logic->moveObjectTo(member, 11, 11, 0); });
    EXPECT_TRUE(member->path.empty());
    EXPECT_NE(printed.find("NO PATH?\n"), std::string::npos);
    // (10, 10) is the first candidate: the other seven are never asked.
    EXPECT_EQ(printed.find("pathLen"), printed.rfind("pathLen")) << printed;
}

// The same unreachable target has two outcomes. When a neighbour would do, the earlier walk to
// (10, 20) goes on; when the tile itself was asked for, the mover is stopped and loses that path.
TEST_F(MoveObjectTo, NoPathLeavesTheMoverAsItWasUnlessItWasToGoOntoTheTarget) {
    rememberAll(member);
    buildGraph();
    member->stepTo(10, 20, 1);
    // Open water all around (50, 50): a walker has no candidate.
    logic->moveObjectTo(member, 50, 50, 0);
    EXPECT_EQ(waypoints(*member), (Tiles{{10, 20}}));
    const std::string printed =
        testsupport::captureStdout([&] { logic->moveObjectTo(member, 50, 50, game::Movement::MOVE_ONTO_TARGET); });
    EXPECT_TRUE(member->path.empty()) << "stopped";
    EXPECT_NE(printed.find("NO PATH?\n"), std::string::npos);
}

// Ships and swimmers need water, walkers and animals need land, and a member in the cave needs
// cave floor. The flags are set before the graph is built, while the movers themselves are made
// later, one for each case.
TEST_F(MoveObjectTo, TheKindFollowsTheMover) {
    // A strip of cave floor under the land from (5, 40) to (12, 40).
    for (int x = 5; x <= 12; ++x) tile(x, 40)->flags |= TILE_CAVE_FLOOR;
    // Adds the flags to those the member already has; MEMBER_IN_CAVE and the swimming value are
    // what change the kind of path asked for.
    auto memberWith = [&](int x, int y, uint16_t flags, uint8_t swimming) {
        Player* m = addMember(x, y);
        m->params->flags |= flags;
        m->swimming = swimming;
        return m;
    };
    const struct {
        const char* name;
        std::function<DynamicMapObject*()> make;
        Tile from, to;
        bool reaches;
    } cases[] = {
        {"a ship sails", [&] { return addShip(40, 10, 7); }, {40, 10}, {45, 10}, true},
        {"a ship does not go ashore", [&] { return addShip(40, 12, 8); }, {40, 12}, {20, 12}, false},
        {"a swimming member swims", [&] { return memberWith(40, 14, 0, 1); }, {40, 14}, {45, 14}, true},
        {"a walking member does not", [&] { return memberWith(40, 16, 0, 0); }, {40, 16}, {45, 16}, false},
        {"an animal walks on land", [&] { return new Animal(ANIMAL_WOLF); }, {3, 3}, {8, 3}, true},
        {"and not on water", [&] { return new Animal(ANIMAL_BEAR); }, {40, 18}, {45, 18}, false},
        {"a member in the cave keeps to its floor", [&] { return memberWith(5, 40, MEMBER_IN_CAVE, 0); }, {5, 40},
         {12, 40}, true},
        {"and nowhere else", [&] { return memberWith(5, 40, MEMBER_IN_CAVE, 0); }, {5, 40}, {12, 42}, false},
    };
    buildGraph();
    for (const auto& c : cases) {
        DynamicMapObject* mover = c.make();
        // Animals are in no list that would free them, so they are owned here for one pass. Ships
        // and members already stand in the party's lists and must not be deleted as well.
        std::unique_ptr<DynamicMapObject> animal(mover->kind == OBJECT_ANIMAL ? mover : nullptr);
        mover->setPosition(centreOf(c.from.first, c.from.second).x, centreOf(c.from.first, c.from.second).y);
        if (auto* m = dynamic_cast<Player*>(mover)) rememberAll(m);
        logic->moveObjectTo(mover, c.to.first, c.to.second, game::Movement::MOVE_ONTO_TARGET);
        // Compares two truth values: the path has to end on the target exactly when the case says
        // so. A refused move leaves the new mover's path empty, which gives (-1, -1).
        EXPECT_EQ(lastWaypoint(*mover) == c.to, c.reaches) << c.name;
    }
}

// Memory is the one obstacle here, since the way over land is open. MOVE_ANY_TILES lifts the rule,
// and so does the last argument of getPathLength, which counts 5 steps to (15, 10) and gives 0 for
// water a walker cannot reach.
TEST_F(MoveObjectTo, AMemberKeepsToTilesItRemembersUnlessTheFlagSaysOtherwise) {
    buildGraph(); // the member remembers nothing
    logic->moveObjectTo(member, 15, 10, game::Movement::MOVE_ONTO_TARGET);
    EXPECT_TRUE(member->path.empty());
    logic->moveObjectTo(member, 15, 10, game::Movement::MOVE_ONTO_TARGET | game::Movement::MOVE_ANY_TILES);
    EXPECT_EQ(lastWaypoint(*member), (Tile{15, 10}));
    EXPECT_EQ(logic->getPathLength(10, 10, 15, 10, MOVE_WALK, true), 5);
    EXPECT_EQ(logic->getPathLength(10, 10, 45, 10, MOVE_WALK, true), 0);
}

TEST_F(MoveObjectTo, TheSelectedMemberGoesNextToAnObject) {
    rememberAll(member);
    buildGraph();
    MapObject rock;
    rock.setPosition(centreOf(14, 10).x, centreOf(14, 10).y);
    // The rock is at (14, 10). Its western neighbour (13, 10) is three steps away and the northern
    // and southern ones four, so the western one is taken.
    logic->movement.moveSelectedTo(*logic, &rock, game::Movement::MOVE_ORTHOGONAL_ONLY);
    EXPECT_EQ(lastWaypoint(*member), (Tile{13, 10}));
}

// --- The player's move orders.

using MoveOrders = Movement;

TEST_F(MoveOrders, RefusedOrdersLeaveNothingPending) {
    // A list of nodes with a count of 0 contradicts itself and must be refused, unlike a null list
    // with a count of 0, which asks for an ordinary search.
    const int32_t someNodes[1] = {0};
    struct Case {
        const char* name;
        // Run after rebuild(). The lambdas read `member`, `world` and `logic` when they are
        // called, so they see the new objects and not those that existed when the table was made.
        std::function<void()> arrange;
        Tile target;
        bool controlVessel;
        const int32_t* nodes;
        int count;
        const char* printed;
    };
    const Case cases[] = {
        {"nodes without a count", [] {}, {12, 10}, false, someNodes, 0, nullptr},
        {"a screen transition runs",
         [&] {
             game.gui = new GUI(game.interfaceHost());
             game.gui->transitionActive = true;
         },
         {12, 10}, false, nullptr, 0, nullptr},
        {"a requested sector still loads",
         [&] {
             world->sectors.push_back(new SSector(&game, 0, 0)); // never loaded
             world->allLoaded = 0;
         },
         {12, 10}, false, nullptr, 0, nullptr},
        {"nobody to move",
         [&] {
             // The list is emptied together with the deletion, so the party holds no freed
             // pointer. The fixture's own `member` stays unusable until the next rebuild sets it.
             delete member;
             game.party->members.clear();
         }, {12, 10}, false, nullptr, 0, "NULL objToControl\n"},
        {"no vessel among the active objects",
         [&] {
             // The member is aboard vessel 7 and the party owns it, but the order looks among the
             // active objects, finds none and has nothing to control.
             member->params->vesselID = 7;
             addShip(40, 10, 7); // the party's, but not active here
         },
         {41, 10}, true, nullptr, 0, "NULL objToControl\n"},
        {"the member's own tile", [] {}, {10, 10}, false, nullptr, 0, nullptr},
        {"the tile it is stepping onto",
         [&] {
             member->stepTo(11, 10, 1);
             // No frame runs between the steps of this table, so the sign that a step is under way
             // is set by hand.
             member->stepping = 1;
         },
         {11, 10}, false, nullptr, 0, nullptr},
        {"a tile not loaded", [] {}, {200, 10}, false, nullptr, 0, nullptr},
        {"a vessel onto land",
         [&] {
             member->params->vesselID = 7;
             // Here the vessel is active, so the object to control is found and the order fails on
             // the target: (29, 10) is the last land column.
             logic->registry.activeObjects.push_back(addShip(30, 10, 7));
         },
         {29, 10}, true, nullptr, 0, nullptr},
        {"a member in the cave off its floor", [&] { member->params->flags |= MEMBER_IN_CAVE; }, {12, 10}, false,
         nullptr, 0, nullptr},
        {"a walking member onto water in summer", [] {}, {30, 10}, false, nullptr, 0, nullptr},
        {"a standing tree",
         [&] {
             auto* tree = new MapObject();
             tree->kind = OBJECT_TREE;
             // A stock of 0 still counts as a standing tree and blocks the tile; the table of
             // accepted orders uses -1 for a felled one.
             tree->stateWords[stateword::kTreeStock] = 0;
             tile(12, 10)->setObject(LAYER_SURFACE, tree);
         },
         {12, 10}, false, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        rebuild();
        c.arrange();
        const std::string printed = testsupport::captureStdout(
            [&] { logic->movement.orderMove(*logic, c.target.first, c.target.second, c.controlVessel, c.nodes, c.count); });
        // An empty object means that no order waits. The drop is checked too, because an accepted
        // order raises it to 12 and a refused one must leave it at 0.
        EXPECT_EQ(logic->pendingMove.object, nullptr) << c.name;
        EXPECT_EQ(logic->movement.moveTargetDrop, 0.0f) << c.name;
        if (c.printed) EXPECT_NE(printed.find(c.printed), std::string::npos) << c.name << ": " << printed;
    }
}

TEST_F(MoveOrders, AnAcceptedOrderWaitsWithItsKind) {
    struct Case {
        const char* name;
        // Prepares the fresh island and returns the object the order should pick, which is the
        // ship in the last case and the member in the others.
        std::function<DynamicMapObject*()> arrange;
        Tile target;
        bool controlVessel;
        int kind;
    };
    const Case cases[] = {
        {"on land", [&] { return member; }, {12, 10}, false, MOVE_WALK},
        {"onto frozen sea", [&] { game.season = kWinterSeason; return member; }, {30, 10}, false, MOVE_WALK},
        {"a swimmer onto water", [&] { member->swimming = 1; return member; }, {30, 10}, false, MOVE_SAIL},
        {"past a felled tree",
         [&] {
             auto* tree = new MapObject();
             tree->kind = OBJECT_TREE;
             // With -1 the tree is down, so the object on the tile no longer stops the walker.
             tree->stateWords[stateword::kTreeStock] = -1;
             tile(12, 10)->setObject(LAYER_SURFACE, tree);
             return member;
         },
         {12, 10}, false, MOVE_WALK},
        {"onto the cave floor",
         [&] {
             member->params->flags |= MEMBER_IN_CAVE;
             // Without this flag the same order is refused in the table above; the cave floor is
             // the whole difference.
             tile(12, 10)->flags |= TILE_CAVE_FLOOR;
             return member;
         },
         {12, 10}, false, MOVE_CAVE},
        {"the vessel aboard",
         [&] {
             member->params->vesselID = 7;
             Ship* ship = addShip(35, 10, 7);
             // Listing the ship as active is what lets the order find it by the member's vessel
             // id.
             logic->registry.activeObjects.push_back(ship);
             return ship;
         },
         {38, 10}, true, MOVE_SAIL},
    };
    for (const Case& c : cases) {
        rebuild();
        DynamicMapObject* mover = c.arrange();
        logic->movement.orderMove(*logic, c.target.first, c.target.second, c.controlVessel, nullptr, 0);
        EXPECT_EQ(logic->pendingMove.object, mover) << c.name;
        EXPECT_EQ(logic->pendingMove.kind, c.kind) << c.name;
        EXPECT_EQ(logic->pendingMove.toX, c.target.first) << c.name;
        EXPECT_EQ(logic->pendingMove.toY, c.target.second) << c.name;
        // The start is the tile the mover stands in, found by dividing its pixel position by 32;
        // nothing here is in mid-step. The ship at column 35 gives 35.
        EXPECT_EQ(logic->pendingMove.fromX, int(mover->x) / 32) << c.name;
        EXPECT_FLOAT_EQ(logic->pendingMove.delay, 0.0015f) << c.name;
        EXPECT_EQ(logic->movement.moveTargetDrop, 12.0f) << c.name;
        EXPECT_EQ(logic->pendingMove.nodeCount, 0) << c.name;
    }
}

// Two steps are queued and the first is under way, so the order starts from (11, 10). Starting
// from (10, 10) would plan from a tile being left, and (12, 10) has not been begun.
TEST_F(MoveOrders, AnOrderStartsFromTheTileBeingSteppedOntoAndReplacesTheOnePending) {
    member->stepTo(11, 10, 1);
    member->stepTo(12, 10, 1);
    member->stepping = 1;
    logic->movement.orderMove(*logic, 3, 3, false, nullptr, 0);
    EXPECT_EQ(logic->pendingMove.fromX, 11);
    EXPECT_EQ(logic->pendingMove.fromY, 10);
    // The values are merely stored at this stage, as the order is never run here. The second order
    // must replace target, nodes and count together.
    const int32_t nodes[2] = {5, 6};
    logic->movement.orderMove(*logic, 4, 4, false, nodes, 2);
    EXPECT_EQ(logic->pendingMove.toX, 4);
    EXPECT_EQ(logic->pendingMove.nodes, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(logic->pendingMove.nodeCount, 2);
}

// An order waits 0.0015 s. With frames of 0.001 s the first call leaves 0.0005 s, and the next one
// that counts runs the order. Until then the member keeps its old walk.
TEST_F(MoveOrders, APendingOrderRunsOnceItsDelayHasPassed) {
    rememberAll(member);
    buildGraph();
    game.frameTime = 0.001f;
    member->stepTo(10, 20, 1);
    logic->movement.orderMove(*logic, 13, 10, false, nullptr, 0);
    logic->movement.executePendingMove(*logic);
    EXPECT_EQ(logic->pendingMove.object, member) << "0.0005 s still to wait";
    EXPECT_EQ(waypoints(*member), (Tiles{{10, 20}}));

    // It waits while a requested sector loads.
    auto* loading = new SSector(&game, 0, 0);
    world->sectors.push_back(loading);
    world->allLoaded = 0;
    logic->movement.executePendingMove(*logic);
    // The call made while the sector was loading took nothing off the delay.
    EXPECT_FLOAT_EQ(logic->pendingMove.delay, 0.0005f);
    // The list is emptied before the sector is deleted, so the world never holds a freed pointer.
    // `allLoaded` stays 0: with no sector listed it does not hold the order back.
    world->sectors.clear();
    delete loading;

    const std::string printed = testsupport::captureStdout([&] { logic->movement.executePendingMove(*logic); });
    EXPECT_EQ(waypoints(*member), (Tiles{{11, 10}, {12, 10}, {13, 10}}));
    EXPECT_NE(printed.find("\tPath consists of 3 nodes\n"), std::string::npos) << printed;
    // The order is cleared once it has run, nodes included, so a further call has nothing to
    // repeat.
    EXPECT_EQ(logic->pendingMove.object, nullptr);
    EXPECT_TRUE(logic->pendingMove.nodes.empty());
}

TEST_F(MoveOrders, AGivenNodeListIsWalkedFromItsLastEntry) {
    buildGraph();
    // One frame of 0.1 s is longer than the delay of 0.0015 s, so a single call runs the order.
    game.frameTime = 0.1f;
    PathFinder& finder = *game.pathFinder;
    // Target first, as the path finder writes them; the member remembers nothing, which a
    // given list does not ask about.
    const int32_t nodes[3] = {finder.gridIndex(11, 12), finder.gridIndex(11, 11), finder.gridIndex(10, 11)};
    logic->movement.orderMove(*logic, 11, 12, false, nodes, 3);
    logic->movement.executePendingMove(*logic);
    // The list was given target first, so it is read backwards; walking it as written would send
    // the member to (11, 12) before the tiles that lead there.
    EXPECT_EQ(waypoints(*member), (Tiles{{10, 11}, {11, 11}, {11, 12}}));
    EXPECT_EQ(logic->pendingMove.object, nullptr);
}

// --- Keypad steps.

using KeypadSteps = Movement;

// Directions count eastwards in rows of three from the south-west: x is 9 plus the remainder of
// direction / 3, y is 11 minus the quotient. Direction 5 gives (11, 10). Direction 4 is the
// member's own tile, and 9 and -1 are out of range, so these do nothing.
TEST_F(KeypadSteps, EachDirectionStepsToItsNeighbour) {
    const struct {
        int direction;
        Tile to;
    } cases[] = {
        {0, {9, 11}}, {1, {10, 11}}, {2, {11, 11}}, {3, {9, 10}},   {4, {-1, -1}},
        {5, {11, 10}}, {6, {9, 9}},  {7, {10, 9}},  {8, {11, 9}},   {9, {-1, -1}}, {-1, {-1, -1}},
    };
    buildGraph();
    for (const auto& c : cases) {
        // Drops the step of the case before; the member never moved, so each direction is tried
        // from (10, 10).
        member->stopMoving(true);
        logic->movement.stepSelected(*logic, c.direction);
        EXPECT_EQ(lastWaypoint(*member), c.to) << "direction " << c.direction;
    }
}

// The eastern tile is linked but blocked by an obstacle, the northern one is one level higher with
// no open side. Neither step may enter the path.
TEST_F(KeypadSteps, StepsNeedALinkAFreeTileAndNoStepUnderWay) {
    tile(11, 10)->flags |= TILE_OBSTACLE;
    tile(10, 9)->height = 2; // a cliff without ramp north
    buildGraph();
    logic->movement.stepSelected(*logic, 5);
    logic->movement.stepSelected(*logic, 7);
    EXPECT_TRUE(member->path.empty());

    // Walking onto (10, 11) but still in (10, 10): no new step yet.
    member->stepTo(10, 11, 1);
    logic->movement.stepSelected(*logic, 2);
    EXPECT_EQ(waypoints(*member), (Tiles{{10, 11}}));
    // Once inside (10, 11), the next step starts from there.
    member->setPosition(float(10 * 32 + 16), float(11 * 32 + 2));
    logic->movement.stepSelected(*logic, 2);
    EXPECT_EQ(waypoints(*member), (Tiles{{11, 12}}));
}

// Steps pressed while the one before is still under way: every tile walked costs its move, so
// three steps north cost three moves and end three tiles north.
TEST_F(KeypadSteps, QuickStepsCostOneMoveForEveryTileWalked) {
    buildGraph();
    // Exactly as many moves as tiles to walk: a step that cost two moves would leave the member
    // short, and a free one would leave moves over.
    member->maxMoves = member->movesLeft = 3;
    const auto walkFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) member->update(0.05f);
    };
    logic->movement.stepSelected(*logic, 7);
    for (int press = 1; press < 3; ++press) {
        // On until the member stands inside the tile it walks onto, not there yet.
        for (int i = 0; i < 200 && tileOfObject(*member).y != 10 - press; ++i) walkFrames(1);
        // Guards the point of the test: if the step had already ended, the next press would not
        // overlap it.
        ASSERT_TRUE(member->stepping) << "press " << press;
        logic->movement.stepSelected(*logic, 7);
    }
    // Twenty seconds of frames, ample for the last step to end before the result is read.
    walkFrames(400);
    EXPECT_EQ(tileOfObject(*member), sf::Vector2i(10, 7));
    EXPECT_EQ(member->movesLeft, 0);
    EXPECT_TRUE(member->path.empty());
}

// While the member is aboard, the keypad moves the ship and the member's own path stays empty. In
// a camp, with no vessel, the same key moves nobody.
TEST_F(KeypadSteps, AVesselStepsOnWaterAndAMemberInACampStays) {
    Ship* ship = addShip(31, 10, 7);
    member->params->vesselID = 7;
    buildGraph();
    logic->movement.stepSelected(*logic, 3); // west onto (30, 10), water
    EXPECT_EQ(waypoints(*ship), (Tiles{{30, 10}}));
    ship->stopMoving(true);
    // Puts the ship on the last water tile, so that the next press west meets the shore.
    ship->setPosition(centreOf(30, 10).x, centreOf(30, 10).y);
    logic->movement.stepSelected(*logic, 3); // (29, 10) is land
    EXPECT_TRUE(ship->path.empty());
    EXPECT_TRUE(member->path.empty());

    member->params->vesselID = -1;
    member->params->campID = 55;
    logic->movement.stepSelected(*logic, 5);
    EXPECT_TRUE(member->path.empty());
}

// --- Walkability and steps between heights.

using TileRules = Movement;

// An obstacle flag does not close land but does close ice. A shaft closes a surface tile together
// with the cave floor flag, and some objects close their tile while a camp or village leaves it
// open.
TEST_F(TileRules, WalkableTilesFollowLevelSeasonAndTheSurfaceObject) {
    struct Case {
        const char* name;
        Tile at;
        uint16_t flags;
        int objectKind; // -1 none
        uint8_t season;
        uint8_t level;
        bool walkable;
    };
    const Case cases[] = {
        {"plain land", {5, 5}, 0, -1, 1, LEVEL_SURFACE, true},
        {"land with an obstacle flag only", {5, 5}, TILE_OBSTACLE, -1, 1, LEVEL_SURFACE, true},
        {"a light shaft into the cave", {5, 5}, TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT, -1, 1, LEVEL_SURFACE, false},
        {"a small shaft", {5, 5}, TILE_CAVE_FLOOR | TILE_SMALL_LIGHT_SHAFT, -1, 1, LEVEL_SURFACE, false},
        {"a shaft without cave floor", {5, 5}, TILE_LIGHT_SHAFT, -1, 1, LEVEL_SURFACE, true},
        {"water in summer", {40, 5}, 0, -1, 1, LEVEL_SURFACE, false},
        {"ice in winter", {40, 5}, 0, -1, kWinterSeason, LEVEL_SURFACE, true},
        {"broken ice", {40, 5}, TILE_OBSTACLE, -1, kWinterSeason, LEVEL_SURFACE, false},
        {"water seen from the cave", {40, 5}, 0, -1, 1, LEVEL_CAVE, true},
        {"a shaft over water from the cave", {40, 5}, TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT, -1, 1, LEVEL_CAVE, false},
        {"a tree", {5, 5}, 0, OBJECT_TREE, 1, LEVEL_SURFACE, false},
        {"a bush", {5, 5}, 0, OBJECT_BUSH, 1, LEVEL_SURFACE, false},
        {"a rock", {5, 5}, 0, OBJECT_ROCK, 1, LEVEL_SURFACE, false},
        {"a temple", {5, 5}, 0, OBJECT_TEMPLE, 1, LEVEL_SURFACE, false},
        {"a guardian eye", {5, 5}, 0, OBJECT_GUARDIAN_EYE, 1, LEVEL_SURFACE, false},
        {"a tree above the cave", {5, 5}, 0, OBJECT_TREE, 1, LEVEL_CAVE, false},
        {"a campsite", {5, 5}, 0, OBJECT_CAMP, 1, LEVEL_SURFACE, true},
        {"a village", {5, 5}, 0, OBJECT_VILLAGE, 1, LEVEL_SURFACE, true},
    };
    for (const Case& c : cases) {
        SMapTile* t = tile(c.at.first, c.at.second);
        t->flags = c.flags;
        // The cases share the tiles (5, 5) and (40, 5), so the object of the case before must go;
        // flags, season and level are likewise written in every pass.
        t->setObject(LAYER_SURFACE, nullptr);
        if (c.objectKind >= 0) {
            auto* object = new MapObject();
            object->kind = uint8_t(c.objectKind);
            // The object is put on the surface layer even when the cave is shown, which is how the
            // tree above the cave is seen to block the tile below.
            t->setObject(LAYER_SURFACE, object);
        }
        game.season = c.season;
        world->level = c.level;
        EXPECT_EQ(logic->movement.isTileWalkable(*logic, t), c.walkable) << c.name;
    }
    // A tile that is not loaded arrives as a null pointer and has to count as closed.
    EXPECT_FALSE(logic->movement.isTileWalkable(*logic, nullptr));
}

// The higher tile decides, by its side that faces the lower one. Going west from (6, 5) at height
// 2 to (5, 5) at height 3, that is the east side of (5, 5). A diagonal change of height is refused
// even with the bits 0x1E000 set.
TEST_F(TileRules, AChangeOfHeightNeedsAnOpenSideOfTheHigherTile) {
    struct Case {
        const char* name;
        Tile a, b;
        uint8_t heightA, heightB;
        uint32_t transitionsA, transitionsB;
        // When false, heights are left out and being neighbours is enough: a rise from 1 to 3
        // passes.
        bool checkHeights;
        bool can;
    };
    const Case cases[] = {
        {"two apart", {5, 5}, {7, 5}, 1, 1, 0, 0, false, false},
        {"apart diagonally", {5, 5}, {6, 7}, 1, 1, 0, 0, true, false},
        {"neighbours, heights not asked", {5, 5}, {6, 5}, 1, 3, 0, 0, false, true},
        {"same height", {5, 5}, {6, 6}, 2, 2, 0, 0, true, true},
        {"up west through the east side", {6, 5}, {5, 5}, 2, 3, 0, TRANSITION_OPEN_EAST, true, true},
        {"up west, east side closed", {6, 5}, {5, 5}, 2, 3, 0, TRANSITION_OPEN_WEST, true, false},
        {"up west diagonally", {6, 5}, {5, 4}, 2, 3, 0, 0x1E000, true, false},
        {"up east through the west side", {5, 5}, {6, 5}, 1, 2, 0, TRANSITION_OPEN_WEST, true, true},
        {"up south through the north side", {5, 5}, {5, 6}, 1, 2, 0, TRANSITION_OPEN_NORTH, true, true},
        {"up north through the south side", {5, 6}, {5, 5}, 1, 2, 0, TRANSITION_OPEN_SOUTH, true, true},
        {"up north, north side only", {5, 6}, {5, 5}, 1, 2, 0, TRANSITION_OPEN_NORTH, true, false},
        {"down west off the west side", {6, 5}, {5, 5}, 3, 2, TRANSITION_OPEN_WEST, 0, true, true},
        {"down west, the lower tile's side does not count", {6, 5}, {5, 5}, 3, 2, 0, TRANSITION_OPEN_EAST, true,
         false},
        {"down east off the east side", {5, 5}, {6, 5}, 3, 2, TRANSITION_OPEN_EAST, 0, true, true},
        {"down north off the north side", {5, 6}, {5, 5}, 3, 2, TRANSITION_OPEN_NORTH, 0, true, true},
        {"down south off the south side", {5, 5}, {5, 6}, 3, 2, TRANSITION_OPEN_SOUTH, 0, true, true},
        {"down south off the north side", {5, 5}, {5, 6}, 3, 2, TRANSITION_OPEN_NORTH, 0, true, false},
        {"into a tile not loaded", {127, 5}, {128, 5}, 1, 1, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        // Covers every tile the cases use apart from the one at the sector's edge, so no open side
        // is left over from an earlier case.
        for (int y = 3; y <= 8; ++y)
            for (int x = 3; x <= 8; ++x) tile(x, y)->transitions = 0;
        if (SMapTile* a = tile(c.a.first, c.a.second)) {
            a->height = c.heightA;
            a->transitions = c.transitionsA;
        }
        // Fetched through the world, since (128, 5) lies beyond the sector; a null result is
        // skipped here and left for canStepBetween to deal with.
        if (SMapTile* b = world->getTile(c.b.first, c.b.second)) {
            b->height = c.heightB;
            b->transitions = c.transitionsB;
        }
        EXPECT_EQ(logic->movement.canStepBetween(*logic, c.a.first, c.a.second, c.b.first, c.b.second, c.checkHeights), c.can)
            << c.name;
    }
}

// --- Free spots inside a tile.

using FreeSpots = Movement;

// A position up to 173 counts as the low side and from 179 as the high side, on each axis.
// Anything between on either axis belongs to the centre, so (178, 190) takes the centre although
// it is far south.
TEST_F(FreeSpots, OccupantsTakeTheSpotOfTheirQuarter) {
    // Tile (5, 5) spans pixels 160-191; the thresholds are 173 and 179.
    struct Case {
        float px, py;
        int spot;
    };
    const Case cases[] = {
        {173, 173, 1}, {160, 160, 1}, {174, 173, 0}, {173, 174, 0}, {173, 179, 3}, {160, 191, 3},
        {179, 173, 2}, {191, 160, 2}, {179, 179, 4}, {191, 191, 4}, {176, 176, 0}, {178, 190, 0},
    };
    // The centre comes first, then the corners north-west, north-east, south-west and south-east,
    // in the numbering that `spot` uses.
    const sf::Vector2f spots[5] = {{176, 176}, {168, 170}, {184, 170}, {168, 183}, {184, 182}};
    member->setPosition(0, 0);
    for (const Case& c : cases) {
        // Removes the pointers to the members deleted at the end of the last pass. It has to come
        // before any search reads the party's list.
        game.party->members.resize(1);
        Player* probe = member;
        probe->setPosition(c.px, c.py);
        if (c.spot == 0) {
            // A taken centre sends the next object to a corner.
            const sf::Vector2f at = logic->findFreeSpotInTile(5, 5);
            EXPECT_NE(at, spots[0]) << c.px << "," << c.py;
            continue;
        }
        // The centre and the three other corners are taken: the probe's corner decides.
        tile(5, 5)->flags = TILE_LIGHT_SHAFT;
        for (int s = 1; s <= 4; ++s)
            if (s != c.spot) {
                Player* other = addMember(0, 0);
                other->setPosition(spots[s].x, spots[s].y);
            }
        // The shaft fills the centre and the other members fill three corners. If the probe holds
        // the expected fourth, nothing is free and the search falls back to the centre; otherwise
        // that corner would be returned.
        EXPECT_EQ(logic->findFreeSpotInTile(5, 5), spots[0]) << c.px << "," << c.py << " takes " << c.spot;
        for (size_t i = 1; i < game.party->members.size(); ++i) delete game.party->members[i];
        // Without this the centre would still count as taken in a later case with spot 0, which
        // would then pass for the wrong reason.
        tile(5, 5)->flags = 0;
    }
}

// A tile has five spots. Each object is put where the search sent it before the next search, so a
// spot handed out twice makes the insertion into the set fail.
TEST_F(FreeSpots, ThreeMembersTakeThreeSpotsAndASixthObjectGetsTheCentre) {
    member->setPosition(0, 0);
    std::set<std::pair<float, float>> used;
    for (int i = 0; i < 5; ++i) {
        const sf::Vector2f at = logic->findFreeSpotInTile(5, 5);
        EXPECT_TRUE(used.insert({at.x, at.y}).second) << "object " << i << " at " << at.x << "," << at.y;
        auto* animal = new Animal(ANIMAL_WOLF);
        animal->setPosition(at.x, at.y);
        if (i < 3) {
            addMember(0, 0)->setPosition(at.x, at.y);
            delete animal;
        } else {
            // The last two occupants are animals handed to the world, so both the party and the
            // animals have to be counted.
            world->queueAnimal(animal);
        }
    }
    EXPECT_EQ(used.size(), 5u);
    EXPECT_EQ(logic->findFreeSpotInTile(5, 5), centreOf(5, 5)) << "every spot taken";
    // Occupants of the neighbouring tile do not count.
    EXPECT_EQ(logic->findFreeSpotInTile(6, 5), centreOf(6, 5));
}

// Camps count once they have housing, obstacles in winter, and a guardian eye on either level. A
// tree, and an obstacle in summer, leave the centre free.
TEST_F(FreeSpots, TheCentreIsTakenByWhatStandsInIt) {
    struct Case {
        const char* name;
        uint16_t flags;
        uint32_t features;
        int objectKind; // on the layer of `level`; -1 none
        int housing;
        uint8_t season;
        uint8_t level;
        bool centreTaken;
    };
    const Case cases[] = {
        {"nothing", 0, 0, -1, 0, 1, LEVEL_SURFACE, false},
        {"an obstacle in summer", TILE_OBSTACLE, 0, -1, 0, 1, LEVEL_SURFACE, false},
        {"an obstacle in winter", TILE_OBSTACLE, 0, -1, 0, kWinterSeason, LEVEL_SURFACE, true},
        {"a light shaft", TILE_LIGHT_SHAFT, 0, -1, 0, 1, LEVEL_SURFACE, true},
        {"a small light shaft", TILE_SMALL_LIGHT_SHAFT, 0, -1, 0, 1, LEVEL_SURFACE, false},
        {"water on the cave floor", 0, FEATURE_CAVE_WATER, -1, 0, 1, LEVEL_CAVE, true},
        {"a guardian eye", 0, 0, OBJECT_GUARDIAN_EYE, 0, 1, LEVEL_SURFACE, true},
        {"a guardian eye in the cave", 0, 0, OBJECT_GUARDIAN_EYE, 0, 1, LEVEL_CAVE, true},
        {"a camp with housing", 0, 0, OBJECT_CAMP, 1, 1, LEVEL_SURFACE, true},
        {"a camp without", 0, 0, OBJECT_CAMP, 0, 1, LEVEL_SURFACE, false},
        {"a tree", 0, 0, OBJECT_TREE, 0, 1, LEVEL_SURFACE, false},
    };
    // The party is emptied so that the contents of the tile alone decide. The member is not used
    // again in this test.
    game.party->members.clear();
    delete member;
    for (const Case& c : cases) {
        SMapTile* t = tile(5, 5);
        t->flags = c.flags;
        t->features = c.features;
        t->setObject(LAYER_SURFACE, nullptr);
        t->setObject(LAYER_CAVE, nullptr);
        if (c.objectKind >= 0) {
            auto* object = new MapObject();
            object->kind = uint8_t(c.objectKind);
            object->stateWords[stateword::kCampHousing] = c.housing;
            // The object goes on the layer that belongs to the level shown, so the cave case tests
            // an eye standing in the cave itself.
            t->setObject(c.level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE, object);
        }
        game.season = c.season;
        world->level = c.level;
        // Nobody stands in the tile, so a spot other than the centre can come only from the centre
        // being taken.
        EXPECT_EQ(logic->findFreeSpotInTile(5, 5) != centreOf(5, 5), c.centreTaken) << c.name;
    }
}

TEST_F(FreeSpots, SpidersCountOnlyWhileTheCaveIsShown) {
    member->setPosition(0, 0);
    MapObject spider;
    spider.kind = OBJECT_CAVE_SPIDER;
    spider.setPosition(centreOf(5, 5).x, centreOf(5, 5).y);
    // The list borrows a spider that lives on the stack, while the controller outlives this test
    // body. It is therefore emptied before the spider goes out of scope.
    logic->sight.caveSpiders.push_back(&spider);
    world->level = LEVEL_SURFACE;
    EXPECT_EQ(logic->findFreeSpotInTile(5, 5), centreOf(5, 5));
    world->level = LEVEL_CAVE;
    EXPECT_NE(logic->findFreeSpotInTile(5, 5), centreOf(5, 5));
    logic->sight.caveSpiders.clear();
}

TEST_F(FreeSpots, AnotherThreadGetsTheCentreWithoutReadingTheLists) {
    // The member stands in the centre; a thread that is not the controller's gets it anyway.
    sf::Vector2f fromThread;
    std::thread other([&] { fromThread = logic->findFreeSpotInTile(10, 10); });
    // The result is read after the join, so the two threads never use it at the same time.
    other.join();
    EXPECT_EQ(fromThread, centreOf(10, 10));
    EXPECT_NE(logic->findFreeSpotInTile(10, 10), centreOf(10, 10));
}

// The member holds the centre of (10, 10), so the animal must keep to that tile but stand in one
// of its corners. Dividing by 32 checks the tile, the comparison with the centre the spot.
TEST_F(FreeSpots, ASectorsAnimalIsPlacedBesideTheMemberInItsTile) {
    world->spawnSectorAnimal(SectorAnimalSpawn{ANIMAL_WOLF, 10, 10});
    ASSERT_EQ(world->getAnimalCount(), 1);
    const Animal* animal = world->getAnimal(0);
    EXPECT_EQ(int(animal->x) / 32, 10);
    EXPECT_EQ(int(animal->y) / 32, 10);
    EXPECT_NE(sf::Vector2f(animal->x, animal->y), centreOf(10, 10));

    member->setPosition(0, 0);
    // At pixel (0, 0) the member is in tile (0, 0) near its north-west corner. The centre is free,
    // so it is moved to (16, 16).
    logic->movement.placeInFreeSpot(*logic, member);
    EXPECT_EQ(sf::Vector2f(member->x, member->y), centreOf(0, 0));
}

// --- The last step of an approach, trails and items.

using Approach = Movement;

// The costs 2, 1, 2 become 2, 1, 0. The return tile is the last waypoint but one, (12, 11), stored
// as x plus 128 times y: 12 + 1408 = 1420. With a single step there is no such waypoint and the
// member's own tile is used.
TEST_F(Approach, TheLastStepIsFreeAndTheMemberStandsOnTheTileBefore) {
    member->stepTo(11, 10, 2);
    member->stepTo(12, 11, 1);
    member->stepTo(13, 11, 2);
    logic->movement.makeLastStepFree(*logic, member);
    EXPECT_EQ(member->stepCosts, (std::vector<uint8_t>{2, 1, 0}));
    EXPECT_EQ(member->returnTile, 12 + 11 * 128) << "the tile to step back to";

    // Clears the waypoints together with their costs, so that the next path has exactly one step.
    member->stopMoving(true);
    member->stepTo(11, 10, 2);
    logic->movement.makeLastStepFree(*logic, member);
    EXPECT_EQ(member->stepCosts, (std::vector<uint8_t>{0}));
    EXPECT_EQ(member->returnTile, 10 + 10 * 128) << "its own tile";
}

using Trails = Movement;

// A link is stored once, whichever way it was walked. The northern tile holds it, and the western
// one when both are in the same row: between (6, 5) and (5, 6) that is (6, 5), though it lies
// further east.
TEST_F(Trails, AStepIsRecordedOnItsNorthernOrWesternTile) {
    struct Case {
        Tile from, to, holder;
        uint8_t bit;
        // Position in `paths` of the link's stage. Entry 0 holds the link bits, 1 to 4 one stage
        // for each link, and 5 the counter.
        int stageByte;
    };
    const Case cases[] = {
        {{5, 5}, {6, 6}, {5, 5}, 0x8, 4}, {{6, 6}, {5, 5}, {5, 5}, 0x8, 4}, {{5, 5}, {6, 5}, {5, 5}, 0x2, 1},
        {{6, 5}, {5, 5}, {5, 5}, 0x2, 1}, {{5, 5}, {5, 6}, {5, 5}, 0x1, 2}, {{5, 6}, {5, 5}, {5, 5}, 0x1, 2},
        {{6, 5}, {5, 6}, {6, 5}, 0x4, 3}, {{5, 6}, {6, 5}, {6, 5}, 0x4, 3},
    };
    for (const Case& c : cases) {
        // Clears the same block that is checked afterwards, so a mark on any tile but the holder
        // would be noticed.
        for (int y = 4; y <= 7; ++y)
            for (int x = 4; x <= 7; ++x) {
                std::fill(std::begin(tile(x, y)->paths), std::end(tile(x, y)->paths), 0);
                tile(x, y)->extraFlags = 0;
            }
        logic->markTrail(c.from.first, c.from.second, c.to.first, c.to.second, 1);
        const std::string name = std::to_string(c.from.first) + "," + std::to_string(c.from.second) + " -> " +
                                 std::to_string(c.to.first) + "," + std::to_string(c.to.second);
        for (int y = 4; y <= 7; ++y)
            for (int x = 4; x <= 7; ++x) {
                const SMapTile* t = tile(x, y);
                const bool holder = Tile{x, y} == c.holder;
                EXPECT_EQ(t->paths[0], holder ? c.bit : 0) << name << " on " << x << "," << y;
                EXPECT_EQ(t->extraFlags, holder ? TILE_EXTRA_TRAIL : 0) << name << " on " << x << "," << y;
                if (holder) {
                    for (int b = 1; b <= 4; ++b) EXPECT_EQ(t->paths[b], b == c.stageByte ? 1 : 0) << name;
                    EXPECT_EQ(t->paths[5], 20) << name;
                }
            }
    }
    // Not neighbours, or the tile that would hold the link is not loaded: nothing.
    logic->markTrail(20, 20, 22, 20, 1);
    // The tiles that would hold these links are (-1, 20) and (1, -1). The loaded tile at the other
    // end must not take the mark in their place.
    logic->markTrail(0, 20, -1, 20, 1);
    logic->markTrail(0, 0, 1, -1, 1);
    EXPECT_EQ(tile(20, 20)->paths[0], 0);
    EXPECT_EQ(tile(0, 20)->paths[0], 0);
    EXPECT_EQ(tile(0, 0)->paths[0], 0);
    EXPECT_EQ(tile(1, 0)->paths[0], 0);
}

// A lower stage is fresher: 1 stays when 2 follows, but 2 gives way to 1. The counter belongs to
// the whole tile, so stage 2 on the southern link sets it to 14 even though the eastern link is
// still at stage 1.
TEST_F(Trails, AFresherTrailIsKeptAndEachStageSetsItsCounter) {
    SMapTile* t = tile(5, 5);
    // A bear crossing a member's fresh trail leaves it as it is.
    logic->markTrail(5, 5, 6, 5, 1);
    logic->markTrail(6, 5, 5, 5, 2);
    EXPECT_EQ(t->paths[1], 1);
    EXPECT_EQ(t->paths[5], 20);
    // A member crossing a bear's trail makes it fresh again.
    logic->markTrail(5, 5, 5, 6, 2);
    EXPECT_EQ(t->paths[2], 2);
    EXPECT_EQ(t->paths[5], 14);
    logic->markTrail(5, 6, 5, 5, 1);
    EXPECT_EQ(t->paths[2], 1);
    EXPECT_EQ(t->paths[5], 20);

    const struct {
        int stage, counter;
    } counters[] = {{1, 20}, {2, 14}, {3, 8}, {5, 4}};
    for (const auto& c : counters) {
        SMapTile* fresh = tile(20, 20);
        // Without clearing, the stage 1 trail of the first pass would be the fresher one and the
        // later stages would not be written.
        std::fill(std::begin(fresh->paths), std::end(fresh->paths), 0);
        logic->markTrail(20, 20, 21, 21, c.stage);
        EXPECT_EQ(fresh->paths[4], c.stage);
        EXPECT_EQ(fresh->paths[5], c.counter) << "stage " << c.stage;
    }
}

TEST_F(Trails, AStepThatLeavesNoTrailChangesNothing) {
    logic->markTrail(8, 8, 9, 8, 0);
    EXPECT_EQ(tile(8, 8)->paths[0], 0);
    EXPECT_EQ(tile(8, 8)->extraFlags, 0);
    // Nor does it wipe a trail already there.
    logic->markTrail(8, 8, 9, 8, 3);
    // Walked the other way, but the link is again held by (8, 8). Stage 0 must not be taken for
    // fresher than 3, though the number is lower.
    logic->markTrail(9, 8, 8, 8, 0);
    EXPECT_EQ(tile(8, 8)->paths[0], 0x2);
    EXPECT_EQ(tile(8, 8)->paths[1], 3);
    EXPECT_EQ(tile(8, 8)->paths[5], 8);
}

using ItemUse = Movement;

// Two rules meet here: whether the type can be used at all, and whether it can be used during
// another action. The axe and the rope fail the second; binoculars and bread pass it.
TEST_F(ItemUse, WhichItemsTheSelectedMemberMayUse) {
    const struct {
        const char* name;
        int type;
        bool busy;
        bool usable;
    } cases[] = {
        {"an axe", 1, false, true},       {"an axe while busy", 1, true, false},
        {"a rope while busy", 8, true, false}, {"binoculars while busy", 9, true, true},
        {"armour", 28, false, false},     {"the tent", 23, false, false},
        {"meat", 37, false, true},        {"berries", 40, false, true},
        {"herbs", 41, false, true},       {"cave moss", 44, false, true},
        {"wood", 35, false, false},       {"a glow mushroom", 42, false, false},
        {"bread", 26, true, true},        {"a flask", 22, false, true},
    };
    for (const auto& c : cases) {
        // The state is written in each pass, so a busy case does not carry over into the next one.
        member->action.actionState = c.busy ? ACTION_FISHING : ACTION_IDLE;
        InventoryItem item;
        item.type = uint8_t(c.type);
        EXPECT_EQ(logic->movement.canUseItem(*logic, &item), c.usable) << c.name;
    }
    EXPECT_FALSE(logic->movement.canUseItem(*logic, nullptr));
}

} // namespace
