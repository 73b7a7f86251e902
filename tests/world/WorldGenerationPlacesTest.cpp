// The generator's placements on small hand-made worlds: the town map and the start area, the
// animals, villages, temples with their guardian eyes, and the discovery points.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/random/ThreadRandom.h"
#include "world/generation/WorldGeneration.h"

using namespace game;

namespace {

// A run over a world of the given size, every tile `fill`, reading its images from `resources`.
std::unique_ptr<WorldGeneration> placesWorld(int width, int height, sf::Color fill, const std::string& resources = "",
                                             int temples = 0, int villages = 0) {
    GenerationArguments arguments;
    arguments.width = uint16_t(width);
    arguments.height = uint16_t(height);
    arguments.numberOfTemples = uint16_t(temples);
    arguments.numberOfVillages = uint16_t(villages);
    auto generation = std::make_unique<WorldGeneration>(arguments, nullptr, resources, "", nullptr);
    std::fill(generation->world.begin(), generation->world.end(), fill);
    return generation;
}

// Writes `image` where the generator looks for one of its source images under `folder`.
void placesSaveSource(const testsupport::TempDir& folder, const std::string& relative, const sf::Image& image) {
    const std::filesystem::path path = folder.path() / "data/map/world" / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(image.saveToFile(path.string()));
}

int placesCount(const WorldGeneration& generation, uint8_t g) {
    int n = 0;
    for (const sf::Color& p : generation.world) n += p.g == g;
    return n;
}

const sf::Color placesLand(4, 0, 0, 128);

} // namespace

// ---- the town map ----------------------------------------------------------------------------

// Each map pixel lands at (tx, height − 1 − h + ty); the map's exact reds make towns, alpha
// above 128 starts discovered, alpha 0 leaves the world alone.
TEST(WorldGenerationTownMap, PastesEachPixelByItsCode) {
    struct Case {
        sf::Color source;
        bool land;     // written as land of class 1 (else water)
        int town;      // −1: none
        bool untouched;
    };
    const Case cases[] = {
        {sf::Color(255, 0, 0, 255), true, 0, false},
        {sf::Color(254, 0, 0, 200), true, 1, false},
        {sf::Color(253, 0, 0, 100), true, 2, false},
        {sf::Color(255, 0, 1, 255), true, -1, false}, // blue 1: plain land
        {sf::Color(252, 0, 0, 255), true, -1, false},
        {sf::Color(255, 3, 0, 255), true, -1, false},
        {sf::Color(0, 0, 0, 200), false, -1, false},  // water that starts discovered
        {sf::Color(0, 9, 9, 128), false, -1, false},  // water, not discovered
        {sf::Color(77, 5, 5, 0), false, -1, true},    // outside the pasted area
    };
    testsupport::TempDir resources;
    const int n = int(std::size(cases));
    sf::Image map;
    map.create(unsigned(n), 2, sf::Color(0, 0, 0, 0));
    for (int i = 0; i < n; ++i) map.setPixel(unsigned(i), 1, cases[i].source);
    placesSaveSource(resources, "townsmap.png", map);

    const sf::Color before(12, 7, 3, 250);
    auto generation = placesWorld(n + 3, 8, before, resources.path().string() + "/");
    generation->pasteTownMap();

    int discovered = 0;
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const int y = 8 - 1 - 2 + 1; // map row 1 of 2 lands one row above the bottom
        const sf::Color got = generation->getWorldPixel(i, y);
        if (c.untouched) {
            EXPECT_EQ(got, before);
            continue;
        }
        EXPECT_EQ(got.r, c.land ? 4 : 0);
        EXPECT_LE(got.g, c.land ? 16 : 0);
        EXPECT_EQ(got.b, 0);
        EXPECT_EQ(got.a, c.source.a);
        discovered += c.source.a > 128;
        if (c.town >= 0) {
            EXPECT_EQ(generation->townX[c.town], i);
            EXPECT_EQ(generation->townY[c.town], y);
        }
    }
    EXPECT_EQ(generation->numberOfTowns, 3);
    EXPECT_EQ(generation->tilesDiscovered, discovered);
    // Alpha-0 pixels of the map's first row and the world's last row stay as they were.
    for (int x = 0; x < n + 3; ++x) {
        EXPECT_EQ(generation->getWorldPixel(x, 7), before);
        EXPECT_EQ(generation->getWorldPixel(x, 5), before);
    }
}

// Land pixels draw a coin and, on heads, a tree size 1-16, in map order; other pixels draw
// nothing, so the same thread sequence always grows the same trees.
TEST(WorldGenerationTownMap, TreesFollowTheThreadSequenceInMapOrder) {
    testsupport::TempDir resources;
    sf::Image map;
    map.create(20, 10, sf::Color(200, 0, 0, 255));
    for (unsigned x = 0; x < 20; x += 2) map.setPixel(x, 3, sf::Color(0, 0, 0, 255)); // water draws nothing
    map.setPixel(5, 5, sf::Color(9, 9, 9, 0));
    placesSaveSource(resources, "townsmap.png", map);

    auto generation = placesWorld(24, 16, kWaterColor, resources.path().string() + "/");
    threadSrand(42);
    generation->pasteTownMap();

    threadSrand(42);
    int trees = 0;
    for (int ty = 0; ty < 10; ++ty)
        for (int tx = 0; tx < 20; ++tx) {
            const sf::Color source = map.getPixel(unsigned(tx), unsigned(ty));
            if (source.a == 0 || source.r == 0) continue;
            const bool heads = threadRand() % 25 < 13;
            const int expected = heads ? threadRand() % 16 + 1 : 0;
            trees += heads;
            ASSERT_EQ(generation->getWorldPixel(tx, 16 - 1 - 10 + ty).g, expected) << tx << "," << ty;
        }
    EXPECT_GT(trees, 0);
    EXPECT_LT(trees, 180);
}

TEST(WorldGenerationTownMap, MissingMapOrSmallerWorldPastesOnlyWhatExistsAndFits) {
    // No file: nothing pasted, nothing discovered, no towns.
    auto bare = placesWorld(16, 16, placesLand, "/nonexistent-folder/");
    bare->pasteTownMap();
    EXPECT_EQ(bare->tilesDiscovered, 0);
    EXPECT_EQ(bare->numberOfTowns, 0);
    for (const sf::Color& p : bare->world) ASSERT_EQ(p, placesLand);

    // A world lower and narrower than the map takes the rows and columns that land on it; the
    // rest is neither written nor counted, and a town off the world is not a town.
    testsupport::TempDir resources;
    sf::Image map;
    map.create(6, 6, sf::Color(0, 0, 0, 255));
    map.setPixel(0, 0, sf::Color(255, 0, 0, 255)); // lands above the world
    map.setPixel(5, 4, sf::Color(254, 0, 0, 255)); // lands right of the world
    map.setPixel(1, 4, sf::Color(253, 0, 0, 255)); // lands at (1, 4 + 4 − 1 − 6) = (1, 1)
    placesSaveSource(resources, "townsmap.png", map);
    auto small = placesWorld(4, 4, placesLand, resources.path().string() + "/");
    small->pasteTownMap();
    EXPECT_EQ(small->numberOfTowns, 1);
    EXPECT_EQ(small->townX[2], 1);
    EXPECT_EQ(small->townY[2], 1);
    EXPECT_EQ(small->tilesDiscovered, 4 * 3); // map rows 3-5 on world rows 0-2, columns 0-3
    for (int x = 0; x < 4; ++x) EXPECT_EQ(small->getWorldPixel(x, 3), placesLand);
}

// ---- the start area --------------------------------------------------------------------------

// Only red 255 writes, as water, centred on the world's middle column with its last row on the
// world's last row.
TEST(WorldGenerationStartArea, RedFullIsWaterCentredAtTheBottom) {
    struct Case {
        int worldWidth, imageWidth, left;
    };
    const Case cases[] = {{10, 4, 3}, {9, 3, 3}, {9, 4, 2}, {4, 4, 0}, {3, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldWidth * 100 + c.imageWidth);
        testsupport::TempDir resources;
        sf::Image area;
        area.create(unsigned(c.imageWidth), 2, sf::Color(255, 0, 0, 0)); // alpha plays no part
        area.setPixel(0, 0, sf::Color(254, 0, 0, 255));
        area.setPixel(unsigned(c.imageWidth - 1), 1, sf::Color(0, 255, 255, 255));
        placesSaveSource(resources, "quickgame_startarea.png", area);

        const sf::Color land(8, 3, 0, 255);
        auto generation = placesWorld(c.worldWidth, 6, land, resources.path().string() + "/");
        generation->pasteStartArea();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < c.worldWidth; ++x) {
                const int ix = x - c.left, iy = y - 4;
                const bool water = ix >= 0 && ix < c.imageWidth && iy >= 0 && !(ix == 0 && iy == 0) &&
                                   !(ix == c.imageWidth - 1 && iy == 1);
                ASSERT_EQ(generation->getWorldPixel(x, y), water ? kWaterColor : land) << x << "," << y;
            }
        EXPECT_EQ(generation->tilesDiscovered, 0);
        EXPECT_EQ(generation->numberOfTowns, 0);
    }
}

// The shipped start area opens water where a quick game enters: (width / 2, height − 20).
TEST(WorldGenerationStartArea, QuickGameEntryIsWater) {
    auto generation = placesWorld(300, 200, placesLand, testsupport::sourceDir() + "/");
    generation->pasteStartArea();
    EXPECT_EQ(generation->getWorldPixel(150, 180), kWaterColor);
    EXPECT_EQ(generation->getWorldPixel(150, 150), placesLand);
}

// ---- animals ---------------------------------------------------------------------------------

// The populations follow the world's area and the first two draws; every animal takes a tile of
// free land and keeps its class, blue and alpha.
TEST(WorldGenerationAnimals, PopulationsFollowTheAreaAndTheFirstTwoDraws) {
    struct Case {
        int width, height, bears, wolves;
    };
    // Seed 1 draws 16838, then 5758 (both even).
    const Case cases[] = {{10, 10, 0, 0}, {20, 20, 0, 0}, {40, 40, 3, 4}, {64, 64, 8, 10}, {4096, 4096, 40499, 49797}};
    const sf::Color land(12, 0, 7, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto generation = placesWorld(c.width, c.height, land);
        threadSrand(1);
        ::testing::internal::CaptureStdout();
        generation->populateAnimals();
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(log, "Animal populations:\n\tBears:\t" + std::to_string(c.bears) + "\n\tWolves:\t" +
                           std::to_string(c.wolves) + "\n");
        EXPECT_EQ(placesCount(*generation, 200), c.bears);
        EXPECT_EQ(placesCount(*generation, 201), c.wolves);
        for (const sf::Color& p : generation->world)
            if (p.g != 0) ASSERT_EQ(sf::Color(p.r, 0, p.b, p.a), sf::Color(12, 0, 7, 255));
    }
}

TEST(WorldGenerationAnimals, WorldWithoutFreeLandCompletesWithoutAnimals) {
    for (const sf::Color fill : {kWaterColor, sf::Color(4, 3, 0, 128)}) { // all water; all trees
        auto generation = placesWorld(64, 64, fill);
        ::testing::internal::CaptureStdout();
        generation->populateAnimals();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(placesCount(*generation, 200) + placesCount(*generation, 201), 0);
    }
}

// Lakes, animals, villages and temples draw their tiles from the kept bits (water or a feature,
// updated as each one is placed) exactly as from the pixels: the same world and the same draws,
// on a world of water, bare land and trees mixed, wider than a word and not a multiple of one.
TEST(WorldGenerationFreeLand, KeptTakenBitsDrawTheTilesThePixelsDo) {
    auto mixedWorld = [] {
        auto generation = placesWorld(203, 181, placesLand, "", 3, 9);
        std::mt19937 random(5);
        for (sf::Color& p : generation->world) {
            const unsigned kind = random() % 5;
            p = kind == 0 ? kWaterColor : kind == 1 ? sf::Color(4, uint8_t(random() % 16 + 1), 0, 128) : placesLand;
        }
        return generation;
    };
    auto place = [](WorldGeneration& generation) {
        threadSrand(17);
        testsupport::captureStdout([&] {
            generation.addBodiesOfWater(nullptr, 0, 3, 40);
            generation.populateAnimals();
            generation.populateVillages();
            generation.populateTemples();
        });
        return threadRand();
    };
    auto fromPixels = mixedWorld(), fromBits = mixedWorld();
    const int drawAfterPixels = place(*fromPixels);
    fromBits->keepTakenBits(true);
    const int drawAfterBits = place(*fromBits);
    EXPECT_EQ(drawAfterBits, drawAfterPixels) << "the same draws";
    EXPECT_TRUE(fromBits->world == fromPixels->world);
    EXPECT_GT(placesCount(*fromPixels, 200) + placesCount(*fromPixels, 201), 50);
    // The bits still tell the pixels after every placement.
    const auto kept = fromBits->takenBits;
    fromBits->keepTakenBits(true);
    EXPECT_TRUE(kept == fromBits->takenBits);
}

// ---- villages --------------------------------------------------------------------------------

TEST(WorldGenerationVillages, FirstSevenHundredAreOfTypeOne) {
    struct Case {
        int villages, typeOne, typeZero;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {700, 700, 0}, {701, 700, 1}, {1500, 700, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.villages);
        auto generation = placesWorld(64, 64, placesLand, "", 0, c.villages);
        ::testing::internal::CaptureStdout();
        generation->populateVillages();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "populateVillages () ... done!\n");
        EXPECT_EQ(placesCount(*generation, 255), c.typeOne);
        EXPECT_EQ(placesCount(*generation, 254), c.typeZero);
        ASSERT_EQ(int(generation->settlementSites.size()), c.villages);
        for (int i = 0; i < c.villages; ++i) {
            const TilePoint p = generation->settlementSites[size_t(i)];
            ASSERT_EQ(generation->getWorldPixel(p.x, p.y).g, i < 700 ? 255 : 254) << i;
            ASSERT_TRUE(p.x >= 1 && p.y >= 1 && p.x <= 62 && p.y <= 62) << i; // one tile from the borders
        }
    }
}

// ---- temples ---------------------------------------------------------------------------------

// Each test of canPlaceTemple on its own, around a candidate at (32, 32) of a flat world.
TEST(WorldGenerationTemples, CanPlaceTempleRefusesEachConflict) {
    struct Mark {
        int x, y;
        sf::Color color;
    };
    struct Case {
        const char* what;
        std::vector<Mark> marks;
        std::vector<TilePoint> sites;
        uint8_t candidateR;
        bool placeable;
    };
    const sf::Color water = kWaterColor;
    const Case cases[] = {
        {"flat land", {}, {}, 4, true},
        {"site 30 tiles east", {}, {{62, 32}}, 4, false},
        {"site 30 tiles diagonal-ish", {}, {{50, 56}}, 4, false}, // 18² + 24² = 900
        {"site just beyond 30", {}, {{62, 33}}, 4, true},
        {"water 6 west", {{26, 32, water}}, {}, 4, false},
        {"water 6 north", {{32, 26, water}}, {}, 4, false},
        {"water 6 east: outside the half-open window", {{38, 32, water}}, {}, 4, true},
        {"water 7 west", {{25, 32, water}}, {}, 4, true},
        {"higher class north-west", {{31, 31, sf::Color(8, 0, 0, 128)}}, {}, 4, false},
        {"higher class south-east: outside the radius-1 window", {{33, 33, sf::Color(8, 0, 0, 128)}}, {}, 4, true},
        {"two classes up north", {{32, 31, sf::Color(12, 0, 0, 128)}}, {}, 4, true},
        {"lower class west of a class-2 candidate", {{31, 32, sf::Color(4, 0, 0, 128)}}, {}, 8, false},
        {"temple south-east", {{33, 33, sf::Color(4, 240, 0, 128)}}, {}, 4, false},
        {"guardian eye north", {{32, 31, sf::Color(4, 240, 130, 128)}}, {}, 4, false},
        {"village not on the site list", {{31, 33, sf::Color(4, 254, 0, 128)}}, {}, 4, false},
        {"light-shaft tag next door", {{33, 32, sf::Color(4, 230, 0, 128)}}, {}, 4, true},
        {"bear next door", {{31, 31, sf::Color(4, 200, 0, 128)}}, {}, 4, true},
        {"temple two tiles away", {{34, 32, sf::Color(4, 241, 0, 128)}}, {}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sf::Color flat(c.candidateR, 0, 0, 128);
        auto generation = placesWorld(64, 64, flat);
        for (const Mark& m : c.marks) generation->setWorldPixel(m.x, m.y, m.color);
        generation->settlementSites = c.sites;
        EXPECT_EQ(generation->canPlaceTemple(32, 32), c.placeable);
    }
}

// A temple with its cleared ground and four guardian eyes 17 to 23 tiles out; an eye on water
// raises land of class 1, one on land keeps its class.
TEST(WorldGenerationTemples, PlacesTempleClearsAroundItAndSetsFourEyes) {
    const sf::Color grove(8, 5, 0, 200); // class 2 with trees: only the middle tile is free
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        auto generation = placesWorld(64, 64, grove, "", 1);
        generation->setWorldPixel(32, 32, sf::Color(8, 0, 0, 200));
        for (int y = 49; y < 64; ++y)
            for (int x = 0; x < 64; ++x) generation->setWorldPixel(x, y, kWaterColor);
        threadSrand(seed);
        ::testing::internal::CaptureStdout();
        generation->populateTemples();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "populateTemples (1) ... done! (actualTemplesCreated = 1)\n");

        const sf::Color temple = generation->getWorldPixel(32, 32);
        EXPECT_TRUE(temple.g == 240 || temple.g == 241);
        EXPECT_EQ(sf::Color(temple.r, 0, temple.b, temple.a), sf::Color(8, 0, 0, 200));
        EXPECT_EQ(generation->getWorldPixel(31, 32).g, 0);
        EXPECT_EQ(generation->getWorldPixel(33, 32).g, 0);
        EXPECT_EQ(generation->getWorldPixel(32, 33).g, 0);
        for (int x : {31, 33}) EXPECT_TRUE(generation->getWorldPixel(x, 33).g == 0 || generation->getWorldPixel(x, 33).g == 5);
        EXPECT_EQ(generation->getWorldPixel(32, 31).g, 5); // the row above stays
        EXPECT_EQ(generation->settlementSites, (std::vector<TilePoint>{{32, 32}}));

        // One eye per direction, on its axis, 17-23 tiles out; B tells the direction.
        int eyes[4] = {0, 0, 0, 0};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const sf::Color p = generation->getWorldPixel(x, y);
                if (p.g != 240 || p.b < 128) continue;
                const int i = p.b - 128;
                ASSERT_LT(i, 4);
                ++eyes[i];
                const int d = i == 0 ? y - 32 : i == 1 ? 32 - y : i == 2 ? x - 32 : 32 - x;
                EXPECT_EQ(i < 2 ? x : y, 32);
                EXPECT_GE(d, 17);
                EXPECT_LE(d, 23);
                EXPECT_EQ(p.r, i == 0 ? 4 : 8) << "the south eye falls on water"; // 32 + 17 ≥ 49
                EXPECT_EQ(p.a, i == 0 ? 128 : 200);
            }
        EXPECT_EQ(eyes[0] + eyes[1] + eyes[2] + eyes[3], 4);
        for (int n : eyes) EXPECT_EQ(n, 1);
    }
}

// Temples keep 30 tiles from every village and earlier temple, and give up on a temple after
// its tries run out; a world with no room for any logs both lines with 0.
TEST(WorldGenerationTemples, KeepTheirDistanceAndGiveUpWhenCrowded) {
    struct Case {
        int size, villages, temples;
        sf::Color fill;
        int atMost; // temples that can fit
    };
    const Case cases[] = {
        {256, 30, 40, placesLand, 40},
        {64, 0, 3, placesLand, 1}, // the margin leaves a 16 × 16 square: room for one
        {64, 0, 2, kWaterColor, 0},
        {64, 0, 0, placesLand, 0},
        {40, 0, 2, placesLand, 0}, // narrower than twice the margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size * 1000 + c.temples);
        auto generation = placesWorld(c.size, c.size, c.fill, "", c.temples, c.villages);
        threadSrand(9);
        ::testing::internal::CaptureStdout();
        generation->populateVillages();
        generation->populateTemples();
        const std::string log = ::testing::internal::GetCapturedStdout();
        const auto& sites = generation->settlementSites;
        const int placed = int(sites.size()) - c.villages;
        EXPECT_NE(log.find("populateTemples (" + std::to_string(c.temples) + ") ... "), std::string::npos);
        EXPECT_NE(log.find("done! (actualTemplesCreated = " + std::to_string(placed) + ")\n"), std::string::npos);
        EXPECT_LE(placed, c.atMost);
        if (c.atMost > 0 && c.size == 64) EXPECT_EQ(placed, 1);
        for (size_t t = size_t(c.villages); t < sites.size(); ++t)
            for (size_t s = 0; s < t; ++s) {
                const int dx = sites[t].x - sites[s].x, dy = sites[t].y - sites[s].y;
                EXPECT_GT(dx * dx + dy * dy, 900) << t << " and " << s;
            }
    }
}

// ---- discovery points ------------------------------------------------------------------------

namespace {

std::vector<TilePoint> placesDiscover(WorldGeneration& generation, uint32_t seed) {
    fixTimeSeed(seed);
    ::testing::internal::CaptureStdout();
    generation.createDiscoveryPoints();
    const std::string log = ::testing::internal::GetCapturedStdout();
    releaseTimeSeed();
    EXPECT_EQ(log, "createDiscoveryPoints() ... done!\n");
    return generation.discoveryPoints;
}

// Land in vertical stripes: every land tile has water within its window.
std::unique_ptr<WorldGeneration> placesCoastWorld(int width, int height) {
    auto generation = placesWorld(width, height, kWaterColor);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x / 5 + y / 7) % 3 != 0) generation->setWorldPixel(x, y, placesLand);
    return generation;
}

} // namespace

TEST(WorldGenerationDiscovery, PointsAreCoastalLandMoreThan105TilesApart) {
    auto generation = placesCoastWorld(600, 500);
    const auto points = placesDiscover(*generation, 1234);
    ASSERT_GE(points.size(), 6u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NE(generation->getWorldPixel(points[i].x, points[i].y).r, 0);
        EXPECT_TRUE(generation->isWaterNear(points[i].x, points[i].y, 10));
        for (size_t j = 0; j < i; ++j) {
            const int dx = points[i].x - points[j].x, dy = points[i].y - points[j].y;
            EXPECT_GT(dx * dx + dy * dy, 11025);
        }
    }
    // The same seed gives the same points; another seed scans other tiles.
    EXPECT_EQ(placesDiscover(*generation, 1234), points);
    EXPECT_NE(placesDiscover(*generation, 4321), points);
}

// The scan's steps are 3 to 7 tiles: along a coast of one land column the points follow each
// other at the first scanned row beyond 105 tiles, 106 to 112 tiles on.
TEST(WorldGenerationDiscovery, ScanStartsEachRowAtZeroAndStepsThreeToSeven) {
    for (uint32_t seed : {1u, 77u, 123456u}) {
        SCOPED_TRACE(seed);
        auto column = placesWorld(12, 1000, kWaterColor);
        for (int y = 0; y < 1000; ++y) column->setWorldPixel(0, y, placesLand);
        const auto down = placesDiscover(*column, seed);
        ASSERT_GE(down.size(), 8u);
        EXPECT_EQ(down[0], (TilePoint{0, 0})); // land at the origin with water near is the first point
        for (size_t i = 1; i < down.size(); ++i) {
            EXPECT_EQ(down[i].x, 0);
            EXPECT_GE(down[i].y - down[i - 1].y, 106);
            EXPECT_LE(down[i].y - down[i - 1].y, 112);
        }

        auto row = placesWorld(1000, 12, kWaterColor);
        for (int x = 0; x < 1000; ++x) row->setWorldPixel(x, 0, placesLand);
        const auto across = placesDiscover(*row, seed);
        ASSERT_GE(across.size(), 8u);
        EXPECT_EQ(across[0], (TilePoint{0, 0}));
        for (size_t i = 1; i < across.size(); ++i) {
            EXPECT_EQ(across[i].y, 0);
            EXPECT_GE(across[i].x - across[i - 1].x, 106);
            EXPECT_LE(across[i].x - across[i - 1].x, 112);
        }
    }
}

TEST(WorldGenerationDiscovery, NoPointsWithoutBothLandAndWater) {
    for (const sf::Color fill : {kWaterColor, placesLand}) {
        auto generation = placesWorld(120, 120, fill);
        generation->discoveryPoints = {{5, 5}}; // an earlier run's points go
        EXPECT_TRUE(placesDiscover(*generation, 5).empty());
    }
}

// A stopped run places nothing more: every phase leaves the world and its lists as they were.
TEST(WorldGenerationPlacesStop, StoppedRunPlacesNothing) {
    GenerationProgress shared;
    GenerationArguments arguments;
    arguments.width = 128;
    arguments.height = 128;
    arguments.numberOfTemples = 5;
    arguments.numberOfVillages = 5;
    WorldGeneration generation(arguments, nullptr, testsupport::sourceDir() + "/", "", &shared);
    std::fill(generation.world.begin(), generation.world.end(), placesLand);
    for (int x = 0; x < 128; ++x) generation.setWorldPixel(x, 60, kWaterColor);
    const auto before = generation.world;
    shared.stop = true;
    ::testing::internal::CaptureStdout();
    generation.pasteTownMap();
    generation.pasteStartArea();
    generation.populateAnimals();
    generation.populateVillages();
    generation.populateTemples();
    generation.createDiscoveryPoints();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(generation.world == before);
    EXPECT_TRUE(generation.settlementSites.empty());
    EXPECT_TRUE(generation.discoveryPoints.empty());
    EXPECT_EQ(generation.tilesDiscovered, 0);
}
