// Damaged sector files met while the world streams: an image that cannot be read, tile records
// that cannot be read, a folder where a file should be. The sector still loads whole, the player
// hears of an unreadable image once, and a save never writes the stand-in over the file.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>

#include "MessageGui.h"
#include "SectorFixtures.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "map/Map.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"
#include "world/sectors/SectorTileBuilder.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A 192 x 128 sector image of discovered water with land of height 2 at (4, 0) and (2, 5);
// `marked` sets R bit 0 there and at the water tile (6, 0), announcing stored records.
sf::Image damagedSectorImage(bool marked) {
    sf::Image image;
    image.create(192, 128, sf::Color(0, 0, 0, 255));
    const uint8_t bit = marked ? 1 : 0;
    image.setPixel(4, 0, sf::Color(uint8_t(8 | bit), 0, 0, 255));
    image.setPixel(2, 5, sf::Color(uint8_t(8 | bit), 3, 0, 255)); // a tree stands there
    image.setPixel(6, 0, sf::Color(bit, 0, 0, 255));
    return image;
}

class DamagedSector : public ::testing::Test {
protected:
    DamagedSector() : world(&game) {
        game.gui = gui = new testsupport::MessageGui(game.interfaceHost());
        game.state = STATE_EXPLORATION;
        folder = dir.path().string() + "/";
        world.scratchFolder = folder;
        world.setWorldSize(512, 512);
    }

    // Streams sector (1, 0) in on its loader thread and completes the batch as a frame does.
    SSector* streamIn() {
        std::string printed = testsupport::captureStdout([&] {
            EXPECT_TRUE(world.requestSector(1, 0));
            EXPECT_TRUE(waitUntilAllLoaded(world));
        });
        return world.getSector(1, 0);
    }

    void streamOut() {
        testsupport::captureStdout([&] { world.clear(false); });
    }

    std::string contentOrKind(const std::string& name) const {
        if (fs::is_directory(folder + name)) return "<folder>";
        if (!fs::exists(folder + name)) return "<missing>";
        return dir.read(name);
    }

    testsupport::TempDir dir;
    std::string folder;
    Game game;
    testsupport::MessageGui* gui = nullptr;
    WorldInstance world;
};

// The sectors load on their loader threads.
THREAD_SUITE(DamagedSector);

TEST_F(DamagedSector, AnUnreadableImageIsOpenWaterToldOnceAndNeverSavedOver) {
    std::string good;
    {
        ASSERT_TRUE(damagedSectorImage(false).saveToFile(folder + "good.png"));
        good = dir.read("good.png");
        fs::remove(folder + "good.png");
    }
    struct Case {
        const char* what;
        std::string bytes; // "<folder>" makes a folder, "<missing>" no file
    };
    const Case cases[] = {
        {"missing", "<missing>"},
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not a picture", testsupport::noiseBytes(4000)},
        {"a folder in its place", "<folder>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder + "m_1_0.png");
        if (c.bytes == "<folder>") fs::create_directory(folder + "m_1_0.png");
        else if (c.bytes != "<missing>") dir.write("m_1_0.png", c.bytes);
        gui->messages.clear();

        SSector* sector = streamIn();
        ASSERT_NE(sector, nullptr);
        EXPECT_NE(sector->readFlags() & SECTOR_IMAGE_UNREADABLE, 0u);
        ASSERT_NE(sector->map, nullptr);
        for (const SMapTile* tile : sector->map->tiles) {
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->land, 0);
        }
        ASSERT_EQ(gui->messages.size(), 1u);
        EXPECT_NE(gui->messages[0].first.find("m_1_0"), std::string::npos) << gui->messages[0].first;

        // Whatever the game does with it, the file stays as it was.
        sector->flags |= SECTOR_IMAGE_CHANGED;
        sector->map->tiles[7]->extraFlags = TILE_EXTRA_TRAIL;
        testsupport::captureStdout([&] {
            EXPECT_TRUE(world.saveSector(sector, true));
            EXPECT_TRUE(world.saveSectorImages());
            EXPECT_TRUE(world.saveAllSectors());
        });
        EXPECT_EQ(contentOrKind("m_1_0.png"), c.bytes);
        EXPECT_FALSE(fs::exists(folder + "m_1_0.dat"));

        // Streamed out (a save of its own) and in again: still untouched, and not told twice.
        streamOut();
        EXPECT_EQ(contentOrKind("m_1_0.png"), c.bytes);
        streamIn();
        EXPECT_EQ(gui->messages.size(), 1u);
        streamOut();
        world.unreadableSectorsReported.clear();
    }
}

// The tutorial's sectors have no image files: their open water is no damage, and nobody hears
// of it.
TEST_F(DamagedSector, TheTutorialsSectorsHaveNoImageToMiss) {
    game.state = STATE_TUTORIAL;
    SSector* sector = nullptr;
    testsupport::captureStdout([&] { sector = world.loadSectorNow(1, 0); });
    EXPECT_EQ(sector->readFlags() & SECTOR_IMAGE_UNREADABLE, 0u);
    testsupport::captureStdout([&] { world.allSectorsLoaded(); });
    EXPECT_TRUE(gui->messages.empty());
}

TEST_F(DamagedSector, TilesWhoseRecordsCannotBeReadAreBuiltFromTheirPixels) {
    ASSERT_TRUE(damagedSectorImage(true).saveToFile(folder + "m_1_0.png"));
    // What the same pixels build when no record stands for them.
    Map fresh(&game);
    SectorBuildParams params;
    params.sectorX = 1;
    params.worldWidth = 512;
    buildSectorTiles(damagedSectorImage(false), params, fresh);

    struct Case {
        const char* what;
        std::string dat; // "<folder>" makes a folder, "<missing>" no file
    };
    const std::string tag("\x0e\x00\x01\x00", 4); // a tile record's tag, then nothing whole
    const Case cases[] = {
        {"missing", "<missing>"},
        {"empty", ""},
        {"a record cut short", tag + std::string(5, '\0')},
        {"not records at all", testsupport::noiseBytes(64)},
        {"a folder in its place", "<folder>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder + "m_1_0.dat");
        if (c.dat == "<folder>") fs::create_directory(folder + "m_1_0.dat");
        else if (c.dat != "<missing>") dir.write("m_1_0.dat", c.dat);

        std::string printed = testsupport::captureStdout([&] {
            EXPECT_TRUE(world.requestSector(1, 0));
            EXPECT_TRUE(waitUntilAllLoaded(world));
        });
        SSector* sector = world.getSector(1, 0);
        ASSERT_NE(sector, nullptr);
        EXPECT_EQ(sector->readFlags() & SECTOR_IMAGE_UNREADABLE, 0u);
        EXPECT_EQ(testsupport::linesContaining(printed, "3 tiles of m_1_0 built again from the image"), 1) << printed;
        for (size_t i = 0; i < sector->map->tiles.size(); ++i) ASSERT_NE(sector->map->tiles[i], nullptr) << i;
        for (int slot : {4, 6, 2 + 5 * kSectorSize}) {
            const SMapTile& tile = *sector->map->tiles[size_t(slot)];
            const SMapTile& expected = *fresh.tiles[size_t(slot)];
            EXPECT_EQ(tile.x, expected.x) << slot;
            EXPECT_EQ(tile.y, expected.y) << slot;
            EXPECT_EQ(tile.land, expected.land) << slot;
            EXPECT_EQ(tile.height, expected.height) << slot;
            EXPECT_EQ(tile.flags, expected.flags) << slot;
            EXPECT_EQ(tile.features, expected.features) << slot;
            EXPECT_EQ(tile.objects[LAYER_SURFACE] != nullptr, expected.objects[LAYER_SURFACE] != nullptr) << slot;
        }
        EXPECT_EQ(sector->map->tiles[4]->land, 1);
        EXPECT_EQ(sector->map->tiles[4]->height, 2);
        EXPECT_NE(sector->map->tiles[2 + 5 * kSectorSize]->objects[LAYER_SURFACE], nullptr); // the tree
        EXPECT_TRUE(gui->messages.empty());
        streamOut();
    }
}

} // namespace
