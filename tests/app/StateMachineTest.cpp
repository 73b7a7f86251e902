/*
 * Checks which receivers each game state installs for system and GUI events, and how an event then
 * travels along those lists. The first tests switch a headless game with setState and compare
 * systemReceivers and guiReceivers, order included, or log the work done on entering a state. The
 * dispatch tests swap in receivers that write their name to a shared log, send one event and
 * compare the log. Replacements must be made before setState, because the lists hold plain
 * pointers to the receivers.
 */
#include <gtest/gtest.h>

#include "Recorders.h"

using namespace game;
using testsupport::CallLog;
using testsupport::captureStdout;
using testsupport::HeadlessGame;
using testsupport::LoggingReceiver;

namespace {

// The parameter type converts pointers to different classes to their common base, so a call can
// mix them in one braced list. The call's parentheses also keep the commas from splitting a
// macro's arguments.
std::vector<SystemEventReceiver*> systemList(std::initializer_list<SystemEventReceiver*> items) { return items; }
std::vector<gui::EventReceiver*> guiList(std::initializer_list<gui::EventReceiver*> items) { return items; }

class StateMachineTest : public ::testing::Test {
protected:
    HeadlessGame headless;
    // Refers into headless, which therefore has to be declared first.
    Game& g = headless.game;
};

TEST_F(StateMachineTest, EachStateGetsItsReceiversAfterTheCommonOnes) {
    struct Case {
        int state;
        std::vector<SystemEventReceiver*> system; // after global state, journal, GUI
        std::vector<gui::EventReceiver*> gui;     // after global state, journal
    };
    // The receiver pointers are read once, before the first switch, so the table relies on
    // setState keeping the same objects. The rows for 14 and -3 expect an unknown number to be
    // stored as the state, with the common receivers only.
    const std::vector<Case> cases = {
        {STATE_MAIN_MENU, systemList({g.mainMenu}), guiList({g.mainMenu, g.townState})},
        {STATE_EXPLORATION, systemList({g.world, g.screens, g.logic}), guiList({g.world, g.screens, g.logic})},
        {STATE_TOWN, systemList({g.world, g.townState, g.logic}), guiList({g.world, g.townState, g.logic})},
        {STATE_OVERWORLD, systemList({g.overworld, g.logic}), guiList({g.overworld, g.logic})},
        {STATE_WORLD_MAP, systemList({g.worldMap}), guiList({g.worldMap})},
        {STATE_TUTORIAL, systemList({g.world, g.tutorial, g.screens, g.logic}),
         guiList({g.world, g.tutorial, g.screens, g.logic})},
        {STATE_WORLD_GENERATION, systemList({g.mainMenu, g.logic}), guiList({g.mainMenu, g.logic})},
        {STATE_STORY, systemList({g.storybit}), guiList({g.storybit, g.townState})},
        {STATE_BATTLE, systemList({g.battle}), guiList({g.battle})},
        {STATE_TRAVEL, systemList({g.travelScreen}), guiList({g.travelScreen})},
        {STATE_DIALOG, systemList({g.dialogScreen}), guiList({g.dialogScreen})},
        {STATE_LOADING, {}, {}},
        {STATE_VILLAGE, systemList({g.villageScreen, g.logic}), guiList({g.villageScreen, g.logic})},
        {STATE_DEBUG, systemList({g.debugScreen}), guiList({g.debugScreen})},
        {14, {}, {}},
        {STATE_NONE, {}, {}},
        {-3, {}, {}},
    };
    // One game runs through all rows, so a receiver left over from the previous state would show
    // up as an extra entry.
    for (const Case& c : cases) {
        captureStdout([&] { g.setState(c.state); });
        // The GUI object belongs to the common part of the system list only. For STATE_TOWN that
        // makes six system receivers but five GUI receivers.
        std::vector<SystemEventReceiver*> system = systemList({g.globalState, g.journal, g.gui});
        system.insert(system.end(), c.system.begin(), c.system.end());
        std::vector<gui::EventReceiver*> guiReceivers = guiList({g.globalState, g.journal});
        guiReceivers.insert(guiReceivers.end(), c.gui.begin(), c.gui.end());
        EXPECT_EQ(g.state, c.state);
        EXPECT_EQ(g.systemReceivers, system) << "state " << c.state;
        EXPECT_EQ(g.guiReceivers, guiReceivers) << "state " << c.state;
    }
}

TEST_F(StateMachineTest, OpenOverlayIsThirdInBothLists) {
    // Set before the switch, so that the lists built for exploration can include it.
    g.miniGame = new MiniGameBase(&g);
    g.setState(STATE_EXPLORATION);
    EXPECT_EQ(g.systemReceivers, systemList({g.globalState, g.journal, g.miniGame, g.gui, g.world, g.screens, g.logic}));
    EXPECT_EQ(g.guiReceivers, guiList({g.globalState, g.journal, g.miniGame, g.world, g.screens, g.logic}));
}

TEST_F(StateMachineTest, GlobalStateIsRefusedAndChangesNothing) {
    g.setState(STATE_TOWN);
    // These are copies, not references; otherwise the comparison at the end would check each list
    // against itself.
    auto system = g.systemReceivers;
    auto guiReceivers = g.guiReceivers;
    std::string out = captureStdout([&] { g.setState(STATE_GLOBAL); });
    EXPECT_EQ(out, "STATE_GLOBAL is a special state, not to be set directly.\n");
    EXPECT_EQ(g.state, STATE_TOWN);
    EXPECT_EQ(g.systemReceivers, system);
    EXPECT_EQ(g.guiReceivers, guiReceivers);
}

// The entry work of the states that have some, in its place before or after the receivers.
TEST_F(StateMachineTest, EntryWorkRunsInOrder) {
    CallLog log;
    // The three local classes log how many system receivers are installed at the moment of the
    // call. A 3 means only the common ones are there, a 4 that the state's own receiver has been
    // added too.
    struct Menu : MainMenu {
        Menu(Game* g, CallLog* log) : MainMenu(g), log(log) {}
        void enterMainMenu() override { log->push_back("menu.enter " + std::to_string(game->systemReceivers.size())); }
        CallLog* log;
    };
    struct Map : WorldMap {
        // The base class is given only the interface host, so the game is kept separately to reach
        // its receiver list.
        Map(Game* g, CallLog* log) : WorldMap(g->interfaceHost()), owner(g), log(log) {}
        void buildSectorImages() override { log->push_back("map.build " + std::to_string(owner->systemReceivers.size())); }
        Game* owner;
        CallLog* log;
    };
    struct Trip : Travel {
        Trip(Game* g, CallLog* log) : Travel(g), game(g), log(log) {}
        void begin() override { log->push_back("travel.begin " + std::to_string(game->systemReceivers.size())); }
        Game* game;
        CallLog* log;
    };
    headless.replace(g.mainMenu, new Menu(&g, &log));
    headless.replace(g.worldMap, new Map(&g, &log));
    headless.replace(g.travelScreen, new Trip(&g, &log));
    headless.replace(g.gui, new testsupport::LoggingGUI(&g, &log));

    std::string out = captureStdout([&] {
        g.setState(STATE_MAIN_MENU);
        // Entering the state that is already active must repeat the whole entry work, not be
        // skipped as no change.
        g.setState(STATE_MAIN_MENU);
        g.setState(STATE_WORLD_MAP);
        g.setState(STATE_DEBUG);
        g.setState(STATE_TRAVEL);
    });
    // The main menu's reset runs in full each time, before its receivers are added; the
    // world map and travel entry run after theirs.
    // The town's reset closes all windows first.
    EXPECT_EQ(log, (CallLog{"gui.closeAllWindows", "gui.reset", "menu.enter 3", "gui.closeAllWindows", "gui.reset",
                            "menu.enter 3", "map.build 4", "travel.begin 4"}));
    EXPECT_EQ(out, "STATE_MAIN_MENU\nSTATE_MAIN_MENU\nChanging to pal 4\n");
}

class DispatchTest : public StateMachineTest {
protected:
    // The order matters: all replacements come first, then the switch puts them into the lists,
    // and clearing the log last removes what the entry itself wrote. Tests therefore start in the
    // main menu with an empty log.
    void SetUp() override {
        testsupport::logScriptDelegates(g, &log);
        headless.replace(g.gui, new testsupport::LoggingGUI(&g, &log));
        // The typed pointer is kept so that a test can give this receiver its own onSystem or
        // onGui reaction.
        global = headless.replace(g.globalState, new LoggingReceiver<GlobalState>(&g, "global", &log));
        journal = headless.replace(g.journal, new LoggingReceiver<Journal>(&g, "journal", &log));
        menu = headless.replace(g.mainMenu, new LoggingReceiver<MainMenu>(&g, "menu", &log));
        town = headless.replace(g.townState, new LoggingReceiver<Town>(&g, "town", &log));
        world = headless.replace(g.world, new LoggingReceiver<WorldInstance>(&g, "world", &log));
        screens = headless.replace(g.screens, new LoggingReceiver<Screens>(&g, "screens", &log));
        logic = headless.replace(g.logic, new LoggingReceiver<Logic>(&g, "logic", &log));
        captureStdout([&] { g.setState(STATE_MAIN_MENU); });
        log.clear();
    }

    CallLog log;
    LoggingReceiver<GlobalState>* global = nullptr;
    LoggingReceiver<Journal>* journal = nullptr;
    LoggingReceiver<MainMenu>* menu = nullptr;
    LoggingReceiver<Town>* town = nullptr;
    LoggingReceiver<WorldInstance>* world = nullptr;
    LoggingReceiver<Screens>* screens = nullptr;
    LoggingReceiver<Logic>* logic = nullptr;
    sf::Event key{};
};

TEST_F(DispatchTest, ReceiversInListOrderThenScripts) {
    g.dispatchSystemEvent(key);
    EXPECT_EQ(log, (CallLog{"global", "journal", "gui", "menu", "scripts"}));
    log.clear();
    g.dispatchGuiEvent(gui::Event{});
    EXPECT_EQ(log, (CallLog{"global:gui", "journal:gui", "menu:gui", "town:gui", "scripts:gui"}));
}

TEST_F(DispatchTest, FalseStopsTheReceiversButNotTheScripts) {
    // Returning false ends the round after the journal: the GUI and the menu are missing from the
    // log, while the global state has already been served.
    journal->onSystem = [] { return false; };
    journal->onGui = [] { return false; };
    g.dispatchSystemEvent(key);
    g.dispatchGuiEvent(gui::Event{});
    EXPECT_EQ(log, (CallLog{"global", "journal", "scripts", "global:gui", "journal:gui", "scripts:gui"}));
}

// A receiver that switches from the main menu to exploration: the positions after it are
// served from the exploration lists.
TEST_F(DispatchTest, StateSwitchDuringDeliveryGoesOnOverTheNewList) {
    // The switch happens at position 1. Delivery goes on at position 2 instead of starting over,
    // so nobody hears the event twice, and position 3 is now the world, not the menu.
    journal->onSystem = [&] {
        g.setState(STATE_EXPLORATION);
        return true;
    };
    g.dispatchSystemEvent(key);
    // Old list: global, journal, gui, menu. New list: global, journal, gui, world, screens, logic.
    EXPECT_EQ(log, (CallLog{"global", "journal", "gui", "world", "screens", "logic", "scripts"}));

    log.clear();
    // After the switch at position 1, position 2 is the overworld, which is not a logging receiver
    // and leaves no entry. Position 3 is the logic, the next name in the log.
    journal->onGui = [&] {
        g.setState(STATE_OVERWORLD);
        return true;
    };
    g.dispatchGuiEvent(gui::Event{});
    // Exploration list: global, journal, world... Overworld list: global, journal, overworld, logic.
    EXPECT_EQ(log, (CallLog{"global:gui", "journal:gui", "logic:gui", "scripts:gui"}));
}

TEST_F(DispatchTest, SwitchToAShorterListEndsTheDelivery) {
    captureStdout([&] { g.setState(STATE_EXPLORATION); });
    // The screens stand at position 4 of six. The loading list has only three entries, so position
    // 5 no longer exists and the logic is not reached.
    screens->onSystem = [&] {
        g.setState(STATE_LOADING);
        return true;
    };
    g.dispatchSystemEvent(key);
    EXPECT_EQ(log, (CallLog{"global", "journal", "gui", "world", "screens", "scripts"}));
}

TEST_F(DispatchTest, InStoryTheTownHearsGuiEventsOnly) {
    g.setState(STATE_STORY);
    g.dispatchSystemEvent(key);
    g.dispatchGuiEvent(gui::Event{});
    // Whole entries are compared, so "town" does not also count "town:gui".
    EXPECT_EQ(std::count(log.begin(), log.end(), "town"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "town:gui"), 1);
}

TEST_F(DispatchTest, InTownTheLogicHearsEventsAfterTheTown) {
    g.setState(STATE_TOWN);
    g.dispatchSystemEvent(key);
    // The log is not cleared after the switch, so this exact match also requires that entering the
    // town logs nothing.
    EXPECT_EQ(log, (CallLog{"global", "journal", "gui", "world", "town", "logic", "scripts"}));
}

} // namespace
