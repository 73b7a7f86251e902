// The shipwright (builds, completions and their names, sail upgrades), the docks (views,
// crew, whole stacks, the cargo window's amounts and the 128-item limit) and the harbour menu.
#include <cstdlib>

#include "HarbourFixture.h"
#include "core/SharedTables.h"
#include "core/persistence/VarStore.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "world/WorldInstance.h"

namespace harbourtest {

// Runs the town's shipwright, docks and harbour menu against a party set up by hand, then reads
// the outcome back from the fleet, the supplies, the message keys and the widgets. The fixture
// opens windows through the town's own methods and looks their widgets up by name, id or group, so
// a window has to be open before its helpers can say anything about it. Several tests walk a table
// of cases on one town, so a round first resets the state it depends on; elsewhere later
// expectations build on what earlier steps left behind.
constexpr int kRope = 8, kAxe = 1, kBread = 26;

class HarbourYard : public HarbourFixture {
protected:
    // Town 1 is where the menu test expects the shipwright's button, and the goods the tests hand
    // out or count ashore are in supplies[1] to match. A test that changes townIndex has to think
    // of both.
    HarbourYard() { town->townIndex = 1; }
    // Tab 0 shows the build in progress, tab 1 the upgrades. The window has to be shown before the
    // update, which fills the chosen tab.
    void openYard(int tab = 0) {
        quietly([&] {
            town->showShipwrightWindow();
            town->updateShipwrightWindow(tab);
        });
    }
    gui::Widget* yard() { return window("shipwrightWnd"); }
    // A missing widget counts as not shown, so EXPECT_FALSE(shown(...)) holds for a hidden widget
    // and for one that does not exist.
    bool shown(const char* name) {
        gui::Widget* w = find(yard(), name);
        return w && w->visible;
    }
    std::string yardText(const char* name) {
        auto* t = find<gui::Text>(yard(), name);
        return t ? t->getText() : "<none>";
    }
    void seasonStep() { quietly([&] { town->advanceConstruction(); }); }
    gui::Widget* docks() { return window("harbourWnd"); }
    // Needs the docks window open, since docks() is dereferenced unchecked. The cast gives null
    // when the id belongs to something other than a list, and rows() does not test for that.
    gui::List* docksList(int id) { return dynamic_cast<gui::List*>(docks()->getWidgetWithID(id, false)); }
    int rows(int id) { return docksList(id)->getDataSource()->countItems(); }
    // The first child of the group answers for the whole group; a group without children counts as
    // hidden.
    bool groupShown(int group) {
        for (gui::Widget* w : docks()->children)
            if (w->group == group) return w->visible;
        return false;
    }
    // Looked up from the root by number, so it gives null once the window is gone. The tests use
    // that null to tell that a move needed no window or has closed it.
    gui::Widget* cargoWindow() { return g.gui->getRootWidget(-1)->getWidgetWithID(game::Town::kCargoWindowId, false); }
    void openDocks() { quietly([&] { town->showDocksWindow(); }); }
    // Clears the screen between cases, so that a later window() cannot find a window left by an
    // earlier round. The world's pinned widgets are let go first and one GUI update runs before
    // the root's children are removed; the world may be absent, hence the check.
    void closeAll() {
        quietly([&] {
            if (g.world) g.world->clearPinnedWidgets();
            g.gui->updateAndDrawOn(nullptr, g.state);
            g.gui->getRootWidget(-1)->removeChildren();
        });
    }
};

// Each case builds a fleet, tries to start a build and, where that works, follows the new ship
// through both seasons. Only a fleet of exactly one own vessel is refused; none, two, or any fleet
// here with the captain's ship may build.
TEST_F(HarbourYard, ABuildTakesTwoSeasonsAndTheCaptainLeavesForIt) {
    constexpr uint32_t kOwn = 0, kCaptain = game::SHIP_CHARTERED;
    struct Case {
        const char* what;
        std::vector<uint32_t> fleet; // the flags of each vessel, in list order
        bool captain;
        bool builds;
    };
    const Case cases[] = {
        {"no vessel", {}, false, true},
        {"one own vessel", {kOwn}, false, false},
        {"the captain's ship only", {kCaptain}, true, true},
        {"two vessels", {kOwn, kOwn}, false, true},
        // The captain charters to a party that has a ship: his goes last, and only his leaves.
        {"an own vessel and the captain's ship", {kOwn, kCaptain}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quietly([&] { g.party->clear(); });
        // keys() is compared as a whole list below, so messages of the previous round would make
        // this one fail.
        gui->messages.clear();
        town->supplies[1].clear();
        // The flag and the chartered vessel are set separately here and have to agree, because a
        // build is expected to end both together.
        g.varStore->setBool("durazi_hired", c.captain);
        std::vector<game::Ship*> own;
        game::Ship* captain = nullptr;
        for (uint32_t flags : c.fleet) {
            game::Ship* vessel = addVessel(flags);
            if (flags & game::SHIP_CHARTERED) captain = vessel;
            else own.push_back(vessel);
        }
        game::Player* member = addMember();
        game::Player* sailor = nullptr;
        if (captain) {
            captain->embark(member);
            // Bread lies only in the captain's hold and the axe only in an own hold. The counts in
            // the supplies therefore tell whose cargo was unloaded.
            give(captain->inventory, kBread, 12.0);
        }
        if (!own.empty()) {
            sailor = addMember();
            own.front()->embark(sailor);
            give(own.front()->inventory, kAxe, 1.0);
        }
        g.party->treasure = 5;
        openYard();
        quietly([&] { town->startShipConstruction(); });
        EXPECT_EQ(g.party->treasure, 5) << "a build costs nothing";
        if (!c.builds) {
            EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate("vessel_count_limit_text")});
            EXPECT_EQ(g.party->vessels.size(), c.fleet.size());
            continue;
        }
        // The own vessels stay, in their order, with their cargo and crew; the new one is last.
        const size_t expected = own.size() + 1;
        // The size alone proves little: with one own vessel and the captain's, the fleet has two
        // before and two after (one leaves, one is added). That is why the pointers are compared
        // too. It is an ASSERT because the loop below indexes the fleet.
        ASSERT_EQ(g.party->vessels.size(), expected);
        for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(g.party->vessels[i], own[i]) << i;
        if (sailor) {
            EXPECT_EQ(sailor->params->vesselID, own.front()->id);
            EXPECT_EQ(own.front()->inventory.countItemOfType(kAxe), 1.0);
        }
        game::Ship* built = g.party->vessels.back();
        EXPECT_EQ(built->state.flags, game::SHIP_UNDER_CONSTRUCTION);
        EXPECT_EQ(built->vesselType, 0);
        // The docks turn to the new vessel, which is last: index 0 when it is alone, index 2 after
        // two own vessels.
        EXPECT_EQ(town->docksVesselIndex, expected - 1);
        EXPECT_FALSE(g.party->hasCharteredShip(nullptr));
        if (c.captain) {
            EXPECT_FALSE(g.varStore->getBool("durazi_hired"));
            // A vesselID of -1 means ashore. The member must not keep the id of a ship that has
            // left the party.
            EXPECT_EQ(member->params->vesselID, -1);
            EXPECT_EQ(town->supplies[1].countItemOfType(kBread), 12.0);
            EXPECT_EQ(town->supplies[1].countItemOfType(kAxe), 0.0) << "the own hold stays aboard";
            EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate("dismiss_durazi_text")});
        }
        // Two seasons: "in 2 seasons" without the bar, then "next season" with it, then done.
        EXPECT_TRUE(shown("curBuildContainer"));
        EXPECT_EQ(yardText("buildTime"), "Ready in 2 seasons");
        EXPECT_FALSE(shown("progressBar50"));
        seasonStep();
        // The texts are read only after a refresh, so this checks what the window shows for the
        // remaining season, not whether the season step redraws it.
        town->updateShipwrightWindow(0);
        EXPECT_EQ(yardText("buildTime"), "Ready next season");
        EXPECT_TRUE(shown("progressBar50"));
        EXPECT_FALSE(window("buildComplWnd"));
        seasonStep();
        EXPECT_EQ(built->state.flags, 0u);
        EXPECT_NE(window("buildComplWnd"), nullptr);
        closeAll();
        // closeAll removes the completion window without going through its naming step, so the
        // flag that waits for the naming is put back by hand for the next case.
        town->ratsAfterNaming = false;
    }
}

// The captain's ship leaves with the build: its hold goes to the supplies, which save only their
// first 128 items, so a build whose unloading would not all be kept changes nothing.
TEST_F(HarbourYard, TheCaptainsCargoIsUnloadedOnlyWhenTheSuppliesKeepItAll) {
    struct Case {
        const char* what;
        int ropesInSupplies;
        bool breadInSupplies;
        int axesInHold;
        bool builds;
    };
    const int slots = game::Inventory::kSlotCount;
    // With 128 slots, "fills the last slots" is 125 ropes, one bread and two axes, exactly 128.
    // "Partly fits" is 126 + 1 + 2 = 129 and is refused as a whole. Bread joins a bread stack and
    // then needs no slot, so supplies of 127 ropes and bread still take it, but one axe more would
    // be item 129.
    const Case cases[] = {
        {"fits", 0, false, 2, true},
        {"fills the last slots", slots - 3, false, 2, true},
        {"joins the supplies' bread with full supplies", slots - 1, true, 0, true},
        {"partly fits", slots - 2, false, 2, false},
        {"full supplies", slots, false, 2, false},
        {"full supplies holding bread, axes in the hold", slots - 1, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quietly([&] { g.party->clear(); });
        gui->messages.clear();
        town->supplies[1].clear();
        // Ropes do not stack, so every call fills one slot; a single call with a larger amount
        // would not stand in for the loop.
        for (int i = 0; i < c.ropesInSupplies; ++i) give(town->supplies[1], kRope, 1.0);
        if (c.breadInSupplies) give(town->supplies[1], kBread, 3.0);
        g.varStore->setBool("durazi_hired", true);
        game::Ship* captain = addVessel(game::SHIP_CHARTERED);
        game::Player* member = addMember();
        captain->embark(member);
        give(captain->inventory, kBread, 12.0);
        for (int i = 0; i < c.axesInHold; ++i) give(captain->inventory, kAxe, 1.0);
        const size_t suppliesBefore = town->supplies[1].items.size();
        const double breadBefore = town->supplies[1].countItemOfType(kBread);
        openYard();
        quietly([&] { town->startShipConstruction(); });
        if (c.builds) {
            ASSERT_EQ(g.party->vessels.size(), 1u);
            EXPECT_EQ(g.party->vessels[0]->state.flags, game::SHIP_UNDER_CONSTRUCTION);
            // In the case with bread in the supplies this is 3 + 12 = 15 in one stack; in the
            // others it is 0 + 12.
            EXPECT_EQ(town->supplies[1].countItemOfType(kBread), breadBefore + 12.0);
            EXPECT_EQ(town->supplies[1].countItemOfType(kAxe), double(c.axesInHold));
            EXPECT_LE(int(town->supplies[1].items.size()), slots);
            EXPECT_FALSE(g.varStore->getBool("durazi_hired"));
            EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate("dismiss_durazi_text")});
            continue;
        }
        // From here on the refusal must have touched nothing: the same ship, its hold, its crew,
        // the hired flag and the supplies are all compared with their state before the call. A
        // partial unloading would show in one of them.
        EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate("not_enough_space")});
        ASSERT_EQ(g.party->vessels.size(), 1u) << "no new vessel";
        EXPECT_EQ(g.party->vessels[0], captain);
        EXPECT_EQ(captain->inventory.countItemOfType(kBread), 12.0);
        EXPECT_EQ(captain->inventory.countItemOfType(kAxe), double(c.axesInHold));
        EXPECT_EQ(member->params->vesselID, captain->id);
        EXPECT_TRUE(g.varStore->getBool("durazi_hired"));
        EXPECT_EQ(town->supplies[1].items.size(), suppliesBefore);
        EXPECT_EQ(town->supplies[1].countItemOfType(kBread), breadBefore);
    }
}

TEST_F(HarbourYard, EachCompletionWindowNamesItsOwnShipAndTheRatsComeOnce) {
    game::Ship* first = addVessel(game::SHIP_UNDER_CONSTRUCTION);
    game::Ship* second = addVessel(game::SHIP_UNDER_CONSTRUCTION);
    // This word counts the seasons left. With 1 in both ships a single step finishes them together
    // and opens two completion windows at once.
    first->stateWords[0] = 1;
    second->stateWords[0] = 1;
    town->ratsCountdown = 5;
    bool completed = false;
    quietly([&] { completed = town->advanceConstruction(); });
    ASSERT_TRUE(completed);
    std::vector<gui::Widget*> windows;
    // window() returns a single widget, so the root's children are walked to collect both windows
    // of the same id.
    for (gui::Widget* w : g.gui->getRootWidget(-1)->children)
        if (w->id == game::hash("buildComplWnd")) windows.push_back(w);
    ASSERT_EQ(windows.size(), 2u);
    // A name longer than the field keeps: cut at 63 bytes, never inside a character.
    const std::string longName = std::string(62, 'a') + "\xc3\xa4" + "bc";
    struct Case {
        gui::Widget* window;
        std::string typed;
        game::Ship* ship;
    };
    // The windows stand in fleet order but are closed in reverse. A window that simply named the
    // last vessel, or the next unnamed one, would give the names to the wrong ships.
    const Case cases[] = {{windows[1], longName, second}, {windows[0], "", first}};
    for (const Case& c : cases) {
        find<gui::Text>(c.window, "nameField")->setText(c.typed, 0);
        quietly([&] { town->closeShipConstructionCompleteWindow(find(c.window, "clBldCmplWnd")); });
    }
    // The 62 letters and the two-byte character make 64 bytes, one too many for 63. Cutting at
    // byte 63 would leave half a character, so it is dropped whole and 62 letters remain.
    EXPECT_EQ(std::string(second->state.name), std::string(62, 'a'));
    EXPECT_FALSE(std::string(first->state.name).empty()) << "an empty name becomes a random one";
    // The countdown moved once, after the last window.
    EXPECT_EQ(town->ratsCountdown, 4);
    EXPECT_FALSE(town->ratsAfterNaming);

    // A window the scripts open names the last vessel and brings its own rats when it closes.
    quietly([&] { town->showShipConstructionCompleteWindow(); });
    gui::Widget* scripted = window("buildComplWnd");
    ASSERT_NE(scripted, nullptr);
    find<gui::Text>(scripted, "nameField")->setText("Skua", 0);
    quietly([&] { town->closeShipConstructionCompleteWindow(find(scripted, "clBldCmplWnd")); });
    EXPECT_EQ(std::string(second->state.name), "Skua");
    // The last of the two windows took the countdown from 5 to 4; this scripted one takes it from
    // 4 to 3.
    EXPECT_EQ(town->ratsCountdown, 3);
}

// upgradeShip(2) makes the offer or refuses it, and applySailUpgrade stands for the player's yes.
// The stored level runs from 0 to 2, and a step costs 900 gold from level 0 and 1400 from level 1.
TEST_F(HarbourYard, SailUpgradesCostTheirLevelAndStopAtTheTop) {
    game::Ship* ship = addVessel();
    struct Case {
        int level;
        double gold;
        bool offered;
        const char* message; // key, or the literal text
    };
    const Case cases[] = {
        {0, 899, false, "not_enough_gold_for_upgrade"},
        {0, 900, true, nullptr},
        {1, 1400, true, nullptr},
    };
    openYard(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        gui->messages.clear();
        ship->stateWords[2] = c.level;
        g.party->treasure = c.gold;
        quietly([&] { town->updateShipwrightWindow(1); });
        // The window counts levels from 1 while stateWords[2] counts from 0, so a stored 1 reads
        // "Level 2".
        EXPECT_EQ(yardText("sailLevel"), "Level " + std::to_string(c.level + 1));
        EXPECT_EQ(yardText("hullUpCost"), "1400 gold");
        quietly([&] { town->upgradeShip(2); });
        if (!c.offered) {
            EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate(c.message)});
            continue;
        }
        // Exactly the gold it costs is enough; yes raises the level and leaves nothing.
        quietly([&] { town->applySailUpgrade(); });
        EXPECT_EQ(ship->stateWords[2], c.level + 1);
        EXPECT_EQ(g.party->treasure, 0.0);
        quietly([&] { town->applySailUpgrade(); });
        EXPECT_EQ(ship->stateWords[2], c.level + 1) << "one answer buys one upgrade";
    }
    // At level 2 nothing is offered or sold.
    EXPECT_FALSE(shown("upgradeSails"));
    EXPECT_FALSE(shown("sailsUpCost"));
    // Far more gold than any step costs, so only the level can be what stops the sale.
    g.party->treasure = 100000;
    gui->messages.clear();
    quietly([&] { town->upgradeShip(2); });
    EXPECT_EQ(ship->stateWords[2], 2);
    // The hull answers only that it cannot; the captain refuses any sail.
    quietly([&] { town->upgradeShip(1); });
    ship->state.flags = game::SHIP_CHARTERED;
    ship->stateWords[2] = 0;
    quietly([&] { town->upgradeShip(2); });
    // The messages were cleared before three calls and only two are listed: the sail request at
    // the top level is answered with silence. The order is that of the calls, hull first, then the
    // captain.
    EXPECT_EQ(gui->keys(),
              (std::vector<std::string>{"Hull upgrades are not yet available in this version of the game.",
                                        "Captain Durazi is happy with the way his ship is and does not wish to "
                                        "upgrade. Wait until you have your own vessel."}));
    // A vessel under construction shows the no-fleet notice.
    ship->state.flags = game::SHIP_UNDER_CONSTRUCTION;
    quietly([&] { town->updateShipwrightWindow(1); });
    EXPECT_TRUE(shown("noFleet"));
    EXPECT_FALSE(shown("uContainer"));
}

// Follows one vessel from its building through boarding to loading. List 9044 holds those aboard,
// 9045 those ashore and 9047 the goods in town; the groups are the parts of the window that appear
// or vanish with the state of vessel and crew.
TEST_F(HarbourYard, DocksShowTheVesselItsCrewAndTheGoods) {
    openDocks();
    EXPECT_TRUE(groupShown(1)) << "no vessel";
    closeAll();
    game::Ship* building = addVessel(game::SHIP_UNDER_CONSTRUCTION);
    openDocks();
    EXPECT_TRUE(groupShown(1)) << "only a vessel under construction";
    // Clearing the flag finishes the vessel without passing seasons. The six members added next
    // are one more than embarkSelectedMember lets aboard.
    building->state.flags = 0;
    for (int i = 0; i < 6; ++i) addMember();
    quietly([&] { town->updateDocksWindow(); });
    EXPECT_FALSE(groupShown(1));
    EXPECT_TRUE(groupShown(2)) << "nobody aboard";
    EXPECT_FALSE(docksList(9044)->visible);
    EXPECT_EQ(rows(9045), 6);
    // Five go aboard, the sixth is refused.
    for (int i = 0; i < 6; ++i) quietly([&] { town->embarkSelectedMember(); });
    EXPECT_EQ(g.party->countAboard(building), 5);
    EXPECT_EQ(rows(9044), 5);
    EXPECT_EQ(rows(9045), 1);
    quietly([&] { town->disembarkSelectedMember(); });
    EXPECT_EQ(g.party->countAboard(building), 4);
    // After the disembarking four are aboard and two ashore. embark() is called directly because
    // it does not apply the limit of five, which makes it possible to have all six aboard.
    for (game::Player* member : g.party->members)
        if (member->params->vesselID == -1) building->embark(member);
    quietly([&] { town->updateDocksWindow(); });
    EXPECT_TRUE(groupShown(5)) << "everyone aboard";
    EXPECT_TRUE(groupShown(3));
    EXPECT_TRUE(groupShown(4));

    // Goods: a single tool moves at once, food through the window.
    give(town->supplies[1], kAxe, 1.0);
    give(town->supplies[1], kBread, 3.0);
    quietly([&] { town->updateDocksWindow(); });
    ASSERT_EQ(rows(9047), 2);
    // The order of the two rows is not assumed; iValue2 tells which item a row holds. When the axe
    // has moved, the list has one row left, so row goes to -1 and the loop's increment restarts it
    // at 0.
    for (int row = 0; row < 2; ++row) {
        docksList(9047)->selectRow(row);
        const bool tool = docksList(9047)->getSelectedItem()->iValue2 == kAxe;
        quietly([&] { town->showCargoTransferWindow(true); });
        if (tool) {
            EXPECT_EQ(cargoWindow(), nullptr);
            EXPECT_EQ(building->inventory.countItemOfType(kAxe), 1.0);
            quietly([&] { town->updateDocksWindow(); });
            row = -1; // the list changed
            continue;
        }
        // Three rations: the window opens at the maximum, every step keeps it there.
        ASSERT_NE(cargoWindow(), nullptr);
        EXPECT_EQ(cargoWindow()->userInts[1], 3);
        // userInts[1] is the chosen amount. The step for food is five, but with three rations 3 +
        // 5 is capped at 3, and going down cannot get below the smaller of five and the maximum,
        // again 3.
        town->changeTransferAmount(1);
        town->changeTransferAmount(-1);
        EXPECT_EQ(cargoWindow()->userInts[1], 3);
        quietly([&] { town->transferCargo(true); });
        EXPECT_EQ(building->inventory.countItemOfType(kBread), 3.0);
        break;
    }
}

TEST_F(HarbourYard, FoodAmountsStepByFiveAndVesselsTakeWhatFits) {
    // direction is 1 for more, -1 for less and 0 for everything; amount is what the window must
    // hold after that step, so the steps depend on their order.
    struct Step {
        int direction;
        int amount;
    };
    // Maximum 12: 5, 10, 12 (capped), down to 7, 5... kept at 5; all = 12.
    const Step steps[] = {{1, 10}, {1, 12}, {-1, 7}, {-1, 5}, {-1, 5}, {0, 12}};
    addVessel();
    give(town->supplies[1], kBread, 12.0);
    openDocks();
    quietly([&] { town->showCargoTransferWindow(true); });
    ASSERT_NE(cargoWindow(), nullptr);
    EXPECT_EQ(cargoWindow()->userInts[1], 5);
    for (const Step& step : steps) {
        town->changeTransferAmount(step.direction);
        EXPECT_EQ(cargoWindow()->userInts[1], step.amount);
    }
    // The vessel keeps what its food capacity holds; the rest stays in town.
    const game::SVesselType* type = game::vesselType(0);
    // The 12 rations from before are still in town, so the supplies hold the capacity plus 12. The
    // vessel is empty and fills up exactly, which leaves 12 ashore.
    give(town->supplies[1], kBread, type->foodCapacity);
    quietly([&] { town->transferAllToShip(kBread); });
    EXPECT_EQ(g.party->vessels[0]->inventory.countItemOfType(kBread), type->foodCapacity);
    EXPECT_EQ(town->supplies[1].countItemOfType(kBread), 12.0);
    EXPECT_EQ(cargoWindow(), nullptr) << "a whole-stack move closes the cargo window";
}

TEST_F(HarbourYard, MovesStopAtTheItemsAnInventoryCanSave) {
    addVessel();
    openDocks();
    game::Inventory& hold = g.party->vessels[0]->inventory;
    // 127 ropes leave one free slot. Of the three axes one goes aboard, two stay in town, and the
    // notice appears even though part of the move succeeded.
    for (int i = 0; i < game::Inventory::kSlotCount - 1; ++i) give(hold, kRope, 1.0);
    for (int i = 0; i < 3; ++i) give(town->supplies[1], kAxe, 1.0);
    give(town->supplies[1], kBread, 4.0);
    quietly([&] { town->transferAllToShip(kAxe); });
    EXPECT_EQ(int(hold.items.size()), game::Inventory::kSlotCount);
    EXPECT_EQ(town->supplies[1].countItemOfType(kAxe), 2.0);
    EXPECT_EQ(gui->keys(), std::vector<std::string>{game::translate("not_enough_space")});
    // The hold has no bread stack to join and no slot for a new one, so all four rations stay in
    // town.
    quietly([&] { town->transferAllToShip(kBread); });
    EXPECT_EQ(int(hold.items.size()), game::Inventory::kSlotCount);
    EXPECT_EQ(town->supplies[1].countItemOfType(kBread), 4.0);
}

TEST_F(HarbourYard, TheCargoWindowStaysOnTheScreen) {
    addVessel();
    give(town->supplies[1], kBread, 20.0);
    openDocks();
    // Puts the docks window into the top left corner before the cargo window opens; wherever that
    // is placed, neither of its coordinates may become negative.
    docks()->setPosition(0, 0, false);
    quietly([&] { town->showCargoTransferWindow(true); });
    ASSERT_NE(cargoWindow(), nullptr);
    EXPECT_GE(cargoWindow()->x, 0);
    EXPECT_GE(cargoWindow()->y, 0);
}

TEST_F(HarbourYard, TheHarbourMenuOffersTheYardInTown1AndWaitsForTheHarbourMaster) {
    struct Case {
        int town;
        bool harbourMaster;
        int buttons;
        bool scheduleEnabled;
    };
    // Only town 1 has the third button. In town 2 the schedule is disabled until "harbmasterale"
    // is set; towns 0 and 1 offer it without that.
    const Case cases[] = {{0, false, 2, true}, {1, false, 3, true}, {2, false, 2, false}, {2, true, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.town);
        closeAll();
        town->townIndex = uint16_t(c.town);
        g.varStore->setBool("harbmasterale", c.harbourMaster);
        // The menu opens when the camera has arrived, so the test reports the end of the camera
        // move instead of clicking. The constant passed says which move ended and so what opens.
        quietly([&] { town->viewportAnimationFinished(game::Town::kCameraToHarbour); });
        gui::Widget* menu = window("harbourMenu");
        ASSERT_NE(menu, nullptr);
        // Three buttons need 173 units of width, two need 120; both are multiplied by the
        // interface scale, so the check holds at any scale.
        EXPECT_EQ(menu->width, (c.buttons == 3 ? 173 : 120) * game::scaleFactor());
        EXPECT_EQ(menu->height, 90 * game::scaleFactor());
        EXPECT_EQ(find(menu, "showShipwrightBtn") != nullptr, c.buttons == 3);
        EXPECT_EQ(find(menu, "showScheduleBtn")->isEnabled(), c.scheduleEnabled);
        EXPECT_TRUE(find(menu, "showDocksBtn")->isEnabled());
    }
    // The store's camera move opens no town menu.
    closeAll();
    quietly([&] { town->viewportAnimationFinished(game::Town::kCameraToStore); });
    EXPECT_EQ(window("harbourMenu"), nullptr);
}

} // namespace harbourtest
