// The whole tutorial played by a scripted member on the real island, headless: each group of
// lessons from the tutorial save the one before it ended with (so "Load game" goes on where the
// save was made), the progress bits coming in the order of the lessons and each stamp taken on
// the tick its lesson was done.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TutorialScript.h"
#include "TutorialWorld.h"
#include "towns/Town.h"

using namespace game;
namespace script = testsupport::tutorial;
namespace fs = std::filesystem;

namespace {

// Copies saved games from successive points of the tutorial into place, lets a script play on from
// each, and compares the progress bits that come in with a fixed list. A load must come first,
// since the script then works on the loaded game. The script's record of seen bits, with the ticks
// around each, serves both the order check and the stamp check. Both helpers leave the game's
// printed text in the fixture's output for the failure messages.
class TutorialRun : public testsupport::TutorialWorldTest {
protected:
    // The game loads a copy, so the original save is left as it was. If the original is missing,
    // copy_file throws and the test fails before the load; a load that the game refuses comes back
    // as false.
    bool loadFixture(const char* name) {
        const fs::path saved = fs::path(DERORARIV_TUTORIAL_DIR) / "data" / "savegames" / (std::string(name) + ".sav");
        fs::copy_file(saved, saveArchivePath(name), fs::copy_options::overwrite_existing);
        std::string archive = std::string(name) + ".sav";
        bool ok = false;
        output = testsupport::captureStdout([&] { ok = g.loadGame(archive); });
        return ok;
    }
    bool play(const std::function<bool()>& step) {
        bool ok = false;
        output = testsupport::captureStdout([&] { ok = step(); });
        return ok;
    }
    static std::vector<uint32_t> bits(const script::Script& s) {
        std::vector<uint32_t> order;
        for (const script::Script::Seen& seen : s.seen) order.push_back(seen.bit);
        return order;
    }
    // The stamp was taken on a tick of the frame its bit came in.
    static void expectStampOf(const script::Script& s, uint32_t bit, float stamp, const char* name) {
        // A tick of 0.03125 s is a power of two, so these products are exact and need no
        // tolerance. A bit seen between ticks 100 and 101 needs a stamp from 3.125 to 3.15625. The
        // first entry for the bit decides.
        for (const script::Script::Seen& seen : s.seen)
            if (seen.bit == bit) {
                EXPECT_GE(stamp, float(seen.tickBefore) * 0.03125f) << name;
                EXPECT_LE(stamp, float(seen.tickAfter) * 0.03125f) << name;
                return;
            }
        ADD_FAILURE() << name << ": its bit never came";
    }
};

TEST_F(TutorialRun, EachGroupOfLessonsGoesOnFromTheSaveBeforeIt) {
    struct Group {
        const char* from;
        bool (script::Script::*play)();
        std::vector<uint32_t> bits;
    };
    // A row's bits must match the script's record in order and number, so an extra bit fails as
    // well as a missing one. TUTORIAL_HUD_SHOWN stands in two rows because it is expected to come
    // in again at the rest.
    const Group groups[] = {
        {script::kStartSave, &script::Script::answerYes, {TUTORIAL_PROMPT_SHOWN, TUTORIAL_PLAYING}},
        {script::kPlayingSave,
         &script::Script::takeSuppliesAndWatchTheGuideLeave,
         {TUTORIAL_HUD_SHOWN, TUTORIAL_SUPPLIES_TAKEN, TUTORIAL_INVENTORY_CLOSED, TUTORIAL_GUIDE_OUTSIDE}},
        {script::kOutsideSave,
         &script::Script::followToTheTreesAndFellOne,
         {TUTORIAL_LEFT_CAMP, TUTORIAL_AT_WAYPOINT_1, TUTORIAL_TREE_FELLED}},
        {script::kTreeSave,
         &script::Script::followToTheCampAndStoreBerries,
         {TUTORIAL_AT_WAYPOINT_2, TUTORIAL_GUIDE_CAMPED, TUTORIAL_BERRIES_PICKED, TUTORIAL_BERRIES_STORED}},
        {script::kBerriesSave, &script::Script::restAndSeeTheGuideOff, {TUTORIAL_RESTED, TUTORIAL_HUD_SHOWN}},
        {script::kRestedSave, &script::Script::followToTheLastWaypoint, {TUTORIAL_AT_WAYPOINT_3}},
        {script::kGoalSave,
         &script::Script::reachTheGoalAndTown,
         {TUTORIAL_GOAL_REACHED, TUTORIAL_GUIDE_AT_GOAL, TUTORIAL_FINISHED}},
    };
    for (const Group& group : groups) {
        SCOPED_TRACE(group.from);
        ASSERT_TRUE(loadFixture(group.from)) << output;
        ASSERT_EQ(g.state, STATE_TUTORIAL);
        ASSERT_EQ(g.party->members.size(), 2u) << "the member and the guide";
        ASSERT_EQ(tutorial->guide, g.party->members[1]);
        script::Script s(g);
        // Starting from the flags in the save keeps bits won in earlier groups from counting as
        // newly come.
        s.lastFlags = tutorial->stepFlags;
        ASSERT_TRUE(play([&] { return (s.*group.play)(); })) << output;
        EXPECT_EQ(bits(s), group.bits);

        const Tutorial& t = *tutorial;
        // This compares addresses, not text; it works because the row was filled from the same
        // constant.
        if (group.from == script::kStartSave) expectStampOf(s, TUTORIAL_PLAYING, t.playTime, "playTime");
        if (group.from == script::kOutsideSave) {
            expectStampOf(s, TUTORIAL_LEFT_CAMP, t.leftCampTime, "leftCampTime");
            expectStampOf(s, TUTORIAL_TREE_FELLED, t.treeFelledTime, "treeFelledTime");
        }
        if (group.from == script::kTreeSave) {
            expectStampOf(s, TUTORIAL_AT_WAYPOINT_2, t.waypoint2Time, "waypoint2Time");
            expectStampOf(s, TUTORIAL_BERRIES_STORED, t.berriesTime, "berriesTime");
            EXPECT_NE(t.guideCampId, 0);
        }
        if (group.from == script::kRestedSave)
            expectStampOf(s, TUTORIAL_AT_WAYPOINT_3, t.waypoint3Time, "waypoint3Time");
        if (group.from == script::kGoalSave) {
            // The goal stamp goes with the guide's arrival, not with TUTORIAL_GOAL_REACHED, which
            // comes first.
            expectStampOf(s, TUTORIAL_GUIDE_AT_GOAL, t.goalTime, "goalTime");
            EXPECT_EQ(g.state, STATE_TOWN);
            EXPECT_EQ(g.townState->townIndex, 2);
            EXPECT_EQ(g.party->members.size(), 1u);
        }
    }
}

TEST_F(TutorialRun, AnsweringNoFromTheStartSaveSendsTheMemberToTownTwo) {
    ASSERT_TRUE(loadFixture(script::kStartSave)) << output;
    script::Script s(g);
    ASSERT_TRUE(play([&] { return s.answerPrompt(GUI_ID_NO); })) << output;
    EXPECT_TRUE(tutorial->hasStepFlag(TUTORIAL_FINISHED));
    EXPECT_EQ(g.state, STATE_TOWN);
    EXPECT_EQ(g.townState->townIndex, 2);
    // Fatal, because the next line reads the first member.
    ASSERT_EQ(g.party->members.size(), 1u);
    EXPECT_EQ(g.party->members[0]->params->flags, 0x01);
}

} // namespace
