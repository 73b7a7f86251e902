// Scripts give buttons their click handler and texts their content function.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "gui/controls/Button.h"
#include "gui/text/Text.h"

namespace {

// Runs short Lua snippets against real widgets, then calls the stored function from C++ through
// callLuaRef, so both the binding that fills luaRefs[0] and the call that uses it are covered. In
// that slot -1 means no function is held.
class WidgetCallbacks : public testsupport::ScriptFixture {};

} // namespace

TEST_F(WidgetCallbacks, OnClickStoresTheHandlerTheButtonCalls) {
    gui::Button button(&game, sf::IntRect(0, 0, 20, 10), gui::BUTTON_TEXT);
    setPointer("b", &button);
    ASSERT_EQ(run("clicks = 0 LuaButton(b).onClick(function() clicks = clicks + 1 end)"), "");
    ASSERT_NE(button.luaRefs[0], -1);
    EXPECT_TRUE(button.callLuaRef(0, 0));
    EXPECT_TRUE(button.callLuaRef(0, 0));
    EXPECT_EQ(globalInt("clicks"), 2);

    // A second handler replaces the first one, whose reference is given back.
    const int first = button.luaRefs[0];
    ASSERT_EQ(run("LuaButton(b).onClick(function() clicks = 100 end)"), "");
    EXPECT_TRUE(button.callLuaRef(0, 0));
    EXPECT_EQ(globalInt("clicks"), 100);
    ASSERT_NE(button.luaRefs[0], first);
    // A freed registry slot may hold a free-list number instead of nil, so the check asks only
    // that no function is left. It needs the two references to differ: with the same number it
    // would find the new handler.
    lua_rawgeti(L, LUA_REGISTRYINDEX, first);
    EXPECT_FALSE(lua_isfunction(L, -1)) << "the replaced handler is still held";
    lua_pop(L, 1);
}

TEST_F(WidgetCallbacks, ContentStoresTheTextFunction) {
    gui::Text text(&game, 0, 0, 50, 10);
    setPointer("t", &text);
    ASSERT_EQ(run("LuaText(t).content(function() return 'hello' end)"), "");
    ASSERT_NE(text.luaRefs[0], -1);
    // With 1 as the second argument the function's result is left on the stack, so it has to be
    // popped after reading.
    ASSERT_TRUE(text.callLuaRef(0, 1));
    EXPECT_STREQ(lua_tostring(L, -1), "hello");
    lua_pop(L, 1);
}

TEST_F(WidgetCallbacks, OnClickOnAWidgetOfAnotherClassIsAScriptError) {
    gui::Text text(&game, 0, 0, 50, 10);
    setPointer("t", &text);
    EXPECT_NE(run("LuaButton(t).onClick(function() end)"), "");
    EXPECT_EQ(text.luaRefs[0], -1);
}
