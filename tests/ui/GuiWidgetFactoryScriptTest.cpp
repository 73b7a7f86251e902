// The scripts' widget factory: parameter tables become widgets with the factories' looks,
// placed, named and bound as the script asked.
#include <gtest/gtest.h>

#include "GuiScriptFixture.h"
#include "core/Helpers.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/controls/ValueBar.h"

using namespace guitest;

namespace {

// Each test runs a Lua snippet through run(), which must give back an empty string, then reads the
// script's globals as widgets with global<T>() and checks their fields. SetUp makes the `ui`
// object that the snippets call, and TearDown removes the widgets before it closes the Lua state
// they share.
class ScriptFactoryTest : public GuiScriptTest {
protected:
    void SetUp() override {
        GuiScriptTest::SetUp();
        ASSERT_EQ(run("ui = LuaGUI(gGUI)"), "");
    }
    void TearDown() override {
        // The widgets keep the state as theirs; they go before it closes: the closed ones in
        // one GUI frame, the others with the roots' children.
        frame();
        for (gui::Widget* r : gui->roots) r->removeChildren();
        lua_close(L);
        g.luaState = nullptr;
    }

    // Gives null when the global is unset, is no userdata, or is a widget of another type. The
    // cast goes through gui::Widget*, so the widget must still be alive: dynamic_cast reads the
    // object.
    template <class T>
    T* global(const char* name) {
        lua_getglobal(L, name);
        void* pointer = lua_touserdata(L, -1);
        lua_pop(L, 1);
        return dynamic_cast<T*>(static_cast<gui::Widget*>(pointer));
    }
};

TEST_F(ScriptFactoryTest, WindowWithBoundButtonsAndNamedIds) {
    ASSERT_EQ(run("w = ui.createWindow({width = 200, height = 100, title = 'Shop', id = 'shopWnd', x = 999})\n"
                  "b = ui.createButton({parent = w, x = 10, y = 20, width = 60, height = 16, title = 'Close',"
                  "                     id = 'closeBtn', bindClose = true})\n"
                  "c = ui.createButton({parent = w, title = 'OK', id = 7, bindConfirmation = true})\n"),
              "");
    auto* window = global<gui::Window>("w");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, root(game::STATE_EXPLORATION));
    EXPECT_EQ(window->id, game::hash("shopWnd"));
    EXPECT_EQ(window->luaState, L);
    // The script's x = 999 has no effect: a window lands where getWindowRect puts it.
    const game::WindowRect centred = gui->getWindowRect(100, 11, 200);
    EXPECT_EQ(sf::Vector2i(window->x, window->y), sf::Vector2i(centred.x, centred.y));
    EXPECT_EQ(window->titleBar->getTitle(), "SHOP");
    auto* close = global<gui::Button>("b");
    EXPECT_EQ(close->parent, window);
    EXPECT_EQ(sf::IntRect(close->x, close->y, close->width, close->height), sf::IntRect(10, 20, 60, 16));
    EXPECT_EQ(dynamic_cast<gui::Text*>(close->content)->fontIndex, 2);
    auto* ok = global<gui::Button>("c");
    EXPECT_EQ(ok->id, 7);
    // One binding for each button, in the order they were made. bindClose targets the parent
    // window, while bindConfirmation targets the button itself.
    ASSERT_EQ(gui->bindings.size(), 2u);
    EXPECT_EQ(gui->bindings[0]->kind, game::BINDING_CLOSE);
    EXPECT_EQ(gui->bindings[0]->target, window);
    EXPECT_EQ(gui->bindings[1]->kind, game::BINDING_CONFIRM);
    EXPECT_EQ(gui->bindings[1]->target, ok);
    close->click();
    // The click only marks the window; it still exists here, and TearDown runs a frame before the
    // state closes.
    EXPECT_TRUE(window->pendingRemoval);
}

TEST_F(ScriptFactoryTest, ListsBarsAndTitleBarsTakeTheirDefaults) {
    ASSERT_EQ(run("p = ui.createWidget({width = 200, height = 50})\n"
                  "l = ui.createList({parent = p, width = 80, height = 999, debugData = 3})\n"
                  "v = ui.createProgressBar({parent = p, width = 50, min = 10, max = 20, value = 50})\n"
                  "t = ui.createTitleBar({parent = p, text = 'head'})\n"
                  "n = ui.createText({parent = p, id = -3, text = 'x', textTransform = 'other'})\n"),
              "");
    auto* list = global<gui::List>("l");
    ASSERT_NE(list, nullptr);
    // The requested height of 999 is not kept: the list shows five rows, so its height is 5 * 13 +
    // 2 = 67.
    EXPECT_EQ(list->visibleRows, 5);
    EXPECT_EQ(list->height, 5 * 13 + 2);
    ASSERT_EQ(list->countRows(), 3);
    // debugData = 3 makes three rows counted from 0, so index 2 is the last.
    EXPECT_EQ(list->dataSource->getItemAtIndex(2)->title, "Data row 2");
    auto* bar = global<gui::ValueBar>("v");
    // The value 50 is cut to the bar's max of 20.
    EXPECT_EQ(bar->currentValue, 20.0);
    auto* title = global<gui::TitleBar>("t");
    // The bar spans its 200-wide parent less 5 on each side: 200 - 2 * 5 = 190.
    EXPECT_EQ(sf::Vector2i(title->x, title->width), sf::Vector2i(5, 190));
    auto* text = global<gui::Text>("n");
    // The negative id -3 ends as -1, and the unknown textTransform raises no script error.
    EXPECT_EQ(text->id, -1);
    EXPECT_EQ(text->colorIndex, 3);
}

TEST_F(ScriptFactoryTest, StalePointersAreNotTaken) {
    gui::Widget* gone = gui->createWidget(0, 0);
    // Lua holds only the bare address, which outlives the widget deleted below. The factory has to
    // turn it down and fall back to the exploration root, the parent a window without one also
    // gets.
    lua_pushlightuserdata(L, gone);
    lua_setglobal(L, "gone");
    delete gone;
    ASSERT_EQ(run("x = ui.createText({parent = gone, text = 'safe'})"), "");
    EXPECT_EQ(global<gui::Text>("x")->parent, root(game::STATE_EXPLORATION));
}

TEST_F(ScriptFactoryTest, LoadInterfaceReturnsTheFirstWindow) {
    world.dir.write("data/interfaces/tiny.gui", "begin window\nid tinyWnd\nwidth 40\nheight 30\nend\n");
    ASSERT_EQ(run("w = ui.loadInterface('tiny')\nmissing = ui.loadInterface('absent')"), "");
    auto* window = global<gui::Window>("w");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->id, game::hash("tinyWnd"));
    lua_getglobal(L, "missing");
    // lua_touserdata gives null for nil and for other values that are no userdata, so this shows
    // only that no widget came back.
    EXPECT_EQ(lua_touserdata(L, -1), nullptr);
    lua_pop(L, 1);
}

} // namespace
