// The world's tile queries by world coordinates: trails between neighbours, ramps down,
// neighbour lists and the object of the current level.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// A world of loose tiles by coordinate; every other place has no tile.
class LooseTileWorld : public WorldInstance {
public:
    using WorldInstance::WorldInstance;
    // The world owns the tiles made by put(). Each coordinate should be put only once, since a
    // second call overwrites the stored pointer.
    ~LooseTileWorld() override {
        for (auto& [at, tile] : tiles) delete tile;
    }
    // Queries that look up tiles through this virtual method see only what a test has put. Null
    // for every other place lets a test form an edge or a gap by leaving tiles out.
    SMapTile* getTile(int x, int y) const override {
        auto it = tiles.find({x, y});
        return it == tiles.end() ? nullptr : it->second;
    }
    // The coordinates are stored in the tile as well as in the map key, because some queries start
    // from a tile pointer and the tests read positions back from it. They are kept in 16 bits, so
    // they must not be negative.
    SMapTile* put(int x, int y, uint8_t height = 0) {
        auto* tile = new SMapTile();
        tile->land = 1;
        tile->x = static_cast<uint16_t>(x);
        tile->y = static_cast<uint16_t>(y);
        tile->height = height;
        tiles[{x, y}] = tile;
        return tile;
    }
    std::map<std::pair<int, int>, SMapTile*> tiles;
};

TEST(WorldTrails, ALinkIsReadFromTheTileAtItsNorthernOrWesternEnd) {
    // The bits as the cases use them: 0x1 south, 0x2 east, 0x4 south-west, 0x8 south-east. A link
    // is stored once, so asking from either end must read the same tile: (5, 6) to (6, 5) and back
    // both look at bit 0x4 of (6, 5).
    const struct {
        int holderX, holderY;
        uint8_t bit;
        int x1, y1, x2, y2;
        bool expected;
    } cases[] = {
        {5, 5, 0x2, 5, 5, 6, 5, true},
        {5, 5, 0x2, 6, 5, 5, 5, true},
        {5, 5, 0x2, 5, 5, 7, 5, false}, // not neighbours
        {5, 5, 0x1, 5, 5, 5, 6, true},
        {5, 5, 0x1, 5, 6, 5, 5, true},
        {5, 5, 0x8, 5, 5, 6, 6, true},
        {5, 5, 0x8, 6, 6, 5, 5, true},
        {6, 5, 0x4, 6, 5, 5, 6, true},
        {6, 5, 0x4, 5, 6, 6, 5, true},
        {5, 5, 0x2, 5, 5, 5, 6, false}, // the east link says nothing of the south
        {6, 5, 0x2, 5, 5, 6, 5, false}, // stored on the eastern tile: not the link
        {5, 5, 0x2, 5, 5, 5, 5, false},
    };
    Game game;
    for (const auto& c : cases) {
        // A new world for each case, so the one bit set below is the only link there is.
        LooseTileWorld world(&game);
        // The block covers columns and rows 4 to 7, so (7, 5) exists. That case fails because the
        // tiles are two apart, not because one is missing.
        for (int y = 4; y <= 7; ++y)
            for (int x = 4; x <= 7; ++x) world.put(x, y);
        world.getTile(c.holderX, c.holderY)->paths[0] = c.bit;
        EXPECT_EQ(world.hasPathBetween(c.x1, c.y1, c.x2, c.y2), c.expected)
            << "(" << c.x1 << "," << c.y1 << ")->(" << c.x2 << "," << c.y2 << ") bit " << int(c.bit);
    }
    // With no tiles at all the answer is false, and the missing tile must not be read.
    LooseTileWorld empty(&game);
    EXPECT_FALSE(empty.hasPathBetween(5, 5, 6, 5));
}

// A ramp needs its feature bit, a tile higher than 1 and a lower neighbour: 3 to 2 passes, 3 to 3
// and 1 to 0 do not. An open side passes 1 to 0 without a ramp feature. Direction 5 is refused
// even with both bits set.
TEST(WorldRamps, ARampLeadsOnlyDownFromAboveHeightOneUnlessTheSideIsOpen) {
    // The tile at (5, 5) and its eastern neighbour (6, 5).
    const struct {
        const char* name;
        uint8_t height, neighbourHeight;
        bool neighbour;
        uint32_t features, transitions;
        int direction;
        bool expected;
    } cases[] = {
        {"ramp down", 3, 2, true, FEATURE_RAMP_EAST, 0, RAMP_EAST, true},
        {"ramp of another side", 3, 2, true, FEATURE_RAMP_NORTH, 0, RAMP_EAST, false},
        {"neighbour not lower", 3, 3, true, FEATURE_RAMP_EAST, 0, RAMP_EAST, false},
        {"height 1", 1, 0, true, FEATURE_RAMP_EAST, 0, RAMP_EAST, false},
        {"height 1 with an open side", 1, 0, true, 0, TRANSITION_OPEN_EAST, RAMP_EAST, true},
        {"no neighbour", 3, 0, false, FEATURE_RAMP_EAST, 0, RAMP_EAST, false},
        {"direction out of range", 3, 2, true, FEATURE_RAMP_EAST, TRANSITION_OPEN_EAST, 5, false},
    };
    Game game;
    for (const auto& c : cases) {
        LooseTileWorld world(&game);
        SMapTile* tile = world.put(5, 5, c.height);
        tile->features = c.features;
        tile->transitions = c.transitions;
        // Without this call (6, 5) has no tile, and the neighbour height in the table is not used.
        if (c.neighbour) world.put(6, 5, c.neighbourHeight);
        EXPECT_EQ(world.hasRampToward(tile, c.direction), c.expected) << c.name;
    }
    LooseTileWorld world(&game);
    EXPECT_FALSE(world.hasRampToward(nullptr, RAMP_EAST));
}

// The order is part of the result: north, west, east, south, then north-west, north-east,
// south-west, south-east. Missing tiles are left out without a gap, so (0, 5) gives north, east,
// south, north-east, south-east. In column 0 the western neighbours would lie at x = -1, where no
// tile is found.
TEST(WorldNeighbours, ExistingNeighboursComeSidesFirstEachOnce) {
    Game game;
    LooseTileWorld world(&game);
    // Columns 0-2 of rows 4-6: column 0 is the western edge of what exists.
    for (int y = 4; y <= 6; ++y)
        for (int x = 0; x <= 2; ++x) world.put(x, y);
    using Points = std::vector<std::pair<int, int>>;
    // Turns tiles into coordinates, so the comparison covers both order and content without
    // needing the pointers.
    auto positions = [](const std::vector<SMapTile*>& tiles) {
        Points out;
        for (const SMapTile* tile : tiles) out.push_back({tile->x, tile->y});
        return out;
    };
    const struct {
        int x, y;
        bool fourOnly;
        Points expected;
    } cases[] = {
        {1, 5, false, {{1, 4}, {0, 5}, {2, 5}, {1, 6}, {0, 4}, {2, 4}, {0, 6}, {2, 6}}},
        {1, 5, true, {{1, 4}, {0, 5}, {2, 5}, {1, 6}}},
        {0, 5, false, {{0, 4}, {1, 5}, {0, 6}, {1, 4}, {1, 6}}},
        {0, 5, true, {{0, 4}, {1, 5}, {0, 6}}},
        {0, 4, false, {{1, 4}, {0, 5}, {1, 5}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(positions(world.neighbourTiles(world.getTile(c.x, c.y), c.fourOnly)), c.expected)
            << "(" << c.x << "," << c.y << ") fourOnly " << c.fourOnly;
    EXPECT_TRUE(world.neighbourTiles(nullptr, false).empty());
}

// The rows are one column wider than the centre's neighbourhood, so (7, 5) is a real tile that is
// merely too far away. The centre is not its own neighbour, and a diagonal counts only when
// fourOnly is false.
TEST(WorldNeighbours, ATileIsANeighbourOnlyWhenListedAmongTheNeighbours) {
    Game game;
    LooseTileWorld world(&game);
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 7; ++x) world.put(x, y);
    SMapTile* centre = world.getTile(5, 5);
    const struct {
        int x, y;
        bool fourOnly, expected;
    } cases[] = {
        {5, 4, true, true},  {4, 5, true, true},   {6, 6, false, true}, {6, 6, true, false},
        {5, 5, false, false}, {7, 5, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(world.isNeighbourTile(centre, world.getTile(c.x, c.y), c.fourOnly), c.expected)
            << "(" << c.x << "," << c.y << ") fourOnly " << c.fourOnly;
    // Null on either side gives false.
    EXPECT_FALSE(world.isNeighbourTile(centre, nullptr, false));
    EXPECT_FALSE(world.isNeighbourTile(nullptr, centre, false));
}

// The same tile holds a different object on each layer, so a query that ignores the current level
// returns the wrong pointer. A tile without objects and a place without a tile, such as (9, 9),
// both give null.
TEST(WorldTileObjects, TheObjectOfTheCurrentLevelOrNone) {
    Game game;
    LooseTileWorld world(&game);
    SMapTile* tile = world.put(3, 3);
    auto* surface = new MapObject();
    auto* cave = new MapObject();
    tile->objects[LAYER_SURFACE] = surface;
    tile->objects[LAYER_CAVE] = cave;
    world.put(4, 3); // empty
    const struct {
        uint8_t level;
        int x, y;
        MapObject* expected;
    } cases[] = {
        {LEVEL_SURFACE, 3, 3, surface}, {LEVEL_CAVE, 3, 3, cave},
        {LEVEL_SURFACE, 4, 3, nullptr}, {LEVEL_CAVE, 9, 9, nullptr},
    };
    for (const auto& c : cases) {
        // The level is changed on one and the same world, so the answer has to follow it at each
        // call.
        world.level = c.level;
        EXPECT_EQ(world.getObjectOnTile(c.x, c.y), c.expected) << int(c.level) << " (" << c.x << "," << c.y << ")";
    }
}

// The function is static and needs neither a world nor a game. Directions 0 and 5 lie outside the
// four sides and give false, though the tile has ramps.
TEST(WorldRamps, TheRampBitOfEachDirection) {
    SMapTile tile;
    tile.features = FEATURE_RAMP_NORTH | FEATURE_RAMP_EAST;
    const struct {
        int direction;
        bool expected;
    } cases[] = {{RAMP_NORTH, true}, {RAMP_SOUTH, false}, {RAMP_WEST, false}, {RAMP_EAST, true}, {0, false}, {5, false}};
    for (const auto& c : cases) EXPECT_EQ(WorldInstance::rampBit(&tile, c.direction), c.expected) << c.direction;
    // South and west were false above and turn true once their own bits are set.
    tile.features = FEATURE_RAMP_SOUTH | FEATURE_RAMP_WEST;
    EXPECT_TRUE(WorldInstance::rampBit(&tile, RAMP_SOUTH));
    EXPECT_TRUE(WorldInstance::rampBit(&tile, RAMP_WEST));
    EXPECT_FALSE(WorldInstance::rampBit(nullptr, RAMP_NORTH));
}

TEST(WorldLines, PointsOnALineOnePerUnitTruncatedInSinglePrecision) {
    using Points = std::vector<sf::Vector2i>;
    // The number of points is the truncated length plus one, so a line of length zero gives its
    // single point. For (0, 0) to (3, 3) the length 4.24 gives five points, 0.707 apart on each
    // axis: 0, 0.707, 1.414, 2.121 and 2.828 become 0, 0, 1, 2, 2. On the negative side -0.707
    // becomes 0, where rounding down would give -1.
    const struct {
        int x0, y0, x1, y1;
        Points expected;
    } cases[] = {
        {4, 4, 4, 4, {{4, 4}}},
        {2, 3, 5, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        // Upward and leftward: the cosine (sine) of the single-precision angle is so small
        // that the other coordinate keeps its value instead of dropping below it.
        {5, 5, 5, 2, {{5, 5}, {5, 4}, {5, 3}, {5, 2}}},
        {5, 5, 3, 5, {{5, 5}, {4, 5}, {3, 5}}},
        // A diagonal: length 4.24, so five points that need not reach the end.
        {0, 0, 3, 3, {{0, 0}, {0, 0}, {1, 1}, {2, 2}, {2, 2}}},
        // Truncated toward zero on the negative side.
        {0, 0, -3, -3, {{0, 0}, {0, 0}, {-1, -1}, {-2, -2}, {-2, -2}}},
    };
    // The vectors are compared whole, so the order from start to end and the repeated points count
    // as well.
    for (const auto& c : cases)
        EXPECT_EQ(WorldInstance::pointsOnLine(c.x0, c.y0, c.x1, c.y1), c.expected)
            << "(" << c.x0 << "," << c.y0 << ")->(" << c.x1 << "," << c.y1 << ")";
}

} // namespace
