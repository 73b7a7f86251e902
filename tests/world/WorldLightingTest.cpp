// Lit areas: the centre tile, the diamond of radius 2, the rays of other radii, the world's
// edges, tiles lit earlier in the frame, and the cave's light sources taken in list order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LooseTileWorld.h"
#include "app/Game.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

constexpr int kSide = 20;
constexpr uint16_t kGlowMushroomType = 42;

// The pixel at the centre of a tile.
int centreOf(int tile) { return 32 * tile + 16; }

// A 20 x 20 world of land tiles, all hidden as the visible-tile pass leaves them, every tile
// in the visible list.
class DarkWorld : public testsupport::LooseTileWorld {
public:
    explicit DarkWorld(Game* owner, uint8_t onLevel = LEVEL_SURFACE) : LooseTileWorld(owner) {
        setWorldSize(kSide, kSide);
        level = onLevel;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                SMapTile* tile = add(x, y);
                tile->flags = TILE_HIDDEN;
                visibleTiles.push_back(tile);
            }
    }
    // The square (x0 .. x0 + n - 1, y0 .. y0 + n - 1) as rows of '.' hidden, 'o' lit, 'r' rim
    // (a hidden tile that also has the rim flag shows as '?').
    std::vector<std::string> picture(int x0, int y0, int n) const {
        std::vector<std::string> rows;
        for (int y = y0; y < y0 + n; ++y) {
            std::string row;
            for (int x = x0; x < x0 + n; ++x) {
                const uint16_t flags = getTile(x, y)->flags;
                const bool hidden = flags & TILE_HIDDEN, rim = flags & TILE_LIGHT_RIM;
                row += hidden ? (rim ? '?' : '.') : (rim ? 'r' : 'o');
            }
            rows.push_back(row);
        }
        return rows;
    }
    int changedTiles() const {
        int count = 0;
        for (const auto& entry : tiles)
            if (entry.second->flags != TILE_HIDDEN) ++count;
        return count;
    }
};

using Picture = std::vector<std::string>;

TEST(WorldLighting, RadiiAroundATileCentre) {
    const struct {
        int radius;
        Picture expected; // the 7 x 7 square around the light
    } cases[] = {
        {-1, {".......", ".......", ".......", "...o...", ".......", ".......", "......."}},
        {0, {".......", ".......", ".......", "...o...", ".......", ".......", "......."}},
        {1, {".......", ".......", "..rrr..", "..ror..", "..rrr..", ".......", "......."}},
        {2, {".......", "...r...", "..ror..", ".rooor.", "..ror..", "...r...", "......."}},
    };
    for (const auto& c : cases) {
        Game game;
        DarkWorld world(&game);
        world.lightArea(centreOf(10), centreOf(10), c.radius);
        EXPECT_EQ(world.picture(7, 7, 7), c.expected) << "radius " << c.radius;
        // Nothing outside the square changes.
        int inside = 0;
        for (const std::string& row : world.picture(7, 7, 7))
            for (char mark : row) inside += mark != '.';
        EXPECT_EQ(world.changedTiles(), inside) << "radius " << c.radius;
    }
}

TEST(WorldLighting, RaysOfALongerRadiusLightInsideAndRimTheirEnds) {
    Game game;
    DarkWorld world(&game);
    world.lightArea(centreOf(10), centreOf(10), 3);
    // A disc: the straight rays end three tiles out as rim, a tile first reached short of a
    // ray's end is lit, and nothing beyond the rays' ends changes.
    EXPECT_EQ(world.picture(6, 6, 9), (Picture{".........", "..rrrrr..", ".rrooorr.", ".rooooor.", ".rooooor.",
                                               ".rooooor.", ".rrooorr.", "..rrrrr..", "........."}));
    EXPECT_EQ(world.changedTiles(), 45);
}

TEST(WorldLighting, OnlyTilesStillHiddenChange) {
    Game game;
    DarkWorld world(&game);
    // Lit earlier in the frame: a rim tile where the diamond lights, a lit tile where it
    // puts its rim. A hidden tile with last frame's rim flag inside the diamond.
    world.getTile(10, 9)->flags = TILE_LIGHT_RIM;
    world.getTile(10, 8)->flags = 0;
    world.getTile(11, 10)->flags = TILE_HIDDEN | TILE_LIGHT_RIM;
    // The light's own tile is lit whatever it was.
    world.getTile(10, 10)->flags = TILE_LIGHT_RIM;
    world.lightArea(centreOf(10), centreOf(10), 2);
    EXPECT_EQ(world.picture(8, 8, 5), (Picture{"..o..", ".rrr.", "rooor", ".ror.", "..r.."}));
}

TEST(WorldLighting, AtTheWorldsEdgeTheClampedTilesAreLit) {
    const struct {
        const char* what;
        int x, y, radius;
        int left, top; // of the 4 x 4 square shown
        Picture expected;
    } cases[] = {
        // The diamond's rows reach the corner tile and its neighbours first as rim.
        {"diamond in the top-left corner", centreOf(0), centreOf(0), 2, 0, 0, {"orr.", "rr..", "r...", "...."}},
        {"rays in the bottom-right corner", centreOf(19), centreOf(19), 1, 16, 16,
         {"....", "....", "..rr", "..ro"}},
        {"rays beside the west edge", centreOf(0), centreOf(10), 1, 0, 8, {"....", "rr..", "or..", "rr.."}},
    };
    for (const auto& c : cases) {
        Game game;
        DarkWorld world(&game);
        world.lightArea(c.x, c.y, c.radius);
        EXPECT_EQ(world.picture(c.left, c.top, 4), c.expected) << c.what;
    }
}

TEST(WorldLighting, ALightOnNoTileDoesNothing) {
    Game game;
    DarkWorld world(&game);
    for (const int radius : {-1, 0, 1, 2, 3}) {
        world.lightArea(-40, centreOf(3), radius);              // left of the world
        world.lightArea(centreOf(3), 32 * kSide + 40, radius); // below it
    }
    EXPECT_EQ(world.changedTiles(), 0);
}

// A light shaft at (x, y), lit or hidden.
void putShaft(DarkWorld& world, int x, int y, bool lit) {
    SMapTile* tile = world.getTile(x, y);
    tile->flags = uint16_t(TILE_LIGHT_SHAFT | (lit ? 0 : TILE_HIDDEN));
}

// Glow mushrooms (or another yield) in the first yield slot of (x, y).
void putYield(DarkWorld& world, int x, int y, uint16_t type, uint8_t available, bool lit, int slot = 0) {
    SMapTile* tile = world.getTile(x, y);
    tile->yields[slot].itemType = type;
    tile->yields[slot].amount = 3.0f;
    tile->yields[slot].available = available;
    if (lit) tile->flags = 0;
}

TEST(WorldLighting, CaveLightSources) {
    const Picture dark = {".....", ".....", ".....", ".....", "....."};
    const struct {
        const char* what;
        void (*place)(DarkWorld&); // a source at (10, 10)
        Picture expected;          // the 5 x 5 square around it
    } cases[] = {
        {"a lit shaft shines with radius 2", [](DarkWorld& w) { putShaft(w, 10, 10, true); },
         {"..r..", ".ror.", "rooor", ".ror.", "..r.."}},
        {"a lit shaft shines whatever its yields",
         [](DarkWorld& w) {
             putShaft(w, 10, 10, true);
             putYield(w, 10, 10, kGlowMushroomType, 0, false);
         },
         {"..r..", ".ror.", "rooor", ".ror.", "..r.."}},
        {"a hidden shaft gives no light", [](DarkWorld& w) { putShaft(w, 10, 10, false); }, dark},
        {"lit glow mushrooms shine with radius 1",
         [](DarkWorld& w) { putYield(w, 10, 10, kGlowMushroomType, 1, true); },
         {".....", ".rrr.", ".ror.", ".rrr.", "....."}},
        {"glow mushrooms not yet available give no light",
         [](DarkWorld& w) { putYield(w, 10, 10, kGlowMushroomType, 0, true); },
         {".....", ".....", "..o..", ".....", "....."}},
        {"glow mushrooms in a later yield slot give no light",
         [](DarkWorld& w) { putYield(w, 10, 10, kGlowMushroomType, 1, true, 1); },
         {".....", ".....", "..o..", ".....", "....."}},
        {"another yield gives no light", [](DarkWorld& w) { putYield(w, 10, 10, 41, 1, true); },
         {".....", ".....", "..o..", ".....", "....."}},
        {"hidden glow mushrooms give no light",
         [](DarkWorld& w) { putYield(w, 10, 10, kGlowMushroomType, 1, false); }, dark},
    };
    for (const auto& c : cases) {
        Game game;
        DarkWorld world(&game, LEVEL_CAVE);
        c.place(world);
        world.updateCaveLighting();
        EXPECT_EQ(world.picture(8, 8, 5), c.expected) << c.what;
    }
}

TEST(WorldLighting, OnTheSurfaceNoSourceShines) {
    Game game;
    DarkWorld world(&game, LEVEL_SURFACE);
    putShaft(world, 10, 10, true);
    putYield(world, 5, 5, kGlowMushroomType, 1, true);
    world.updateCaveLighting();
    EXPECT_EQ(world.changedTiles(), 2);
}

TEST(WorldLighting, SourcesShineInListOrder) {
    Game game;
    DarkWorld world(&game, LEVEL_CAVE);
    // Lit by a member: glow mushrooms at (5, 5) whose rim reaches the shaft at (6, 6), later
    // in the list, which then shines.
    putYield(world, 5, 5, kGlowMushroomType, 1, true);
    putShaft(world, 6, 6, false);
    // Lit by a member: a shaft at (11, 12) whose rim reaches glow mushrooms at (11, 10),
    // earlier in the list, which the walk has passed: they stay dark this frame.
    putShaft(world, 11, 12, true);
    putYield(world, 11, 10, kGlowMushroomType, 1, false);
    world.updateCaveLighting();

    // Reached as rim, the shaft's own tile is fully lit once it shines.
    EXPECT_EQ(world.getTile(6, 6)->flags, TILE_LIGHT_SHAFT);
    EXPECT_EQ(world.picture(4, 4, 5), (Picture{"rrr..", "rorr.", "rroor", ".ror.", "..r.."}))
        << "the shaft's diamond around (6, 6) over the mushrooms' ring";
    EXPECT_EQ(world.getTile(6, 8)->flags, TILE_LIGHT_RIM);

    EXPECT_EQ(world.getTile(11, 10)->flags & (TILE_HIDDEN | TILE_LIGHT_RIM), TILE_LIGHT_RIM);
    EXPECT_EQ(world.getTile(11, 9)->flags, TILE_HIDDEN) << "the mushrooms at (11, 10) shone";
    EXPECT_EQ(world.getTile(10, 9)->flags, TILE_HIDDEN);
}

} // namespace
