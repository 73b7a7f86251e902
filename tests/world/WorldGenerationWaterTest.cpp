#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/random/ThreadRandom.h"
#include "world/generation/WorldGeneration.h"

using namespace game;

namespace {

using Tile = std::pair<int, int>;

WorldGeneration waterWorld(int w, int h, sf::Color fill, GenerationProgress* shared = nullptr) {
    GenerationArguments args;
    args.width = uint16_t(w);
    args.height = uint16_t(h);
    WorldGeneration gen(args, nullptr, "", "", shared);
    std::fill(gen.world.begin(), gen.world.end(), fill);
    return gen;
}

// Land whose every tile has its own colour (R ≠ 0, G = 0), alpha included, so a copy shows
// where it came from.
sf::Color waterLandColor(int x, int y) { return sf::Color(uint8_t(1 + x % 250), 0, uint8_t(y), uint8_t(100 + x % 150)); }

WorldGeneration waterPaintedWorld(int w, int h) {
    WorldGeneration gen = waterWorld(w, h, kLandColor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            gen.setWorldPixel(x, y, waterLandColor(x, y));
    return gen;
}

std::set<Tile> waterTiles(const WorldGeneration& gen) {
    std::set<Tile> tiles;
    for (int y = 0; y < gen.height; ++y)
        for (int x = 0; x < gen.width; ++x)
            if (gen.getWorldPixel(x, y) == kWaterColor)
                tiles.insert({x, y});
    return tiles;
}

// An asymmetric stamp smaller than 32 × 32: an L of alpha 255 with its corner pixel at alpha 1,
// a lone dot, and transparent pixels that carry colour but no alpha.
sf::Image waterTestStamp() {
    sf::Image image;
    image.create(20, 24, sf::Color(255, 255, 255, 0));
    for (unsigned y = 0; y < 24; ++y)
        image.setPixel(0, y, sf::Color(0, 0, 0, 255));
    for (unsigned x = 0; x < 20; ++x)
        image.setPixel(x, 23, sf::Color(128, 128, 128, 255));
    image.setPixel(0, 23, sf::Color(64, 64, 64, 1));
    image.setPixel(7, 3, sf::Color(0, 0, 0, 200));
    return image;
}

void waterWritePng(const std::filesystem::path& file, unsigned w, unsigned h) {
    sf::Image image;
    image.create(w, h, sf::Color::White);
    ASSERT_TRUE(image.saveToFile(file.string()));
}

} // namespace

TEST(WorldGenerationWaterStamps, SlotsFollowTheFileTableAndFailedLoadsStayEmpty) {
    testsupport::TempDir dir;
    const std::filesystem::path stamps = dir.path() / "data/map/waterstamps";
    std::filesystem::create_directories(stamps);
    // File n is n pixels wide, so a slot's width names the file it came from. File 6 is
    // missing and file 3 is not an image.
    for (unsigned n = 1; n <= 9; ++n)
        if (n != 6 && n != 3)
            waterWritePng(stamps / (std::to_string(n) + ".png"), n, 2);
    dir.write("data/map/waterstamps/3.png", testsupport::noiseBytes(300));

    WorldGeneration gen = waterWorld(8, 8, kLandColor);
    gen.resourceFolder = dir.path().string() + "/";
    // Whatever a slot held before the run, a failed load leaves it empty.
    for (sf::Image& slot : gen.waterStamps)
        slot.create(5, 5, sf::Color::White);
    gen.loadWaterStamps();

    const unsigned expectedWidth[16] = {1, 2, 7, 0, 4, 5, 9, 0, 7, 8, 9, 8, 9, 8, 0, 0};
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(gen.waterStamps[slot].getSize().x, expectedWidth[slot]) << "slot " << slot;
        EXPECT_EQ(gen.waterStamps[slot].getSize().y, expectedWidth[slot] ? 2u : 0u) << "slot " << slot;
    }
}

TEST(WorldGenerationWaterStamps, LakeCountsAddASpreadOnlyWhenItIsNotZero) {
    struct Case {
        int64_t tiles;
        double perTile;
        double spreadShare;
        int base;
        int spread;
    };
    const Case cases[] = {
        {16777216, 0.000131, 0.2, 2197, 439},  // a new game's lake groups
        {16777216, 0.000572, 0.23, 9596, 2207}, // and its single water tiles
        {10000, 0.000572, 0.23, 5, 1},
        {10000, 0.000131, 0.2, 1, 0}, // a spread of 0.2 truncates to nothing
        {4096, 0.000131, 0.2, 0, 0},
    };
    for (const Case& c : cases) {
        threadSrand(77);
        const int first = threadRand();
        const int second = threadRand();
        threadSrand(77);
        const int count = WorldGeneration::waterBodyCount(c.tiles, c.perTile, c.spreadShare);
        if (c.spread > 0) {
            EXPECT_EQ(count, c.base + first % c.spread) << c.tiles << " × " << c.perTile;
            EXPECT_EQ(threadRand(), second) << "one draw for the spread";
        } else {
            EXPECT_EQ(count, c.base) << c.tiles << " × " << c.perTile;
            EXPECT_EQ(threadRand(), first) << "no draw for a zero spread";
        }
    }
}

TEST(WorldGenerationWaterLakes, GroupsRepeatOneStampWithItsOwnOffsetsAndFlips) {
    const sf::Image stamp = waterTestStamp();
    const sf::Image stamps[2] = {stamp, sf::Image()}; // the second failed to load
    std::set<std::pair<bool, bool>> flipsSeen;
    std::set<int> countsSeen;
    int emptyGroups = 0;
    // 66 × 66 leaves the centre two columns wide, so stamps hang off the east and south edges.
    for (int side : {100, 66}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            WorldGeneration gen = waterWorld(side, side, kLandColor);
            threadSrand(seed);
            gen.addBodiesOfWater(stamps, 2, 1, 0);
            const int after = threadRand();

            // The draws as the lake step makes them, mapped from each stamp pixel to its tile.
            threadSrand(seed);
            const int count = threadRand() % 3 + 1;
            const int cx = 32 + threadRand() % (side - 64);
            const int cy = 32 + threadRand() % (side - 64);
            const int slot = threadRand() % 2;
            std::set<Tile> expected;
            for (int i = 0; i < count; ++i) {
                const int dx = threadRand() % 40 - 20;
                const int dy = threadRand() % 40 - 20;
                const bool flipRows = threadRand() % 2 == 1;
                const bool flipColumns = threadRand() % 2 == 1;
                flipsSeen.insert({flipRows, flipColumns});
                if (slot != 0)
                    continue;
                for (unsigned sy = 0; sy < stamp.getSize().y; ++sy)
                    for (unsigned sx = 0; sx < stamp.getSize().x; ++sx) {
                        if (stamp.getPixel(sx, sy).a == 0)
                            continue;
                        const int x = cx + dx + (flipColumns ? 31 - int(sx) : int(sx));
                        const int y = cy + dy + (flipRows ? 31 - int(sy) : int(sy));
                        if (x < side && y < side)
                            expected.insert({x, y});
                    }
            }
            countsSeen.insert(count);
            emptyGroups += slot != 0;
            EXPECT_EQ(threadRand(), after) << "the same draws in the same order, seed " << seed;
            EXPECT_EQ(waterTiles(gen), expected) << "side " << side << " seed " << seed;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (!expected.count({x, y}))
                        ASSERT_EQ(gen.getWorldPixel(x, y), kLandColor) << x << "," << y;
        }
    }
    EXPECT_EQ(flipsSeen.size(), 4u);
    EXPECT_EQ(countsSeen, (std::set<int>{1, 2, 3}));
    EXPECT_GT(emptyGroups, 0);
}

TEST(WorldGenerationWaterLakes, SinglesTakeOnlyFreeLandInsideTheMargin) {
    for (int singles : {12, 1000}) {
        WorldGeneration gen = waterWorld(12, 12, kLandColor);
        const sf::Color tree(4, 7, 0, 128);
        for (int i = 2; i < 10; ++i)
            gen.setWorldPixel(i, 5, tree); // a row of features across the inside
        const auto before = gen.world;
        threadSrand(5);
        gen.addBodiesOfWater(nullptr, 0, 0, singles);

        int added = 0;
        int freeLeft = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const sf::Color was = before[size_t(y) * 12 + x];
                const sf::Color now = gen.getWorldPixel(x, y);
                const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
                if (now != was) {
                    EXPECT_TRUE(inside && was == kLandColor) << x << "," << y;
                    EXPECT_EQ(now, kWaterColor);
                    ++added;
                } else if (inside && was == kLandColor) {
                    ++freeLeft;
                }
            }
        EXPECT_GE(added, 1);
        EXPECT_LE(added, singles);
        if (singles >= 56)
            EXPECT_EQ(freeLeft, 0) << "more singles than free tiles use them all up and still end";
    }
}

TEST(WorldGenerationWaterLakes, WorldsWithoutRoomForLakesComplete) {
    const sf::Image stamp = waterTestStamp();
    struct Case {
        int w, h;
        sf::Color fill;
        int groups, singles;
    };
    const Case cases[] = {
        {100, 100, kWaterColor, 20, 20}, // no land at all
        {64, 64, kLandColor, 20, 0},     // no centre 32 tiles from every border
        {4, 4, kLandColor, 0, 20},       // no tile 2 tiles from every border
    };
    for (const Case& c : cases) {
        WorldGeneration gen = waterWorld(c.w, c.h, c.fill);
        const auto before = gen.world;
        gen.addBodiesOfWater(&stamp, 1, c.groups, c.singles);
        EXPECT_TRUE(gen.world == before) << c.w << " × " << c.h;
    }
}

TEST(WorldGenerationWaterEdgeStrips, TheFirstRowCopiesTheEastEdgeUntilWater) {
    struct Case {
        int width;
        int waterAt; // distance of a water tile from the east edge, −1 for none
        int copied;
        sf::Color water = kWaterColor;
    };
    const Case cases[] = {
        {20, -1, 3}, {40, -1, 6}, {7, -1, 1}, {6, -1, 0}, // the strip is trunc(0.15 · width)
        {20, 0, 0},  {20, 1, 1},  {20, 2, 2}, {20, 3, 3}, // water in the source cuts it short
        {20, 1, 1, sf::Color(0, 9, 60, 255)},             // any pixel with R 0 is water
        {20, 1, 3, sf::Color(1, 0, 0, 0)},                // R 1 is land, whatever its alpha
    };
    for (const Case& c : cases) {
        WorldGeneration gen = waterPaintedWorld(c.width, 4);
        if (c.waterAt >= 0)
            gen.setWorldPixel(c.width - 1 - c.waterAt, 0, c.water);
        const WorldGeneration before = gen;
        threadSrand(3);
        gen.addEdgeStrips();
        for (int x = 0; x < c.width / 2; ++x) {
            const sf::Color expected = before.getWorldPixel(x < c.copied ? c.width - 1 - x : x, 0);
            EXPECT_EQ(gen.getWorldPixel(x, 0), expected) << "width " << c.width << " water " << c.waterAt << " x " << x;
        }
    }
}

TEST(WorldGenerationWaterEdgeStrips, TheBandWandersByOneTilePerRowAndCarriesIntoTheSecondSweep) {
    const int w = 20;
    const int h = 8;
    const int strip = 3;
    int regrownRows = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        WorldGeneration gen = waterPaintedWorld(w, h);
        // Water at the east edge of the first and last rows: the first sweep copies nothing
        // there and leaves the band at most one tile wide for the second sweep's first row.
        gen.setWorldPixel(w - 1, 0, kWaterColor);
        gen.setWorldPixel(w - 1, h - 1, kWaterColor);
        threadSrand(seed);
        gen.addEdgeStrips();

        // Row y after the cut copies at most y tiles.
        for (int y = 1; y < strip; ++y)
            for (int x = y; x <= strip; ++x)
                EXPECT_EQ(gen.getWorldPixel(x, y), waterLandColor(x, y)) << "seed " << seed << " at " << x << "," << y;
        regrownRows += gen.getWorldPixel(0, 1) == waterLandColor(w - 1, 1);
        // The second sweep's first row writes at most the last column, never strip columns.
        for (int x = 1; x <= strip; ++x)
            EXPECT_EQ(gen.getWorldPixel(w - 1 - x, 0), waterLandColor(w - 1 - x, 0)) << "seed " << seed << " x " << x;
        // No row reaches past the strip on either side.
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(gen.getWorldPixel(strip, y), waterLandColor(strip, y)) << "seed " << seed;
            EXPECT_EQ(gen.getWorldPixel(w - 1 - strip, y), waterLandColor(w - 1 - strip, y)) << "seed " << seed;
        }
    }
    EXPECT_GT(regrownRows, 0);
    EXPECT_LT(regrownRows, 30);
}

TEST(WorldGenerationWaterEdgeStrips, BothSidesMatchWhereTheBandReached) {
    const int w = 40;
    const int h = 50;
    WorldGeneration gen = waterPaintedWorld(w, h);
    for (int y = 10; y < 14; ++y)
        gen.setWorldPixel(w - 3, y, kWaterColor); // a cove on the east side
    const WorldGeneration before = gen;
    threadSrand(11);
    gen.addEdgeStrips();
    int mirroredTiles = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 6; ++x) {
            const sf::Color west = gen.getWorldPixel(x, y);
            const sf::Color east = gen.getWorldPixel(w - 1 - x, y);
            if (west != before.getWorldPixel(x, y) || east != before.getWorldPixel(w - 1 - x, y)) {
                EXPECT_EQ(west, east) << x << "," << y;
                ++mirroredTiles;
            }
        }
    EXPECT_GT(mirroredTiles, h);
}

TEST(WorldGenerationWaterRivers, StepsFollowTheDirectionAndWrapAroundTheSeam) {
    const int w = 20;
    const int h = 20;
    struct Case {
        int x, y, direction, length;
        std::set<Tile> water;
    };
    const Case cases[] = {
        // One step of a branch writes its tile and the one to the west.
        {10, 10, 0, 1, {{9, 11}, {10, 11}}},
        {10, 10, 1, 1, {{9, 9}, {10, 9}}},
        {10, 10, 2, 1, {{10, 10}, {11, 10}}},
        {10, 10, 3, 1, {{8, 10}, {9, 10}}},
        {10, 10, 7, 1, {{9, 11}, {10, 11}}},  // an unknown direction runs south
        {10, 10, -1, 1, {{9, 11}, {10, 11}}},
        {0, 5, 3, 1, {{w - 3, 5}, {w - 2, 5}}}, // west of column 0 is column width − 2
        {w - 1, 5, 2, 1, {{0, 5}}},             // east of the last column is column 0
        {10, 10, 2, 0, {}},                     // no steps at all
        {4, 0, 1, 1, {}},                       // north off the first row ends at once
        {4, 0, 1, 2200, {}},
        {4, h - 1, 0, 1, {}},                   // and so does south off the last
        {4, h - 1, 0, 2200, {}},
    };
    for (const Case& c : cases) {
        WorldGeneration gen = waterWorld(w, h, kLandColor);
        threadSrand(9);
        gen.drawRiver(c.x, c.y, c.direction, c.length);
        EXPECT_EQ(waterTiles(gen), c.water) << "from " << c.x << "," << c.y << " direction " << c.direction
                                            << " length " << c.length;
    }
}

TEST(WorldGenerationWaterRivers, WideningStopsShortOfTheLastColumnAndRow) {
    // A seed whose first step widens (third draw) and does not branch (fourth draw).
    unsigned seed = 1;
    for (;; ++seed) {
        threadSrand(seed);
        threadRand();
        threadRand();
        const int widen = threadRand();
        const int branch = threadRand();
        if (widen % 4 == 0 && branch % 160 != 70)
            break;
    }
    struct Case {
        int w, h, x;
        std::set<Tile> water;
    };
    // A main river heading north from row 1: one step onto row 0, then off the world.
    const Case cases[] = {
        {20, 3, 5, {{5, 0}, {4, 0}, {6, 0}, {5, 1}}},
        {20, 2, 5, {{5, 0}, {4, 0}, {6, 0}}},  // row 1 is the last row
        {20, 3, 18, {{18, 0}, {17, 0}, {18, 1}}}, // column 19 is the last column
        {20, 3, 19, {{19, 0}, {18, 0}, {19, 1}}},
        {20, 3, 0, {{0, 0}, {1, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        WorldGeneration gen = waterWorld(c.w, c.h, kLandColor);
        threadSrand(seed);
        gen.drawRiver(c.x, 1, 1, 2200);
        EXPECT_EQ(waterTiles(gen), c.water) << c.w << " × " << c.h << " from x " << c.x;
    }
}

TEST(WorldGenerationWaterRivers, BranchesDrawOnlyTheirTurnsAndWidenFlagsAndNeverBranch) {
    const int side = 1000;
    for (int length : {1, 28, 102, 400}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            WorldGeneration gen = waterWorld(side, side, kLandColor);
            threadSrand(seed);
            gen.drawRiver(500, 500, 2, length);
            const int next = threadRand();

            // Each segment draws its length and turn, each step its widen flag, nothing else;
            // the step past the length ends the branch before drawing.
            threadSrand(seed);
            int steps = 0;
            while (steps <= length) {
                const int segment = threadRand() % 4 + 3;
                threadRand();
                for (int i = 0; i < segment && steps <= length; ++i)
                    if (++steps <= length)
                        threadRand();
            }
            EXPECT_EQ(next, threadRand()) << "length " << length << " seed " << seed;

            for (const Tile& t : waterTiles(gen)) {
                EXPECT_LE(std::abs(t.first - 500), length + 1);
                EXPECT_LE(std::abs(t.second - 500), length);
            }
        }
    }
}

TEST(WorldGenerationWaterPhase, OneSeedGivesOneWorldAndEmptiesTheRiverSources) {
    auto generate = [](unsigned seed) {
        WorldGeneration gen = waterWorld(160, 120, kWaterColor);
        for (int y = 4; y < 116; ++y)
            for (int x = 0; x < 160; ++x)
                if ((x / 9 + y / 7) % 4 != 0)
                    gen.setWorldPixel(x, y, kLandColor);
        const sf::Image stamp = waterTestStamp();
        for (int slot = 0; slot < 14; ++slot)
            gen.waterStamps[slot] = slot % 3 ? stamp : sf::Image();
        gen.riverSources = {{80, 60}, {20, 100}, {150, 10}};
        threadSrand(seed);
        gen.addWater();
        EXPECT_TRUE(gen.riverSources.empty());
        return gen.world;
    };
    const auto first = generate(1234);
    EXPECT_TRUE(first == generate(1234));
    EXPECT_FALSE(first == generate(4321));
}

TEST(WorldGenerationWaterPhase, AStoppedRunWritesNothing) {
    GenerationProgress shared;
    shared.stop = true;
    WorldGeneration gen = waterWorld(100, 100, kLandColor, &shared);
    const sf::Image stamp = waterTestStamp();
    for (int slot = 0; slot < 14; ++slot)
        gen.waterStamps[slot] = stamp;
    gen.riverSources = {{50, 50}};
    gen.addWater();
    EXPECT_TRUE(std::all_of(gen.world.begin(), gen.world.end(), [](sf::Color c) { return c == kLandColor; }));
}
