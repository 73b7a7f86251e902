// The world's files in the scratch folder: a sector's image and its changed-tile file, objs.sav
// and meta.sav, byte for byte against hand-built files, read back, and damaged or hostile files,
// whose reading ends with one line and keeps what came before.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SectorFixtures.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/persistence/Serializable.h"
#include "map/objects/Camp.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/ParticleSystem.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {

// The bytes are copied in the machine's own memory order, so the hand-built files match on a
// little-endian machine. The width comes from the argument's type, which is why callers cast:
// int32_t(2) gives four bytes, uint16_t(2) gives two.
template <typename T>
std::string filesLe(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Going through uint8_t keeps values above 127 as one byte: 255 becomes 0xFF whether or not char
// is signed.
std::string filesByte(int value) { return std::string(1, char(uint8_t(value))); }

// A world whose scratch folder is a fresh temporary folder.
class WorldFiles : public ::testing::Test {
protected:
    // The world is built from the address of game, so game must be declared before it. Members are
    // destroyed in reverse order, so the world goes first, while its game and the temporary folder
    // still exist.
    WorldFiles() : world(&game) {
        folder = dir.path().string() + "/";
        world.scratchFolder = folder;
        world.setWorldSize(512, 512);
    }

    // A sector listed as its loader leaves it: 128 x 128 water tiles, an image of `fill`.
    SSector* listLoadedSector(int32_t sx, int32_t sy, sf::Color fill = sf::Color(0, 0, 0, 255)) {
        SSector* sector = loadedSectorByHand(world, sx, sy, fill);
        // No loader runs for this sector, so the context a load would work from is filled in by
        // hand. worldWidth is copied here, and a later change of the world's size would not reach
        // it.
        sector->context.exploring = true;
        sector->context.folder = folder;
        sector->context.worldWidth = world.width;
        return sector;
    }

    // A sector whose loader has not published anything yet (no image, no grid).
    SSector* listUnreadSector(int32_t sx, int32_t sy) {
        // With neither image nor grid and no flag set here, the sector is listed in the state in
        // which a save finds nothing of its own to write.
        auto* sector = new SSector(&game, sx, sy);
        sector->context.folder = folder;
        world.insertSector(sector);
        return sector;
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(folder + name); }

    sf::Color savedPixel(const std::string& name, unsigned x, unsigned y) {
        sf::Image image;
        EXPECT_TRUE(image.loadFromFile(folder + name));
        return image.getPixel(x, y);
    }

    // The record an object writes, its tag first.
    std::string recordOf(Serializable& object) {
        // The object is serialized into a scratch file, which is then read back raw. This yields
        // the bytes the real writer produces, so tests can join records or damage them at known
        // offsets.
        const std::string path = folder + "record.bin";
        {
            // The trunc flag is needed for more than emptying: a stream opened for both reading
            // and writing does not create a missing file without it. The inner scope closes the
            // file, so the bytes are flushed before dir.read sees them.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
            SaveStream stream = SaveStream::create(file);
            stream.seek(0);
            object.serialize(stream, SAVE_VERSION);
        }
        std::string bytes = dir.read("record.bin");
        // Removing the scratch file keeps it out of the folder that the world under test reads and
        // writes.
        std::filesystem::remove(path);
        return bytes;
    }

    // The declaration order matters: dir must exist before the constructor body takes its path,
    // and game before world.
    testsupport::TempDir dir;
    std::string folder;
    Game game;
    WorldInstance world;
};

// Tiles lie row after row, so (3, 2) is slot 3 + 2 * 128 = 259. The slot is dereferenced
// unchecked: a grid with empty slots must be indexed directly instead.
SMapTile& tileAt(SSector& sector, int x, int y) { return *sector.map->tiles[size_t(x + y * kSectorSize)]; }

} // namespace

// --- Saving a sector.

TEST_F(WorldFiles, SavingSetsBitZeroOfChangedTilesAndClearsItOnTheOthersKeepingTheHeightClass) {
    // Bit zero of the red channel tells the loader that a tile has a record. The save works it out
    // anew from extraFlags and leaves the other bits alone: 140 becomes 141 and keeps its 128,
    // while 21 on an unchanged tile drops to 20.
    SSector* sector = listLoadedSector(0, 0);
    struct Case {
        const char* name;
        uint8_t r;
        uint8_t extraFlags;
        uint8_t savedR;
    };
    // Four different extra flags appear one at a time, so a save that tested for just one of them
    // would fail a row. The rows that start odd show that the bit is set or cleared, not toggled:
    // a changed 21 stays 21.
    const Case cases[] = {
        {"changed low land", 20, TILE_EXTRA_TRAIL, 21},
        {"changed cliff keeps its 128", 140, TILE_EXTRA_CHANGED, 141},
        {"changed and already marked", 21, TILE_EXTRA_ALTERED, 21},
        {"camp bit alone counts", 64, TILE_EXTRA_CAMP, 65},
        {"unchanged but marked", 21, 0, 20},
        {"faded trail on a cliff", 141, 0, 140},
        {"unchanged", 20, 0, 20},
    };
    // Case i owns the pixel and the tile at (i, 3), so one save covers them all. They use columns
    // 0 to 6, well clear of the missing tile in column 20.
    for (size_t i = 0; i < std::size(cases); ++i) {
        sector->image.setPixel(unsigned(i), 3, sf::Color(cases[i].r, 10, 20, 255));
        tileAt(*sector, int(i), 3).extraFlags = cases[i].extraFlags;
    }
    // A missing tile (its record never came) keeps its pixel.
    delete sector->map->tiles[20 + 3 * kSectorSize];
    // The slot must be null after the delete, or the save and the grid's own cleanup would touch a
    // freed tile. The pixel's 33 is odd on purpose: treated as an unchanged tile it would be saved
    // as 32.
    sector->map->tiles[20 + 3 * kSectorSize] = nullptr;
    sector->image.setPixel(20, 3, sf::Color(33, 0, 0, 255));

    std::string printed;
    bool saved = false;
    // The save is not forced and the sector is not flagged as changed, so the changed tiles and
    // their corrected pixels are all that calls for writing the image.
    printed = testsupport::captureStdout([&] { saved = world.saveSector(sector, false); });
    ASSERT_TRUE(saved);
    EXPECT_EQ(printed, "\tSaving image ... ok!\n");
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The correction must reach the image in memory as well as the file, or the two would
        // disagree until the next load. The unary plus turns the byte into an int, so a failure
        // prints a number and not a character.
        EXPECT_EQ(+sector->image.getPixel(unsigned(i), 3).r, +cases[i].savedR) << cases[i].name;
        const sf::Color onDisk = savedPixel("m_0_0.png", unsigned(i), 3);
        EXPECT_EQ(+onDisk.r, +cases[i].savedR) << cases[i].name;
        EXPECT_EQ(onDisk, sf::Color(cases[i].savedR, 10, 20, 255)) << cases[i].name;
    }
    EXPECT_EQ(+savedPixel("m_0_0.png", 20, 3).r, 33);
}

TEST_F(WorldFiles, ChangedTilesAreWrittenInRowOrderWithTheirLocalPlace) {
    // The three tiles sit in slots 133, 259 and 16383, which is the order their records must have
    // in the file. Sector (1, 2) is used so that world coordinates written by mistake would differ
    // from local ones.
    SSector* sector = listLoadedSector(1, 2);
    SMapTile& water = tileAt(*sector, 5, 1);
    water.extraFlags = TILE_EXTRA_TRAIL;
    water.flags = TILE_EXPLORED;
    SMapTile& land = tileAt(*sector, 3, 2);
    land.land = 1;
    land.extraFlags = TILE_EXTRA_CHANGED | TILE_EXTRA_ALTERED;
    land.flags = TILE_CAVE_FLOOR | TILE_EXPLORED;
    land.transitions = 0x2000;
    land.features = FEATURE_RAMP_EAST;
    // Each path gets a different value from 1 to 6, so a swapped or skipped entry shows up in the
    // bytes.
    for (int i = 0; i < 6; ++i) land.paths[i] = uint8_t(i + 1);
    land.yields[0] = ResourceYield{7, 1.5f, 2, 1, 1};
    land.height = 3;
    tileAt(*sector, 127, 127).extraFlags = TILE_EXTRA_CAMP;
    testsupport::captureStdout([&] { EXPECT_TRUE(world.saveSector(sector, false)); });

    // A water tile's record stops after the extra flags: tag 4, land 1, objects 1, flags 2, extra
    // flags 1, then local x and y, 11 bytes in all. The transitions, features, paths, yields and
    // height appear for land alone.
    const std::string waterRecord = filesLe(int32_t(0x1000E)) + filesByte(0) + filesByte(0) +
                                    filesLe(uint16_t(TILE_EXPLORED)) + filesByte(TILE_EXTRA_TRAIL) + filesByte(5) +
                                    filesByte(1);
    // The land record goes on after the extra flags 0x12 with transitions, features, six path
    // bytes, a first yield of 2 + 4 + 2 + 1 + 1 = 10 bytes and 30 zero bytes. Of the last three
    // bytes the first 3 is the height and the second 3 is the local x. The whole record is 66
    // bytes.
    const std::string landRecord =
        filesLe(int32_t(0x1000E)) + filesByte(1) + filesByte(0) + filesLe(uint16_t(0x24)) + filesByte(0x12) +
        filesLe(uint32_t(0x2000)) + filesLe(uint32_t(0x10)) + std::string("\1\2\3\4\5\6", 6) + filesLe(uint16_t(7)) +
        filesLe(1.5f) + filesLe(uint16_t(2)) + filesByte(1) + filesByte(1) + std::string(30, '\0') + filesByte(3) +
        filesByte(3) + filesByte(2);
    // The four zero bytes are the land byte, the objects byte and the two bytes of flags. Local
    // 127 is the highest place a sector has, so both coordinates still fit in one byte.
    const std::string cornerRecord = filesLe(int32_t(0x1000E)) + std::string(4, '\0') + filesByte(TILE_EXTRA_CAMP) +
                                     filesByte(127) + filesByte(127);
    EXPECT_EQ(dir.read("m_1_2.dat"), waterRecord + landRecord + cornerRecord);
    // Output goes through files with a tmp_ prefix, and after a successful save neither may be
    // left beside the real ones.
    EXPECT_FALSE(exists("tmp_m_1_2.dat"));
    EXPECT_FALSE(exists("tmp_m_1_2.png"));
}

TEST_F(WorldFiles, WhatASectorWritesDependsOnItsChangesItsGridAndForce) {
    struct Case {
        const char* name;
        bool grid;
        bool imageChanged;
        bool force;
        bool png;
    };
    // The rows cross three inputs: a grid or none, a pending image change, and force. Either of
    // the last two is enough to write the image, with or without a grid, and a save with nothing
    // to write still succeeds.
    const Case cases[] = {
        {"loaded, nothing changed", true, false, false, false},
        {"loaded, nothing changed, forced", true, false, true, true},
        {"loaded, discovery changed the image", true, true, false, true},
        {"image only, nothing changed", false, false, false, false},
        {"image only, discovery at sea", false, true, false, true},
        {"image only, forced", false, false, true, true},
    };
    for (const Case& c : cases) {
        // The world is emptied and the image removed before each case, so the file's presence
        // afterwards can only come from this case's save.
        world.clear(true);
        std::filesystem::remove(folder + "m_2_2.png");
        SSector* sector = listLoadedSector(2, 2);
        // Without its grid the sector must also lose its flags, since it would otherwise still
        // count as loaded. This has to come before the image flag is added below, which the reset
        // would wipe out.
        if (!c.grid) {
            delete sector->map;
            sector->map = nullptr;
            sector->flags = 0;
        }
        if (c.imageChanged) sector->flags |= SECTOR_IMAGE_CHANGED;
        bool saved = false;
        const std::string printed = testsupport::captureStdout([&] { saved = world.saveSector(sector, c.force); });
        EXPECT_TRUE(saved) << c.name;
        EXPECT_EQ(exists("m_2_2.png"), c.png) << c.name;
        EXPECT_EQ(printed, c.png ? "\tSaving image ... ok!\n" : "") << c.name;
        EXPECT_FALSE(exists("m_2_2.dat")) << c.name;
        EXPECT_EQ(sector->readFlags() & SECTOR_IMAGE_CHANGED, 0u) << c.name;
    }
}

TEST_F(WorldFiles, AFileOfChangedTilesWithNoChangedTileLeftIsRemoved) {
    SSector* sector = listLoadedSector(0, 1);
    // The text is not a tile record. What matters is that a file of that name is present and has
    // to go.
    dir.write("m_0_1.dat", "records of tiles since restored");
    // The tile's trail faded: its pixel still announces a record.
    sector->image.setPixel(9, 9, sf::Color(21, 0, 0, 255));
    // No tile of the grid has an extra flag, so there is no record to write and the old file must
    // be removed. The lone odd pixel goes from 21 to 20, and that correction is enough to have the
    // image written without force.
    testsupport::captureStdout([&] { EXPECT_TRUE(world.saveSector(sector, false)); });
    EXPECT_FALSE(exists("m_0_1.dat"));
    // The image must follow, or the next load would wait for the removed record.
    EXPECT_EQ(+savedPixel("m_0_1.png", 9, 9).r, 20);
}

TEST_F(WorldFiles, AFailedImageWriteKeepsTheChangeAndFailsTheSave) {
    SSector* sector = listLoadedSector(0, 0);
    sector->flags |= SECTOR_IMAGE_CHANGED;
    tileAt(*sector, 1, 1).extraFlags = TILE_EXTRA_TRAIL;
    // The folder gone/ is never created, so files cannot be opened in it. The save takes its
    // folder from the world, so the sector's own context can keep pointing at the real one.
    world.scratchFolder = folder + "gone/";

    bool saved = true;
    std::string printed = testsupport::captureStdout([&] { saved = world.saveSector(sector, false); });
    EXPECT_FALSE(saved);
    // Only the start of the output is compared, because this save also has a tile record to write
    // and may print more. The image-only save further down has no records, so its output is
    // compared whole.
    EXPECT_EQ(printed.rfind("\tSaving image ... failed..\n", 0), 0u) << printed;
    // The flag must outlive the failure: it is what tells a later save that the image in memory is
    // newer than the one on disk.
    EXPECT_NE(sector->readFlags() & SECTOR_IMAGE_CHANGED, 0u);

    printed = testsupport::captureStdout([&] { saved = world.saveSectorImages(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(printed, "\tSaving image ... failed..\n");
    EXPECT_NE(sector->readFlags() & SECTOR_IMAGE_CHANGED, 0u);

    // Through the world's section the failure reaches the game's save as a failed stream.
    std::fstream file(folder + "game.bin", std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    // The stream's own file lies in the folder that does exist, so writing the section itself can
    // succeed. The bad state checked below therefore comes from the world's files.
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    printed = testsupport::captureStdout([&] { world.serialize(stream, SAVE_VERSION); });
    EXPECT_FALSE(stream.good());
    EXPECT_EQ(testsupport::linesContaining(printed, "(World) the world's files could not be written"), 1) << printed;
}

// A disk that fills while a sector is saved: the save fails, the files written before stay
// byte for byte, and no temporary file is left.
TEST_F(WorldFiles, ASectorSaveOnAFullDiskKeepsThePreviousFiles) {
    SSector* sector = listLoadedSector(0, 0, sf::Color(20, 0, 0, 255));
    tileAt(*sector, 1, 1).extraFlags = TILE_EXTRA_TRAIL;
    // A forced save on a working disk first produces both files, whose exact bytes are the
    // reference for each round below.
    testsupport::captureStdout([&] { ASSERT_TRUE(world.saveSector(sector, true)); });
    const std::string image = dir.read("m_0_0.png");
    const std::string records = dir.read("m_0_0.dat");
    // The budgets make the disk fail at once, after very little, and partway through an image.
    // With two changed tiles the record file is 2 * 11 = 22 bytes, so a budget of 20 cannot hold
    // even that.
    for (int64_t budget : {int64_t(0), int64_t(20), int64_t(image.size() / 2)}) {
        SCOPED_TRACE(budget);
        // Both the image and the grid are changed before the failing save, so a file replaced too
        // early would differ from its reference bytes.
        sector->image.setPixel(50, 50, sf::Color(24, 0, 0, 255));
        tileAt(*sector, 2, 2).extraFlags = TILE_EXTRA_TRAIL;
        bool saved = true;
        {
            // The disk is full only within this scope, so the files are read back and the folder
            // is listed under normal conditions.
            testsupport::InjectedFullDisk full(budget);
            testsupport::captureStdout([&] { saved = world.saveSector(sector, true); });
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(dir.read("m_0_0.png"), image);
        EXPECT_EQ(dir.read("m_0_0.dat"), records);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind("tmp_", 0), 0u) << entry.path();
        // The tile and the pixel are put back so that each round starts from the state of the
        // first save.
        tileAt(*sector, 2, 2).extraFlags = 0;
        sector->image.setPixel(50, 50, sf::Color(20, 0, 0, 255));
    }
}

TEST_F(WorldFiles, AnImageItsLoaderHasNotReadIsNeverWritten) {
    SSector* sector = listUnreadSector(3, 0);
    dir.write("m_3_0.png", "the sector's image on disk");
    bool saved = false;
    // Even a forced save must not put an empty image over the file. It prints a failure but
    // returns true: nothing in memory was lost, and the file on disk is still the sector's valid
    // image.
    std::string printed = testsupport::captureStdout([&] { saved = world.saveSector(sector, true); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(printed, "\tSaving image ... failed..\n");
    printed = testsupport::captureStdout([&] { saved = world.saveSectorImages(); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(dir.read("m_3_0.png"), "the sector's image on disk");
}

TEST_F(WorldFiles, SavingImagesWritesEveryListedImageButNoTileRecords) {
    SSector* a = listLoadedSector(0, 0);
    SSector* b = listLoadedSector(1, 0);
    // Only the first sector is flagged and only the second has a changed tile, yet both images are
    // expected. This shows that the image pass depends on neither, and that it leaves tile records
    // to saveSector.
    a->flags |= SECTOR_IMAGE_CHANGED;
    tileAt(*b, 0, 0).extraFlags = TILE_EXTRA_TRAIL;
    bool saved = false;
    const std::string printed = testsupport::captureStdout([&] { saved = world.saveSectorImages(); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(printed, "\tSaving image ... ok!\n\tSaving image ... ok!\n");
    EXPECT_TRUE(exists("m_0_0.png"));
    EXPECT_TRUE(exists("m_1_0.png"));
    EXPECT_FALSE(exists("m_1_0.dat"));
    EXPECT_EQ(a->readFlags() & SECTOR_IMAGE_CHANGED, 0u);
}

// --- Reading a sector's changed tiles.

namespace {

// Marks three water tiles of a sector changed, at local (4, 0), (6, 0) and (2, 5), and saves
// it: three records of 11 bytes.
void filesSaveThreeRecords(WorldInstance& world, SSector* sector) {
    // The slots are 4, 6 and 2 + 5 * 128 = 642, so the records start at bytes 0, 11 and 22. Within
    // a record the local x is byte 9 and the local y is byte 10, which is where the damage tests
    // get their offsets.
    sector->map->tiles[4]->extraFlags = TILE_EXTRA_TRAIL;
    sector->map->tiles[6]->extraFlags = TILE_EXTRA_CHANGED;
    sector->map->tiles[2 + 5 * kSectorSize]->extraFlags = TILE_EXTRA_CAMP;
    testsupport::captureStdout([&] { EXPECT_TRUE(world.saveSector(sector, false)); });
}

// A grid with no tiles in it, as the builder leaves it where every pixel announces a record.
Map* filesEmptyGrid(Game* game) {
    // All slots start null, so a filled slot afterwards proves that a record was applied. The
    // caller owns the grid and must delete it or hand it to a sector.
    auto* grid = new Map(game);
    grid->width = grid->height = kSectorSize;
    grid->tiles.assign(size_t(kSectorSize) * kSectorSize, nullptr);
    return grid;
}

} // namespace

TEST_F(WorldFiles, TheLoaderPutsStoredTilesBackWithTheirObjects) {
    SSector* sector = listLoadedSector(1, 2);
    SMapTile& tile = tileAt(*sector, 4, 6);
    tile.land = 1;
    tile.extraFlags = TILE_EXTRA_TRAIL;
    tile.height = 2;
    tile.paths[0] = 3;
    auto* rock = new MapObject();
    rock->kind = OBJECT_ROCK;
    rock->id = 77;
    // Object positions are in pixels and a tile is 32 wide, so this puts the rock at world tile
    // 132, which is local 4 in a sector that starts at 128.
    rock->x = 132 * 32.0f;
    tile.setObject(LAYER_SURFACE, rock);
    tileAt(*sector, 0, 7).extraFlags = TILE_EXTRA_CHANGED;
    testsupport::captureStdout([&] { EXPECT_TRUE(world.saveSector(sector, false)); });
    const std::string firstRecords = dir.read("m_1_2.dat");

    // This sector is not listed in any world, and load() is called directly, so the whole load has
    // finished before the checks. It finds the image and the records that the save above put in
    // the folder.
    SSector reloaded(&game, 1, 2);
    reloaded.context.exploring = true;
    reloaded.context.folder = folder;
    reloaded.context.worldWidth = world.width;
    std::atomic<uint32_t> finished{0};
    reloaded.context.finishedLoads = &finished;
    testsupport::captureStdout([&] { reloaded.load(); });

    ASSERT_NE(reloaded.map, nullptr);
    // Loading must be cleared as well as loaded set, and the counter must have risen exactly once,
    // as it tells the owner how many loads are done.
    EXPECT_EQ(reloaded.readFlags() & (SECTOR_LOADED | SECTOR_LOADING), +SECTOR_LOADED);
    EXPECT_EQ(finished.load(), 1u);
    const SMapTile* back = reloaded.map->getTile(4, 6);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(+back->land, 1);
    EXPECT_EQ(+back->extraFlags, +TILE_EXTRA_TRAIL);
    EXPECT_EQ(+back->height, 2);
    EXPECT_EQ(+back->paths[0], 3);
    // A record holds only the local place, so the reader must add the sector's origin: 1 * 128 + 4
    // = 132 and 2 * 128 + 6 = 262.
    EXPECT_EQ(back->x, 132);
    EXPECT_EQ(back->y, 262);
    ASSERT_NE(back->objects[LAYER_SURFACE], nullptr);
    EXPECT_EQ(back->objects[LAYER_SURFACE]->id, 77);
    EXPECT_EQ(+back->objects[LAYER_SURFACE]->kind, +OBJECT_ROCK);
    ASSERT_NE(reloaded.map->getTile(0, 7), nullptr);
    EXPECT_EQ(+reloaded.map->getTile(0, 7)->extraFlags, +TILE_EXTRA_CHANGED);
    ASSERT_NE(reloaded.map->getTile(1, 7), nullptr); // built from its pixel

    // Listed and saved again unchanged, the reloaded sector writes the same records.
    world.clear(true);
    // The old record file is removed first, so the equal bytes at the end can only come from the
    // second save.
    std::filesystem::remove(folder + "m_1_2.dat");
    auto* relisted = new SSector(&game, 1, 2);
    relisted->context = reloaded.context;
    // The copied context still points at the counter on this function's stack, while the listed
    // sector belongs to a world that outlives the function.
    relisted->context.finishedLoads = nullptr;
    relisted->image = reloaded.image;
    relisted->map = reloaded.map;
    // The grid changes hands here. Leaving the pointer in both sectors would have it deleted
    // twice.
    reloaded.map = nullptr;
    relisted->flags = SECTOR_LOADED;
    world.insertSector(relisted);
    testsupport::captureStdout([&] { EXPECT_TRUE(world.saveSector(relisted, false)); });
    EXPECT_EQ(dir.read("m_1_2.dat"), firstRecords);
}

TEST_F(WorldFiles, ARecordWithAWrongTagEndsTheReadAndKeepsTheRecordsBefore) {
    SSector* sector = listLoadedSector(1, 2);
    filesSaveThreeRecords(world, sector);
    std::string bytes = dir.read("m_1_2.dat");
    ASSERT_EQ(bytes.size(), 33u);
    // Byte 22 is the start of the third record, and 0x10001 is a plain object's tag where a tile's
    // 0x1000E is due. The number in the message counts from zero, so the third record is reported
    // as 2.
    bytes.replace(22, 4, filesLe(int32_t(0x10001)));
    dir.write("m_1_2.dat", bytes);

    Map* grid = filesEmptyGrid(&game);
    // The result says that the file was there and was read, not that it was whole, so it stays
    // true despite the bad tag.
    std::string printed = testsupport::captureStdout([&] { EXPECT_TRUE(sector->loadTileRecords(*grid)); });
    EXPECT_EQ(printed, "BAD HEADER AT 2 (m_1_2)\n");
    EXPECT_NE(grid->tiles[4], nullptr);
    EXPECT_NE(grid->tiles[6], nullptr);
    EXPECT_EQ(grid->tiles[2 + 5 * kSectorSize], nullptr);
    // The second record's local (6, 0) becomes world (128 + 6, 256 + 0) = (134, 256).
    EXPECT_EQ(grid->tiles[6]->x, 134);
    EXPECT_EQ(grid->tiles[6]->y, 256);
    delete grid;
}

TEST_F(WorldFiles, DamagedTileFilesEndTheirReadWithOneLine) {
    SSector* sector = listLoadedSector(1, 2);
    filesSaveThreeRecords(world, sector);
    const std::string good = dir.read("m_1_2.dat");
    // Overwrites as many bytes as the value has in a copy of the good file, so later records keep
    // their offsets. Only the case that chains an insert shifts them.
    auto patched = [&](size_t offset, const std::string& value) {
        std::string bytes = good;
        bytes.replace(offset, value.size(), value);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        int kept; // records applied, in file order
        const char* line;
    };
    // The offsets follow from 11-byte records. 15 bytes leave the second record just its tag, and
    // 21 leave it without its last byte. Byte 20 is its local x and byte 32 is the third record's
    // local y. The object case sets byte 5, which announces an object, and puts an unknown tag at
    // byte 9, where the object's record would begin. A record that fails partway is not applied.
    const Case cases[] = {
        {"cut inside the second record", good.substr(0, 15), 1, "tile record 1 of m_1_2 is cut short"},
        {"cut in the second record's place", good.substr(0, 21), 1, "tile record 1 of m_1_2 is cut short"},
        {"local x 128", patched(20, filesByte(128)), 1, "tile record 1 of m_1_2 lies outside the sector (128, 0)"},
        {"local y 255", patched(32, filesByte(255)), 2, "tile record 2 of m_1_2 lies outside the sector (2, 255)"},
        {"a wrong first tag", patched(0, filesLe(int32_t(0x1000F))), 0, "BAD HEADER AT 0 (m_1_2)"},
        {"half a tag at the end", good + std::string("\x0e\x00", 2), 3, "BAD HEADER AT 3 (m_1_2)"},
        {"an unknown object kind on the tile", patched(4, filesByte(0) + filesByte(1)).insert(9, filesLe(int32_t(0x10002))),
         0, "(MapTile) unknown object record"},
        {"an empty file", "", 0, nullptr},
        {"the file whole", good, 3, nullptr},
    };
    // The slots are in file order, so comparing with i < c.kept demands an unbroken run of
    // records: with one kept, slot 4 is filled while 6 and 642 stay null.
    const size_t slots[] = {4, 6, 2 + 5 * kSectorSize};
    for (const Case& c : cases) {
        dir.write("m_1_2.dat", c.bytes);
        Map* grid = filesEmptyGrid(&game);
        const std::string printed = testsupport::captureStdout([&] { sector->loadTileRecords(*grid); });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(grid->tiles[slots[i]] != nullptr, i < c.kept) << c.name << " " << i;
        EXPECT_EQ(testsupport::linesContaining(printed, ""), c.line ? 1 : 0) << c.name << ": " << printed;
        // A null line marks a case that prints nothing. It must be tested first, because searching
        // a string for a null pointer is undefined.
        if (c.line) EXPECT_NE(printed.find(c.line), std::string::npos) << c.name << ": " << printed;
        delete grid;
    }
    // Without a file nothing is replaced, and the caller hears of it.
    std::filesystem::remove(folder + "m_1_2.dat");
    Map* grid = filesEmptyGrid(&game);
    EXPECT_FALSE(sector->loadTileRecords(*grid));
    delete grid;
}

TEST_F(WorldFiles, ARecordForATileTheBuilderMadeReplacesIt) {
    SSector* sector = listLoadedSector(1, 2);
    filesSaveThreeRecords(world, sector);
    // A grid whose builder made every tile, one with an object: the records take their places.
    Map* grid = filesEmptyGrid(&game);
    for (SMapTile*& tile : grid->tiles) tile = new SMapTile();
    grid->tiles[6]->setObject(LAYER_SURFACE, new MapObject());
    // This pointer is kept for its address alone. The tile it names may be gone after the read, so
    // it must not be dereferenced.
    const SMapTile* built = grid->tiles[6];
    testsupport::captureStdout([&] { sector->loadTileRecords(*grid); });
    EXPECT_NE(grid->tiles[6], built);
    EXPECT_EQ(+grid->tiles[6]->extraFlags, +TILE_EXTRA_CHANGED);
    // The record's objects byte is zero, so the new tile has no object. The one the builder placed
    // must not be carried over.
    EXPECT_EQ(grid->tiles[6]->objects[LAYER_SURFACE], nullptr);
    delete grid;
}

TEST_F(WorldFiles, AMossyRockOnAReplacedTileIsNoLongerPending) {
    // A cave floor everywhere: the builder scatters mossy rocks and lists them as pending.
    sf::Image image;
    // Red 128 has bit zero clear, so no pixel announces a record and the builder makes each tile
    // itself.
    image.create(192, 128, sf::Color(128, 0, 0, 128));
    ASSERT_TRUE(image.saveToFile(folder + "m_1_1.png"));
    // Both loads read the same image, and the test relies on the builder scattering the same rocks
    // each time. Otherwise the place taken from the first load would mean nothing in the second.
    auto loadSector = [&] {
        auto sector = std::make_unique<SSector>(&game, 1, 1);
        sector->context.exploring = true;
        sector->context.folder = folder;
        sector->context.worldWidth = world.width;
        testsupport::captureStdout([&] { sector->load(); });
        return sector;
    };
    const std::unique_ptr<SSector> plain = loadSector();
    // This must stop the test when it fails, since front() on an empty list is undefined.
    ASSERT_FALSE(plain->pendingObjects.empty());
    const sf::Vector2i rock = tileOfObject(*plain->pendingObjects.front());
    // The rock's place is in world tiles and the record wants local ones. Sector (1, 1) starts at
    // 128 on both axes, so world tile 130 would be local 2.
    const uint8_t localX = uint8_t(rock.x - kSectorSize), localY = uint8_t(rock.y - kSectorSize);
    // A hand-made 11-byte record: the tag, four zero bytes for water with no object and no flags,
    // then the extra flag and the place. It must take effect even though its pixel has bit zero
    // clear.
    dir.write("m_1_1.dat", filesLe(int32_t(0x1000E)) + std::string(4, '\0') + filesByte(TILE_EXTRA_CHANGED) +
                               filesByte(localX) + filesByte(localY));

    const std::unique_ptr<SSector> replaced = loadSector();
    // Exactly one entry must go. The pending list and the tile hold the same pointer, so an entry
    // left behind would name a rock that is no longer on the grid.
    EXPECT_EQ(replaced->pendingObjects.size(), plain->pendingObjects.size() - 1);
    EXPECT_EQ(replaced->map->getTile(localX, localY)->objects[LAYER_CAVE], nullptr);
    // Every object still pending stands on a tile of the grid.
    for (const MapObject* object : replaced->pendingObjects) {
        const sf::Vector2i at = tileOfObject(*object);
        EXPECT_EQ(replaced->map->getTile(at.x - kSectorSize, at.y - kSectorSize)->objects[LAYER_CAVE], object);
    }
}

TEST_F(WorldFiles, TheTutorialMarksItsMapLoadedOnlyWhenItsFileWasRead) {
    struct Case {
        const char* name;
        int state;
        bool file;
        bool loaded;
        uint32_t batches;
    };
    // On the local map a missing file just means that no tile was changed, so the load still
    // completes and is counted. In the tutorial the tiles come from the file, so without it the
    // sector stays marked as loading. Tutorial sectors leave the counter at zero either way.
    const Case cases[] = {
        {"tutorial with a file", STATE_TUTORIAL, true, true, 0},
        {"tutorial without a file", STATE_TUTORIAL, false, false, 0},
        {"local map without a file", STATE_EXPLORATION, false, true, 1},
    };
    for (const Case& c : cases) {
        SSector sector(&game, 0, 0);
        sector.context.tutorial = c.state == STATE_TUTORIAL;
        sector.context.exploring = c.state == STATE_EXPLORATION;
        sector.context.folder = folder;
        std::atomic<uint32_t> finished{0};
        sector.context.finishedLoads = &finished;
        sector.map = filesEmptyGrid(&game);
        sector.flags = SECTOR_LOADING;
        // The file's prefix depends on the context, so both possible names are removed. A file
        // left by an earlier case would otherwise be read in this one.
        std::filesystem::remove(folder + "tut_0_0.dat");
        std::filesystem::remove(folder + "m_0_0.dat");
        if (c.file) dir.write(sector.imageName() + ".dat", "");
        // Called without a grid, the method fills the sector's own map and then sets the flags and
        // the counter itself. The overload that takes a grid is used above for the reading alone.
        EXPECT_EQ(sector.loadTileRecords(), c.file) << c.name;
        EXPECT_EQ((sector.readFlags() & SECTOR_LOADED) != 0, c.loaded) << c.name;
        EXPECT_EQ((sector.readFlags() & SECTOR_LOADING) == 0, c.loaded) << c.name;
        EXPECT_EQ(finished.load(), c.batches) << c.name;
    }
}

// --- objs.sav.

TEST_F(WorldFiles, StaticObjectsFileHoldsCampsitesAndPlainObjectsInListOrder) {
    auto* camp = new Camp();
    camp->id = 5;
    camp->members = {3, 4};
    camp->stateWords[stateword::kCampFire] = 1;
    auto* tree = new MapObject();
    tree->kind = OBJECT_TREE;
    auto* plain = new MapObject();
    plain->id = 6;
    plain->x = 40.0f;
    world.staticObjects = {camp, tree, plain};

    bool written = false;
    const std::string printed = testsupport::captureStdout([&] { written = world.writeStaticObjects(); });
    EXPECT_TRUE(written);
    // The printed number is the length of the list, tree included, although only two records are
    // written.
    EXPECT_EQ(printed, "writeStaticObjects 3\n");
    const std::string campRecord = recordOf(*camp);
    const std::string plainRecord = recordOf(*plain);
    // The tree stands between the other two, so this equality shows both that it is left out and
    // that the order of the rest is kept.
    EXPECT_EQ(dir.read("objs.sav"), campRecord + plainRecord);
    // The campsite's record by hand: tag, member count, 32 ids padded with -1, the storage.
    std::string campHead = filesLe(int32_t(0x10009)) + filesLe(int32_t(2)) + filesLe(int32_t(3)) + filesLe(int32_t(4));
    // Two members are already written, so 30 places are filled with -1. The head is then 4 + 4 +
    // 32 * 4 = 136 bytes, followed by the storage tag.
    for (int i = 2; i < 32; ++i) campHead += filesLe(int32_t(-1));
    campHead += filesLe(int32_t(0x1000B));
    EXPECT_EQ(campRecord.substr(0, campHead.size()), campHead);
    EXPECT_EQ(plainRecord.substr(0, 4), filesLe(int32_t(0x10001)));

    // The particle system must exist before the file is read, because a campsite adds its smoke
    // emitters to it while it is being restored.
    game.particles = new ParticleSystem(&game);
    WorldInstance back(&game);
    back.scratchFolder = folder;
    testsupport::captureStdout([&] { back.readStaticObjects(); });
    ASSERT_EQ(back.staticObjects.size(), 2u);
    // The cast shows that the tag decides which class is created: 0x10009 gives a campsite and
    // 0x10001 a plain object.
    auto* campBack = dynamic_cast<Camp*>(back.staticObjects[0]);
    ASSERT_NE(campBack, nullptr);
    EXPECT_EQ(campBack->id, 5);
    EXPECT_EQ(campBack->members, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(campBack->stateWords[stateword::kCampFire], 1);
    EXPECT_EQ(campBack->game, &game);
    // Read back with its game, the campsite has its fire and its smoke over its fire.
    EXPECT_NE(campBack->animations[0], nullptr);
    ASSERT_EQ(campBack->smoke.size(), 2u);
    EXPECT_EQ(game.particles->layers[2].size(), 2u);
    // The campsite was never given a place of its own, so this checks the smoke's offset from its
    // default position.
    for (const ParticleEmitter* emitter : campBack->smoke)
        EXPECT_EQ(sf::Vector2f(emitter->x, emitter->y), sf::Vector2f(3.0f, 2.0f));
    EXPECT_EQ(dynamic_cast<Camp*>(back.staticObjects[1]), nullptr);
    EXPECT_EQ(back.staticObjects[1]->id, 6);
    EXPECT_EQ(back.staticObjects[1]->x, 40.0f);
    EXPECT_EQ(back.staticObjects[1]->game, &game);
}

TEST_F(WorldFiles, DamagedStaticObjectFilesKeepTheObjectsBeforeTheDamage) {
    Camp camp;
    camp.id = 1;
    MapObject plain;
    plain.id = 2;
    const std::string campRecord = recordOf(camp);
    const std::string plainRecord = recordOf(plain);
    struct Case {
        const char* name;
        const char* content; // null: no file
        std::string bytes;
        size_t kept;
        const char* line;
    };
    // An unknown tag ends the read, since nothing tells how long its record is, and the sound
    // object behind it is lost too. A campsite that fails partway is dropped, not kept half read.
    // Byte 136 is its storage tag, after the tag, the count and 32 ids.
    const Case cases[] = {
        {"no file", nullptr, "", 0, nullptr},
        {"an empty file", "", "", 0, nullptr},
        {"an animal's record after the campsite", "", campRecord + filesLe(int32_t(0x10008)) + plainRecord, 1,
         "unknown object record 0x10008 after 1 objects"},
        {"the plain object cut short", "", campRecord + plainRecord.substr(0, 50), 1, "object record 1 is cut short"},
        {"half a tag at the end", "", campRecord + plainRecord + "\x01\x00", 2, nullptr},
        {"a campsite whose storage tag is wrong", "",
         std::string(campRecord).replace(136, 4, filesLe(int32_t(0x10001))), 0, "(Camp) expected the storage record"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder + "objs.sav");
        if (c.content) dir.write("objs.sav", c.bytes);
        WorldInstance back(&game);
        back.scratchFolder = folder;
        const std::string printed = testsupport::captureStdout([&] { back.readStaticObjects(); });
        EXPECT_EQ(back.staticObjects.size(), c.kept) << c.name;
        EXPECT_LE(testsupport::linesContaining(printed, ""), 1) << c.name << ": " << printed;
        if (c.line) EXPECT_NE(printed.find(c.line), std::string::npos) << c.name << ": " << printed;
    }
}

// --- meta.sav.

TEST_F(WorldFiles, DiscoveryPointsAreReadWidenedToInt32) {
    // The file holds a 32-bit count and then pairs of 16-bit values. 65535 is there because a
    // signed reading would turn it into -1.
    dir.write("meta.sav", filesLe(int32_t(3)) + filesLe(uint16_t(3)) + filesLe(uint16_t(4)) +
                              filesLe(uint16_t(65535)) + filesLe(uint16_t(0)) + filesLe(uint16_t(1)) +
                              filesLe(uint16_t(2)));
    // The old point must be replaced by what the file holds, not kept in front of it.
    world.discoveryPoints = {{9, 9}};
    const std::string printed = testsupport::captureStdout([&] { world.readMeta(); });
    EXPECT_EQ(printed, "Read 3 discovery points ...\n");
    EXPECT_EQ(world.discoveryPoints, (std::vector<TilePoint>{{3, 4}, {65535, 0}, {1, 2}}));
}

TEST_F(WorldFiles, ADiscoveryPointCountTheFileCannotHoldReadsNone) {
    struct Case {
        const char* name;
        const char* content; // null: no file
        std::string bytes;
        int lines;
    };
    const std::string point = filesLe(uint16_t(5)) + filesLe(uint16_t(6));
    // The count is checked against the bytes that are there. Three points need 4 + 3 * 4 = 16
    // bytes, but the file has 12, so not even the two complete points are taken. The same check
    // keeps a huge count from asking for gigabytes of memory.
    const Case cases[] = {
        {"no file", nullptr, "", 0},
        {"a negative count", "", filesLe(int32_t(-1)) + point, 1},
        {"three points, two there", "", filesLe(int32_t(3)) + point + point, 1},
        {"a huge count", "", filesLe(int32_t(0x7FFFFFFF)) + point, 1},
        {"half a count", "", std::string("\x02\x00", 2), 1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder + "meta.sav");
        if (c.content) dir.write("meta.sav", c.bytes);
        // A point is put in before each case, so the empty list afterwards shows that the old one
        // was dropped, even where there is no file to read.
        world.discoveryPoints = {{9, 9}};
        const std::string printed = testsupport::captureStdout([&] { world.readMeta(); });
        EXPECT_TRUE(world.discoveryPoints.empty()) << c.name;
        EXPECT_EQ(testsupport::linesContaining(printed, ""), c.lines) << c.name << ": " << printed;
    }
}

// --- The world section with its points of interest and files.

TEST_F(WorldFiles, TheSectionCarriesThePointsOfInterestAsSeventySevenByteRecords) {
    auto* harbour = new SPOI();
    std::strcpy(harbour->id, "harbour");
    harbour->x = -5;
    harbour->y = 700;
    auto* cave = new SPOI();
    std::memset(cave->id, 'z', sizeof cave->id); // what was there before the id was copied in
    std::strcpy(cave->id, "cave");
    cave->x = 1;
    cave->y = 2;
    cave->flag = 1;
    world.pois = {harbour, cave};
    world.staticObjects = {new MapObject()};

    std::fstream file(folder + "game.bin", std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    testsupport::captureStdout([&] { world.serialize(stream, SAVE_VERSION); });
    ASSERT_TRUE(stream.good());
    // Closing the file flushes what the stream still buffers, so it must come before the raw read.
    file.close();
    const std::string bytes = dir.read("game.bin");

    auto poiRecord = [](const std::string& id, int32_t x, int32_t y, int flag) {
        // The id takes 64 bytes, zero-filled after its text, so a record is 4 + 64 + 4 + 4 + 1 =
        // 77 bytes. For the cave this means the z bytes left behind the text must not reach the
        // file.
        return filesLe(int32_t(0x10026)) + id + std::string(64 - id.size(), '\0') + filesLe(x) + filesLe(y) +
               filesByte(flag);
    };
    // With two points the section is 75 + 154 = 229 bytes, and their records come at its very end.
    ASSERT_EQ(bytes.size(), 75u + 2 * 77u);
    EXPECT_EQ(bytes.substr(45, 2), filesLe(uint16_t(1)));
    EXPECT_EQ(bytes.substr(47, 2), filesLe(uint16_t(2)));
    EXPECT_EQ(bytes.substr(75), poiRecord("harbour", -5, 700, 0) + poiRecord("cave", 1, 2, 1));
    // The section saved the world's files too.
    EXPECT_TRUE(exists("objs.sav"));

    // Read back into a world holding things of another game, with a tag the reader skips.
    std::string section = bytes.substr(4);
    // The section's own tag was cut off above, as deserialize starts behind it, so offsets are
    // four lower than in the file. 75 - 4 + 77 = 148 is the second point's tag.
    section.replace(75 - 4 + 77, 4, "junk");
    dir.write("meta.sav", filesLe(int32_t(1)) + filesLe(uint16_t(7)) + filesLe(uint16_t(8)));
    // The extra number after the section acts as a marker: it can be read correctly later only if
    // deserialize consumed the section to the exact byte.
    dir.write("section.bin", section + filesLe(int32_t(0x1001E)));
    WorldInstance back(&game);
    back.scratchFolder = folder;
    // The world is filled with other things before the read, so anything that is added to instead
    // of replaced, or not reset, shows up in the checks below.
    back.pois = {new SPOI()};
    back.pinnedWidgets = {new PinnedWidget()};
    back.staticObjects = {new MapObject(), new MapObject()};
    std::fill(std::begin(back.lastVisibleArea), std::end(back.lastVisibleArea), 9);
    std::fstream in(folder + "section.bin", std::ios::in | std::ios::binary);
    SaveStream reading = SaveStream::create(in);
    reading.seek(0);
    testsupport::captureStdout([&] { back.deserialize(reading, SAVE_VERSION); });
    EXPECT_EQ(reading.readInt32(0), 0x1001E);
    ASSERT_EQ(back.pois.size(), 2u);
    EXPECT_STREQ(back.pois[0]->id, "harbour");
    EXPECT_EQ(back.pois[0]->x, -5);
    EXPECT_EQ(back.pois[0]->y, 700);
    EXPECT_STREQ(back.pois[1]->id, "cave");
    EXPECT_EQ(+back.pois[1]->flag, 1);
    EXPECT_TRUE(back.pinnedWidgets.empty());
    // The section has no objects or discovery points inside it. They come from objs.sav, written
    // by the save above, and from the hand-made meta.sav.
    EXPECT_EQ(back.staticObjects.size(), 1u);
    EXPECT_EQ(back.discoveryPoints, (std::vector<TilePoint>{{7, 8}}));
    for (int32_t value : back.lastVisibleArea) EXPECT_EQ(value, 0);
}

TEST_F(WorldFiles, AnIdOfSixtyFourCharactersIsCutToSixtyThree) {
    // The record has no tag, as the point's deserialize is called directly and starts with the id.
    // It is 64 + 4 + 4 + 1 = 73 bytes long.
    std::string record = std::string(64, 'q') + filesLe(int32_t(3)) + filesLe(int32_t(4)) + filesByte(0);
    dir.write("poi.bin", record);
    std::fstream in(folder + "poi.bin", std::ios::in | std::ios::binary);
    SaveStream stream = SaveStream::create(in);
    stream.seek(0);
    SPOI poi;
    poi.deserialize(stream, SAVE_VERSION);
    EXPECT_TRUE(stream.good());
    // All 64 bytes of the id are taken, so there is no zero among them, and the last one gives way
    // to the terminator. The y checked next shows that the full 64 bytes were still consumed from
    // the stream.
    EXPECT_EQ(std::string(poi.id), std::string(63, 'q'));
    EXPECT_EQ(poi.y, 4);
}

TEST_F(WorldFiles, ASectionWithoutPointsOfInterestIsSeventyFiveBytes) {
    std::fstream file(folder + "game.bin", std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    testsupport::captureStdout([&] { world.serialize(stream, SAVE_VERSION); });
    EXPECT_TRUE(stream.good());
    // 75 bytes is the fixed part of the section, the same number that the section with two points
    // has in front of its first record.
    EXPECT_EQ(stream.position, 75);
    EXPECT_EQ(dir.read("objs.sav"), "");
}
