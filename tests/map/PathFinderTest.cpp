// The path finder: choosing the grid over loaded sectors, the links per movement kind, and the
// bounded best-first search over hand-made sectors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Game.h"
#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapTile.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// A world whose tiles are those of the test's maps.
class MapsWorld : public WorldInstance {
public:
    using WorldInstance::WorldInstance;
    // World coordinates split into sector and offset: x = 517 gives sector 4, tile 5. Negative
    // values are turned away first because integer division rounds toward zero: -1 / 128 is 0,
    // which would pick sector 0 with an offset of -1.
    SMapTile* getTile(int x, int y) const override {
        if (x < 0 || y < 0) return nullptr;
        for (Map* map : maps)
            if (map->sectorX == x / Map::kSectorTiles && map->sectorY == y / Map::kSectorTiles)
                return map->getTile(x % Map::kSectorTiles, y % Map::kSectorTiles);
        return nullptr;
    }
    // Borrowed pointers; the fixture's own maps list owns the sectors. A sector that is freed has
    // to leave this list too, or getTile would read freed memory.
    std::vector<Map*> maps;
};

// Shared ground for the suites below, which are aliases of this class. A test adds sectors, edits
// their tiles, calls build and then asks the finder. An edit to height, land or season made after
// build shows in the grid only once build has run again.
class PathFinderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world = new MapsWorld(&game);
        game.world = world;
        // Season 1 leaves water unfrozen. Tests that need ice set 3 and build again.
        game.season = 1;
        finder = std::make_unique<PathFinder>(&game);
    }
    void TearDown() override {
        // The borrowed pointers go before their sectors do. Members are destroyed in reverse
        // order, so maps would otherwise die while the world inside game still listed them.
        world->maps.clear();
        maps.clear();
    }

    // A sector of flat land at height 0, its tiles carrying their world coordinates.
    Map* addSector(int sx, int sy) {
        auto map = std::make_unique<Map>(&game);
        map->width = Map::kSectorTiles;
        map->height = Map::kSectorTiles;
        map->sectorX = sx;
        map->sectorY = sy;
        // Row by row, so tile (x, y) lands at index y * 128 + x. The background test that punches
        // a hole in a sector relies on this index.
        for (int y = 0; y < Map::kSectorTiles; ++y)
            for (int x = 0; x < Map::kSectorTiles; ++x) {
                auto* tile = new SMapTile();
                tile->land = 1;
                // For example, tile 5 of sector 4 carries x = 4 * 128 + 5 = 517.
                tile->x = static_cast<uint16_t>(Map::kSectorTiles * sx + x);
                tile->y = static_cast<uint16_t>(Map::kSectorTiles * sy + y);
                map->tiles.push_back(tile);
            }
        maps.push_back(std::move(map));
        // The world gets the raw address of the heap object, which stays valid when the vector of
        // owners grows and moves its unique_ptrs.
        world->maps.push_back(maps.back().get());
        return maps.back().get();
    }
    // A tile of sector (0, 0), the one most tests use.
    SMapTile* tile(int x, int y) { return maps.front()->getTile(x, y); }
    void build() {
        // The order of addSector calls carries over into the list, and the grid depends on it
        // because the first map decides where the block lies.
        std::vector<Map*> list;
        for (auto& map : maps) list.push_back(map.get());
        finder->build(list);
    }
    // Expects world coordinates inside the built grid. It tells whether a link exists, not whether
    // a search may use it: walking links also run over open water, where the node's flags keep
    // walkers out.
    bool linked(int x, int y, int direction, int kind) {
        const PathNode& n = finder->node(finder->gridIndex(x, y));
        return n.links[direction][kind] != nullptr;
    }
    // The route from (fx, fy) to (tx, ty) as world tiles in walking order (start side first).
    std::vector<std::pair<int, int>> route(int fx, int fy, int tx, int ty, int kind = MOVE_WALK,
                                           MapObject* object = nullptr, int flags = 0) {
        // findPath writes grid indices from the target back to the start, so the entry at count -
        // 1 is the first step. The start tile itself is not among them, and a count of 0 gives an
        // empty route.
        int32_t steps[PathFinder::kMaxSteps];
        const int count = finder->findPath(steps, fx, fy, tx, ty, object, kind, flags);
        std::vector<std::pair<int, int>> tiles;
        for (int i = count - 1; i >= 0; --i) {
            const PathNode& n = finder->node(steps[i]);
            tiles.emplace_back(n.x, n.y);
        }
        return tiles;
    }

    // Declared first and so destroyed last, because the maps and the finder are built with its
    // address.
    Game game;
    MapsWorld* world = nullptr;
    std::vector<std::unique_ptr<Map>> maps;
    std::unique_ptr<PathFinder> finder;
};

using PathGrid = PathFinderFixture;
using PathLinks = PathFinderFixture;
using PathSearch = PathFinderFixture;

using Route = std::vector<std::pair<int, int>>;

// Origins and sizes are in world tiles, so sector 5 starts at 5 * 128 = 640. In the second case
// the block grows west to cover sectors 4 and 5, which makes it two wide, and sector 6 no longer
// fits. With sectors 2 and 4 the gap keeps the block at one sector.
TEST_F(PathGrid, TheFirstMapFixesASectorAndTheBlockGrowsToTwoByTwoAtMost) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> sectors;
        int originX, originY, width, height;
    } cases[] = {
        {"a row of three keeps the first two", {{5, 5}, {6, 5}, {7, 5}}, 640, 640, 256, 128},
        {"growing west, then east is too far", {{5, 5}, {4, 5}, {6, 5}}, 512, 640, 256, 128},
        {"four around a corner", {{3, 3}, {4, 4}, {3, 4}, {4, 3}}, 384, 384, 256, 256},
        {"a gap of one sector is left out", {{2, 2}, {4, 2}}, 256, 256, 128, 128},
        {"sector zero alone", {{0, 0}}, 0, 0, 128, 128},
        {"nothing loaded", {}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case needs an empty start, since a sector left from the case before would come
        // first in the list and fix the block.
        maps.clear();
        world->maps.clear();
        for (auto [sx, sy] : c.sectors) addSector(sx, sy);
        build();
        EXPECT_EQ(finder->originX, c.originX) << c.name;
        EXPECT_EQ(finder->originY, c.originY) << c.name;
        EXPECT_EQ(finder->width, c.width) << c.name;
        EXPECT_EQ(finder->height, c.height) << c.name;
    }
}

// Three sectors around a corner stretch the block to two by two, so the fourth has cells although
// nothing was loaded for it. Asking for such a cell is valid and yields NODE_NONE.
TEST_F(PathGrid, CellsTakeTheirSectorsTilesAndAMissingSectorLeavesNoTile) {
    addSector(3, 3);
    addSector(4, 3);
    addSector(3, 4); // (4, 4) is not loaded
    // maps[1] is sector (4, 3), so its local tile (5, 7) is world tile (517, 391), the node looked
    // up below.
    maps[1]->getTile(5, 7)->height = 2;
    build();
    const PathNode& n = finder->node(finder->gridIndex(4 * 128 + 5, 3 * 128 + 7));
    EXPECT_EQ(n.x, 4 * 128 + 5);
    EXPECT_EQ(n.y, 3 * 128 + 7);
    EXPECT_EQ(n.height, 2);
    const PathNode& none = finder->node(finder->gridIndex(4 * 128 + 1, 4 * 128 + 1));
    EXPECT_EQ(none.flags, NODE_NONE);
    // A node beside the missing sector has no link into it.
    EXPECT_FALSE(linked(4 * 128 + 1, 4 * 128 - 1, PATH_SOUTH, MOVE_WALK));
    // The same node keeps its link north, which stays inside sector (4, 3). This shows that the
    // missing link south comes from the hole and not from the node itself.
    EXPECT_TRUE(linked(4 * 128 + 1, 4 * 128 - 1, PATH_NORTH, MOVE_WALK));
}

// Footing and blocking are separate bits: an obstacle on land keeps NODE_FOOTING and adds
// NODE_BLOCKED. Water has no footing and is blocked until season 3, when plain water turns into
// footing without the blocked bit.
TEST_F(PathGrid, NodeFlagsFollowTheTileAndTheSeason) {
    const struct {
        uint8_t land;
        uint16_t tileFlags;
        uint8_t season;
        uint8_t expected;
    } cases[] = {
        {1, 0, 1, NODE_FOOTING},
        {1, TILE_OBSTACLE, 1, NODE_FOOTING | NODE_BLOCKED},
        {1, TILE_CAVE_OBSTACLE, 1, NODE_FOOTING | NODE_CAVE_BLOCKED},
        {0, 0, 1, NODE_BLOCKED},
        {0, 0, 3, NODE_FOOTING}, // frozen sea
        {1, TILE_OBSTACLE, 3, NODE_FOOTING | NODE_BLOCKED},
        {0, TILE_OBSTACLE, 2, NODE_BLOCKED}, // the obstacle bit counts only on land
    };
    addSector(0, 0);
    for (const auto& c : cases) {
        tile(10, 10)->land = c.land;
        tile(10, 10)->flags = c.tileFlags;
        game.season = c.season;
        // The flags are worked out during the build from the tile and the season, so each case
        // needs a new grid.
        build();
        EXPECT_EQ(finder->node(finder->gridIndex(10, 10)).flags, c.expected)
            << "land " << int(c.land) << " flags " << c.tileFlags << " season " << int(c.season);
    }
}

// Both directions are checked because they can differ. A ramp on the upper tile opens the step
// both ways, down from 3 to 2 and back up, while in winter the step from height 2 to 1 is linked
// and the one from 1 to 2 is not.
TEST_F(PathLinks, WalkingLinksNeedEqualHeightARampOrWinter) {
    // Tile A (10, 10), its neighbour B east of it (11, 10).
    const struct {
        const char* name;
        uint8_t heightA, heightB;
        uint32_t featuresA, featuresB, transitionsA;
        uint8_t season;
        bool aToB, bToA;
    } cases[] = {
        {"same height", 3, 3, 0, 0, 0, 1, true, true},
        {"a cliff", 3, 2, 0, 0, 0, 1, false, false},
        {"a ramp down from A links both ways", 3, 2, FEATURE_RAMP_EAST, 0, 0, 1, true, true},
        {"a ramp on the wrong side", 3, 2, FEATURE_RAMP_WEST, 0, 0, 1, false, false},
        {"a ramp on the lower tile does not lead up", 3, 2, 0, FEATURE_RAMP_WEST, 0, 1, false, false},
        {"no ramp from height 1", 1, 0, FEATURE_RAMP_EAST, 0, 0, 1, false, false},
        {"an open side links at any height", 1, 0, 0, 0, TRANSITION_OPEN_EAST, 1, true, true},
        {"winter: heights 0 and 1", 1, 0, 0, 0, 0, 3, true, true},
        {"winter: toward height 2 only from below it", 1, 2, 0, 0, 0, 3, false, true},
    };
    addSector(0, 0);
    for (const auto& c : cases) {
        SMapTile* a = tile(10, 10);
        SMapTile* b = tile(11, 10);
        a->height = c.heightA;
        b->height = c.heightB;
        // Each case writes both heights, both feature sets and A's transitions, so no ramp or open
        // side carries over from the row before.
        a->features = c.featuresA;
        b->features = c.featuresB;
        a->transitions = c.transitionsA;
        game.season = c.season;
        build();
        EXPECT_EQ(linked(10, 10, PATH_EAST, MOVE_WALK), c.aToB) << c.name;
        EXPECT_EQ(linked(11, 10, PATH_WEST, MOVE_WALK), c.bToA) << c.name;
        // Straight sailing links ignore height, ramps and season, and exist even between these
        // land tiles. Keeping ships off land is left to the search.
        EXPECT_TRUE(linked(10, 10, PATH_EAST, MOVE_SAIL)) << c.name;
    }
}

// The grid keeps each tile's ramp and open-side bits per direction: every way a tile's own
// rules let a walker step down or up, the grid links, and no other.
TEST_F(PathLinks, RampsAndOpenSidesLinkTowardTheirOwnDirectionOnly) {
    struct Way {
        const char* name;
        int direction; // PathDirection from A to B
        int ramp;      // the same way as a RampDirection
        int back;      // the way from B to A
        int dx, dy;
    };
    const Way ways[] = {
        {"north", PATH_NORTH, RAMP_NORTH, RAMP_SOUTH, 0, -1},
        {"south", PATH_SOUTH, RAMP_SOUTH, RAMP_NORTH, 0, 1},
        {"west", PATH_WEST, RAMP_WEST, RAMP_EAST, -1, 0},
        {"east", PATH_EAST, RAMP_EAST, RAMP_WEST, 1, 0},
    };
    // Both arrays follow the order of the RampDirection values, which start at 1: entry bit
    // belongs to direction bit + 1. The check against way.ramp - 1 below depends on that order.
    const uint32_t rampFeatures[] = {FEATURE_RAMP_NORTH, FEATURE_RAMP_SOUTH, FEATURE_RAMP_WEST, FEATURE_RAMP_EAST};
    const uint32_t openSides[] = {TRANSITION_OPEN_NORTH, TRANSITION_OPEN_SOUTH, TRANSITION_OPEN_WEST,
                                  TRANSITION_OPEN_EAST};
    addSector(0, 0);
    for (const Way& way : ways)
        for (int bit = 0; bit < 4; ++bit)
            for (const bool open : {false, true}) {
                SMapTile* a = tile(10, 10);
                SMapTile* b = tile(10 + way.dx, 10 + way.dy);
                // A drop from 3 to 2 leaves the link to the ramp or open side alone. Equal heights
                // would link anyway, and a ramp at height 1 would not count.
                a->height = 3;
                b->height = 2;
                a->features = open ? 0 : rampFeatures[bit];
                a->transitions = open ? openSides[bit] : 0;
                build();
                // The expected value comes from the tile rule itself, asked from both ends because
                // a way down also serves as the way up.
                const bool expected = rampLeadsToward(a, b, way.ramp) || rampLeadsToward(b, a, way.back);
                // Checks the rule on its own first. If the rule and the grid were both false
                // throughout, comparing just the two would still pass.
                EXPECT_EQ(expected, bit == way.ramp - 1) << way.name << " bit " << bit << (open ? " open" : " ramp");
                EXPECT_EQ(linked(10, 10, way.direction, MOVE_WALK), expected)
                    << way.name << " bit " << bit << (open ? " open" : " ramp");
                // The next way uses a different neighbour, so the tiles go back to flat ground and
                // the old neighbour's height cannot interfere.
                a->features = 0;
                a->transitions = 0;
                a->height = b->height = 0;
            }
}

// Sailing looks at the land of the two corner tiles, walking at the heights. That is why the open
// water row expects a walking link too: the heights are equal, and missing footing is not the
// link's concern.
TEST_F(PathLinks, DiagonalsNeedEqualHeightOrOpenWaterBesideTheCorner) {
    // From (10, 10) south-east to (11, 11); the corner tiles are (11, 10) and (10, 11).
    const struct {
        const char* name;
        uint8_t landA, landB, landEast, landSouth;
        uint8_t heightB;
        uint32_t rampA;
        bool sail, walk;
    } cases[] = {
        {"open water", 0, 0, 0, 0, 0, 0, true, true},
        {"land east of the corner", 0, 0, 1, 0, 0, 0, false, true},
        {"land south of the corner", 0, 0, 0, 1, 0, 0, false, true},
        {"a lower diagonal, even with ramps", 1, 1, 1, 1, 1, FEATURE_RAMP_EAST | FEATURE_RAMP_SOUTH, false, false},
    };
    addSector(0, 0);
    for (const auto& c : cases) {
        tile(10, 10)->land = c.landA;
        tile(11, 11)->land = c.landB;
        tile(11, 10)->land = c.landEast;
        tile(10, 11)->land = c.landSouth;
        tile(10, 10)->height = 2;
        // The table's heightB is a switch rather than a height: 0 puts B level with the others at
        // 2, anything else lowers it to 1.
        tile(11, 11)->height = static_cast<uint8_t>(c.heightB ? 1 : 2);
        tile(11, 10)->height = tile(10, 11)->height = 2;
        tile(10, 10)->features = c.rampA;
        build();
        EXPECT_EQ(linked(10, 10, PATH_SOUTH_EAST, MOVE_SAIL), c.sail) << c.name;
        EXPECT_EQ(linked(10, 10, PATH_SOUTH_EAST, MOVE_WALK), c.walk) << c.name;
    }
}

// What counts is the floor of the tile being entered. (10, 10) has none, yet it links out to its
// neighbours with floor, while the way back into it stays closed.
TEST_F(PathLinks, CaveLinksLeadOnlyOntoCaveFloor) {
    addSector(0, 0);
    tile(11, 10)->flags = TILE_CAVE_FLOOR;
    tile(11, 11)->flags = TILE_CAVE_FLOOR;
    build();
    EXPECT_TRUE(linked(10, 10, PATH_EAST, MOVE_CAVE));
    EXPECT_TRUE(linked(10, 10, PATH_SOUTH_EAST, MOVE_CAVE));
    EXPECT_FALSE(linked(10, 10, PATH_SOUTH, MOVE_CAVE));
    EXPECT_FALSE(linked(11, 10, PATH_WEST, MOVE_CAVE)); // (10, 10) has no floor
}

TEST_F(PathLinks, LinkTilesJoinsNeighboursOnlyAndBothWays) {
    addSector(0, 0);
    // Sector 1 is absent, so the gap keeps sector 2 out of the block. Its tiles serve as a link
    // partner that has no node in the grid.
    addSector(2, 0); // outside the grid
    for (int y = 0; y < 128; ++y) tile(11, y)->height = 1; // a cliff column
    build();
    // Shows that the cliff closes this step beforehand; otherwise the route found after linkTiles
    // would prove nothing.
    ASSERT_EQ(route(10, 10, 11, 11), Route{});

    // (11, 12) is two rows away, so no link direction fits the pair and the call must leave the
    // grid unchanged.
    finder->linkTiles(tile(10, 10), tile(11, 12)); // not neighbours
    finder->linkTiles(tile(10, 10), maps[1]->getTile(0, 0));
    EXPECT_EQ(route(10, 10, 11, 12), Route{});

    finder->linkTiles(tile(10, 10), tile(11, 11));
    EXPECT_EQ(route(10, 10, 11, 11), (Route{{11, 11}}));
    EXPECT_EQ(route(11, 11, 10, 10), (Route{{10, 10}}));
    // linkTiles opens walking alone. The corner tiles are land, so there was no sailing link on
    // this diagonal before and there is none after.
    EXPECT_FALSE(linked(10, 10, PATH_SOUTH_EAST, MOVE_SAIL));
}

// The grid covers 256 by 256 tiles here, so y = 256 is the first row outside it, and (130, 130)
// lies inside the grid but in the sector that was not loaded.
TEST_F(PathSearch, QueriesWithoutATileAtEitherEndGiveNoRoute) {
    addSector(0, 0);
    addSector(1, 0);
    addSector(0, 1); // (1, 1) is missing
    addSector(5, 5); // loaded but beyond the block
    build();
    const struct {
        const char* name;
        int fx, fy, tx, ty;
    } cases[] = {
        {"start equals target", 10, 10, 10, 10},
        {"start west of the grid", -1, 10, 10, 10},
        {"target south of the grid", 10, 10, 10, 256},
        {"target in a sector beyond the block", 127, 127, 5 * 128, 5 * 128},
        {"start in the missing sector", 130, 130, 120, 120},
        {"target in the missing sector", 120, 120, 130, 130},
    };
    for (const auto& c : cases) {
        int32_t steps[PathFinder::kMaxSteps];
        EXPECT_EQ(finder->findPath(steps, c.fx, c.fy, c.tx, c.ty, nullptr, MOVE_WALK, 0), 0) << c.name;
    }
    // A null step buffer is allowed when just the length matters. Diagonal steps cover both axes
    // at once, so 5 columns and 4 rows take 5 steps.
    EXPECT_EQ(finder->findPath(nullptr, 120, 120, 125, 124, nullptr, MOVE_WALK, 0), 5);
}

TEST_F(PathSearch, WalksAroundACliffAndSailsAroundACorner) {
    addSector(0, 0);
    // A cliff of height 1 at column 11, rows 5-15.
    for (int y = 5; y <= 15; ++y) tile(11, y)->height = 1;
    build();
    Route walked = route(10, 10, 12, 10);
    ASSERT_FALSE(walked.empty());
    for (auto [x, y] : walked) EXPECT_FALSE(x == 11 && y >= 5 && y <= 15) << x << "," << y;
    EXPECT_EQ(walked.back(), std::make_pair(12, 10));

    // Open sea with a single rock at (11, 10): a ship from (10, 10) to (11, 11) may not cut
    // the corner; it goes round by (10, 11).
    for (auto& t : maps.front()->tiles) t->land = 0;
    // Removes the cliff of the first half, so that the land of the rock is the one thing the ship
    // has to avoid.
    for (auto& t : maps.front()->tiles) t->height = 0;
    tile(11, 10)->land = 1;
    build();
    EXPECT_EQ(route(10, 10, 11, 11, MOVE_SAIL), (Route{{10, 11}, {11, 11}}));
    EXPECT_EQ(route(10, 10, 11, 10, MOVE_SAIL), Route{}); // a ship never enters land
}

TEST_F(PathSearch, WinterFreezesTheSeaForWalkersAndShips) {
    addSector(0, 0);
    // The water runs the full height of the only sector, which leaves no way round on land.
    for (int y = 0; y < 128; ++y) tile(11, y)->land = 0; // a strait
    build();
    EXPECT_EQ(route(10, 10, 12, 10), Route{});
    game.season = 3;
    build();
    EXPECT_EQ(route(10, 10, 12, 10), (Route{{11, 10}, {12, 10}}));
    // Start, middle and target are all water tiles, so it is the ice that stops the ship here.
    EXPECT_EQ(route(11, 10, 11, 12, MOVE_SAIL), Route{});
}

// A straight line of 100 steps needs more nodes than the search may close, while one of 90 fits.
// The second result is 64 and not 90 because findPath returns at most kMaxSteps steps.
TEST_F(PathSearch, TheSearchGivesUpAfterClosing96Nodes) {
    addSector(0, 0);
    build();
    EXPECT_EQ(finder->findPath(nullptr, 10, 10, 110, 10, nullptr, MOVE_WALK, 0), 0);
    EXPECT_EQ(finder->findPath(nullptr, 10, 10, 100, 10, nullptr, MOVE_WALK, 0), 64);
}

TEST_F(PathSearch, ALongRouteKeepsTheStepsNextToTheStart) {
    addSector(0, 0);
    build();
    int32_t steps[PathFinder::kMaxSteps];
    // The target is 70 steps away and 64 are kept. The six nearest the target are dropped, so a
    // walker has to ask again on the way.
    ASSERT_EQ(finder->findPath(steps, 10, 20, 80, 20, nullptr, MOVE_WALK, 0), 64);
    // Walked from the last entry: the first step leaves the start, every step is one tile.
    int x = 10, y = 20;
    for (int i = 63; i >= 0; --i) {
        const PathNode& n = finder->node(steps[i]);
        EXPECT_LE(std::abs(n.x - x), 1) << i;
        EXPECT_LE(std::abs(n.y - y), 1) << i;
        EXPECT_FALSE(n.x == x && n.y == y) << i;
        x = n.x;
        y = n.y;
    }
    // 64 steps from x = 10 end at 74, which proves that the kept part begins at the start and not
    // at the target.
    EXPECT_EQ(x, 74);
    EXPECT_EQ(y, 20);
}

TEST_F(PathSearch, EqualEstimatesGoToTheEarliestAddedAndTrailsByTheTargetBreakTheTie) {
    // From (10, 10) to (12, 10) with (11, 10) blocked: north-east and south-east of the start
    // both estimate 3.5; north-east is added first.
    addSector(0, 0);
    // With the straight way blocked, (11, 9) and (11, 11) are mirror images, so nothing but the
    // order of adding or a trail can decide between them.
    tile(11, 10)->flags = TILE_OBSTACLE;
    const struct {
        const char* name;
        int trailX, trailY;
        uint8_t bit;
        Route expected;
    } cases[] = {
        {"no trail", -1, -1, 0, {{11, 9}, {12, 10}}},
        {"a trail joins (11, 11) and the target", 12, 10, 0x4, {{11, 11}, {12, 10}}},
        {"a trail from the start to (11, 11) changes nothing", 10, 10, 0x8, {{11, 9}, {12, 10}}},
    };
    for (const auto& c : cases) {
        // The cases share the same tiles, so the trail of the case before has to go. A trailX of
        // -1 then leaves the sector without trails.
        for (auto& t : maps.front()->tiles) t->paths[0] = 0;
        if (c.trailX >= 0) tile(c.trailX, c.trailY)->paths[0] = c.bit;
        build();
        EXPECT_EQ(route(10, 10, 12, 10), c.expected) << c.name;
    }
}

// Each later row changes one condition of the first: the flag, the asking object or the movement
// kind. Any one of these changes brings back the straight route through the forgotten tile (11,
// 10).
TEST_F(PathSearch, AMemberAskingForMemoryAvoidsForgottenTilesOnTheSurfaceOnly) {
    addSector(0, 0);
    // Cave links lead just onto cave floor, so without this the cave row would find no route at
    // all.
    for (auto& t : maps.front()->tiles) t->flags = TILE_CAVE_FLOOR;
    build();
    Player member;
    member.mapMemory->set(11, 11, 5);
    member.mapMemory->set(12, 10, 5);
    const struct {
        const char* name;
        int kind;
        MapObject* object;
        int flags;
        Route expected;
    } cases[] = {
        {"remembered detour", MOVE_WALK, &member, 1, {{11, 11}, {12, 10}}},
        {"without the flag", MOVE_WALK, &member, 0, {{11, 10}, {12, 10}}},
        {"not a member", MOVE_WALK, nullptr, 1, {{11, 10}, {12, 10}}},
        {"cave level ignores memory", MOVE_CAVE, &member, 1, {{11, 10}, {12, 10}}},
    };
    for (const auto& c : cases) EXPECT_EQ(route(10, 10, 12, 10, c.kind, c.object, c.flags), c.expected) << c.name;

    // A value of 0 makes the tile forgotten. The target is still remembered, but no remembered
    // tile leads to it any more. No build is needed in between, as memory is read during the
    // search.
    member.mapMemory->set(11, 11, 0);
    EXPECT_EQ(route(10, 10, 12, 10, MOVE_WALK, &member, 1), Route{});
}

TEST_F(PathSearch, ANodeWithoutLinksIsReportedByItsGridCell) {
    addSector(4, 2);
    // The surrounding ground at height 1 without ramps cuts the walking links of the one tile at
    // height 0.
    for (auto& t : maps.front()->tiles) t->height = 1;
    tile(10, 10)->height = 0; // an island of its own height
    build();
    testing::internal::CaptureStdout();
    EXPECT_EQ(finder->findPath(nullptr, 4 * 128 + 10, 2 * 128 + 10, 4 * 128 + 12, 2 * 128 + 10, nullptr, MOVE_WALK, 0), 0);
    // The message gives the cell inside the grid: world tile (522, 266) minus the origin (512,
    // 256) is (10, 10).
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NO NEIGH (10, 10)\n");
}

TEST_F(PathSearch, TheGridOutlivesTheMapsItWasBuiltFrom) {
    addSector(0, 0);
    build();
    world->maps.clear();
    maps.clear(); // the sector leaves memory before the next build
    // Both the tiles and the world's list are gone by now, so the search has to manage with what
    // the nodes copied during the build.
    EXPECT_EQ(finder->findPath(nullptr, 10, 10, 14, 10, nullptr, MOVE_WALK, 0), 4);
}

// The same grid built at once and on a worker, as node flags, heights and links by grid
// index; `make` fills the fixture's maps between the two builds.
using PathBackgroundBuild = PathFinderFixture;

// A grid's nodes as comparable values: links become grid indices (-1 for none).
std::vector<std::vector<int>> gridShape(const PathFinder& finder) {
    std::vector<std::vector<int>> shape;
    for (int index = 0; index < finder.width * finder.height; ++index) {
        const PathNode& n = finder.node(index);
        std::vector<int> values{n.flags, n.height, n.x, n.y};
        // Link pointers lead into each finder's own nodes and would differ between two equal
        // grids. The grid index of the linked node is the same in both.
        for (const auto& direction : n.links)
            for (const PathNode* link : direction)
                values.push_back(link ? finder.gridIndex(link->x, link->y) : -1);
        shape.push_back(std::move(values));
    }
    return shape;
}

THREAD_SUITE(PathBackgroundBuild);

TEST_F(PathBackgroundBuild, TheWorkersGridEqualsTheOneBuiltAtOnce) {
    // Four sectors of mixed terrain: heights 0-3, every ramp and open side, land and water,
    // obstacles, cave floor, and a hole without tiles.
    for (auto [sx, sy] : {std::pair{4, 7}, {5, 7}, {4, 8}, {5, 8}}) addSector(sx, sy);
    // A fixed seed gives the same terrain on each run, so a failure can be repeated.
    uint32_t state = 7;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a short cycle, so they are shifted out
        // before the callers take a remainder.
        return state >> 8;
    };
    for (auto& map : maps)
        for (SMapTile*& tile : map->tiles) {
            tile->land = uint8_t(next() % 4 != 0);
            tile->height = uint8_t(next() % 4);
            tile->features = next() % 3 == 0 ? (FEATURE_RAMP_NORTH | FEATURE_RAMP_EAST) >> (next() % 4) : 0;
            tile->transitions = next() % 5 == 0 ? TRANSITION_OPEN_NORTH << (next() % 4) : 0;
            tile->flags = uint16_t((next() % 4 == 0 ? TILE_OBSTACLE : 0) | (next() % 3 == 0 ? TILE_CAVE_FLOOR : 0) |
                                   (next() % 6 == 0 ? TILE_CAVE_OBSTACLE : 0));
        }
    for (int y = 40; y < 50; ++y)
        for (int x = 60; x < 70; ++x) {
            // Freed and then set to null, so that neither build can reach a deleted tile. The hole
            // covers 10 by 10 tiles of sector (5, 8), starting at world tile (700, 1064).
            delete maps[3]->tiles[size_t(y * 128 + x)];
            maps[3]->tiles[size_t(y * 128 + x)] = nullptr;
        }
    std::vector<Map*> list;
    for (auto& map : maps) list.push_back(map.get());
    // Season 3 changes both footing on water and the height rules, so the worker has to match
    // under each set of rules.
    for (uint8_t season : {uint8_t(1), uint8_t(3)}) {
        game.season = season;
        finder->build(list);
        const auto atOnce = gridShape(*finder);
        // A second finder keeps its grid apart from the one built at once, and starts without a
        // grid that could hide a build that never arrived.
        PathFinder background(&game);
        background.buildInBackground(list);
        background.finishBackgroundBuilds();
        EXPECT_EQ(background.originX, 512);
        EXPECT_EQ(background.originY, 896);
        ASSERT_EQ(background.width * background.height, 256 * 256);
        // Compared as one truth value, so a failure prints the season instead of the contents of
        // 65536 nodes.
        EXPECT_TRUE(gridShape(background) == atOnce) << "season " << int(season);
    }
}

TEST_F(PathBackgroundBuild, RoutesKeepTheOldGridUntilTheNewOneIsTakenIn) {
    addSector(0, 0);
    build();
    addSector(3, 3);
    // The request names sector (3, 3) alone, so the new grid replaces the old one rather than
    // extending it: the origin moves to 3 * 128 = 384 and (10, 10) falls outside.
    finder->buildInBackground({maps[1].get()});
    EXPECT_TRUE(finder->isBuildPending());
    EXPECT_EQ(finder->originX, 0); // nothing switches before the main thread takes it in
    finder->finishBackgroundBuilds();
    EXPECT_FALSE(finder->isBuildPending());
    EXPECT_EQ(finder->originX, 384);
    EXPECT_EQ(finder->findPath(nullptr, 400, 400, 404, 400, nullptr, MOVE_WALK, 0), 4);
    EXPECT_EQ(finder->findPath(nullptr, 10, 10, 14, 10, nullptr, MOVE_WALK, 0), 0);
}

TEST_F(PathBackgroundBuild, AMapForgottenWhileItsTilesAreCopiedLeavesItsSectorEmpty) {
    for (auto [sx, sy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) addSector(sx, sy);
    build();
    std::vector<Map*> list;
    for (auto& map : maps) list.push_back(map.get());
    finder->buildInBackground(list);
    finder->adoptBuiltGraph(); // part of the copy is done
    // Two sectors leave memory: one possibly half copied, one not reached yet.
    for (size_t leaving : {size_t(0), size_t(3)}) {
        // The finder must hear of it while the map still exists, because the copy may be reading
        // its tiles. The address is then taken off the world's list, and the map is freed last.
        // The emptied slot stays in maps, so index 3 still means the fourth sector.
        finder->forgetMap(maps[leaving].get());
        std::erase(world->maps, maps[leaving].get());
        maps[leaving].reset();
    }
    finder->finishBackgroundBuilds();
    // The block keeps the size fixed when the request was made. The two lost sectors become cells
    // without tiles, (5, 5) in the first and (200, 200) in the fourth, while the other two can
    // still be walked.
    EXPECT_EQ(finder->width, 256);
    EXPECT_EQ(finder->node(finder->gridIndex(5, 5)).flags, NODE_NONE);
    EXPECT_EQ(finder->node(finder->gridIndex(200, 200)).flags, NODE_NONE);
    EXPECT_EQ(finder->findPath(nullptr, 130, 10, 134, 10, nullptr, MOVE_WALK, 0), 4);
    EXPECT_EQ(finder->findPath(nullptr, 10, 130, 14, 130, nullptr, MOVE_WALK, 0), 4);
}

TEST_F(PathBackgroundBuild, TheNewestRequestWinsAndALinkMadeMeanwhileStays) {
    addSector(0, 0);
    addSector(2, 0);
    for (int y = 0; y < 128; ++y) tile(11, y)->height = 1; // a cliff column in sector (0, 0)
    const struct {
        const char* name;
        bool laterAtOnce; // the later request is a build at once
        int originX;
    } cases[] = {
        {"a waiting request replaced by a newer one", false, 256},
        {"a build at once drops the background one", true, 256},
    };
    for (const auto& c : cases) {
        finder->buildInBackground({maps[0].get()});
        // With one request already under way, this second one has to wait, which gives the third
        // something to replace.
        finder->buildInBackground({maps[0].get()});
        if (c.laterAtOnce)
            finder->build({maps[1].get()});
        else
            finder->buildInBackground({maps[1].get()});
        // Whatever is still pending gets finished here, so a dropped request that came through
        // after all would show as origin 0 instead of 256.
        finder->finishBackgroundBuilds();
        EXPECT_EQ(finder->originX, c.originX) << c.name;
    }

    // A rope lowered while the grid is being rebuilt still holds in the new grid.
    finder->build({maps[0].get()});
    finder->buildInBackground({maps[0].get()});
    // The link is made on the grid in use while its successor is pending, so it has to be carried
    // over when the new grid is taken in.
    finder->linkTiles(tile(10, 10), tile(11, 11));
    finder->finishBackgroundBuilds();
    EXPECT_EQ(route(10, 10, 11, 11), (Route{{11, 11}}));
    // The next request starts from the tiles again, as a build at once does.
    finder->buildInBackground({maps[0].get()});
    finder->finishBackgroundBuilds();
    // The cliff closes the step again: a link lives in the grid and not in the tiles, so a request
    // made after it does not know of it.
    EXPECT_EQ(route(10, 10, 11, 11), Route{});
}

} // namespace
