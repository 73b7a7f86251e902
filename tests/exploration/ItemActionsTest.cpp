// The selected member's equipment and item actions: equipping by slot, by the item's kind
// and from the other hand, with the equipped bit agreeing with the slots after every step;
// the offered rows by item and hands; running a row with a stale index; drags from the
// equipment slots and the quick slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExplorationWindowsFixture.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/items/ItemActions.h"
#include "exploration/windows/InventoryWindow.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/GUI.h"

namespace {
namespace itemactionstest {

using namespace game;

// Item types: one-handed sword and knife, two-handed great sword and bow, two armours,
// bread, the flask, berries, herbs, flint, the tent and wood.
constexpr int kSword = 11, kKnife = 10, kGreatSword = 15, kBow = 12, kLeather = 28, kMail = 33, kBread = 26,
              kFlask = 22, kBerries = 40, kHerbs = 41, kFlint = 3, kTent = 23, kWood = 35;

// Swaps three of Logic's overridable actions for records of their calls, so a test can tell that
// an action was asked for without its effects. The inherited constructors let the fixture build it
// just as it would a Logic.
struct CountingLogic : Logic {
    using Logic::Logic;
    // Tests compare this with a value read beforehand, so refreshes made during set-up don't
    // count.
    int refreshes = 0;
    int uses = 0;
    std::vector<InventoryItem*> dropped;
    void refreshAvailableActions(bool) override { ++refreshes; }
    // The comma counts the use first and then returns 0, so the running count never leaks out as
    // the result.
    int useSelectedItem() override { return ++uses, 0; }
    // The item is only noted and stays in the pack. Indices therefore keep their meaning after a
    // drop row has run, and a test can still compare the noted pointer with the pack's entry.
    void dropItem(Player*, InventoryItem* item) override { dropped.push_back(item); }
};

class ItemActionsTest : public testsupport::MemberWindowsTest<CountingLogic> {
protected:
    ItemActionsTest() : MemberWindowsTest({"master_inv.gui"}) {}
    // Appends to the member's pack and hands back the pointer the pack returns, which the tests
    // later compare with the slots. The order of the calls decides each item's index, and several
    // tests rely on that index.
    InventoryItem* add(int type, double amount = 0.0) {
        return pack->addItem(createInventoryItem(type, 0, 0, amount, 100.0));
    }
    // Puts an item into a slot the way a loaded game has it.
    void wear(int slot, InventoryItem* item) {
        member->equipment[slot] = item;
        // Slot and bit are set together because equipItem is bypassed here. With only one of them
        // set, a case would start in a state that expectBitsAgreeWithSlots rejects.
        item->param2 |= 1;
    }
    // Every item in a slot carries the bit; no other item of the pack does.
    void expectBitsAgreeWithSlots() {
        // Works from the pack's side and checks both directions: a bit left on after an item comes
        // off fails, and so does an item in a slot without its bit. An item held in a slot but
        // absent from the pack is not visited, so foreign items need a check of their own.
        for (InventoryItem* item : pack->items) {
            bool inSlot = false;
            for (int slot = 0; slot < 3; ++slot) inSlot = inSlot || member->equipment[slot] == item;
            EXPECT_EQ(bool(item->param2 & 1), inSlot) << itemDefinition(item->type).key;
        }
    }
    // Keeps the order of the rows, so comparing the result with a case's codes checks their order
    // as well as their presence.
    std::vector<int32_t> codes(InventoryItem* item) {
        std::vector<int32_t> found;
        for (const ItemActionRow& row : logic->getItemActionList(item)) found.push_back(row.code);
        return found;
    }
};

// --- Equipping --------------------------------------------------------------------------------

TEST_F(ItemActionsTest, EquipPutsItemsIntoTheirSlotsAndKeepsTheBitWithTheSlots) {
    // The values index byName below, so both lists must keep the same order. NONE has to stay 0:
    // it picks the null entry there and makes the tests for a filled slot false.
    enum Name { NONE, SWORD, KNIFE, GREAT, LEATHER, MAIL, FLINT };
    struct Case {
        const char* name;
        Name left, right, armour; // before
        int slot;
        Name item;
        bool fromOtherHand;
        Name expectLeft, expectRight, expectArmour;
    };
    // Slot -1 leaves the choice of slot to equipItem, while 0 or 1 names a hand. A two-hander is
    // recorded in one slot with the other left null: starting from sword and knife, equipping the
    // great sword gives GREAT, NONE, and both earlier weapons must lose their bit.
    const Case cases[] = {
        {"one-handed goes to the first empty hand", NONE, NONE, NONE, -1, SWORD, false, SWORD, NONE, NONE},
        {"then to the second", SWORD, NONE, NONE, -1, KNIFE, false, SWORD, KNIFE, NONE},
        {"both hands full: nothing", SWORD, KNIFE, NONE, -1, FLINT, false, SWORD, KNIFE, NONE},
        {"an equipped one-handed comes off its hand", SWORD, KNIFE, NONE, -1, KNIFE, false, SWORD, NONE, NONE},
        {"two-handed takes both hands", SWORD, KNIFE, NONE, -1, GREAT, false, GREAT, NONE, NONE},
        {"two-handed comes off the left", GREAT, NONE, NONE, -1, GREAT, false, NONE, NONE, NONE},
        {"two-handed comes off the right too", NONE, GREAT, NONE, -1, GREAT, false, NONE, NONE, NONE},
        {"a hand's item gives way", SWORD, NONE, NONE, 0, KNIFE, false, KNIFE, NONE, NONE},
        {"a one-handed into the right drops the two-hander", GREAT, NONE, NONE, 1, SWORD, false, NONE, SWORD, NONE},
        {"dragged over from the other hand", SWORD, NONE, NONE, 1, SWORD, true, NONE, SWORD, NONE},
        {"an equipped item given its own slot comes off", SWORD, NONE, NONE, 0, SWORD, false, NONE, NONE, NONE},
        {"armour into slot 2", NONE, NONE, NONE, -1, LEATHER, false, NONE, NONE, LEATHER},
        {"a second armour replaces the first", NONE, NONE, LEATHER, -1, MAIL, false, NONE, NONE, MAIL},
        {"worn armour comes off", NONE, NONE, MAIL, -1, MAIL, false, NONE, NONE, NONE},
        {"anything else in a free hand", NONE, SWORD, NONE, -1, FLINT, false, FLINT, SWORD, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pack->clear();
        // The slots hold plain pointers, so they are nulled by hand to keep the last case's items
        // out of this one.
        for (InventoryItem*& slot : member->equipment) slot = nullptr;
        // Every case gets all six items, including those it doesn't name, so a bit set on an
        // uninvolved item is caught too.
        InventoryItem* byName[] = {nullptr,      add(kSword),  add(kKnife), add(kGreatSword),
                                   add(kLeather), add(kMail), add(kFlint)};
        if (c.left) wear(0, byName[c.left]);
        if (c.right) wear(1, byName[c.right]);
        if (c.armour) wear(2, byName[c.armour]);
        logic->equipItem(c.slot, byName[c.item], c.fromOtherHand);
        EXPECT_EQ(member->equipment[0], byName[c.expectLeft]);
        EXPECT_EQ(member->equipment[1], byName[c.expectRight]);
        EXPECT_EQ(member->equipment[2], byName[c.expectArmour]);
        expectBitsAgreeWithSlots();
    }
}

TEST_F(ItemActionsTest, EquipWithoutAnItemTakesTheSelectedOneAndRefusesForeignItems) {
    add(kFlint);
    InventoryItem* sword = add(kSword);
    // Index 1 is the sword, added after the flint. A fallback to the first item would put the
    // flint in the hand and fail.
    pack->selectedIndex = 1;
    const int refreshesBefore = logic->refreshes;
    logic->equipItem(-1, nullptr, false);
    EXPECT_EQ(member->equipment[0], sword);
    EXPECT_EQ(logic->refreshes, refreshesBefore + 1);
    EXPECT_EQ(logic->inventoryDirty, 1);
    // An item of no one's pack never enters a slot.
    InventoryItem* loose = createInventoryItem(kKnife, 0, 0, 0.0, 100.0);
    // The refusal must also leave the refresh count alone, as the total at the end of the test
    // shows. The knife never joined the pack, so the test still owns it and deletes it.
    logic->equipItem(1, loose, false);
    EXPECT_EQ(member->equipment[1], nullptr);
    EXPECT_EQ(loose->param2 & 1, 0);
    delete loose;
    // Emptying a slot clears the bit and always refreshes.
    logic->unequipSlot(0);
    // Slot 2 is already empty here, yet the call still counts. The three refreshes are one for
    // equipping the sword and one for each unequipSlot call.
    logic->unequipSlot(2);
    EXPECT_EQ(member->equipment[0], nullptr);
    EXPECT_EQ(sword->param2 & 1, 0);
    EXPECT_EQ(logic->refreshes, refreshesBefore + 3);
}

// --- Offered actions ------------------------------------------------------------------------

TEST_F(ItemActionsTest, RowsFollowTheItemAndWhatTheHandsHold) {
    // ONE stands for a held knife and TWO for a held great sword, put there by the hold helper
    // below.
    enum Hand { EMPTY, ONE, TWO };
    struct Case {
        const char* name;
        int type;
        Hand left, right;
        bool equipped;
        const char* useKey; // null: no use row
        std::vector<int32_t> codes;
    };
    // Code 11 is the use row and 12 the drop row. A one-handed weapon adds 14 and 15 unless a
    // two-hander is held, and a two-handed one adds 13 unless a one-hander is held. So the bow
    // beside a knife offers 11 and 12, but beside a great sword 11, 13 and 12. Armour has 13
    // whether worn or not.
    const Case cases[] = {
        {"flask", kFlask, EMPTY, EMPTY, false, "inv_action_drink", {11, 12}},
        {"bread", kBread, EMPTY, EMPTY, false, "inv_action_eat", {11, 12}},
        {"berries", kBerries, EMPTY, EMPTY, false, "inv_action_eat", {11, 12}},
        {"herbs", kHerbs, EMPTY, EMPTY, false, "inv_action_eat", {11, 12}},
        {"flint", kFlint, EMPTY, EMPTY, false, "inv_action_use", {11, 12}},
        {"tent", kTent, EMPTY, EMPTY, false, nullptr, {12}},
        {"wood", kWood, EMPTY, EMPTY, false, nullptr, {12}},
        {"armour", kLeather, EMPTY, EMPTY, false, nullptr, {13, 12}},
        {"worn armour", kLeather, EMPTY, EMPTY, true, nullptr, {13, 12}},
        {"one-handed, free hands", kSword, EMPTY, EMPTY, false, "inv_action_use", {11, 14, 15, 12}},
        {"two-handed, free hands", kBow, EMPTY, EMPTY, false, "inv_action_use", {11, 13, 12}},
        {"one-handed beside a left two-hander", kSword, TWO, EMPTY, false, "inv_action_use", {11, 12}},
        {"two-handed beside a right one-hander", kBow, EMPTY, ONE, false, "inv_action_use", {11, 12}},
        {"one-handed beside a right one-hander", kSword, EMPTY, ONE, false, "inv_action_use", {11, 14, 15, 12}},
        {"two-handed beside a right two-hander", kBow, EMPTY, TWO, false, "inv_action_use", {11, 13, 12}},
        {"one-handed beside a right two-hander", kSword, EMPTY, TWO, false, "inv_action_use", {11, 12}},
        {"two-handed beside a left one-hander", kBow, ONE, EMPTY, false, "inv_action_use", {11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pack->clear();
        for (InventoryItem*& slot : member->equipment) slot = nullptr;
        // The flint takes index 0 so that the item under test sits at 1. A row that left its index
        // at zero would then be noticed.
        add(kFlint);
        InventoryItem* item = add(c.type, c.type == kFlask || c.type == kBread ? 1.0 : 0.0);
        // Held weapons join the pack after the item under test, so its index stays 1.
        auto hold = [&](int slot, Hand hand) {
            if (hand != EMPTY) wear(slot, add(hand == ONE ? kKnife : kGreatSword));
        };
        hold(0, c.left);
        hold(1, c.right);
        if (c.equipped) wear(2, item);
        const std::vector<ItemActionRow> rows = logic->getItemActionList(item);
        EXPECT_EQ(codes(item), c.codes);
        // Where a use row is expected it comes first, so the front row's title is the one to
        // compare.
        if (c.useKey) EXPECT_EQ(rows.front().title, translate(c.useKey));
        for (const ItemActionRow& row : rows)
            if (row.code != 11) EXPECT_EQ(row.index, 1) << "rows name their item";
        // Worn armour keeps code 13, so only the title tells the player that the row now takes it
        // off.
        if (c.equipped) EXPECT_EQ(rows.front().title, translate("inv_action_unequip"));
    }
    pack->clear();
    for (InventoryItem*& slot : member->equipment) slot = nullptr;
    EXPECT_TRUE(logic->getItemActionList(nullptr).empty()) << "an empty pack";
}

TEST_F(ItemActionsTest, RowsActOnTheirItemAndStaleIndicesDoNothing) {
    add(kFlint);
    InventoryItem* sword = add(kSword);
    InventoryItem* bow = add(kBow);
    // Builds a row as the popup's list would carry it, with the code as its value and the pack
    // index in iValue2. The data source lives only for the call, so the row must not be used after
    // run returns.
    auto run = [&](int32_t code, int32_t index) {
        gui::ListDataSource rows;
        gui::ListDataItem* row = rows.addItemIVal("", code, 0);
        row->iValue2 = index;
        return logic->handleItemAction(row);
    };
    EXPECT_EQ(run(15, 1), 1);
    EXPECT_EQ(member->equipment[1], sword);
    // The sword is still in the right hand, where the bow's row would not be offered. Running the
    // row works all the same: the offered list does not limit what handleItemAction accepts.
    run(13, 2);
    EXPECT_EQ(member->equipment[0], bow);
    EXPECT_EQ(member->equipment[1], nullptr) << "the bow takes both hands";
    run(13, 2);
    EXPECT_EQ(member->equipment[0], nullptr) << "the same row now takes it off";
    // The pack holds three items at indices 0 to 2, so 3 is the first index past the end and -1
    // lies just below the start.
    for (int32_t stale : {-1, 3, 99}) {
        run(14, stale);
        EXPECT_EQ(member->equipment[0], nullptr) << stale;
    }
    // The use row reaches useSelectedItem, which takes no item, so the selection is set to the
    // same flint that the rows name.
    pack->selectedIndex = 0;
    run(12, 0);
    ASSERT_EQ(logic->dropped.size(), 1u);
    EXPECT_EQ(logic->dropped[0], pack->items[0]);
    run(11, 0);
    EXPECT_EQ(logic->uses, 1);
    run(16, 0);
    EXPECT_FALSE(openWithId(hash("invWnd")).empty()) << "code 16 opens the window";
    EXPECT_EQ(run(0, 0), 1) << "the dismiss row only closes";
    expectBitsAgreeWithSlots();
}

// --- Drags ------------------------------------------------------------------------------------

TEST_F(ItemActionsTest, DragsFromTheSlotsByReceiverAndTag) {
    // The order of adding gives the indices used in the table: sword 0, armour 1, flint 2.
    InventoryItem* sword = add(kSword);
    InventoryItem* armour = add(kLeather);
    InventoryItem* flint = add(kFlint);
    logic->toggleInventoryWindow();
    gui::Widget* window = openWithId(hash("invWnd")).at(0);
    // The test owns this stand-alone button and reuses it for every drop. The gui only borrows the
    // pointer, which is why drop clears it again after each event.
    std::unique_ptr<gui::Button> dragged(gui->createButton("", sf::IntRect(0, 0, 16, 16), -1, 0));
    // Imitates the end of a drag: the tag says where the item came from, the first user int is its
    // pack index, and the event names the receiver and the cell. Both drag fields are reset
    // afterwards so that no drag carries over into the next case.
    auto drop = [&](const char* tag, int32_t index, const char* receiver, int cell, int32_t quick = 0) {
        dragged->tag = hash(tag);
        dragged->userInts[0] = index;
        dragged->userInts[1] = quick;
        gui->draggedWidget = dragged.get();
        gui->dragging = true;
        const bool result = logic->onEventGUI(
            gui::Event{gui::EVENT_ITEM_DROPPED, window->getWidgetWithID(hash(receiver), true), cell});
        gui->draggedWidget = nullptr;
        gui->dragging = false;
        return result;
    };
    struct Case {
        const char* name;
        const char* tag;
        int32_t index;
        const char* receiver;
        int cell;
        InventoryItem* left;
        InventoryItem* right;
        InventoryItem* worn;
        InventoryItem* quick0;
    };
    // The cases run in sequence on one member, so each row's expected slots are the next row's
    // starting point and the order matters. The sword goes to the left hand, then the right, then
    // quick slot 0, and stays in the quick slot after leaving the hand. Drags tagged "scrn" change
    // nothing. The flint is refused by a hand here, although equipItem with slot -1 would put it
    // in a free one.
    const Case cases[] = {
        {"grid onto the left hand", "inv", 0, "dropLeft", -1, sword, nullptr, nullptr, nullptr},
        {"left hand onto the right", "gearLeft", 0, "dropRight", -1, nullptr, sword, nullptr, nullptr},
        {"armour onto the armour slot", "inv", 1, "dropArmor", -1, nullptr, sword, armour, nullptr},
        {"a view's item onto a hand", "scrn", 0, "dropLeft", -1, nullptr, sword, armour, nullptr},
        {"a non-weapon onto a hand", "inv", 2, "dropLeft", -1, nullptr, sword, armour, nullptr},
        {"the right hand onto a quick slot", "gearRight", 0, "quickDrop", 0, nullptr, sword, armour, sword},
        {"a view's item onto a quick slot", "scrn", 2, "quickDrop", 0, nullptr, sword, armour, sword},
        {"onto the bar without a cell", "inv", 2, "quickDrop", -1, nullptr, sword, armour, sword},
        {"the right hand back onto the grid", "gearRight", 0, "invDrop", -1, nullptr, nullptr, armour, sword},
        {"the armour back onto the grid", "gearArmor", 1, "invDrop", -1, nullptr, nullptr, nullptr, sword},
        {"a stale index", "inv", 7, "dropLeft", -1, nullptr, nullptr, nullptr, sword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is true for refused drops too, so it says nothing about success; only the
        // slots below do.
        EXPECT_TRUE(drop(c.tag, c.index, c.receiver, c.cell)) << "every drop goes on to the next receiver";
        EXPECT_EQ(member->equipment[0], c.left);
        EXPECT_EQ(member->equipment[1], c.right);
        EXPECT_EQ(member->equipment[2], c.worn);
        EXPECT_EQ(member->quickSlots[0], c.quick0);
        expectBitsAgreeWithSlots();
    }
    EXPECT_EQ(flint->param2 & 1, 0);
}

// --- The popup ------------------------------------------------------------------------------

TEST_F(ItemActionsTest, ThePopupHoldsEveryItemsHeaderAndRowsAtEveryScale) {
    // Starts at 1, leaving out type 0, so that each remaining item type has its popup measured.
    for (int type = 1; type < int(ITEM_TYPE_COUNT); ++type) add(type, type == kBread ? 1.0 : 0.0);
    for (int kind = 0; kind < int(HERB_KEY_COUNT); ++kind)
        pack->addItem(createInventoryItem(kHerbs, kind, 0, 0.0, 100.0));
    for (int scale = 1; scale <= 4; ++scale) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        setScaleFactor(scale);
        // The screen grows with the scale, for example to 1920 by 1536 at scale 3, so the layout
        // has the same room in unscaled pixels each time. Both are set before the window opens,
        // because it is built anew for each scale.
        gui->screenSizeWithoutWindow = sf::Vector2u(640 * scale, 512 * scale);
        logic->toggleInventoryWindow();
        gui::Widget* window = openWithId(hash("invWnd")).at(0);
        gui::Widget* grid = window->getWidgetWithID(hash("gridBg"), true);
        int shown = 0;
        // Runs over a copy of the children, so a click that changes the grid's list cannot
        // invalidate the loop.
        for (gui::Widget* button : std::vector<gui::Widget*>(grid->children)) {
            if (button->type != gui::WIDGET_BUTTON || button->pendingRemoval) continue;
            logic->onEventGUI(gui::Event{gui::EVENT_BUTTON_RIGHT_CLICKED, button, 0});
            gui::Widget* popup = logic->inventoryWindow.popup;
            ASSERT_NE(popup, nullptr);
            auto* list = dynamic_cast<gui::List*>(popup->getWidgetWithID(hash("itemActsList"), false));
            ASSERT_NE(list, nullptr);
            // Adds the popup's first title to any failure message, which tells the many items
            // apart.
            SCOPED_TRACE(list->getDataSource()->getItemAtIndex(0)->title);
            // The widest row must fit the list, and the next two checks keep the list inside the
            // popup. Together they ensure that no text is cut off at any scale.
            EXPECT_LE(list->fitToContent().x, list->width) << "a row is wider than the list";
            EXPECT_LE(list->x + list->width, popup->width);
            EXPECT_LE(list->y + list->height, popup->height);
            logic->closeItemPopup();
            ++shown;
        }
        // Guards against an empty pass: if the grid showed fewer buttons than the pack has items,
        // the checks above would skip some of them unnoticed.
        EXPECT_EQ(shown, int(pack->items.size()));
        logic->toggleInventoryWindow();
        // Runs one gui frame after the window is toggled shut, before the next scale looks it up
        // by the same id. That lookup takes the first match, so a leftover window could be
        // measured in place of the new one.
        gui->updateAndDrawOn(nullptr, g.state);
    }
    // The scale factor is global and outlives the fixture's objects, so it is put back to 1 for
    // the tests that follow.
    setScaleFactor(1);
}

} // namespace itemactionstest
} // namespace
