// The story panel (slide, typing, close button, slid-out event and the script's close callback),
// the tutorial speech bubble and the queued dialog windows.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "GuiRoutingFixture.h"
#include "core/Helpers.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"

using namespace guitest;

namespace {

class StoryTextTest : public GuiRoutingTest {
protected:
    void SetUp() override {
        GuiRoutingTest::SetUp();
        g.luaState = L = luaL_newstate();
        g.luaHandler->registerBindings(L);
        ASSERT_TRUE(texture.create(64, 64));
    }
    void TearDown() override {
        // The callbacks live in this state; the GUI lets go of them first.
        gui->reset();
    }
    std::string run(const std::string& code) {
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_dostring(L, code.c_str()) != LUA_OK) error = lua_tostring(L, -1);
        lua_settop(L, top);
        return error;
    }
    std::string global(const char* name) {
        lua_getglobal(L, name);
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<nil>";
        lua_pop(L, 1);
        return value;
    }
    // One drawn GUI frame (the typewriter runs while its text is drawn).
    void drawnFrame(float dt) {
        g.frameTime = dt;
        gui->updateAndDrawOn(&texture, g.state);
    }
    // Drawn frames until the panel has gone; how many it took.
    int slideOut(float dt) {
        int frames = 0;
        while (gui->storyPanel && frames < 1000) {
            drawnFrame(dt);
            ++frames;
        }
        return frames;
    }

    lua_State* L = nullptr;
    sf::RenderTexture texture;
};

} // namespace

TEST_F(StoryTextTest, ThePanelRisesFromBelowTheScreenWithASlowingEase) {
    const struct {
        int scale;
        int x, baseY;
    } cases[] = {{1, 510, 543}, {2, 380, 486}};
    for (const auto& c : cases) {
        game::setScaleFactor(c.scale);
        gui->showStoryText("Once upon a time", -1.0f);
        gui::Image* panel = gui->storyPanel;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getParent(), root(game::GUI_ROOT_GLOBAL));
        EXPECT_EQ(panel->getX(), c.x) << c.scale;
        EXPECT_EQ(gui->storyBaseY, c.baseY) << c.scale;
        EXPECT_EQ(gui->storySlideState, 1);
        // The text and the hidden close button with their places on the letter.
        ASSERT_NE(gui->storyText, nullptr);
        EXPECT_EQ(gui->storyText->getParent(), panel);
        EXPECT_EQ(sf::IntRect(gui->storyText->x, gui->storyText->y, gui->storyText->width, gui->storyText->height),
                  sf::IntRect(25 * c.scale, 11 * c.scale, 215 * c.scale, 77 * c.scale));
        EXPECT_EQ(gui->storyText->colorIndex, 3);
        EXPECT_EQ(gui->storyText->vAlign, gui::TEXT_VALIGN_TOP);
        EXPECT_TRUE(gui->storyText->animating);
        EXPECT_FLOAT_EQ(gui->storyText->characterDelay, 0.032f);
        EXPECT_FLOAT_EQ(gui->storyText->animationTimer, -0.5f);
        ASSERT_NE(gui->storyCloseButton, nullptr);
        EXPECT_EQ(gui->storyCloseButton->id, game::hash("txtCloseBtn"));
        EXPECT_EQ(gui->storyCloseButton->getX(), 221 * c.scale);
        EXPECT_FALSE(gui->storyCloseButton->isVisible());
        // Each frame removes 4.1 per second of the remaining way.
        frame(0.1f);
        EXPECT_NEAR(gui->storySlide, 0.59f, 1e-5);
        EXPECT_EQ(panel->getY(), c.baseY + static_cast<int>(140 * c.scale * gui->storySlide));
        frame(0.1f);
        EXPECT_NEAR(gui->storySlide, 0.59f * 0.59f, 1e-5);
        int frames = 2;
        while (gui->storySlideState == 1 && frames < 1000) {
            frame(0.1f);
            ++frames;
        }
        // 0.59^n falls to 0.005 or less after eleven frames.
        EXPECT_EQ(frames, 11);
        EXPECT_EQ(gui->storySlide, 0.0f);
        EXPECT_EQ(panel->getY(), c.baseY);
        gui->reset();
    }
}

TEST_F(StoryTextTest, TheCloseButtonAppearsOnceTheTextIsTyped) {
    gui->showStoryText("Hello", -1.0f);
    bool shownWhileTyping = false;
    int frames = 0;
    while (!gui->storyCloseButton->isVisible() && frames < 200) {
        shownWhileTyping = shownWhileTyping || (gui->storyText->animating && gui->storyCloseButton->isVisible());
        drawnFrame(0.05f);
        ++frames;
    }
    EXPECT_FALSE(shownWhileTyping);
    EXPECT_TRUE(gui->storyCloseButton->isVisible());
    EXPECT_FALSE(gui->storyText->animating);
    // Half a second before the first letter, then five letters: at least a dozen frames.
    EXPECT_GT(frames, 10);
}

TEST_F(StoryTextTest, ClosingSlidesThePanelOutThenTellsReceiversAndTheScriptOnce) {
    ASSERT_EQ(run("closed = 0\n"
                  "ui = LuaGUI(gGUI)\n"
                  "ui.showStoryText({text = 'The end'})\n"
                  "ui.onStoryTextClose(function() closed = closed + 1 end)\n"
                  "shown = tostring(ui.isStoryTextShown())\n"),
              "");
    EXPECT_EQ(global("shown"), "true");
    gui::Image* panel = gui->storyPanel;
    drawnFrame(0.1f);
    // Closed while still sliding in (only a script can click the hidden button): from the top.
    gui->triggerButtonClickEvent(game::hash("txtCloseBtn"));
    EXPECT_EQ(gui->storySlideState, 2);
    EXPECT_EQ(gui->storySlide, 0.0f);
    drawnFrame(0.1f);
    EXPECT_NEAR(gui->storySlide, 0.008f, 1e-6); // starts at 0.08 per second
    const int frames = slideOut(0.1f);
    EXPECT_GT(frames, 5);
    EXPECT_EQ(gui->storyPanel, nullptr);
    // Queued in the frame the slide ends, and gone with that frame's deletion pass.
    EXPECT_FALSE(alive(panel));
    EXPECT_EQ(receiver.count(gui::EVENT_PANEL_SLID_OUT), 1);
    EXPECT_EQ(global("closed"), "1");
    EXPECT_EQ(gui->storyCloseCallback, -1);
    ASSERT_EQ(run("shown = tostring(ui.isStoryTextShown())"), "");
    EXPECT_EQ(global("shown"), "false");
    // A second panel calls nothing unless the script registers again.
    gui->showStoryText("Again", -1.0f);
    gui->closeStoryText();
    slideOut(0.1f);
    EXPECT_EQ(receiver.count(gui::EVENT_PANEL_SLID_OUT), 2);
    EXPECT_EQ(global("closed"), "1");
}

// A script that empties the layer the panel stands in frees it wherever its slide is: the next
// frame tells the receivers and the script, once, as the panel's own slide-out would, so that the
// story waiting for it goes on.
TEST_F(StoryTextTest, APanelFreedByAScriptIsToldAsSlidOutOnce) {
    struct Case {
        const char* what;
        int framesBefore;
        bool closed;
        int slideState; // where the slide stands when the script frees the panel
    };
    const Case cases[] = {{"sliding in", 1, false, 1},
                          {"raised", 100, false, 0},
                          {"sliding out", 100, true, 2}};
    int told = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(run("closed = 0\n"
                      "ui = LuaGUI(gGUI)\n"
                      "ui.showStoryText({text = 'A letter'})\n"
                      "ui.onStoryTextClose(function() closed = closed + 1 end)\n"),
                  "")
            << c.what;
        for (int i = 0; i < c.framesBefore; ++i) drawnFrame(0.1f);
        if (c.closed) {
            gui->closeStoryText();
            drawnFrame(0.1f);
        }
        ASSERT_EQ(gui->storySlideState, c.slideState) << c.what;
        ASSERT_NE(gui->storyPanel, nullptr) << c.what;
        ASSERT_EQ(run("LuaWidget(LuaGUI(gGUI).getRootWidget(13)).removeChildren()"), "") << c.what;
        EXPECT_EQ(gui->storyPanel, nullptr) << c.what;
        EXPECT_EQ(global("closed"), "0") << c.what << ": told before the next frame";
        for (int i = 0; i < 5; ++i) drawnFrame(0.1f);
        EXPECT_EQ(receiver.count(gui::EVENT_PANEL_SLID_OUT), ++told) << c.what;
        EXPECT_EQ(global("closed"), "1") << c.what;
        EXPECT_EQ(gui->storyCloseCallback, -1) << c.what;
        ASSERT_EQ(run("shown = tostring(ui.isStoryTextShown())"), "") << c.what;
        EXPECT_EQ(global("shown"), "false") << c.what;
    }
}

TEST_F(StoryTextTest, ASecondStoryTextReplacesTheFirstAndTheCallbackWaitsForIt) {
    ASSERT_EQ(run("closed = 0\n"
                  "function onClose() closed = closed + 1 end\n"
                  "LuaGUI(gGUI).onStoryTextClose(onClose)\n"),
              "");
    gui->showStoryText("First", -1.0f);
    gui::Image* first = gui->storyPanel;
    gui->showStoryText("Second", -1.0f);
    EXPECT_TRUE(first->pendingRemoval);
    EXPECT_NE(gui->storyPanel, first);
    frame();
    EXPECT_FALSE(alive(first));
    EXPECT_EQ(receiver.count(gui::EVENT_PANEL_SLID_OUT), 0);
    EXPECT_EQ(global("closed"), "0");
    gui->closeStoryText();
    slideOut(0.1f);
    EXPECT_EQ(global("closed"), "1");
}

TEST_F(StoryTextTest, RegisteringAgainReplacesTheCallbackAndAFailingOneIsReported) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(run("calls = ''\n"
                  "ui = LuaGUI(gGUI)\n"
                  "ui.onStoryTextClose(function() calls = calls .. 'a' end)\n"
                  "ui.onStoryTextClose(function() calls = calls .. 'b' error('boom') end)\n"),
              "");
    const int ref = gui->storyCloseCallback;
    gui->showStoryText("x", -1.0f);
    gui->closeStoryText();
    slideOut(0.1f);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("onClose functionRefIndex = " + std::to_string(ref) + "\n"), std::string::npos);
    EXPECT_NE(out.find("boom"), std::string::npos);
    EXPECT_EQ(global("calls"), "b");
    EXPECT_EQ(lua_gettop(L), 0);
    // Anything but a function is refused with a script error.
    EXPECT_NE(run("LuaGUI(gGUI).onStoryTextClose(5)"), "");
}

TEST_F(StoryTextTest, AResetForgetsThePanelAndTheCallbackWithoutCallingIt) {
    ASSERT_EQ(run("closed = 0 LuaGUI(gGUI).onStoryTextClose(function() closed = 1 end)"), "");
    gui->showStoryText("x", -1.0f);
    gui->reset();
    EXPECT_EQ(gui->storyPanel, nullptr);
    EXPECT_EQ(gui->storyText, nullptr);
    EXPECT_EQ(gui->storyCloseButton, nullptr);
    EXPECT_EQ(gui->storyCloseCallback, -1);
    for (int i = 0; i < 20; ++i) drawnFrame(0.1f);
    EXPECT_EQ(global("closed"), "0");
    EXPECT_EQ(receiver.count(gui::EVENT_PANEL_SLID_OUT), 0);
}

TEST_F(StoryTextTest, TheTutorialBubbleHidesItselfAfterItsTime) {
    world.dir.write("conf.dat", "sfx=yes\n");
    g.config->load(world.dir.file("conf.dat"));
    gui->createTutorialDialog();
    ASSERT_NE(gui->tutorialDialog, nullptr);
    EXPECT_EQ(gui->tutorialDialog->getParent(), root(-1));
    EXPECT_FALSE(gui->tutorialDialog->isVisible());
    EXPECT_EQ(gui->tutorialDialogName->getText(), "Name");
    EXPECT_EQ(gui->tutorialDialogName->hAlign, gui::TEXT_ALIGN_CENTER);
    EXPECT_EQ(gui->tutorialDialogText->getX(), 73);
    const int plays = world.voice(23, 3).plays;
    gui->showTutorialDialog("Ann", "Look around.", 3.0f);
    EXPECT_TRUE(gui->tutorialDialog->isVisible());
    EXPECT_EQ(gui->tutorialDialog->getX(), (1280 - 400) / 2 + 63);
    EXPECT_EQ(gui->tutorialDialog->getY(), (720 - 300) / 2 + 26);
    EXPECT_EQ(gui->tutorialDialogName->getText(), "Ann");
    EXPECT_EQ(world.voice(23, 3).plays, plays + 1);
    for (int i = 0; i < 5; ++i) frame(0.5f);
    EXPECT_TRUE(gui->tutorialDialog->isVisible());
    frame(0.5f);
    EXPECT_FALSE(gui->tutorialDialog->isVisible());
    EXPECT_EQ(gui->tutorialDialogTime, 0.0f);
    // Without a time limit it stays.
    gui->showTutorialDialog("Ann", "Wait.", 0.0f);
    for (int i = 0; i < 20; ++i) frame(0.5f);
    EXPECT_TRUE(gui->tutorialDialog->isVisible());
    gui->hideTutorialDialog();
    EXPECT_FALSE(gui->tutorialDialog->isVisible());
    // A new bubble replaces the old one.
    gui::Widget* old = gui->tutorialDialog;
    gui->createTutorialDialog();
    EXPECT_TRUE(old->pendingRemoval);
    frame();
    EXPECT_FALSE(alive(old));
    EXPECT_NE(gui->tutorialDialog, nullptr);
}

TEST_F(StoryTextTest, QueuedDialogWindowsShowAfterTheirDelayWithTheReplies) {
    const int dialogId = game::hash("dialogWindow");
    gui->queueDialog("Mara", "Where to?", {"North", "South"}, {7, 8});
    EXPECT_FLOAT_EQ(gui->pendingDialog.delay, 0.1f);
    frame(0.05f);
    EXPECT_EQ(root(game::GUI_ROOT_GLOBAL)->getWidgetWithID(dialogId, false), nullptr);
    frame(0.06f);
    gui::Widget* window = root(game::GUI_ROOT_GLOBAL)->getWidgetWithID(dialogId, false);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(gui->pendingDialog.pending);
    auto* list = dynamic_cast<gui::List*>(window->getWidgetWithID(game::hash("dialogOptions"), true));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getDataSource()->countItems(), 2);
    EXPECT_EQ(list->getDataSource()->getItemAtIndex(0)->title, " North");
    EXPECT_EQ(list->getDataSource()->getItemAtIndex(1)->iValue1, 8);
    EXPECT_EQ(list->getSelectedRow(), -1);
    EXPECT_EQ(list->visibleRows, 2);
    // The replies sit 40 pixels above the bottom of the screen.
    gui::Widget* replies = list->getParent();
    EXPECT_EQ(replies->getAbsolutePosition().y + replies->getHeight(), 720 - 40);
    // A second dialog replaces the open one after a longer pause; closing removes it.
    gui->queueDialog("Mara", "Sure?", {"Yes"}, {1});
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_FLOAT_EQ(gui->pendingDialog.delay, 0.3f);
    frame(0.1f);
    EXPECT_FALSE(alive(window));
    for (int i = 0; i < 3; ++i) frame(0.1f);
    gui::Widget* second = root(game::GUI_ROOT_GLOBAL)->getWidgetWithID(dialogId, false);
    ASSERT_NE(second, nullptr);
    gui->closeDialog();
    EXPECT_TRUE(second->pendingRemoval);
}
