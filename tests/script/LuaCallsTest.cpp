// The typed calls into Lua: each leaves the stack at the height it found, whether the script
// failed or returned more than was asked, and a script error is one printed line after which
// the next call works.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    ASSERT_EQ(run("Quiet = {yes = function() return true end, no = function() return nil, true end,\n"
                  "         none = function() end, broken = broken, many = many, arg = function(x) got = x end,\n"
                  "         table = setmetatable({}, {__call = function() calls = calls + 1 end})}\n"),
              "");
    lua_pushstring(L, "below");
    const uint64_t compiled = game::scriptCompileCount();
    std::string out = captureStdout([&] {
        EXPECT_EQ(game::callScriptHook(L, "Quiet", "broken"), LUA_ERRRUN);
        EXPECT_EQ(game::callScriptHook(L, "Quiet", "many"), LUA_OK);
        EXPECT_EQ(game::callScriptHook(L, "Quiet", "table"), LUA_OK) << "a callable table is called";
        EXPECT_EQ(game::callScriptHook(L, "Quiet", "arg", 0.25), LUA_OK);
        // The first result counts; a missing or failing hook is false.
        EXPECT_TRUE(game::scriptHookIsTrue(L, "Quiet", "yes"));
        EXPECT_TRUE(game::scriptHookIsTrue(L, "Quiet", "many"));
        EXPECT_FALSE(game::scriptHookIsTrue(L, "Quiet", "no"));
        EXPECT_FALSE(game::scriptHookIsTrue(L, "Quiet", "none"));
        EXPECT_FALSE(game::scriptHookIsTrue(L, "Quiet", "broken"));
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(game::scriptCompileCount(), compiled) << "hooks are called, not compiled";
    EXPECT_EQ(globalInt("calls"), 3);
    EXPECT_TRUE(check("got == 0.25"));
    EXPECT_EQ(lua_gettop(L), 1);
}

// A hook that is not there is skipped and answers as a failed call; so does a lookup that
// fails on its way. Nothing is printed and the stack stays.
TEST_F(LuaCalls, MissingHooksAreSkipped) {
    ASSERT_EQ(run("Strange = setmetatable({}, {__index = function() error('no lookups') end})\n"
                  "Number = 5 Holes = {}"),
              "");
    lua_pushstring(L, "below");
    const struct {
        const char* table;
        const char* hook;
    } cases[] = {{"Nowhere", "hook"}, {"Holes", "hook"}, {"Strange", "hook"}, {"Number", "hook"}, {"Holes", nullptr}};
    std::string out = captureStdout([&] {
        for (const auto& c : cases) {
            EXPECT_EQ(game::callScriptHook(L, c.table, c.hook), LUA_ERRRUN) << c.table;
            EXPECT_EQ(game::callScriptHook(L, c.table, c.hook, 1.0), LUA_ERRRUN) << c.table;
            EXPECT_FALSE(game::scriptHookIsTrue(L, c.table, c.hook)) << c.table;
            EXPECT_EQ(lua_gettop(L), 1) << c.table;
        }
        EXPECT_EQ(game::callScriptHook(nullptr, "Good", "hook"), LUA_ERRRUN);
        EXPECT_FALSE(game::scriptHookIsTrue(nullptr, "Good", "hook"));
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(globalInt("calls"), 0);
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

// Every chunk the game compiles goes through the counted door, so that the count is the whole
// truth: no other source file calls the script library's loaders.
TEST(ScriptCompiles, OnlyTheDoorCompiles) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(testsupport::sourceDir()) / "src";
    const char* const loaders[] = {"luaL_load", "luaL_dostring", "luaL_dofile", "lua_load("};
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        if (relative == fs::path("script/LuaCalls.cpp") || relative == fs::path("script/LuaCalls.h")) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        for (const char* loader : loaders)
            EXPECT_EQ(text.find(loader), std::string::npos) << relative << " calls " << loader;
    }
    EXPECT_GT(files, 100);
}

// Both loaders count what they compile, whether it compiles or not.
TEST_F(LuaCalls, CompilesAreCounted) {
    const uint64_t before = game::scriptCompileCount();
    const std::string chunk = "x = 1";
    EXPECT_EQ(game::loadScriptChunk(L, chunk.data(), chunk.size(), "x"), LUA_OK);
    EXPECT_EQ(game::loadScriptChunk(L, "x = = 1", 7, "broken"), LUA_ERRSYNTAX);
    EXPECT_NE(game::loadScriptFile(L, "/no/such/script.lua"), LUA_OK);
    EXPECT_EQ(game::scriptCompileCount() - before, 3u);
    lua_settop(L, 0);
}

} // namespace
