// The GUI's small commands: programmatic clicks and where they look, the journal toggle, the
// cursor, the status line, enabling a disabled widget, the tutorial bubble beside the HUD, the
// reset, and the sail-out interface script.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "HudFixture.h"
#include "gui/controls/Image.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"
#include "gui/controls/ValueBar.h"
#include "gui/text/Text.h"
#include "story/Journal.h"

using namespace guitest;

namespace {

class GuiCommandsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        g.journal = new game::Journal(&g);
        ASSERT_EQ(run("open = false toggles = 0\n"
                      "Journal = {isActive = function() return open end,\n"
                      "           toggle = function() toggles = toggles + 1 end}"),
                  "");
    }
    int number(const char* expression) { return std::stoi(text(expression)); }
    // Calls UI.Interfaces[name].create(); the error text, or "".
    std::string createInterface(const char* name) {
        const int top = lua_gettop(L);
        lua_getglobal(L, "UI");
        lua_getfield(L, -1, "Interfaces");
        lua_getfield(L, -1, name);
        lua_getfield(L, -1, "create");
        std::string error;
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) error = lua_tostring(L, -1);
        lua_settop(L, top);
        return error;
    }
};

} // namespace

TEST_F(GuiCommandsTest, AProgrammaticClickLooksInTheStateRootThenTheGlobalLayer) {
    gui::Button* global = addButton(addWindow(game::GUI_ROOT_GLOBAL, 1), 77);
    gui::Button* inJournal = addButton(addWindow(game::GUI_ROOT_JOURNAL, 2), 78);
    gui::Button* inOtherState = addButton(addWindow(game::STATE_TOWN, 3), 79);
    auto clicks = [&] {
        std::vector<gui::Widget*> sources;
        for (const gui::Event& e : receiver.events)
            if (e.type == gui::EVENT_BUTTON_CLICKED) sources.push_back(e.source);
        receiver.events.clear();
        return sources;
    };
    // Found only in the global layer.
    gui->triggerButtonClickEvent(77);
    EXPECT_EQ(clicks(), std::vector<gui::Widget*>{global});
    // The state's root comes first, also while the journal is open; the journal's own root and
    // other states' roots are not searched.
    gui::Button* inState = addButton(addWindow(game::STATE_EXPLORATION, 4), 77);
    ASSERT_EQ(run("open = true"), "");
    ASSERT_EQ(root(-1), root(game::GUI_ROOT_JOURNAL));
    gui->triggerButtonClickEvent(77);
    EXPECT_EQ(clicks(), std::vector<gui::Widget*>{inState});
    gui->triggerButtonClickEvent(78);
    gui->triggerButtonClickEvent(79);
    gui->triggerButtonClickEvent(12345);
    EXPECT_TRUE(clicks().empty());
    // Found below a window, not only among the root's children; a widget that is no button is
    // not clicked.
    auto* label = new gui::Text(&g, 0, 0, 10, 10);
    label->id = 80;
    addWindow(game::STATE_EXPLORATION, 5)->addWidget(label);
    gui->triggerButtonClickEvent(80);
    EXPECT_TRUE(clicks().empty());
    (void)inJournal;
    (void)inOtherState;
}

// A window added later but hidden (a note still waiting for its delay) holds a button with the same
// id over the one the player sees: the click goes to the shown one. Only when none is shown is a
// hidden one clicked, as a script may click a button nobody sees.
TEST_F(GuiCommandsTest, AProgrammaticClickPressesTheShownButtonOverAHiddenOne) {
    gui::Button* shown = addButton(addWindow(game::GUI_ROOT_GLOBAL, 1), 142);
    gui::Window* waiting = addWindow(game::GUI_ROOT_GLOBAL, 2);
    gui::Button* unseen = addButton(waiting, 142);
    waiting->setIsVisible(false);
    auto clicked = [&] {
        std::vector<gui::Widget*> sources;
        for (const gui::Event& e : receiver.events)
            if (e.type == gui::EVENT_BUTTON_CLICKED) sources.push_back(e.source);
        receiver.events.clear();
        return sources;
    };
    gui->triggerButtonClickEvent(142);
    EXPECT_EQ(clicked(), std::vector<gui::Widget*>{shown});
    // The Okay closed its window; only the hidden one is left.
    EXPECT_FALSE(gui->clickShownButton(142));
    EXPECT_TRUE(clicked().empty());
    gui->triggerButtonClickEvent(142);
    EXPECT_EQ(clicked(), std::vector<gui::Widget*>{unseen});
}

TEST_F(GuiCommandsTest, TheConfirmationBindingClicksItsTargetsId) {
    EXPECT_FALSE(gui->triggerConfirmationBinding());
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    gui::Button* older = addButton(window, 61);
    gui::Button* newer = addButton(window, 62);
    gui->addBinding(game::BINDING_CONFIRM, older, 61);
    gui->addBinding(game::BINDING_CLOSE, window, 63);
    gui->addBinding(game::BINDING_CONFIRM, newer, 62);
    EXPECT_TRUE(gui->triggerConfirmationBinding());
    EXPECT_EQ(receiver.clickedIds(), std::vector<int>{62});
}

TEST_F(GuiCommandsTest, TheJournalTogglesEverywhereButInTheTutorial) {
    gui->toggleJournal();
    EXPECT_EQ(number("toggles"), 1);
    g.state = game::STATE_TUTORIAL;
    gui->toggleJournal();
    EXPECT_EQ(number("toggles"), 1);
    g.state = game::STATE_TOWN;
    gui->toggleJournal();
    EXPECT_EQ(number("toggles"), 2);
    // A failing script leaves the stack as it was.
    ASSERT_EQ(run("Journal.toggle = nil"), "");
    const int top = lua_gettop(L);
    gui->toggleJournal();
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(GuiCommandsTest, ANullCursorIsTheStandardOne) {
    SpriteRecord* custom = world.sprite(solidImage(3, 3));
    gui->setCursor(custom);
    EXPECT_EQ(gui->cursorSprite, custom);
    gui->setCursor(nullptr);
    EXPECT_EQ(gui->cursorSprite, g.spriteManager->getSprite(0, SPRITES_GUI));
}

TEST_F(GuiCommandsTest, TheStatusLineIsKeptAndShownOnceTheHudHasOne) {
    gui->setStatusText("Resting");
    EXPECT_EQ(gui->statusString, "Resting");
    build(game::STATE_EXPLORATION);
    gui->setStatusText("Walking");
    EXPECT_EQ(gui->statusText->getText(), "Walking");
}

TEST_F(GuiCommandsTest, EnablingUndoesDisabling) {
    gui::Window* window = addWindow(game::STATE_EXPLORATION, 1);
    gui::Button* button = addButton(window, 5);
    const size_t own = button->getChildrenCount();
    gui->disableWidget(button);
    ASSERT_EQ(button->getChildrenCount(), own + 1);
    gui::Widget* cover = button->children.back();
    EXPECT_FALSE(button->enabled);
    gui->enableWidget(button);
    EXPECT_TRUE(button->enabled);
    EXPECT_TRUE(cover->pendingRemoval);
    frame();
    EXPECT_EQ(button->getChildrenCount(), own);
    // A widget without children is only enabled.
    auto* bare = new gui::Widget(&g);
    window->addWidget(bare);
    bare->setIsEnabled(false);
    gui->enableWidget(bare);
    EXPECT_TRUE(bare->enabled);
    gui->enableWidget(nullptr);
}

TEST_F(GuiCommandsTest, TheTutorialBubbleMovesLeftOfTheSideColumn) {
    useScale(2);
    g.state = game::STATE_TUTORIAL;
    gui->createTutorialDialog();
    build(game::STATE_TUTORIAL);
    gui->showTutorialDialog("Ann", "Look.", 0.0f);
    const int s = 2;
    const int x0 = static_cast<int>((1280 - 400 * s) / 2 - 0.5 * 97 * s);
    EXPECT_EQ(gui->tutorialDialog->x, x0 + 63 * s);
    EXPECT_EQ(gui->tutorialDialog->y, (720 - 300 * s) / 2 + 26 * s);
    EXPECT_EQ(gui->tutorialDialog->parent->children.back(), gui->tutorialDialog);
}

TEST_F(GuiCommandsTest, AResetEmptiesTheRootsAndForgetsEveryHudPart) {
    build(game::STATE_EXPLORATION);
    gui->addBinding(game::BINDING_CLOSE, gui->playerPanel, 7);
    gui->notificationTexts.push_back({"Found a river", nullptr});
    addWindow(game::GUI_ROOT_GLOBAL, 3);
    gui->reset();
    for (int i = 0; i < game::GUI_ROOT_COUNT; ++i) EXPECT_EQ(root(i)->getChildrenCount(), 0u) << i;
    const gui::Widget* parts[] = {gui->playerPanel,  gui->inventoryPanel,      gui->seasonHeader, gui->actionsMenu,
                                  gui->explorersMenu, gui->itemActionsMenu,    gui->statusText,   gui->infoText,
                                  gui->menuBar,       gui->itemImage,          gui->endTurnButton,
                                  gui->endExpeditionButton, gui->xpContainer,  gui->xpBar,        gui->xpLevelText,
                                  gui->xpValueText,   gui->sideFiller,         gui->nameOrnament, gui->gravestoneImage,
                                  gui->gearPanel};
    for (const gui::Widget* part : parts) EXPECT_EQ(part, nullptr);
    EXPECT_TRUE(gui->hudWidgets.empty());
    EXPECT_TRUE(gui->bindings.empty());
    EXPECT_TRUE(gui->notificationTexts.empty());
    EXPECT_FALSE(gui->explorationHud);
    // Windows are centred on the whole screen again.
    EXPECT_EQ(gui->getWindowRect(90, game::WINDOW_BOTTOM_THIRD, 230).x, (1280 - 230) / 2 - 1);
    // The next build works on the emptied roots.
    build(game::STATE_EXPLORATION);
    frame();
    EXPECT_EQ(root(1)->getChildrenCount(), gui->hudWidgets.size());
}

TEST_F(GuiCommandsTest, TheSailOutInterfaceAsksAndStartsTheDeparture) {
    const std::string file = std::string(DERORARIV_SOURCE_DIR) + "/data/interfaces/scripts/sailout.lua";
    ASSERT_EQ(luaL_dofile(L, file.c_str()), LUA_OK) << lua_tostring(L, -1);
    lua_settop(L, 0);
    // Registered under its name in UI.Interfaces; its create builds the window.
    ASSERT_EQ(createInterface("sailout"), "");
    gui::Widget* window = root(game::STATE_EXPLORATION)->getWidgetWithID(game::hash("sailOutWnd"), false);
    ASSERT_NE(window, nullptr);
    auto* cancel = dynamic_cast<gui::Button*>(window->getWidgetWithID(game::hash("sailOutCancelBtn"), false));
    auto* sail = dynamic_cast<gui::Button*>(window->getWidgetWithID(game::hash("sailOutBtn"), false));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(sail, nullptr);
    // Return or Space answer with sailing out.
    EXPECT_TRUE(gui->triggerConfirmationBinding());
    EXPECT_TRUE(gui->transitionActive);
    EXPECT_EQ(gui->transitionId, 8);
    EXPECT_TRUE(window->pendingRemoval);
    frame();
    // The other button closes the question and starts nothing.
    gui->transitionActive = false;
    ASSERT_EQ(createInterface("sailout"), "");
    window = root(game::STATE_EXPLORATION)->getWidgetWithID(game::hash("sailOutWnd"), false);
    ASSERT_NE(window, nullptr);
    dynamic_cast<gui::Button*>(window->getWidgetWithID(game::hash("sailOutCancelBtn"), false))->click();
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_FALSE(gui->transitionActive);
}
