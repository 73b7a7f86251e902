// Discovery of the world image, the map memory's explored flags and the per-turn fading of
// trails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SectorFixtures.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapTile.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {

// The discovered tile pixels of a sector (its zoom levels right of them are never touched).
std::vector<sf::Vector2i> discoveredIn(SSector& sector) {
    // Held for the whole scan, because a loader still running can replace the image on another
    // thread.
    std::lock_guard<std::mutex> lock(sector.mutex);
    std::vector<sf::Vector2i> found;
    // sf::Image::getPixel does not check its coordinates, so a sector whose image is absent or too
    // narrow has to be answered with an empty list before the loops read it.
    if (sector.image.getSize().x < unsigned(kSectorSize)) return found;
    for (int y = 0; y < kSectorSize; ++y)
        for (int x = 0; x < kSectorSize; ++x)
            if (sector.image.getPixel(unsigned(x), unsigned(y)).a == 255)
                found.push_back({sector.sx * kSectorSize + x, sector.sy * kSectorSize + y});
    return found;
}

// The sectors are locked one after another rather than together, so the sum is a consistent
// snapshot only while no loader or reveal is changing an image.
int discoveredInAll(WorldInstance& world) {
    int count = 0;
    for (SSector* sector : world.sectors) count += int(discoveredIn(*sector).size());
    return count;
}

// Takes world tile coordinates, as discoveredIn returns them. The sector is dereferenced without a
// check, so the tile must lie in a sector the world already lists.
bool isDiscovered(WorldInstance& world, int x, int y) {
    for (const sf::Vector2i& at : discoveredIn(*world.getSectorAtTile(x, y)))
        if (at.x == x && at.y == y) return true;
    return false;
}

// The rays' angles: every 2 degrees up to 16, then every 5 from 21 to 356.
std::vector<int> rayAngles() {
    std::vector<int> angles;
    for (int a = 0; a <= 16; a += 2) angles.push_back(a);
    for (int a = 21; a <= 356; a += 5) angles.push_back(a);
    return angles;
}

// A square world whose size is set directly in tiles: the default 512 gives 4 x 4 sectors, 256
// gives 2 x 2. Sectors are put in by the tests themselves or come from the loaders.
struct DiscoveryWorld : WorldInstance {
    explicit DiscoveryWorld(Game* g, uint16_t tiles = 512) : WorldInstance(g) {
        width = height = tiles;
        // No image exists there: every loader builds open water, undiscovered.
        scratchFolder = "/nonexistent-derorariv-scratch/";
    }
};

} // namespace

TEST(WorldDiscovery, WaterLetsARayRunItsRadiusLandStopsItAfterThreeTiles) {
    const struct {
        const char* name;
        sf::Color ground;
        bool throughLand;
        int reach; // the farthest tile, counted along either axis
    } cases[] = {
        {"open water", kUnseenWater, false, 10},
        {"land", kUnseenLand, false, 3},
        {"land, seen through", kUnseenLand, true, 10},
    };
    // 9 angles from 0 to 16 and 68 from 21 to 356 make 77. The check keeps the helper from quietly
    // covering fewer rays than the loop below relies on.
    ASSERT_EQ(rayAngles().size(), 77u);
    Game game;
    for (const auto& c : cases) {
        // A new world per case starts the discovered count at zero. Radius 10 around (64, 64)
        // stays between 54 and 74, inside sector (0, 0), so no sector border can cut a ray short.
        DiscoveryWorld world(&game);
        SSector* sector = loadedSectorByHand(world, 0, 0, c.ground);
        world.revealArea(64, 64, 10, c.throughLand);

        const std::vector<sf::Vector2i> found = discoveredIn(*sector);
        int farthest = 0;
        for (const sf::Vector2i& at : found) farthest = std::max({farthest, std::abs(at.x - 64), std::abs(at.y - 64)});
        EXPECT_EQ(farthest, c.reach) << c.name;
        // Neighbouring rays share tiles near the centre, so this equality also shows that a tile
        // hit by several rays is counted once.
        EXPECT_EQ(world.tilesDiscovered, int(found.size())) << c.name;
        EXPECT_TRUE(isDiscovered(world, 64, 64)) << c.name << ": the first ray starts on the tile itself";
        EXPECT_TRUE(sector->readFlags() & SECTOR_IMAGE_CHANGED) << c.name;
        if (c.reach == 10) {
            // Angle 0 points to +y; every ray gets to its last step.
            EXPECT_TRUE(isDiscovered(world, 64, 74)) << c.name;
            for (int angle : rayAngles()) {
                const double r = angle * 0.0174532925;
                // The conversion to int drops the fraction. At 16 degrees, 64 + 2.76 and 64 + 9.61
                // give tile (66, 73); at 0 degrees the result is (64, 74).
                const int x = int(64 + 10 * std::sin(r)), y = int(64 + 10 * std::cos(r));
                EXPECT_TRUE(isDiscovered(world, x, y)) << c.name << ", angle " << angle;
            }
        } else {
            // The first ray counts its start as a step: 10 -> 6 -> 3 -> 1 after two tiles.
            EXPECT_TRUE(isDiscovered(world, 64, 66)) << c.name;
            // A reach of 3 does not contradict this. With the truncation used above, three steps
            // at 2 degrees end at y = int(66.998) = 66, while three steps at 181 degrees end at
            // int(61.0005) = 61, which is three tiles away.
            EXPECT_FALSE(isDiscovered(world, 64, 67)) << c.name;
        }
    }
}

TEST(WorldDiscovery, RevealingTheSameAreaAgainCountsNothing) {
    Game game;
    DiscoveryWorld world(&game, 256);
    SSector* sector = loadedSectorByHand(world, 0, 0, kUnseenWater);
    world.revealArea(40, 40, 8, false);
    const int first = world.tilesDiscovered;
    // With nothing discovered the comparisons below would hold trivially, so the test stops here
    // in that case.
    ASSERT_GT(first, 0);
    EXPECT_EQ(first, int(discoveredIn(*sector).size()));
    // The expected text is worked out from the tile count over the world's 65536 tiles and rounded
    // to two decimals: 66 tiles would give 0.1007 and so "0.10%".
    EXPECT_EQ(world.getDiscoveredPercentString(), [&] {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f%%", first * 100.0 / (256.0 * 256.0));
        return std::string(text);
    }());

    sector->flags &= ~SECTOR_IMAGE_CHANGED; // as after saving the image
    world.revealArea(40, 40, 8, false);
    EXPECT_EQ(world.tilesDiscovered, first);
    // The flag was cleared just before, so it would show again if a reveal that turns no pixel
    // still marked the image as changed.
    EXPECT_FALSE(sector->readFlags() & SECTOR_IMAGE_CHANGED);

    // Overlapping: only the new pixels count.
    world.revealArea(44, 40, 8, false);
    EXPECT_EQ(world.tilesDiscovered, int(discoveredIn(*sector).size()));
    EXPECT_GT(world.tilesDiscovered, first);
}

// A reveal near the eastern border of sector (0, 0) with its eastern neighbour in each state.
TEST(WorldDiscovery, ARayEndsAtASectorWhoseImageIsNotThere) {
    // ImageOnly and Loaded differ in the last argument given to loadedSectorByHand, yet both let
    // the ray through: what counts is a finished image, not a fully loaded sector.
    enum Neighbour { NotListed, StillLoading, ImageOnly, Loaded };
    const struct {
        const char* name;
        Neighbour neighbour;
        bool crossed;
    } cases[] = {
        {"not listed", NotListed, false},
        {"listed, loader still running", StillLoading, false},
        {"image only, at sea", ImageOnly, true},
        {"loaded", Loaded, true},
    };
    Game game;
    for (const auto& c : cases) {
        DiscoveryWorld world(&game);
        SSector* own = loadedSectorByHand(world, 0, 0, kUnseenWater);
        SSector* east = nullptr;
        if (c.neighbour != NotListed) {
            east = loadedSectorByHand(world, 1, 0, kUnseenWater, c.neighbour == Loaded);
            // A loader that has not finished will replace this image with the one it reads.
            if (c.neighbour == StillLoading) east->finished = false;
        }
        // From x = 124 a radius of 10 passes the border at x = 128, so the eastward rays need the
        // neighbour's image for their last steps.
        world.revealArea(124, 64, 10, false);
        const int inOwn = int(discoveredIn(*own).size());
        const int inEast = east ? int(discoveredIn(*east).size()) : 0;
        EXPECT_GT(inOwn, 0) << c.name;
        EXPECT_EQ(inEast > 0, c.crossed) << c.name;
        EXPECT_EQ(world.tilesDiscovered, inOwn + inEast) << c.name;
        // The neighbour's changed flag has to agree with the crossing: set when pixels were turned
        // there, clear when the rays ended at the border.
        if (east) EXPECT_EQ((east->readFlags() & SECTOR_IMAGE_CHANGED) != 0, c.crossed) << c.name;

        if (c.neighbour == StillLoading) {
            // Once the loader has moved its image in, a later reveal covers the rest.
            east->finished = true;
            world.revealArea(124, 64, 10, false);
            EXPECT_GT(discoveredIn(*east).size(), 0u);
            // The tiles of the own sector were counted by the first reveal and must not be added
            // again, so the total grows by the neighbour's pixels alone.
            EXPECT_EQ(world.tilesDiscovered, inOwn + int(discoveredIn(*east).size()));
        }
    }

    // Rays running off the world's top-left corner end there.
    Game other;
    DiscoveryWorld world(&other);
    SSector* corner = loadedSectorByHand(world, 0, 0, kUnseenWater);
    world.revealArea(2, 2, 10, false);
    EXPECT_EQ(world.tilesDiscovered, int(discoveredIn(*corner).size()));
    // The ray at angle 0 points into the world and must still run its full ten tiles, from y = 2
    // to y = 12, although others end at the edge.
    EXPECT_TRUE(isDiscovered(world, 2, 12));
}

TEST(WorldMapMemory, ExploredFollowsTheMemoryOfEachWorldTile) {
    Game game;
    DiscoveryWorld world(&game);
    SSector* west = loadedSectorByHand(world, 0, 0, kUnseenLand);
    SSector* east = loadedSectorByHand(world, 1, 0, kUnseenLand);
    // A tile a stored record will replace is missing from the grid.
    SMapTile*& missing = west->map->tiles[size_t(10 * kSectorSize + 10)];
    // The reference names the grid's own slot, so setting it to null leaves a hole at index 10 *
    // 128 + 10 = 1290 instead of a dangling pointer.
    delete missing;
    missing = nullptr;
    // (6, 5) mirrors the remembered tile (5, 6), so swapping x and y when reading the memory would
    // leave the wrong tile explored.
    west->map->getTile(6, 5)->flags |= TILE_EXPLORED; // forgotten since
    west->map->getTile(0, 0)->flags |= TILE_EXPLORED | TILE_OBSTACLE;

    MapMemory memory;
    memory.set(5, 6, 3);
    // The memory is addressed by world tile: x = 130 is column 2 of the eastern sector.
    memory.set(130, 7, 1);
    // This falls into the hole made above. Applying the memory has to step over the null slot, and
    // (10, 10) must not turn up among the explored tiles.
    memory.set(10, 10, 1);

    auto explored = [&] {
        std::set<std::pair<int, int>> out;
        for (SSector* sector : {west, east})
            for (SMapTile* tile : sector->map->tiles)
                if (tile && (tile->flags & TILE_EXPLORED)) out.insert({tile->x, tile->y});
        return out;
    };
    using Tiles = std::set<std::pair<int, int>>;

    world.applyMapMemory(&memory, false);
    EXPECT_EQ(explored(), (Tiles{{5, 6}, {130, 7}}));
    EXPECT_TRUE(west->map->getTile(0, 0)->flags & TILE_OBSTACLE) << "other flags stay";
    EXPECT_TRUE(west->readFlags() & SECTOR_MEMORY_APPLIED);
    EXPECT_TRUE(east->readFlags() & SECTOR_MEMORY_APPLIED);

    // Only the sector that has not had the memory yet follows its change.
    east->flags &= ~SECTOR_MEMORY_APPLIED;
    memory.set(5, 6, 0);
    memory.set(131, 8, 2);
    // With true, sectors already carrying SECTOR_MEMORY_APPLIED are passed over: the western one
    // keeps (5, 6) although its memory is now 0, while the eastern one gains (131, 8).
    world.applyMapMemory(&memory, true);
    EXPECT_EQ(explored(), (Tiles{{5, 6}, {130, 7}, {131, 8}}));

    // With false the flag does not matter, so the western sector is gone over again and loses (5,
    // 6).
    world.applyMapMemory(&memory, false);
    EXPECT_EQ(explored(), (Tiles{{130, 7}, {131, 8}}));

    // Without a selected member nothing is known to apply.
    world.applyMapMemory(nullptr, false);
    EXPECT_EQ(explored(), (Tiles{{130, 7}, {131, 8}}));
}

namespace {

// A local map with every sector loaded and the weather the fading reads.
struct TrailFixture {
    TrailFixture() : world(&game) {
        game.state = STATE_EXPLORATION;
        game.weather = new Weather(&game); // the game deletes it
        sector = loadedSectorByHand(world, 0, 0, kUnseenLand);
    }
    // Lays a trail on a tile of the loaded sector. paths holds the links at index 0, the four
    // stages at 1 to 4 and the counter at 5. The reference points into the sector's grid, so it
    // must not be used after that tile is deleted.
    SMapTile& trail(int x, int y, uint8_t links, std::array<uint8_t, 4> stages, uint8_t counter) {
        SMapTile& tile = *sector->map->getTile(x, y);
        tile.paths[0] = links;
        std::copy(stages.begin(), stages.end(), tile.paths + 1);
        tile.paths[5] = counter;
        tile.extraFlags |= TILE_EXTRA_TRAIL;
        return tile;
    }

    // Members are built in the order declared, so the game exists before the world receives its
    // address and is destroyed after it.
    Game game;
    DiscoveryWorld world;
    SSector* sector = nullptr;
};

} // namespace

TEST(WorldTrails, OneTurnOfFading) {
    using Stages = std::array<uint8_t, 4>;
    constexpr int kSummer = 1, kWinter = 3;
    // A counter above 0 just runs down. At 0 the lowest stage that is not 0 decides for all four:
    // 1 becomes 2 with counter 7, 2 becomes 3 with counter 3, and 3 clears the trail. So {0, 2, 1,
    // 3} turns into {2, 2, 2, 2}.
    const struct {
        const char* name;
        uint8_t links;
        Stages stages;
        uint8_t counter;
        // A timer above 0 means a shower, which in winter takes 10 from the counter and stops at
        // 0: 14 becomes 4, 7 becomes 0. At 0 or below, a turn takes 1, even in winter.
        int weatherTimer, season;
        uint8_t linksAfter;
        Stages stagesAfter;
        uint8_t counterAfter;
        bool trailAfter;
    } cases[] = {
        {"fresh starts fading", 0x2, {1, 0, 0, 0}, 0, 0, kSummer, 0x2, {2, 2, 2, 2}, 7, true},
        {"the freshest stage decides", 0x1, {0, 2, 1, 3}, 0, 0, kSummer, 0x1, {2, 2, 2, 2}, 7, true},
        {"fading becomes faint", 0x8, {2, 2, 3, 2}, 0, 0, kSummer, 0x8, {3, 3, 3, 3}, 3, true},
        {"faint goes", 0x5, {3, 3, 3, 3}, 0, 0, kSummer, 0, {0, 0, 0, 0}, 0, false},
        {"no stage left goes", 0x4, {0, 0, 0, 0}, 0, 0, kSummer, 0, {0, 0, 0, 0}, 0, false},
        {"the counter runs first", 0x2, {1, 1, 1, 1}, 5, 0, kSummer, 0x2, {1, 1, 1, 1}, 4, true},
        {"clear sky", 0x2, {2, 2, 2, 2}, 14, -5, kWinter, 0x2, {2, 2, 2, 2}, 13, true},
        {"winter shower", 0x2, {2, 2, 2, 2}, 14, 3, kWinter, 0x2, {2, 2, 2, 2}, 4, true},
        {"winter shower, short counter", 0x2, {2, 2, 2, 2}, 7, 1, kWinter, 0x2, {2, 2, 2, 2}, 0, true},
        {"no links: left alone", 0, {1, 1, 1, 1}, 0, 0, kSummer, 0, {1, 1, 1, 1}, 0, true},
    };
    for (const auto& c : cases) {
        TrailFixture f;
        f.game.season = uint8_t(c.season);
        f.game.weather->timer = c.weatherTimer;
        SMapTile& tile = f.trail(3, 4, c.links, c.stages, c.counter);
        // The update prints to standard output; capturing it keeps the test log readable.
        testsupport::captureStdout([&] { f.world.updatePathCounters(); });
        EXPECT_EQ(tile.paths[0], c.linksAfter) << c.name;
        EXPECT_EQ(Stages({tile.paths[1], tile.paths[2], tile.paths[3], tile.paths[4]}), c.stagesAfter) << c.name;
        EXPECT_EQ(tile.paths[5], c.counterAfter) << c.name;
        EXPECT_EQ((tile.extraFlags & TILE_EXTRA_TRAIL) != 0, c.trailAfter) << c.name;
    }
}

TEST(WorldTrails, AShowerOutsideWinterTakesFiveOrSixTurns) {
    TrailFixture f;
    f.game.season = 1;
    f.game.weather->timer = 4;
    // A fixed seed makes draws from std::rand repeat between runs, and 40 tiles give both possible
    // amounts room to appear.
    std::srand(1);
    for (int x = 0; x < 40; ++x) f.trail(x, 0, 0x2, {2, 2, 2, 2}, 14);
    f.trail(0, 1, 0x2, {2, 2, 2, 2}, 4); // less than any draw: runs out
    testsupport::captureStdout([&] { f.world.updatePathCounters(); });
    std::set<int> left;
    for (int x = 0; x < 40; ++x) left.insert(f.sector->map->getTile(x, 0)->paths[5]);
    // 14 - 5 = 9 and 14 - 6 = 8. Comparing whole sets demands that both values occur and nothing
    // else does.
    EXPECT_EQ(left, (std::set<int>{8, 9}));
    // The counter is an unsigned byte, so taking 5 from 4 without a limit would wrap to 255
    // instead of ending at 0.
    EXPECT_EQ(f.sector->map->getTile(0, 1)->paths[5], 0);
}

TEST(WorldTrails, FadingRunsOnlyOnTheLocalMapWithEverySectorLoaded) {
    const struct {
        const char* name;
        int state;
        bool loading;
        bool fades;
    } cases[] = {
        {"local map", STATE_EXPLORATION, false, true},
        {"at sea", STATE_OVERWORLD, false, false},
        {"a sector still loading", STATE_EXPLORATION, true, false},
    };
    for (const auto& c : cases) {
        TrailFixture f;
        f.game.state = c.state;
        SMapTile& tile = f.trail(3, 4, 0x2, {1, 1, 1, 1}, 0);
        loadedSectorByHand(f.world, 1, 0, kUnseenLand);
        if (c.loading) {
            // One sector still loading, next to two loaded ones, is enough to hold back the fading
            // of the whole map.
            auto* loading = new SSector(&f.game, 0, 1);
            loading->flags = SECTOR_LOADING;
            f.world.insertSector(loading);
        }
        // A tile a stored record replaces is missing.
        SMapTile*& missing = f.sector->map->tiles[size_t(4 * kSectorSize + 3) + 1];
        // The hole is at (4, 4), right beside the trail at (3, 4), so the reference held in tile
        // stays valid.
        delete missing;
        missing = nullptr;
        const std::string out = testsupport::captureStdout([&] { f.world.updatePathCounters(); });
        // Stage 1 with its counter at 0 moves on to stage 2 and counter 7 in one turn; where
        // fading does not run, the counter keeps its 0.
        EXPECT_EQ(tile.paths[5], c.fades ? 7 : 0) << c.name;
        EXPECT_EQ(testsupport::linesContaining(out, "updatePathCounters (2)"), c.fades ? 1 : 0) << c.name << out;
        EXPECT_EQ(testsupport::linesContaining(out, "No tile for (4, 4)"), c.fades ? 1 : 0) << c.name << out;
        EXPECT_EQ(testsupport::linesContaining(out, ""), c.fades ? 2 : 0) << c.name << out;
    }
}

THREAD_SUITE(DiscoveryThreads);

// The main thread walks a view across sector borders while loaders run, revealing around a
// moving point and reading tiles every frame; the count only grows, and at the end it matches
// the pixels a reveal turned.
TEST(DiscoveryThreads, AViewCrossingBordersWhileLoadersRun) {
    Game game;
    game.state = STATE_EXPLORATION;
    DiscoveryWorld world(&game);
    // Saves land here; a sector loaded again reads what was saved of it.
    testsupport::TempDir scratch;
    // Replaces the folder that does not exist. The closing slash matches the form the constructor
    // sets.
    world.scratchFolder = scratch.path().string() + "/";
    int frame = 0;
    int32_t lastCount = 0;
    for (int32_t x = 0; x <= 384; x += 24, ++frame) {
        const int32_t y = (frame % 3) * 90;
        // The first three views start left of the world, at x = -64, -40 and -16, so positions
        // outside it are covered too.
        world.updateVisibleArea(x - 64, y, 128, 128, false);
        for (int i = 0; i < 20; ++i) {
            world.allSectorsLoaded();
            world.revealArea(x + i, y + 64, 12, i % 2 == 0);
            // A tile may be missing while its sector loads, so null is accepted here; a tile that
            // is there must be the one asked for.
            if (SMapTile* tile = world.getTile(x + i, y + i)) EXPECT_EQ(tile->x, x + i);
            EXPECT_GE(world.tilesDiscovered, lastCount);
            lastCount = world.tilesDiscovered;
            world.getDiscoveredPercentString();
            // Four saves a frame, at i = 0, 5, 10 and 15, run in between reveals while loaders may
            // be at work.
            if (i % 5 == 0) world.saveAllSectors();
        }
    }
    ASSERT_TRUE(waitUntilAllLoaded(world));
    world.updateVisibleArea(300, 300, 128, 128, true);
    // Moving the view can start further loaders, so a second wait is needed before pixels are
    // counted.
    ASSERT_TRUE(waitUntilAllLoaded(world));
    const int before = discoveredInAll(world);
    const int32_t countBefore = world.tilesDiscovered;
    world.revealArea(383, 383, 20, false); // on the corner of four sectors
    EXPECT_GT(discoveredInAll(world), before);
    // Growth is compared rather than totals, so this last reveal is judged apart from whatever the
    // moving view loaded and saved before it.
    EXPECT_EQ(world.tilesDiscovered - countBefore, discoveredInAll(world) - before);
}
