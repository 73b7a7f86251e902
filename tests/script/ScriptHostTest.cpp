// Starting a script state, running files and chunks, read-only tables, and the rule that every
// host operation leaves the script stack as high as it found it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

#include "ScriptFixture.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "gui/Event.h"
#include "core/LiveObjects.h"
#include "script/ScriptHost.h"

namespace {

using testsupport::captureStdout;

// The base fixture supplies L, host(), run(), check() and the readers of globals. run() gives an
// empty string when its chunk succeeds and the error message when it fails, so tests compare it
// with "".
class ScriptHostTest : public testsupport::ScriptFixture {};

// A game whose data folder is a temporary one, for the start-up script.
class StartupTest : public ::testing::Test {
protected:
    // Must come before initialise(), which is when the script is read. A test that leaves this
    // call out gets the missing-file case.
    void startWith(const std::string& startupScript) {
        dir.write("data/scripts/startup.lua", startupScript);
    }
    std::string initialise() {
        // The start-up script is opened by a relative path, so the temporary folder has to be the
        // current directory while the state is created.
        testsupport::WorkingDirectory cwd(dir.path());
        game.luaHandler = new ScriptHost(&game);
        return captureStdout([&] { game.createLuaState(); });
    }
    // Declared before the game so that it is destroyed after it: the folder is still there while
    // the game shuts down.
    testsupport::TempDir dir;
    game::Game game;
};

TEST_F(StartupTest, AnErrorOnTheFirstLineStillEndsInOkWithEverythingDefined) {
    startWith("error('broken start')\nstarted = true\n");
    std::string out = initialise();
    lua_State* L = game.luaState;
    ASSERT_NE(L, nullptr);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(out.rfind("Init global state ...\n", 0), 0u) << out;
    EXPECT_NE(out.find("broken start"), std::string::npos) << out;
    // The ending is five characters: tab, O, K, exclamation mark, newline. Output shorter than
    // that would make substr throw std::out_of_range, since the subtraction wraps around.
    EXPECT_EQ(out.substr(out.size() - 5), "\tOK!\n") << out;
    // One message line between the two lines of the host.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
    lua_getglobal(L, "started");
    // error() ends the chunk on its first line, so the assignment on the second never runs. The
    // globals checked next therefore cannot depend on the script finishing.
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_getglobal(L, "LuaMapObjCamp");
    EXPECT_TRUE(lua_iscfunction(L, -1));
    lua_getglobal(L, "gTravelScreen");
    EXPECT_TRUE(lua_islightuserdata(L, -1));
    lua_pop(L, 3);
    // The three lookups above pushed one value each and the pop took three, so zero here means
    // creating the state left nothing behind, even with a failed script.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(StartupTest, AStartupScriptThatNeverEndsIsStoppedAndTheGameGoesOn) {
    startWith("while true do end\nstarted = true\n");
    std::string out = initialise();
    ASSERT_NE(game.luaState, nullptr);
    EXPECT_NE(out.find("startup.lua:1: script stopped"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 5), "\tOK!\n") << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
    // Passing true evaluates the text as an expression and leaves its value on the stack. That
    // this call succeeds also shows that the stop does not carry over into later calls.
    EXPECT_EQ(game.luaHandler->doString("started == nil", true), 0);
    EXPECT_TRUE(lua_toboolean(game.luaState, -1));
}

TEST_F(StartupTest, AMissingStartupScriptIsReportedAndTheGameGoesOn) {
    std::string out = initialise();
    EXPECT_NE(out.find("cannot open"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 5), "\tOK!\n");
}

TEST_F(StartupTest, RecreatingTheStateStartsWithFreshHandlerLists) {
    // The second argument picks the list, which is why the counts below look at delegates[3].
    startWith("LuaHandler(gLuaHandler).registerDelegateCallbacks({}, 3, 0, function() end)\n");
    initialise();
    EXPECT_EQ(game.luaHandler->delegates[3].size(), 1u);
    {
        // createLuaState() is called directly instead of through initialise(), which would install
        // a new host. Only with the same host can a handler left from the first state show up, as
        // a count of 2.
        testsupport::WorkingDirectory cwd(dir.path());
        captureStdout([&] { game.createLuaState(); });
    }
    EXPECT_NE(game.luaState, nullptr);
    // The new state's start-up registered its own handler; the old one is gone.
    EXPECT_EQ(game.luaHandler->delegates[3].size(), 1u);
}

TEST(ShippedStartup, DefinesTheScriptSideTheGameCalls) {
    testsupport::WorkingDirectory cwd(testsupport::sourceDir());
    game::Game game;
    game.luaHandler = new ScriptHost(&game);
    std::string out = captureStdout([&] { game.createLuaState(); });
    // The whole output is compared, so a script added to the start-up, a changed order or a single
    // error line fails here. Update this list together with the shipped start-up script.
    EXPECT_EQ(out, "Init global state ...\n\tscripts/states.lua\n\tscripts/Town.lua\n\tscripts/TownShops.lua\n"
                   "\tscripts/campsites.lua\n\tscripts/Journal.lua\n\tOK!\n");
    lua_State* L = game.luaState;
    const char* checks[] = {
        "type(UI.Interfaces) == 'table'",
        "type(selectedCampsite) == 'function'",
        "Vector2:new(3, 4).x == 3 and Vector2:new(3, 4).y == 4",
        "Rect:new(1, 2, 3, 4).width == 3 and Rect:new(1, 2, 3, 4).height == 4",
        "type(DialogManager.onInit) == 'function' and type(MinigameFire.onEventGUI) == 'function'",
        "type(Town.onClear) == 'function' and type(Overworld.onInit) == 'function'",
        "Journal.isActive() == false and type(Journal.toggle) == 'function'",
        "DialogManager.onEventSystem({type = 5}) == true",
        "type(Town.populateDialogList) == 'function' and type(DialogManager.register) == 'function'",
    };
    for (const char* expression : checks) {
        // On failure the top of the stack holds the error message, which is what lua_tostring
        // prints. The streamed part is evaluated only when the assertion fails.
        ASSERT_EQ(game.luaHandler->doString(expression, true), 0) << expression << ": " << lua_tostring(L, -1);
        EXPECT_TRUE(lua_toboolean(L, -1)) << expression;
        lua_pop(L, 1);
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptHostTest, DoStringLeavesResultsOrTheErrorForTheCaller) {
    ASSERT_EQ(run("Journal = {isActive = function() return true end}"), "");
    // Run as a plain chunk, a bare call would discard its result. The one value found on the stack
    // comes from the expression flag.
    EXPECT_EQ(host().doString("Journal.isActive()", true), 0);
    ASSERT_EQ(lua_gettop(L), 1);
    // lua_toboolean is true for anything but nil and false, so the type is checked as well.
    EXPECT_TRUE(lua_isboolean(L, -1) && lua_toboolean(L, -1));
    lua_settop(L, 0);

    EXPECT_EQ(host().doString("return 1, 'two', nil", false), 0);
    // All results stay on the stack, and the trailing nil counts as one of them.
    EXPECT_EQ(lua_gettop(L), 3);
    lua_settop(L, 0);

    // Lua compiles the whole chunk before running any of it, so the valid assignment in front of
    // the syntax error must not take effect either.
    EXPECT_EQ(host().doString("ran = true; x = = 1", false), LUA_ERRSYNTAX);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_TRUE(lua_isstring(L, -1));
    lua_settop(L, 0);
    EXPECT_TRUE(check("ran == nil"));

    EXPECT_EQ(host().doString("error('boom')", false), LUA_ERRRUN);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("boom"), std::string::npos);
    lua_settop(L, 0);

    // Long expressions are built without a fixed buffer.
    std::string longExpression = "'" + std::string(600, 'a') + "'";
    EXPECT_EQ(host().doString(longExpression.c_str(), true), 0);
    // 600 characters between two quotes make a 602-character expression; a length of 600 proves
    // that nothing was cut off.
    EXPECT_EQ(lua_rawlen(L, -1), 600u);
    lua_settop(L, 0);

    // Another state can be named explicitly.
    lua_State* other = luaL_newstate();
    EXPECT_EQ(host().doString("40 + 2", true, other), 0);
    EXPECT_EQ(lua_tointeger(other, -1), 42);
    // The result went to the other state's stack, and the fixture's own state was not touched.
    EXPECT_EQ(lua_gettop(L), 0);
    lua_close(other);
}

TEST_F(ScriptHostTest, LoadFileRunsFilesUnderDataAndReportsFailures) {
    testsupport::TempDir dir;
    dir.write("data/scripts/good.lua", "loaded = (loaded or 0) + 1\n");
    dir.write("data/scripts/bad.lua", "error('bad file')\n");
    dir.write("data/scripts/more/a.lua", "order = (order or '') .. 'a'\n");
    dir.write("data/scripts/more/b.lua", "order = (order or '') .. 'b'\n");
    dir.write("data/scripts/more/notes.lua.txt", "order = 'wrong'\n");
    testsupport::WorkingDirectory cwd(dir.path());
    lua_pushinteger(L, 7); // something of the caller's on the stack
    std::string out = captureStdout([&] {
        host().loadFile("scripts/good.lua");
        host().loadFile("scripts/missing.lua");
        host().loadFile("scripts/bad.lua");
    });
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(globalInt("loaded"), 1);
    EXPECT_NE(out.find("cannot open"), std::string::npos) << out;
    EXPECT_NE(out.find("bad file"), std::string::npos) << out;
    // The missing file and the failing one print one line each; the file that loads prints
    // nothing.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;

    out = captureStdout([&] {
        EXPECT_EQ(run("local h = LuaHandler(gLuaHandler)\n"
                      "h.loadFile('scripts/good.lua')\n"
                      "h.loadFiles({'scripts/good.lua', 'scripts/good.lua'})\n"
                      "h.loadDirectory('scripts/more')"),
                  "");
    });
    // Only loadFiles echoes the names it loads, here the same name twice. loadFile and
    // loadDirectory stay silent on success.
    EXPECT_EQ(out, "\tscripts/good.lua\n\tscripts/good.lua\n");
    // One run from the C++ call above, one from loadFile and two from loadFiles, since a repeated
    // name is run again: 1 + 1 + 2 = 4.
    EXPECT_EQ(globalInt("loaded"), 4);
    // The directory's files run in name order, and notes.lua.txt is skipped although its name
    // contains ".lua"; running it would have put "wrong" into the string.
    EXPECT_EQ(globalString("order"), "ab");
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(ScriptHostTest, ReadOnlyTables) {
    // The entry with a null name ends the list.
    const ReadOnlyTableEntry pairs[] = {{"a", 1}, {"b", 2.5}, {"big", 1234567}, {nullptr, 0}};
    EXPECT_TRUE(defineReadOnlyTable(L, "T", pairs));
    EXPECT_TRUE(check("T.a == 1 and T.b == 2.5 and T.c == nil"));
    // getmetatable returns the __metatable field when there is one and nil when there is no
    // metatable. False therefore means that the table has a metatable and that scripts cannot get
    // hold of it.
    EXPECT_TRUE(check("getmetatable(T) == false"));
    // Six significant digits, as a standard output stream writes numbers.
    EXPECT_TRUE(check("T.big == 1.23457e+06"));
    EXPECT_NE(run("T.c = 3").find("Attempt to modify read-only table"), std::string::npos);
    EXPECT_TRUE(check("T.c == nil"));

    ::testing::internal::CaptureStderr();
    // A name with spaces is not a Lua identifier. The refusal gives false and one line on the
    // error stream, and leaves the stack empty.
    EXPECT_FALSE(defineReadOnlyTable(L, "not a name", pairs));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptHostTest, EveryHostOperationLeavesTheStackAsItWas) {
    testsupport::TempDir dir;
    dir.write("data/scripts/startup.lua", "x = 1\n");
    testsupport::WorkingDirectory cwd(dir.path());
    lua_pushstring(L, "caller's value");
    lua_pushinteger(L, 99);
    // Two caller values lie below everything that follows, so both a leftover and a pop too many
    // change the height from 2.
    const int top = lua_gettop(L);
    sf::Event key{};
    key.type = sf::Event::KeyPressed;
    gui::Event guiEvent{1, nullptr, -1};
    const ReadOnlyTableEntry pairs[] = {{"a", 1}, {nullptr, 0}};
    // Lua's for includes its upper bound, so lists 0 to 8 each get a handler. List 3 gets a second
    // one that raises an error, so that a dispatch to it takes the failure path too.
    ASSERT_EQ(run("UI = {Interfaces = {w = {create = function() created = true end}}}\n"
                  "T = {}\n"
                  "local h = LuaHandler(gLuaHandler)\n"
                  "for list = 0, 8 do h.registerDelegateCallbacks(T, list, 0, function(e) return nil end) end\n"
                  "h.registerDelegateCallbacks(T, 3, 0, function(e) error('handler fails') end)"),
              "");
    captureStdout([&] {
        host().registerBindings(L);
        EXPECT_EQ(lua_gettop(L), top) << "registerBindings";
        host().initGlobalState(L);
        EXPECT_EQ(lua_gettop(L), top) << "initGlobalState";
        host().loadFile("scripts/startup.lua");
        // No such file exists: the failure path must remove its error message from the stack, just
        // as the successful load leaves nothing.
        host().loadFile("scripts/none.lua");
        EXPECT_EQ(lua_gettop(L), top) << "loadFile";
        doFile(L, "nowhere.lua");
        EXPECT_EQ(lua_gettop(L), top) << "doFile";
        defineReadOnlyTable(L, "R", pairs);
        EXPECT_EQ(lua_gettop(L), top) << "defineReadOnlyTable";
        host().dispatchButtonPressed(124, 142);
        host().dispatchSeasonChanged(2, 1501);
        host().dispatchGuiEvent(guiEvent);
        host().dispatchSystemEvent(key);
        host().dispatchViewportAnimationFinished(3);
        host().dispatchLocationDiscovered("poi", false);
        host().dispatchPartyMoved(1, 2, 3, 4);
        host().dispatchPartyMemberChanged(nullptr, true);
        EXPECT_EQ(lua_gettop(L), top) << "dispatch";
        EXPECT_TRUE(game::setScriptTableField(L, "T", "key", "v"));
        // Success and failure are both exercised, here and for the interface calls: neither the
        // global "Missing" nor the interface "absent" exists.
        EXPECT_FALSE(game::setScriptTableField(L, "Missing", "key", "v"));
        EXPECT_TRUE(game::callScriptedInterface(L, "w"));
        EXPECT_FALSE(game::callScriptedInterface(L, "absent"));
        EXPECT_EQ(lua_gettop(L), top) << "table field and interface calls";
        lua_getglobal(L, "T");
        lua_pop(L, 1);
        // Index top holds the integer 99, for which lua_topointer returns null, so this owner
        // matches none of T's registrations.
        host().unregisterDelegateCallbacks(lua_topointer(L, top)); // nobody's
        EXPECT_EQ(lua_gettop(L), top);
        // Kept for last, because the dispatches above need the registered handlers.
        host().clearDelegates();
        EXPECT_EQ(lua_gettop(L), top) << "clearDelegates";
    });
    // Confirms that the calls did their work; operations that did nothing would pass the height
    // checks as well.
    EXPECT_TRUE(check("created == true and T.key == 'v'"));
}

TEST_F(ScriptHostTest, ValuesReachScriptsThroughTheApiNeverAsSource) {
    ASSERT_EQ(run("T = {}"), "");
    // Pasted into source text, the quote and bracket would close an index expression and os.exit()
    // would end the test process. The newline and the final backslash would break a quoted string.
    const char* hostile = "\"] = 1 os.exit() --\n\\";
    EXPECT_TRUE(game::setScriptTableField(L, "T", "CurrentDialogKey", hostile));
    EXPECT_EQ(run("value = T.CurrentDialogKey"), "");
    // The script reads back exactly the same characters, with nothing escaped or dropped.
    EXPECT_EQ(globalString("value"), hostile);
    ASSERT_EQ(run("UI = {Interfaces = {}} UI.Interfaces['a\"b'] = {create = function() made = 'yes' end}"), "");
    EXPECT_TRUE(game::callScriptedInterface(L, "a\"b"));
    EXPECT_EQ(globalString("made"), "yes");
}

TEST_F(ScriptHostTest, TheHostAndTheGameObjectsAreReachableUntilTheHostGoes) {
    EXPECT_TRUE(game::isScriptObjectLive(&host(), game::ScriptObjectKind::ScriptHost));
    EXPECT_TRUE(game::isScriptObjectLive(&game, game::ScriptObjectKind::Game));
    EXPECT_TRUE(game::isScriptObjectLive(&game.statistics, game::ScriptObjectKind::Statistics));
    // An address counts as live only together with its kind: the game's address passes as a Game
    // and fails as a GUI.
    EXPECT_FALSE(game::isScriptObjectLive(&game, game::ScriptObjectKind::GUI));
    // The address is saved first because game.luaHandler is null after the deletion.
    ScriptHost* hostPointer = &host();
    delete game.luaHandler;
    // Cleared so that later clean-up does not meet a pointer to the deleted host.
    game.luaHandler = nullptr;
    EXPECT_FALSE(game::isScriptObjectLive(hostPointer, game::ScriptObjectKind::ScriptHost));
    // The game object still exists here; deleting the host is what ends its reach from scripts.
    // The state still holds gGame, so the method call below must fail with a Lua error instead of
    // using the pointer.
    EXPECT_FALSE(game::isScriptObjectLive(&game, game::ScriptObjectKind::Game));
    std::string error = run("LuaGame(gGame).getSeason()");
    EXPECT_NE(error.find("no longer exists"), std::string::npos) << error;
}

TEST_F(ScriptHostTest, ANullStateRegistersNothing) {
    std::string out = captureStdout([&] { host().registerBindings(nullptr); });
    EXPECT_EQ(out, "NULL lua_state...\n");
}

} // namespace

namespace {

// A binding that calls back into Lua from C++, as widget and delegate callbacks do.
int callBackFromCpp(lua_State* L) {
    // The call consumes the function it runs, so a copy of the argument is pushed for it.
    lua_pushvalue(L, 1);
    // Whatever status comes back is dropped, so a failure in the callback is not passed on to the
    // script from here.
    game::pcallReporting(L, 0, 0);
    return 0;
}

TEST_F(ScriptHostTest, AScriptThatNeverEndsIsStoppedWithOneLineAndTheNextCallRuns) {
    lua_register(L, "callBack", &callBackFromCpp);
    const char* endless[] = {
        "while true do end",
        // Catching the stop does not let the script run on.
        "while true do pcall(function() while true do end end) end",
        // Calls nested from C++ share the outer call's budget instead of starting their own.
        "while true do callBack(function() end) end",
        "callBack(function() while true do end end) while true do end",
        "coroutine.wrap(function() while true do end end)()",
    };
    for (const char* chunk : endless) {
        int status = 0;
        const std::string out = captureStdout([&] { status = host().doString(chunk, false); });
        // The status is the same whether the loop ran directly, inside pcall, in a callback from
        // C++ or in a coroutine.
        EXPECT_EQ(status, LUA_ERRRUN) << chunk;
        EXPECT_NE(std::string(lua_tostring(L, -1)).find("ran past its budget"), std::string::npos) << chunk;
        // The message is both left on the stack and printed, yet printed only once, even when the
        // stop happens in a nested call that reports its own errors.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << chunk << ": " << out;
        EXPECT_NE(out.find("ran past its budget"), std::string::npos) << chunk << ": " << out;
        lua_settop(L, 0);

        // The next call starts a budget of its own and runs to its end.
        EXPECT_EQ(host().doString("local n = 0 for i = 1, 1000000 do n = n + i end return n", false), 0) << chunk;
        // The sum of 1 to 1000000 is 1000000 * 1000001 / 2 = 500000500000, so the loop was not cut
        // short.
        EXPECT_EQ(lua_tonumber(L, -1), 500000500000.0) << chunk;
        lua_settop(L, 0);
    }
}

} // namespace
