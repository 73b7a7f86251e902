#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "SectorFixtures.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/objects/Animal.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"
#include "world/sectors/SectorLoaders.h"

using namespace game;

namespace {

using Coords = std::pair<int32_t, int32_t>;

// Records what streaming hands to the parts of the world that are not its own.
struct StreamingWorld : WorldInstance {
    StreamingWorld(Game* g, uint16_t tilesWide, uint16_t tilesHigh) : WorldInstance(g) {
        width = tilesWide;
        height = tilesHigh;
        // No image exists there: every loader builds open water.
        scratchFolder = "/nonexistent-derorariv-scratch/";
    }
    bool saveSector(SSector* sector, bool force) override {
        saved.push_back({sector->sx, sector->sy});
        savedWhileListed.push_back(std::find(sectors.begin(), sectors.end(), sector) != sectors.end());
        return true;
    }
    void applyMapMemory(MapMemory*, bool onlyNew) override { ++(onlyNew ? memoryForNew : memoryForAll); }
    void buildPathFinderGraph(const std::vector<Map*>& grids) override {
        ++graphBuilds;
        lastGraph = grids;
    }

    std::vector<Coords> saved;
    std::vector<bool> savedWhileListed;
    int memoryForAll = 0;
    int memoryForNew = 0;
    int graphBuilds = 0;
    std::vector<Map*> lastGraph;
};

std::vector<Coords> listed(const WorldInstance& world) {
    std::vector<Coords> out;
    for (const SSector* sector : world.sectors) out.push_back({sector->sx, sector->sy});
    return out;
}

std::vector<Coords> sorted(std::vector<Coords> list) {
    std::sort(list.begin(), list.end());
    return list;
}

// Waits for every loader to finish, also for image-only sectors that never become loaded.
void waitForLoaders(WorldInstance& world) {
    for (SSector* sector : world.sectors)
        while (!sector->loaderFinished()) std::this_thread::yield();
}

} // namespace


TEST(SectorRequests, OnlySectorsInsideTheWorldAndNotYetListed) {
    Game game;
    game.state = STATE_OVERWORLD;
    StreamingWorld world(&game, 512, 384); // 4 x 3 sectors
    struct Case {
        int32_t sx, sy;
        bool accepted;
    };
    const Case cases[] = {
        {-1, 0, false}, {0, -1, false}, {4, 0, false}, {0, 3, false}, {INT_MIN, 0, false},
        {3, 2, true},   {0, 0, true},   {3, 2, false}, // already listed (loading or loaded)
    };
    for (const Case& c : cases) EXPECT_EQ(world.requestSector(c.sx, c.sy), c.accepted) << c.sx << "," << c.sy;
    EXPECT_EQ(listed(world), (std::vector<Coords>{{0, 0}, {3, 2}}));

    // Tile coordinates are taken as unsigned: a tile left of the world is no sector.
    EXPECT_FALSE(world.requestSectorAtTile(-5, 10));
    EXPECT_TRUE(world.requestSectorAtTile(130, 300));
    EXPECT_NE(world.getSector(1, 2), nullptr);
    waitForLoaders(world);
}

TEST(SectorRequests, ASecondRequestStartsNoSecondLoader) {
    Game game;
    game.state = STATE_OVERWORLD;
    StreamingWorld world(&game, 256, 256);
    ASSERT_TRUE(world.requestSector(1, 1));
    waitForLoaders(world);
    EXPECT_FALSE(world.requestSector(1, 1));
    EXPECT_EQ(world.sectors.size(), 1u);
}

TEST(SectorList, NewSectorGoesBeforeTheFirstWithALargerRow) {
    Game game;
    struct Case {
        std::vector<Coords> before;
        Coords added;
        std::vector<Coords> after;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
        {{{0, 0}, {1, 0}, {0, 1}}, {5, 1}, {{0, 0}, {1, 0}, {0, 1}, {5, 1}}},
        {{{0, 1}, {0, 2}}, {3, 0}, {{3, 0}, {0, 1}, {0, 2}}},
        {{}, {4, 4}, {{4, 4}}},
    };
    for (const Case& c : cases) {
        WorldInstance world(&game);
        for (const Coords& at : c.before) world.insertSector(new SSector(&game, at.first, at.second));
        world.insertSector(new SSector(&game, c.added.first, c.added.second));
        EXPECT_EQ(listed(world), c.after);
    }
}

TEST(SectorList, LookupsFindTheListedSectorOrNone) {
    Game game;
    WorldInstance world(&game);
    SSector* sector = loadedSectorByHand(world, 1, 2);
    EXPECT_EQ(world.getSector(1, 2), sector);
    EXPECT_EQ(world.getSector(2, 1), nullptr);
    struct Case {
        int32_t x, y;
        bool inside;
    };
    const Case cases[] = {{128, 256, true}, {255, 383, true}, {127, 256, false}, {256, 300, false}, {200, 384, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(world.getSectorAtTile(c.x, c.y), c.inside ? sector : nullptr) << c.x << "," << c.y;
        SMapTile* tile = world.getTile(c.x, c.y);
        ASSERT_EQ(tile != nullptr, c.inside) << c.x << "," << c.y;
        if (tile) EXPECT_EQ(Coords(tile->x, tile->y), Coords(c.x, c.y));
    }
    // A sector still loading lends none of its tiles.
    sector->flags = SECTOR_LOADING;
    EXPECT_EQ(world.getTile(130, 260), nullptr);
}

TEST(VisibleArea, RequestsEverySectorTheRectangleTouchesEdgesIncluded) {
    struct Case {
        int32_t x, y, w, h;
        std::vector<Coords> requested; // in list order
    };
    const Case cases[] = {
        // The local map's square around tile (100, 100).
        {36, 36, 128, 128, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        // The overworld's 180-tile square reaches three columns and rows.
        {100, 100, 180, 180, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        // x + width itself counts: a 128-wide area from 0 touches column 1.
        {0, 0, 128, 0, {{0, 0}, {1, 0}}},
        {0, 0, 127, 127, {{0, 0}}},
        // Outside the world nothing is requested, inside it everything still is.
        {-28, -28, 128, 128, {{0, 0}}},
        {1000, 1000, 100, 100, {{7, 7}}},
    };
    for (const Case& c : cases) {
        Game game;
        game.state = STATE_OVERWORLD;
        StreamingWorld world(&game, 1024, 1024);
        world.updateVisibleArea(c.x, c.y, c.w, c.h, false);
        EXPECT_EQ(listed(world), c.requested) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        waitForLoaders(world);
    }
}

TEST(VisibleArea, TheSameRectangleAgainDoesNothingUnlessForced) {
    Game game;
    game.state = STATE_OVERWORLD;
    StreamingWorld world(&game, 512, 512);
    world.updateVisibleArea(10, 10, 20, 20, false);
    ASSERT_EQ(world.sectors.size(), 1u);
    world.clearSectors();
    world.updateVisibleArea(10, 10, 20, 20, false);
    EXPECT_TRUE(world.sectors.empty());
    world.updateVisibleArea(10, 10, 20, 20, true);
    EXPECT_EQ(world.sectors.size(), 1u);
    const int32_t last[4] = {10, 10, 20, 20};
    EXPECT_TRUE(std::equal(last, last + 4, world.lastVisibleArea));
    waitForLoaders(world);
}

TEST(SectorUnloading, OnlySectorsOutsideTheGrownRectangleGo) {
    struct Case {
        const char* what;
        int32_t x, y, w, h;
        std::vector<Coords> kept;
    };
    const Case cases[] = {
        {"the grown edge reaches tile 128", 0, 0, 128, 128, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"one tile short of the next sector", 0, 0, 127, 127, {{0, 0}}},
        {"the grown edge reaches tile 127 from the right", 128, 128, 100, 100, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"one tile right of the last sector", 256, 256, 10, 10, {{1, 1}}},
        {"far away", 300, 300, 10, 10, {}},
    };
    for (const Case& c : cases) {
        Game game;
        game.state = STATE_EXPLORATION;
        StreamingWorld world(&game, 512, 512);
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 2; ++sx) loadedSectorByHand(world, sx, sy);
        const bool any = world.unloadDistantSectors(c.x, c.y, c.w, c.h);
        EXPECT_EQ(sorted(listed(world)), sorted(c.kept)) << c.what;
        EXPECT_EQ(any, c.kept.size() < 4) << c.what;
        EXPECT_EQ(world.saved.size(), 4 - c.kept.size()) << c.what;
        for (bool wasListed : world.savedWhileListed) EXPECT_TRUE(wasListed) << c.what << ": saved before removal";
    }
}

TEST(SectorUnloading, AnimalsOutsideTheGrownRectangleAreDeleted) {
    Game game;
    game.state = STATE_EXPLORATION;
    StreamingWorld world(&game, 512, 512);
    loadedSectorByHand(world, 0, 0);
    struct Case {
        int32_t tileX, tileY;
        bool kept;
    };
    // The view is tiles 10 ... 29; grown by one it keeps 9 ... 30.
    const Case cases[] = {{10, 10, true}, {9, 30, true}, {8, 20, false}, {20, 31, false}, {300, 300, false}};
    for (const Case& c : cases) {
        auto* animal = new Animal(ANIMAL_WOLF);
        animal->x = float(c.tileX * 32 + 31);
        animal->y = float(c.tileY * 32);
        world.queueAnimal(animal);
    }
    world.unloadDistantSectors(10, 10, 20, 20);
    std::vector<Coords> kept, expected;
    for (int i = 0; i < world.getAnimalCount(); ++i)
        kept.push_back({int32_t(world.getAnimal(i)->x) / 32, int32_t(world.getAnimal(i)->y) / 32});
    for (const Case& c : cases)
        if (c.kept) expected.push_back({c.tileX, c.tileY});
    EXPECT_EQ(kept, expected);
}

TEST(SectorUnloading, AMembersSectorStaysOnTheLocalMapOnly) {
    struct Case {
        int state;
        bool kept;
    };
    const Case cases[] = {{STATE_EXPLORATION, true}, {STATE_TOWN, false}};
    for (const Case& c : cases) {
        Game game;
        game.state = c.state;
        game.party = new Party(&game);
        auto* member = new Player();
        member->x = 3 * 128 * 32 + 40; // tile (385, 1): sector (3, 0)
        member->y = 40;
        game.party->members.push_back(member);
        StreamingWorld world(&game, 512, 512);
        loadedSectorByHand(world, 0, 0);
        loadedSectorByHand(world, 3, 0);
        world.unloadDistantSectors(0, 0, 64, 64);
        EXPECT_EQ(world.getSector(3, 0) != nullptr, c.kept) << "state " << c.state;
        world.clearSectors();
    }
}

TEST(SectorUnloading, NothingGoesWhileASectorIsStillLoading) {
    Game game;
    game.state = STATE_EXPLORATION;
    StreamingWorld world(&game, 512, 512);
    loadedSectorByHand(world, 3, 3);
    world.insertSector(new SSector(&game, 0, 0)); // listed, its loader not done
    EXPECT_FALSE(world.allSectorsLoaded());
    EXPECT_FALSE(world.unloadDistantSectors(0, 0, 10, 10));
    EXPECT_EQ(world.sectors.size(), 2u);
    EXPECT_TRUE(world.saved.empty());
}

TEST(SectorUnloading, AtSeaAFinishedImageOnlySectorGoesWhileOthersLoad) {
    Game game;
    game.state = STATE_OVERWORLD;
    StreamingWorld world(&game, 1024, 1024);
    auto* done = new SSector(&game, 5, 5); // image only: never SECTOR_LOADED
    done->finished = true;
    world.insertSector(done);
    world.insertSector(new SSector(&game, 6, 6)); // still loading, far away too
    world.insertSector(new SSector(&game, 0, 0)); // under the view
    EXPECT_TRUE(world.unloadDistantSectors(0, 0, 180, 180));
    EXPECT_EQ(sorted(listed(world)), (std::vector<Coords>{{0, 0}, {6, 6}}));
    EXPECT_EQ(world.saved, (std::vector<Coords>{{5, 5}}));
}

TEST(SectorBatch, CompletionRunsOnceOnTheMainThreadAfterTheLastLoad) {
    Game game;
    game.state = STATE_EXPLORATION;
    StreamingWorld world(&game, 512, 512);
    world.updateVisibleArea(64, 64, 128, 128, false);
    ASSERT_EQ(world.sectors.size(), 4u);
    ASSERT_TRUE(waitUntilAllLoaded(world));
    EXPECT_EQ(world.graphBuilds, 1);
    EXPECT_EQ(world.memoryForAll, 1);
    EXPECT_EQ(world.lastGraph.size(), 4u);
    EXPECT_EQ(world.pathGraphGrids, world.lastGraph);
    for (SSector* sector : world.sectors) {
        EXPECT_EQ(sector->readFlags() & (SECTOR_LOADED | SECTOR_LOADING), SECTOR_LOADED);
        ASSERT_NE(sector->map, nullptr);
        EXPECT_EQ(sector->map->tiles.size(), size_t(kSectorSize * kSectorSize));
    }
    // Cached: further frames complete nothing more.
    EXPECT_TRUE(world.allSectorsLoaded());
    EXPECT_EQ(world.graphBuilds, 1);

    // Moving on unloads a grid, and the path graph no longer holds it.
    SSector* leaving = world.getSector(0, 0);
    Map* leavingGrid = leaving->map;
    world.updateVisibleArea(260, 260, 128, 128, false);
    EXPECT_EQ(world.getSector(0, 0), nullptr);
    EXPECT_EQ(std::count(world.pathGraphGrids.begin(), world.pathGraphGrids.end(), leavingGrid), 0);
    ASSERT_TRUE(waitUntilAllLoaded(world));
    EXPECT_EQ(world.graphBuilds, 2);
}

TEST(SectorBatch, AnImageOnlySectorGetsNoGridAndNeverCountsAsLoaded) {
    Game game;
    game.state = STATE_OVERWORLD;
    StreamingWorld world(&game, 256, 256);
    ASSERT_TRUE(world.requestSector(0, 0));
    waitForLoaders(world);
    SSector* sector = world.sectors.front();
    EXPECT_EQ(sector->map, nullptr);
    EXPECT_EQ(sector->readFlags(), uint32_t(SECTOR_IMAGE_UNREADABLE)); // its file is missing
    EXPECT_FALSE(world.allSectorsLoaded());
    std::lock_guard<std::mutex> lock(sector->mutex);
    EXPECT_GT(sector->image.getSize().x, 0u); // open water stands in for the missing file
}

TEST(SectorLoader, ReadsItsOwnImageFileAndBuildsAGridOnTheLocalMapOnly) {
    struct Case {
        int state;
        const char* file;
        unsigned imageWidth;
        bool grid;
    };
    const Case cases[] = {
        {STATE_EXPLORATION, "m_1_0.png", 192, true},
        {STATE_OVERWORLD, "m_1_0.png", 192, false},
        {STATE_TUTORIAL, "tut_1_0.png", 128, false},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        sf::Image image;
        image.create(c.imageWidth, 128, sf::Color(0, 0, 0, 128));
        image.setPixel(3, 4, sf::Color(8, 0, 0, 255)); // land of height 2, discovered
        ASSERT_TRUE(image.saveToFile(folder.file(c.file)));

        Game game;
        game.state = c.state;
        WorldInstance world(&game);
        world.setWorldSize(512, 512);
        world.scratchFolder = folder.path().string() + "/";
        SSector* sector = world.loadSectorNow(1, 0);
        ASSERT_EQ(sector, world.getSector(1, 0)) << c.file;
        EXPECT_EQ(sector->loader, nullptr);
        EXPECT_EQ(sector->image.getSize().x, c.imageWidth) << c.file;
        EXPECT_EQ(sector->image.getPixel(3, 4), sf::Color(8, 0, 0, 255)) << c.file;
        EXPECT_EQ(sector->map != nullptr, c.grid) << c.file;
        EXPECT_EQ(bool(sector->flags & SECTOR_LOADED), c.grid) << c.file;
        if (!c.grid) continue;
        const SMapTile* land = world.getTile(128 + 3, 4);
        ASSERT_NE(land, nullptr);
        EXPECT_EQ(land->land, 1);
        EXPECT_EQ(land->height, 2);
        EXPECT_EQ(world.getTile(128 + 4, 4)->land, 0);
    }
}

TEST(UnsupportedObjects, AMossyRockWithoutRockNorthOfItIsTakenOff) {
    constexpr int kMossyRock = 19;
    struct Case {
        const char* what;
        int32_t tileX, tileY;     // the rock's tile, in sector (0, 1)
        uint16_t northFlags;      // of the tile north of it, when it exists
        bool kept;
    };
    const Case cases[] = {
        {"solid rock north", 5, 140, 0, true},
        {"cave floor north", 5, 140, TILE_CAVE_FLOOR, false},
        {"north lies in no listed sector", 5, 128, 0, false},
    };
    for (const Case& c : cases) {
        Game game;
        WorldInstance world(&game);
        SSector* sector = loadedSectorByHand(world, 0, 1);
        if (SMapTile* north = world.getTile(c.tileX, c.tileY - 1)) north->flags = c.northFlags;
        SMapTile* tile = world.getTile(c.tileX, c.tileY);
        auto* rock = new MapObject();
        rock->kind = kMossyRock;
        rock->x = float(c.tileX * 32 + 16);
        rock->y = float(c.tileY * 32 + 8);
        tile->objects[1] = rock;
        sector->pendingObjects.push_back(rock);
        // The frame's view was gathered before the last sector came in: the rock is listed.
        world.addToDrawList(rock);

        ASSERT_TRUE(world.allSectorsLoaded());
        EXPECT_EQ(tile->objects[1] == rock, c.kept) << c.what;
        EXPECT_TRUE(sector->pendingObjects.empty()) << c.what;
        size_t listed = 0;
        for (const auto& list : world.drawLists) listed += list.size();
        EXPECT_EQ(listed, c.kept ? 1u : 0u) << c.what << ": a rock taken off leaves the draw lists";
        MapObject later;
        world.addToDrawList(&later); // walks the list the rock was on
    }
}

TEST(SectorsCleared, ClearJoinsLoadersAndEmptiesTheList) {
    Game game;
    game.state = STATE_EXPLORATION;
    StreamingWorld world(&game, 512, 512);
    world.updateVisibleArea(100, 100, 128, 128, false);
    // A fast machine may finish the loads and take in their batch before the clear.
    const int builtBefore = world.graphBuilds;
    // This frame's view lists, as an update before the clear leaves them: a clear in the middle
    // of a frame (the tutorial ending) must leave nothing of them to draw.
    SMapTile stale;
    MapObject standing;
    world.visibleTiles.push_back(&stale);
    world.drawLists[1].push_back(&standing);
    world.clear(false); // loaders may still be running
    EXPECT_TRUE(world.visibleTiles.empty());
    EXPECT_TRUE(world.drawLists[1].empty());
    EXPECT_TRUE(world.sectors.empty());
    EXPECT_TRUE(world.pathGraphGrids.empty());
    EXPECT_TRUE(world.allSectorsLoaded());
    EXPECT_EQ(world.graphBuilds, builtBefore); // the cleared loads leave no batch behind
}

THREAD_SUITE(SectorStreamingThreads);

// The main thread walks a view across sector borders while loaders run, reading tiles and
// polling every frame as the exploration controller does.
TEST(SectorStreamingThreads, AViewCrossingBordersWhileLoadersRun) {
    Game game;
    game.state = STATE_EXPLORATION;
    StreamingWorld world(&game, 512, 512);
    int frame = 0;
    for (int32_t x = 0; x <= 384; x += 24, ++frame) {
        const int32_t y = (frame % 3) * 90;
        world.updateVisibleArea(x - 64, y, 128, 128, false);
        for (int i = 0; i < 50; ++i) {
            world.allSectorsLoaded();
            if (SMapTile* tile = world.getTile(x + i, y + i)) EXPECT_EQ(tile->x, x + i);
        }
        const std::vector<Coords> now = listed(world);
        for (size_t i = 1; i < now.size(); ++i) EXPECT_LE(now[i - 1].second, now[i].second) << "ordered by row";
        EXPECT_EQ(std::set<Coords>(now.begin(), now.end()).size(), now.size()) << "no sector twice";
    }
    ASSERT_TRUE(waitUntilAllLoaded(world));
    world.updateVisibleArea(300, 300, 128, 128, true);
    ASSERT_TRUE(waitUntilAllLoaded(world));
    world.updateVisibleArea(300, 300, 128, 128, true);
    EXPECT_EQ(listed(world), (std::vector<Coords>{{2, 2}, {3, 2}, {2, 3}, {3, 3}}));
    EXPECT_EQ(world.pathGraphGrids.size(), 4u);
}

// At sea every sector is image-only; the 180-tile square swept over the world keeps at most
// the sectors under it plus those still loading, and every loader is joined on the way.
TEST(SectorStreamingThreads, SailingKeepsOnlyTheSectorsNearTheShip) {
    Game game;
    game.state = STATE_OVERWORLD;
    StreamingWorld world(&game, 1024, 1024);
    for (int32_t x = 0; x <= 1024 - 180; x += 40) {
        const int32_t y = x / 2;
        world.updateVisibleArea(x, y, 180, 180, false);
        std::this_thread::yield();
    }
    waitForLoaders(world);
    world.updateVisibleArea(600, 600, 180, 180, true);
    waitForLoaders(world);
    world.updateVisibleArea(600, 600, 180, 180, true);
    EXPECT_LE(world.sectors.size(), 9u);
    EXPECT_EQ(sorted(listed(world)),
              sorted({{4, 4}, {5, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}));
}

// The path graph is linked on a worker while the main thread keeps streaming and asking for
// routes; once the view rests, the finder holds the grid of the sectors around it.
TEST(SectorStreamingThreads, ThePathGraphFollowsTheViewFromAWorker) {
    Game game;
    game.state = STATE_EXPLORATION;
    game.pathFinder = new PathFinder(&game);
    WorldInstance world(&game);
    world.setWorldSize(512, 512);
    world.scratchFolder = "/nonexistent-derorariv-scratch/"; // open water everywhere
    for (int32_t x = 64; x <= 448; x += 16) {
        world.updateVisibleArea(x - 64, 100, 128, 128, false);
        for (int i = 0; i < 20; ++i) {
            world.allSectorsLoaded();
            game.pathFinder->findPath(nullptr, x, 160, x + 3, 160, nullptr, MOVE_SAIL, 0);
        }
    }
    ASSERT_TRUE(waitUntilAllLoaded(world));
    // A jump to tiles 10 ... 110 across and 300 ... 400 down: sectors (0, 2) and (0, 3) only.
    world.updateVisibleArea(10, 300, 100, 100, false);
    ASSERT_TRUE(waitUntilAllLoaded(world));
    game.pathFinder->finishBackgroundBuilds();
    EXPECT_EQ(game.pathFinder->originX, 0);
    EXPECT_EQ(game.pathFinder->originY, 256);
    EXPECT_EQ(game.pathFinder->width, 128);
    EXPECT_EQ(game.pathFinder->height, 256);
    EXPECT_EQ(game.pathFinder->findPath(nullptr, 20, 350, 24, 350, nullptr, MOVE_SAIL, 0), 4);
}


// More sectors than loader threads: the queued ones wait for a free thread, and joining a
// sector whose load has not even started yet returns only once it has run.
TEST(SectorStreamingThreads, QueuedLoadsBeyondTheThreadLimitAllRunAndJoinWaitsForThem) {
    Game game;
    for (const unsigned threads : {1u, 3u}) {
        SectorLoaders loaders(threads);
        std::vector<std::unique_ptr<SSector>> sectors;
        for (int32_t i = 0; i < 7; ++i) {
            sectors.push_back(std::make_unique<SSector>(&game, i, 0));
            sectors.back()->context.exploring = false; // at sea
            sectors.back()->context.folder = "/nonexistent-derorariv-scratch/"; // open water
            sectors.back()->startLoader(loaders);
        }
        // Joined from the last, the most likely still queued.
        for (auto it = sectors.rbegin(); it != sectors.rend(); ++it) {
            (*it)->joinLoader();
            EXPECT_EQ((*it)->loader, nullptr);
            EXPECT_TRUE((*it)->loaderFinished()) << threads << " threads, sector " << (*it)->sx;
            EXPECT_EQ((*it)->image.getSize().y, 128u);
        }
    }
}

