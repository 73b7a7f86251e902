// The intro story: its stages and the events that move them, its layout, how it addresses the
// first member, the skip prompt, and the hand-over to the tutorial.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "core/media/AnimatingSprite.h"
#include "gui/controls/Button.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "story/Storybit.h"
#include "story/Tutorial.h"
#include "towns/Town.h"
#include "ui/GUI.h"

namespace storytest {

using namespace game;
using testsupport::captureStdout;

// The character window is the town's: here it only says that it opened.
class WindowTown : public Town {
public:
    using Town::Town;
    void showCharacterWindow(int kind) override { ++windows; }
    // Counts the openings since the fixture was built; a test that loops over several cases sets
    // it back to 0 itself.
    int windows = 0;
};

class HandOverTutorial : public Tutorial {
public:
    using Tutorial::Tutorial;
    // Map building and init go into one list, so a test can check their order as well as that they
    // happened.
    void buildTutorialMap(int kind) override { calls.push_back("map " + std::to_string(kind)); }
    void init() override { calls.push_back("init"); }
    std::vector<std::string> calls;
};

sf::Event keyPress(sf::Keyboard::Key code) {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = code;
    return event;
}

// Stands for a click in these tests: the story acts when the left button is released, so no press
// is sent first.
sf::Event release() {
    sf::Event event{};
    event.type = sf::Event::MouseButtonReleased;
    event.mouseButton.button = sf::Mouse::Left;
    return event;
}

class Story : public ::testing::Test {
protected:
    // The town and tutorial are replaced before setup() runs, so the story meets the recording
    // versions from its first step. The 800 x 600 window is the size the layout checks of the
    // typing test count on.
    Story() {
        town = headless.replace(g.townState, new WindowTown(&g));
        tutorial = headless.replace(g.tutorial, new HandOverTutorial(&g));
        context.set(&g);
        g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr);
        g.gui->screenSizeWithoutWindow = sf::Vector2u(800, 600);
        g.state = STATE_STORY;
        story = g.storybit;
        captureStdout([&] { story->setup(); });
    }
    // The scale factor outlives the fixture, so a test that ends at scale 2 would otherwise change
    // the layout of the tests after it.
    ~Story() override { setScaleFactor(1); }

    // Runs one update of the story with a chosen frame time, so the timer after it can be worked
    // out by hand.
    void frame(float dt) {
        g.frameTime = dt;
        captureStdout([&] { story->update(); });
    }
    // Returns the story's own answer: true when the event passes on, false when the story has
    // consumed it.
    bool system(const sf::Event& event) {
        bool passed = true;
        captureStdout([&] { passed = story->onEventSystem(event); });
        return passed;
    }
    void gui(int type, gui::Widget* source, int param = -1) {
        captureStdout([&] { story->onEventGUI(gui::Event{type, source, param}); });
    }
    // The open message boxes of the current root, newest last.
    std::vector<gui::Window*> boxes() {
        // Boxes waiting for removal are left out, since they can still be among the children. The
        // current root is searched first and the global root second, so back() prefers a box of
        // the global root.
        std::vector<gui::Window*> found;
        for (gui::Widget* child : g.gui->getRootWidget(-1)->children)
            if (child->id == GUI_ID_MESSAGE_WINDOW && !child->pendingRemoval)
                found.push_back(static_cast<gui::Window*>(child));
        for (gui::Widget* child : g.gui->getRootWidget(GUI_ROOT_GLOBAL)->children)
            if (child->id == GUI_ID_MESSAGE_WINDOW && !child->pendingRemoval)
                found.push_back(static_cast<gui::Window*>(child));
        return found;
    }
    // The source of a click is the button and not the box, so the story has to find out for itself
    // which box the button belongs to.
    void answer(gui::Window* box, int button) { gui(gui::EVENT_BUTTON_CLICKED, box->getWidgetWithID(button, true)); }
    // Adds a random member, gives it a known name, cut if it exceeds the field, and sets
    // MEMBER_ACTIVE, the flag by which the story tells a finished character from one still being
    // made.
    Player* completeMember(const char* name) {
        Player* member = nullptr;
        captureStdout([&] { member = g.party->addMember(ADD_MEMBER_RANDOM); });
        std::snprintf(member->params->name, sizeof member->params->name, "%s", name);
        member->params->flags |= MEMBER_ACTIVE;
        return member;
    }

    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    testsupport::GlobalContextScope context;
    WindowTown* town = nullptr;
    HandOverTutorial* tutorial = nullptr;
    Storybit* story = nullptr;
};

// --- Stages ----------------------------------------------------------------------------------

TEST_F(Story, AClickMovesOnlyTheWaitingStages) {
    struct Case {
        int stage;
        int after;
        bool consumed;
    };
    // Stages 2, 7, 12, 16 and 20 wait for a click, and each moves on by exactly one. In the others
    // the click changes nothing and passes on.
    const Case cases[] = {{0, 0, false},  {1, 1, false},   {2, 3, true},    {3, 3, false},  {6, 6, false},
                          {7, 8, true},   {9, 9, false},   {12, 13, true},  {15, 15, false}, {16, 17, true},
                          {19, 19, false}, {20, 21, true}, {22, 22, false}};
    for (const Case& c : cases) {
        story->stage = c.stage;
        // Started by hand for each row, so that finding it stopped afterwards can only come from
        // the click.
        story->pageIndicator->playing = true;
        EXPECT_EQ(!system(release()), c.consumed) << c.stage;
        EXPECT_EQ(story->stage, c.after) << c.stage;
        if (c.consumed) EXPECT_FALSE(story->pageIndicator->playing) << "the click stops the indicator, " << c.stage;
    }
}

TEST_F(Story, OnlyTheClickOfStageTwelveResetsTheTimer) {
    for (int stage : {2, 7, 12, 16, 20}) {
        story->stage = stage;
        story->timer = 1.25f;
        system(release());
        // 1.25 is neither zero nor a starting value, so both a reset and an unwanted change would
        // show.
        EXPECT_EQ(story->timer, stage == 12 ? 0.0f : 1.25f) << stage;
    }
}

// Each row: the stage and timer before one frame of 0.02 s, the stage and timer after it.
TEST_F(Story, FramesScrollAndEndTheMovingStages) {
    const float dt = 0.02f;
    struct Case {
        const char* what;
        int stage;
        float timer;
        int after;
        float expected;
    };
    // The scroll speed grows with the timer up to 2.5. At 1.0 the factor is 1.0 / 2.5 = 0.4, so
    // the frame adds 0.02 + 0.084 * 0.4 and gives 1.0536. On the way back the factor applies
    // twice: at 1.25 it is 0.5, the step is (0.02 + 0.036) * 0.5 = 0.028, and 1.222 remains. Stage
    // 21 divides by 2.6 instead, so 1.3 gives 0.5.
    const Case cases[] = {
        {"the picture slides in", 0, 0.5f, 0, 0.52f},
        {"the letter appears", 0, 1.39f, 1, 1.41f},
        {"scrolling accelerates", 3, 1.0f, 3, 1.0f + dt + 0.084f * 0.4f},
        {"full speed past 2.5", 3, 3.0f, 3, 3.0f + dt + 0.084f},
        {"the letter leaves", 3, 3.79f, 4, 3.79f + dt + 0.084f},
        {"the way back at half speed", 4, 1.25f, 4, 1.25f - (dt + 0.072f * 0.5f) * 0.5f},
        {"the deck scene scrolls on past 3.8", 8, 3.8f, 8, 3.8f + dt + 0.084f},
        {"the storm ends at 3.2", 17, 3.45f, 18, 3.2f},
        {"the survivors come back slower", 18, 1.0f, 18, 1.0f - (dt + 0.072f * 0.4f) * 0.4f},
        {"the last scroll takes 2.6 to speed up", 21, 1.3f, 21, 1.3f + dt + 0.084f * 0.5f},
        {"the last scroll ends the story", 21, 3.85f, 22, 3.85f + dt + 0.084f},
    };
    for (const Case& c : cases) {
        story->stage = c.stage;
        story->timer = c.timer;
        // Cleared for each row, so that the last one shows the transition being started by its own
        // frame.
        g.gui->transitionActive = false;
        frame(dt);
        EXPECT_EQ(story->stage, c.after) << c.what;
        EXPECT_NEAR(story->timer, c.expected, 1e-5) << c.what;
        if (c.after == 22) {
            EXPECT_TRUE(g.gui->transitionActive) << c.what;
            EXPECT_EQ(g.gui->transitionId, hash("introComplete")) << c.what;
        }
    }
}

TEST_F(Story, ATextEndsItsStageOnlyOnceTyped) {
    story->stage = 4;
    // So close to zero that a single frame ends the scroll back and brings up the first text.
    story->timer = 0.001f;
    frame(0.02f);
    ASSERT_EQ(story->stage, 5);
    gui::Text* first = story->texts[0];
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->animating);
    EXPECT_FLOAT_EQ(first->characterDelay, 0.0175f);
    EXPECT_FLOAT_EQ(first->animationTimer, -0.3f);
    const IntroLayout at = introLayout(800, 600, 1);
    // The text is placed by the same layout function the test calls, here for the fixture's window
    // at scale 1.
    EXPECT_EQ(first->x, at.leftX);
    EXPECT_EQ(first->y, at.textY);

    frame(0.02f);
    EXPECT_EQ(story->stage, 5) << "still typing";
    // Return finishes a typing text at once and the key goes no further.
    EXPECT_FALSE(system(keyPress(sf::Keyboard::Return)));
    frame(0.02f);
    EXPECT_EQ(story->stage, 6);
    // The second text stands 110 pixels below the first at scale 1.
    EXPECT_EQ(story->texts[1]->y, at.textY + 110);
}

TEST_F(Story, TheIndicatorPlaysItsSevenFramesOnce) {
    story->stage = 1;
    // Stage 1 lasts until the letter is typed out; stopping the typing lets the next frame go on
    // to stage 2, where the indicator starts.
    story->letterText->stopAnimation();
    frame(0.02f);
    ASSERT_EQ(story->stage, 2);
    AnimatingSprite* indicator = story->pageIndicator;
    EXPECT_TRUE(indicator->playing);
    EXPECT_EQ(indicator->currentFrame, 0);
    // Forty frames of 0.09 s make 3.6 s without a click, so the indicator has to stop by itself;
    // one that looped would still be playing.
    for (int i = 0; i < 40; ++i) frame(0.09f);
    EXPECT_FALSE(indicator->playing);
    EXPECT_EQ(indicator->frameCount, 7);
    EXPECT_EQ(indicator->frameWidth, 192);
    EXPECT_EQ(indicator->frameHeight, 16);
}

// --- Layout ----------------------------------------------------------------------------------

TEST(IntroLayout, ColumnsAndRowsFollowTheWindow) {
    struct Case {
        int width, height, scale;
        IntroLayout expected;
    };
    // From a width of 530 times the scale the middle column is half the width: 800 gives 400 and
    // 530 gives 265. Below that it is the width less 285 times the scale: 500 - 285 = 215, and at
    // scale 2, 1000 - 570 = 430. Doubling window and scale together doubles all four values, as
    // the first two rows show.
    const Case cases[] = {
        {800, 600, 1, {52, 75, 101, 400}},
        {1600, 1200, 2, {104, 150, 202, 800}},
        {500, 400, 1, {38, 49, 60, 215}},     // narrower than 530: the middle column moves left
        {1000, 700, 2, {76, 83, 94, 430}},    // narrower than 530 at scale 2
        {530, 300, 1, {40, 32, 32, 265}}, // just wide enough for the middle
        {400, 300, 1, {32, 32, 32, 115}},     // the reference size: no distance at all
    };
    for (const Case& c : cases) {
        const IntroLayout at = introLayout(c.width, c.height, c.scale);
        const std::string row = std::to_string(c.width) + "x" + std::to_string(c.height) + " s" + std::to_string(c.scale);
        EXPECT_EQ(at.leftX, c.expected.leftX) << row;
        EXPECT_EQ(at.letterY, c.expected.letterY) << row;
        EXPECT_EQ(at.textY, c.expected.textY) << row;
        EXPECT_EQ(at.middleX, c.expected.middleX) << row;
    }
}

// The stages place their texts with the layout of the frame, at each scale.
TEST_F(Story, TheStoryPlacesTextsWithTheCurrentLayout) {
    for (int s : {1, 2}) {
        setScaleFactor(s);
        g.gui->screenSizeWithoutWindow = sf::Vector2u(1000, 700);
        const IntroLayout at = introLayout(1000, 700, s);
        // Stage 14 is another scroll back that ends near zero; stage 15 then shows the fifth text
        // in the middle column.
        story->stage = 14;
        story->timer = 0.001f;
        frame(0.02f);
        ASSERT_EQ(story->stage, 15) << s;
        EXPECT_EQ(story->texts[4]->x, at.middleX) << s;
        EXPECT_EQ(story->texts[4]->y, at.textY) << s;
        story->stage = 3;
        story->timer = 1.0f;
        frame(0.02f);
        // The timer is read after the frame, which has moved it on from 1.0. The scale is applied
        // before the fraction is dropped: at 1.0536 and scale 2 the picture's offset is 265, where
        // doubling the whole number for scale 1 would give 264.
        EXPECT_EQ(story->letterText->x, at.leftX - int(story->timer * 112.0f * s)) << s;
        EXPECT_EQ(story->pictureOffsetX, int(story->timer * 126.0f * s)) << s;
    }
}

// --- The member addressed ----------------------------------------------------------------------

TEST(MemberSurname, IsThePartAfterTheFirstBlank) {
    // Without a blank the whole name serves as the surname. Only the first blank splits, so "van
    // Dijk" stays together, and a blank at the very end leaves an empty surname.
    const std::pair<const char*, const char*> cases[] = {
        {"Mara Kell", "Kell"}, {"Solo", "Solo"}, {"Jan van Dijk", "van Dijk"}, {" Lead", "Lead"}, {"Trail ", ""}, {"", ""},
    };
    for (const auto& [name, surname] : cases) EXPECT_EQ(memberSurname(name), surname) << '"' << name << '"';
}

TEST(ReplaceText, ReplacesLeftToRightAndSearchesOnAfterEachReplacement) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        bool firstOnly;
        const char* expected;
    };
    // Searching on behind the inserted text is what lets "aa" end as "aaaa": each new "aa"
    // contains the pattern again. An empty pattern has nothing to find and leaves the text as it
    // is.
    const Case cases[] = {
        {"_X_ and _X_", "_X_", "Ada", false, "Ada and Ada"},
        {"_X_ and _X_", "_X_", "Ada", true, "Ada and _X_"},
        {"aa", "a", "aa", false, "aaaa"}, // an inserted replacement is not searched again
        {"none here", "_X_", "Ada", false, "none here"},
        {"abc", "", "z", false, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Storybit::replaceText(c.text, c.pattern, c.replacement, c.firstOnly), c.expected) << c.text;
}

TEST_F(Story, TextThreeAddressesTheFinishedMemberBySurname) {
    const std::pair<const char*, const char*> cases[] = {{"Mara Kell", "\"Kell,\""}, {"Solo", "\"Solo,\""}};
    for (const auto& [name, opening] : cases) {
        // Stage 9 waits for a party of exactly one, so the member of the previous name has to go
        // first.
        g.party->clear();
        story->stage = 9;
        Player* member = completeMember(name);
        // Takes the flag away again, so the first frame meets a member that exists but is not
        // finished.
        member->params->flags &= ~MEMBER_ACTIVE;
        frame(0.02f);
        EXPECT_EQ(story->stage, 9) << "the character is not finished yet";
        member->params->flags |= MEMBER_ACTIVE;
        frame(0.02f);
        ASSERT_EQ(story->stage, 10) << name;
        const std::string& text = story->texts[2]->text;
        // rfind with position 0 looks for a match at the very start only, so this checks that the
        // text begins with the quoted surname.
        EXPECT_EQ(text.rfind(opening, 0), 0u) << text;
        EXPECT_EQ(text.find("_LASTNAME_"), std::string::npos) << text;
        EXPECT_TRUE(story->texts[2]->isVisible());
    }
}

// --- The skip prompt ---------------------------------------------------------------------------

TEST_F(Story, EscapeFinishesATypingTextBeforeItAsksToSkip) {
    story->stage = 1;
    story->letterText->setText("Dear reader", 0);
    story->letterText->startAnimation(0.0175f, 0.0f, false);
    // False means the key was consumed: the first Escape completes the text and goes no further,
    // so it cannot open the prompt as well.
    EXPECT_FALSE(system(keyPress(sf::Keyboard::Escape)));
    EXPECT_FALSE(story->letterText->animating);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(story->skipPromptShown);

    EXPECT_TRUE(system(keyPress(sf::Keyboard::Escape))) << "key presses pass on";
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->tag, 1);
    EXPECT_TRUE(story->skipPromptShown);
    // The prompt from the Escape before is still open, and skipPromptShown keeps this one from
    // adding another.
    system(keyPress(sf::Keyboard::Escape));
    EXPECT_EQ(boxes().size(), 1u) << "one prompt at a time";
}

TEST_F(Story, YesToTheFirstPromptJumpsToCharacterCreation) {
    for (int stage : {0, 3, 8}) {
        // Yes adds a member and opens the window, so both counts start from zero for each stage;
        // otherwise the checks for one would fail on the second pass.
        g.party->clear();
        town->windows = 0;
        story->stage = stage;
        story->letterText->setIsVisible(true);
        story->texts[0]->setIsVisible(true);
        system(keyPress(sf::Keyboard::Escape));
        ASSERT_FALSE(boxes().empty()) << stage;
        answer(boxes().back(), GUI_ID_YES);
        EXPECT_EQ(story->stage, 9) << stage;
        EXPECT_EQ(g.party->members.size(), 1u) << stage;
        EXPECT_EQ(town->windows, 1) << stage;
        EXPECT_FALSE(story->letterText->isVisible()) << stage;
        EXPECT_FALSE(story->texts[0]->isVisible()) << stage;
        EXPECT_FALSE(story->skipPromptShown) << stage;
        // Removes what is left of this pass, so that the next one finds its own prompt at the
        // back. boxes() returns a list of its own, so the loop does not walk the children it is
        // changing.
        for (gui::Window* box : boxes()) g.gui->scheduleForDeletion(box);
    }
}

// The prompt was opened before stage 9 and answered after it: the character window is already
// open, and a second member would keep stage 9 waiting for a party of one.
TEST_F(Story, AnOldPromptAnsweredAfterStageEightOnlyCloses) {
    story->stage = 8;
    system(keyPress(sf::Keyboard::Escape));
    gui::Window* box = boxes().back();
    story->stage = 9;
    // Does by hand what reaching stage 9 does: one member joins and the window opens once. The
    // counts of one further down therefore mean that the late yes added nothing.
    captureStdout([&] { story->showCharacterCreation(); });
    answer(box, GUI_ID_YES);
    EXPECT_EQ(g.party->members.size(), 1u);
    EXPECT_EQ(town->windows, 1);
    EXPECT_EQ(story->stage, 9);
    EXPECT_FALSE(story->skipPromptShown);
}

TEST_F(Story, AfterStageEightTheSecondPromptNeedsAFinishedCharacter) {
    story->stage = 11;
    system(keyPress(sf::Keyboard::Escape));
    // No member has joined yet, so there is no character to take into the tutorial and Escape
    // opens nothing.
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(story->skipPromptShown) << "no prompt opened, so a later Escape may open one";

    completeMember("Ida Rusk");
    system(keyPress(sf::Keyboard::Escape));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->tag, 2);
    g.gui->transitionActive = false;
    answer(boxes()[0], GUI_ID_YES);
    EXPECT_TRUE(g.gui->transitionActive);
    EXPECT_EQ(g.gui->transitionId, hash("introComplete"));
    // Yes starts the transition and leaves the stage alone; the hand-over itself waits for the
    // event that the screen is covered.
    EXPECT_EQ(story->stage, 11);
}

TEST_F(Story, OnlyTheStorysOwnPromptIsAnswered) {
    story->stage = 3;
    gui::Window* other = g.gui->showMessageBox("", "another question", 1);
    // The same tag as the story's first prompt, so the tag alone cannot tell the two boxes apart.
    other->tag = 1;
    answer(other, GUI_ID_YES);
    EXPECT_EQ(story->stage, 3) << "another box with the same tag";

    system(keyPress(sf::Keyboard::Escape));
    ASSERT_TRUE(story->skipPromptShown);
    answer(other, GUI_ID_YES);
    EXPECT_EQ(story->stage, 3) << "another box while the prompt is open";
    EXPECT_TRUE(story->skipPromptShown);

    answer(boxes().back(), GUI_ID_NO);
    EXPECT_FALSE(story->skipPromptShown);
    EXPECT_EQ(story->stage, 3);
    system(keyPress(sf::Keyboard::Escape));
    EXPECT_TRUE(story->skipPromptShown) << "after no, Escape asks again";
    // A closed window reports itself as the source, where an answer reports the button.
    gui(gui::EVENT_WINDOW_CLOSED, boxes().back());
    EXPECT_FALSE(story->skipPromptShown) << "closing the prompt clears it too";
}

// --- A new run and the hand-over ---------------------------------------------------------------

TEST_F(Story, ANewRunReplacesTheTextsOfTheLast) {
    // Taken after the fixture's own setup, so it already includes the objects of one run. An equal
    // count after three more shows that each run releases the texts of the one before.
    const int objects = countScriptObjects();
    for (int run = 0; run < 3; ++run) captureStdout([&] { story->setup(); });
    EXPECT_EQ(countScriptObjects(), objects);
    EXPECT_EQ(story->stage, 0);
    EXPECT_EQ(story->timer, 0.0f);
    for (gui::Text* text : story->texts) EXPECT_FALSE(text->isVisible());
    EXPECT_FALSE(story->pageIndicator->playing);
}

TEST_F(Story, TheCoveringTransitionHandsTheSurvivorToTheTutorial) {
    struct Case {
        const char* what;
        bool withMember;
    };
    for (const Case c : {Case{"a finished character", true}, Case{"skipped before the character", false}}) {
        g.party->clear();
        tutorial->calls.clear();
        // The first case ends in the tutorial state, so the second has to be put back into the
        // story.
        g.setState(STATE_STORY);
        if (c.withMember) completeMember("Ida Rusk");
        story->stage = 22;
        // Set to true beforehand, so that the false expected below must come from the hand-over.
        g.viewport->userControllable = true;
        // The id in the event's parameter decides, so a transition started elsewhere must not end
        // the story.
        gui(gui::EVENT_TRANSITION_COVERED, nullptr, hash("otherTransition"));
        EXPECT_EQ(g.state, STATE_STORY) << c.what;

        gui(gui::EVENT_TRANSITION_COVERED, nullptr, hash("introComplete"));
        EXPECT_EQ(g.state, STATE_TUTORIAL) << c.what;
        // Holds for the skipped case too, where the party was empty: the hand-over then supplies a
        // member itself, with the same condition as a finished one.
        ASSERT_EQ(g.party->members.size(), 1u) << c.what;
        const SPlayerParameters& params = *g.party->members[0]->params;
        EXPECT_DOUBLE_EQ(params.health, 0.7 * params.maxHealth) << c.what;
        EXPECT_DOUBLE_EQ(params.energy, 0.9 * params.maxEnergy) << c.what;
        EXPECT_EQ(params.food, 65.0) << c.what;
        EXPECT_EQ(params.water, 90.0) << c.what;
        EXPECT_EQ(params.vesselID, -1) << c.what;
        EXPECT_EQ(params.campID, -1) << c.what;
        EXPECT_FALSE(g.viewport->userControllable) << c.what;
        EXPECT_EQ(g.turnInProgress, 0) << c.what;
        // The order counts as well: the map is built before init runs, and each is called once.
        EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"map 0", "init"})) << c.what;
    }
}

} // namespace storytest
