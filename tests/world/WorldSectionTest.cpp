// The world's section of game.sav: its byte layout, a round trip, and sections that cannot
// describe a world, which leave the world as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "app/Game.h"
#include "core/persistence/Serializable.h"
#include "map/MapObject.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// The length follows T, so callers cast to the stored type: a bare 5 would give the four bytes of
// an int.
template <typename T>
std::string rawBytes(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

void fillWorld(WorldInstance& world) {
    world.setWorldSize(1024, 512);
    // Fills all eight slots although only five towns count, because the section stores both arrays
    // whole.
    for (int i = 0; i < 8; ++i) {
        world.townX[i] = uint16_t(100 + i);
        world.townY[i] = uint16_t(200 + i);
    }
    world.numberOfTowns = 5;
    // Too large for 16 bits, so a narrower field would not bring it back.
    world.tilesDiscovered = 70000;
    world.level = LEVEL_CAVE;
    GenerationArguments& a = world.generationArguments;
    a.width = 1024;
    a.height = 512;
    a.numberOfTemples = 32;
    a.numberOfVillages = 94;
    a.perlinOctaves = 26;
    a.perlinFrequency = 10.0f;
    a.perlinAmplitude = 20.0f;
    a.scripted = 1;
    a.perlinThreshold = 0.45f;
}

// Both helpers work in one temporary folder, w.bin for writing and r.bin for reading, and each
// overwrites printed, so check the output before the next call.
class WorldSection : public ::testing::Test {
protected:
    // The section as the world writes it, tag included.
    std::string written(WorldInstance& world) {
        // The section also saves the world's files: into this test's folder.
        world.scratchFolder = dir.path().string() + "/";
        {
            // The file has to be closed by the end of this block, or the read below could miss
            // bytes still in its buffer.
            std::fstream file(dir.file("w.bin"), std::ios::out | std::ios::binary | std::ios::trunc);
            SaveStream stream = SaveStream::create(file);
            testing::internal::CaptureStdout();
            world.serialize(stream, 12);
            printed = testing::internal::GetCapturedStdout();
        }
        return dir.read("w.bin");
    }
    // Reads the bytes after the tag into the world, followed by a marker; whether the marker
    // can still be read after the section.
    bool readBack(WorldInstance& world, const std::string& bytes) {
        world.scratchFolder = dir.path().string() + "/";
        // The tag is dropped because deserialize starts behind it. The marker directly follows the
        // section, so it is found only if the world read exactly its own bytes and left the stream
        // usable.
        dir.write("r.bin", bytes.substr(4) + rawBytes(int32_t(0x1001E)));
        std::fstream file(dir.file("r.bin"), std::ios::in | std::ios::binary);
        SaveStream stream = SaveStream::create(file);
        stream.seek(0);
        testing::internal::CaptureStdout();
        world.deserialize(stream, 12);
        printed = testing::internal::GetCapturedStdout();
        return stream.readInt32(0) == 0x1001E;
    }

    testsupport::TempDir dir;
    Game game;
    std::string printed;
};

} // namespace

TEST_F(WorldSection, LayoutAndRoundTrip) {
    WorldInstance world(&game);
    fillWorld(world);
    MapObject a, b;
    // Only their number goes into the fixed fields, so two plain objects are enough.
    world.staticObjects = {&a, &b};
    const std::string bytes = written(world);
    // The two objects are declared after the world and so are destroyed before it; the world must
    // not keep pointers to them.
    world.staticObjects.clear();

    // With no points of interest the section is just the tag and the fixed fields. Fatal, as the
    // substr calls below need the full length.
    ASSERT_EQ(bytes.size(), 4u + WorldInstance::kSectionFieldBytes);
    EXPECT_EQ(bytes.substr(0, 4), rawBytes(int32_t(0x1001B)));
    EXPECT_EQ(bytes.substr(4, 2), rawBytes(uint16_t(1024)));
    EXPECT_EQ(bytes.substr(6, 2), rawBytes(uint16_t(512)));
    EXPECT_EQ(bytes.substr(8, 2), rawBytes(uint16_t(100)));
    // The eighth town's x: 8 + 7 * 2 = 22. The y values follow at 8 + 16 = 24.
    EXPECT_EQ(bytes.substr(22, 2), rawBytes(uint16_t(107)));
    EXPECT_EQ(bytes.substr(24, 2), rawBytes(uint16_t(200)));
    EXPECT_EQ(bytes[40], 5);
    EXPECT_EQ(bytes.substr(41, 4), rawBytes(int32_t(70000)));
    EXPECT_EQ(bytes.substr(45, 2), rawBytes(uint16_t(2))); // static objects
    EXPECT_EQ(bytes.substr(47, 2), rawBytes(uint16_t(0))); // points of interest
    EXPECT_EQ(bytes[49], LEVEL_CAVE);
    // The arguments record starts at 50, so its own offsets are added to that: octaves at 50 + 8,
    // the scripted flag at 50 + 20, the threshold at 50 + 21.
    EXPECT_EQ(bytes.substr(50, 2), rawBytes(uint16_t(1024)));
    EXPECT_EQ(bytes.substr(58, 4), rawBytes(int32_t(26)));
    EXPECT_EQ(bytes[70], 1);
    EXPECT_EQ(bytes.substr(71, 4), rawBytes(0.45f));
    EXPECT_EQ(printed, "worldWidth = 1024\nworldHeight = 512\nnumberOfTowns = 5\nwriteStaticObjects 2\n");

    WorldInstance back(&game);
    ASSERT_TRUE(readBack(back, bytes));
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 512);
    // Compares all eight slots, including the three beyond numberOfTowns.
    EXPECT_EQ(std::memcmp(back.townX, world.townX, sizeof back.townX), 0);
    EXPECT_EQ(std::memcmp(back.townY, world.townY, sizeof back.townY), 0);
    EXPECT_EQ(back.numberOfTowns, 5);
    EXPECT_EQ(back.tilesDiscovered, 70000);
    EXPECT_EQ(back.level, LEVEL_CAVE);
    EXPECT_EQ(std::memcmp(&back.generationArguments, &world.generationArguments, sizeof(GenerationArguments)), 0);
}

TEST_F(WorldSection, ASectionThatCannotBeAWorldLeavesTheWorldAsItWas) {
    WorldInstance source(&game);
    fillWorld(source);
    const std::string good = written(source);
    // Offsets count from the tag, as in the layout test. Each call starts from a fresh copy of the
    // good section and overwrites bytes without changing its length.
    auto patched = [&](size_t offset, const std::string& value) {
        std::string bytes = good;
        bytes.replace(offset, value.size(), value);
        return bytes;
    };
    const std::string poi(WorldInstance::kSavedPoiBytes, 'p');

    // Each fails the stream: the load refuses the whole save.
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The town arrays have eight slots, so nine is the first count out of range. The cut at 30
    // falls among the towns' y values, the one at 60 inside the octaves; the four marker bytes do
    // not make up for what is missing.
    const Case cases[] = {
        {"nine towns", patched(40, std::string(1, '\x09'))},
        {"level 2", patched(49, std::string(1, '\x02'))},
        {"nine towns and a point of interest", patched(40, std::string(1, '\x09')).replace(47, 2, rawBytes(uint16_t(1))) + poi},
        {"short fields", good.substr(0, 30)},
        {"short arguments", good.substr(0, 60)},
        {"points of interest past the end", patched(47, rawBytes(uint16_t(3))) + poi},
        {"65,535 points of interest", patched(47, rawBytes(uint16_t(65535))) + poi},
        {"a world of 0 x 0", patched(4, rawBytes(uint16_t(0)) + rawBytes(uint16_t(0)))},
        {"no width", patched(4, rawBytes(uint16_t(0)))},
        {"no height", patched(6, rawBytes(uint16_t(0)))},
        {"a world of 65,535 x 65,535", patched(4, rawBytes(uint16_t(65535)) + rawBytes(uint16_t(65535)))},
        {"one tile wider than the widest", patched(4, rawBytes(uint16_t(WorldInstance::kMaxWorldTiles + 1)))},
    };
    for (const Case& c : cases) {
        WorldInstance world(&game);
        // These values differ from the ones in the section, so a field taken over before the
        // refusal shows up below.
        world.setWorldSize(64, 32);
        world.numberOfTowns = 1;
        world.townX[0] = 9;
        world.tilesDiscovered = 4;
        world.generationArguments.width = 64;
        world.generationArguments.perlinOctaves = 3;
        EXPECT_FALSE(readBack(world, c.bytes)) << c.name;
        EXPECT_EQ(world.width, 64) << c.name;
        EXPECT_EQ(world.height, 32) << c.name;
        EXPECT_EQ(world.numberOfTowns, 1) << c.name;
        EXPECT_EQ(world.townX[0], 9) << c.name;
        EXPECT_EQ(world.tilesDiscovered, 4) << c.name;
        // Not set above: this is a new world's level, while the section holds LEVEL_CAVE or the
        // patched 2.
        EXPECT_EQ(world.level, LEVEL_SURFACE) << c.name;
        // The arguments come last among the fixed fields. A cut inside them must still leave the
        // size and towns alone, so nothing may be stored until everything has been read and
        // checked.
        EXPECT_EQ(+world.generationArguments.width, 64) << c.name;
        EXPECT_EQ(+world.generationArguments.perlinOctaves, 3) << c.name;
        // The refusal has to be the first thing printed.
        EXPECT_EQ(printed.rfind("(World) refusing the section", 0), 0u) << c.name << ": " << printed;
    }

    // Points of interest whose ids fill all 64 bytes are read, their ids cut to 63 characters.
    WorldInstance world(&game);
    // The marker is reached only if each of the two records takes up exactly kSavedPoiBytes.
    EXPECT_TRUE(readBack(world, patched(47, rawBytes(uint16_t(2))) + poi + poi));
    EXPECT_EQ(world.width, 1024);
    ASSERT_EQ(world.pois.size(), 2u);
    // Looks at the second record, whose place depends on the first having been read at its full
    // size.
    EXPECT_EQ(std::string(world.pois[1]->id), std::string(63, 'p'));
}
