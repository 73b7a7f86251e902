// The road of a click from the window to a script handler, message-window callbacks, and the
// LuaGUI methods that reach the GUI object.
#include <gtest/gtest.h>

#include "GuiScriptFixture.h"
#include "core/Helpers.h"

using namespace guitest;

// The handler reads the globals win and btn only when it runs, so both must be set before the
// click. Light userdata compare by address, which is why e.source == btn identifies the button.
TEST_F(GuiScriptTest, AClickTravelsFromTheWindowToTheScriptHandler) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, game::hash("demoWnd"), sf::IntRect(100, 100, 200, 100));
    gui::Button* button = addButton(window, game::hash("okBtn"), sf::IntRect(20, 40, 60, 20));
    setPointer("win", window);
    setPointer("btn", button);
    ASSERT_EQ(run("seen = ''\n"
                  "function onGui(e)\n"
                  "  seen = seen .. e.type .. ','\n"
                  "  if e.type == 1 and e.source == btn then LuaGUI(gGUI).scheduleForDeletion(win) end\n"
                  "  return false\n"
                  "end\n"
                  "function onClick() seen = seen .. 'click,' end\n"
                  "LuaHandler(gLuaHandler).registerDelegateCallbacks({}, 3, 0, onGui)\n"),
              "");
    // Must follow the chunk that defines onClick: lua_getglobal would otherwise fetch nil, and
    // luaL_ref would store no function.
    setCallback(button, "onClick");
    // The button's rectangle is relative to its window, so on screen it spans x 120 to 180 and y
    // 140 to 160, and this point lies inside it.
    clickAt(130, 150);
    // The game's receivers saw the click first, then the script; the button's own callback last.
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{game::hash("okBtn")});
    // onGui has already scheduled the window for deletion, yet onClick still runs, because
    // scheduling only marks the window until the next frame.
    EXPECT_EQ(text("seen"), "1,click,");
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_TRUE(alive(window));
    // The next GUI frame closes the window, and the script hears of it too.
    frame();
    EXPECT_FALSE(alive(window));
    // Event 13 fails the e.type == 1 test, so it is recorded without scheduling the window a
    // second time.
    EXPECT_EQ(text("seen"), "1,click,13,");
}

TEST_F(GuiScriptTest, AMessageWindowButtonTellsTheWindowsCallbackAndTheButtonList) {
    gui::Window* box = addMessageBox(game::GUI_ROOT_GLOBAL, game::WINDOW_MODE_MESSAGE_BOX, 1, 0.0);
    box->id = game::hash("askWnd");
    ASSERT_EQ(run("codes = ''\n"
                  "function onClose(n) codes = codes .. 'close' .. n .. ',' end\n"
                  "function onButton(e) codes = codes .. 'list' .. e.button .. ',' return false end\n"
                  "LuaHandler(gLuaHandler).registerDelegateCallbacks({}, 0, 0, onButton)\n"),
              "");
    setCallback(box, "onClose");
    gui->triggerButtonClickEvent(game::GUI_ID_YES);
    // The window's callback runs before the registered list, and both receive button code 2.
    EXPECT_EQ(text("codes"), "close2,list2,");
    EXPECT_TRUE(box->pendingRemoval);
}

TEST_F(GuiScriptTest, WindowRectanglesAndScreenSizeInUnscaledUnits) {
    ASSERT_EQ(run("Rect = {} function Rect:new(x, y, w, h) return x .. ',' .. y .. ',' .. w .. ',' .. h end\n"
                  "Vector2 = {} function Vector2:new(x, y) return x .. ',' .. y end\n"
                  "ui = LuaGUI(gGUI)\n"),
              "");
    gui->explorationHud = true;
    EXPECT_EQ(text("ui.getWindowRect({width = 230, height = 90, verticalAlign = 12})"), "476,554,230,90");
    EXPECT_EQ(text("ui.getScreenSize()"), "1280,720");
    game::setScaleFactor(2);
    // At scale 2 the y position halves with the height, 554 to 277, but x does not: 476 becomes
    // 214, not 238.
    EXPECT_EQ(text("ui.getWindowRect({width = 115, height = 45, verticalAlign = 12})"), "214,277,115,45");
    // With fullScreen the window is centred on the whole unscaled width: (640 - 115) / 2 = 262.5,
    // cut to 262.
    EXPECT_EQ(text("ui.getWindowRect({width = 115, height = 45, verticalAlign = 12, fullScreen = true})"),
              "262,277,115,45");
    EXPECT_EQ(text("ui.getScreenSize(true)"), "640,360");
    EXPECT_EQ(text("ui.getScreenSize(false)"), "1280,720");
    game::setScaleFactor(1);
    // Without the script classes the error message is the result.
    ASSERT_EQ(run("Rect = nil"), "");
    // text() gives "<error>" when a call raises, so finding "nil" shows that the message came back
    // as an ordinary return value.
    EXPECT_NE(text("ui.getWindowRect({width = 1, height = 1})").find("nil"), std::string::npos);
}

TEST_F(GuiScriptTest, RootsCursorClicksAndDeletionFromScripts) {
    ASSERT_EQ(run("ui = LuaGUI(gGUI)"), "");
    setPointer("global", root(game::GUI_ROOT_GLOBAL));
    setPointer("state", root(game::STATE_EXPLORATION));
    testing::internal::CaptureStdout();
    EXPECT_EQ(text("ui.getRootWidget(13) == global"), "true");
    EXPECT_EQ(text("ui.getRootWidget() == state"), "true");
    // The printed number is 1 for the call with an argument and 0 for the call without.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "getRootWidget: 1\ngetRootWidget: 0\n");
    EXPECT_EQ(text("ui.getRootWidget(40)"), "nil");

    EXPECT_EQ(run("ui.setIsCursorVisible(false)"), "");
    EXPECT_FALSE(gui->cursorVisible);
    EXPECT_EQ(run("ui.setIsCursorVisible(true)"), "");
    EXPECT_TRUE(gui->cursorVisible);

    gui::Window* window = addWindow(game::GUI_ROOT_GLOBAL, 1);
    addButton(window, 555);
    EXPECT_EQ(run("ui.triggerButtonClickEvent(555)"), "");
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{555});

    setPointer("win", window);
    EXPECT_EQ(run("ui.scheduleForDeletion(win)"), "");
    EXPECT_TRUE(window->pendingRemoval);
    frame();
    // A pointer that outlived its widget, and no widget, change nothing; a value that is no
    // object is a script error.
    EXPECT_EQ(run("ui.scheduleForDeletion(win) ui.scheduleForDeletion(nil) ui.scheduleForDeletion()"), "");
    EXPECT_NE(run("ui.scheduleForDeletion(42)").find("LuaGUI.scheduleForDeletion: argument 1 (widget): game object expected"),
              std::string::npos);
    // frame() has already emptied the queue, so this shows that the stale pointer was not queued
    // again.
    EXPECT_TRUE(gui->deletionQueue.empty());
}
