// Scripted editing of the world image: tiles cleared inside an editing run, sectors loaded for
// the edit and written back and dropped at its end.
#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "exploration/Logic.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {

// The pixel of tile (5, 6) of a sector: a bear (G 200) on land; the other pixels are water.
const sf::Color kBearPixel(140, 200, 64, 255);

void writeSectorImage(const std::string& path) {
    sf::Image image;
    image.create(192, kSectorSize, sf::Color(0, 0, 0, 128));
    image.setPixel(5, 6, kBearPixel);
    image.setPixel(7, 6, kBearPixel);
    ASSERT_TRUE(image.saveToFile(path));
}

struct SaveCall {
    int32_t sx, sy;
    bool force;
    bool listed;
    uint8_t green; // of tile (5, 6) as the save saw it
};

// Records what the edit hands to the world's files.
struct EditedWorld : WorldInstance {
    EditedWorld(Game* g, const std::string& folder) : WorldInstance(g) {
        width = height = 2 * kSectorSize;
        scratchFolder = folder + "/";
    }
    bool saveSector(SSector* sector, bool force) override {
        std::lock_guard<std::mutex> lock(sector->mutex);
        const bool listed = std::find(sectors.begin(), sectors.end(), sector) != sectors.end();
        saves.push_back({sector->sx, sector->sy, force, listed, sector->image.getPixel(5, 6).g});
        return true;
    }
    std::vector<SaveCall> saves;
};

sf::Color pixelOf(SSector* sector, unsigned x, unsigned y) {
    std::lock_guard<std::mutex> lock(sector->mutex);
    return sector->image.getPixel(x, y);
}

class WorldEditing : public ::testing::Test {
protected:
    void SetUp() override {
        game.state = STATE_OVERWORLD;
        for (const char* name : {"m_0_0.png", "m_1_0.png", "m_0_1.png", "m_1_1.png"})
            writeSectorImage(folder.file(name));
    }

    std::string run(void (WorldInstance::*step)()) {
        return testsupport::captureStdout([&] { (world.*step)(); });
    }
    std::string clear(int x, int y) {
        return testsupport::captureStdout([&] { world.clearTile(x, y); });
    }

    Game game;
    testsupport::TempDir folder;
    EditedWorld world{&game, folder.path().string()};
};

} // namespace

TEST_F(WorldEditing, TilesAreClearedOnlyInsideARunAndInsideTheWorld) {
    EXPECT_EQ(clear(5, 6), "");
    EXPECT_EQ(run(&WorldInstance::endEditing), "");
    EXPECT_TRUE(world.sectors.empty());

    EXPECT_EQ(run(&WorldInstance::beginEditing), "--- Begin editing world ---\n");
    EXPECT_EQ(run(&WorldInstance::beginEditing), "");
    const std::pair<int, int> outside[] = {{-1, 5}, {5, -1}, {256, 0}, {0, 256}};
    for (auto [x, y] : outside) EXPECT_EQ(clear(x, y), "") << x << "," << y;
    EXPECT_TRUE(world.sectors.empty());

    EXPECT_EQ(run(&WorldInstance::endEditing), "--- End editing world ---\n");
    EXPECT_EQ(world.editing, 0);
    EXPECT_EQ(clear(5, 6), "");
}

TEST_F(WorldEditing, AnUnlistedSectorIsLoadedOnceClearedSavedAndDropped) {
    struct Case {
        int state;
        bool grid; // the local map builds the tiles, elsewhere only the image is read
    };
    for (const Case c : {Case{STATE_OVERWORLD, false}, Case{STATE_EXPLORATION, true}}) {
        game.state = c.state;
        world.saves.clear();
        run(&WorldInstance::beginEditing);
        EXPECT_EQ(clear(128 + 5, 128 + 6),
                  "\tClear tile at (133, 134)\n\t\tChunk needs to be loaded ..\n\t\tDone!\n");
        EXPECT_EQ(clear(128 + 7, 128 + 6), "\tClear tile at (135, 134)\n");
        ASSERT_EQ(world.sectors.size(), 1u);
        SSector* sector = world.sectors[0];
        EXPECT_EQ(sector->sx, 1);
        EXPECT_EQ(sector->readFlags() & (SECTOR_EDITING | SECTOR_IMAGE_CHANGED), SECTOR_EDITING | SECTOR_IMAGE_CHANGED);
        EXPECT_EQ(sector->map != nullptr, c.grid);
        for (unsigned x : {5u, 7u}) {
            const sf::Color pixel = pixelOf(sector, x, 6);
            EXPECT_EQ(pixel, sf::Color(kBearPixel.r, 0, kBearPixel.b, kBearPixel.a)) << x;
        }
        EXPECT_EQ(pixelOf(sector, 6, 6), sf::Color(0, 0, 0, 128));

        EXPECT_EQ(run(&WorldInstance::endEditing),
                  "--- End editing world ---\nPiece at (1, 1) is loaded for editing. Unloading ..\n");
        ASSERT_EQ(world.saves.size(), 1u);
        const SaveCall& save = world.saves[0];
        EXPECT_EQ(std::make_pair(save.sx, save.sy), std::make_pair(1, 1));
        EXPECT_TRUE(save.force);
        EXPECT_TRUE(save.listed);
        EXPECT_EQ(save.green, 0);
        EXPECT_TRUE(world.sectors.empty());
        EXPECT_TRUE(world.pathGraphGrids.empty());
    }
}

TEST_F(WorldEditing, SectorsListedBeforeTheRunStayWithTheirChange) {
    SSector* listed = nullptr;
    testsupport::captureStdout([&] { listed = world.loadSectorNow(0, 0); });
    run(&WorldInstance::beginEditing);
    EXPECT_EQ(clear(5, 6), "\tClear tile at (5, 6)\n");
    clear(128 + 5, 6); // a second sector, loaded for the edit
    EXPECT_EQ(world.sectors.size(), 2u);
    EXPECT_EQ(pixelOf(listed, 5, 6).g, 0);
    EXPECT_EQ(listed->readFlags() & (SECTOR_EDITING | SECTOR_IMAGE_CHANGED), SECTOR_IMAGE_CHANGED);

    const std::string ended = run(&WorldInstance::endEditing);
    EXPECT_EQ(testsupport::linesContaining(ended, "Piece at (1, 0)"), 1);
    EXPECT_EQ(testsupport::linesContaining(ended, "Piece at (0, 0)"), 0);
    ASSERT_EQ(world.saves.size(), 1u);
    EXPECT_EQ(world.saves[0].sx, 1);
    EXPECT_EQ(world.sectors, std::vector<SSector*>{listed});
}

TEST_F(WorldEditing, AListedSectorStillReadingItsImageFinishesFirst) {
    // The image arrives through a pipe only once this test writes it: the loader is certain to
    // be still reading when the tile is cleared.
    const std::string image = folder.file("m_0_0.png");
    std::string bytes;
    {
        std::ifstream in(image, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(image.c_str());
    ASSERT_EQ(mkfifo(image.c_str(), 0600), 0);

    testsupport::captureStdout([&] { world.requestSector(0, 0); });
    ASSERT_EQ(world.sectors.size(), 1u);
    SSector* sector = world.sectors[0];
    // Plain descriptors, not a stdio stream: opening or closing a stream waits for the lock of
    // the list of all streams, which this thread's capture of the output holds while it flushes
    // every stream, the loader's too, whose lock the loader keeps while it waits in its read for
    // these bytes.
    std::thread writer([&] {
        const int out = open(image.c_str(), O_WRONLY);
        ASSERT_GE(out, 0);
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = write(out, bytes.data() + written, bytes.size() - written);
            if (n <= 0) break;
            written += size_t(n);
        }
        close(out);
        EXPECT_EQ(written, bytes.size());
    });
    run(&WorldInstance::beginEditing);
    const std::string printed = clear(5, 6);
    writer.join();
    sector->joinLoader();

    EXPECT_EQ(printed, "\tClear tile at (5, 6)\n");
    EXPECT_EQ(pixelOf(sector, 5, 6), sf::Color(kBearPixel.r, 0, kBearPixel.b, kBearPixel.a));
    EXPECT_TRUE(sector->readFlags() & SECTOR_IMAGE_CHANGED);
}

TEST(ObjectPlacement, GoesToTheControllerInsideAndOutsideARun) {
    struct SpawningLogic : Logic {
        using Logic::Logic;
        MapObject* spawnObject(int kind, int x, int y) override {
            calls.push_back({kind, x, y});
            return nullptr;
        }
        std::vector<std::vector<int>> calls;
    };
    Game game;
    auto* logic = new SpawningLogic(&game);
    game.logic = logic;
    WorldInstance world(&game);
    EXPECT_EQ(testsupport::captureStdout([&] { world.placeObject(2, 40, -3); }), "\tPlace object (2) at (40, -3)\n");
    testsupport::captureStdout([&] {
        world.beginEditing();
        world.placeObject(1, 7, 8);
    });
    EXPECT_EQ(logic->calls, (std::vector<std::vector<int>>{{2, 40, -3}, {1, 7, 8}}));
}
