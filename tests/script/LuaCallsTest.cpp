// The typed calls into Lua: each leaves the stack at the height it found, whether the script
// failed or returned more than was asked, and a script error is one printed line after which
// the next call works.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <functional>
#include <string>

#include "ScriptFixture.h"
#include "TestSupport.h"
#include "gui/Event.h"
#include "script/LuaCalls.h"

namespace {

using testsupport::captureStdout;

class LuaCalls : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ASSERT_EQ(run("calls = 0\n"
                      "function many(...) calls = calls + 1 return 'text', 2, 3 end\n"
                      "function broken() error('script broke') end\n"
                      "Good = {hook = many}\n"
                      "Bad = {hook = broken}\n"
                      "UI = {Interfaces = {good = {create = many}, bad = {create = broken}}}\n"),
                  "");
    }
    // A registry reference to a global function.
    int ref(const char* name) {
        lua_getglobal(L, name);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
};

struct CallCase {
    const char* name;
    // Calls the script's well-behaved function (many) or its failing one (broken); true when
    // the call reported success.
    std::function<bool(bool failing)> call;
    // What the failing call answers: event hooks pass the event on, the rest report failure.
    bool answerOnFailure = false;
    // Values the successful call leaves for its caller.
    int leaves = 0;
};

TEST_F(LuaCalls, EveryCallKeepsTheStackAndReportsAnErrorAsOneLine) {
    sf::Event key{};
    key.type = sf::Event::KeyPressed;
    const gui::Event guiEvent{gui::EVENT_TIMER, nullptr, 1};
    std::string text;
    const CallCase cases[] = {
        // A hook returning 'text' passes the event on; a failing one passes it on too.
        {"system event hook", [&](bool failing) { return game::callStateHook(L, failing ? "Bad" : "Good", "hook", key); },
         true},
        {"gui event hook",
         [&](bool failing) { return game::callStateHook(L, failing ? "Bad" : "Good", "hook", guiEvent); }, true},
        {"scripted interface", [&](bool failing) { return game::callScriptedInterface(L, failing ? "bad" : "good"); }},
        {"message window callback",
         [&](bool failing) {
             game::callButtonCallback(L, ref(failing ? "broken" : "many"), 2);
             return !failing;
         }},
        {"one-shot callback",
         [&](bool failing) {
             game::callCallbackOnce(L, ref(failing ? "broken" : "many"));
             return !failing;
         }},
        {"widget row callback",
         [&](bool failing) {
             gui::callScriptRowCallback(L, ref(failing ? "broken" : "many"), 4, nullptr, true);
             return !failing;
         }},
        {"widget text callback",
         [&](bool failing) {
             text.clear();
             return gui::callScriptTextCallback(L, ref(failing ? "broken" : "many"), text) && text == "text";
         }},
        {"widget callback with one result",
         [&](bool failing) { return gui::callScriptCallback(L, ref(failing ? "broken" : "many"), 1); }, false, 1},
    };
    for (const CallCase& c : cases) {
        lua_settop(L, 0);
        lua_pushstring(L, "below"); // the caller's own value stays where it was
        const lua_Integer callsBefore = globalInt("calls");

        bool ok = true;
        std::string out = captureStdout([&] { ok = c.call(true); });
        EXPECT_EQ(ok, c.answerOnFailure) << c.name;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
        EXPECT_NE(out.find("script broke"), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(lua_gettop(L), 1) << c.name << " after an error";

        // The next call goes on as if nothing had happened, and more results than asked for
        // do not pile up.
        out = captureStdout([&] { ok = c.call(false); });
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(out, "") << c.name;
        EXPECT_EQ(globalInt("calls"), callsBefore + 1) << c.name;
        EXPECT_EQ(lua_gettop(L), 1 + c.leaves) << c.name << " after extra results";
        if (c.leaves) EXPECT_STREQ(lua_tostring(L, -1), "text") << c.name;
        EXPECT_STREQ(lua_tostring(L, 1), "below") << c.name;
    }
}

TEST_F(LuaCalls, QuietCallsDropTheirErrorsAndKeepTheStack) {
    lua_pushstring(L, "below");
    std::string out = captureStdout([&] {
        EXPECT_NE(game::runChunkQuietly(L, "broken()"), LUA_OK);
        EXPECT_EQ(game::runChunkQuietly(L, "return many()"), LUA_OK);
        EXPECT_FALSE(game::expressionIsTrue(L, "broken()"));
        EXPECT_TRUE(game::expressionIsTrue(L, "many()"));
        EXPECT_FALSE(game::expressionIsTrue(L, "nil, true"));
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(globalInt("calls"), 2);
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(LuaCalls, TheGuardRestoresTheHeightOrKeepsWhatItIsTold) {
    lua_pushstring(L, "below");
    {
        game::LuaStackGuard guard(L);
        lua_pushinteger(L, 1);
        lua_pushinteger(L, 2);
        lua_pushinteger(L, 3);
    }
    EXPECT_EQ(lua_gettop(L), 1);
    {
        game::LuaStackGuard guard(L);
        lua_pushinteger(L, 1);
        lua_pushinteger(L, 2);
        guard.keep(1);
    }
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_EQ(lua_tointeger(L, -1), 1);
}

} // namespace
