// The pick-up windows: how the chosen amount starts and moves between its bounds (an offer
// below 0.5 included), what each take does with the member's capacity, and that a window
// whose item or resource slot went away closes without changing anything.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "HeadlessGame.h"
#include "LooseTileWorld.h"
#include "MessageGui.h"
#include "TestSupport.h"
#include "TileWindowsFixture.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/text/Localization.h"
#include "core/text/StringUtils.h"
#include "exploration/Logic.h"
#include "exploration/windows/PickupWindows.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/Event.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "story/Tutorial.h"
#include "world/WorldInstance.h"

namespace {
// Kept apart from the other test files of this folder, which are compiled in one batch.
namespace pickuptest {

using namespace game;


// The tests put goods either in `storage` or on a bush, open a window through `logic`, write or
// click an amount, and then read the window's own fields, the pack and the tile. A closed window
// is only marked with `pendingRemoval`, so its fields can still be read after the click that
// closed it.
class PickupWindows : public testsupport::TileWindowsTest {
protected:
    // These two window layouts are handed to the base fixture: the first serves an item in a
    // container, the second a yield on the map.
    PickupWindows() : TileWindowsTest({"itempickupwindow.gui", "respickupwindow.gui"}) {}
    void SetUp() override {
        TileWindowsTest::SetUp();
        // A fatal failure in the base `SetUp` returns only from that function, so without this
        // check the lines below would use a member that may not have been set up.
        if (HasFatalFailure()) return;
        // The member (strength 5 carries 21.95) stands on the tile of the things offered.
        member->x = 5 * 32 + 16;
        // Tile (5, 5) has its centre at 5 * 32 + 16 = 176 on both axes; `handleOf` names the same
        // tile, and `bushWith` copies this position.
        member->y = 5 * 32 + 16;
    }

    // The root depends on the game state, so a test that changes `g.state` has to do so before it
    // opens or looks for a window.
    gui::Widget* root() { return gui->getRootWidget(g.state); }
    // The open window of the name, not on its way out.
    gui::Widget* open(const char* name) {
        // A replaced window can still be among the children while it waits for removal, so
        // matching the id alone could return the old one.
        for (gui::Widget* child : root()->children)
            if (child->id == hash(name) && !child->pendingRemoval) return child;
        return nullptr;
    }
    gui::Button* button(gui::Widget* window, int32_t id) {
        // The cast gives null for a widget that is missing or is not a button, which the tests
        // catch with ASSERT_NE before they click.
        return dynamic_cast<gui::Button*>(window->getWidgetWithID(id, false));
    }
    // Named widgets carry the hash of their name as id; others, such as 135 and 152, have a plain
    // number and use the overload above.
    gui::Button* button(gui::Widget* window, const char* name) { return button(window, hash(name)); }
    std::string text(gui::Widget* window, const char* name) {
        auto* t = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash(name), false));
        // A missing text gives a marker instead of a null access, so the comparison fails with a
        // readable value.
        return t ? t->text : "<none>";
    }
    // A bush on the member's tile with one yield in slot 0.
    MapObject* bushWith(int type, float amount, int parameter = 0) {
        auto* bush = new MapObject(nullptr, OBJECT_BUSH);
        bush->x = member->x;
        bush->y = member->y;
        // The casts are needed because braces do not allow an int variable to be narrowed to 16
        // bits. `parameter` is the kind within a type, for example which herb.
        bush->yields[0] = {uint16_t(type), amount, uint16_t(parameter), 0, 1};
        tile->setObject(LAYER_SURFACE, bush);
        return bush;
    }
    // Describes the slot as it is at this moment, including the type of its goods. It must be made
    // before a test changes the bush, so that the window holds the old description and the
    // difference can be noticed when the player takes.
    game::PickupWindows::YieldHandle handleOf(const MapObject* object, int slot) {
        game::PickupWindows::YieldHandle handle;
        handle.object = object;
        handle.objectId = object->id;
        handle.objectKind = object->kind;
        handle.tileX = 5;
        handle.tileY = 5;
        handle.slot = slot;
        handle.itemType = object->yields[slot].itemType;
        return handle;
    }

    // The container the items are offered from, kept apart from the member's own pack so that both
    // sides of a take can be checked.
    Inventory storage;
};

TEST_F(PickupWindows, TheItemWindowShowsTheOfferAndStartsAtNothing) {
    InventoryItem* herbs = storage.addItem(createInventoryItem(ITEM_TYPE_HERBS, 2, 0, 3.25, 100.0));
    // Eleven stones at 0.35 weigh 3.85, which leaves 21.95 - 3.85 = 18.1 for the space shown
    // below. The herbs lie in `storage` and do not count.
    member->inventory->addItem(createInventoryItem(ITEM_TYPE_STONE, 0, 0, 11, 100.0));
    logic->showItemPickUpWindow(herbs, &storage);
    gui::Widget* window = open("ipickupWnd");
    ASSERT_NE(window, nullptr);
    // `userDoubles[0]` is the chosen amount and `userDoubles[3]` the offer. The later tests write
    // the chosen amount directly through the first of them.
    EXPECT_DOUBLE_EQ(window->userDoubles[0], 0.0);
    EXPECT_DOUBLE_EQ(window->userDoubles[3], 3.25);
    EXPECT_EQ(window->userInts[1], ITEM_TYPE_HERBS);
    // Herbs are named by the type's key with the herb kind's key appended.
    EXPECT_EQ(text(window, "itemName"), utf8ToUpper(translate("item_herbsherbs_healing")));
    // 3.25 is exact in binary, so one decimal turns it into 3.2, not 3.3; the stored offer above
    // stays 3.25.
    EXPECT_EQ(text(window, "itemAmount"), "3.2 units");
    EXPECT_EQ(text(window, "space"), "18.1 units");
    EXPECT_NE(window->getWidgetWithID(111, false), nullptr);
    EXPECT_NE(window->getWidgetWithID(112, false), nullptr);
    ASSERT_NE(button(window, hash("clsItemPckupWnd")), nullptr);
    // Button 135 performs the take; the one checked before it only closes the window.
    ASSERT_NE(button(window, 135), nullptr);

    // A second window replaces the first.
    logic->showItemPickUpWindow(herbs, &storage);
    int windows = 0;
    // Only windows that are staying are counted, since the replaced one may still hang under the
    // root.
    for (gui::Widget* child : root()->children) windows += child->id == hash("ipickupWnd") && !child->pendingRemoval;
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(window->pendingRemoval);
}

TEST_F(PickupWindows, TheResourceWindowStartsAtWhatTheMemberCanCarry) {
    struct Case {
        const char* name;
        float yield;
        // The stones set the free weight. With 1.1 of them 0.385 is carried and 21.565 is free,
        // room for 431.3 berries at 0.05, cut to 431. With 62.7 only 0.005 is free, which is less
        // than one berry, so the start is 0.
        double carriedStone; // 0.35 each
        double start;
    };
    // The cut to whole units applies only when weight is the limit: a yield of 4.5 that fits is
    // offered with its half.
    const Case cases[] = {
        {"all of a small yield", 4.5f, 0, 4.5},
        {"whole units up to the free weight", 600.0f, 1.1, 431.0},    // 21.565 / 0.05
        {"a member at full capacity", 6.0f, 62.7, 0.0},               // 21.945 carried
        {"a member above its capacity never starts below 0", 6.0f, 80, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stones left from the previous case would lower the free weight of this one.
        member->inventory->clear();
        if (c.carriedStone > 0) member->inventory->addItem(createInventoryItem(ITEM_TYPE_STONE, 0, 0, c.carriedStone, 100.0));
        MapObject* bush = bushWith(ITEM_TYPE_BERRIES, c.yield);
        gui::Widget* window = logic->pickupWindows.showResourcePickupWindow(*logic, handleOf(bush, 0));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->id, hash("rpickupWnd"));
        EXPECT_DOUBLE_EQ(window->userDoubles[0], c.start);
        // The offer stays the full yield even when the member can carry less; only the starting
        // amount is reduced.
        EXPECT_DOUBLE_EQ(window->userDoubles[3], double(c.yield));
        ASSERT_NE(button(window, hash("clsPckupWnd")), nullptr);
        ASSERT_NE(button(window, 152), nullptr);
    }
}

TEST_F(PickupWindows, TheNamesOfTheResourceWindowAndItsUnits) {
    MapObject* bush = bushWith(ITEM_TYPE_HERBS, 2.0f, 1);
    gui::Widget* window = logic->pickupWindows.showResourcePickupWindow(*logic, handleOf(bush, 0));
    ASSERT_NE(window, nullptr);
    // Here the type's key and the kind's key are translated separately and then joined, while the
    // item window looks up one joined key. Kind 1 gives the spices.
    EXPECT_EQ(text(window, "itemName"), utf8ToUpper(translate("item_herbs") + translate("herbs_spices")));
    // The unit word is in capitals in this window and in small letters in the item window.
    EXPECT_EQ(text(window, "itemAmount"), "2.0 UNITS");
}

// "+" and "-" through the window's bindings: "+" stops at the offer, "-" at 0.5 or at the
// offer when less is offered; the two bounds never cross.
TEST_F(PickupWindows, PlusAndMinusKeepTheAmountBetweenItsBounds) {
    struct Case {
        const char* name;
        double offer;
        // One character is one click. For example "++-----" goes 0.5, 1.0, 0.5 and then stays at
        // 0.5, while eight pluses on an offer of 3.0 would reach 4.0 and stop at 3.0.
        std::string presses;
        double after;
    };
    // With an offer of 0.3 the lower bound drops from 0.5 to 0.3, so both buttons end at 0.3. With
    // 1.2 the third plus would give 1.5 and is cut to 1.2.
    const Case cases[] = {
        {"the first plus gives 0.5", 3.0, "+", 0.5},
        {"plus climbs by 0.5", 3.0, "+++", 1.5},
        {"plus stops at the offer", 3.0, "++++++++", 3.0},
        {"minus never goes below 0.5", 3.0, "++-----", 0.5},
        {"minus from nothing gives 0.5", 3.0, "-", 0.5},
        {"an offer of 0.3: plus gives all of it", 0.3, "+", 0.3},
        {"an offer of 0.3: minus stays at it", 0.3, "+-", 0.3},
        {"an offer of 0.3: minus from nothing gives all of it", 0.3, "-", 0.3},
        {"an offer of 1.2 ends at 1.2", 1.2, "+++", 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.clear();
        InventoryItem* berries = storage.addItem(createInventoryItem(ITEM_TYPE_BERRIES, 0, 0, c.offer, 100.0));
        logic->showItemPickUpWindow(berries, &storage);
        // The previous case's window was never closed by hand; opening the new one replaced it, so
        // this finds the window of the current case.
        gui::Widget* window = open("ipickupWnd");
        ASSERT_NE(window, nullptr);
        gui::Button* plus = button(window, "increase");
        gui::Button* minus = button(window, "decrease");
        ASSERT_NE(plus, nullptr);
        ASSERT_NE(minus, nullptr);
        EXPECT_TRUE(plus->autoRepeat);
        EXPECT_FLOAT_EQ(plus->repeatInterval, 0.065f);
        for (char press : c.presses) (press == '+' ? plus : minus)->click();
        // The offer is the item's stored (single precision) amount.
        EXPECT_DOUBLE_EQ(window->userDoubles[0], double(float(c.after)));
        // Compared without tolerance: the chosen amount may not exceed the stored one even by a
        // rounding error.
        EXPECT_LE(window->userDoubles[0], berries->usableAmount());
    }
}

TEST_F(PickupWindows, TakingFromAnItem) {
    struct Case {
        const char* name;
        double offer;
        double chosen;
        double carriedStone;
        // Whether the take goes through; the dirty mark and the pending screen refresh are
        // expected exactly when it does.
        bool closes;
        double left;  // in the storage
        double taken; // in the member's pack
        std::vector<std::string> messages;
    };
    // A refused take, whether for zero or for weight, leaves the window open so that the player
    // can choose again. Taking 0.5 of 0.3 is not refused but reduced to 0.3.
    const Case cases[] = {
        {"an amount that fits", 5.0, 1.5, 0, true, 3.5, 1.5, {}},
        {"nothing chosen does nothing", 5.0, 0.0, 0, false, 5.0, 0.0, {}},
        // 21.875 carried: 0.075 free is less than 3 x 0.05.
        {"too heavy", 5.0, 3.0, 62.5, false, 5.0, 0.0, {translate("not_enough_space")}},
        // An amount the offer no longer holds takes only what is there.
        {"never more than the offer", 0.3, 0.5, 0, true, 0.0, 0.3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.clear();
        member->inventory->clear();
        gui->messages.clear();
        // These marks and the messages outlive a case, so they are reset here; otherwise a refused
        // take could appear to have set them.
        logic->inventoryDirty = 0;
        g.screens->refreshPending = false;
        if (c.carriedStone > 0) member->inventory->addItem(createInventoryItem(ITEM_TYPE_STONE, 0, 0, c.carriedStone, 100.0));
        InventoryItem* berries = storage.addItem(createInventoryItem(ITEM_TYPE_BERRIES, 0, 0, c.offer, 100.0));
        logic->showItemPickUpWindow(berries, &storage);
        gui::Widget* window = open("ipickupWnd");
        ASSERT_NE(window, nullptr);
        // Written directly because the buttons stop at the offer and could never produce 0.5 out
        // of 0.3.
        window->userDoubles[0] = c.chosen;
        click(button(window, 135));
        EXPECT_EQ(window->pendingRemoval, c.closes);
        // The item is read even after all of it was taken, so this relies on an emptied item
        // remaining in existence with amount 0.
        EXPECT_NEAR(berries->param3, c.left, 1e-6);
        EXPECT_NEAR(member->inventory->countItemOfType(ITEM_TYPE_BERRIES), c.taken, 1e-6);
        // The tolerance above would accept a tiny negative remainder; this does not.
        EXPECT_GE(berries->param3, 0.0f);
        EXPECT_EQ(logic->inventoryDirty, c.closes ? 1 : 0);
        EXPECT_EQ(g.screens->refreshPending, c.closes);
        EXPECT_EQ(messages(), c.messages);
        // A refused take leaves its window open, so it is removed here before the next case.
        gui->scheduleForDeletion(window);
    }
}

TEST_F(PickupWindows, AnItemThatWentAwayClosesTheWindowAndChangesNothing) {
    InventoryItem* berries = storage.addItem(createInventoryItem(ITEM_TYPE_BERRIES, 0, 0, 5.0, 100.0));
    logic->showItemPickUpWindow(berries, &storage);
    gui::Widget* window = open("ipickupWnd");
    ASSERT_NE(window, nullptr);
    // 2.0 of 5.0 would be a valid take that fits, so the missing item is the only thing that can
    // prevent it.
    window->userDoubles[0] = 2.0;
    // Eaten by someone else meanwhile: the item is gone from its container.
    storage.clear();
    click(button(window, 135));
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_TRUE(member->inventory->items.empty());
    EXPECT_EQ(logic->inventoryDirty, 0);
}

// Stands between a button and the GUI: it hears the button's clicks and hands them on.
class ClickListener : public gui::EventSender {
public:
    // `next` is only borrowed: it must outlive the listener. With null the clicks are noted but go
    // no further.
    explicit ClickListener(gui::EventSender* next) : next(next) {}
    void sendEvent(int32_t type, gui::Widget* source, int32_t param1) override {
        // The id is noted before the event is passed on, because handling it may close the window
        // the button belongs to. Events other than clicks are passed on without being noted.
        if (type == gui::EVENT_BUTTON_CLICKED && source) clicked.push_back(source->id);
        if (next) next->sendEvent(type, source, param1);
    }
    gui::EventSender* next;
    std::vector<int32_t> clicked;
};

TEST_F(PickupWindows, TakingAResource) {
    // Declared outside the loop because a cancel button keeps pointing at it after its case, while
    // the window waits for deletion.
    ClickListener listener(gui);
    struct Case {
        const char* name;
        int type;
        int parameter;
        float yield;
        double chosen;
        double carriedStone;
        bool alreadyHeld; // the member carries a stack of the same type and kind
        bool closes;
        float yieldLeft;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"into a new item", ITEM_TYPE_BERRIES, 0, 6.0f, 2.5, 0, false, true, 3.5f, {}},
        {"onto the held stack", ITEM_TYPE_BERRIES, 0, 6.0f, 2.5, 0, true, true, 3.5f, {}},
        {"herbs keep their kind", ITEM_TYPE_HERBS, 2, 4.0f, 4.0, 0, false, true, 0.0f, {}},
        {"nothing chosen does nothing", ITEM_TYPE_WOOD, 0, 4.0f, 0.0, 0, false, false, 4.0f, {}},
        {"too heavy", ITEM_TYPE_BERRIES, 0, 6.0f, 3.0, 62.5, false, false, 6.0f, {translate("unable_to_carry_weight")}},
        {"never below 0", ITEM_TYPE_BERRIES, 0, 0.3f, 0.5, 0, false, true, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        member->inventory->clear();
        gui->messages.clear();
        tile->extraFlags = 0;
        member->params->xp = 0;
        // Level 3 makes the logarithm count; at level 1 ln is 0 and the bonus on the experience
        // would go untested.
        member->params->level = 3;
        if (c.carriedStone > 0) member->inventory->addItem(createInventoryItem(ITEM_TYPE_STONE, 0, 0, c.carriedStone, 100.0));
        if (c.alreadyHeld) member->inventory->addItem(createInventoryItem(c.type, c.parameter, 0, 1.0, 100.0));
        // Counted after the stones and the held stack are added, so that a difference can come
        // only from the take.
        const size_t itemsBefore = member->inventory->items.size();
        MapObject* bush = bushWith(c.type, c.yield, c.parameter);
        gui::Widget* window = logic->pickupWindows.showResourcePickupWindow(*logic, handleOf(bush, 0));
        ASSERT_NE(window, nullptr);
        // The tile as one index in rows of 64: (5, 5) becomes 5 + 5 * 64 = 325.
        window->userInts[0] = 5 + 5 * 64;
        window->userDoubles[0] = c.chosen;
        listener.clicked.clear();
        // Only the cancel button is redirected. The listener passes the click on to the GUI, so
        // the window still closes as usual.
        button(window, "clsPckupWnd")->eventSender = &listener;
        click(button(window, 152));
        EXPECT_EQ(window->pendingRemoval, c.closes);
        // A take closes the window by clicking its own cancel button.
        EXPECT_EQ(listener.clicked, c.closes ? std::vector<int32_t>{hash("clsPckupWnd")} : std::vector<int32_t>{});
        EXPECT_FLOAT_EQ(bush->yields[0].amount, c.yieldLeft);
        EXPECT_EQ(messages(), c.messages);
        // Worked out from the yield rather than from the chosen amount, as the two differ when too
        // much is chosen: 0.5 of 0.3 counts as 0.3 taken.
        const double taken = double(c.yield) - double(c.yieldLeft);
        EXPECT_NEAR(member->inventory->countItemOfTypeAndParam(c.type, c.parameter),
                    (c.alreadyHeld ? 1.0 : 0.0) + taken, 1e-5);
        if (c.closes) {
            // Goods that match a held stack in type and kind join it and add no entry: 1.0 held
            // and 2.5 taken become one stack of 3.5.
            EXPECT_EQ(member->inventory->items.size(), itemsBefore + (c.alreadyHeld ? 0 : 1));
            // The tile must be marked as changed whenever a yield shrinks; the refused cases below
            // expect no flag at all.
            EXPECT_EQ(tile->extraFlags & TILE_EXTRA_YIELDS_CHANGED, TILE_EXTRA_YIELDS_CHANGED);
            // 0.08 a unit taken, and 0.13 of that again for each step of ln(level).
            EXPECT_NEAR(member->params->xp, taken * 0.08 * (1.0 + std::log(3.0) * 0.13), 1e-6);
            // For 2.5 units at level 3 the check above expects 0.2 * 1.1428, about 0.2286.
            EXPECT_EQ(logic->inventoryDirty, 1);
            if (!c.alreadyHeld) {
                // The new item is the selected one, with the slot's kind as its subtype.
                InventoryItem* selected = member->inventory->getSelectedItem();
                ASSERT_NE(selected, nullptr);
                EXPECT_EQ(selected->type, c.type);
                EXPECT_EQ(selected->param1, c.parameter);
            }
        } else {
            EXPECT_EQ(member->inventory->items.size(), itemsBefore);
            EXPECT_EQ(tile->extraFlags, 0);
            EXPECT_DOUBLE_EQ(member->params->xp, 0.0);
        }
        // Cleared so that the mark in the next case comes from its own take.
        logic->inventoryDirty = 0;
        gui->scheduleForDeletion(window);
    }
}

TEST_F(PickupWindows, AResourceWhoseHolderWentAwayClosesTheWindowAndChangesNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and receive the tile and
        // the bush as arguments.
        void (*change)(SMapTile*, MapObject*);
    };
    const Case cases[] = {
        {"the bush was dug out", [](SMapTile* t, MapObject*) { t->removeObject(LAYER_SURFACE, true); }},
        {"the slot now holds other goods", [](SMapTile*, MapObject* bush) { bush->yields[0].itemType = ITEM_TYPE_WOOD; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        member->inventory->clear();
        tile->extraFlags = 0;
        MapObject* bush = bushWith(ITEM_TYPE_BERRIES, 6.0f);
        gui::Widget* window = logic->pickupWindows.showResourcePickupWindow(*logic, handleOf(bush, 0));
        ASSERT_NE(window, nullptr);
        window->userInts[0] = 5 + 5 * 64;
        window->userDoubles[0] = 2.0;
        // The change comes after the window is open and an amount is chosen, so the window holds a
        // handle that no longer fits. From here on the test looks at the window, the pack and the
        // tile, not at the bush.
        c.change(tile, bush);
        click(button(window, 152));
        EXPECT_TRUE(window->pendingRemoval);
        EXPECT_TRUE(member->inventory->items.empty());
        // Only the yields bit is checked here, whereas a refused take is held to the whole field
        // being 0.
        EXPECT_EQ(tile->extraFlags & TILE_EXTRA_YIELDS_CHANGED, 0);
        gui->scheduleForDeletion(window);
    }
    // A slot that is gone opens no window at all.
    game::PickupWindows::YieldHandle nowhere;
    // This test puts nothing on tile (40, 40), and the handle names no object. Callers have to
    // expect null from the call below.
    nowhere.tileX = 40;
    nowhere.tileY = 40;
    nowhere.slot = 0;
    EXPECT_EQ(logic->pickupWindows.showResourcePickupWindow(*logic, nowhere), nullptr);
}

TEST_F(PickupWindows, TheBerriesTipInTheTutorialOnlyOnceAndOnlyWhenPending) {
    struct Case {
        const char* name;
        uint32_t flagsBefore;
        bool tip;
    };
    const Case cases[] = {
        {"the tip is pending", TUTORIAL_GUIDE_CAMPED, true},
        {"the tip is not pending", 0, false},
        {"berries were taken before", TUTORIAL_GUIDE_CAMPED | TUTORIAL_BERRIES_PICKED, false},
    };
    // Set before the windows are opened, since they hang under the root of the current state.
    g.state = STATE_TUTORIAL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui->messages.clear();
        // Assigned, not added to: the take in the previous case has set the picked flag, which
        // would suppress the tip here.
        g.tutorial->stepFlags = c.flagsBefore;
        MapObject* bush = bushWith(ITEM_TYPE_BERRIES, 6.0f);
        gui::Widget* window = logic->pickupWindows.showResourcePickupWindow(*logic, handleOf(bush, 0));
        ASSERT_NE(window, nullptr);
        // The pack is not emptied between these cases, but one berry each time weighs only 0.05
        // and still fits.
        window->userDoubles[0] = 1.0;
        click(button(window, 152));
        // The flag is set by the first take whether or not a tip is shown, so berries taken before
        // the tip is pending use up the chance to see it.
        EXPECT_TRUE(g.tutorial->hasStepFlag(TUTORIAL_BERRIES_PICKED));
        // Fatal on a wrong count, because the lines below read the first message.
        ASSERT_EQ(gui->messages.size(), c.tip ? 1u : 0u);
        if (c.tip) {
            EXPECT_EQ(gui->messages[0].first, translate("tutorial_berries_tip"));
            EXPECT_FLOAT_EQ(gui->messages[0].second, 0.5f);
        }
    }
}

} // namespace pickuptest
} // namespace
