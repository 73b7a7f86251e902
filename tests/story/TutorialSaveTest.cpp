// The tutorial's section of game.sav: where each value lies, the values a save must not carry,
// a game saved in the tutorial and loaded again, a section under another tag, and a save
// without the island's image or with its image or tile records cut short.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include "TutorialWorld.h"
#include "exploration/Logic.h"
#include "map/objects/Camp.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"

using namespace game;
namespace fs = std::filesystem;
namespace place = game::tutorialmap;

namespace {

// Checks the tutorial's saved section at two levels. The plain tests write a section to a string
// and read it back without a game, picking out or spoiling bytes at fixed offsets. The fixture
// tests save and load whole archives, some of them unpacked, damaged and packed again, and check
// that a refused load leaves the running game and its scratch folder as they were. The section's
// offsets are written out as numbers here, so a change of layout must be followed in both the
// offset test and the spoiling cases.
template <typename T>
T valueAt(const std::string& bytes, size_t offset) {
    // Copying bytes avoids an unaligned read, as floats here start at odd offsets such as 37. The
    // offset is not checked, so the caller must know that the string is long enough.
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <typename T>
void putAt(std::string& bytes, size_t offset, T value) {
    // The type of the value sets how many bytes are overwritten, which is why the tile cases name
    // int32_t. The string keeps its length.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::string sectionOf(Tutorial& tutorial) {
    std::stringstream buffer;
    SaveStream stream = SaveStream::create(buffer);
    tutorial.serialize(stream, SAVE_VERSION);
    return buffer.str();
}

// Reads a section's bytes after the tag, as the load does once the tag matched.
bool readSection(Tutorial& tutorial, const std::string& bytes, std::string& output) {
    std::stringstream buffer(bytes);
    SaveStream stream = SaveStream::create(buffer);
    stream.seek(4);
    output = testsupport::captureStdout([&] { tutorial.deserialize(stream, SAVE_VERSION); });
    // A read counts as whole when the stream is still good and nothing is left over, so a reader
    // that stops early or leaves bytes behind fails too.
    return stream.good() && stream.remaining() == 0;
}

// A tutorial in the middle of a run, every saved value different.
void fillRun(Tutorial& t) {
    t.stepFlags = TUTORIAL_PLAYING | TUTORIAL_SUPPLIES_TAKEN | TUTORIAL_LEFT_CAMP | TUTORIAL_AT_WAYPOINT_2;
    t.ticks = 4321;
    for (int r = 0; r < Tutorial::kRoutes; ++r) {
        t.pathProgress[r] = uint8_t(r + 1);
        t.pathLength[r] = uint8_t(r == 3 ? 0 : 10 + r);
        // The numbers tell route and slot apart: slot 3 of route 1 holds 100 + 3 + 1 = 104.
        // Lengths are 10, 11, 12 and 0, so one route is empty.
        for (int i = 0; i < t.pathLength[r]; ++i) t.paths[r][i] = 100 * r + i + 1;
    }
    // The loop left 4 here. Progress 1 on an empty route is a pair the reader accepts, as the
    // unspoilt read in the range test shows.
    t.pathProgress[3] = 1;
    t.dialogOpen = true;
    t.tickAccumulator = 0.0125f;
    t.suppliesTime = 1.5f;
    t.leftCampTime = 2.5f;
    t.treeFelledTime = 3.5f;
    t.berriesTime = 4.5f;
    t.restedTime = 5.5f;
    t.waypoint3Time = 6.5f;
    t.goalTime = 7.5f;
    t.playTime = 8.5f;
    t.waypoint2Time = 9.5f;
}

TEST(TutorialSection, EachValueLiesAtItsOffset) {
    Tutorial tutorial(nullptr);
    fillRun(tutorial);
    const std::string bytes = sectionOf(tutorial);
    ASSERT_EQ(bytes.size(), size_t(Tutorial::kSectionBytes));
    // The tag is 65562 in decimal, the number the load prints as the expected header.
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x1001A);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 0) << "no guide camp";
    EXPECT_EQ(valueAt<uint32_t>(bytes, 8), tutorial.stepFlags);
    // These twelve bytes must be zero whatever the run holds.
    for (size_t i = 12; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(valueAt<int32_t>(bytes, 24), 4321);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(uint8_t(bytes[size_t(28 + r)]), tutorial.pathProgress[r]) << r;
        EXPECT_EQ(uint8_t(bytes[size_t(32 + r)]), tutorial.pathLength[r]) << r;
    }
    EXPECT_EQ(bytes[36], 1);
    EXPECT_EQ(valueAt<float>(bytes, 37), 0.0125f);
    EXPECT_EQ(valueAt<int32_t>(bytes, 41), 1);
    // The tile table starts at byte 41 with 32 slots of four bytes for each route, used or not.
    // Four routes take 512 bytes, so the stamps begin at 553, and the last one, at 585, ends at
    // 589.
    EXPECT_EQ(valueAt<int32_t>(bytes, 41 + 4 * (32 + 3)), 104);
    EXPECT_EQ(valueAt<int32_t>(bytes, 41 + 4 * (64 + 11)), 212);
    // The file order is not the order of the lessons: playTime and waypoint2Time come last, at 581
    // and 585.
    const std::pair<size_t, float> stamps[] = {{553, 1.5f}, {557, 2.5f}, {561, 3.5f}, {565, 4.5f}, {569, 5.5f},
                                               {573, 6.5f}, {577, 7.5f}, {581, 8.5f}, {585, 9.5f}};
    for (const auto& [offset, value] : stamps) EXPECT_EQ(valueAt<float>(bytes, offset), value) << offset;
}

TEST(TutorialSection, AValueOutOfRangeEndsTheReadWithOneLine) {
    Tutorial saved(nullptr);
    fillRun(saved);
    const std::string good = sectionOf(saved);
    struct Case {
        const char* name;
        void (*spoil)(std::string&);
    };
    // Each case breaks one limit: 33 tiles in a route of 32 slots, progress 11 on a length of 10,
    // or tile 16384 where a 128 by 128 sector ends at 16383. The negative tile goes into slot 100,
    // which is slot 4 of the empty route 3, so unused slots are checked as well.
    const Case cases[] = {
        {"a route longer than its slot", [](std::string& b) { b[33] = 33; }},
        {"progress past the route", [](std::string& b) { b[28] = 11; }},
        {"a tile past the sector", [](std::string& b) { putAt<int32_t>(b, 41, 16384); }},
        {"a negative tile", [](std::string& b) { putAt<int32_t>(b, 41 + 4 * 100, -1); }},
        {"a dialog flag of 2", [](std::string& b) { b[36] = 2; }},
        {"a stamp that is no number", [](std::string& b) { putAt(b, 565, std::numeric_limits<float>::quiet_NaN()); }},
        {"an endless accumulator", [](std::string& b) { putAt(b, 37, std::numeric_limits<float>::infinity()); }},
    };
    std::string output;
    Tutorial reader(nullptr);
    // The unspoilt section has to pass first, or the refusals below would prove nothing about the
    // spoilt byte.
    ASSERT_TRUE(readSection(reader, good, output)) << output;
    for (const Case& c : cases) {
        std::string bytes = good;
        c.spoil(bytes);
        Tutorial hostile(nullptr);
        EXPECT_FALSE(readSection(hostile, bytes, output)) << c.name;
        EXPECT_EQ(testsupport::linesContaining(output, "Tutorial section refused"), 1) << c.name << "\n" << output;
    }
    // Cut short: the stream itself fails.
    Tutorial shortened(nullptr);
    // Byte 300 falls inside the tile table, one byte short of the end of route 2's first tile.
    EXPECT_FALSE(readSection(shortened, good.substr(0, 300), output));
}

class TutorialSave : public testsupport::TutorialWorldTest {
protected:
    // The name goes in without an extension, while load is given the archive's name with ".sav".
    bool save(const std::string& name) {
        bool ok = false;
        output = testsupport::captureStdout([&] { ok = g.saveGame(name); });
        return ok;
    }
    bool load(std::string name) {
        bool ok = false;
        output = testsupport::captureStdout([&] { ok = g.loadGame(name); });
        return ok;
    }
};

TEST_F(TutorialSave, ARunSavedAndLoadedGoesOnFromItsTicksStampsAndFlags) {
    startRun();
    output = testsupport::captureStdout([&] {
        for (int i = 0; i < 20; ++i) frame();
    });
    // The guide has camped at the second waypoint.
    Camp* camp = g.logic->getOrCreateCampAt(place::kWaypoint2.x, place::kWaypoint2.y, guide());
    ASSERT_NE(camp, nullptr);
    // The id is what the section stores, so it is kept for the comparison after the load.
    const int32_t campId = camp->id;
    tutorial->guideCampId = campId;
    const uint32_t flags = TUTORIAL_PLAYING | TUTORIAL_HUD_SHOWN | TUTORIAL_SUPPLIES_TAKEN | TUTORIAL_INVENTORY_CLOSED |
                           TUTORIAL_LEFT_CAMP | TUTORIAL_GUIDE_OUTSIDE | TUTORIAL_TREE_FELLED |
                           TUTORIAL_AT_WAYPOINT_2 | TUTORIAL_GUIDE_CAMPED;
    tutorial->stepFlags = flags;
    tutorial->ticks = 2000;
    // The stamp lies ten ticks before the saved tick, so the step 3.5 s after it is still to come:
    // 1990 + 112 = tick 2102.
    tutorial->waypoint2Time = 1990 * 0.03125f;
    tutorial->playTime = 700 * 0.03125f;
    const uint8_t length1 = tutorial->pathLength[0];
    ASSERT_TRUE(save("tut")) << output;

    // The game moves on; the load brings the saved run back.
    tutorial->stepFlags = TUTORIAL_FINISHED;
    tutorial->ticks = 5;
    tutorial->guideCampId = 0;
    ASSERT_TRUE(load("tut.sav")) << output;
    EXPECT_EQ(g.state, STATE_TUTORIAL);
    EXPECT_EQ(tutorial->stepFlags, flags);
    EXPECT_EQ(tutorial->ticks, 2000);
    EXPECT_EQ(tutorial->waypoint2Time, 1990 * 0.03125f);
    EXPECT_EQ(tutorial->playTime, 700 * 0.03125f);
    EXPECT_EQ(tutorial->pathLength[0], length1);
    EXPECT_EQ(tutorial->guideCampId, campId);
    ASSERT_EQ(g.party->members.size(), 2u);
    EXPECT_EQ(tutorial->guide, g.party->members[1]);
    EXPECT_NE(output.find("2) expected header 65562, got 65562\n"), std::string::npos);
    EXPECT_NE(output.find("tutorial deserialize...\n"), std::string::npos);
    // The island stands again from the saved image.
    ASSERT_NE(g.world->getTile(place::kWaypoint1.x, place::kWaypoint1.y), nullptr);
    EXPECT_EQ(g.world->getTile(place::kWaypoint1.x, place::kWaypoint1.y)->land, 1);

    // The guide camp is still built when the save fell between dialog 10 and the camp.
    Tutorial& t = *tutorial;
    // Clearing the bit and the id puts the run back before the camp step. Frames then run from
    // tick 2000 to 2103, one past the step's tick, and it must act on the way from the loaded
    // stamp alone.
    t.stepFlags = flags & ~uint32_t(TUTORIAL_GUIDE_CAMPED);
    t.guideCampId = 0;
    ASSERT_TRUE(save("beforecamp")) << output;
    ASSERT_TRUE(load("beforecamp.sav")) << output;
    output = testsupport::captureStdout([&] {
        while (t.ticks < Tutorial::stepTick(t.waypoint2Time, 3.5f) + 1) frame();
    });
    EXPECT_TRUE(t.hasStepFlag(TUTORIAL_GUIDE_CAMPED));
    EXPECT_NE(t.guideCampId, 0);
}

TEST_F(TutorialSave, ASectionUnderAnotherTagStartsTheRunAfresh) {
    startRun();
    tutorial->stepFlags = TUTORIAL_PLAYING | TUTORIAL_SUPPLIES_TAKEN;
    tutorial->ticks = 3000;
    // Calls the handler directly instead of loading an altered file. The checks come after the map
    // is built, so they hold for the two calls together.
    tutorial->sectionMissing();
    output = testsupport::captureStdout([&] { tutorial->buildTutorialMap(1); });
    EXPECT_EQ(tutorial->stepFlags, 0u) << "no flag of the earlier run acts";
    EXPECT_EQ(tutorial->ticks, Tutorial::kStartTick);
    EXPECT_NE(output.find("Tutorial::init()\n"), std::string::npos);
}

TEST_F(TutorialSave, ASaveWithoutTheIslandImageIsRefusedBeforeTheScratchFolderChanges) {
    startRun();
    ASSERT_TRUE(save("noisland")) << output;
    // The same save with the island's image taken out.
    const std::string archive = saveArchivePath("noisland");
    fs::create_directory(dir.file("unpacked"));
    ASSERT_TRUE(unpackArchive(archive, dir.file("unpacked")).complete);
    ASSERT_TRUE(fs::remove(dir.file("unpacked") + "/tut_0_0.png"));
    // With the first archive gone, the load can meet just the repacked one.
    fs::remove(archive);
    ASSERT_TRUE(packFolder(dir.file("unpacked"), archive));
    // The game in play, with a file of its own in the scratch folder.
    dir.write("data/savegames/current/marker.txt", "still here");
    tutorial->ticks = 77;
    EXPECT_FALSE(load("noisland.sav")) << output;
    EXPECT_EQ(testsupport::linesContaining(output, "without its island image"), 1) << output;
    EXPECT_EQ(dir.read("data/savegames/current/marker.txt"), "still here");
    EXPECT_EQ(tutorial->ticks, 77);
}

TEST_F(TutorialSave, ASaveWhoseIslandFilesAreCutShortIsRefusedBeforeTheScratchFolderChanges) {
    startRun();
    // The camp's tile is kept in the island's tile records.
    ASSERT_TRUE(save("cut")) << output;
    const std::string archive = saveArchivePath("cut");
    const std::string unpacked = dir.file("unpacked");
    fs::create_directory(unpacked);
    ASSERT_TRUE(unpackArchive(archive, unpacked).complete);
    ASSERT_TRUE(fs::exists(unpacked + "/tut_0_0.dat"));
    const std::string image = dir.read("unpacked/tut_0_0.png"), records = dir.read("unpacked/tut_0_0.dat");
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        const char* line;
    };
    // Each case expects its own message, which shows that the intended check caught it. The
    // garbage keeps the image's size, so length alone can't give it away.
    const Case cases[] = {
        {"the island's image cut short", "tut_0_0.png", image.substr(0, image.size() / 2), "could not be decoded"},
        {"the island's image of garbage", "tut_0_0.png", std::string(image.size(), '\x33'), "is not a 128x128 PNG"},
        {"the tile records cut short", "tut_0_0.dat", records.substr(0, records.size() - 7), "is cut short"},
        {"the tile records empty", "tut_0_0.dat", "", "has no record"},
    };
    for (const Case& c : cases) {
        dir.write("unpacked/" + std::string(c.file), c.bytes);
        fs::remove(archive);
        ASSERT_TRUE(packFolder(unpacked, archive)) << c.what;
        // Putting both good files back after packing leaves the next case with a single damaged
        // file.
        dir.write("unpacked/tut_0_0.png", image);
        dir.write("unpacked/tut_0_0.dat", records);
        // The game in play, with a file of its own in the scratch folder.
        dir.write("data/savegames/current/marker.txt", "still here");
        tutorial->ticks = 77;
        const uint32_t flags = tutorial->stepFlags;
        EXPECT_FALSE(load("cut.sav")) << c.what << ":\n" << output;
        EXPECT_NE(output.find(c.line), std::string::npos) << c.what << ":\n" << output;
        EXPECT_NE(output.find("its sector section is damaged"), std::string::npos) << c.what;
        EXPECT_EQ(dir.read("data/savegames/current/marker.txt"), "still here") << c.what;
        EXPECT_EQ(tutorial->ticks, 77) << c.what;
        EXPECT_EQ(tutorial->stepFlags, flags) << c.what;
    }
}

} // namespace
