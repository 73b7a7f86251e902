// The auto-tile bits of the visible tiles: shore and cliff edges, outer and inner corners and
// ramps on the surface, walls in the cave, the tutorial's stored ramps, and neighbours taken
// only from the visible list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "LooseTileWorld.h"
#include "app/Game.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// A world whose visible list is built from a picture, one character per tile:
//   surface: '.' water, '1' '2' '3' land of that height;
//   cave:    '#' wall (no cave floor), 'o' cave floor;
//   both:    '-' a water tile that exists but is not in the visible list (out of view).
class PictureWorld : public testsupport::LooseTileWorld {
public:
    explicit PictureWorld(Game* owner, const std::vector<std::string>& rows, int left = 4, int top = 4)
        : LooseTileWorld(owner) {
        setWorldSize(64, 64);
        for (size_t row = 0; row < rows.size(); ++row)
            for (size_t column = 0; column < rows[row].size(); ++column) {
                const char c = rows[row][column];
                SMapTile* tile = add(left + int(column), top + int(row));
                tile->land = (c >= '1' && c <= '3') ? 1 : 0;
                tile->height = uint8_t(tile->land ? c - '0' : 0);
                if (c == 'o') tile->flags |= TILE_CAVE_FLOOR;
                if (c != '-') listed.push_back(tile);
            }
        showListed();
    }
    // Lists the tiles as the visible-tile pass does: in row-major order.
    void showListed() {
        std::sort(listed.begin(), listed.end(), [](const SMapTile* a, const SMapTile* b) {
            return a->y != b->y ? a->y < b->y : a->x < b->x;
        });
        visibleTiles = listed;
    }
    std::vector<SMapTile*> listed;
};

struct NeighbourhoodCase {
    const char* what;
    const char* rows[3];
    uint8_t level;
    int state;
    uint32_t features; // of the middle tile
    uint32_t stored;   // the middle tile's word before the frame
    uint32_t expected;
};

constexpr uint32_t kAllRampFeatures = FEATURE_RAMP_NORTH | FEATURE_RAMP_SOUTH | FEATURE_RAMP_WEST | FEATURE_RAMP_EAST;

TEST(WorldTransitions, ThreeByThreeNeighbourhoods) {
    const int play = STATE_EXPLORATION;
    const int tutorial = STATE_TUTORIAL;
    const NeighbourhoodCase cases[] = {
        // Shores.
        {"land all around", {"111", "111", "111"}, LEVEL_SURFACE, play, 0, 0xFFFF, 0},
        {"water north and west", {"...", ".11", "111"}, LEVEL_SURFACE, play, 0, 0, 0x1 | 0x2 | 0x10},
        {"water only north-west", {".11", "111", "111"}, LEVEL_SURFACE, play, 0, 0, 0x100},
        {"water only north-east", {"11.", "111", "111"}, LEVEL_SURFACE, play, 0, 0, 0x200},
        {"water only south-west", {"111", "111", ".11"}, LEVEL_SURFACE, play, 0, 0, 0x400},
        {"water only south-east", {"111", "111", "11."}, LEVEL_SURFACE, play, 0, 0, 0x800},
        {"water south and east", {"111", "11.", "1.."}, LEVEL_SURFACE, play, 0, 0, 0x4 | 0x8 | 0x80},
        {"island of one tile", {"...", ".1.", "..."}, LEVEL_SURFACE, play, 0, 0, 0xFF},
        {"water north, corners of the north row count for nothing", {"...", "111", "111"}, LEVEL_SURFACE, play, 0, 0,
         0x2},
        // Heights.
        {"height 1 next to higher land", {"323", "213", "332"}, LEVEL_SURFACE, play, 0, 0, 0},
        {"height 1 with ramps has no ramp bits", {"...", "111", "111"}, LEVEL_SURFACE, play, kAllRampFeatures, 0,
         0x2},
        {"height 3 next to height 2 in the east", {"333", "332", "333"}, LEVEL_SURFACE, play, 0, 0, 0x4},
        {"the same with a ramp east", {"333", "332", "333"}, LEVEL_SURFACE, play, FEATURE_RAMP_EAST, 0, 0x4 | 0x10000},
        {"a ramp toward the same height adds nothing", {"222", "222", "222"}, LEVEL_SURFACE, play, kAllRampFeatures,
         0, 0},
        {"raised tile on lower ground, all ramps", {"111", "121", "111"}, LEVEL_SURFACE, play, kAllRampFeatures, 0,
         0xFF | 0x2000 | 0x4000 | 0x8000 | 0x10000},
        {"ramp north only where the north edge is", {"212", "221", "222"}, LEVEL_SURFACE, play, kAllRampFeatures, 0,
         0x2 | 0x4 | 0x20 | 0x2000 | 0x10000},
        {"lower ground only north-west of a raised tile", {"122", "222", "222"}, LEVEL_SURFACE, play, 0, 0, 0x100},
        {"raised tile beside water and higher land", {"33.", "32.", "333"}, LEVEL_SURFACE, play, 0, 0, 0x4},
        // The view's edge and unloaded ground: a missing neighbour is neither water nor land.
        {"west out of view, water north", {"-..", "-11", "-11"}, LEVEL_SURFACE, play, 0, 0, 0x2},
        {"north-west out of view", {"-11", "111", "111"}, LEVEL_SURFACE, play, 0, 0, 0},
        {"north out of view, water west", {"---", ".11", "111"}, LEVEL_SURFACE, play, 0, 0, 0x1},
        {"raised tile with lower ground out of view", {"---", "-3-", "---"}, LEVEL_SURFACE, play, kAllRampFeatures, 0,
         0},
        // Water keeps nothing on the surface outside the tutorial.
        {"water among land", {"111", "1.1", "111"}, LEVEL_SURFACE, play, kAllRampFeatures, 0x1FFFF, 0},
        {"water among water", {"...", "...", "..."}, LEVEL_SURFACE, play, 0, 0xFF, 0},
        // The tutorial keeps the ramps its map stores and adds none.
        {"tutorial keeps a stored south ramp toward the same height", {"222", "222", "222"}, LEVEL_SURFACE, tutorial,
         0, 0x4000, 0x4000},
        {"tutorial drops stored edges, keeps stored ramps", {"222", "222", "222"}, LEVEL_SURFACE, tutorial, 0,
         0x4000 | 0x8000 | 0xFFF, 0x4000 | 0x8000},
        {"tutorial adds no ramp from the features", {"212", "222", "222"}, LEVEL_SURFACE, tutorial, kAllRampFeatures,
         0x10000, 0x2 | 0x10000},
        {"tutorial water keeps its stored ramps", {"111", "1.1", "111"}, LEVEL_SURFACE, tutorial, 0, 0x8000 | 0x2,
         0x8000},
        // The cave: 1 north, 2 south, 4 west, 8 east.
        {"cave floor all around", {"ooo", "ooo", "ooo"}, LEVEL_CAVE, play, 0, 0xFF, 0},
        {"cave walls north and east, floor north-east", {"##o", "oo#", "ooo"}, LEVEL_CAVE, play, 0, 0, 0x1 | 0x8},
        {"cave walls north, east and north-east", {"o##", "oo#", "ooo"}, LEVEL_CAVE, play, 0, 0, 0x1 | 0x8 | 0x10},
        {"cave walls north, west and north-west", {"##o", "#oo", "ooo"}, LEVEL_CAVE, play, 0, 0, 0x1 | 0x4 | 0x20},
        {"cave walls south and east", {"ooo", "oo#", "o#o"}, LEVEL_CAVE, play, 0, 0, 0x2 | 0x8 | 0x40},
        {"cave walls south and west", {"ooo", "#oo", "o#o"}, LEVEL_CAVE, play, 0, 0, 0x2 | 0x4 | 0x80},
        {"cave walls only on the diagonals", {"#o#", "ooo", "#o#"}, LEVEL_CAVE, play, 0, 0, 0},
        {"cave walls all around", {"###", "#o#", "###"}, LEVEL_CAVE, play, 0, 0, 0xFF},
        {"cave: a missing neighbour is no wall", {"---", "-o-", "---"}, LEVEL_CAVE, play, 0, 0, 0},
        {"a wall tile gets its bits too", {"#o#", "o#o", "o#o"}, LEVEL_CAVE, play, 0, 0, 0x2},
        {"cave: the tutorial keeps stored ramps there too", {"ooo", "ooo", "ooo"}, LEVEL_CAVE, tutorial, 0, 0x2000 | 0x1,
         0x2000},
    };
    for (const NeighbourhoodCase& c : cases) {
        Game game;
        game.state = c.state;
        PictureWorld world(&game, {c.rows[0], c.rows[1], c.rows[2]});
        world.level = c.level;
        SMapTile* middle = world.getTile(5, 5);
        ASSERT_NE(middle, nullptr);
        middle->features = c.features;
        middle->transitions = c.stored;
        world.computeTileTransitions();
        EXPECT_EQ(middle->transitions, c.expected) << c.what;
    }
}

// The neighbours come from the visible list, not from the world: a tile beside the list's
// gaps, at the ends of its rows and at its first and last row must see the same neighbours as
// when it is worked out alone with only its own neighbourhood listed.
TEST(WorldTransitions, NeighboursInALargeListMatchEachTileWorkedOutAlone) {
    for (const uint8_t level : {uint8_t(LEVEL_SURFACE), uint8_t(LEVEL_CAVE)}) {
        std::mt19937 random(level == LEVEL_CAVE ? 11 : 5);
        const int side = 12;
        std::vector<std::string> rows(side, std::string(size_t(side), '1'));
        for (std::string& row : rows)
            for (char& c : row) {
                const unsigned roll = random() % 10;
                if (level == LEVEL_CAVE)
                    c = roll == 0 ? '-' : (roll < 5 ? '#' : 'o');
                else
                    c = roll == 0 ? '-' : (roll < 3 ? '.' : char('1' + random() % 3));
            }
        Game game;
        game.state = STATE_EXPLORATION;
        // The whole width of the world is in view, so rows end at its edges and the next
        // row starts right after in the list.
        PictureWorld world(&game, rows, 0, 0);
        world.setWorldSize(uint16_t(side), uint16_t(side));
        world.level = level;
        for (SMapTile* tile : world.listed) tile->features = kAllRampFeatures;
        world.computeTileTransitions();

        for (const SMapTile* tile : world.listed) {
            std::vector<std::string> around(3, "---");
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = tile->x + dx, y = tile->y + dy;
                    if (x >= 0 && y >= 0 && x < side && y < side) around[size_t(dy + 1)][size_t(dx + 1)] = rows[size_t(y)][size_t(x)];
                }
            PictureWorld alone(&game, around);
            alone.level = level;
            alone.getTile(5, 5)->features = kAllRampFeatures;
            alone.computeTileTransitions();
            EXPECT_EQ(tile->transitions, alone.getTile(5, 5)->transitions)
                << "level " << int(level) << " tile (" << tile->x << "," << tile->y << ")";
        }
    }
}

TEST(WorldTransitions, TilesOutOfViewKeepTheirWord) {
    Game game;
    game.state = STATE_EXPLORATION;
    PictureWorld world(&game, {"...", ".1-", "..."});
    SMapTile* outOfView = world.getTile(6, 5);
    outOfView->transitions = 0x1234;
    world.computeTileTransitions();
    EXPECT_EQ(outOfView->transitions, 0x1234u);
    EXPECT_EQ(world.getTile(5, 5)->transitions, 0x1u | 0x2 | 0x8 | 0x10 | 0x40);
}

} // namespace
