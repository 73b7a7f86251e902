// The surface terrain's pieces per tile, as plain values: the land base with its shore foam and
// ground detail, the edges, corners, beach and ramps with their winter copies, shaft openings,
// decorations and plants, and the trail cells with the ice holes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/MapTile.h"
#include "world/drawing/TerrainPieces.h"

using namespace game;

namespace {

// One piece as a test writes it, a plain aggregate so that case tables can list it in braces. It
// has no counterpart for imageOrigin, which expectPieces wants false on each piece it is given.
struct Expected {
    int image;
    sf::IntRect rect;
    int x, y;
    sf::Vector2f origin;
};

// Pieces cut from the merged sheet are expected with a zero origin. Trail pieces spell theirs out
// because it differs from link to link.
Expected merged(sf::IntRect rect, int x, int y) { return {kTerrainMergedSheet, rect, x, y, {}}; }
Expected trail(sf::IntRect rect, int x, int y, sf::Vector2f origin) { return {kTerrainPathsSheet, rect, x, y, origin}; }

// Turns a piece into one line of text, so that a failed comparison prints readable numbers instead
// of raw bytes. The origin is cut to whole numbers, so a difference in its fraction would go
// unnoticed. imageOrigin is not part of the text.
std::string describe(const TerrainPiece& p) {
    return std::to_string(p.image) + " (" + std::to_string(p.rect.left) + "," + std::to_string(p.rect.top) + "," +
           std::to_string(p.rect.width) + "," + std::to_string(p.rect.height) + ") at " + std::to_string(p.x) + "," +
           std::to_string(p.y) + " origin " + std::to_string(int(p.origin.x)) + "," + std::to_string(int(p.origin.y));
}

// Compares count, content and order: both lists become text through the same describe and are then
// compared as whole vectors. A missing, extra or swapped piece therefore fails, and the message
// shows both lists side by side.
void expectPieces(const std::vector<TerrainPiece>& got, const std::vector<Expected>& want) {
    std::vector<std::string> a, b;
    for (const TerrainPiece& p : got) {
        // Checked here because describe leaves this field out and the text comparison below could
        // not see it.
        EXPECT_FALSE(p.imageOrigin) << describe(p);
        a.push_back(describe(p));
    }
    // Expected values are copied into a TerrainPiece so that both sides are formatted by the same
    // code. A field added to describe has to be added to Expected and copied here too.
    for (const Expected& e : want) {
        TerrainPiece p;
        p.image = e.image;
        p.rect = e.rect;
        p.x = e.x;
        p.y = e.y;
        p.origin = e.origin;
        b.push_back(describe(p));
    }
    EXPECT_EQ(a, b);
}

// A tile frame at screen (100, 200).
TerrainTileFrame frameAt(int s = 1, bool winter = false) {
    TerrainTileFrame f;
    // The scale multiplies offsets on the screen, while the rectangles on the sheet keep their
    // size. A piece 16 to the right of the tile's corner is expected at x 116 at scale 1 and at
    // 132 at scale 2.
    f.s = s;
    f.px = 100;
    f.py = 200;
    f.winter = winter;
    return f;
}

using PassFunction = void (*)(const SMapTile&, const TerrainTileFrame&, std::vector<TerrainPiece>&);

// A pass appends to the vector it is handed. Starting from an empty one makes the result exactly
// what this one pass adds for this one tile.
std::vector<TerrainPiece> run(PassFunction pass, const SMapTile& tile, const TerrainTileFrame& f) {
    std::vector<TerrainPiece> out;
    pass(tile, f, out);
    return out;
}

} // namespace

// ---- Pass 2: land base ----

TEST(LandPieces, BaseFoamEdgesAndGroundDetail) {
    // Positions are those of the tile on the map, not on the screen: x and y decide about the
    // ground detail, while the frame fixes where the pieces land.
    struct Case {
        const char* name;
        uint8_t land, height;
        uint32_t transitions;
        uint16_t x, y;
        int s;
        bool winter;
        std::vector<Expected> pieces;
    };
    // Foam comes before its own edge, and the west pair before the east pair. West foam sits 12
    // left and 4 down, times the scale: (88, 204) at scale 1, (76, 208) at scale 2. Winter moves
    // the sea-level edge rectangles by 128 both ways, (64, 0) to (192, 128), but not the foam. For
    // the detail, (7, 5) gives 7 + 640 = 647, no multiple of 3, so the odd column alone is enough.
    // The edge cases use (2, 0), where no detail adds a piece. The water case has edge bits and an
    // odd column and still yields nothing.
    const Case cases[] = {
        {"water", 0, 1, 0x5, 1, 0, 1, false, {}},
        {"bare land, even column, (2 + 0) mod 3 != 0", 1, 2, 0, 2, 0, 1, false, {merged({0, 96, 32, 32}, 100, 200)}},
        {"ground detail at (0, 0)",
         1,
         2,
         0,
         0,
         0,
         1,
         false,
         {merged({0, 96, 32, 32}, 100, 200), merged({32, 96, 32, 32}, 100, 200)}},
        {"ground detail on an odd column",
         1,
         2,
         0,
         7,
         5,
         1,
         false,
         {merged({0, 96, 32, 32}, 100, 200), merged({32, 96, 32, 32}, 100, 200)}},
        {"ground detail on an even column where x + 128 y is a multiple of 3 (2 + 256)",
         1,
         2,
         0,
         2,
         2,
         1,
         false,
         {merged({0, 96, 32, 32}, 100, 200), merged({32, 96, 32, 32}, 100, 200)}},
        {"sea-level west and east edges with foam",
         1,
         1,
         0x5,
         2,
         0,
         1,
         false,
         {merged({0, 96, 32, 32}, 100, 200), merged({208, 96, 16, 32}, 88, 204), merged({64, 0, 16, 32}, 100, 200),
          merged({192, 96, 16, 32}, 128, 204), merged({96, 0, 17, 32}, 116, 200)}},
        {"sea-level edges in winter, scale 2",
         1,
         1,
         0x5,
         2,
         0,
         2,
         true,
         {merged({0, 96, 32, 32}, 100, 200), merged({208, 96, 16, 32}, 76, 208), merged({192, 128, 16, 32}, 100, 200),
          merged({192, 96, 16, 32}, 156, 208), merged({224, 128, 17, 32}, 132, 200)}},
        {"cliff edges without foam, the same in winter",
         1,
         3,
         0x5,
         2,
         0,
         1,
         true,
         {merged({0, 96, 32, 32}, 100, 200), merged({64, 128, 16, 32}, 100, 200), merged({96, 128, 17, 32}, 116, 200)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMapTile tile;
        tile.land = c.land;
        tile.height = c.height;
        tile.transitions = c.transitions;
        tile.x = c.x;
        tile.y = c.y;
        expectPieces(run(landPieces, tile, frameAt(c.s, c.winter)), c.pieces);
    }
}

// ---- Pass 3: edges, corners, beach and ramps ----

TEST(EdgePieces, TenRowTableInOrderOnEachHeightAndSeason) {
    SMapTile tile;
    tile.land = 1;
    // The bits are written in the order the pieces are expected, which is not numeric: 0x8, the
    // south edge, comes after 0x200. Bits 0x1 and 0x4 are left out because the west and east edges
    // come from landPieces.
    tile.transitions = 0x2 | 0x10 | 0x20 | 0x100 | 0x200 | 0x8 | 0x40 | 0x80 | 0x400 | 0x800;
    // Raised ground looks the same in every season.
    const std::vector<Expected> cliff = {
        merged({32, 128, 32, 16}, 100, 198), merged({64, 192, 16, 16}, 100, 198), merged({0, 192, 18, 18}, 116, 198),
        merged({96, 192, 16, 16}, 100, 198), merged({32, 192, 16, 16}, 116, 198), merged({0, 128, 32, 16}, 100, 226),
        merged({64, 160, 17, 15}, 100, 226), merged({0, 160, 17, 15}, 116, 226), merged({96, 160, 16, 16}, 100, 226),
        merged({32, 160, 16, 16}, 116, 226)};
    struct Case {
        const char* name;
        uint8_t height;
        bool winter;
        std::vector<Expected> pieces; // without the beach, which has its own test
    };
    // Heights 2 and 5 share one list, so cliff art does not change with height. Sea level has
    // rectangles and sizes of its own: its north-east corner is 17 x 17 where the cliff's is 18 x
    // 18. Positions are the same for both, with the northern pieces 2 above the tile's corner
    // (198) and the southern ones 26 below it (226).
    const Case cases[] = {
        {"cliff", 2, false, cliff},
        {"higher cliff in winter", 5, true, cliff},
        {"sea level",
         1,
         false,
         {merged({32, 0, 32, 16}, 100, 198), merged({64, 64, 16, 16}, 100, 198), merged({0, 64, 17, 17}, 116, 198),
          merged({96, 64, 16, 16}, 100, 198), merged({32, 64, 16, 16}, 116, 198), merged({0, 0, 32, 16}, 100, 226),
          merged({64, 32, 16, 16}, 100, 226), merged({0, 32, 16, 16}, 116, 226), merged({96, 32, 16, 16}, 100, 226),
          merged({32, 32, 16, 16}, 116, 226)}},
        {"sea level in winter: the copy 128 right and down",
         1,
         true,
         {merged({160, 128, 32, 16}, 100, 198), merged({192, 192, 16, 16}, 100, 198),
          merged({128, 192, 17, 17}, 116, 198), merged({224, 192, 16, 16}, 100, 198),
          merged({160, 192, 16, 16}, 116, 198), merged({128, 128, 32, 16}, 100, 226),
          merged({192, 160, 16, 16}, 100, 226), merged({128, 160, 16, 16}, 116, 226),
          merged({224, 160, 16, 16}, 100, 226), merged({160, 160, 16, 16}, 116, 226)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tile.height = c.height;
        std::vector<TerrainPiece> got = run(edgePieces, tile, frameAt(1, c.winter));
        // Has to stop the test before the resize below, which would otherwise pad a list that is
        // too short with default pieces.
        ASSERT_GE(got.size(), c.pieces.size());
        // The south edge bit is set in each case, so at height 1 a beach comes after the ten
        // pieces. The cliff lists are left uncut, and an extra piece there still fails.
        if (c.height == 1) got.resize(c.pieces.size()); // the beach follows
        expectPieces(got, c.pieces);
    }
}

// Each case sets a single bit, so the whole result must be one piece. Offsets double with the
// scale: the north row lies at 200 - 2 * 2 = 196, the east column at 100 + 16 * 2 = 132 and the
// south row at 200 + 26 * 2 = 252.
TEST(EdgePieces, SingleEdgesAtScaleTwo) {
    // In winter a sea-level north edge comes from the winter copy, a cliff's as in summer.
    const struct {
        const char* name;
        uint8_t height;
        uint32_t bit;
        bool winter;
        Expected piece;
    } cases[] = {
        {"winter sea-level north edge", 1, 0x2, true, merged({160, 128, 32, 16}, 100, 196)},
        {"winter cliff north edge", 2, 0x2, true, merged({32, 128, 32, 16}, 100, 196)},
        {"north-east outer corner", 2, 0x20, false, merged({0, 192, 18, 18}, 132, 196)},
        {"south-east inner corner", 3, 0x800, false, merged({32, 160, 16, 16}, 132, 252)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMapTile tile;
        tile.land = 1;
        tile.height = c.height;
        tile.transitions = c.bit;
        expectPieces(run(edgePieces, tile, frameAt(2, c.winter)), {c.piece});
    }
}

// The beach starts one tile height below the corner: 232 at scale 1, 264 at scale 2. Without
// corners it is 29 wide from sheet column 204. A south-west corner starts it at column 192, adds
// 10 to the width and moves it 8 left times the scale (92, or 84 at scale 2). A south-east corner
// adds 9. Both together give 29 + 10 + 9 = 48.
TEST(EdgePieces, BeachUnderASeaLevelSouthEdge) {
    const struct {
        const char* name;
        uint8_t height;
        uint32_t transitions;
        int s;
        bool beach;
        Expected piece;
    } cases[] = {
        {"both corners", 1, 0x8 | 0x40 | 0x80, 1, true, merged({192, 64, 48, 16}, 92, 232)},
        {"no corner", 1, 0x8, 1, true, merged({204, 64, 29, 16}, 100, 232)},
        {"south-west corner", 1, 0x8 | 0x40, 1, true, merged({192, 64, 39, 16}, 92, 232)},
        {"south-east corner", 1, 0x8 | 0x80, 1, true, merged({204, 64, 38, 16}, 100, 232)},
        {"both corners at scale 2", 1, 0x8 | 0x40 | 0x80, 2, true, merged({192, 64, 48, 16}, 84, 264)},
        {"corners without the south edge", 1, 0x40 | 0x80, 1, false, {}},
        {"a cliff has none", 2, 0x8 | 0x40 | 0x80, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMapTile tile;
        tile.land = 1;
        tile.height = c.height;
        tile.transitions = c.transitions;
        // One expected piece serves both seasons, since the beach has no winter copy although the
        // edges above it do.
        for (bool winter : {false, true}) {
            const std::vector<TerrainPiece> got = run(edgePieces, tile, frameAt(c.s, winter));
            // Beaches are told apart by their place on the sheet. The sea-level corners that share
            // row 64 start at column 96 or less, and their winter copies lie in other rows, so
            // neither is counted.
            size_t beaches = 0;
            for (const TerrainPiece& p : got)
                if (p.rect.top == 64 && p.rect.left >= 192) ++beaches;
            // Must be an ASSERT: a count of one also guarantees that got is not empty when back()
            // is called below. That the beach is the last piece holds because these tiles have no
            // ramp bits, flags or features, which would add pieces after it.
            ASSERT_EQ(beaches, c.beach ? 1u : 0u);
            if (c.beach) expectPieces({got.back()}, {c.piece}); // after the table's pieces
        }
    }
}

TEST(EdgePieces, RampsInOrderAfterEdgesAndBeachUnchangedInWinter) {
    SMapTile tile;
    tile.land = 1;
    tile.height = 1;
    // Ramps come out as north, east, south, west, whatever order the bits are written in. The 0x8
    // adds a south edge and its beach, to show that both precede the ramps.
    tile.transitions =
        0x8 | TRANSITION_OPEN_NORTH | TRANSITION_OPEN_SOUTH | TRANSITION_OPEN_WEST | TRANSITION_OPEN_EAST;
    for (bool winter : {false, true}) {
        SCOPED_TRACE(winter ? "winter" : "summer");
        // Applies to the south edge alone. The beach and the four ramps keep their rectangles in
        // winter.
        const int W = winter ? 128 : 0;
        expectPieces(run(edgePieces, tile, frameAt(2, winter)),
                     {merged({W, W, 32, 16}, 100, 252), merged({204, 64, 29, 16}, 100, 264),
                      merged({96, 224, 16, 16}, 116, 184), merged({32, 224, 16, 16}, 148, 212),
                      merged({0, 224, 16, 16}, 116, 256), merged({64, 224, 16, 16}, 84, 212)});
    }
}

// ---- Pass 3: shaft openings, decorations and plants ----

TEST(EdgePieces, ShaftOpeningsOnlyAboveCaveFloor) {
    // The cave floor flag is a precondition, and the two shaft flags exclude each other in the
    // result: with both set there is one opening, not two.
    const struct {
        const char* name;
        uint16_t flags;
        std::vector<Expected> pieces;
    } cases[] = {
        {"light shaft", TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT, {merged({192, 0, 32, 32}, 100, 200)}},
        {"small light shaft", TILE_CAVE_FLOOR | TILE_SMALL_LIGHT_SHAFT, {merged({192, 32, 32, 32}, 100, 200)}},
        {"both: the large one", TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT | TILE_SMALL_LIGHT_SHAFT,
         {merged({192, 0, 32, 32}, 100, 200)}},
        {"shaft without cave floor", TILE_LIGHT_SHAFT | TILE_SMALL_LIGHT_SHAFT, {}},
        {"cave floor alone", TILE_CAVE_FLOOR, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMapTile tile; // no transition bits: openings do not depend on them
        tile.flags = c.flags;
        expectPieces(run(edgePieces, tile, frameAt()), c.pieces);
    }
}

TEST(EdgePieces, DecorationsAndPlantsOnExploredTiles) {
    // At most one decoration and one plant come out, the decoration first. The plant's picture
    // depends on the amount left: anything above zero, even 0.5, shows it growing, and zero takes
    // the cell 32 further right, as in 128 to 160 for the herbs. An unexplored tile shows neither.
    const struct {
        const char* name;
        uint32_t features;
        float amount;
        bool explored;
        std::vector<Expected> pieces;
    } cases[] = {
        {"flowers", FEATURE_DECORATION_A, 0.0f, true, {merged({64, 96, 32, 32}, 100, 200)}},
        {"pebbles", FEATURE_DECORATION_B, 0.0f, true, {merged({96, 96, 32, 32}, 100, 200)}},
        {"both decorations: the flowers", FEATURE_DECORATION_A | FEATURE_DECORATION_B, 0.0f, true,
         {merged({64, 96, 32, 32}, 100, 200)}},
        {"healing herbs", FEATURE_HEALING_HERBS, 2.0f, true, {merged({128, 0, 32, 32}, 100, 200)}},
        {"picked healing herbs", FEATURE_HEALING_HERBS, 0.0f, true, {merged({160, 0, 32, 32}, 100, 200)}},
        {"spices", FEATURE_SPICES, 0.5f, true, {merged({128, 32, 32, 32}, 100, 200)}},
        {"picked spices", FEATURE_SPICES, 0.0f, true, {merged({160, 32, 32, 32}, 100, 200)}},
        {"herbs win over spices", FEATURE_HEALING_HERBS | FEATURE_SPICES, 1.0f, true,
         {merged({128, 0, 32, 32}, 100, 200)}},
        {"decoration under a plant", FEATURE_DECORATION_B | FEATURE_SPICES, 1.0f, true,
         {merged({96, 96, 32, 32}, 100, 200), merged({128, 32, 32, 32}, 100, 200)}},
        {"not yet explored", FEATURE_DECORATION_A | FEATURE_HEALING_HERBS, 1.0f, false, {}},
        {"ramp features alone draw nothing", FEATURE_RAMP_NORTH | FEATURE_RAMP_EAST, 1.0f, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMapTile tile;
        tile.land = 1;
        tile.features = c.features;
        // The first yield slot is the one that decides between a growing and a picked plant, for
        // herbs and spices alike.
        tile.yields[0].amount = c.amount;
        tile.flags = c.explored ? TILE_EXPLORED : 0;
        // Drawn as winter on purpose of the expected values: decorations and plants have no winter
        // copy, so the rectangles stay unshifted.
        expectPieces(run(edgePieces, tile, frameAt(1, true)), c.pieces);
    }
}

TEST(EdgePieces, WholeTileOrder) {
    // Table, beach and ramps come first, then the opening, then the decoration and the plant.
    SMapTile tile;
    tile.land = 1;
    tile.height = 1;
    // North edge, south edge with its beach, and a west ramp. At scale 1 the ramp sits 8 left of
    // the tile's corner and 6 below it, at (92, 206).
    tile.transitions = 0x2 | 0x8 | TRANSITION_OPEN_WEST;
    tile.flags = TILE_EXPLORED | TILE_CAVE_FLOOR | TILE_SMALL_LIGHT_SHAFT;
    tile.features = FEATURE_DECORATION_A | FEATURE_HEALING_HERBS;
    tile.yields[0].amount = 1.0f;
    expectPieces(run(edgePieces, tile, frameAt()),
                 {merged({32, 0, 32, 16}, 100, 198), merged({0, 0, 32, 16}, 100, 226),
                  merged({204, 64, 29, 16}, 100, 232), merged({64, 224, 16, 16}, 92, 206),
                  merged({192, 32, 32, 32}, 100, 200), merged({64, 96, 32, 32}, 100, 200),
                  merged({128, 0, 32, 32}, 100, 200)});
}

// ---- Pass 4: trails and ice holes ----

TEST(TrailPieces, CellsByLinkAndStageAtTheTileCentre) {
    // paths[0] holds the link bits and paths[1] to paths[4] the stages for east, south, south-west
    // and south-east. Bits and slots do not run in parallel: 0x2 is east and reads slot 1, 0x1 is
    // south and reads slot 2. The link picks the sheet column and the stage the row, (stage - 1) *
    // 32, so south-east at stage 5 is (96, 128). The position is the tile's centre, 100 + 16 at
    // scale 1 and 100 + 32 at scale 2, and the origin is the point of the cell that belongs there,
    // such as the middle of the left side for east.
    const struct {
        const char* name;
        uint8_t paths[5];
        int s;
        std::vector<Expected> pieces;
    } cases[] = {
        {"east, stage 1", {0x2, 1, 0, 0, 0}, 1, {trail({0, 0, 32, 32}, 116, 216, {0, 16})}},
        {"south, stage 2", {0x1, 0, 2, 0, 0}, 1, {trail({32, 32, 32, 32}, 116, 216, {16, 0})}},
        {"south-west, stage 3", {0x4, 0, 0, 3, 0}, 1, {trail({64, 64, 32, 32}, 116, 216, {32, 0})}},
        {"south-east, stage 5", {0x8, 0, 0, 0, 5}, 1, {trail({96, 128, 32, 32}, 116, 216, {0, 0})}},
        {"all four in order, scale 2",
         {0xF, 4, 1, 2, 3},
         2,
         {trail({0, 96, 32, 32}, 132, 232, {0, 16}), trail({32, 0, 32, 32}, 132, 232, {16, 0}),
          trail({64, 32, 32, 32}, 132, 232, {32, 0}), trail({96, 64, 32, 32}, 132, 232, {0, 0})}},
        // A stage byte outside the sheet's five rows skips only that link.
        {"stage 0 draws nothing", {0x2, 0, 0, 0, 0}, 1, {}},
        {"stage 6 draws nothing", {0x1, 0, 6, 0, 0}, 1, {}},
        {"stage 255 draws nothing", {0x8, 0, 0, 0, 255}, 1, {}},
        {"the good link of two", {0x3, 0, 1, 0, 0}, 1, {trail({32, 0, 32, 32}, 116, 216, {16, 0})}},
        {"stages without links", {0, 1, 1, 1, 1}, 1, {}},
        {"unknown link bits", {0xF0, 1, 1, 1, 1}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMapTile tile;
        tile.land = 1;
        for (int i = 0; i < 5; ++i) tile.paths[i] = c.paths[i];
        expectPieces(run(trailPieces, tile, frameAt(c.s)), c.pieces);
    }
}

// A hole needs both water and the obstacle flag. The trail is expected in all three cases, so
// neither water nor an obstacle suppresses it.
TEST(TrailPieces, IceHoleOnBlockedWaterAfterTrails) {
    const struct {
        const char* name;
        uint8_t land;
        uint16_t flags;
        bool hole;
    } cases[] = {
        {"blocked water", 0, TILE_OBSTACLE, true},
        {"open water", 0, TILE_EXPLORED, false},
        {"blocked land", 1, TILE_OBSTACLE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMapTile tile;
        tile.land = c.land;
        tile.flags = c.flags;
        tile.paths[0] = 0x2;
        tile.paths[1] = 1;
        std::vector<Expected> want = {trail({0, 0, 32, 32}, 132, 232, {0, 16})};
        // The hole is placed from the tile's corner (100, 200), unlike the trail, which hangs on
        // the centre (132, 232) at this scale.
        if (c.hole) want.push_back(merged({224, 0, 32, 32}, 100, 200));
        expectPieces(run(trailPieces, tile, frameAt(2)), want);
    }
}
