// The files of sectors that leave the world are written by the sector saver while the main
// thread goes on: they come out byte for byte as a save on the main thread writes them, a
// sector that comes back reads them, and the game's save and the clearing of the sectors wait
// for them. The suite runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "SectorFixtures.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/LiveObjects.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/objects/Village.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"
#include "world/sectors/SectorSaver.h"

using namespace game;

namespace {

// A world streaming from a temporary scratch folder of its own.
struct SavingWorld {
    explicit SavingWorld(int state) : world(&game) {
        game.state = state;
        folder = dir.path().string() + "/";
        world.scratchFolder = folder;
        world.setWorldSize(512, 512);
    }
    // A loaded sector listed by hand with some play on it: trails, a camp, a changed image.
    SSector* playedSector(int32_t sx, int32_t sy) {
        SSector* sector = loadedSectorByHand(world, sx, sy, sf::Color(20, 10, 0, 255));
        sector->context.tutorial = game.state == STATE_TUTORIAL;
        sector->context.exploring = game.state == STATE_EXPLORATION;
        sector->context.folder = folder;
        sector->context.worldWidth = world.width;
        sector->flags |= SECTOR_IMAGE_CHANGED;
        SMapTile& trail = *sector->map->tiles[3 + 4 * kSectorSize];
        trail.extraFlags = TILE_EXTRA_TRAIL;
        trail.flags = TILE_EXPLORED;
        SMapTile& camp = *sector->map->tiles[100 + 90 * kSectorSize];
        camp.extraFlags = TILE_EXTRA_CAMP;
        camp.objects[LAYER_SURFACE] = new MapObject();
        camp.objects[LAYER_SURFACE]->kind = OBJECT_PLAIN;
        camp.objects[LAYER_SURFACE]->x = 77.0f;
        sector->image.setPixel(9, 9, sf::Color(20, 10, 0, 255));
        return sector;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder + name); }

    testsupport::TempDir dir;
    std::string folder;
    Game game;
    WorldInstance world;
};

// The tile at local (x, y) of a listed, loaded sector, waiting for its loader.
SMapTile* reloadedTile(WorldInstance& world, int32_t sx, int32_t sy, int x, int y) {
    if (!waitUntilAllLoaded(world)) return nullptr;
    return world.getTile(sx * kSectorSize + x, sy * kSectorSize + y);
}

} // namespace

THREAD_SUITE(SectorStreamingThreads);

// An unloaded sector's files, written by the saver, equal those of a save on the main thread,
// for a sector with changed tiles, one with no changed tile left (its old ".dat" goes), and an
// image-only sector at sea.
TEST(SectorStreamingThreads, LeavingSectorsWriteWhatAMainThreadSaveWrites) {
    struct Case {
        const char* name;
        bool grid;
        bool changedTiles;
        bool force;
    };
    const Case cases[] = {
        {"changed tiles", true, true, false},
        {"no changed tile left", true, false, false},
        {"editing's forced save", true, true, true},
        {"image only at sea", false, false, false},
    };
    for (const Case& c : cases) {
        SavingWorld direct(STATE_EXPLORATION), background(STATE_EXPLORATION);
        SSector* sectors[2] = {};
        SavingWorld* worlds[2] = {&direct, &background};
        for (int i = 0; i < 2; ++i) {
            worlds[i]->dir.write("m_1_0.dat", "records of tiles since restored");
            SSector* sector = worlds[i]->playedSector(1, 0);
            if (!c.changedTiles)
                for (SMapTile* tile : sector->map->tiles) tile->extraFlags = 0;
            if (!c.grid) {
                delete sector->map;
                sector->map = nullptr;
                sector->flags = SECTOR_IMAGE_CHANGED;
            }
            sectors[i] = sector;
        }
        testsupport::captureStdout([&] {
            EXPECT_TRUE(direct.world.saveSector(sectors[0], c.force)) << c.name;
            background.world.unloadSectors({sectors[1]}, c.force);
            // The frames' polls gather the rest of the sector, a few rows each.
            for (int frame = 0; frame < 1000 && !background.world.leavingSectors.empty(); ++frame)
                background.world.allSectorsLoaded();
            EXPECT_TRUE(background.world.leavingSectors.empty()) << c.name;
            background.world.sectorSaver.waitAll();
        });
        EXPECT_TRUE(background.world.sectors.empty()) << c.name;
        for (const char* name : {"m_1_0.png", "m_1_0.dat"}) {
            ASSERT_EQ(direct.exists(name), background.exists(name)) << c.name << " " << name;
            if (direct.exists(name)) EXPECT_EQ(direct.dir.read(name), background.dir.read(name)) << c.name << " " << name;
        }
        // Without a grid the records are not the save's business; with one, the file follows them.
        EXPECT_EQ(background.exists("m_1_0.dat"), !c.grid || c.changedTiles) << c.name;
        EXPECT_FALSE(background.exists("tmp_m_1_0.png")) << c.name;
        EXPECT_FALSE(background.exists("tmp_m_1_0.dat")) << c.name;
    }
}

// A village owns goods that scripts reach through the live-object registry: it is deleted on
// the main thread once its sector's files are gathered, not later on the saver's thread.
TEST(SectorStreamingThreads, AVillageOnALeavingSectorGoesOnTheMainThread) {
    SavingWorld saving(STATE_EXPLORATION);
    SSector* sector = saving.playedSector(0, 1);
    auto* village = new Village();
    const Inventory* goods = village->goods;
    SMapTile& tile = *sector->map->tiles[50 + 60 * kSectorSize];
    tile.objects[LAYER_SURFACE] = village;
    tile.extraFlags = TILE_EXTRA_CHANGED;
    ASSERT_TRUE(isScriptObjectLive(goods, ScriptObjectKind::Inventory));

    testsupport::captureStdout([&] {
        saving.world.unloadSectors({sector}, false);
        saving.world.finishLeavingSectors();
    });
    EXPECT_TRUE(saving.world.leavingSectors.empty());
    EXPECT_FALSE(isScriptObjectLive(goods, ScriptObjectKind::Inventory));
    testsupport::captureStdout([&] { EXPECT_TRUE(saving.world.saveAllSectors()); });
    EXPECT_TRUE(saving.exists("m_0_1.dat"));
}

// A sector requested again at once reads the files its unload is writing: the trail and the
// camp's object come back, in exploration and, through the synchronous load, in editing. The
// request gathers nothing itself: the sector's rows go first in the frames' gathering, and its
// loader waits for them to be written.
TEST(SectorStreamingThreads, ASectorComingBackReadsTheFilesOfItsUnload) {
    for (const bool editing : {false, true}) {
        SavingWorld saving(STATE_EXPLORATION);
        // Four sectors leave at once, the one that comes back last: its save waits in the queue.
        std::vector<SSector*> leaving;
        for (int32_t s = 0; s < 4; ++s) leaving.push_back(saving.playedSector(s % 2, s / 2));
        testsupport::captureStdout([&] {
            saving.world.unloadSectors(leaving, false);
            if (editing) saving.world.loadSectorNow(1, 1);
            else saving.world.requestSector(1, 1);
        });
        if (!editing) {
            ASSERT_EQ(saving.world.leavingSectors.size(), 4u);
            EXPECT_EQ(saving.world.leavingSectors.front().sector->sx, 1);
            EXPECT_EQ(saving.world.leavingSectors.front().sector->sy, 1);
        }
        SMapTile* trail = nullptr;
        SMapTile* camp = nullptr;
        testsupport::captureStdout([&] {
            trail = reloadedTile(saving.world, 1, 1, 3, 4);
            camp = reloadedTile(saving.world, 1, 1, 100, 90);
        });
        ASSERT_NE(trail, nullptr) << editing;
        ASSERT_NE(camp, nullptr) << editing;
        EXPECT_EQ(trail->extraFlags, TILE_EXTRA_TRAIL) << editing;
        EXPECT_EQ(trail->flags & TILE_EXPLORED, TILE_EXPLORED) << editing;
        ASSERT_NE(camp->objects[LAYER_SURFACE], nullptr) << editing;
        EXPECT_EQ(camp->objects[LAYER_SURFACE]->x, 77.0f) << editing;
    }
}

// A job the saver is told to expect holds its waiters as a queued one does: a loader waiting
// for a sector whose files are still being gathered returns only once they are written.
TEST(SectorStreamingThreads, AWaitForAnExpectedJobLastsUntilItIsWritten) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    SectorSaver saver;
    saver.expect(folder, "m_2_3");
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        saver.waitFor(folder, "m_2_3");
        returned = true;
    });
    // Another sector's job is no answer to it.
    SectorSaveJob other;
    other.folder = folder;
    other.name = "m_3_2";
    other.writeImage = true;
    other.image.create(4, 4, sf::Color(1, 2, 3, 255));
    saver.submit(other);
    saver.waitAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    SectorSaveJob job = other;
    job.name = "m_2_3";
    testsupport::captureStdout([&] {
        saver.submit(job);
        waiter.join();
    });
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(std::filesystem::exists(folder + "m_2_3.png"));
}

// The game's save waits for the saver: the files are in place when it returns. A background
// write that failed fails the next game's save once, with its line printed.
TEST(SectorStreamingThreads, TheGameSaveWaitsForBackgroundSavesAndReportsTheirFailure) {
    SavingWorld saving(STATE_EXPLORATION);
    std::vector<SSector*> leaving;
    for (int32_t s = 0; s < 4; ++s) leaving.push_back(saving.playedSector(s, 0));
    SSector* staying = saving.playedSector(0, 2);
    bool saved = false;
    testsupport::captureStdout([&] {
        saving.world.unloadSectors(leaving, false);
        saved = saving.world.saveAllSectors();
    });
    EXPECT_TRUE(saved);
    for (const char* name : {"m_0_0.png", "m_1_0.dat", "m_2_0.png", "m_3_0.dat", "m_0_2.png", "m_0_2.dat"})
        EXPECT_TRUE(saving.exists(name)) << name;
    EXPECT_EQ(staying->readFlags() & SECTOR_IMAGE_CHANGED, 0u);

    // The folder the leaving sector's files were meant for is gone.
    SSector* doomed = saving.playedSector(3, 3);
    saving.world.scratchFolder = saving.folder + "gone/";
    std::string printed = testsupport::captureStdout([&] {
        saving.world.unloadSectors({doomed}, false);
        saving.world.scratchFolder = saving.folder;
        saved = saving.world.saveAllSectors();
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(testsupport::linesContaining(printed, "\tSaving image ... failed.."), 1) << printed;
    EXPECT_EQ(testsupport::linesContaining(printed, "Couldn't write m_3_3.dat ..."), 1) << printed;
    printed = testsupport::captureStdout([&] { saved = saving.world.saveSectorImages(); });
    EXPECT_TRUE(saved) << printed;
}

// Clearing the sectors (leaving the local map, loading a save) waits for the files of the
// sectors unloaded before, so that the folder is not replaced under the saver.
TEST(SectorStreamingThreads, ClearingWaitsForPendingSaves) {
    SavingWorld saving(STATE_EXPLORATION);
    std::vector<SSector*> leaving;
    for (int32_t s = 0; s < 4; ++s) leaving.push_back(saving.playedSector(s, 1));
    saving.playedSector(0, 3);
    testsupport::captureStdout([&] {
        saving.world.unloadSectors(leaving, false);
        saving.world.clearSectors();
    });
    EXPECT_FALSE(saving.world.sectorSaver.busy());
    for (int32_t s = 0; s < 4; ++s) {
        const std::string name = "m_" + std::to_string(s) + "_1";
        EXPECT_TRUE(saving.exists(name + ".png")) << name;
        EXPECT_TRUE(saving.exists(name + ".dat")) << name;
        EXPECT_FALSE(saving.exists("tmp_" + name + ".png")) << name;
    }
    // The cleared sector was not saved: clearing writes nothing of its own.
    EXPECT_FALSE(saving.exists("m_0_3.png"));
}

// The view walks away and back while every sector it passes gets a trail and a changed image;
// the game saves now and then while the saver works. Every sector that comes back has its
// trail, and the files on disk are complete at the end.
TEST(SectorStreamingThreads, AViewComingBackWhileSavesArePending) {
    SavingWorld saving(STATE_EXPLORATION);
    WorldInstance& world = saving.world;
    // The images a generated world starts with (a sector without one is never saved over).
    sf::Image sea;
    sea.create(192, 128, sf::Color(0, 0, 0, 128));
    for (int32_t sy = 0; sy < 4; ++sy)
        for (int32_t sx = 0; sx < 4; ++sx)
            ASSERT_TRUE(sea.saveToFile(saving.folder + "m_" + std::to_string(sx) + "_" + std::to_string(sy) + ".png"));
    std::vector<int32_t> route;
    for (int32_t x = 0; x <= 384; x += 32) route.push_back(x);
    for (int32_t x = 384; x >= 0; x -= 48) route.push_back(x);
    int frame = 0;
    testsupport::captureStdout([&] {
        for (const int32_t x : route) {
            world.updateVisibleArea(x, 100 + (frame % 2) * 40, 128, 128, false);
            if (!waitUntilAllLoaded(world)) break;
            for (SSector* sector : world.sectors) {
                SMapTile* tile = world.getTile(sector->sx * kSectorSize + 7, sector->sy * kSectorSize + 9);
                ASSERT_NE(tile, nullptr);
                if (tile->extraFlags == 0) {
                    std::lock_guard<std::mutex> lock(sector->mutex);
                    sector->flags |= SECTOR_IMAGE_CHANGED;
                } else {
                    // A sector seen before brings its trail back from its files.
                    EXPECT_EQ(tile->extraFlags, TILE_EXTRA_TRAIL) << sector->sx << "," << sector->sy;
                }
                tile->extraFlags = TILE_EXTRA_TRAIL;
            }
            if (++frame % 5 == 0) EXPECT_TRUE(world.saveAllSectors());
        }
        EXPECT_TRUE(world.saveAllSectors());
    });
    for (int32_t sy = 0; sy < 2; ++sy)
        for (int32_t sx = 0; sx < 4; ++sx) {
            const std::string name = "m_" + std::to_string(sx) + "_" + std::to_string(sy);
            EXPECT_TRUE(saving.exists(name + ".png")) << name;
            EXPECT_TRUE(saving.exists(name + ".dat")) << name;
        }
}
