// The cave level's pieces: which images, cells, places and anchors a tile's walls, puddle,
// waterfall and glow mushrooms take, and a cave frame drawn with the game's own images.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/MapTile.h"
#include "map/view/Viewport.h"
#include "world/drawing/TerrainPieces.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// One row of the case table. A row gives its leading values and leaves the rest at these defaults,
// so {} is an open floor at (4, 6). A row that needs a yield has to write out walls and features
// first.
struct CaveTile {
    uint16_t x = 4, y = 6;
    uint16_t flags = TILE_CAVE_FLOOR;
    uint32_t walls = 0;
    uint32_t features = 0;
    // The cases write it as {42, amount, 0, 0, 1}: kind 42 shows glow mushrooms, the amount picks
    // their frame, and a last number of 0 keeps them hidden.
    ResourceYield yield{};
};

// A piece as the test writes it: image, rectangle, screen point, and either the image's own
// anchor or an explicit origin.
TerrainPiece anchored(int image, int x, int y, sf::IntRect rect = {}) {
    // A rectangle of zeros stands for the whole image. The origin can stay zero because describe
    // prints "anchored" in its place when imageOrigin is set.
    return {.image = image, .rect = rect, .x = x, .y = y, .origin = {}, .imageOrigin = true};
}

// x and y name the puddle's centre, not its corner: a tile at (100, 200) has its puddle at 100 +
// 16 * 2 = 132 and 200 + 16 * 2 = 232 at scale 2. The cell starts at 32 for an even x + y and at 0
// for an odd one.
TerrainPiece puddleAt(int x, int y, int left) {
    return {.image = CAVE_IMAGE_PUDDLES,
            .rect = {left, 0, 32, 32},
            .x = x,
            .y = y,
            .origin = {16.0f, 16.0f},
            .imageOrigin = false};
}

// Gives each piece a line of text, so that two lists compare as strings, order included, and a
// failure prints both. Origins are cut to whole numbers, so a difference of less than one may not
// show.
std::string describe(const std::vector<TerrainPiece>& pieces) {
    std::string text;
    for (const TerrainPiece& p : pieces)
        text += std::to_string(p.image) + " (" + std::to_string(p.rect.left) + "," + std::to_string(p.rect.top) + "," +
                std::to_string(p.rect.width) + "," + std::to_string(p.rect.height) + ") at " + std::to_string(p.x) +
                "," + std::to_string(p.y) + (p.imageOrigin ? " anchored" : " origin " + std::to_string(int(p.origin.x)) +
                                                                            "," + std::to_string(int(p.origin.y))) +
                "\n";
    return text;
}

std::vector<TerrainPiece> piecesOf(const CaveTile& c, const TerrainTileFrame& frame) {
    SMapTile tile;
    tile.x = c.x;
    tile.y = c.y;
    tile.flags = c.flags;
    tile.transitions = c.walls;
    tile.features = c.features;
    tile.yields[0] = c.yield;
    std::vector<TerrainPiece> out;
    cavePieces(tile, frame, out);
    return out;
}

TEST(CavePieces, TilesByTheirWallsWaterAndMushrooms) {
    // Tile at screen (100, 200) at scale 1 and 2; px and py stay, the offsets scale.
    const TerrainTileFrame one{1, 100, 200, false}, two{2, 100, 200, false};
    const TerrainPiece floor = anchored(CAVE_IMAGE_FLOOR, 100, 200);
    const auto withFloor = [&](std::vector<TerrainPiece> rest) {
        rest.insert(rest.begin(), floor);
        return rest;
    };
    const struct {
        const char* name;
        // Walls hold a bit per piece: 0x1 is the top wall, 0x2 the bottom, 0x8 the right and 0x40
        // the bottom-right corner. The mushroom frame comes from the amount cut to a whole number
        // and held between 1 and 3: 2.9 gives 2 and the cell at 16, 40 gives 3 and the cell at 32,
        // 0.5 still shows the cell at 0, but exactly 0 draws none.
        CaveTile tile;
        TerrainTileFrame frame;
        // Offsets count from the tile's corner in unscaled pixels. The top wall sits 24 up, so its
        // y is 200 - 24 = 176 at scale 1 and 200 - 48 = 152 at scale 2; the top-right corner, 43
        // right and 25 up, moves from (143, 175) to (186, 150).
        std::vector<TerrainPiece> expected;
    } cases[] = {
        {"no cave floor: nothing", {4, 6, TILE_EXPLORED | TILE_LIGHT_SHAFT, 0xFF, FEATURE_CAVE_WATER, {42, 2, 0, 0, 1}},
         one, {}},
        {"open floor", {}, one, {floor}},
        {"north wall, even column", {4, 6, TILE_CAVE_FLOOR, 0x1}, one,
         withFloor({anchored(CAVE_IMAGE_TOP, 100, 176, {0, 0, 32, 32})})},
        {"north wall, odd column", {5, 6, TILE_CAVE_FLOOR, 0x1}, one,
         withFloor({anchored(CAVE_IMAGE_TOP, 100, 176, {32, 0, 32, 32})})},
        {"all eight wall pieces in order, scale 1", {4, 6, TILE_CAVE_FLOOR, 0xFF}, one,
         withFloor({anchored(CAVE_IMAGE_TOP, 100, 176, {0, 0, 32, 32}), anchored(CAVE_IMAGE_BOTTOM, 100, 216),
                    anchored(CAVE_IMAGE_LEFT, 84, 200), anchored(CAVE_IMAGE_RIGHT, 124, 200),
                    anchored(CAVE_IMAGE_TOP_RIGHT_CORNER, 143, 175), anchored(CAVE_IMAGE_TOP_LEFT_CORNER, 89, 175),
                    anchored(CAVE_IMAGE_BOTTOM_RIGHT_CORNER, 108, 207),
                    anchored(CAVE_IMAGE_BOTTOM_LEFT_CORNER, 90, 207)})},
        {"all eight wall pieces, scale 2", {4, 6, TILE_CAVE_FLOOR, 0xFF}, two,
         withFloor({anchored(CAVE_IMAGE_TOP, 100, 152, {0, 0, 32, 32}), anchored(CAVE_IMAGE_BOTTOM, 100, 232),
                    anchored(CAVE_IMAGE_LEFT, 68, 200), anchored(CAVE_IMAGE_RIGHT, 148, 200),
                    anchored(CAVE_IMAGE_TOP_RIGHT_CORNER, 186, 150), anchored(CAVE_IMAGE_TOP_LEFT_CORNER, 78, 150),
                    anchored(CAVE_IMAGE_BOTTOM_RIGHT_CORNER, 116, 214),
                    anchored(CAVE_IMAGE_BOTTOM_LEFT_CORNER, 80, 214)})},
        {"a corner alone", {4, 6, TILE_CAVE_FLOOR, 0x40}, one,
         withFloor({anchored(CAVE_IMAGE_BOTTOM_RIGHT_CORNER, 108, 207)})},
        {"puddle, x + y even", {4, 6, TILE_CAVE_FLOOR, 0, FEATURE_CAVE_WATER}, two,
         withFloor({puddleAt(132, 232, 32)})},
        {"puddle, x + y odd", {5, 6, TILE_CAVE_FLOOR, 0, FEATURE_CAVE_WATER}, two,
         withFloor({puddleAt(132, 232, 0)})},
        {"puddle under a north wall: the waterfall", {4, 7, TILE_CAVE_FLOOR, 0x1 | 0x8, FEATURE_CAVE_WATER}, two,
         withFloor({anchored(CAVE_IMAGE_TOP, 100, 152, {0, 0, 32, 32}), anchored(CAVE_IMAGE_RIGHT, 148, 200),
                    puddleAt(132, 232, 0), anchored(CAVE_IMAGE_WATERFALL, 132, 202)})},
        {"north wall without a puddle: no waterfall", {4, 6, TILE_CAVE_FLOOR, 0x1, 0}, one,
         withFloor({anchored(CAVE_IMAGE_TOP, 100, 176, {0, 0, 32, 32})})},
        {"one glow mushroom", {4, 6, TILE_CAVE_FLOOR, 0, 0, {42, 1.0f, 0, 0, 1}}, two,
         withFloor({anchored(CAVE_IMAGE_GLOW_MUSHROOM, 116, 216, {0, 0, 16, 16})})},
        {"two glow mushrooms", {4, 6, TILE_CAVE_FLOOR, 0, 0, {42, 2.9f, 0, 0, 1}}, one,
         withFloor({anchored(CAVE_IMAGE_GLOW_MUSHROOM, 108, 208, {16, 0, 16, 16})})},
        {"three glow mushrooms", {4, 6, TILE_CAVE_FLOOR, 0, 0, {42, 3.0f, 0, 0, 1}}, one,
         withFloor({anchored(CAVE_IMAGE_GLOW_MUSHROOM, 108, 208, {32, 0, 16, 16})})},
        {"many glow mushrooms keep the third frame", {4, 6, TILE_CAVE_FLOOR, 0, 0, {42, 40.0f, 0, 0, 1}}, one,
         withFloor({anchored(CAVE_IMAGE_GLOW_MUSHROOM, 108, 208, {32, 0, 16, 16})})},
        {"less than one mushroom shows the first frame", {4, 6, TILE_CAVE_FLOOR, 0, 0, {42, 0.5f, 0, 0, 1}}, one,
         withFloor({anchored(CAVE_IMAGE_GLOW_MUSHROOM, 108, 208, {0, 0, 16, 16})})},
        {"mushrooms picked", {4, 6, TILE_CAVE_FLOOR, 0, 0, {42, 0.0f, 0, 0, 1}}, one, {floor}},
        {"mushrooms not yet available", {4, 6, TILE_CAVE_FLOOR, 0, 0, {42, 2.0f, 0, 0, 0}}, one, {floor}},
        {"another yield", {4, 6, TILE_CAVE_FLOOR, 0, 0, {41, 2.0f, 0, 0, 1}}, one, {floor}},
        {"everything: walls, puddle, waterfall, mushrooms in that order",
         {3, 6, TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT, 0x1 | 0x2, FEATURE_CAVE_WATER, {42, 1.0f, 0, 0, 1}}, one,
         withFloor({anchored(CAVE_IMAGE_TOP, 100, 176, {32, 0, 32, 32}), anchored(CAVE_IMAGE_BOTTOM, 100, 216),
                    puddleAt(116, 216, 0), anchored(CAVE_IMAGE_WATERFALL, 116, 201),
                    anchored(CAVE_IMAGE_GLOW_MUSHROOM, 108, 208, {0, 0, 16, 16})})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(piecesOf(c.tile, c.frame)), describe(c.expected)) << c.name;
}

// ---- A cave frame with the game's own images ----

class CaveFrame : public ::testing::Test {
protected:
    static constexpr int kScale = 2;

    void SetUp() override {
        setScaleFactor(kScale);
        {
            // The images are loaded with the source directory as working directory. The braces end
            // this guard before the viewport and the world are made.
            testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
            game.config = new ConfigStore();
            game.spriteManager = new SpriteManager(&game);
            testsupport::captureStdout([&] { game.spriteManager->loadAll(false); });
        }
        game.viewport = new Viewport(&game, 0, 0, 640, 480, kScale);
        // With the view at the map's origin, a tile's screen corner is simply (64 * x, 64 * y), so
        // tile (7, 2) is at (448, 128). The places the tests expect rest on this.
        game.viewport->view = sf::IntRect(0, 0, 640, 480);
        world = new WorldInstance(&game);
        game.world = world;
        world->level = LEVEL_CAVE;
        ASSERT_TRUE(canvas.create(640, 480));
        world->drawTarget = &canvas;
    }
    // The scale factor outlives the fixture, so later tests get 2 again even if kScale is changed.
    void TearDown() override { setScaleFactor(2); }

    // Adds a floor tile and returns it for further changes. Tiles are allocated one by one, so the
    // reference stays good when later calls make the vector grow.
    SMapTile& caveTile(int x, int y, uint32_t walls) {
        tiles.push_back(std::make_unique<SMapTile>());
        SMapTile& tile = *tiles.back();
        tile.x = uint16_t(x);
        tile.y = uint16_t(y);
        tile.flags = TILE_CAVE_FLOOR;
        tile.transitions = walls;
        return tile;
    }

    sf::Image render() {
        world->visibleTiles.clear();
        for (auto& tile : tiles) world->visibleTiles.push_back(tile.get());
        canvas.clear(kBackground);
        world->drawCaveLevel();
        // The texture may be read only after display has finished the drawing.
        canvas.display();
        // The world's list holds bare pointers to tiles owned by the fixture, which are destroyed
        // before its game, so none is left in the list between renders.
        world->visibleTiles.clear();
        return canvas.getTexture().copyToImage();
    }

    // How many of the opaque texels of an image's rectangle (every third one) show on the
    // screen with the rectangle's top-left corner at (left, top), and how many were compared.
    struct Match {
        int matching = 0;
        int compared = 0;
    };
    // Compares source texels with the screenshot. Texels that are not fully opaque are skipped,
    // since blending mixes them with what lies beneath. An image that is not loaded gives 0 of 0,
    // which is also "equal", so compared is what tells a real match from an empty one.
    Match imageAt(const sf::Image& shot, int image, sf::IntRect rect, int left, int top) {
        SpriteRecord* record = game.spriteManager->getSprite(image, SPRITES_MAP);
        Match match;
        if (!record || !record->texture) return match;
        const sf::Image texels = record->texture->copyToImage();
        if (rect.width == 0) rect = {0, 0, int(texels.getSize().x), int(texels.getSize().y)};
        for (int j = 0; j < rect.height; j += 3)
            for (int i = 0; i < rect.width; i += 3) {
                const sf::Color texel = texels.getPixel(unsigned(rect.left + i), unsigned(rect.top + j));
                // A texel covers a block of kScale by kScale pixels, and the block's top-left
                // pixel is read: texel (3, 6) of a rectangle at (64, 80) is looked up at (70, 92).
                const int sx = left + kScale * i, sy = top + kScale * j;
                if (texel.a != 255 || sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
                ++match.compared;
                match.matching += shot.getPixel(unsigned(sx), unsigned(sy)) == texel ? 1 : 0;
            }
        return match;
    }
    sf::Vector2i imageSize(int image) {
        SpriteRecord* record = game.spriteManager->getSprite(image, SPRITES_MAP);
        return record && record->texture ? sf::Vector2i(record->texture->getSize()) : sf::Vector2i();
    }

    const sf::Color kBackground = sf::Color(255, 0, 255);
    Game game;
    WorldInstance* world = nullptr;
    std::vector<std::unique_ptr<SMapTile>> tiles;
    sf::RenderTexture canvas;
};

TEST_F(CaveFrame, PiecesLandAtTheirPlacesWithTheirAnchors) {
    // One piece per tile, tiles far apart so that no piece covers another's.
    const int s = kScale;
    // One piece hangs by its right edge and the other by its middle, so where their left edges
    // land depends on the image sizes. Without the images the places below cannot be worked out,
    // hence the fatal checks.
    const sf::Vector2i topRight = imageSize(CAVE_IMAGE_TOP_RIGHT_CORNER);
    const sf::Vector2i waterfall = imageSize(CAVE_IMAGE_WATERFALL);
    ASSERT_GT(topRight.x, 0);
    ASSERT_GT(waterfall.x, 0);
    caveTile(1, 2, 0x1);  // north wall, odd column: the right cell
    caveTile(4, 2, 0x10); // top-right corner, anchored at its top-right
    SMapTile& pool = caveTile(7, 2, 0x1);
    pool.features = FEATURE_CAVE_WATER; // x + y odd: the left cell, and the waterfall
    SMapTile& glow = caveTile(1, 5, 0);
    glow.yields[0] = {42, 2.0f, 0, 0, 1};
    caveTile(4, 5, 0x80); // bottom-left corner
    const sf::Image shot = render();

    // Each place is the tile's corner plus the scaled offset, less the scaled anchor. The
    // top-right corner of tile (4, 2) has its right edge at 256 + 86 = 342 and its top at 128 - 50
    // = 78, so its left edge is 342 less twice the image's width. The waterfall's half size is
    // rounded down before scaling.
    const struct {
        const char* name;
        int image;
        sf::IntRect rect;
        int left, top; // where the rectangle's top-left corner lands
    } expected[] = {
        {"north wall, right cell", CAVE_IMAGE_TOP, {32, 0, 32, 32}, 32 * s * 1, 32 * s * 2 - 24 * s},
        {"top-right corner", CAVE_IMAGE_TOP_RIGHT_CORNER, {}, 32 * s * 4 + 43 * s - s * topRight.x,
         32 * s * 2 - 25 * s},
        {"waterfall centred", CAVE_IMAGE_WATERFALL, {}, 32 * s * 7 + 16 * s - s * (waterfall.x / 2),
         32 * s * 2 + s - s * (waterfall.y / 2)},
        {"glow mushrooms, second frame", CAVE_IMAGE_GLOW_MUSHROOM, {16, 0, 16, 16}, 32 * s * 1 + 8 * s,
         32 * s * 5 + 8 * s},
        {"bottom-left corner", CAVE_IMAGE_BOTTOM_LEFT_CORNER, {}, 32 * s * 4 - 10 * s, 32 * s * 5 + 7 * s},
    };
    for (const auto& e : expected) {
        // Each is the last piece of its tile: every opaque texel shows.
        const Match m = imageAt(shot, e.image, e.rect, e.left, e.top);
        EXPECT_GT(m.compared, 3) << e.name;
        EXPECT_EQ(m.matching, m.compared) << e.name;
    }
    // The puddle: only the part below the waterfall shows it; its left cell sits centred on
    // the tile's middle.
    const Match puddle = imageAt(shot, CAVE_IMAGE_PUDDLES, {0, 24, 32, 8}, 32 * s * 7, 32 * s * 2 + 24 * s);
    EXPECT_EQ(puddle.matching, puddle.compared);
}

// The rock tile has all its walls, water and available mushrooms, so a bare result shows that the
// missing floor flag alone holds back every piece. The floor beside it shows that the frame was
// drawn at all.
TEST_F(CaveFrame, TilesWithoutCaveFloorLeaveTheBackground) {
    SMapTile& rock = caveTile(3, 3, 0xFF);
    rock.flags = TILE_EXPLORED;
    rock.features = FEATURE_CAVE_WATER;
    rock.yields[0] = {42, 3.0f, 0, 0, 1};
    caveTile(6, 3, 0); // a floor beside it, for contrast
    const sf::Image shot = render();
    const int s = kScale;
    int background = 0;
    // Tile (3, 3) spans 192 to 255 both ways. Steps of 4 give 16 samples a side, and all 256 have
    // to be bare.
    for (int j = 0; j < 32 * s; j += 4)
        for (int i = 0; i < 32 * s; i += 4) background += shot.getPixel(unsigned(3 * 32 * s + i), unsigned(3 * 32 * s + j)) == kBackground;
    EXPECT_EQ(background, 16 * 16);
    const Match floor = imageAt(shot, CAVE_IMAGE_FLOOR, {}, 6 * 32 * s, 3 * 32 * s);
    EXPECT_GT(floor.compared, 10);
    EXPECT_EQ(floor.matching, floor.compared);
}

} // namespace
