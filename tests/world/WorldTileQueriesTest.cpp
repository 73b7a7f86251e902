// The world's tile queries by world coordinates: trails between neighbours and ramps down.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "app/Game.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// A world of loose tiles by coordinate; every other place has no tile.
class LooseTileWorld : public WorldInstance {
public:
    using WorldInstance::WorldInstance;
    ~LooseTileWorld() override {
        for (auto& [at, tile] : tiles) delete tile;
    }
    SMapTile* getTile(int x, int y) const override {
        auto it = tiles.find({x, y});
        return it == tiles.end() ? nullptr : it->second;
    }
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
        LooseTileWorld world(&game);
        for (int y = 4; y <= 7; ++y)
            for (int x = 4; x <= 7; ++x) world.put(x, y);
        world.getTile(c.holderX, c.holderY)->paths[0] = c.bit;
        EXPECT_EQ(world.hasPathBetween(c.x1, c.y1, c.x2, c.y2), c.expected)
            << "(" << c.x1 << "," << c.y1 << ")->(" << c.x2 << "," << c.y2 << ") bit " << int(c.bit);
    }
    LooseTileWorld empty(&game);
    EXPECT_FALSE(empty.hasPathBetween(5, 5, 6, 5));
}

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
        if (c.neighbour) world.put(6, 5, c.neighbourHeight);
        EXPECT_EQ(world.hasRampToward(tile, c.direction), c.expected) << c.name;
    }
    LooseTileWorld world(&game);
    EXPECT_FALSE(world.hasRampToward(nullptr, RAMP_EAST));
}

} // namespace
