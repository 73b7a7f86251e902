// The generated map, object and sea pictures must have the sizes and frames the drawing code
// cuts out of them; an empty frame or a sheet of the wrong size shows as a hole in the game.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string dataPath(const std::string& relative) { return std::string(DERORARIV_SOURCE_DIR) + "/data/" + relative; }

bool load(sf::Image& image, const std::string& relative) { return image.loadFromFile(dataPath(relative)); }

bool hasOpaquePixel(const sf::Image& image, int l, int t, int w, int h) {
    for (int y = t; y < t + h; ++y)
        for (int x = l; x < l + w; ++x)
            if (x >= 0 && y >= 0 && x < static_cast<int>(image.getSize().x) && y < static_cast<int>(image.getSize().y) &&
                image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a == 255)
                return true;
    return false;
}

struct SheetCase {
    const char* path;
    unsigned width, height;
    unsigned frameWidth, frameHeight; // every frame of this size must show something
};

class SheetLayout : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetLayout, HasTheSizeAndNoEmptyFrame) {
    const SheetCase& c = GetParam();
    sf::Image image;
    ASSERT_TRUE(load(image, c.path)) << c.path;
    EXPECT_EQ(image.getSize().x, c.width) << c.path;
    EXPECT_EQ(image.getSize().y, c.height) << c.path;
    for (unsigned y = 0; y + c.frameHeight <= c.height; y += c.frameHeight)
        for (unsigned x = 0; x + c.frameWidth <= c.width; x += c.frameWidth) {
            // the animal sheets hold their dead frame alone in the second row
            bool animalRow2 = y > 0 && std::string(c.path).rfind("animals/", 0) == 0;
            if (animalRow2 && x > 0) continue;
            EXPECT_TRUE(hasOpaquePixel(image, static_cast<int>(x), static_cast<int>(y), static_cast<int>(c.frameWidth),
                                       static_cast<int>(c.frameHeight)))
                << c.path << " frame at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetLayout,
    ::testing::Values(SheetCase{"characters/scout.png", 144, 16, 16, 16}, SheetCase{"characters/soldier.png", 144, 16, 16, 16},
                      SheetCase{"characters/scholar.png", 144, 16, 16, 16}, SheetCase{"characters/hunter.png", 144, 16, 16, 16},
                      SheetCase{"characters/craftsman.png", 144, 16, 16, 16}, SheetCase{"characters/vuriri.png", 144, 16, 16, 16},
                      SheetCase{"animals/bear/bear.png", 192, 48, 24, 24}, SheetCase{"animals/wolf/wolf.png", 192, 20, 24, 10},
                      SheetCase{"objects/camp/campfire.png", 25, 8, 5, 8}, SheetCase{"objects/flag_animset.png", 24, 5, 6, 5},
                      SheetCase{"characters/swim_ripple_animation.png", 48, 16, 16, 16},
                      SheetCase{"map/caves/spider_anim.png", 32, 16, 16, 16}, SheetCase{"map/caves/glowmushroom.png", 48, 16, 16, 16},
                      SheetCase{"map/caves/staglamite.png", 64, 32, 32, 32}, SheetCase{"map/caves/mossrock.png", 48, 24, 24, 24},
                      SheetCase{"map/caves/puddles.png", 64, 32, 32, 32}, SheetCase{"map/caves/top.png", 64, 32, 32, 32},
                      SheetCase{"overworld/ship.png", 88, 16, 11, 16}, SheetCase{"overworld/town1.png", 128, 32, 64, 32},
                      SheetCase{"worldmap/town.png", 45, 15, 15, 15}, SheetCase{"particles/snowflake.png", 2, 1, 1, 1},
                      SheetCase{"map/tree-single.png", 96, 48, 32, 48}, SheetCase{"map/pinetree_1.png", 72, 48, 24, 48}),
    [](const ::testing::TestParamInfo<SheetCase>& info) {
        std::string name = info.param.path;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The rope hangs in one of four views, cut from one sheet by the direction of the lower tile.
TEST(RopeViews, EachDirectionHasItsViewInTheSheet) {
    sf::Image ropes;
    ASSERT_TRUE(load(ropes, "map/ropes.png"));
    EXPECT_EQ(ropes.getSize(), sf::Vector2u(36, 18));
    struct View { const char* direction; int l, t, w, h; };
    for (const View& v : {View{"down", 0, 0, 6, 18}, View{"up", 5, 0, 4, 18}, View{"right", 10, 0, 13, 18},
                          View{"left", 23, 0, 13, 18}})
        EXPECT_TRUE(hasOpaquePixel(ropes, v.l, v.t, v.w, v.h)) << v.direction;
}

// Every rectangle the terrain drawing reads from the atlas, summer and winter copies included.
TEST(TerrainAtlas, EveryPieceTheTerrainDrawsHasContent) {
    sf::Image atlas;
    ASSERT_TRUE(load(atlas, "map/mergedtiles.png"));
    EXPECT_EQ(atlas.getSize(), sf::Vector2u(256, 256));
    struct Rect { int l, t, w, h; };
    std::vector<Rect> pieces = {{0, 96, 32, 32},   {32, 96, 32, 32},  {64, 96, 32, 32},  {96, 96, 32, 32},  {128, 0, 32, 32},
                                {160, 0, 32, 32},  {128, 32, 32, 32}, {160, 32, 32, 32}, {192, 0, 32, 32},  {192, 32, 32, 32},
                                {224, 0, 32, 32},  {208, 96, 16, 32}, {192, 96, 16, 32}, {192, 64, 48, 16}, {204, 64, 29, 16},
                                {64, 128, 16, 32}, {96, 128, 17, 32}, {32, 128, 32, 16}, {0, 128, 32, 16},  {64, 192, 16, 16},
                                {0, 192, 18, 18},  {96, 192, 16, 16}, {32, 192, 16, 16}, {64, 160, 17, 15}, {0, 160, 17, 15},
                                {96, 160, 16, 16}, {32, 160, 16, 16}, {96, 224, 16, 16}, {32, 224, 16, 16}, {0, 224, 16, 16},
                                {64, 224, 16, 16}};
    for (int W : {0, 128}) {
        std::vector<Rect> sea = {{W + 64, W, 16, 32},      {W + 96, W, 17, 32},      {W + 32, W, 32, 16},
                                 {W, W, 32, 16},           {W + 64, W + 64, 16, 16}, {W, W + 64, 17, 17},
                                 {W + 96, W + 64, 16, 16}, {W + 32, W + 64, 16, 16}, {W + 64, W + 32, 16, 16},
                                 {W, W + 32, 16, 16},      {W + 96, W + 32, 16, 16}, {W + 32, W + 32, 16, 16}};
        pieces.insert(pieces.end(), sea.begin(), sea.end());
    }
    for (const Rect& r : pieces)
        EXPECT_TRUE(hasOpaquePixel(atlas, r.l, r.t, r.w, r.h)) << "piece " << r.l << "," << r.t << " " << r.w << "x" << r.h;
}

TEST(TerrainAtlas, TrailSheetHasEveryDirectionForEveryStage) {
    sf::Image paths;
    ASSERT_TRUE(load(paths, "map/paths.png"));
    ASSERT_EQ(paths.getSize().x, 128u);
    ASSERT_GE(paths.getSize().y, 160u); // stages 1 to 5
    for (int stage = 1; stage <= 5; ++stage)
        for (int column = 0; column < 4; ++column)
            EXPECT_TRUE(hasOpaquePixel(paths, column * 32, (stage - 1) * 32, 32, 32)) << "stage " << stage << " column " << column;
}

// The world generator finds the three towns by their exact reds, one pixel each.
TEST(WorldSources, TownMapMarksEachTownOnce) {
    sf::Image towns;
    ASSERT_TRUE(load(towns, "map/world/townsmap.png"));
    int found[3] = {0, 0, 0};
    for (unsigned y = 0; y < towns.getSize().y; ++y)
        for (unsigned x = 0; x < towns.getSize().x; ++x) {
            sf::Color c = towns.getPixel(x, y);
            if (c.a != 0 && c.g == 0 && c.b == 0 && c.r >= 253) ++found[255 - c.r];
        }
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(found[1], 1);
    EXPECT_EQ(found[2], 1);
}

// The town map is pasted against the world's west edge with its last row one above the bottom:
// a ship sailing out of a town (towns 0 and 2 eastward from tile x + 4, town 1 westward from
// x - 3) has 90 tiles or more of sea before the west or the bottom edge turns her back, as far
// as a ship of the first sail level runs in ten seconds on her fastest course.
TEST(WorldSources, ShipsSailingOutOfATownAreFarFromTheWorldsEdges) {
    sf::Image towns;
    ASSERT_TRUE(load(towns, "map/world/townsmap.png"));
    const int h = int(towns.getSize().y);
    int found = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < int(towns.getSize().x); ++x) {
            const sf::Color c = towns.getPixel(unsigned(x), unsigned(y));
            if (c.a == 0 || c.g != 0 || c.b != 0 || c.r < 253) continue;
            ++found;
            const int departureX = c.r == 254 ? x - 3 : x + 4;
            EXPECT_GE(departureX, 90) << "town " << 255 - c.r << " at (" << x << ", " << y << ")";
            // Rows below the town in the map, and the one below the map, down to the last row.
            EXPECT_GE(h - y, 90) << "town " << 255 - c.r << " at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(found, 3);
}

// A quick game enters at the world's middle column, 20 tiles above the bottom: start-area pixel
// (32, 20). It must be water (red 255) joined to the bottom row, where the start area meets the
// open sea, or the party starts on land or in a closed pond.
TEST(WorldSources, StartAreaOpensAWaterWayFromTheEntryToTheBottom) {
    sf::Image area;
    ASSERT_TRUE(load(area, "map/world/quickgame_startarea.png"));
    ASSERT_EQ(area.getSize().x, 64u);
    ASSERT_EQ(area.getSize().y, 40u);
    const int w = 64, h = 40;
    auto water = [&](int x, int y) { return area.getPixel(unsigned(x), unsigned(y)).r == 255; };
    ASSERT_TRUE(water(32, 20));
    std::vector<bool> seen(size_t(w * h), false);
    std::vector<std::pair<int, int>> open{{32, 20}};
    seen[20 * w + 32] = true;
    bool reachesBottom = false;
    while (!open.empty()) {
        auto [x, y] = open.back();
        open.pop_back();
        reachesBottom = reachesBottom || y == h - 1;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            const int nx = x + step[0], ny = y + step[1];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[size_t(ny * w + nx)] || !water(nx, ny)) continue;
            seen[size_t(ny * w + nx)] = true;
            open.push_back({nx, ny});
        }
    }
    EXPECT_TRUE(reachesBottom);
    // The cove is still a cove: land remains on both sides of the entry.
    EXPECT_FALSE(water(12, 20));
    EXPECT_FALSE(water(52, 20));
}

TEST(WorldSources, LakeStampsAreSmallBlobsOfWater) {
    for (int i = 1; i <= 9; ++i) {
        sf::Image stamp;
        std::string path = "map/waterstamps/" + std::to_string(i) + ".png";
        ASSERT_TRUE(load(stamp, path)) << path;
        EXPECT_LE(stamp.getSize().x, 32u);
        EXPECT_LE(stamp.getSize().y, 32u);
        EXPECT_TRUE(hasOpaquePixel(stamp, 0, 0, 32, 32)) << path;
    }
}

// The six settlers' trades show in their outlines, not only in their colours, so that a player
// tells them apart under any palette: any two sheets differ in shape in every frame, the
// swimmer's head included, and every walker still stands on the bottom row of its frame.
TEST(SettlerSheets, TradesDifferInOutlineAndStandOnTheFrameBottom) {
    const char* trades[] = {"scout", "soldier", "scholar", "hunter", "craftsman", "vuriri"};
    std::vector<sf::Image> sheets(std::size(trades));
    for (size_t i = 0; i < sheets.size(); ++i)
        ASSERT_TRUE(load(sheets[i], std::string("characters/") + trades[i] + ".png")) << trades[i];
    auto solid = [](const sf::Image& image, unsigned x, unsigned y) { return image.getPixel(x, y).a == 255; };
    for (unsigned frame = 0; frame < 9; ++frame) {
        for (size_t i = 0; i < sheets.size(); ++i)
            for (size_t j = i + 1; j < sheets.size(); ++j) {
                int differing = 0;
                for (unsigned y = 0; y < 16; ++y)
                    for (unsigned x = frame * 16; x < frame * 16 + 16; ++x)
                        differing += solid(sheets[i], x, y) != solid(sheets[j], x, y);
                EXPECT_GE(differing, 6) << trades[i] << " and " << trades[j] << " share an outline in frame " << frame;
            }
        if (frame == 8) continue; // the swimmer floats
        for (size_t i = 0; i < sheets.size(); ++i)
            EXPECT_TRUE(hasOpaquePixel(sheets[i], static_cast<int>(frame * 16), 15, 16, 1)) << trades[i] << " frame " << frame;
    }
}

} // namespace
