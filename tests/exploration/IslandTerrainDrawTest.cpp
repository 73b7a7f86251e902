// The fixture island's surface terrain drawn into a texture at scales 1 and 2, in summer and
// winter: every screen pixel is the sheet pixel of the last piece over it, and the pieces that
// matter (cliff and sea-level edges, the beach, a ramp, trails, an ice hole, an opening, plants)
// are where the tile's place says, with the winter copy for sea-level ground.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessGame.h"
#include "IslandFixture.h"
#include "IslandSaveFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/persistence/SaveGames.h"
#include "map/MapTile.h"
#include "world/drawing/TerrainPieces.h"

using namespace game;
using testsupport::captureStdout;
namespace fs = std::filesystem;
namespace island = testsupport::island;

namespace {

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 1152;
const sf::Color kBackground(255, 0, 255);

// The surface transition bits the terrain reads (edges, outer and inner corners) from the
// world's tiles; raised ground counts lower neighbours as water.
uint32_t surfaceTransitions(const WorldInstance& world, const SMapTile& tile) {
    if (tile.land != 1) return 0;
    auto value = [&](int dx, int dy) {
        const SMapTile* n = world.getTile(tile.x + dx, tile.y + dy);
        if (!n) return -1;
        if (tile.height >= 2 && n->height < tile.height) return 0;
        return int(n->land);
    };
    const int n = value(0, -1), s = value(0, 1), w = value(-1, 0), e = value(1, 0);
    const int nw = value(-1, -1), ne = value(1, -1), sw = value(-1, 1), se = value(1, 1);
    uint32_t bits = 0;
    if (w == 0) bits |= 0x1;
    if (n == 0) bits |= 0x2;
    if (e == 0) bits |= 0x4;
    if (s == 0) bits |= 0x8;
    if (n == 0 && w == 0) bits |= 0x10;
    if (n == 0 && e == 0) bits |= 0x20;
    if (s == 0 && w == 0) bits |= 0x40;
    if (s == 0 && e == 0) bits |= 0x80;
    if (n == 1 && w == 1 && nw == 0) bits |= 0x100;
    if (n == 1 && e == 1 && ne == 0) bits |= 0x200;
    if (s == 1 && w == 1 && sw == 0) bits |= 0x400;
    if (s == 1 && e == 1 && se == 0) bits |= 0x800;
    return bits;
}

// What the frame must show: the pieces of passes 2 to 4 laid over each other in drawing order
// on the background, each texel an s x s block, with the piece that owns each pixel.
struct ExpectedFrame {
    std::vector<TerrainPiece> pieces;
    sf::Image image;
    std::vector<int> owner; // index into pieces, -1 for the background
};

ExpectedFrame composeFrame(const std::vector<TerrainPiece>& pieces, const sf::Image sheets[2], int s) {
    ExpectedFrame frame;
    frame.pieces = pieces;
    frame.image.create(kCanvasWidth, kCanvasHeight, kBackground);
    frame.owner.assign(size_t(kCanvasWidth * kCanvasHeight), -1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const TerrainPiece& p = pieces[i];
        const sf::Image& sheet = sheets[p.image == kTerrainPathsSheet ? 0 : 1];
        for (int v = 0; v < p.rect.height; ++v)
            for (int u = 0; u < p.rect.width; ++u) {
                const sf::Color texel = sheet.getPixel(unsigned(p.rect.left + u), unsigned(p.rect.top + v));
                if (texel.a == 0) continue;
                for (int by = 0; by < s; ++by)
                    for (int bx = 0; bx < s; ++bx) {
                        const int x = p.x + (u - int(p.origin.x)) * s + bx;
                        const int y = p.y + (v - int(p.origin.y)) * s + by;
                        if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) continue;
                        frame.image.setPixel(unsigned(x), unsigned(y), texel);
                        frame.owner[size_t(y * kCanvasWidth + x)] = int(i);
                    }
            }
    }
    return frame;
}

class IslandTerrain : public testsupport::IslandSaveTest {
protected:
    void SetUp() override {
        savedScale = scaleFactor();
        IslandSaveTest::SetUp();
        copySave(island::kSaveName, DERORARIV_ISLAND_SAVE);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(load()) << output;
        // Selecting the member on load asks for the sectors around it; their loaders read the
        // save's images by relative paths, so they finish before the working folder changes.
        ASSERT_TRUE(waitForSectors());
        {
            testsupport::WorkingDirectory source(testsupport::sourceDir());
            captureStdout([&] { g.spriteManager->loadAll(false); });
        }
        ASSERT_TRUE(canvas.create(kCanvasWidth, kCanvasHeight));
    }
    void TearDown() override {
        g.world->drawTarget = nullptr;
        setScaleFactor(savedScale);
    }

    // Views the island's middle at scale s with the sectors around it loaded, and lays out the
    // tiles: the western half at sea level, the eastern half raised, and a few tiles with
    // trails, a ramp, an ice hole, an opening and plants.
    void prepare(int s, bool winter) {
        setScaleFactor(s);
        g.spriteManager->rescaleSprites();
        g.season = winter ? 3 : 0;
        const int centre = s * (32 * island::kCentre);
        g.viewport->view = sf::IntRect(centre - kCanvasWidth / 2, centre - kCanvasHeight / 2, kCanvasWidth,
                                       kCanvasHeight);
        WorldInstance& world = *g.world;
        ASSERT_TRUE(loadSectorsAround(island::kCentre, island::kCentre));
        world.update();
        ASSERT_FALSE(world.visibleTiles.empty());

        for (SMapTile* tile : world.visibleTiles) {
            tile->height = tile->land ? (tile->x <= kLastSeaLevelColumn ? 1 : 2) : 0;
            tile->features = 0;
            tile->flags = uint16_t(tile->flags & ~(TILE_OBSTACLE | TILE_CAVE_FLOOR)) | TILE_EXPLORED;
            for (uint8_t& b : tile->paths) b = 0;
        }
        for (SMapTile* tile : world.visibleTiles) tile->transitions = surfaceTransitions(world, *tile);

        at(kRampX, kRampY).transitions |= TRANSITION_OPEN_WEST; // down the cliff to the low half
        setPaths(kTrailX, kTrailY, {0x2 | 0x1, 1, 2, 0, 0});
        setPaths(kSecondTrailX, kSecondTrailY, {0x4 | 0x8, 0, 0, 3, 5});
        setPaths(kOldTrailX, kOldTrailY, {0x2, 0, 0, 0, 0}); // a stage 0 link from an old save
        at(kIceX, kIceY).flags |= TILE_OBSTACLE;
        at(kShaftX, kShaftY).flags |= TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT;
        at(kFlowersX, kFlowersY).features = FEATURE_DECORATION_A;
        at(kHerbsX, kHerbsY).features = FEATURE_HEALING_HERBS | FEATURE_SPICES;
        at(kHerbsX, kHerbsY).yields[0].amount = 0.0f;
        world.mapDrawDelegate = nullptr;
        world.drawTarget = &canvas;
    }

    SMapTile& at(int x, int y) {
        SMapTile* tile = g.world->getTile(x, y);
        EXPECT_NE(tile, nullptr) << x << "," << y;
        static SMapTile none;
        return tile ? *tile : none;
    }
    void setPaths(int x, int y, std::vector<uint8_t> bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) at(x, y).paths[i] = bytes[i];
    }

    // Draws the terrain passes, and returns the frame with what it must show.
    sf::Image drawFrame(ExpectedFrame& expected, int s, bool winter) {
        const WorldInstance& world = *g.world;
        std::vector<TerrainPiece> pieces;
        TerrainTileFrame frame;
        frame.s = s;
        frame.winter = winter;
        for (auto pass : {landPieces, edgePieces, trailPieces})
            for (const SMapTile* tile : world.visibleTiles) {
                frame.px = 32 * s * tile->x - g.viewport->view.left;
                frame.py = 32 * s * tile->y - g.viewport->view.top;
                pass(*tile, frame, pieces);
            }
        sf::Image sheets[2];
        for (int image : {kTerrainPathsSheet, kTerrainMergedSheet}) {
            SpriteRecord* record = g.spriteManager->getSprite(image, SPRITES_MAP);
            EXPECT_TRUE(record && record->texture);
            if (record && record->texture) sheets[image == kTerrainPathsSheet ? 0 : 1] = record->texture->copyToImage();
        }
        expected = composeFrame(pieces, sheets, s);

        canvas.clear(kBackground);
        g.world->frameDrawCalls = 0;
        g.world->drawSurface();
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

    // The screen point of a tile's corner plus an offset in texture pixels.
    sf::Vector2i screen(int x, int y, int dx, int dy, int s) const {
        return {32 * s * x - g.viewport->view.left + dx * s, 32 * s * y - g.viewport->view.top + dy * s};
    }

    // Tiles of the island with something of their own; the middle is (128, 128).
    static constexpr int kLastSeaLevelColumn = 128;
    static constexpr int kRampX = 129, kRampY = 127;         // raised, beside the sea-level half
    static constexpr int kBaseX = 126, kBaseY = 128;         // even column, 16510 mod 3 = 1: no detail
    static constexpr int kDetailX = 127, kDetailY = 128;     // odd column
    static constexpr int kSeaNorthX = 126, kSeaNorthY = 122; // only the north edge, at sea level
    static constexpr int kCliffNorthX = 130, kCliffNorthY = 122; // only the north edge, raised
    static constexpr int kSeaSouthX = 126, kSeaSouthY = 134; // only the south edge, at sea level
    static constexpr int kTipX = 128, kTipY = 135;           // the southern tip: both south corners
    static constexpr int kTrailX = 125, kTrailY = 129;
    static constexpr int kSecondTrailX = 127, kSecondTrailY = 125;
    static constexpr int kOldTrailX = 131, kOldTrailY = 126;
    static constexpr int kIceX = 121, kIceY = 124;               // sea west of the island
    static constexpr int kShaftX = 127, kShaftY = 131;
    static constexpr int kFlowersX = 130, kFlowersY = 130;
    static constexpr int kHerbsX = 124, kHerbsY = 126;

    sf::RenderTexture canvas;
    int savedScale = 2;
};

TEST_F(IslandTerrain, FramesShowEachPieceAtItsPlace) {
    for (int s : {1, 2})
        for (bool winter : {false, true}) {
            SCOPED_TRACE("scale " + std::to_string(s) + (winter ? " winter" : " summer"));
            prepare(s, winter);
            ExpectedFrame expected;
            const sf::Image shot = drawFrame(expected, s, winter);

            // The whole frame: the sheet's pixel of the last piece over each pixel, and the
            // background where no piece has a pixel.
            int wrong = 0;
            std::string first;
            for (unsigned y = 0; y < unsigned(kCanvasHeight); ++y)
                for (unsigned x = 0; x < unsigned(kCanvasWidth); ++x)
                    if (shot.getPixel(x, y) != expected.image.getPixel(x, y) && wrong++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y);
            EXPECT_EQ(wrong, 0) << "first at " << first;

            // Pieces that must be there, each showing some of its own pixels.
            const int W = winter ? 128 : 0;
            struct Want {
                const char* name;
                int image;
                sf::IntRect rect;
                sf::Vector2i at;
            };
            const Want wanted[] = {
                {"land base", kTerrainMergedSheet, {0, 96, 32, 32}, screen(kBaseX, kBaseY, 0, 0, s)},
                {"ground detail", kTerrainMergedSheet, {32, 96, 32, 32}, screen(kDetailX, kDetailY, 0, 0, s)},
                {"sea-level north edge", kTerrainMergedSheet, {W + 32, W, 32, 16},
                 screen(kSeaNorthX, kSeaNorthY, 0, -2, s)},
                {"cliff north edge, the same in winter", kTerrainMergedSheet, {32, 128, 32, 16},
                 screen(kCliffNorthX, kCliffNorthY, 0, -2, s)},
                {"cliff west edge toward the low half", kTerrainMergedSheet, {64, 128, 16, 32},
                 screen(kRampX, kRampY, 0, 0, s)},
                {"sea-level south edge", kTerrainMergedSheet, {W, W, 32, 16}, screen(kSeaSouthX, kSeaSouthY, 0, 26, s)},
                {"beach without corners", kTerrainMergedSheet, {204, 64, 29, 16},
                 screen(kSeaSouthX, kSeaSouthY, 0, 32, s)},
                {"beach under both corners", kTerrainMergedSheet, {192, 64, 48, 16}, screen(kTipX, kTipY, -8, 32, s)},
                {"ramp west", kTerrainMergedSheet, {64, 224, 16, 16}, screen(kRampX, kRampY, -8, 6, s)},
                {"trail east, stage 1", kTerrainPathsSheet, {0, 0, 32, 32}, screen(kTrailX, kTrailY, 16, 16, s)},
                {"trail south, stage 2", kTerrainPathsSheet, {32, 32, 32, 32}, screen(kTrailX, kTrailY, 16, 16, s)},
                {"trail south-west, stage 3", kTerrainPathsSheet, {64, 64, 32, 32},
                 screen(kSecondTrailX, kSecondTrailY, 16, 16, s)},
                {"trail south-east, stage 5", kTerrainPathsSheet, {96, 128, 32, 32},
                 screen(kSecondTrailX, kSecondTrailY, 16, 16, s)},
                {"ice hole", kTerrainMergedSheet, {224, 0, 32, 32}, screen(kIceX, kIceY, 0, 0, s)},
                {"shaft opening", kTerrainMergedSheet, {192, 0, 32, 32}, screen(kShaftX, kShaftY, 0, 0, s)},
                {"flowers", kTerrainMergedSheet, {64, 96, 32, 32}, screen(kFlowersX, kFlowersY, 0, 0, s)},
                {"picked herbs", kTerrainMergedSheet, {160, 0, 32, 32}, screen(kHerbsX, kHerbsY, 0, 0, s)},
            };
            for (const Want& want : wanted) {
                SCOPED_TRACE(want.name);
                int found = -1;
                for (size_t i = 0; i < expected.pieces.size(); ++i) {
                    const TerrainPiece& p = expected.pieces[i];
                    if (p.image == want.image && p.rect == want.rect && p.x == want.at.x && p.y == want.at.y)
                        found = int(i);
                }
                ASSERT_GE(found, 0);
                int shown = 0;
                for (size_t i = 0; i < expected.owner.size(); ++i)
                    if (expected.owner[i] == found &&
                        shot.getPixel(unsigned(i % kCanvasWidth), unsigned(i / kCanvasWidth)) ==
                            expected.image.getPixel(unsigned(i % kCanvasWidth), unsigned(i / kCanvasWidth)))
                        ++shown;
                EXPECT_GT(shown, 4 * s * s);
            }

            // The stage 0 link draws nothing, and the ice hole's pass has its own run of the
            // merged sheet between the trail cells': one call per run of one image. The land
            // bases take two calls of their own (their ground colour, their other texels)
            // before the land's other pieces.
            const sf::Vector2i old = screen(kOldTrailX, kOldTrailY, 16, 16, s);
            for (const TerrainPiece& p : expected.pieces)
                EXPECT_FALSE(p.image == kTerrainPathsSheet && p.x == old.x && p.y == old.y);
            EXPECT_EQ(g.world->frameDrawCalls, 6u) << "ground, its other texels, land pieces, edges, ice hole, trails";
        }
}

} // namespace
