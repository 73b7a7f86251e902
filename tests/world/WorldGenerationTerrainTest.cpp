#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/random/ThreadRandom.h"
#include "TestSupport.h"
#include "world/generation/WorldGeneration.h"

using namespace game;

namespace {

GenerationArguments terrainArguments(int width, int height, uint8_t scripted = 0, float amplitude = 0.0f,
                                     float threshold = 0.0f) {
    GenerationArguments a;
    a.width = uint16_t(width);
    a.height = uint16_t(height);
    a.scripted = scripted;
    a.perlinAmplitude = amplitude;
    a.perlinThreshold = threshold;
    return a;
}

// A small hand-made world: a noise map the test fills and the generation run that reads it.
struct TerrainWorld {
    std::vector<float> noise;
    WorldGeneration gen;

    explicit TerrainWorld(const GenerationArguments& a, float fill = 0.0f)
        : noise(size_t(a.width) * a.height, fill), gen(a, noise.data(), "", "", nullptr) {}
    TerrainWorld(int width, int height, float fill = 0.0f) : TerrainWorld(terrainArguments(width, height), fill) {}

    float& at(int x, int y) { return noise[size_t(y) * gen.width + size_t(x)]; }
    void fill(uint8_t r, uint8_t g = 0) {
        for (sf::Color& p : gen.world) p = sf::Color(r, g, 0, 128);
    }
    void setR(int x, int y, uint8_t r) {
        sf::Color p = gen.getWorldPixel(x, y);
        p.r = r;
        gen.setWorldPixel(x, y, p);
    }
    std::vector<std::pair<int, int>> contourTiles() const {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < gen.height; ++y)
            for (int x = 0; x < gen.width; ++x)
                if (gen.isContour(x, y)) out.emplace_back(x, y);
        return out;
    }
};

// The draws the generation thread would make after threadSrand(seed).
std::vector<int> drawsFrom(unsigned seed, int count) {
    threadSrand(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(threadRand());
    threadSrand(seed);
    return out;
}

// How many numbers `step` drew, seeded with `seed`: where the following draws resume the
// reference sequence.
template <typename Step>
int drawsMadeBy(unsigned seed, Step step) {
    const std::vector<int> reference = drawsFrom(seed, 64);
    step();
    std::vector<int> next;
    for (int i = 0; i < 4; ++i) next.push_back(threadRand());
    for (int used = 0; used + 4 <= int(reference.size()); ++used)
        if (std::equal(next.begin(), next.end(), reference.begin() + used)) return used;
    return -1;
}

bool isLand(const WorldGeneration& gen, int x, int y) {
    const sf::Color p = gen.getWorldPixel(x, y);
    return p.r == 4 && p.a == 128;
}

} // namespace

// ---- pass 0: land, contours, trees, river sources ---------------------------------------

TEST(TerrainClassification, LandFollowsTheTileAndCoarseValues) {
    // Tile (5, 5) of an 8 × 8 world takes its coarse value from tile (1, 1). A scripted world
    // (amplitude 20 × threshold 0.5 = 10) has its own tile bounds and the same coarse ones.
    struct Case {
        bool scripted;
        float v, w;
        bool land;
    };
    const Case cases[] = {
        {false, 3.7f, 0.0f, true},     {false, 3.69f, 0.0f, false},    {false, 13.19f, 0.0f, true},
        {false, 13.2f, 0.0f, false},   {false, 13.2f, 14.0f, true},    {false, 17.69f, 0.0f, false},
        {false, 17.7f, 0.0f, true},    {false, -14.3f, 0.0f, false},   {false, -14.3f, -11.91f, true},
        {false, -14.31f, 0.0f, true},  {false, 0.0f, 13.99f, false},   {false, 0.0f, -11.9f, false},
        {false, -3.0f, 14.0f, true},   {false, 16.0f, 20.0f, true},
        {true, 10.0f, 0.0f, true},     {true, -10.0f, 0.0f, true},     {true, 9.99f, 0.0f, false},
        {true, -9.99f, 0.0f, false},   {true, 9.99f, 14.0f, true},     {true, 9.99f, -12.0f, true},
        {true, 5.0f, 0.0f, false},     {true, 25.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        TerrainWorld t(terrainArguments(8, 8, c.scripted ? 1 : 0, 20.0f, 0.5f));
        t.at(5, 5) = c.v;
        t.at(1, 1) = c.w;
        t.gen.classifyTile(5, 5);
        EXPECT_EQ(isLand(t.gen, 5, 5), c.land) << "scripted " << c.scripted << " v " << c.v << " w " << c.w;
        if (!c.land) EXPECT_EQ(t.gen.getWorldPixel(5, 5), kWaterColor) << "v " << c.v;
    }
}

TEST(TerrainClassification, ContourCandidateIsPaintedAtItsThreeMirrorsOnly) {
    TerrainWorld t(16, 12);
    t.at(5, 6) = 9.1f;
    t.at(1, 1) = 9.6f; // |w − v| = 0.5
    t.gen.classifyTile(5, 6);
    const std::vector<std::pair<int, int>> expected = {{13, 0}, {5, 5}, {10, 6}};
    EXPECT_EQ(t.contourTiles(), expected);
    EXPECT_FALSE(t.gen.isContour(5, 6));
}

TEST(TerrainClassification, ContourBandsAreClosedAndNeedCloseCoarseValue) {
    struct Case {
        float v, w;
        bool candidate;
    };
    const Case cases[] = {
        // every band's two ends, with w = v
        {9.0f, 9.0f, true}, {9.2f, 9.2f, true}, {7.0f, 7.0f, true}, {7.2f, 7.2f, true},
        {11.7f, 11.7f, true}, {11.9f, 11.9f, true}, {15.0f, 15.0f, true}, {15.22f, 15.22f, true},
        {5.0f, 5.0f, true}, {5.2f, 5.2f, true}, {2.2f, 2.2f, true}, {2.4f, 2.4f, true},
        {0.0f, 0.0f, true}, {0.2f, 0.2f, true}, {-2.8f, -2.8f, true}, {-2.6f, -2.6f, true},
        {-6.8f, -6.8f, true}, {-6.6f, -6.6f, true}, {-9.7f, -9.7f, true}, {-9.5f, -9.5f, true},
        {-12.7f, -12.7f, true}, {-12.5f, -12.5f, true}, {-16.5f, -16.5f, true}, {-16.25f, -16.25f, true},
        // just outside a band, and between bands
        {9.21f, 9.21f, false}, {8.99f, 8.99f, false}, {15.23f, 15.23f, false}, {-16.51f, -16.51f, false},
        {-16.24f, -16.24f, false}, {1.0f, 1.0f, false}, {3.0f, 3.0f, false}, {20.0f, 20.0f, false},
        // the coarse value too far from the tile value, on either side
        {9.1f, 9.9f, false}, {9.1f, 8.3f, false}, {9.1f, 8.5f, true},
    };
    for (const Case& c : cases) {
        TerrainWorld t(8, 8);
        t.at(6, 6) = c.v;
        t.at(1, 1) = c.w;
        t.gen.classifyTile(6, 6);
        EXPECT_EQ(t.contourTiles().size(), c.candidate ? 3u : 0u) << "v " << c.v << " w " << c.w;
    }
}

TEST(TerrainClassification, OnlyLandDrawsNumbers) {
    // A water tile draws nothing; a land tile draws its coin, on heads a tree size of 1-16,
    // then the first river draw, and the second river draw only when the first matched.
    int secondDraws = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        TerrainWorld water(8, 8, 0.0f);
        EXPECT_EQ(drawsMadeBy(seed, [&] { water.gen.classifyTile(5, 5); }), 0) << seed;

        TerrainWorld land(8, 8, 5.5f);
        const std::vector<int> d = drawsFrom(seed, 8);
        const bool tree = d[0] % 25 < 13;
        const int river = tree ? 2 : 1;
        const bool second = d[river] % 780 == 400;
        secondDraws += second;
        const bool source = second && d[river + 1] % 280 == 30;
        EXPECT_EQ(drawsMadeBy(seed, [&] { land.gen.classifyTile(5, 5); }), river + 1 + (second ? 1 : 0)) << seed;
        EXPECT_EQ(land.gen.getWorldPixel(5, 5), sf::Color(4, tree ? uint8_t(d[1] % 16 + 1) : 0, 0, 128)) << seed;
        EXPECT_EQ(land.gen.riverSources.size(), source ? 1u : 0u) << seed;
    }
    EXPECT_GT(secondDraws, 0); // these seeds reach the second river draw at least once
}

TEST(TerrainClassification, RiverSourcesAreLandAndFarApart) {
    TerrainWorld t(1024, 1024, 5.5f);
    threadSrand(3);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) t.gen.classifyTile(x, y);
    const std::vector<TilePoint>& s = t.gen.riverSources;
    ASSERT_GE(s.size(), 2u);
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NE(t.gen.getWorldPixel(s[i].x, s[i].y).r, 0);
        for (size_t j = 0; j < i; ++j) {
            const double d = std::hypot(double(s[i].x - s[j].x), double(s[i].y - s[j].y));
            EXPECT_GT(d, 240.0) << i << " " << j;
        }
    }
}

// ---- passes 1-4: height ---------------------------------------------------------------

TEST(TerrainHeightPass, ReadsTheNoiseAtTheScaledAndMirroredPosition) {
    struct Case {
        int width, height, x, y, pass, sx, sy;
    };
    const Case cases[] = {
        {4096, 1, 3000, 0, 2, 2492, 0}, // 5699 (not 5700), folded once, mirrored
        {4096, 1, 1000, 0, 2, 1899, 0}, // just below the whole product
        {4096, 1, 100, 0, 1, 144, 0},
        {4096, 1, 2000, 0, 4, 2592, 0},
        {4096, 1, 3000, 0, 4, 207, 0},  // folded twice: mirrored back
        {8, 10, 0, 7, 2, 0, 6},         // rows fold with the height
        {8, 10, 5, 3, 3, 4, 7},
        {8, 10, 0, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        // Only the expected noise cell passes the bound: the tile rises.
        TerrainWorld only(c.width, c.height, 0.0f);
        only.fill(4);
        only.at(c.sx, c.sy) = 10.0f;
        only.gen.raiseTile(c.x, c.y, c.pass);
        EXPECT_EQ(only.gen.getWorldPixel(c.x, c.y).r, 8) << c.x << "," << c.y << " pass " << c.pass;

        // Every other cell passes it: the tile stays.
        TerrainWorld others(c.width, c.height, 10.0f);
        others.fill(4);
        others.at(c.sx, c.sy) = 0.0f;
        others.gen.raiseTile(c.x, c.y, c.pass);
        EXPECT_EQ(others.gen.getWorldPixel(c.x, c.y).r, 4) << c.x << "," << c.y << " pass " << c.pass;
    }
}

TEST(TerrainHeightPass, RaisesOnlyPastItsPassBoundsAndAsksTheRuleOnlyThen) {
    struct Case {
        int pass;
        float u;
        bool raised;
    };
    const Case cases[] = {
        {1, 0.8f, false},   {1, 0.8001f, true},  {1, -3.2f, false},  {1, -3.2001f, true},
        {2, 2.9f, false},   {2, 2.9001f, true},  {2, -3.7f, false},  {2, -3.7001f, true},
        {3, 5.0f, false},   {3, 5.0001f, true},  {3, -4.2f, false},  {3, -4.2001f, true},
        {4, 7.1f, false},   {4, 7.1001f, true},  {4, -4.7f, false},  {4, -4.7001f, true},
        {4, 3.0f, false},   {1, 3.0f, true},     {4, -4.0f, false},  {1, -4.0f, true},
    };
    for (const Case& c : cases) {
        // A one-tile world: its only neighbours are itself across the seam, and its windows are
        // empty, so the noise alone decides.
        TerrainWorld t(1, 1, c.u);
        t.gen.world[0] = sf::Color(4, 7, 0, 200);
        const int draws = drawsMadeBy(5, [&] { t.gen.raiseTile(0, 0, c.pass); });
        EXPECT_EQ(t.gen.world[0], c.raised ? sf::Color(8, 7, 0, 200) : sf::Color(4, 7, 0, 200))
            << "pass " << c.pass << " u " << c.u;
        EXPECT_EQ(draws, c.raised ? 1 : 0) << "pass " << c.pass << " u " << c.u;
    }
}

TEST(TerrainHeightPass, LaterTilesSeeEarlierRaisesAcrossTheSeam) {
    // Classes 1, 2, 2 in a ring of three: the first tile rises to meet its west neighbour (the
    // last tile), then the second sees the raised first one and rises too, and so on.
    TerrainWorld t(3, 1, 10.0f);
    const uint8_t before[3] = {4, 8, 8};
    for (int x = 0; x < 3; ++x) t.setR(x, 0, before[x]);
    for (int x = 0; x < 3; ++x) t.gen.raiseTile(x, 0, 1);
    EXPECT_EQ(t.gen.getWorldPixel(0, 0).r, 8);
    EXPECT_EQ(t.gen.getWorldPixel(1, 0).r, 12);
    EXPECT_EQ(t.gen.getWorldPixel(2, 0).r, 12);
}

// A whole pass row by row (the run's way: the noise coordinates taken once a pass) leaves the
// same world and makes the same draws as the pass tile by tile, on worlds whose scaled
// positions fold once, twice or not at all.
TEST(TerrainHeightPass, ARowAtATimeIsTheTileByTilePass) {
    const struct {
        int width, height;
    } sizes[] = {{97, 61}, {256, 8}, {5, 130}, {1, 1}};
    for (const auto& size : sizes) {
        std::mt19937 random(unsigned(size.width * 1000 + size.height));
        TerrainWorld tiles(size.width, size.height), rows(size.width, size.height);
        for (size_t i = 0; i < tiles.noise.size(); ++i) tiles.noise[i] = rows.noise[i] = float(int(random() % 200) - 100) / 10.0f;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // Water, and every R up to 47: the classes' ends and the R between them.
                const uint8_t r = random() % 4 == 0 ? 0 : uint8_t(random() % 48);
                tiles.setR(x, y, r);
                rows.setR(x, y, r);
            }
        for (int pass = 1; pass <= 4; ++pass) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " pass " + std::to_string(pass));
            threadSrand(77u + unsigned(pass));
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) tiles.gen.raiseTile(x, y, pass);
            const int afterTiles = threadRand();
            threadSrand(77u + unsigned(pass));
            const std::vector<int32_t> columns = WorldGeneration::passCoordinates(pass, size.width);
            const std::vector<int32_t> rowsAt = WorldGeneration::passCoordinates(pass, size.height);
            for (int y = 0; y < size.height; ++y)
                rows.gen.raiseRow(y, pass, columns.data(), rows.noise.data() + size_t(rowsAt[size_t(y)]) * size.width);
            EXPECT_EQ(threadRand(), afterTiles) << "the same draws";
            EXPECT_TRUE(rows.gen.world == tiles.gen.world);
        }
    }
}

// Pass 0 split in two (the land and the contour flags on every core, then the draws row by row)
// builds the same world, flags and river sources and makes the same draws as classifyTile tile
// by tile, for both kinds of world, on sizes odd and even, and a single tile; the water bits
// found after it on every core are those found on one.
THREAD_SUITE(TerrainLandPass);

TEST(TerrainLandPass, SplitPassIsTheTileByTilePass) {
    const struct {
        int width, height;
    } sizes[] = {{97, 61}, {256, 8}, {5, 130}, {1, 1}, {200, 200}};
    // Values inside and on the ends of the contour bands and both sides of every land bound, so
    // that fine and coarse values often lie close enough to flag a contour.
    const float values[] = {9.1f, 7.1f, 0.1f, -2.7f, 5.1f, 15.1f, -16.3f, 3.69f, 3.7f, 13.2f, -14.31f, 17.7f,
                            14.0f, -11.9f, -11.91f, 6.0f, -6.0f, 0.0f, 20.0f, -20.0f, 9.2f, 15.22f, -16.5f, 0.2f};
    for (const auto& size : sizes)
        for (uint8_t scripted : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " scripted " +
                         std::to_string(scripted));
            const GenerationArguments arguments = terrainArguments(size.width, size.height, scripted, 20.0f, 0.3f);
            TerrainWorld tiles(arguments), split(arguments);
            std::mt19937 random(unsigned(size.width * 1000 + size.height + scripted));
            for (size_t i = 0; i < tiles.noise.size(); ++i)
                tiles.noise[i] = split.noise[i] = values[random() % std::size(values)];
            // A river source is one land tile in about 218,000: seeds that make some.
            threadSrand(5u + scripted);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) tiles.gen.classifyTile(x, y);
            const int afterTiles = threadRand();
            threadSrand(5u + scripted);
            const auto land = split.gen.classifyLand();
            const size_t words = (size_t(size.width) + 63) / 64;
            ASSERT_EQ(land.size(), words * size_t(size.height));
            for (int y = 0; y < size.height; ++y) split.gen.plantRow(y, land.data() + size_t(y) * words);
            EXPECT_EQ(threadRand(), afterTiles) << "the same draws";
            EXPECT_TRUE(split.gen.world == tiles.gen.world);
            EXPECT_TRUE(split.gen.contour == tiles.gen.contour);
            EXPECT_TRUE(split.gen.riverSources == tiles.gen.riverSources);
            // The water bits the height passes start from, found on every core, are the same.
            tiles.gen.keepWaterBits(true);
            split.gen.keepWaterBits(true, true);
            EXPECT_TRUE(split.gen.waterBits == tiles.gen.waterBits);
            if (size.width * size.height >= 40000)
                EXPECT_GT(std::count(tiles.gen.contour.begin(), tiles.gen.contour.end(), uint8_t(255)), 100);
        }
}

TEST(TerrainHeightRule, LowerOrWaterNeighboursBlockWithEastWestWrapOnly) {
    // Class index 2 (R 12) has no neighbourhood window, so only the eight neighbours count.
    struct Case {
        int x, y, lowX, lowY;
        uint8_t lowR;
        bool canRaise;
    };
    const Case cases[] = {
        {2, 1, 1, 0, 8, false}, {2, 1, 2, 0, 8, false},  {2, 1, 3, 0, 8, false}, {2, 1, 1, 1, 8, false},
        {2, 1, 3, 1, 8, false}, {2, 1, 1, 2, 8, false},  {2, 1, 2, 2, 8, false}, {2, 1, 3, 2, 0, false},
        {2, 1, 4, 1, 8, true},  {2, 1, 2, 3, 8, true},   {2, 1, 3, 2, 16, true}, // farther, or higher
        {0, 1, 5, 1, 8, false}, {5, 1, 0, 1, 8, false},                         // west and east wrap
        {0, 1, 5, 0, 8, true},  {0, 1, 5, 2, 8, true},   {5, 2, 0, 1, 8, true},  // diagonals do not
        {2, 0, 2, 3, 8, true},  {2, 3, 2, 0, 8, true},   {2, 0, 1, 3, 8, true},  // nor north-south
        {2, 1, 2, 1, 0, false},                                                  // water itself
    };
    for (const Case& c : cases) {
        TerrainWorld t(6, 4);
        t.fill(12);
        t.setR(c.lowX, c.lowY, c.lowR);
        int draws = -1;
        bool result = false;
        draws = drawsMadeBy(9, [&] { result = t.gen.canRaiseHeight(c.x, c.y); });
        EXPECT_EQ(result, c.canRaise) << c.x << "," << c.y << " low " << c.lowX << "," << c.lowY;
        EXPECT_EQ(draws, 0);
    }
}

TEST(TerrainHeightRule, LowClassesKeepAMarginDrawnPerTile) {
    // Class index 0 keeps 5 or 6 tiles (rand() % 2 + 5) from water; class index 1 keeps 6 or 7
    // (rand() % 2 + 6) from class index 0. Around (10, 10) the window starts at column 10 − r.
    struct Case {
        uint8_t own, fillR;
        int markX;
        uint8_t markR;
        int blockedWithOddDraw; // 1 blocked either way, 0 never, -1 only when the draw is odd
    };
    const Case cases[] = {
        {4, 4, 5, 0, 1},  {4, 4, 4, 0, -1}, {4, 4, 16, 0, 0},
        {8, 8, 4, 4, 1},  {8, 8, 3, 4, -1}, {8, 8, 17, 4, 0},
        {8, 8, 5, 0, 0}, // class 1 minds the class below, not the water
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const bool odd = drawsFrom(seed, 1)[0] % 2 == 1;
        for (const Case& c : cases) {
            TerrainWorld t(24, 24);
            t.fill(c.fillR);
            t.setR(10, 10, c.own);
            t.setR(c.markX, 10, c.markR);
            bool result = true;
            const int draws = drawsMadeBy(seed, [&] { result = t.gen.canRaiseHeight(10, 10); });
            const bool blocked = c.blockedWithOddDraw == 1 || (c.blockedWithOddDraw == -1 && odd);
            EXPECT_EQ(result, !blocked) << "seed " << seed << " own " << int(c.own) << " mark " << c.markX;
            EXPECT_EQ(draws, 1);
        }
    }
}

// ---- neighbourhood windows ------------------------------------------------------------

TEST(TerrainWindows, ScanAHalfOpenSquareThatMissesTheLastColumnAndRow) {
    struct Case {
        int x, y, r, waterX, waterY;
        bool found;
    };
    const Case cases[] = {
        {10, 10, 6, 4, 4, true},   {10, 10, 6, 15, 15, true},  {10, 10, 6, 16, 10, false},
        {10, 10, 6, 10, 16, false}, {10, 10, 6, 3, 10, false}, {10, 10, 6, 10, 3, false},
        {18, 10, 6, 18, 10, true}, {18, 10, 6, 19, 10, false}, {18, 10, 6, 12, 10, true},
        {18, 10, 6, 11, 10, false}, {10, 18, 6, 10, 19, false}, {0, 0, 3, 2, 2, true},
        {0, 0, 3, 3, 0, false},
    };
    for (const Case& c : cases) {
        TerrainWorld t(20, 20);
        t.fill(4);
        t.setR(c.waterX, c.waterY, 0);
        EXPECT_EQ(t.gen.isWaterNear(c.x, c.y, c.r), c.found)
            << "(" << c.x << "," << c.y << ") r " << c.r << " water " << c.waterX << "," << c.waterY;
        EXPECT_EQ(t.gen.hasClassNear(c.x, c.y, -1, c.r), c.found);
    }
}

// The water bits the run keeps give isWaterNear the scan's answer at every tile and radius, on
// rows shorter than, equal to and longer than a word of bits, and stay true through writes.
TEST(TerrainWindows, KeptWaterBitsAnswerAsTheScanThroughEveryWrite) {
    const struct {
        int width, height;
    } sizes[] = {{150, 23}, {64, 9}, {1, 1}, {129, 4}, {7, 30}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::mt19937 random(unsigned(size.width * 31 + size.height));
        TerrainWorld t(size.width, size.height);
        t.fill(4);
        for (int i = 0; i < size.width * size.height / 40 + 1; ++i)
            t.setR(int(random() % unsigned(size.width)), int(random() % unsigned(size.height)), 0);
        const int radii[] = {1, 2, 5, 6, 10, 64, 200};
        // The answers from the bits as they are, then from the scan; the bits are kept again.
        auto compare = [&](const char* when) {
            std::vector<bool> kept;
            for (int r : radii)
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x) kept.push_back(t.gen.isWaterNear(x, y, r));
            t.gen.keepWaterBits(false);
            size_t i = 0, differing = 0;
            for (int r : radii)
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x) differing += t.gen.isWaterNear(x, y, r) != kept[i++];
            EXPECT_EQ(differing, 0u) << when;
            t.gen.keepWaterBits(true);
        };
        t.gen.keepWaterBits(true);
        compare("as kept");
        // Water raised to land and land sunk to water while the bits are kept.
        for (int i = 0; i < 40; ++i) {
            const int x = int(random() % unsigned(size.width)), y = int(random() % unsigned(size.height));
            t.setR(x, y, t.gen.getWorldPixel(x, y).r == 0 ? 4 : 0);
            if (i % 10 == 9) compare("after writes");
        }
    }
}

TEST(TerrainWindows, ClassIndexTruncatesTowardZero) {
    struct Case {
        uint8_t r;
        int cls;
    };
    const Case cases[] = {{0, -1}, {1, 0}, {4, 0}, {7, 0}, {8, 1}, {11, 1}, {12, 2}, {20, 4}};
    for (const Case& c : cases) {
        TerrainWorld t(4, 4);
        t.fill(200);
        t.setR(1, 1, c.r);
        EXPECT_TRUE(t.gen.hasClassNear(1, 1, c.cls, 2)) << "R " << int(c.r);
        EXPECT_FALSE(t.gen.hasClassNear(1, 1, c.cls - 1, 2)) << "R " << int(c.r);
        EXPECT_FALSE(t.gen.hasClassNear(1, 1, c.cls + 1, 2)) << "R " << int(c.r);
    }
}

// ---- contour widening and cliffs ------------------------------------------------------

TEST(TerrainContours, WideningDrawsNothingWithoutAWhiteLowerNeighbour) {
    // Lone pixels, pixels on the borders, and a pair stacked straight down.
    const std::vector<std::vector<std::pair<int, int>>> layouts = {
        {{3, 3}}, {{0, 2}, {1, 2}}, {{7, 1}}, {{2, 5}, {3, 5}}, {{4, 2}, {4, 3}}, {{0, 0}, {7, 0}},
        {{0, 2}, {7, 3}}, {{7, 2}, {0, 3}}, // no wrap across the seam
    };
    for (const auto& layout : layouts) {
        TerrainWorld t(8, 6);
        for (auto [x, y] : layout) t.gen.setContour(x, y, true);
        const auto before = t.contourTiles();
        EXPECT_EQ(drawsMadeBy(4, [&] { t.gen.widenContours(); }), 0) << layout.front().first;
        EXPECT_EQ(t.contourTiles(), before);
    }
}

TEST(TerrainContours, WideningJoinsMostDiagonalSteps) {
    // 2500 isolated diagonal steps of each kind; 8 in 10 lower-left steps and 9 in 10
    // lower-right steps become edge-connected, on the side or below by an even chance.
    struct Kind {
        int topX, lowX, sideX; // the lower pixel and the side fill are relative to the top one
        double joinedShare;
    };
    const Kind kinds[] = {{2, 1, 1, 0.8}, {1, 2, 2, 0.9}};
    for (const Kind& k : kinds) {
        TerrainWorld t(200, 200);
        for (int j = 0; j < 50; ++j)
            for (int i = 0; i < 50; ++i) {
                t.gen.setContour(4 * i + k.topX, 4 * j + 1, true);
                t.gen.setContour(4 * i + k.lowX, 4 * j + 2, true);
            }
        threadSrand(11);
        t.gen.widenContours();
        int side = 0, below = 0;
        for (int j = 0; j < 50; ++j)
            for (int i = 0; i < 50; ++i) {
                const bool s = t.gen.isContour(4 * i + k.sideX, 4 * j + 1);
                const bool b = t.gen.isContour(4 * i + k.topX, 4 * j + 2);
                EXPECT_FALSE(s && b);
                side += s;
                below += b;
            }
        EXPECT_NEAR((side + below) / 2500.0, k.joinedShare, 0.03) << k.topX;
        EXPECT_NEAR(side / double(side + below), 0.5, 0.05) << k.topX;
        EXPECT_EQ(t.contourTiles().size(), 5000u + side + below);
    }
}

TEST(TerrainContours, PixelsPaintedAheadAreWidenedInTheirTurn) {
    // (2,1)-(3,2) is a lower-right step; filling it at (3,1) creates a new pixel whose own
    // lower-right neighbour (4,2) can fill (4,1). Only an in-place scan ever reaches (4,1).
    int reached = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        TerrainWorld t(8, 4);
        for (auto [x, y] : {std::pair{2, 1}, {3, 2}, {4, 2}}) t.gen.setContour(x, y, true);
        threadSrand(seed);
        t.gen.widenContours();
        reached += t.gen.isContour(4, 1);
        if (t.gen.isContour(4, 1)) EXPECT_TRUE(t.gen.isContour(3, 1)) << seed;
    }
    EXPECT_GT(reached, 0);
}

TEST(TerrainCliffs, ContourTilesRiseBy128OnceAndOthersStay) {
    struct Case {
        uint8_t r, g;
        bool contour;
        uint8_t r2;
    };
    const Case cases[] = {
        {0, 0, true, 128}, {4, 9, true, 132}, {20, 0, true, 148}, {12, 255, true, 140},
        {0, 0, false, 0},  {8, 3, false, 8},
    };
    for (const Case& c : cases) {
        TerrainWorld t(10, 10); // (5, 5) lies on no light-shaft lattice
        t.gen.setWorldPixel(5, 5, sf::Color(c.r, c.g, 0, 128));
        t.gen.setContour(5, 5, c.contour);
        t.gen.applyCliffs();
        EXPECT_EQ(t.gen.getWorldPixel(5, 5), sf::Color(c.r2, c.g, 0, 128)) << int(c.r) << " " << c.contour;
    }
}

TEST(TerrainCliffs, LightShaftsLieOnTwoLattices) {
    struct Case {
        int x, y;
        bool shaft;
    };
    const Case cases[] = {
        {0, 0, true},   {29, 0, true},  {58, 21, true}, {87, 63, true}, {23, 11, true},
        {69, 70, true}, {23, 70, true}, {28, 0, false}, {29, 20, false}, {46, 11, false},
        {23, 12, false}, {1, 21, false}, {0, 1, false}, {24, 11, false},
    };
    TerrainWorld t(100, 80);
    t.fill(4, 3);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) t.gen.setContour(x, y, true);
    // On land a shaft draws nothing.
    EXPECT_EQ(drawsMadeBy(2, [&] { t.gen.applyCliffs(); }), 0);
    for (const Case& c : cases)
        EXPECT_EQ(t.gen.getWorldPixel(c.x, c.y), sf::Color(132, c.shaft ? 230 : 3, 0, 128)) << c.x << "," << c.y;
}

TEST(TerrainCliffs, ShaftInWaterTurnsWaterSidesToShoreOnCoinsNorthSouthWestEast) {
    struct Side {
        int dx, dy, raisedOn;
    };
    const Side sides[4] = {{0, -1, 0}, {0, 1, 1}, {-1, 0, 0}, {1, 0, 1}};
    // North is land (draws nothing), east an earlier contour over water (R 128, still a side).
    for (bool landNorth : {false, true})
        for (unsigned seed = 1; seed <= 12; ++seed) {
            TerrainWorld t(60, 44);
            if (landNorth) t.gen.setWorldPixel(29, 20, sf::Color(4, 0, 0, 128));
            t.gen.setWorldPixel(30, 21, sf::Color(128, 0, 0, 128));
            t.gen.setContour(29, 21, true);
            const std::vector<int> d = drawsFrom(seed, 16);
            t.gen.applyCliffs();

            EXPECT_EQ(t.gen.getWorldPixel(29, 21), sf::Color(132, 230, 0, 128));
            size_t next = 0;
            for (int s = 0; s < 4; ++s) {
                const int x = 29 + sides[s].dx, y = 21 + sides[s].dy;
                sf::Color expected(s == 3 ? 128 : 0, 0, 0, 128);
                if (s == 0 && landNorth) {
                    EXPECT_EQ(t.gen.getWorldPixel(x, y), sf::Color(4, 0, 0, 128)) << seed;
                    continue;
                }
                if (d[next++] % 2 == sides[s].raisedOn) {
                    expected.r += 4;
                    if (d[next++] % 25 < 13) expected.g = uint8_t(d[next++] % 16 + 1);
                }
                EXPECT_EQ(t.gen.getWorldPixel(x, y), expected) << "seed " << seed << " side " << s;
            }
            EXPECT_EQ(threadRand(), d[next]) << "seed " << seed;
        }
}

TEST(TerrainCliffs, ShaftInWaterOnTheBorderRaisesNoSides) {
    TerrainWorld t(60, 44);
    t.gen.setContour(0, 21, true);
    t.gen.setContour(0, 0, true);
    EXPECT_EQ(drawsMadeBy(6, [&] { t.gen.applyCliffs(); }), 0);
    EXPECT_EQ(t.gen.getWorldPixel(0, 21), sf::Color(132, 230, 0, 128));
    EXPECT_EQ(t.gen.getWorldPixel(0, 0), sf::Color(132, 230, 0, 128));
    EXPECT_EQ(t.gen.getWorldPixel(1, 21), kWaterColor);
    EXPECT_EQ(t.gen.getWorldPixel(0, 22), kWaterColor);
}

// ---- the whole terrain section --------------------------------------------------------

namespace {

// Rolling noise with plateaus, contour bands and both kinds of land.
TerrainWorld* buildTerrain(TerrainWorld& t, unsigned seed) {
    threadSrand(seed);
    for (int y = 0; y < t.gen.height; ++y)
        for (int x = 0; x < t.gen.width; ++x) t.gen.classifyTile(x, y);
    for (int pass = 1; pass <= 4; ++pass)
        for (int y = 0; y < t.gen.height; ++y)
            for (int x = 0; x < t.gen.width; ++x) t.gen.raiseTile(x, y, pass);
    t.gen.widenContours();
    t.gen.applyCliffs();
    return &t;
}

void fillRollingNoise(TerrainWorld& t) {
    for (int y = 0; y < t.gen.height; ++y)
        for (int x = 0; x < t.gen.width; ++x)
            t.at(x, y) = float(19.0 * std::sin(x / 11.0) * std::cos(y / 17.0) + 3.0 * std::sin((x + 2 * y) / 5.0));
}

} // namespace

TEST(TerrainSection, SameDrawsGiveTheSameWorld) {
    TerrainWorld a(192, 128), b(192, 128), c(192, 128);
    for (TerrainWorld* t : {&a, &b, &c}) fillRollingNoise(*t);
    buildTerrain(a, 21);
    buildTerrain(b, 21);
    buildTerrain(c, 22);
    EXPECT_TRUE(a.gen.world == b.gen.world);
    EXPECT_TRUE(a.gen.contour == b.gen.contour);
    EXPECT_TRUE(a.gen.riverSources == b.gen.riverSources);
    EXPECT_FALSE(a.gen.world == c.gen.world);
}

TEST(TerrainSection, EveryTileEndsWaterAClassOrACliff) {
    TerrainWorld t(192, 128);
    fillRollingNoise(t);
    buildTerrain(t, 5);
    std::set<int> classes;
    int cliffs = 0;
    for (int y = 0; y < t.gen.height; ++y)
        for (int x = 0; x < t.gen.width; ++x) {
            const sf::Color p = t.gen.getWorldPixel(x, y);
            const int base = p.r >= 128 ? p.r - 128 : p.r;
            EXPECT_EQ(p.r >= 128, t.gen.isContour(x, y)) << x << "," << y;
            EXPECT_TRUE(base % 4 == 0 && base <= 20) << x << "," << y << " R " << int(p.r);
            EXPECT_EQ(p.b, 0);
            if (p.r < 128) classes.insert(base / 4);
            cliffs += p.r >= 128;
        }
    // The noise is rich enough that the passes and the cliffs have something to do.
    EXPECT_GE(classes.size(), 3u);
    EXPECT_GT(cliffs, 0);
}

// A whole height pass on several threads (each row's draws taken from its own place in the
// sequence, the raises found in rounds) leaves the same world and the same draws as the pass
// row by row in order: on rolling worlds after pass 0 whose plateaus rise tile after tile, and
// on worlds of every R up to 47 (the ends of the lowest classes and the R between them); on
// one thread, two, and eight; rows of one word and of many.
THREAD_SUITE(TerrainHeightPassOnThreads);

TEST(TerrainHeightPassOnThreads, ThePassOnThreadsIsThePassInOrder) {
    const struct {
        int width, height;
        bool everyR;
    } sizes[] = {{300, 200, false}, {1000, 48, false}, {97, 61, false}, {64, 9, false}, {1, 1, false},
                 {300, 200, true},  {97, 61, true}};
    for (const auto& size : sizes)
        for (const size_t threads : {size_t(1), size_t(2), size_t(8)}) {
            const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + " on " +
                                     std::to_string(threads) + " threads" + (size.everyR ? ", every R" : "");
            TerrainWorld inOrder(size.width, size.height), sideBySide(size.width, size.height);
            for (TerrainWorld* t : {&inOrder, &sideBySide}) {
                fillRollingNoise(*t);
                threadSrand(3);
                if (size.everyR) {
                    // R 1 to 35 rising with the noise, from a wide shore of R 1 around the water.
                    for (int y = 0; y < size.height; ++y)
                        for (int x = 0; x < size.width; ++x) {
                            const float v = t->at(x, y);
                            t->gen.world[size_t(y) * size.width + size_t(x)].r =
                                v < -17.0f ? 0 : uint8_t(std::max(1.0f, v + 13.0f));
                        }
                    continue;
                }
                const auto land = t->gen.classifyLand();
                const size_t words = (size_t(size.width) + 63) / 64;
                for (int y = 0; y < size.height; ++y) t->gen.plantRow(y, land.data() + size_t(y) * words);
            }
            inOrder.gen.keepWaterBits(true);
            sideBySide.gen.keepWaterBits(true, true);
            const std::vector<sf::Color> before(inOrder.gen.world.begin(), inOrder.gen.world.end());
            for (int pass = 1; pass <= 4; ++pass) {
                SCOPED_TRACE(name + " pass " + std::to_string(pass));
                threadSrand(40u + unsigned(pass));
                const std::vector<int32_t> columns = WorldGeneration::passCoordinates(pass, size.width);
                const std::vector<int32_t> rowsAt = WorldGeneration::passCoordinates(pass, size.height);
                for (int y = 0; y < size.height; ++y)
                    inOrder.gen.raiseRow(y, pass, columns.data(),
                                         inOrder.noise.data() + size_t(rowsAt[size_t(y)]) * size.width);
                const int afterInOrder = threadRand();
                threadSrand(40u + unsigned(pass));
                ASSERT_TRUE(sideBySide.gen.raisePass(pass, threads));
                EXPECT_EQ(threadRand(), afterInOrder) << "the same draws";
                ASSERT_TRUE(sideBySide.gen.world == inOrder.gen.world);
                EXPECT_TRUE(sideBySide.gen.waterBits == inOrder.gen.waterBits);
            }
            // The passes had work to do: many tiles rose.
            int raised = 0;
            for (size_t i = 0; i < before.size(); ++i) raised += inOrder.gen.world[i].r != before[i].r;
            if (size.width * size.height >= 5000) EXPECT_GT(raised, size.width * size.height / 20) << name;
        }
}

// A staircase of classes along a row: each step rises only once the step west of it has, so
// the raises come one a round, more of them than the rounds allow; the pass still ends as the
// pass in order does, every step raised.
TEST(TerrainHeightPassOnThreads, ALongChainOfRaisesEndsAsThePassInOrder) {
    constexpr int kSteps = 50;
    TerrainWorld inOrder(64, 3, 10.0f);
    inOrder.fill(240);
    for (int x = 0; x < kSteps; ++x) inOrder.setR(x, 1, uint8_t(12 + 4 * x));
    threadSrand(8);
    const std::vector<int32_t> columns = WorldGeneration::passCoordinates(1, 64);
    const std::vector<int32_t> rowsAt = WorldGeneration::passCoordinates(1, 3);
    for (int y = 0; y < 3; ++y)
        inOrder.gen.raiseRow(y, 1, columns.data(), inOrder.noise.data() + size_t(rowsAt[size_t(y)]) * 64);
    for (int x = 0; x < kSteps; ++x) ASSERT_EQ(inOrder.gen.getWorldPixel(x, 1).r, 16 + 4 * x) << x;
    for (const size_t threads : {size_t(1), size_t(3)}) {
        TerrainWorld t(64, 3, 10.0f);
        t.fill(240);
        for (int x = 0; x < kSteps; ++x) t.setR(x, 1, uint8_t(12 + 4 * x));
        ASSERT_TRUE(t.gen.raisePass(1, threads));
        EXPECT_TRUE(t.gen.world == inOrder.gen.world) << threads << " threads";
    }
}

TEST(TerrainHeightPassOnThreads, AWholePassAddsEveryRowsProgressAndAStoppedOneRaisesNothing) {
    GenerationProgress progress;
    std::vector<float> noise(size_t(256) * 64, 10.0f);
    WorldGeneration gen(terrainArguments(256, 64), noise.data(), "", "", &progress);
    for (sf::Color& p : gen.world) p = kLandColor;
    ASSERT_TRUE(gen.raisePass(1, 4));
    EXPECT_EQ(progress.progress, 256 * 64);
    progress.stop.store(true);
    const std::vector<sf::Color> before(gen.world.begin(), gen.world.end());
    EXPECT_FALSE(gen.raisePass(2, 4));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), gen.world.begin())) << "a stopped pass raises nothing";
}
