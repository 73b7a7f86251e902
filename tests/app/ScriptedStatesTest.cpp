// The scripted game states forwarding their hooks to Lua tables, and the small receivers.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

#include "ScriptFixture.h"
#include "TestSupport.h"
#include "app/states/DebugScreen.h"
#include "app/states/DialogScreen.h"
#include "app/states/GameState.h"
#include "app/states/GlobalState.h"
#include "core/Helpers.h"
#include "app/states/MiniGameBase.h"
#include "ui/GUI.h"

namespace {

using testsupport::captureStdout;

// Concrete state with no hooks of its own, so calls on it run what GameState provides. The table
// name is chosen per test: a table that exists, one that does not, or null for a state without a
// script.
class TestState : public game::GameState {
public:
    TestState(game::Game* owner, const char* name) {
        game = owner;
        // Only the pointer is kept, so the name must outlive the state; the tests pass string
        // literals.
        tableName = name;
    }
};

sf::Event keyPressed(sf::Keyboard::Key code) {
    // The braces zero the event, so modifier flags such as shift or control are off and only the
    // type and key code differ between tests.
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = code;
    return event;
}

class ScriptedStates : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // An empty result from run means the chunk succeeded. The two event handlers read
        // passSystem and passGUI when called, so a test changes their answer by setting a global,
        // and seen keeps the last event received.
        ASSERT_EQ(run("log = ''\n"
                      "T = {}\n"
                      "function T.onInit(n) log = log .. 'init' .. n end\n"
                      "function T.onClear() log = log .. 'clear' end\n"
                      "function T.onDraw() log = log .. 'draw' end\n"
                      "function T.onUpdate(dt) log = log .. 'update' .. tostring(dt) end\n"
                      "function T.onEventSystem(e) seen = e return passSystem end\n"
                      "function T.onEventGUI(e) seen = e return passGUI end\n"),
                  "");
    }
    // Reads the log and empties it, so each expectation covers only the hooks called since the
    // previous read.
    std::string log() {
        std::string value = globalString("log");
        EXPECT_EQ(run("log = ''"), "");
        return value;
    }
};

TEST_F(ScriptedStates, ChunkHooksCallTheTableAndReportTheStatus) {
    TestState state(&game, "T");
    // A marker left on the Lua stack. The later checks for a height of 1 show that the hooks
    // neither leave values behind nor pop what belongs to their caller, even after errors.
    lua_pushinteger(L, 1);
    EXPECT_EQ(state.onInit(3), 0);
    EXPECT_EQ(state.onDraw(), 0);
    state.onClear();
    // dt goes into the chunk with six decimal places.
    state.onUpdate(1.0f / 3.0f);
    EXPECT_EQ(log(), "init3drawclearupdate0.333333");
    state.onUpdate(0.016f);
    // Here the six decimals are 0.016000, which Lua parses as a number and prints back without the
    // trailing zeros.
    EXPECT_EQ(log(), "update0.016");

    // Two ways to fail at run time: a function that raises an error, and a call to a field that is
    // nil. Both give LUA_ERRRUN.
    ASSERT_EQ(run("function T.onInit(n) error('init fails') end T.onDraw = nil"), "");
    EXPECT_EQ(state.onInit(0), LUA_ERRRUN);
    EXPECT_EQ(state.onDraw(), LUA_ERRRUN);
    EXPECT_EQ(lua_gettop(L), 1);

    TestState missing(&game, "Nowhere");
    std::string out = captureStdout([&] {
        EXPECT_NE(missing.onInit(1), 0);
        missing.onClear();
        missing.onUpdate(1);
    });
    EXPECT_EQ(out, "") << "chunk hooks drop their errors";
    EXPECT_EQ(lua_gettop(L), 1);

    // A null table name differs from a missing table: nothing is called and the status is 0, not
    // an error.
    TestState none(&game, nullptr);
    EXPECT_EQ(none.onInit(1), 0);
    EXPECT_EQ(none.onDraw(), 0);
    EXPECT_EQ(log(), "");
}

TEST_F(ScriptedStates, EventHooksPassOnOnlyOnATrueResult) {
    TestState state(&game, "T");
    struct Case {
        const char* result;
        bool passes;
    };
    // Lua truthiness decides: only false and nil consume the event, so the number 1 passes it on
    // just as true does.
    const Case cases[] = {{"true", true}, {"false", false}, {"nil", false}, {"1", true}};
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("passSystem = ") + c.result + " passGUI = " + c.result), "");
        EXPECT_EQ(state.onEventSystem(keyPressed(sf::Keyboard::A)), c.passes) << c.result;
        EXPECT_EQ(state.onEventGUI(gui::Event{gui::EVENT_TIMER, nullptr, 5}), c.passes) << c.result;
    }
    // The GUI hook ran last in the loop, so seen holds the timer event with its type as a plain
    // number and 5 as the first parameter.
    EXPECT_TRUE(check("seen.type == 16 and seen.param1 == 5"));
    state.onEventSystem(keyPressed(sf::Keyboard::B));
    EXPECT_TRUE(check("seen.type == 5 and seen.key.code == 1"));

    // A handler that returns nothing consumes.
    ASSERT_EQ(run("function T.onEventGUI(e) end"), "");
    EXPECT_FALSE(state.onEventGUI(gui::Event{}));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptedStates, EventHooksWithoutAHandlerPrintOneLineAndPassOn) {
    struct Case {
        const char* what;
        const char* setup;
        const char* table;
    };
    // The setups build on each other in one Lua state: the second case removes the handlers from T
    // and the third defines them again, this time raising errors.
    const Case cases[] = {
        {"no table", "", "Nowhere"},
        {"no function", "T.onEventSystem = nil T.onEventGUI = nil", "T"},
        {"a failing handler", "function T.onEventSystem() error('x') end function T.onEventGUI() error('y') end", "T"},
        {"a table whose lookup fails", "Odd = setmetatable({}, {__index = function() error('no lookups') end})", "Odd"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.setup), "");
        TestState state(&game, c.table);
        // Both start as false, so a true afterwards can only have come from the hooks.
        bool system = false;
        bool guiPass = false;
        std::string out = captureStdout([&] {
            system = state.onEventSystem(keyPressed(sf::Keyboard::A));
            guiPass = state.onEventGUI(gui::Event{});
        });
        EXPECT_TRUE(system && guiPass) << c.what;
        // One line for each of the two hooks called.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << c.what << ": " << out;
        EXPECT_EQ(lua_gettop(L), 0) << c.what;
    }
    TestState none(&game, nullptr);
    EXPECT_TRUE(none.onEventSystem(keyPressed(sf::Keyboard::A)));
    EXPECT_TRUE(none.onEventGUI(gui::Event{}));
}

// SFML 2 reports one vertical wheel step as both MouseWheelMoved and MouseWheelScrolled.
// Forwarding both would make a script act twice, so only the Moved report reaches the table.
TEST_F(ScriptedStates, TheSecondReportOfAWheelStepNeverReachesTheScript) {
    TestState state(&game, "T");
    // With passSystem false the handler would consume the event, so a true result shows that the
    // hook answered without calling it.
    ASSERT_EQ(run("passSystem = false seen = nil"), "");
    sf::Event wheel{};
    wheel.type = sf::Event::MouseWheelScrolled;
    EXPECT_TRUE(state.onEventSystem(wheel));
    EXPECT_TRUE(check("seen == nil"));
    wheel.type = sf::Event::MouseWheelMoved;
    EXPECT_FALSE(state.onEventSystem(wheel));
    EXPECT_TRUE(check("seen.type == 7"));
}

TEST_F(ScriptedStates, DialogScreen) {
    // The handlers return the opposite of what the screen is expected to answer, and they log, so
    // a forwarded event would show up in both the result and the log.
    ASSERT_EQ(run("DialogManager = {}\n"
                  "function DialogManager.onClear() log = log .. 'clear' end\n"
                  "function DialogManager.onEventSystem() log = log .. 'script' return true end\n"
                  "function DialogManager.onEventGUI() log = log .. 'script' return false end\n"),
              "");
    game::DialogScreen screen(&game);
    EXPECT_FALSE(screen.onEventSystem(keyPressed(sf::Keyboard::Escape)));
    EXPECT_EQ(log(), "clear");
    sf::Event released{};
    released.type = sf::Event::KeyReleased;
    released.key.code = sf::Keyboard::Escape;
    EXPECT_TRUE(screen.onEventSystem(released));
    EXPECT_TRUE(screen.onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, nullptr, -1}));
    EXPECT_EQ(log(), "") << "the script's own event handlers are not called";

    // When the transition named end_dialog has covered the screen, the state moves from dialog to
    // town.
    game.state = game::STATE_DIALOG;
    EXPECT_TRUE(screen.onEventGUI(gui::Event{gui::EVENT_TRANSITION_COVERED, nullptr, game::hash("end_dialog")}));
    EXPECT_EQ(game.state, game::STATE_TOWN);

    // The key reaches the table as a value, whatever characters it holds.
    const char* key = "town1\"] os.exit() --";
    screen.setDialogKey(key);
    // Copies the field into a global because globalString looks up a plain global name.
    ASSERT_EQ(run("current = DialogManager.CurrentDialogKey"), "");
    EXPECT_EQ(globalString("current"), key);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptedStates, JInAConversationTogglesTheJournalAndPassesTheKeyOn) {
    ASSERT_EQ(run("DialogManager = {}\n"
                  "function DialogManager.onEventSystem() log = log .. 'script' return false end\n"
                  "Journal = {}\n"
                  "function Journal.toggle() log = log .. 'journal' end\n"),
              "");
    game.gui = new game::GUI(game.interfaceHost());
    game.state = game::STATE_DIALOG;
    game::DialogScreen screen(&game);
    EXPECT_TRUE(screen.onEventSystem(keyPressed(sf::Keyboard::J)));
    EXPECT_EQ(log(), "journal");
    // The log was emptied by the read above, so a second journal entry must come from this press.
    EXPECT_TRUE(screen.onEventSystem(keyPressed(sf::Keyboard::J)));
    EXPECT_EQ(log(), "journal") << "each press toggles once";
    sf::Event released{};
    released.type = sf::Event::KeyReleased;
    released.key.code = sf::Keyboard::J;
    EXPECT_TRUE(screen.onEventSystem(released));
    EXPECT_TRUE(screen.onEventSystem(keyPressed(sf::Keyboard::K)));
    EXPECT_EQ(log(), "") << "only a pressed J toggles, and the script's handler is not called";
    EXPECT_EQ(lua_gettop(L), 0);
}

// Type and id must both match: the cases below change one at a time, and either change lets the
// event pass.
TEST_F(ScriptedStates, GlobalStateConsumesOnlyTheNewLocationTimer) {
    game::GlobalState global(&game);
    EXPECT_FALSE(global.onEventGUI(gui::Event{gui::EVENT_TIMER, nullptr, game::hash("CloseNewLocWnd")}));
    EXPECT_TRUE(global.onEventGUI(gui::Event{gui::EVENT_TIMER, nullptr, game::hash("other")}));
    EXPECT_TRUE(global.onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, nullptr, game::hash("CloseNewLocWnd")}));
    EXPECT_TRUE(global.onEventSystem(keyPressed(sf::Keyboard::Escape)));
}

TEST_F(ScriptedStates, MiniGameForwardsToItsTable) {
    // onClear raises an error on purpose: the test expects it to be dropped with the stack left
    // level.
    ASSERT_EQ(run("MinigameFire = {}\n"
                  "function MinigameFire.onInit(n) log = log .. 'fire' .. n end\n"
                  "function MinigameFire.onClear() error('clear fails') end\n"),
              "");
    game::MinigameFire fire(&game);
    EXPECT_STREQ(fire.tableName, "MinigameFire");
    EXPECT_EQ(fire.onInit(0), 0);
    fire.onClear();
    EXPECT_EQ(log(), "fire0");
    EXPECT_EQ(lua_gettop(L), 0);
}

// Only that events pass on; what its keys do to the test record is DebugScreenTest's.
TEST_F(ScriptedStates, DebugScreenPassesEverythingOn) {
    game::DebugScreen debug(&game);
    debug.prepare();
    sf::Event released{};
    released.type = sf::Event::KeyReleased;
    released.key.code = sf::Keyboard::H;
    EXPECT_TRUE(debug.onEventSystem(released));
    EXPECT_TRUE(debug.onEventGUI(gui::Event{}));
}

TEST(CreateLuaState, RestartsAnOpenMiniGame) {
    testsupport::TempDir dir;
    // starts counts the script's runs within one Lua state, and fireStarted records the argument
    // given to onInit.
    dir.write("data/scripts/startup.lua",
              "starts = (starts or 0) + 1\n"
              "MinigameFire = {onInit = function(n) fireStarted = n end}\n");
    testsupport::WorkingDirectory cwd(dir.path());
    game::Game game;
    game.luaHandler = new ScriptHost(&game);
    captureStdout([&] { game.createLuaState(); });
    game::MinigameFire fire(&game);
    // With a mini game set, the next createLuaState has to call its onInit again, since the new
    // state knows nothing of the earlier start.
    game.miniGame = &fire;
    captureStdout([&] { game.createLuaState(); });
    // fire is declared after game and so destroyed first; clearing the pointer keeps game from
    // holding a dead object.
    game.miniGame = nullptr;
    lua_getglobal(game.luaState, "fireStarted");
    EXPECT_EQ(lua_tointeger(game.luaState, -1), 0);
    // lua_tointeger also gives 0 for nil, so this check is what proves onInit ran and was passed
    // 0.
    EXPECT_TRUE(lua_isnumber(game.luaState, -1));
    lua_getglobal(game.luaState, "starts");
    EXPECT_EQ(lua_tointeger(game.luaState, -1), 1) << "a fresh state each time";
    lua_pop(game.luaState, 2);
}

} // namespace
