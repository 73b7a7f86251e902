// The shipped quest scripts through the real script host: the givers, the quest variables the
// game reads, the events that move quests on, and the journal book that shows them.
#include <string>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/persistence/VarStore.h"
#include "gui/controls/Button.h"
#include "gui/Widget.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "script/ScriptHost.h"
#include "story/Journal.h"
#include "towns/Town.h"
#include "ui/GUI.h"

namespace questscripts {

using namespace game;
using testsupport::captureStdout;

// Runs the shipped Lua quest scripts in a headless game and watches what they do. The tests
// dispatch events through the script host or run a line of Lua, then read the quest variables, the
// printed notices and the journal's widgets. The constructor sets the context, texts, screen size,
// state and town before createLuaState, so the scripts start in a finished game. Town index 9999
// stands for being between towns, so no quest begins until a test names a town.
class QuestScripts : public ::testing::Test {
protected:
    QuestScripts() {
        context.set(&g);
        g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr);
        g.gui->screenSizeWithoutWindow = sf::Vector2u(800, 600);
        g.state = STATE_TOWN;
        g.townState->townIndex = 9999;
        output = captureStdout([&] { g.createLuaState(); });
    }

    // Returns the error text, or an empty string when the code ran; whatever it printed is left in
    // output.
    std::string run(const std::string& code) {
        std::string error;
        output = captureStdout([&] {
            // The message lies on top of the Lua stack, so it is copied out before the stack is
            // cleared.
            if (g.luaHandler->doString(code.c_str(), false) != LUA_OK) error = lua_tostring(g.luaState, -1);
            lua_settop(g.luaState, 0);
        });
        return error;
    }
    // The tests read 0 as not begun, 1 as under way and 2 as completed.
    int questState(const char* id) { return g.varStore->getInt(std::string("quest_") + id); }
    void addMembers(int count) {
        captureStdout([&] {
            for (int i = 0; i < count; ++i) g.party->addMember(ADD_MEMBER_RANDOM);
        });
    }
    // A step of the party, as exploration reports it to scripts.
    void step() {
        captureStdout([&] { g.luaHandler->dispatchPartyMoved(1, 1, 2, 1); });
    }
    gui::Widget* journalWidget(const char* name) {
        return g.gui->getRootWidget(GUI_ROOT_JOURNAL)->getWidgetWithID(hash(name), true);
    }
    // Returns what the journal answers: true when the key goes on to the game state, false when
    // the journal has used it up.
    bool escape() {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = sf::Keyboard::Escape;
        bool passed = true;
        output = captureStdout([&] { passed = g.journal->onEventSystem(event); });
        return passed;
    }

    // Members are built in this order before the constructor's body runs, so the working directory
    // is already the source tree when the scripts load. They are destroyed in reverse, so the
    // context scope ends before the game it was given.
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    testsupport::GlobalContextScope context;
    testsupport::WorkingDirectory cwd{testsupport::sourceDir()};
    std::string output;
};

TEST_F(QuestScripts, TheManagerListensToSeasonsSightingsStepsAndNewMembers) {
    // Each of these event lists must hold exactly one listener; a second would run the quests
    // twice for one event.
    for (int list : {1, 6, 7, 8}) EXPECT_EQ(g.luaHandler->delegates[list].size(), 1u) << list;
}

TEST_F(QuestScripts, NothingBeginsBeforeTheFirstMemberOrOutsideATown) {
    // The two conditions are tried one at a time: first a town without a member, then a member
    // without a town.
    g.townState->townIndex = 2;
    step();
    EXPECT_FALSE(g.varStore->getBool("rs_campsite")) << "no member yet";
    addMembers(1);
    g.townState->townIndex = 9999;
    step();
    EXPECT_FALSE(g.varStore->getBool("rs_campsite")) << "between towns";
    // A new game keeps the town index of the game before through the story and the tutorial.
    g.townState->townIndex = 0;
    // The town index is valid and a member is present here, so it is the game state alone that
    // holds the quests back.
    for (int state : {STATE_STORY, STATE_TUTORIAL, STATE_EXPLORATION}) {
        g.state = state;
        step();
        EXPECT_FALSE(g.varStore->getBool("rs_campsite")) << "in state " << state;
    }
    EXPECT_EQ(questState("returnsafely"), 0);
}

// The variables the game's own code reads, each set by the quests as they run.
TEST_F(QuestScripts, TheQuestsSetTheVariablesTheGameReads) {
    addMembers(1);
    g.townState->townIndex = 2;
    step();
    EXPECT_EQ(questState("returnsafely"), 1);
    EXPECT_TRUE(g.varStore->getBool("rs_campsite")) << "the castaways wait: the fleet lands only in towns";
    EXPECT_FALSE(g.varStore->getBool("q_returnsafely_complete"));
    EXPECT_FALSE(g.varStore->getBool("q_spicerun_accepted")) << "the trader waits for the castaways";

    // Two more make three members, which leaves the ship as the one condition still open.
    addMembers(2);
    step();
    EXPECT_EQ(questState("returnsafely"), 1) << "three members but no ship";
    Ship* ship = nullptr;
    captureStdout([&] { ship = g.party->createShip(); });
    // createShip hands back the ship, and the test itself puts it among the party's vessels.
    g.party->vessels.push_back(ship);
    step();
    EXPECT_EQ(questState("returnsafely"), 2);
    EXPECT_TRUE(g.varStore->getBool("q_returnsafely_complete"));

    // The second quest depends on the first being complete, so it is looked for after one further
    // step.
    step();
    EXPECT_EQ(questState("spicerun"), 1);
    EXPECT_TRUE(g.varStore->getBool("q_spicerun_accepted"));
}

// The party meets the castaways' task when it arrives in a town, before anything else happens.
TEST_F(QuestScripts, ArrivingInATownBeginsTheCastawaysTask) {
    addMembers(1);
    g.townState->townIndex = 2;
    // Calls the script's arrival handler directly; the empty string means that it raised no error.
    EXPECT_EQ(run("Town.onInit(-2)"), "");
    EXPECT_EQ(questState("returnsafely"), 1);
    EXPECT_NE(output.find("Quest returnsafely: quest_started_msg"), std::string::npos) << output;
}

// A quest is never begun and done by one event: when the third member joins a party that has a
// ship and has not yet been given the task, the task begins, and it is done only at the next
// event, each with its own notice.
TEST_F(QuestScripts, ATaskBegunByAnEventEndsNoSoonerThanTheNextOne) {
    // Members and ship are added while the town index is still 9999, so the task cannot begin
    // before the event under test.
    addMembers(3);
    Ship* ship = nullptr;
    captureStdout([&] { ship = g.party->createShip(); });
    g.party->vessels.push_back(ship);
    g.townState->townIndex = 2;
    output = captureStdout([&] { g.luaHandler->dispatchPartyMemberChanged(g.party->members.back(), true); });
    EXPECT_EQ(questState("returnsafely"), 1);
    EXPECT_NE(output.find("quest_started_msg"), std::string::npos) << output;
    EXPECT_EQ(output.find("quest_completed_msg"), std::string::npos) << output;

    // The event that completes the task is of another kind from the one that began it, so
    // completion is not tied to a member joining.
    output = captureStdout([&] { g.luaHandler->dispatchSeasonChanged(1, 1500); });
    EXPECT_EQ(questState("returnsafely"), 2);
    EXPECT_NE(output.find("Quest returnsafely: quest_completed_msg"), std::string::npos) << output;
}

// --- The journal -------------------------------------------------------------------------------

TEST_F(QuestScripts, TheJournalOpensInItsOwnRootAndEscapeClosesIt) {
    EXPECT_FALSE(g.journal->isActive());
    EXPECT_TRUE(escape()) << "closed: Escape goes on to the state";

    captureStdout([&] { g.gui->toggleJournal(); });
    ASSERT_TRUE(g.journal->isActive());
    EXPECT_NE(journalWidget("journalWnd"), nullptr);
    EXPECT_NE(journalWidget("closeJournal"), nullptr);
    // Asking for root -1 gives the journal's root while the book is open.
    EXPECT_EQ(g.gui->getRootWidget(-1), g.gui->getRootWidget(GUI_ROOT_JOURNAL));

    EXPECT_FALSE(escape()) << "open: Escape closes it and goes no further";
    EXPECT_FALSE(g.journal->isActive());
    // Once closed, the journal lets GUI events through, just as it does with Escape.
    EXPECT_TRUE(g.journal->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, nullptr, -1}));
    // The calls into Lua must leave the stack empty, or values would pile up with each one.
    EXPECT_EQ(lua_gettop(g.luaState), 0);
}

TEST_F(QuestScripts, TheJournalShowsTheQuestsBegun) {
    addMembers(1);
    g.townState->townIndex = 2;
    captureStdout([&] { g.gui->toggleJournal(); });
    ASSERT_TRUE(g.journal->isActive());
    EXPECT_EQ(questState("returnsafely"), 1) << "opening the book asks the givers first";
    EXPECT_NE(journalWidget("journalQuest_returnsafely"), nullptr);
    // The second quest has not begun, so the book has no entry for it.
    EXPECT_EQ(journalWidget("journalQuest_spicerun"), nullptr);

    // Every tab builds its page; the close button closes the book.
    for (const char* tab : {"journalTab_objectives", "journalTab_statistics", "journalTab_symbols", "journalTab_quests"}) {
        gui::Widget* button = journalWidget(tab);
        ASSERT_NE(button, nullptr) << tab;
        output = captureStdout([&] { static_cast<gui::Button*>(button)->click(); });
        EXPECT_TRUE(g.journal->isActive()) << tab << ": " << output;
        // Leaving off the first letter lets one search match both "Error" and "error".
        EXPECT_EQ(output.find("rror"), std::string::npos) << tab << ": " << output;
    }
    gui::Widget* close = journalWidget("closeJournal");
    ASSERT_NE(close, nullptr);
    captureStdout([&] { static_cast<gui::Button*>(close)->click(); });
    EXPECT_FALSE(g.journal->isActive());
}

TEST_F(QuestScripts, InTheTutorialAnOpenJournalSwallowsEscapeAndStays) {
    ASSERT_EQ(run("Journal.open()"), "");
    g.state = STATE_TUTORIAL;
    // False means that the key was used up, although the book stays open in this state.
    EXPECT_FALSE(escape());
    EXPECT_TRUE(g.journal->isActive());
    g.state = STATE_TOWN;
}

TEST_F(QuestScripts, AJournalScriptThatFailsCountsAsClosed) {
    // The three scripts cover an isActive that raises an error, one that returns nil, and no
    // Journal table at all.
    const char* scripts[] = {"Journal = {isActive = function() error('broken') end}",
                             "Journal = {isActive = function() return nil end}", "Journal = nil"};
    for (const char* script : scripts) {
        ASSERT_EQ(run(script), "") << script;
        // Asking three times shows that the answer stays the same after a failure.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.journal->isActive()) << script;
        EXPECT_TRUE(escape()) << script;
        // Neither the failed calls nor the key may leave an error message behind on the Lua stack.
        EXPECT_EQ(lua_gettop(g.luaState), 0) << script;
    }
}

} // namespace questscripts
