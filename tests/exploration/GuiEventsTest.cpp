// The controller's answers to GUI events of the item popup's list, the sailing windows'
// destination list, the fire window's choose button, the "found1" panel and the transitions
// they start. Rows past the end do nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorationWindowsFixture.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/windows/InventoryWindow.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "towns/harbour/Travel.h"
#include "ui/GUI.h"

namespace {
namespace guieventstest {

using namespace game;

// Notes the callback id of each transition instead of playing it. Nothing therefore reports a
// screen as covered, and the tests send EVENT_TRANSITION_COVERED themselves to run the second
// half.
struct RecordingGui : GUI {
    using GUI::GUI;
    std::vector<int32_t> transitions;
    int closedAll = 0;
    void doScreenTransition(int, float, int callbackId, float, float) override { transitions.push_back(callbackId); }
    void closeAllWindows() override { ++closedAll; }
};

// Stands in for the steps that would leave the controller: running an item action and leaving
// exploration. The tests choose the action's result and read back what was asked for.
struct RecordingLogic : Logic {
    using Logic::Logic;
    std::vector<int32_t> ran; // codes of the item actions, with the selection at the time
    std::vector<int32_t> selectionWhileRunning;
    int result = 1;
    std::vector<bool> exits; // toSea of each exit
    // The selection has to be noted during the call, because the controller puts the old one back
    // afterwards and a later look would miss the change.
    int handleItemAction(const gui::ListDataItem* row) override {
        ran.push_back(row->iValue1);
        selectionWhileRunning.push_back(game->party->getSelectedPlayer()->inventory->selectedIndex);
        return result;
    }
    void exitExplorationMode(bool toSea) override { exits.push_back(toSea); }
};

class GuiEventsTest : public testsupport::ExplorationWindowsTest<RecordingLogic, RecordingGui> {
protected:
    GuiEventsTest() : ExplorationWindowsTest({"master_inv.gui"}) {}

    Player* member = nullptr;

    void SetUp() override {
        ExplorationWindowsTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a half-built world.
        if (HasFatalFailure()) return;
        member = g.party->addMember(0);
        // Strength decides how much the member can carry; the amount window test counts on this
        // value.
        member->params->attributes[ATTRIBUTE_STRENGTH] = 5;
    }
    // Hands the event straight to the controller, without a real click or selection, and returns
    // the controller's answer.
    bool send(int type, gui::Widget* source, int param) { return logic->onEventGUI(gui::Event{type, source, param}); }
    // A window of the current root with a list of rows (iValue1 each) under the name given.
    gui::List* windowWithList(const char* window, const char* list, std::vector<int32_t> codes) {
        // The window gets its id from its name and the list becomes its child, so callers receive
        // the list and reach the window through its parent.
        gui::Window* shown = gui->createWindow(sf::IntRect(0, 0, 200, 100), 0, "", hash(window));
        gui::List* rows = gui->createList(0, 0, 100, 4, nullptr, 0);
        rows->id = hash(list);
        for (int32_t code : codes) rows->getDataSource()->addItemIVal("row", code, 0);
        shown->addWidget(rows);
        root()->addWidget(shown);
        return rows;
    }
};

TEST_F(GuiEventsTest, ItemPopupRowsRunOnThePopupsItemAndRestoreTheSelection) {
    for (int i = 0; i < 3; ++i) member->inventory->addItem(createInventoryItem(3, 0, 0, 0.0, 100.0));
    logic->toggleInventoryWindow();
    // popupItem is the inventory index the popup was opened for, row the line picked in it. The
    // list below has four rows with the codes -1, 11, 0 and 0, so row 1 runs code 11 and row 7 is
    // past the end; with three items in the inventory, index 5 names none.
    struct Case {
        const char* name;
        int32_t popupItem;
        int row;
        int result;
        std::vector<int32_t> ran;
        bool windowOpen;
    };
    const Case cases[] = {
        {"a row runs with the popup's item selected", 2, 1, 1, {11}, true},
        {"a row past the end runs nothing", 2, 7, 1, {}, true},
        {"a popup of an item gone runs nothing", 5, 1, 1, {}, true},
        {"bit 0x02 closes the inventory window", 1, 1, 3, {11}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call toggles, so it is made only when the window is shut; otherwise it would close
        // the window the row needs open.
        if (openWithId(hash("invWnd")).empty()) logic->toggleInventoryWindow();
        gui->updateAndDrawOn(nullptr, g.state);
        logic->ran.clear();
        logic->selectionWhileRunning.clear();
        logic->result = c.result;
        // No case has 0 as the popup's item, so finding 0 again afterwards proves that the
        // selection was restored and not just left on the popup's item.
        member->inventory->selectedIndex = 0;
        gui::List* list = windowWithList("popup", "itemActsList", {-1, 11, 0, 0});
        // The list carries the item's index with it; the controller selects that item for the
        // action whatever is selected in the inventory.
        list->userInts[0] = c.popupItem;
        logic->inventoryWindow.popup = list->parent;
        // The answer is true and the popup closes even where no action runs.
        EXPECT_TRUE(send(gui::EVENT_LIST_ITEM_SELECTED, list, c.row));
        EXPECT_EQ(logic->ran, c.ran);
        if (!c.ran.empty()) EXPECT_EQ(logic->selectionWhileRunning.front(), c.popupItem);
        EXPECT_EQ(member->inventory->selectedIndex, 0) << "the selection comes back";
        EXPECT_EQ(logic->inventoryWindow.popup, nullptr) << "the popup closes";
        EXPECT_TRUE(list->parent->pendingRemoval);
        EXPECT_EQ(!openWithId(hash("invWnd")).empty(), c.windowOpen);
    }
}

TEST_F(GuiEventsTest, ADestinationClosesTheSailingWindowsAndStartsTheTrip) {
    // The world holds a plain pointer to the travel screen and the test owns it, so the pointer is
    // cleared at the end, before the object goes.
    auto travel = std::make_unique<Travel>(&g);
    g.travelScreen = travel.get();
    // The rows hold town indices, not positions: row 1 means town 2. Row 2 holds 7, which is no
    // town, and row 3 does not exist.
    gui::List* list = windowWithList("sailTWnd", "townDests", {0, 2, 7});
    // A second sailing window with an empty list, there to show that one choice closes both
    // windows and not just the one clicked.
    gui::Widget* other = windowWithList("sailWnd", "dests", {})->parent;
    EXPECT_TRUE(send(gui::EVENT_LIST_ITEM_SELECTED, list, 1));
    EXPECT_TRUE(list->parent->pendingRemoval);
    EXPECT_TRUE(other->pendingRemoval);
    EXPECT_EQ(travel->destinationId, 2);
    EXPECT_EQ(travel->destinationName, translate(TownKeys[2]));
    EXPECT_EQ(travel->departureId, -1);
    EXPECT_EQ(gui->transitions, std::vector<int32_t>{hash("transBeginTravelToTown")});
    // No town of that index, or no row: no trip.
    for (int row : {2, 3}) {
        gui->transitions.clear();
        send(gui::EVENT_LIST_ITEM_SELECTED, windowWithList("sailTWnd", "townDests", {0, 2, 7}), row);
        EXPECT_TRUE(gui->transitions.empty()) << row;
    }
    // The town screen answers its own list.
    g.state = STATE_TOWN;
    gui->transitions.clear();
    // The same row 1 that started a trip above; the state alone makes the difference.
    send(gui::EVENT_LIST_ITEM_SELECTED, windowWithList("sailTWnd", "townDests", {0, 2, 7}), 1);
    EXPECT_TRUE(gui->transitions.empty());
    g.travelScreen = nullptr;
}

TEST_F(GuiEventsTest, TransitionsOfTheTripAndOfFound1) {
    // The panel "found1" slid out starts its transition; another panel does not.
    send(gui::EVENT_PANEL_SLID_OUT, nullptr, hash("other"));
    send(gui::EVENT_PANEL_SLID_OUT, nullptr, hash("found1"));
    // Two panels slid out but there is one entry, so "other" left no trace.
    EXPECT_EQ(gui->transitions, std::vector<int32_t>{hash("found1")});

    // Covered: the selected member boards the first vessel that puts to sea, passing over one
    // still in the yard, and the party leaves for the sea.
    Ship* yard = g.party->createShip();
    // The unfinished vessel stands first in the list, so taking simply the first one would fail.
    // The spare ship behind the right one shows that the search stops at the first that can sail.
    yard->state.flags = SHIP_UNDER_CONSTRUCTION;
    Ship* ship = g.party->createShip();
    Ship* second = g.party->createShip();
    g.party->vessels = {yard, ship, second};
    EXPECT_TRUE(send(gui::EVENT_TRANSITION_COVERED, nullptr, hash("found1")));
    EXPECT_EQ(member->params->vesselID, ship->id);
    EXPECT_TRUE(yard->aboard.empty()) << "nobody boards the vessel in the yard";
    EXPECT_EQ(logic->exits, std::vector<bool>{true});

    // The trip's covered screen leaves exploration for the travel screen.
    auto travel = std::make_unique<Travel>(&g);
    g.travelScreen = travel.get();
    logic->exits.clear();
    EXPECT_TRUE(send(gui::EVENT_TRANSITION_COVERED, nullptr, hash("transBeginTravelToTown")));
    // False is the exit that does not lead to sea, in contrast to "found1" above, where the party
    // goes aboard.
    EXPECT_EQ(logic->exits, std::vector<bool>{false});
    EXPECT_EQ(gui->closedAll, 1);
    EXPECT_EQ(g.state, STATE_TRAVEL);
    // The travel screen is about to be destroyed with the test, so the state leaves it before the
    // pointer is cleared.
    g.setState(STATE_EXPLORATION);
    g.travelScreen = nullptr;
}

TEST_F(GuiEventsTest, TheFireWindowsChooseButtonClosesItAndStartsTheGameOnlyForSticks) {
    // The case without sticks has to come first: it expects no mini-game, and one started by the
    // sticks would still be there.
    for (const bool sticks : {false, true}) {
        SCOPED_TRACE(sticks ? "sticks" : "another way");
        // Each row's value is the hash of a way to make fire, so the controller can tell sticks by
        // value and not by position.
        gui::List* options = windowWithList("fireWnd", "fireOptions", {hash("other"), hash("sticks")});
        options->selectRow(sticks ? 1 : 0);
        gui::Button* choose = gui->createButton("", sf::IntRect(0, 0, 10, 10), 156, 0);
        options->parent->addWidget(choose);
        EXPECT_TRUE(send(gui::EVENT_BUTTON_CLICKED, choose, 0));
        EXPECT_TRUE(options->parent->pendingRemoval);
        EXPECT_EQ(g.miniGame != nullptr, sticks);
    }
}

TEST_F(GuiEventsTest, AmountWindowStepsWithinItsLimitsAndPickupAllTakesEverything) {
    constexpr int kStone = 36, kWater = 24;
    // The member carries 21.95 units of weight at strength 5, none of it used.
    struct Case {
        // Button 131 adds half a unit and 132 takes half away. Going past the largest amount is
        // cut back: 1.0 + 0.5 becomes 1.2. Going past the limit is refused whole: water at 9.8
        // would reach 10.3 against a limit of 10, so it stays 9.8. At 400 the largest amount and
        // the limit both leave room, and the weight the member can carry stops it.
        const char* name;
        int32_t window;
        int type;
        double amount, largest, counted, limit;
        int32_t button;
        double expected;
    };
    const Case cases[] = {
        {"plus", 120, kStone, 1.0, 5.0, 0.0, 10.0, 131, 1.5},
        {"plus stops at the largest", 120, kStone, 1.0, 1.2, 0.0, 10.0, 131, 1.2},
        {"minus stops at 0", 120, kStone, 0.3, 5.0, 0.0, 10.0, 132, 0.0},
        {"too heavy for the limit", 120, kStone, 2.0, 5.0, 9.5, 10.0, 131, 2.0},
        {"water within the limit", 120, kWater, 1.0, 10.0, 0.0, 10.0, 131, 1.5},
        {"water less than half a unit below the limit", 120, kWater, 9.8, 20.0, 0.0, 10.0, 131, 9.8},
        {"water more than can be carried", 120, kWater, 400.0, 900.0, 0.0, 1000.0, 131, 400.0},
        {"water minus", 120, kWater, 0.3, 10.0, 0.0, 10.0, 132, 0.0},
        {"another window", 55, kStone, 1.0, 5.0, 0.0, 10.0, 131, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::Window* window = gui->createWindow(sf::IntRect(0, 0, 100, 60), 0, "", c.window);
        std::unique_ptr<InventoryItem> item(createInventoryItem(c.type, 0, 0, 0.0, 100.0));
        // The window borrows the item, which the unique_ptr frees at the end of the pass, after
        // the window has been deleted.
        window->userItem = item.get();
        window->userInts[0] = c.type;
        // The four slots are the window's whole state: the chosen amount, the largest amount, what
        // already counts toward the limit, and the limit. The buttons change the first.
        window->userDoubles[0] = c.amount;
        window->userDoubles[1] = c.largest;
        window->userDoubles[2] = c.counted;
        window->userDoubles[3] = c.limit;
        gui::Button* button = gui->createButton("", sf::IntRect(0, 0, 10, 10), c.button, 0);
        window->addWidget(button);
        send(gui::EVENT_BUTTON_CLICKED, button, 0);
        EXPECT_DOUBLE_EQ(window->userDoubles[0], c.expected);
        // The window was never added to a root, so the test has to delete it itself.
        delete window;
    }
    gui::Window* pickup = gui->createWindow(sf::IntRect(0, 0, 100, 60), 0, "", hash("ipickupWnd"));
    // The button copies this value into slot 0 in one go, with no half-unit steps: the amount goes
    // straight to 7.
    pickup->userDoubles[3] = 7.0;
    gui::Button* all = gui->createButton("", sf::IntRect(0, 0, 10, 10), hash("pickupAll"), 0);
    pickup->addWidget(all);
    send(gui::EVENT_BUTTON_CLICKED, all, 0);
    EXPECT_EQ(pickup->userDoubles[0], 7.0);
    delete pickup;
}

} // namespace guieventstest
} // namespace
