// A generated world saved through the real archive and loaded back: the archive holds game.sav
// with the world's section, every sector image, the changed tiles, meta.sav and objs.sav, and
// loading restores the world's values with the images byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Recorders.h"
#include "SaveFolderFixture.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/persistence/SaveGames.h"
#include "map/objects/Camp.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;
using testsupport::captureStdout;
namespace fs = std::filesystem;

namespace {

template <typename T>
std::string worldSaveLe(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class WorldSaveTest : public testsupport::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        g.world->resourceFolder = testsupport::sourceDir() + "/";
    }

    // A 256 x 128 world (two sectors) made by the generator into the scratch folder.
    bool generate() {
        WorldInstance& world = *g.world;
        GenerationArguments& arguments = world.generationArguments;
        arguments.width = 256;
        arguments.height = 128;
        arguments.numberOfTemples = 3;
        arguments.numberOfVillages = 5;
        arguments.perlinOctaves = 2;
        arguments.perlinFrequency = 10.0f;
        arguments.perlinAmplitude = 20.0f;
        captureStdout([&] {
            world.generateNoise(0);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (!world.isNoiseDone() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::thread generator(&WorldInstance::generateWorld, &world);
            generator.join();
        });
        world.setWorldSize(256, 128);
        return world.isGenerationComplete() && world.hasGeneratedFiles();
    }

    std::string scratch(const std::string& name) { return dir.read("data/savegames/current/" + name); }
};

} // namespace

TEST_F(WorldSaveTest, AGeneratedWorldComesBackWholeThroughTheArchive) {
    ASSERT_TRUE(generate());
    WorldInstance& world = *g.world;
    g.state = STATE_EXPLORATION;

    // Play changed a tile of the first sector, made camp and marked a place.
    captureStdout([&] { world.loadSectorNow(0, 0); });
    SMapTile* trodden = world.getTile(5, 6);
    ASSERT_NE(trodden, nullptr);
    trodden->extraFlags |= TILE_EXTRA_TRAIL | TILE_EXTRA_CAMP;
    auto* camp = new Camp();
    camp->id = 31;
    camp->members = {1};
    world.staticObjects.push_back(camp);
    auto* poi = new SPOI();
    std::strcpy(poi->id, "landing");
    poi->x = 160;
    poi->y = 192;
    world.pois.push_back(poi);

    const uint8_t towns = world.numberOfTowns;
    const int32_t discovered = world.tilesDiscovered;
    const std::vector<TilePoint> points = world.discoveryPoints;
    ASSERT_FALSE(points.empty());

    bool saved = false;
    output = captureStdout([&] { saved = g.saveGame("island"); });
    ASSERT_TRUE(saved) << output;
    EXPECT_NE(output.find("Game saved!"), std::string::npos);
    const std::string images[2] = {scratch("m_0_0.png"), scratch("m_1_0.png")};

    // The archive holds every file of the world.
    const std::string unpacked = dir.file("unpacked");
    fs::create_directory(unpacked);
    ASSERT_TRUE(unpackArchive(saveArchivePath("island"), unpacked).complete);
    for (const char* name : {"game.sav", "m_0_0.png", "m_1_0.png", "m_0_0.dat", "meta.sav", "objs.sav"})
        EXPECT_TRUE(fs::is_regular_file(unpacked + "/" + name)) << name;
    EXPECT_EQ(dir.read("unpacked/m_0_0.png"), images[0]);

    // game.sav: the world's section with one point of interest, then the weather's.
    const std::string game = dir.read("unpacked/game.sav");
    const size_t at =
        game.find(worldSaveLe(int32_t(SERIALIZE_WORLD)) + worldSaveLe(uint16_t(256)) + worldSaveLe(uint16_t(128)));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(game.substr(at + 45, 2), worldSaveLe(uint16_t(1))); // static objects
    EXPECT_EQ(game.substr(at + 47, 2), worldSaveLe(uint16_t(1))); // points of interest
    EXPECT_EQ(game.substr(at + 75, 4), worldSaveLe(int32_t(SERIALIZE_POI)));
    EXPECT_EQ(game.substr(at + 75 + 77, 4), worldSaveLe(int32_t(SERIALIZE_WEATHER)));

    // Another world in its place, so nothing found afterwards is a leftover.
    world.clear(true);
    world.clearPOIs();
    world.setWorldSize(128, 128);
    world.numberOfTowns = 0;
    world.tilesDiscovered = 0;
    world.discoveryPoints.clear();

    bool loaded = false;
    std::string name = "island";
    output = captureStdout([&] { loaded = g.loadGame(name); });
    ASSERT_TRUE(loaded) << output;
    EXPECT_EQ(world.width, 256);
    EXPECT_EQ(world.height, 128);
    EXPECT_EQ(world.numberOfTowns, towns);
    EXPECT_EQ(world.tilesDiscovered, discovered);
    EXPECT_EQ(world.discoveryPoints, points);
    ASSERT_EQ(world.pois.size(), 1u);
    EXPECT_STREQ(world.pois[0]->id, "landing");
    EXPECT_EQ(world.pois[0]->y, 192);
    ASSERT_EQ(world.staticObjects.size(), 1u);
    auto* campBack = dynamic_cast<Camp*>(world.staticObjects[0]);
    ASSERT_NE(campBack, nullptr);
    EXPECT_EQ(campBack->id, 31);
    EXPECT_EQ(scratch("m_0_0.png"), images[0]);
    EXPECT_EQ(scratch("m_1_0.png"), images[1]);

    // The trodden tile comes back from its record.
    captureStdout([&] {
        world.clearSectors();
        world.loadSectorNow(0, 0);
    });
    const SMapTile* back = world.getTile(5, 6);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(+back->extraFlags, TILE_EXTRA_TRAIL | TILE_EXTRA_CAMP);
}
