// The binoculars view over hand-made sector images: where the rays stop (the 24th land point,
// tall land, an unloaded sector), the silhouette's height by distance, the smoothing passes
// against a plain reading of the rules, the shadows at the distance and heading limits, what an
// open or a winter sea shows, and the view painted in runs equal pixel for pixel to the same
// view drawn rectangle by rectangle, at scales 1 and 2.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "SeaCanvas.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/view/Viewport.h"
#include "sea/Overworld.h"
#include "sea/OverworldBinoculars.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {

constexpr int kViewW = 640, kViewH = 480;
constexpr double kHalfTurnPi = 3.14159265358979323846;
const sf::Color kWaterPixel(0, 0, 0);

sf::Color landOfClass(int cls) { return sf::Color(uint8_t(4 * cls), 0, 0); }

class Binoculars : public SeaCanvas {
protected:
    void SetUp() override {
        openSea(kViewW, kViewH, 512, 256);
        useScale(1);
    }
    void TearDown() override { closeSea(); }

    void useScale(int s) {
        if (scaleFactor() != s) {
            setScaleFactor(s);
            game->spriteManager->rescaleSprites();
        }
        showView(kViewW * s, kViewH * s);
    }

    void fillLand(int x0, int x1, int y0, int y1, sf::Color colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) setPixel(x, y, colour);
    }
    // The lead ship on a tile and the view centred on it.
    void placeFleet(int tileX, int tileY, float heading) {
        const SShipRepresentation& lead = placeLead(tileX, tileY, heading);
        overworld->viewCentre = sf::Vector2f(float(int(lead.x)), float(int(lead.y)));
    }

    BinocularsColumns cast(int tx, int ty, double h, int* lookups = nullptr) {
        BinocularsColumns columns;
        std::vector<sf::Vector2i> points;
        const int made = castBinocularsRays(world, tx, ty, h, columns, points);
        if (lookups) *lookups = made;
        return columns;
    }

    std::vector<OverworldDrawItem> fillsOf(int colour) const {
        std::vector<OverworldDrawItem> found;
        for (const OverworldDrawItem& item : overworld->picture.items)
            if (item.kind == OVERWORLD_FILL && item.colour == colour) found.push_back(item);
        return found;
    }

    // The view drawn once into a canvas of the screen's size.
    sf::Image drawView(bool batched, uint32_t* calls = nullptr) {
        sf::RenderTexture canvas;
        const int s = scaleFactor();
        EXPECT_TRUE(canvas.create(unsigned(kViewW * s), unsigned(kViewH * s)));
        canvas.clear(sf::Color::Magenta);
        overworld->picture.clear();
        overworld->frameDrawCalls = 0;
        overworld->batchedDrawing = batched;
        overworld->drawBinocularsView(canvas);
        canvas.display();
        if (calls) *calls = overworld->frameDrawCalls;
        return canvas.getTexture().copyToImage();
    }
};

// Heading 90 points the middle ray (k = 150) due east: the fan runs from 8 degrees north of east
// to 8 south of it. The ship lies at (100, 64) in sector (0, 0); sector (1, 0) starts at x 128.
TEST_F(Binoculars, RaysStopAtTheTwentyFourthLandPointAtTallLandAndAtAnUnloadedSector) {
    imageSector(0, 0);
    imageSector(1, 0);
    struct Case {
        const char* what;
        int x0, x1, cls;
        int lookups; // 300 rays: one sector each, or two when the ray goes on into (1, 0)
    };
    const Case cases[] = {
        {"27 land columns: the 24th point ends the ray before the next sector", 101, 127, 1, 300},
        {"10 land columns: the ray goes on into the next sector", 101, 110, 1, 600},
        {"tall land ends the ray at once", 101, 110, 4, 300},
        {"class 3 does not", 101, 110, 3, 600},
    };
    for (const Case& c : cases) {
        fillLand(0, 255, 0, 127, kWaterPixel);
        fillLand(c.x0, c.x1, 40, 90, landOfClass(c.cls));
        int lookups = 0;
        const BinocularsColumns columns = cast(100, 64, 90.0, &lookups);
        EXPECT_EQ(lookups, c.lookups) << c.what;
        for (int k = 0; k < kBinocularsColumns; ++k) ASSERT_GT(columns.heights[size_t(k)], 0) << c.what << " ray " << k;
        EXPECT_DOUBLE_EQ(columns.distances[150], 1.0) << c.what;
    }

    // Land beyond a sector that is not loaded is not seen.
    fillLand(0, 255, 0, 127, kWaterPixel);
    fillLand(140, 150, 40, 90, landOfClass(2));
    EXPECT_GT(cast(100, 64, 90.0).heights[150], 0);
    world->getSector(1, 0)->image = sf::Image(); // listed, its image not yet moved in
    const BinocularsColumns blind = cast(100, 64, 90.0);
    for (int k = 0; k < kBinocularsColumns; ++k) EXPECT_EQ(blind.heights[size_t(k)], 0) << k;
}

TEST_F(Binoculars, SilhouetteHeightFollowsTheFirstLandsDistance) {
    imageSector(0, 0);
    imageSector(1, 0);
    // Land from x 140 on: the middle ray meets it 40 tiles out.
    fillLand(140, 255, 0, 127, landOfClass(1));
    BinocularsColumns columns = cast(100, 64, 90.0);
    EXPECT_DOUBLE_EQ(columns.distances[150], 40.0);
    // 2 x (90 + 150 + 18 x 180) = 6960 degrees, 120 past a whole turn: 7 sin 120 = 6.06, and
    // trunc(25 x (1 - 40/60)) = 8, so 8 x trunc(14.06).
    EXPECT_EQ(columns.heights[150], 8 * 14);

    // 60 tiles or more: the sine alone, at least 8 before smoothing.
    fillLand(0, 255, 0, 127, kWaterPixel);
    fillLand(160, 255, 0, 127, landOfClass(1));
    fillLand(0, 127, 0, 127, kWaterPixel);
    columns = cast(100, 64, 90.0);
    for (int k = 0; k < kBinocularsColumns; ++k) {
        if (columns.distances[size_t(k)] == 0.0) continue;
        ASSERT_GE(columns.distances[size_t(k)], 60.0);
        const double sine = 7.0 * std::sin(2.0 * (90 + k + (k / 8) * (k + 30)) * kHalfTurnPi / 180.0);
        const int expected = 8 * int(sine);
        EXPECT_EQ(columns.heights[size_t(k)], expected < 1 ? 8 : expected) << k;
    }
}

TEST_F(Binoculars, PointsPastTheEdgeAreLookedUpWithoutALine) {
    imageSector(0, 0);
    BinocularsColumns columns;
    std::vector<sf::Vector2i> points;
    int lookups = 0;
    // From (2, 2) heading north-west every ray leaves the world within a few tiles.
    const std::string out = testsupport::captureStdout([&] { lookups = castBinocularsRays(world, 2, 2, 315.0, columns, points); });
    // Every ray leaves the world each frame near the edge: that is no fault to report.
    EXPECT_EQ(out.find("bad coords"), std::string::npos) << out;
    // Each ray looks its negative sector up (and finds nothing listed), once per change.
    EXPECT_GE(lookups, 600);
    for (int k = 0; k < kBinocularsColumns; ++k) EXPECT_EQ(columns.heights[size_t(k)], 0);
}

// The smoothing passes read plainly: every pass walks the columns left to right and each new
// value is read by the columns after it.
std::array<int, kBinocularsColumns> plainHeightSmoothing(std::array<int, kBinocularsColumns> h) {
    for (int pass = 0; pass < 4; ++pass)
        for (int k = 0; k < 300; ++k)
            if (h[k] != 0) {
                const int left = k == 0 ? 0 : h[k - 1], right = k == 299 ? 0 : h[k + 1];
                const int mean = (left + right) / 2;
                h[k] = mean < 8 ? 8 : mean;
            }
    return h;
}
std::array<double, kBinocularsColumns> plainShadowSmoothing(std::array<double, kBinocularsColumns> v) {
    for (int pass = 0; pass < 12; ++pass)
        for (int k = 0; k < 300; ++k)
            if (v[k] != 0.0) {
                double sum = 0.0;
                int n = 0;
                for (int i = k - 4; i <= k + 4; ++i)
                    if (i >= 0 && i < 300) {
                        sum += v[i];
                        ++n;
                    }
                v[k] = sum / n < 1.0 ? 1.0 : sum / n;
            }
    return v;
}

TEST_F(Binoculars, SmoothingMatchesAPlainReadingOfItsPasses) {
    std::array<int, kBinocularsColumns> heights{};
    std::array<double, kBinocularsColumns> shadows{};
    for (int k = 0; k < 300; ++k) {
        const bool land = (k * 37) % 11 < 7 && k % 50 > 3;
        heights[size_t(k)] = land ? 8 * ((k * 13) % 30 + 1) : 0;
        shadows[size_t(k)] = land ? ((k * 7) % 19) * 1.75 - 6.0 : 0.0;
    }
    heights[0] = 64;
    heights[299] = 200;
    std::array<int, kBinocularsColumns> h = heights;
    smoothBinocularsHeights(h);
    EXPECT_EQ(h, plainHeightSmoothing(heights));
    std::array<double, kBinocularsColumns> v = shadows;
    smoothBinocularsShadows(v);
    EXPECT_EQ(v, plainShadowSmoothing(shadows));

    // A single land ray between empty ones keeps the floor height.
    std::array<int, kBinocularsColumns> single{};
    single[100] = 160;
    smoothBinocularsHeights(single);
    EXPECT_EQ(single[100], 8);
    EXPECT_EQ(single[99], 0);
}

TEST_F(Binoculars, ShadowsByDistanceAndByTheColumnsBearing) {
    struct Case {
        const char* what;
        double distance;
        int height; // before the eighths
        int hInt, scale;
        double expected;
    };
    const double ln10 = std::log(10.0);
    const Case cases[] = {
        {"19 tiles: the logarithm is 0", 19.0, 128, 0, 1, -0.54 * 16},
        {"19.5 tiles: a negative logarithm counts 0", 19.5, 128, 0, 1, -0.54 * 16},
        {"20 tiles: the far rule", 20.0, 128, 0, 1, 0.6 * 16},
        {"no land distance: the far rule", 0.0, 128, 0, 1, 0.6 * 16},
        {"10 tiles", 10.0, 128, 0, 1, 1.25 * ln10 * ln10 - 0.54 * 16},
        {"10 tiles at scale 2", 10.0, 128, 0, 2, 1.25 * ln10 * ln10 - 0.54 * 8},
        {"10 tiles at scale 3: whole eighths by the scale", 10.0, 128, 0, 3, 1.25 * ln10 * ln10 - 0.54 * 5},
        {"bearing 14: g mod 30 below 15", 30.0, 128, 14, 1, 0.6 * 16},
        {"bearing 15: three and a half times", 30.0, 128, 15, 1, 3.5 * 0.6 * 16},
        {"bearing 44: 14 again", 30.0, 128, 44, 1, 0.6 * 16},
        {"bearing 45: 15 again", 30.0, 128, 45, 1, 3.5 * 0.6 * 16},
    };
    for (const Case& c : cases) {
        BinocularsColumns columns;
        columns.heights[0] = c.height;
        columns.distances[0] = c.distance;
        shadeBinocularsColumns(columns, c.hInt, c.scale);
        EXPECT_EQ(columns.heights[0], c.height / 8) << c.what;
        EXPECT_NEAR(columns.shadows[0], c.expected, 1e-9) << c.what;
    }
    // g counts the column's sixteenth of the fan: column 282 lies 15 degrees right of column 0.
    BinocularsColumns columns;
    columns.heights[281] = columns.heights[282] = 80;
    columns.distances[281] = columns.distances[282] = 30.0;
    shadeBinocularsColumns(columns, 0, 1);
    EXPECT_DOUBLE_EQ(columns.shadows[281], 0.6 * 10);
    EXPECT_DOUBLE_EQ(columns.shadows[282], 3.5 * 0.6 * 10);
}

TEST_F(Binoculars, OpenSeaShowsSeaSkyAndGlareOnly) {
    for (int sx = 0; sx < 2; ++sx) imageSector(sx, 0);
    placeFleet(100, 64, 90.0f);
    overworld->seaPhases[0] = 30.0f;
    overworld->seaPhases[1] = 90.0f;
    drawView(true);
    const int s = 1, cx = kViewW / 2, cyBase = kViewH / 2 + 24 * s, panelTop = cyBase + 5 * s;
    ASSERT_EQ(fillsOf(2).size(), 1u);
    EXPECT_EQ(fillsOf(2)[0].rect, sf::IntRect(cx - 150, panelTop, 300, 150));
    ASSERT_EQ(fillsOf(0).size(), 1u);
    EXPECT_EQ(fillsOf(0)[0].rect, sf::IntRect(cx - 150, panelTop - 150, 300, 150));
    EXPECT_TRUE(fillsOf(1).empty());
    EXPECT_EQ(spritesOf(SPRITES_MAP, 26).size(), 9u);
    EXPECT_EQ(spritesOf(SPRITES_MAP, 44).size(), 9u);
    ASSERT_EQ(spritesOf(SPRITES_BINOCULARS, BINOCULARS_IMAGE_SKY_GRADIENT).size(), 1u);
    EXPECT_EQ(spritesOf(SPRITES_BINOCULARS, BINOCULARS_IMAGE_SKY_GRADIENT)[0].position, sf::Vector2f(cx, panelTop - 14));
    ASSERT_EQ(spritesOf(SPRITES_BINOCULARS, BINOCULARS_IMAGE_GLARE).size(), 1u);
    EXPECT_EQ(spritesOf(SPRITES_BINOCULARS, BINOCULARS_IMAGE_GLARE)[0].position, sf::Vector2f(cx + 98, cyBase - 104));
    EXPECT_EQ(overworld->picture.items.size(), 22u);
    // The phases move on outside winter.
    EXPECT_FLOAT_EQ(overworld->seaPhases[0], 40.0f);
    EXPECT_FLOAT_EQ(overworld->seaPhases[1], 95.0f);

    // Without a lead ship the same, whatever land lies about.
    fillLand(110, 127, 0, 127, landOfClass(2));
    overworld->ships.clear();
    drawView(true);
    EXPECT_EQ(overworld->picture.items.size(), 22u);
}

TEST_F(Binoculars, InWinterTheSeaStandsStillInColourOne) {
    for (int sx = 0; sx < 2; ++sx) imageSector(sx, 0);
    fillLand(115, 140, 30, 100, landOfClass(2));
    placeFleet(100, 64, 90.0f);
    game->season = 3;
    overworld->seaPhases[0] = 30.0f;
    overworld->seaPhases[1] = 90.0f;
    drawView(true);
    EXPECT_FLOAT_EQ(overworld->seaPhases[0], 30.0f);
    EXPECT_FLOAT_EQ(overworld->seaPhases[1], 90.0f);
    EXPECT_TRUE(fillsOf(2).empty() || fillsOf(2)[0].rect.width < 300);
    bool seaInOne = false;
    for (const OverworldDrawItem& fill : fillsOf(1)) seaInOne |= fill.rect.width == 300 && fill.rect.height == 150;
    EXPECT_TRUE(seaInOne);
    EXPECT_EQ(spritesOf(SPRITES_MAP, 24).size(), 9u);
    EXPECT_TRUE(spritesOf(SPRITES_MAP, 26).empty());
    EXPECT_TRUE(spritesOf(SPRITES_BINOCULARS, BINOCULARS_IMAGE_SHADOW_DITHER).empty());
    EXPECT_FALSE(spritesOf(SPRITES_BINOCULARS, BINOCULARS_IMAGE_SHADOW_DITHER_WINTER).empty());
}

// A near coast with trees and far hills: batched runs show what the rectangles drawn one by one
// in their order show.
class BinocularsPainting : public Binoculars, public ::testing::WithParamInterface<int> {};

TEST_P(BinocularsPainting, RunsEqualTheViewDrawnRectangleByRectangle) {
    useScale(GetParam());
    for (int sx = 0; sx < 2; ++sx) imageSector(sx, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 108; x < 256; ++x) {
            const bool near = x >= 124 + (y * 7) % 5 && y > 40 && y < 88;
            const bool far = x >= 150 + (y % 13);
            if (near || far) setPixel(x, y, landOfClass(1 + (x + y) % 3));
        }
    for (float heading : {90.0f, 97.0f}) {
        placeFleet(100, 64, heading);
        for (int season : {1, 3}) {
            game->season = season;
            overworld->seaPhases[0] = 33.0f;
            overworld->seaPhases[1] = 71.0f;
            uint32_t batchedCalls = 0, singleCalls = 0;
            const sf::Image batched = drawView(true, &batchedCalls);
            ASSERT_FALSE(spritesOf(SPRITES_BINOCULARS, BINOCULARS_IMAGE_TREES).empty()) << heading;
            overworld->seaPhases[0] = 33.0f;
            overworld->seaPhases[1] = 71.0f;
            const sf::Image single = drawView(false, &singleCalls);
            int differing = 0, covered = 0;
            for (unsigned y = 0; y < batched.getSize().y; ++y)
                for (unsigned x = 0; x < batched.getSize().x; ++x) {
                    differing += batched.getPixel(x, y) != single.getPixel(x, y);
                    covered += batched.getPixel(x, y) != sf::Color::Magenta;
                }
            EXPECT_EQ(differing, 0) << "heading " << heading << " season " << season << " scale " << GetParam();
            EXPECT_GT(covered, 300 * 250) << heading;
            EXPECT_LT(batchedCalls * 10, singleCalls) << heading;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, BinocularsPainting, ::testing::Values(1, 2));

} // namespace
