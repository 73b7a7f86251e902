// Game events reaching script handlers through the nine delegate lists.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

#include "ScriptFixture.h"
#include "gui/Event.h"
#include "script/EventNumbers.h"

namespace {

using testsupport::captureStdout;

// Registers small Lua functions with the script host, fires game events from C++ and checks which
// functions ran, in what order, and what event table they got. The Lua helper `handler` builds the
// functions; `add` registers them by pasting Lua source into a call, the host's dispatch functions
// run them, and `calls` hands the log back and empties it. Registrations pile up within a test
// until `clearDelegates`, so a later dispatch also reaches functions added earlier for the same
// list. The last test needs no script state and checks the event numbers alone.
class DelegateDispatch : public testsupport::ScriptFixture {
protected:
    // The owners A, B and C are three separate empty tables. An owner is recognised by table
    // identity, so equal contents do not make two owners the same.
    void SetUp() override {
        ScriptFixture::SetUp();
        // Handlers log "<name>" per call to `calls`; `last` keeps the last event table.
        ASSERT_EQ(run("calls = ''\n"
                      "H = LuaHandler(gLuaHandler)\n"
                      "function handler(name, result)\n"
                      "  return function(e) calls = calls .. name last = e return result end\n"
                      "end\n"
                      "A, B, C = {}, {}, {}\n"),
                  "");
    }

    // Both `owner` and `handlerCode` are Lua expressions evaluated when the chunk runs, so writing
    // `handler(...)` here makes a new closure per call. A failed ASSERT leaves just this helper;
    // the test that called it carries on.
    void add(const std::string& owner, int list, int param, const std::string& handlerCode) {
        ASSERT_EQ(run("H.registerDelegateCallbacks(" + owner + ", " + std::to_string(list) + ", " +
                      std::to_string(param) + ", " + handlerCode + ")"),
                  "");
    }

    // Resetting after reading makes every expectation cover just the dispatches since the previous
    // `calls()`.
    std::string calls() {
        std::string value = globalString("calls");
        EXPECT_EQ(run("calls = ''"), "");
        return value;
    }

    // The event starts from cleared data, so alt, control, shift and system are false unless a
    // test sets them afterwards.
    static sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key code) {
        sf::Event event{};
        event.type = type;
        event.key.code = code;
        return event;
    }
};

// Two owners share list 3 and the second handler consumes whatever reaches it. A log of "1"
// therefore means the first handler stopped the event, and "12" means it was passed on.
TEST_F(DelegateDispatch, HandlersRunInOrderUntilOneConsumes) {
    struct Case {
        const char* what;
        const char* first;
        const char* expected;
    };
    // Lua treats just nil and false as false, so a result of 0 consumes the event. The row with
    // the error logs its "1" before it fails, and the second handler must still run, which gives
    // "12".
    const Case cases[] = {
        {"a true result consumes", "handler('1', true)", "1"},
        {"a false result passes on", "handler('1', false)", "12"},
        {"no result passes on", "function(e) calls = calls .. '1' end", "12"},
        {"a non-boolean true value consumes", "handler('1', 0)", "1"},
        {"an error counts as not consumed", "function(e) calls = calls .. '1' error('first fails') end", "12"},
    };
    gui::Event event{gui::EVENT_BUTTON_CLICKED, nullptr, -1};
    for (const Case& c : cases) {
        // Without this the handlers of the previous row would still be registered and would log in
        // front of the new ones.
        host().clearDelegates();
        add("A", 3, 0, c.first);
        add("B", 3, 0, "handler('2', true)");
        // This number is a marker on the Lua stack. A dispatch must pop all it pushes, also when
        // the handler raises an error, so exactly this one value may remain afterwards.
        lua_pushinteger(L, 5);
        std::string out = captureStdout([&] { host().dispatchGuiEvent(event); });
        EXPECT_EQ(lua_gettop(L), 1) << c.what;
        lua_settop(L, 0);
        EXPECT_EQ(calls(), c.expected) << c.what;
        const bool failing = std::string(c.first).find("error") != std::string::npos || std::string(c.first) == "nil";
        // A handler that raises an error costs one printed line and nothing more; the rows that
        // end normally must print nothing.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), failing ? 1 : 0) << c.what << ": " << out;
    }
}

// A missing handler is caught at registration, as a Lua error naming the argument, and not later
// when an event arrives. No list may have gained an entry by then.
TEST_F(DelegateDispatch, AHandlerThatIsNoFunctionIsRefused) {
    EXPECT_NE(run("H.registerDelegateCallbacks(A, 3, 0, nil)").find("argument 4 (handler): function expected, got nil"),
              std::string::npos);
    for (const auto& list : host().delegates) EXPECT_TRUE(list.empty());
}

// In list 4 the param is a bit mask over the script event numbers: bit n lets number n through,
// and 0 lets all numbered events through. In lists 1, 6, 7 and 8 the nonzero params used here must
// keep their handlers silent for the events sent below. List 2 is fed by none of these dispatches,
// even with param 0.
TEST_F(DelegateDispatch, ParamFiltersAndTheSystemEventMask) {
    add("A", 4, 1 << 5, "handler('K', false)");        // key pressed only
    add("A", 4, (1 << 8) | (1 << 7), "handler('M', false)"); // mouse pressed and wheel
    add("A", 4, 0, "handler('*', false)");              // every event
    add("A", 1, 1, "handler('never', false)");
    add("A", 1, 0, "handler('S', false)");
    add("A", 6, 2, "handler('never', false)");
    add("A", 7, 3, "handler('never', false)");
    add("A", 8, 1, "handler('never', false)");
    add("A", 2, 0, "handler('never', false)");

    // A key press has number 5, so its bit is 32. The first mask is 32 and matches; the mouse mask
    // is 256 + 128 = 384 and does not. The log follows the order of registration.
    host().dispatchSystemEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
    EXPECT_EQ(calls(), "K*");
    // A key release has number 6, bit 64, which neither mask contains, so the handler with param 0
    // is left.
    host().dispatchSystemEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::A));
    EXPECT_EQ(calls(), "*");
    sf::Event press{};
    press.type = sf::Event::MouseButtonPressed; // SFML 2.5 numbers it 9, scripts 8
    // The mask is tested with the script number: 1 << 8 is in 384, whereas SFML's own 9 would give
    // 512 and miss the handler.
    host().dispatchSystemEvent(press);
    EXPECT_EQ(calls(), "M*");
    sf::Event wheel{};
    wheel.type = sf::Event::MouseWheelMoved;
    // This event has number 7, and bit 128 is part of the mouse mask.
    host().dispatchSystemEvent(wheel);
    EXPECT_EQ(calls(), "M*");
    wheel.type = sf::Event::MouseWheelScrolled; // the same wheel step again: scripts never see it
    host().dispatchSystemEvent(wheel);
    // The scrolled event has no script number, so even the handler with param 0 is passed over.
    EXPECT_EQ(calls(), "");

    // One event of each other kind is sent. Lists 0, 3 and 5 have no handlers in this test, and
    // the others hold filtered ones, so the season handler with param 0 is the one that answers.
    // Capturing keeps the host's own printing out of the test output.
    captureStdout([&] {
        host().dispatchSeasonChanged(2, 1501);
        host().dispatchLocationDiscovered("x", true);
        host().dispatchPartyMoved(0, 0, 1, 1);
        host().dispatchPartyMemberChanged(nullptr, true);
        host().dispatchButtonPressed(1, 142);
        host().dispatchViewportAnimationFinished(1);
        host().dispatchGuiEvent(gui::Event{});
    });
    EXPECT_EQ(calls(), "S");
}

// The handlers log an empty name and return false, because this test looks at `last` alone. Every
// dispatch that reaches a handler replaces `last`, so the checks have to follow their dispatch
// directly.
TEST_F(DelegateDispatch, EventTablesCarryTheirFields) {
    add("A", 0, 0, "handler('', false)");
    host().dispatchButtonPressed(124, 144);
    EXPECT_TRUE(check("last.id == 124 and last.button == 1"));
    // The second argument is translated before scripts see it: 142 becomes 0, 143 becomes 2 and,
    // as checked above, 144 becomes 1. Another number, such as 7, arrives unchanged.
    for (auto [buttonId, code] : {std::pair{142, 0}, std::pair{143, 2}, std::pair{7, 7}}) {
        host().dispatchButtonPressed(9, buttonId);
        EXPECT_EQ(run("code = last.button"), "");
        EXPECT_EQ(globalInt("code"), code) << buttonId;
    }

    add("A", 1, 0, "handler('', false)");
    host().dispatchSeasonChanged(3, 1502);
    EXPECT_TRUE(check("last.year == 1502 and last.season == 3"));

    add("A", 3, 0, "handler('', false)");
    // The address is all that counts here. It lets the test see that the pointer reaches the
    // script unchanged.
    int widget = 0;
    host().dispatchGuiEvent(gui::Event{gui::EVENT_TIMER, nullptr, 77});
    // A null source becomes nil, so the table has no `source` field at all.
    EXPECT_TRUE(check("last.type == 16 and last.param1 == 77 and last.source == nil"));
    host().dispatchGuiEvent(gui::Event{gui::EVENT_BUTTON_CLICKED, reinterpret_cast<gui::Widget*>(&widget), -1});
    setPointer("widget", &widget);
    EXPECT_TRUE(check("last.type == 1 and last.param1 == -1 and last.source == widget"));

    add("A", 4, 0, "handler('', false)");
    sf::Event key = keyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape);
    key.key.control = true;
    key.key.shift = true;
    host().dispatchSystemEvent(key);
    // The table holds a sub-table for its own kind of event and none for the others. A script can
    // therefore tell a key event from a mouse event by which field is present.
    EXPECT_TRUE(check("last.type == 6 and last.key.code == " + std::to_string(sf::Keyboard::Escape) +
                      " and last.key.alt == false and last.key.control == true and last.key.shift == true and "
                      "last.key.system == false and last.mouseButton == nil and last.mouseMove == nil"));
    sf::Event mouse{};
    mouse.type = sf::Event::MouseButtonReleased;
    mouse.mouseButton = {sf::Mouse::Right, 10, 20};
    host().dispatchSystemEvent(mouse);
    EXPECT_TRUE(check("last.type == 9 and last.mouseButton.button == 1 and last.mouseButton.x == 10 and "
                      "last.mouseButton.y == 20 and last.key == nil"));
    // SFML keeps the event data in a union, so writing `mouseMove` replaces the button data set
    // above. The type has to change along with it.
    mouse.type = sf::Event::MouseMoved;
    mouse.mouseMove = {30, 40};
    host().dispatchSystemEvent(mouse);
    EXPECT_TRUE(check("last.type == 10 and last.mouseMove.x == 30 and last.mouseMove.y == 40"));
    sf::Event closed{};
    closed.type = sf::Event::Closed;
    host().dispatchSystemEvent(closed);
    // The inner `next` yields the first key and the outer one asks for the key after it. For {type
    // = 0} that is nil, which proves that the table holds the type and nothing else.
    EXPECT_TRUE(check("last.type == 0 and next(last, next(last)) == nil"));

    add("A", 5, 0, "handler('', false)");
    host().dispatchViewportAnimationFinished(12);
    EXPECT_TRUE(check("last.id == 12"));

    add("A", 6, 0, "handler('', false)");
    host().dispatchLocationDiscovered("temple_3", false);
    EXPECT_TRUE(check("last.id == 'temple_3' and last.discovered == false"));

    add("A", 7, 0, "handler('', false)");
    host().dispatchPartyMoved(1, 2, 3, 4);
    EXPECT_TRUE(check("last.prevX == 1 and last.prevY == 2 and last.newX == 3 and last.newY == 4"));

    add("A", 8, 0, "handler('', false)");
    int member = 0;
    setPointer("member", &member);
    // This dispatch prints a line of its own. It is captured so that the exact text can be
    // compared and does not mix with the test output.
    std::string out = captureStdout(
        [&] { host().dispatchPartyMemberChanged(reinterpret_cast<game::Player*>(&member), true); });
    EXPECT_EQ(out, "type type = 6\n");
    EXPECT_TRUE(check("last.added == true and last.member == member"));
}

// A handler may change the list that is being walked. The three parts cover an entry removed
// during the walk, an entry added during it, and one function registered twice.
TEST_F(DelegateDispatch, RegistrationAndRemovalDuringDispatch) {
    // A handler that unregisters its own owner: the entry after it is skipped this time only.
    add("A", 3, 0, "function(e) calls = calls .. 'a' H.unregisterDelegateCallbacks(A) end");
    add("B", 3, 0, "handler('b', false)");
    add("C", 3, 0, "handler('c', false)");
    std::string out = captureStdout([&] { host().dispatchGuiEvent(gui::Event{}); });
    // When A removes itself, B moves from place 1 to place 0 and C to place 1. The walk goes on at
    // place 1, so it meets C and misses B.
    EXPECT_EQ(calls(), "ac");
    // The one line is the message about the removed entry.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // The list is now B and C and nobody changes it, so both run.
    host().dispatchGuiEvent(gui::Event{});
    EXPECT_EQ(calls(), "bc");

    // A handler appended during a dispatch runs in the same dispatch.
    host().clearDelegates();
    add("A", 3, 0, "function(e) calls = calls .. 'a' if not added then added = true "
                   "H.registerDelegateCallbacks(B, 3, 0, handler('n', false)) end end");
    // The list grows from one entry to two while the first is running. The walk has to look at the
    // current length and not at one taken at the start, or the new handler would wait for the next
    // event.
    host().dispatchGuiEvent(gui::Event{});
    EXPECT_EQ(calls(), "an");

    // The same handler twice is called twice.
    host().clearDelegates();
    // The function is kept in a global so that both registrations get the very same value; two
    // `handler(...)` expressions would make two different closures.
    ASSERT_EQ(run("twice = handler('t', false)"), "");
    add("A", 3, 0, "twice");
    add("A", 3, 0, "twice");
    host().dispatchGuiEvent(gui::Event{});
    EXPECT_EQ(calls(), "tt");
}

// Owner A has entries in two lists with an entry of B among them, so removal has to search all
// lists and leave other owners alone.
TEST_F(DelegateDispatch, UnregisteringRemovesEveryEntryOfTheOwnerAndReleasesIt) {
    add("A", 3, 0, "handler('a1', false)");
    add("A", 3, 0, "handler('a2', false)");
    add("B", 3, 0, "handler('b', false)");
    add("A", 5, 0, "handler('a3', false)");
    // Read before the removal, because the entry that holds the reference number is gone
    // afterwards.
    const int ref = host().delegates[3][0].functionRef;
    std::string out = captureStdout([&] { EXPECT_EQ(run("H.unregisterDelegateCallbacks(A)"), ""); });
    // The removal messages contain the address of the owner table. The expected text is built from
    // the same address: two lines for list 3, then one for list 5, in the order of the lists.
    lua_getglobal(L, "A");
    char expected[256];
    std::snprintf(expected, sizeof expected, "Remove delegate 3 for object %p\nRemove delegate 3 for object %p\n"
                  "Remove delegate 5 for object %p\n", lua_topointer(L, -1), lua_topointer(L, -1), lua_topointer(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(out, expected);
    ASSERT_EQ(host().delegates[3].size(), 1u);
    EXPECT_TRUE(host().delegates[5].empty());
    // The released reference no longer names the function.
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    // Lua may keep a free-list number in a released registry slot, so the value need not be nil.
    // What matters is that the function is no longer held there and can be collected.
    EXPECT_FALSE(lua_isfunction(L, -1));
    lua_pop(L, 1);

    // The new table owns nothing, since it is a different table from A and B. Unregistering an
    // unknown owner is no error, prints nothing and leaves B's handler working.
    out = captureStdout([&] { EXPECT_EQ(run("H.unregisterDelegateCallbacks({})"), ""); });
    EXPECT_EQ(out, "");
    host().dispatchGuiEvent(gui::Event{});
    EXPECT_EQ(calls(), "b");
}

// Valid list numbers run from 0 to 8, and both sides of the range are tried. Unlike a missing
// handler, a wrong list number raises no Lua error, or `add` would fail its own check; it costs
// one printed line per attempt.
TEST_F(DelegateDispatch, AListNumberOutsideTheNineIsRefused) {
    std::string out = captureStdout([&] {
        add("A", 9, 0, "handler('x', false)");
        add("A", -1, 0, "handler('x', false)");
    });
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    for (const auto& list : host().delegates) EXPECT_TRUE(list.empty());
}

TEST_F(DelegateDispatch, ClearingReleasesEveryReference) {
    add("A", 3, 0, "handler('a', false)");
    add("B", 7, 0, "handler('b', false)");
    // The two numbers are copied out first because clearing empties the lists that hold them. The
    // loop below then shows that both functions have left the registry, not merely the lists.
    const int refs[] = {host().delegates[3][0].functionRef, host().delegates[7][0].functionRef};
    host().clearDelegates();
    for (const auto& list : host().delegates) EXPECT_TRUE(list.empty());
    for (int ref : refs) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        EXPECT_FALSE(lua_isfunction(L, -1));
        lua_pop(L, 1);
    }
}

// Scripts have no number for the scrolled wheel event, which SFML 2.5 counts as 8. All later
// events are therefore one lower for scripts: button pressed is 9 in SFML and 8 here, sensor
// changed is 22 and 21. The value -1 marks an event that scripts do not get.
TEST(ScriptEventNumbers, FollowTheScriptsNumberingNotSfmls) {
    struct Case {
        sf::Event::EventType type;
        int number;
    };
    const Case cases[] = {
        {sf::Event::Closed, 0},           {sf::Event::TextEntered, 4},         {sf::Event::KeyPressed, 5},
        {sf::Event::KeyReleased, 6},      {sf::Event::MouseWheelMoved, 7},     {sf::Event::MouseWheelScrolled, -1},
        {sf::Event::MouseButtonPressed, 8}, {sf::Event::MouseButtonReleased, 9}, {sf::Event::MouseMoved, 10},
        {sf::Event::MouseEntered, 11},    {sf::Event::MouseLeft, 12},          {sf::Event::JoystickButtonPressed, 13},
        {sf::Event::JoystickDisconnected, 17}, {sf::Event::SensorChanged, 21},
    };
    for (const Case& c : cases) EXPECT_EQ(game::scriptEventTypeNumber(c.type), c.number) << c.type;
}

} // namespace
