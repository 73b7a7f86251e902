/*
 * Checks what addExperience gives a party member and whom it notifies. The fixture puts recording
 * subclasses of the logic and the GUI into a Game, so a test can see which members had their bar
 * refreshed or were queued for a level-up. It also sets the exploration state, since the tutorial
 * state grants nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GlobalContextScope.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "exploration/Logic.h"
#include "map/party/Experience.h"
#include "map/party/Player.h"
#include "ui/GUI.h"

using namespace game;

namespace {

struct RecordingLogic : Logic {
    using Logic::Logic;
    void queueLevelUp(Player* member) override { queued.push_back(member); }
    std::vector<Player*> queued;
};

struct RecordingGUI : GUI {
    using GUI::GUI;
    void updateExperienceBar(Player* member) override { refreshed.push_back(member); }
    std::vector<Player*> refreshed;
};

class Experience : public ::testing::Test {
protected:
    void SetUp() override {
        game.logic = logic = new RecordingLogic(&game);
        game.gui = gui = new RecordingGUI(game.interfaceHost());
        game.state = STATE_EXPLORATION;
        context.set(&game);
    }

    Game game;
    RecordingLogic* logic = nullptr;
    RecordingGUI* gui = nullptr;
    Player member;
    // Declared after game, so it is destroyed first, while the Game handed to set() still exists.
    testsupport::GlobalContextScope context;
};

} // namespace

TEST_F(Experience, LevelOneGainsExactlyTheAmount) {
    member.params->xp = 10.0;
    addExperience(&member, 25.0, 3.0);
    EXPECT_EQ(member.params->xp, 35.0);
    EXPECT_EQ(gui->refreshed, std::vector<Player*>{&member});
}

TEST_F(Experience, HigherLevelsGainTheLogBonus) {
    member.params->level = 5;
    addExperience(&member, 10.0, 0.5);
    // The bonus is ln(level) * factor * amount: ln(5) is about 1.609, so 10 + 1.609 * 0.5 * 10
    // gives about 18.05. At level 1 the logarithm is 0, leaving the plain amount.
    EXPECT_DOUBLE_EQ(member.params->xp, 10.0 + std::log(5.0) * 0.5 * 10.0);
    // A damaged record with level 0 counts as level 1 instead of gaining minus infinity.
    Player broken;
    broken.params->level = 0;
    addExperience(&broken, 10.0, 2.0);
    EXPECT_EQ(broken.params->xp, 10.0);
}

TEST_F(Experience, NothingInTheTutorial) {
    game.state = STATE_TUTORIAL;
    addExperience(&member, 50.0, 1.0);
    EXPECT_EQ(member.params->xp, 0.0);
    EXPECT_TRUE(gui->refreshed.empty());
    EXPECT_TRUE(logic->queued.empty());
}
