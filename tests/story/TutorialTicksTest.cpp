// The tutorial's clock and its answers to the player: ticks gathered from frame time, the
// tick a timed step acts on, steps missed when their tick passes under a false condition,
// the prompt's answers, and BackSpace.
#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <string>

#include "TutorialWorld.h"
#include "gui/controls/Button.h"
#include "gui/text/Text.h"
#include "map/items/Inventory.h"
#include "towns/Town.h"
#include "ui/GUI.h"

using namespace game;

namespace {

TEST(TutorialClock, AtMostOneTickPassesAFrameAndTheRemainderIsDropped) {
    struct Case {
        const char* name;
        float frameSeconds;
        int frames;
        int ticks;
    };
    const Case cases[] = {
        {"60 frames a second run the counter at 30 ticks a second", 1.0f / 60.0f, 60, 30},
        {"a frame of exactly 1/32 s is not past the tick", 1.0f / 32.0f, 10, 5},
        {"long frames give one tick each, never more", 0.25f, 12, 12},
        {"frames shorter than a third of a tick", 0.01f, 40, 10},
    };
    for (const Case& c : cases) {
        testsupport::HeadlessGame headless;
        Tutorial tutorial(&headless.game);
        testsupport::captureStdout([&] { tutorial.init(); });
        ASSERT_EQ(tutorial.ticks, Tutorial::kStartTick) << c.name;
        headless.game.frameTime = c.frameSeconds;
        testsupport::captureStdout([&] {
            for (int i = 0; i < c.frames; ++i) tutorial.update();
        });
        EXPECT_EQ(tutorial.ticks - Tutorial::kStartTick, c.ticks) << c.name;
    }
}

TEST(TutorialClock, ATimedStepActsOnItsStampsTickPlusTheOffset) {
    struct Case {
        float delay;
        int offset;
    };
    const Case cases[] = {{0.2f, 6},   {0.22f, 7},  {0.5f, 16},  {0.6f, 19},  {0.7f, 22},  {0.8f, 25},
                          {1.0f, 32},  {1.1f, 35},  {1.6f, 51},  {1.8f, 57},  {3.1f, 99},  {3.5f, 112},
                          {3.8f, 121}, {7.2f, 230}, {8.0f, 256}, {8.5f, 272}, {9.0f, 288}, {10.2f, 326},
                          {10.7f, 342}, {11.0f, 352}};
    for (int stampTick : {0, 37, 611}) {
        const float stamp = float(stampTick) * 0.03125f;
        for (const Case& c : cases)
            EXPECT_EQ(Tutorial::stepTick(stamp, c.delay), stampTick + c.offset) << stampTick << " + " << c.delay;
        // The steps after the guide's first dialog count from a second past the stamp.
        EXPECT_EQ(Tutorial::stepTick(stamp + 1.0f, 4.9f), stampTick + 188) << stampTick;
        EXPECT_EQ(Tutorial::stepTick(stamp + 1.0f, 5.4f), stampTick + 204) << stampTick;
    }
}

// The introduction on the island: the guide's first two dialogs, the story page, the prompt.
class TutorialIntroduction : public testsupport::TutorialWorldTest {
protected:
    void runUntilTick(int tick) {
        output += testsupport::captureStdout([&] {
            while (tutorial->ticks < tick) frame();
        });
    }
    std::string dialogText() const {
        return g.gui->tutorialDialogText ? g.gui->tutorialDialogText->getText() : std::string();
    }
    bool dialogShown() const { return g.gui->tutorialDialog && g.gui->tutorialDialog->isVisible(); }
    void click(int id) {
        gui::Button button(&g, sf::IntRect(0, 0, 10, 10), gui::BUTTON_TEXT);
        button.id = id;
        output += testsupport::captureStdout([&] { tutorial->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, &button, 0}); });
    }
    void storyTextClosed() { tutorial->onEventGUI(gui::Event{gui::EVENT_PANEL_SLID_OUT, nullptr, 0}); }
    // Through the dialogs and the story page to the open prompt.
    void reachPrompt() {
        runUntilTick(470);
        storyTextClosed();
        runUntilTick(482);
    }
};

TEST_F(TutorialIntroduction, TheGuideSpeaksWithTheSurnameAndThenAsksWhetherToPlay) {
    startRun("Ana Brightwater");
    runUntilTick(44);
    EXPECT_TRUE(dialogShown());
    EXPECT_NE(dialogText().find("Brightwater"), std::string::npos) << dialogText();
    EXPECT_EQ(dialogText().find("Ana"), std::string::npos) << "the surname alone: " << dialogText();
    runUntilTick(225);
    EXPECT_FALSE(dialogShown());
    runUntilTick(243);
    EXPECT_TRUE(dialogShown());
    runUntilTick(455);
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(tutorial->hasStepFlag(TUTORIAL_PROMPT_SHOWN));
    runUntilTick(470);
    // The prompt waits for the story page to close.
    runUntilTick(500);
    EXPECT_FALSE(tutorial->hasStepFlag(TUTORIAL_PROMPT_SHOWN));
    storyTextClosed();
    runUntilTick(502);
    EXPECT_TRUE(tutorial->hasStepFlag(TUTORIAL_PROMPT_SHOWN));
    EXPECT_TRUE(tutorial->dialogOpen);
}

TEST_F(TutorialIntroduction, ANameWithoutABlankIsUsedWhole) {
    startRun("Brightwater");
    runUntilTick(44);
    EXPECT_NE(dialogText().find("Brightwater"), std::string::npos) << dialogText();
}

TEST_F(TutorialIntroduction, AStepWhoseTickPassesWhileItWaitsIsMissed) {
    startRun();
    runUntilTick(43);
    // Something else holds the dialog flag over tick 44: the first dialog never comes.
    tutorial->dialogOpen = true;
    runUntilTick(45);
    tutorial->dialogOpen = false;
    runUntilTick(200);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(dialogText().find("Brightwater"), std::string::npos);
    // The next one keeps its own tick.
    runUntilTick(243);
    EXPECT_TRUE(dialogShown());
}

TEST_F(TutorialIntroduction, OnlyThePromptsOwnAnswerCounts) {
    struct Case {
        const char* name;
        bool promptOpen;
        int button;
        uint32_t flagsAfter;
        bool finished;
    };
    const Case cases[] = {
        {"yes plays", true, GUI_ID_YES, TUTORIAL_PLAYING, false},
        {"no ends the tutorial", true, GUI_ID_NO, TUTORIAL_FINISHED, true},
        {"a script's no after the prompt was answered", false, GUI_ID_NO, 0, false},
        {"a script's yes after the prompt was answered", false, GUI_ID_YES, 0, false},
        {"another button", true, 7, TUTORIAL_PROMPT_SHOWN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tutorial->stepFlags = c.promptOpen ? TUTORIAL_PROMPT_SHOWN : 0;
        tutorial->dialogOpen = c.promptOpen;
        tutorial->ticks = 600;
        tutorial->playTime = 0.0f;
        click(c.button);
        EXPECT_EQ(tutorial->stepFlags, c.flagsAfter);
        if (c.flagsAfter & TUTORIAL_PLAYING) EXPECT_EQ(tutorial->playTime, 600 * 0.03125f);
        EXPECT_EQ(tutorial->dialogOpen, c.promptOpen && c.button == 7);
    }
}

TEST_F(TutorialIntroduction, NoAndBackSpaceSendTheRestoredMemberToTownTwo) {
    struct Case {
        const char* name;
        bool backSpace;
    };
    for (const Case& c : {Case{"no", false}, Case{"BackSpace during the dialogs", true}}) {
        SCOPED_TRACE(c.name);
        headless.replace(g.party, new Party(&g));
        g.world->clear(true);
        startRun();
        if (c.backSpace) {
            runUntilTick(100);
            sf::Event pressed{};
            pressed.type = sf::Event::KeyPressed;
            pressed.key.code = sf::Keyboard::BackSpace;
            tutorial->onEventSystem(pressed);
            ASSERT_FALSE(tutorial->hasStepFlag(TUTORIAL_FINISHED)) << "a press alone does nothing";
            sf::Event released = pressed;
            released.type = sf::Event::KeyReleased;
            output += testsupport::captureStdout([&] { EXPECT_TRUE(tutorial->onEventSystem(released)); });
        } else {
            reachPrompt();
            ASSERT_TRUE(tutorial->hasStepFlag(TUTORIAL_PROMPT_SHOWN));
            click(GUI_ID_NO);
        }
        EXPECT_TRUE(tutorial->hasStepFlag(TUTORIAL_FINISHED));
        ASSERT_EQ(g.party->members.size(), 1u) << "the guide is dismissed";
        const Player* m = member();
        EXPECT_EQ(m->params->flags, 0x01);
        EXPECT_EQ(m->params->campID, -1);
        EXPECT_EQ(m->params->energy, m->params->maxEnergy);
        EXPECT_TRUE(m->inventory->items.empty());
        EXPECT_EQ(tutorial->guide, nullptr);
        EXPECT_EQ(g.townState->townIndex, 2);
    }
}

// The island is one sector wide; once the tutorial ends the world is as wide as it is made,
// or the sea would turn ships back at the island's edge and the towns would lie off the map.
TEST_F(TutorialIntroduction, TheWorldTakesItsMadeSizeWhenTheTutorialEnds) {
    g.world->generationArguments.width = 4096;
    g.world->generationArguments.height = 4096;
    startRun();
    ASSERT_LT(g.world->width, 4096);
    reachPrompt();
    click(GUI_ID_NO);
    ASSERT_TRUE(tutorial->hasStepFlag(TUTORIAL_FINISHED));
    EXPECT_EQ(g.world->width, 4096);
    EXPECT_EQ(g.world->height, 4096);
}

} // namespace

namespace {

// The objective banner lives in the interface's tree: a reset of the interface deletes it, and
// the tutorial must neither use what is gone nor lose the banner for good.
TEST_F(TutorialIntroduction, TheBannerGoneWithAnInterfaceResetIsMadeAgainByTheNextRun) {
    startRun();
    ASSERT_NE(tutorial->banner(), nullptr);
    tutorial->stepFlags |= TUTORIAL_HUD_SHOWN;
    output = testsupport::captureStdout([&] {
        g.gui->reset();
        for (int i = 0; i < 5; ++i) frame();
    });
    EXPECT_EQ(tutorial->banner(), nullptr);
    output = testsupport::captureStdout([&] { tutorial->init(); });
    ASSERT_NE(tutorial->banner(), nullptr);
    EXPECT_NE(tutorial->bannerText(), nullptr);
}

} // namespace
