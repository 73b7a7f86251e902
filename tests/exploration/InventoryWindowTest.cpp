// The inventory window: opening and closing it (I's toggle, the backpack button, the menu row,
// the tutorial's lock and its flag on close), the rebuild from the selected member (grid,
// selector, quick slots, hands with fists and the greyed copy, the selected item's texts, the
// usage hint once), its item popup, the drops onto its receivers and the mouse wheel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorationWindowsFixture.h"
#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/CheckedFormat.h"
#include "core/text/Localization.h"
#include "core/text/StringUtils.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/input/ExplorationInput.h"
#include "exploration/items/ItemActions.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/windows/DropReceiver.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "script/ScriptHost.h"
#include "story/Tutorial.h"
#include "ui/GUI.h"

namespace {
namespace invwindowtest {

using namespace game;

// Item types of the table: a one-handed sword, a two-handed bow, leather armour, bread, the
// flask, fresh water, herbs and flint (no weapon, no armour).
constexpr int kSword = 11, kBow = 12, kArmour = 28, kBread = 26, kFlask = 22, kWater = 24, kHerbs = 41,
              kFlint = 3;

// Records the popup's actions instead of running them.
struct RecordingLogic : Logic {
    using Logic::Logic;
    // The selection is noted during the call, because the window puts the old selection back once
    // the action has returned.
    std::vector<std::pair<int, int32_t>> ran; // action, selected index while it ran
    // Returned to the window as a set of flags; a test sets 0x2 to have the whole window closed
    // after the action.
    int result = 0;
    std::vector<InventoryItem*> dropped;
    std::vector<std::pair<int32_t, int>> taken; // index, action
    // The item is only noted and stays in the pack, so later indices in the same test remain
    // valid.
    void dropItem(Player* member, InventoryItem* item) override { dropped.push_back(item); }
    // Reports success without moving anything, and keeps the index and the action for the test to
    // compare.
    bool performItemAction(Inventory* container, int index, int action, MapObject* object) override {
        taken.push_back({index, action});
        return true;
    }
    // Stands in for running a popup row: the row's iValue1 is the action, and the item meant is
    // the one selected at that moment.
    int handleItemAction(const gui::ListDataItem* row) override {
        Player* member = game->party->getSelectedPlayer();
        const int action = row->iValue1;
        ran.push_back({action, member->inventory->selectedIndex});
        // The action used its item up.
        if (action == ITEM_ACTION_USE) {
            // The item is taken out of the pack before it is deleted, so the pack is left with no
            // pointer to it. The pack is then one shorter, which is what makes the restored
            // selection need clamping.
            InventoryItem* eaten = member->inventory->getSelectedItem();
            member->inventory->removeItem(eaten);
            delete eaten;
        }
        return result;
    }
};

// Tests change the member or his pack directly, then open or refresh the window and look its
// widgets up anew. Kept button pointers are risky, since a rebuild replaces the buttons.
class InventoryWindowTest : public testsupport::MemberWindowsTest<RecordingLogic> {
protected:
    InventoryWindowTest() : MemberWindowsTest({"master_inv.gui"}) {}

    // The pack holds the item from here on; the returned pointer serves for comparisons and for
    // equipping. Items added in turn get indices 0, 1, 2 and so on, which the tests rely on.
    InventoryItem* add(int type, double amount = 0.0, int param1 = 0) {
        return pack->addItem(createInventoryItem(type, param1, 0, amount, 100.0));
    }
    // A window waiting for deletion counts as closed, so a test can see the closing without
    // running the deletion queue first.
    gui::Widget* window() {
        gui::Widget* found = root()->getWidgetWithID(hash("invWnd"), false);
        return found && !found->pendingRemoval ? found : nullptr;
    }
    // The window must be open, as the result of window() is used unchecked.
    gui::Widget* part(const char* name) { return window()->getWidgetWithID(hash(name), true); }
    std::string text(const char* name) { return static_cast<gui::Text*>(part(name))->text; }
    // The live buttons of a container, in order.
    std::vector<gui::Button*> buttons(const char* container) {
        // Buttons replaced by a rebuild can stay among the children until the queue runs. Skipping
        // them makes the counts right straight after a refresh.
        std::vector<gui::Button*> found;
        for (gui::Widget* child : part(container)->children)
            if (child->type == gui::WIDGET_BUTTON && !child->pendingRemoval)
                found.push_back(static_cast<gui::Button*>(child));
        return found;
    }
    // Changes made directly to the pack or the equipment do not reach an open window. Marking the
    // inventory dirty makes the next update rebuild it.
    void refresh() {
        logic->inventoryDirty = 1;
        logic->update();
    }
    // The event goes straight to the logic, so neither mouse position nor visibility matters. The
    // parameter is the row for list and menu events.
    void click(gui::Widget* source, int type = gui::EVENT_BUTTON_CLICKED, int param = 0) {
        logic->onEventGUI(gui::Event{type, source, param});
    }
    // Lets go of a dragged button over a receiver's cell.
    void drop(gui::Widget* dragged, const char* receiver, int cell = -1) {
        // The drop event names only the receiver and its cell. What was dragged is read from the
        // interface, so it has to be set before the event is sent.
        gui->draggedWidget = dragged;
        gui->dragging = true;
        logic->onEventGUI(gui::Event{gui::EVENT_ITEM_DROPPED, part(receiver), cell});
        // Cleared again so that the next event is not taken for part of this drag, and no pointer
        // to the button is left behind.
        gui->draggedWidget = nullptr;
        gui->dragging = false;
    }
    // The deletion queue runs as a frame of the interface does.
    void flush() { gui->updateAndDrawOn(nullptr, g.state); }
    // at() throws when the grid has fewer buttons, so a missing one fails the test instead of
    // reading past the end.
    gui::Button* gridButton(size_t i) { return buttons("gridBg").at(i); }
};

// --- Opening and closing ----------------------------------------------------------------------

TEST_F(InventoryWindowTest, ToggleOpensWithACloseButtonAndClosesWithThePopup) {
    // The right click further down needs an item to open a popup for.
    add(kBread, 2.0);
    logic->toggleInventoryWindow();
    ASSERT_NE(window(), nullptr);
    auto* close = dynamic_cast<gui::Button*>(window()->getWidgetWithID(hash("closeInv"), false));
    ASSERT_NE(close, nullptr);
    // The button is 90 * s wide and starts 45 * s left of the middle, which centres it in the
    // window.
    EXPECT_EQ(close->x, window()->width / 2 - 45 * s);
    EXPECT_EQ(close->y, window()->height - 13 * s);
    EXPECT_EQ(close->width, 90 * s);
    EXPECT_NE(window()->getWidgetWithID(55, true), nullptr) << "markerCount gets the id 55";
    // No object view is open, so the window is not moved aside.
    EXPECT_EQ(window()->offsetX, 0);
    click(gridButton(0), gui::EVENT_BUTTON_RIGHT_CLICKED);
    ASSERT_NE(logic->inventoryWindow.popup, nullptr);
    // The popup is still open at this point. The toggle has to close it along with the window, as
    // it belongs to one of the window's items.
    logic->toggleInventoryWindow();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(logic->inventoryWindow.popup, nullptr);
}

TEST_F(InventoryWindowTest, KeyIButton153AndMenuRow10Toggle) {
    sf::Event key{};
    key.type = sf::Event::KeyPressed;
    key.key.code = sf::Keyboard::I;
    logic->onEventSystem(key);
    ASSERT_NE(window(), nullptr);
    // This button belongs to no window; the handler goes by its id, 153. The test owns it because
    // it has no parent to delete it.
    std::unique_ptr<gui::Button> backpack(gui->createButton("", sf::IntRect(0, 0, 10, 10), 153, 0));
    click(backpack.get());
    EXPECT_EQ(window(), nullptr);
    // The window closed above is really removed here, before the menu opens another with the same
    // name.
    flush();

    // The view menu: the world map (8), the journal (9), the inventory (10); filled again on
    // each opening, it keeps three rows.
    std::unique_ptr<gui::Menu> menu(gui->createMenu("View", 15));
    logic->populateMenu(menu.get());
    logic->populateMenu(menu.get());
    gui::ListDataSource* rows = menu->list->getDataSource();
    ASSERT_EQ(menu->countItems(), 3);
    const std::pair<const char*, int> expected[] = {{"menu_view_map", 8}, {"menu_view_journal", 9},
                                                    {"menu_view_inventory", 10}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows->getItemAtIndex(i)->title, translate(expected[i].first));
        EXPECT_EQ(rows->getItemAtIndex(i)->iValue1, expected[i].second);
    }
    // The event carries the row, not the command. Row 1 holds command 9 and row 2 command 10, and
    // the latter toggles the inventory.
    click(menu->list, gui::EVENT_MENU_ITEM_CHOSEN, 1);
    EXPECT_EQ(window(), nullptr) << "the journal's row is not the inventory";
    click(menu->list, gui::EVENT_MENU_ITEM_CHOSEN, 2);
    EXPECT_NE(window(), nullptr);
}

TEST_F(InventoryWindowTest, TutorialOpensOnlyWhenUnlockedAndNotesTheClose) {
    g.state = STATE_TUTORIAL;
    // The tutorial may not exist yet, and the flags below are read from it.
    if (!g.tutorial) g.tutorial = new Tutorial(&g);
    // The root widget is looked up by state, so the layouts are installed again after the state
    // has changed.
    guitest::installLayouts(world, {"master_inv.gui"});
    // The supplies have not been taken yet, so the toggle must do nothing, although the menu
    // already lists the inventory as its only row.
    logic->toggleInventoryWindow();
    EXPECT_EQ(window(), nullptr);
    std::unique_ptr<gui::Menu> menu(gui->createMenu("View", 15));
    logic->populateMenu(menu.get());
    ASSERT_EQ(menu->countItems(), 1);
    EXPECT_EQ(menu->list->getDataSource()->getItemAtIndex(0)->iValue1, 10);
    g.tutorial->stepFlags |= TUTORIAL_SUPPLIES_TAKEN;
    logic->toggleInventoryWindow();
    ASSERT_NE(window(), nullptr);
    // An update while the window is still open must not note it as closed.
    logic->update();
    EXPECT_FALSE(g.tutorial->hasStepFlag(TUTORIAL_INVENTORY_CLOSED));
    // The close button's binding closes the window; the next frame notes it.
    gui->scheduleForDeletion(window());
    flush();
    // The closing went past the toggle, so the update itself has to notice that the window is
    // gone.
    logic->update();
    EXPECT_TRUE(g.tutorial->hasStepFlag(TUTORIAL_INVENTORY_CLOSED));
    EXPECT_EQ(g.tipFlags & 0x1000, 0) << "the usage hint is for exploration only";
}

TEST_F(InventoryWindowTest, BesideAnObjectViewTheWindowMovesLeftButStaysOnScreen) {
    g.screens->currentView = SCREEN_CAMPSITE;
    logic->toggleInventoryWindow();
    ASSERT_NE(window(), nullptr);
    // The offset is negative because the window moves left; the helper tested below returns the
    // same distance as a positive number.
    EXPECT_EQ(window()->offsetX, -65 * s);
    EXPECT_GE(window()->getAbsolutePosition().x, 0);
    g.screens->currentView = SCREEN_NONE;

    // At x = 30 the window can move 30 at most before it leaves the screen. The wanted shift is 65
    // times the scale, so both 65 and 260 are cut to 30. At x = 500 the full 4 * 65 = 260 fits.
    gui::Widget narrow(&g, 30, 0, 10, 10);
    EXPECT_EQ(InventoryWindow::shiftBesideView(narrow, 1), 30);
    EXPECT_EQ(InventoryWindow::shiftBesideView(narrow, 4), 30);
    narrow.x = 500;
    EXPECT_EQ(InventoryWindow::shiftBesideView(narrow, 4), 260);
}

// --- The rebuild ------------------------------------------------------------------------------

TEST_F(InventoryWindowTest, EmptyPackShowsNoItemsAndFistsButNoGrid) {
    logic->toggleInventoryWindow();
    EXPECT_FALSE(part("content")->visible);
    EXPECT_TRUE(part("noItems")->visible);
    EXPECT_TRUE(buttons("gridBg").empty());
    EXPECT_TRUE(buttons("gridBgQuick").empty());
    // With nothing in either hand, both slots show a fist. It has the id -1 and is disabled, so it
    // can be neither used nor dragged.
    for (const char* hand : {"slotHandLeft", "slotHandRight"}) {
        ASSERT_EQ(buttons(hand).size(), 1u) << hand;
        EXPECT_EQ(buttons(hand)[0]->id, -1);
        EXPECT_FALSE(buttons(hand)[0]->isEnabled());
    }
    // The armour slot has no counterpart to the fists: without armour it holds no button at all.
    EXPECT_TRUE(buttons("slotArmor").empty());
    EXPECT_EQ(text("invCapa"), formatTranslated("format_amount_units", "f", carryCapacity(5)));
    EXPECT_EQ(g.tipFlags & 0x1000, 0) << "no hint for an empty pack";
}

TEST_F(InventoryWindowTest, ThirtyItemsFillTheGridInOrderWithTheSelectorOnTheSelected) {
    // Two types alternate, so neighbouring grid places never hold the same kind of item.
    for (int i = 0; i < 30; ++i) add(i % 2 ? kSword : kFlint);
    pack->selectedIndex = 13;
    logic->toggleInventoryWindow();
    EXPECT_TRUE(part("content")->visible);
    EXPECT_FALSE(part("noItems")->visible);
    const std::vector<gui::Button*> grid = buttons("gridBg");
    ASSERT_EQ(grid.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        // Six buttons make a row. Item 13 is in column 1 and row 2, at 19 * s and 36 * s, so the
        // selector belongs at 15 * s and 32 * s.
        EXPECT_EQ(grid[i]->x, 17 * s * (i % 6) + 2 * s);
        EXPECT_EQ(grid[i]->y, 17 * s * (i / 6) + 2 * s);
        EXPECT_EQ(grid[i]->id, 154);
        EXPECT_EQ(grid[i]->userInts[0], i);
        // The tag says where a dragged button comes from; grid, quick slot and hand buttons each
        // carry another one.
        EXPECT_EQ(grid[i]->tag, hash("inv"));
        EXPECT_TRUE(grid[i]->draggable);
    }
    gui::Widget* selector = part("itemSelector");
    EXPECT_EQ(selector->x, grid[13]->x - 4 * s);
    EXPECT_EQ(selector->y, grid[13]->y - 4 * s);
    EXPECT_FALSE(selector->isEnabled());
    EXPECT_TRUE(selector->visible);
    // Opening the window with items in the pack marks the usage hint as given, which an empty pack
    // does not do.
    EXPECT_EQ(g.tipFlags & 0x1000, 0x1000);
    // A rebuild replaces the buttons instead of adding to them.
    refresh();
    EXPECT_EQ(buttons("gridBg").size(), 30u);
}

TEST_F(InventoryWindowTest, HandsShowGreyedCopiesOfTwoHandedWeaponsAndFistsOnlyWhenBothAreEmpty) {
    struct Case {
        const char* name;
        int left, right;        // item types in the hands, 0 empty
        int leftIds, rightIds;  // id of the button in the slot: 154 item, -1 copy or fist, 0 none
        bool leftCovered, rightCovered;
    };
    // A two-handed weapon fills its own slot and puts a greyed copy in the other one. With a
    // one-handed weapon the other slot stays without any button, and fists need both hands empty.
    const Case cases[] = {
        {"two-handed left", kBow, 0, 154, -1, false, true},
        {"two-handed right", 0, kBow, -1, 154, true, false},
        {"one-handed right", 0, kSword, 0, 154, false, false},
        {"both hands", kSword, kSword, 154, 154, false, false},
        {"empty", 0, 0, -1, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the pack takes away the items of the previous case. Both hands are therefore
        // set anew before the window is rebuilt, so that it meets no old pointer.
        pack->clear();
        member->equipment[0] = c.left ? add(c.left) : nullptr;
        member->equipment[1] = c.right ? add(c.right) : nullptr;
        // The first case opens the window and the later ones rebuild it, so both ways of filling
        // the slots are covered.
        if (!window()) logic->toggleInventoryWindow();
        else refresh();
        flush();
        const char* slots[2] = {"slotHandLeft", "slotHandRight"};
        const int ids[2] = {c.leftIds, c.rightIds};
        const bool covered[2] = {c.leftCovered, c.rightCovered};
        for (int hand = 0; hand < 2; ++hand) {
            const std::vector<gui::Button*> shown = buttons(slots[hand]);
            if (ids[hand] == 0) {
                EXPECT_TRUE(shown.empty()) << slots[hand];
                continue;
            }
            ASSERT_EQ(shown.size(), 1u) << slots[hand];
            EXPECT_EQ(shown[0]->id, ids[hand]);
            EXPECT_EQ(shown[0]->x, 4 * s);
            EXPECT_EQ(shown[0]->isEnabled(), ids[hand] == 154);
            EXPECT_EQ(shown[0]->draggable, ids[hand] == 154);
            // A copy or a fist has no tag, so it cannot pass for an item dragged from that hand.
            EXPECT_EQ(shown[0]->tag, ids[hand] == 154 ? hash(hand ? "gearRight" : "gearLeft") : 0);
            // A child on the button is demanded only where a cover is expected; elsewhere the
            // comparison holds whatever the children are.
            EXPECT_EQ(!shown[0]->children.empty() && covered[hand], covered[hand]);
        }
    }
}

TEST_F(InventoryWindowTest, OnlyTheFirstFiveQuickSlotsAreShown) {
    // Every slot the member has is filled, also those past the fifth, and then slot 2 is emptied.
    // Of the five visible ones, four buttons remain.
    for (int q = 0; q < Player::kQuickSlots; ++q) member->quickSlots[q] = add(kFlint);
    member->quickSlots[2] = nullptr;
    logic->toggleInventoryWindow();
    const std::vector<gui::Button*> quick = buttons("gridBgQuick");
    ASSERT_EQ(quick.size(), 4u);
    const int slots[4] = {0, 1, 3, 4};
    for (int k = 0; k < 4; ++k) {
        // A quick button carries two numbers: [0] is the item's index in the pack and [1] the slot
        // it sits in.
        EXPECT_EQ(quick[k]->userInts[1], slots[k]);
        EXPECT_EQ(quick[k]->userInts[0], pack->indexOf(member->quickSlots[slots[k]]));
        EXPECT_EQ(quick[k]->x, 6 * s);
        // The position follows the slot and not the button's order, so the empty slot 2 leaves a
        // gap: slot 3 sits at 3 * 17 * s + 2 * s = 53 * s.
        EXPECT_EQ(quick[k]->y, 17 * s * slots[k] + 2 * s);
        EXPECT_EQ(quick[k]->tag, hash("quick"));
    }
}

TEST_F(InventoryWindowTest, SelectedItemAmountNameAndWeight) {
    struct Case {
        int type;
        double amount;
        int param1;
        std::string amountText, name;
        double weight;
    };
    // The weight shows how types differ: the flask weighs 0.1 empty and 0.065 more per unit, so
    // 0.23 with two. Bread weighs 0.2 per unit, 0.6 for three, and a sword is one piece whatever
    // its amount.
    const Case cases[] = {
        {kFlask, 0.0, 0, "0.0 units", "Flask", 0.1},
        {kFlask, 2.0, 0, "2.0 units", "Flask", 0.1 + 2.0 * 0.065},
        {kBread, 3.0, 0, "3.0 units", "", 0.2 * 3.0},
        {kSword, 0.0, 0, "1 piece", "", 3.5},
        {kHerbs, 1.5, 2, "1.5 units", "Healing herbs", 0.03 * 1.5},
    };
    logic->toggleInventoryWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // With a single item in the pack, the texts can only be about the one just added.
        pack->clear();
        add(c.type, c.amount, c.param1);
        refresh();
        EXPECT_TRUE(part("itemAmount")->visible);
        EXPECT_EQ(text("itemAmount"), c.amountText);
        const std::string name = static_cast<gui::TitleBar*>(part("itemName"))->title;
        // An empty name in the table stands for the plain name from the item's definition. Flask
        // and herbs are spelled out because their names are checked literally.
        EXPECT_EQ(name, c.name.empty() ? translate(itemDefinition(c.type).key) : c.name);
        EXPECT_EQ(text("itemWeight"), formatTranslated("format_weight_units", "f", c.weight));
    }
    // The pack still holds the herbs of the last case, so the free space is the capacity less
    // their 0.045.
    const double free = carryCapacity(5) - pack->getTotalWeight();
    EXPECT_EQ(text("invSpace"), formatTranslated("format_amount_units", "f", free));
}

TEST_F(InventoryWindowTest, SelectingAnotherMemberShowsHisPackAtOnce) {
    add(kFlint);
    logic->toggleInventoryWindow();
    Player* other = g.party->addMember(0);
    other->params->attributes[ATTRIBUTE_STRENGTH] = 5;
    for (int i = 0; i < 3; ++i) other->inventory->addItem(createInventoryItem(kSword, 0, 0, 0.0, 100.0));
    // The selection is changed before the notification, as the rebuild reads the party's selected
    // member.
    g.party->selected = 1;
    logic->onMemberSelected(other);
    // No update runs in between, so the three swords must have been put in the grid by the
    // notification itself.
    EXPECT_EQ(buttons("gridBg").size(), 3u);
}

// --- Clicks and the popup -----------------------------------------------------------------------

TEST_F(InventoryWindowTest, ClicksSelectGridItemsAndEquippedItems) {
    add(kFlint);
    InventoryItem* sword = add(kSword);
    add(kFlint);
    // The sword is in the right hand and still has its place in the pack, at index 1. That index
    // is what a click on the hand must select.
    member->equipment[1] = sword;
    logic->toggleInventoryWindow();
    click(gridButton(2));
    EXPECT_EQ(pack->selectedIndex, 2);
    // The click only marks the window for a rebuild; the widgets follow at the next update.
    EXPECT_EQ(logic->inventoryDirty, 1);
    gui::Widget* right = part("btnEqR");
    click(right);
    EXPECT_EQ(pack->selectedIndex, 1);
    click(part("btnEqL"));
    EXPECT_EQ(pack->selectedIndex, 1) << "an empty hand selects nothing";
}

TEST_F(InventoryWindowTest, PopupListsTheActionsAndRunsOneOnItsItem) {
    add(kFlint);
    add(kBread, 1.0);
    add(kFlint);
    // The selected item is not the one the popup is opened for, so the test can tell the two
    // apart.
    pack->selectedIndex = 2;
    logic->toggleInventoryWindow();
    click(gridButton(1), gui::EVENT_BUTTON_RIGHT_CLICKED);
    ASSERT_NE(logic->inventoryWindow.popup, nullptr);
    auto* list = dynamic_cast<gui::List*>(logic->inventoryWindow.popup->getWidgetWithID(hash("itemActsList"), true));
    ASSERT_NE(list, nullptr);
    gui::ListDataSource& rows = *list->getDataSource();
    // The five rows are the item's name, its two actions, a blank one and the row that dismisses
    // the popup.
    ASSERT_EQ(rows.countItems(), 5);
    EXPECT_EQ(rows.getItemAtIndex(0)->title, utf8ToUpper(translate("item_bread")));
    EXPECT_EQ(rows.getItemAtIndex(1)->iValue1, ITEM_ACTION_USE);
    EXPECT_EQ(rows.getItemAtIndex(1)->title, translate("inv_action_eat"));
    EXPECT_EQ(rows.getItemAtIndex(2)->iValue1, ITEM_ACTION_DROP);
    EXPECT_EQ(rows.getItemAtIndex(2)->iValue2, 1) << "the drop row names its item";
    EXPECT_EQ(rows.getItemAtIndex(3)->title, "");
    EXPECT_EQ(rows.getItemAtIndex(4)->title, translate("dismiss_button"));

    // Eating the bread runs with it selected; the old selection comes back, clamped.
    click(list, gui::EVENT_LIST_ITEM_SELECTED, 1);
    ASSERT_EQ(logic->ran.size(), 1u);
    EXPECT_EQ(logic->ran[0], std::make_pair(int(ITEM_ACTION_USE), int32_t(1)));
    EXPECT_EQ(pack->selectedIndex, 1) << "index 2 is past the last item now";
    EXPECT_EQ(logic->inventoryWindow.popup, nullptr);
    EXPECT_NE(window(), nullptr);
}

TEST_F(InventoryWindowTest, SecondRightClickOnTheSameButtonClosesThePopupAndBit2ClosesTheWindow) {
    add(kBread, 1.0);
    add(kFlask, 1.0);
    add(kFlint);
    logic->toggleInventoryWindow();
    click(gridButton(0), gui::EVENT_BUTTON_RIGHT_CLICKED);
    ASSERT_NE(logic->inventoryWindow.popup, nullptr);
    click(gridButton(0), gui::EVENT_BUTTON_RIGHT_CLICKED);
    EXPECT_EQ(logic->inventoryWindow.popup, nullptr);
    click(gridButton(0), gui::EVENT_BUTTON_RIGHT_CLICKED);
    click(gridButton(1), gui::EVENT_BUTTON_RIGHT_CLICKED);
    ASSERT_NE(logic->inventoryWindow.popup, nullptr) << "another button opens its own popup";
    // The popup remembers the pack index of its item, here the flask's. That also tells a second
    // click on the same button from a click on another.
    EXPECT_EQ(logic->inventoryWindow.popup->userInts[0], 1);
    auto* rows = dynamic_cast<gui::List*>(logic->inventoryWindow.popup->getWidgetWithID(hash("itemActsList"), true));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->getDataSource()->getItemAtIndex(1)->title, translate("inv_action_drink")) << "a flask";

    // The action now reports 0x2, and the window has to close with it. In the test before, the
    // result was 0 and the window stayed open.
    logic->result = 0x2;
    auto* list = dynamic_cast<gui::List*>(logic->inventoryWindow.popup->getWidgetWithID(hash("itemActsList"), true));
    click(list, gui::EVENT_LIST_ITEM_SELECTED, 1);
    EXPECT_EQ(window(), nullptr);
}

// --- Drops ------------------------------------------------------------------------------------

TEST_F(InventoryWindowTest, QuickSlotDropsFillSwapAndRefuse) {
    InventoryItem* a = add(kFlint);
    InventoryItem* b = add(kSword);
    logic->toggleInventoryWindow();
    // The cell of the drop event is the quick slot's number.
    drop(gridButton(0), "quickDrop", 3);
    EXPECT_EQ(member->quickSlots[3], a);
    drop(gridButton(0), "quickDrop", 1);
    EXPECT_EQ(member->quickSlots[1], nullptr) << "an item sits in one quick slot only";
    // Cell 7 lies outside the five slots the window shows, so the drop must leave the sword out of
    // the quick slots altogether.
    drop(gridButton(1), "quickDrop", 7);
    EXPECT_FALSE(member->isInQuickSlots(b)) << "only slots 0-4";
    drop(gridButton(1), "quickDrop", 0);
    EXPECT_EQ(member->quickSlots[0], b);
    // The slots were filled while the window kept its old widgets. The rebuild makes the quick
    // buttons that the next drags start from.
    refresh();
    flush();
    // The quick button of slot 3 swaps with slot 0.
    gui::Button* fromThree = buttons("gridBgQuick").at(1);
    ASSERT_EQ(fromThree->userInts[1], 3);
    drop(fromThree, "quickDrop", 0);
    EXPECT_EQ(member->quickSlots[0], a);
    EXPECT_EQ(member->quickSlots[3], b);
    // Back onto the grid: the slot is cleared.
    refresh();
    flush();
    // The first quick button is that of slot 0. Only the slot it came from may change, so the
    // sword in slot 3 must survive.
    drop(buttons("gridBgQuick").at(0), "invDrop");
    EXPECT_EQ(member->quickSlots[0], nullptr);
    EXPECT_EQ(member->quickSlots[3], b);
}

TEST_F(InventoryWindowTest, HandAndArmourDropsEquipOnlyFittingItems) {
    InventoryItem* flint = add(kFlint);
    InventoryItem* sword = add(kSword);
    InventoryItem* bow = add(kBow);
    InventoryItem* armour = add(kArmour);
    logic->toggleInventoryWindow();
    struct Case {
        size_t button;
        const char* receiver;
        InventoryItem* left;
        InventoryItem* right;
        InventoryItem* worn;
    };
    // The cases build on each other: every row starts from the equipment the row before has left,
    // so their order matters.
    const Case cases[] = {
        {0, "dropLeft", nullptr, nullptr, nullptr},   // flint is no weapon
        {3, "dropRight", nullptr, nullptr, nullptr},  // armour is no weapon
        {1, "dropArmor", nullptr, nullptr, nullptr},  // a sword is no armour
        {1, "dropLeft", sword, nullptr, nullptr},
        {3, "dropArmor", sword, nullptr, armour},
        {1, "dropRight", nullptr, sword, armour},     // one item, one hand
        {2, "dropLeft", bow, nullptr, armour},        // two hands for the bow
        {1, "dropRight", nullptr, sword, armour},     // the bow leaves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver) + " " + std::to_string(c.button));
        drop(gridButton(c.button), c.receiver);
        EXPECT_EQ(member->equipment[0], c.left);
        EXPECT_EQ(member->equipment[1], c.right);
        EXPECT_EQ(member->equipment[2], c.worn);
    }
    // Bit 0 of param2 marks an item as equipped. It must follow the slots: set on the sword, which
    // is in a hand at the end, and cleared on the bow that it replaced.
    EXPECT_EQ(flint->param2 & 1, 0);
    EXPECT_EQ(bow->param2 & 1, 0) << "a weapon taken off is no longer marked equipped";
    EXPECT_EQ(sword->param2 & 1, 1);
    // Worn items dragged back onto the grid are taken off.
    refresh();
    flush();
    drop(buttons("slotArmor").at(0), "invDrop");
    EXPECT_EQ(member->equipment[2], nullptr);
    drop(buttons("slotHandRight").at(0), "invDrop");
    EXPECT_EQ(member->equipment[1], nullptr);
}

TEST_F(InventoryWindowTest, DropsWithoutADragOrWithAStaleIndexChangeNothing) {
    add(kSword);
    logic->toggleInventoryWindow();
    // The event is sent without setting a dragged widget, which drop() would have done.
    logic->onEventGUI(gui::Event{gui::EVENT_ITEM_DROPPED, part("dropLeft"), -1});
    EXPECT_EQ(member->equipment[0], nullptr);
    gui::Button* button = gridButton(0);
    // The pack holds one item, so index 5 points past its end. Both kinds of receiver must check
    // the index before they use it.
    button->userInts[0] = 5;
    drop(button, "dropLeft");
    drop(button, "quickDrop", 0);
    EXPECT_EQ(member->equipment[0], nullptr);
    EXPECT_EQ(member->quickSlots[0], nullptr);
}

TEST_F(InventoryWindowTest, ItemsGoIntoTheCampAndComeOutOfTheObjectView) {
    InventoryItem* bread = add(kBread, 2.0);
    add(kFlint);
    // The bread can now be dragged from its quick slot too, and the drop must still find the item
    // itself behind that button.
    member->quickSlots[0] = bread;
    logic->toggleInventoryWindow();
    drop(gridButton(1), "objInvDrop");
    drop(buttons("gridBgQuick").at(0), "objInvDrop");
    ASSERT_EQ(logic->dropped.size(), 2u);
    // The recording logic leaves dropped items in the pack, so index 1 is still the flint.
    EXPECT_EQ(logic->dropped[0], pack->items[1]);
    EXPECT_EQ(logic->dropped[1], bread);

    // A grid button of the campsite view dragged onto the pack takes its item.
    std::unique_ptr<gui::Button> shown(gui->createButton("", sf::IntRect(0, 0, 16, 16), hash("srcInvBtn"), 0));
    // This tag marks the button as one of the open view. Its index, 4, therefore counts in the
    // view's container and not in the pack, which has two items.
    shown->tag = hash("scrn");
    shown->userInts[0] = 4;
    // Reset so that the 1 checked below must come from this drop.
    logic->inventoryDirty = 0;
    drop(shown.get(), "invDrop");
    ASSERT_EQ(logic->taken.size(), 1u);
    EXPECT_EQ(logic->taken[0], std::make_pair(int32_t(4), int(ACTION_PICK_UP)));
    // The item changes sides, so the view has to be rebuilt as well as the inventory window.
    EXPECT_TRUE(g.screens->refreshPending);
    EXPECT_EQ(logic->inventoryDirty, 1);
    // Not onto a hand: it is no item of the pack.
    drop(shown.get(), "dropLeft");
    EXPECT_EQ(member->equipment[0], nullptr);
}

// A view's item let go over the pack's grid reaches the grid's receiver through the window's
// own event delivery, also while the pack is empty and its content hidden.
TEST_F(InventoryWindowTest, AViewsItemDroppedOnThePackIsTakenAlsoIntoAnEmptyPack) {
    // Here the mouse events go to the window, which turns them into a drop event itself. The logic
    // must be registered as a receiver to get it.
    g.guiReceivers.push_back(logic);
    std::unique_ptr<gui::Button> shown(gui->createButton("", sf::IntRect(0, 0, 16, 16), hash("srcInvBtn"), 0));
    shown->tag = hash("scrn");
    shown->userInts[0] = 2;
    // The empty pack comes first, because the flint added for the second round stays.
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty pack" : "one item");
        if (!empty) add(kFlint);
        logic->toggleInventoryWindow();
        ASSERT_NE(window(), nullptr);
        ASSERT_EQ(part("content")->visible, !empty);
        logic->taken.clear();
        gui::Widget* receiver = part("invDrop");
        // The middle of the receiver is aimed at, in absolute coordinates as the mouse events
        // carry them.
        const sf::Vector2i at = receiver->getAbsolutePosition() + sf::Vector2i(receiver->width / 2, receiver->height / 2);
        gui->draggedWidget = shown.get();
        gui->dragging = true;
        sf::Event move{};
        move.type = sf::Event::MouseMoved;
        move.mouseMove = {at.x, at.y};
        sf::Event release{};
        release.type = sf::Event::MouseButtonReleased;
        release.mouseButton = {sf::Mouse::Left, at.x, at.y};
        int handled = 0;
        // The move precedes the release at the same point, as at the end of a real drag.
        window()->handleEvent(move, handled);
        window()->handleEvent(release, handled);
        gui->draggedWidget = nullptr;
        gui->dragging = false;
        ASSERT_EQ(logic->taken.size(), 1u);
        EXPECT_EQ(logic->taken[0], std::make_pair(int32_t(2), int(ACTION_PICK_UP)));
        // The window is closed and removed here, so the next round builds a new one with the pack
        // as it then is.
        logic->toggleInventoryWindow();
        flush();
    }
}

// --- The wheel ----------------------------------------------------------------------------------

TEST_F(InventoryWindowTest, WheelStepsAndWrapsOnlyWhenAllowed) {
    add(kFlint);
    add(kFlint);
    add(kFlint);
    sf::Event wheel{};
    wheel.type = sf::Event::MouseWheelMoved;
    // Each turn moves the clock on by one second, because a second step at the same time is
    // refused.
    auto turn = [&](int delta) {
        wheel.mouseWheel.delta = delta;
        g.totalTime += 1.0f;
        return logic->input.onWheel(*logic, wheel);
    };
    g.config->setValue("mouseinvscroll", "yes");
    // The indices run from 0 to 2. A positive delta steps back, from 0 round to 2, and a negative
    // one steps forward, from 2 round to 0.
    pack->selectedIndex = 0;
    EXPECT_TRUE(turn(1));
    EXPECT_EQ(pack->selectedIndex, 2) << "up from the first wraps to the last";
    EXPECT_TRUE(turn(-1));
    EXPECT_EQ(pack->selectedIndex, 0) << "down from the last wraps to the first";
    EXPECT_TRUE(turn(-1));
    EXPECT_EQ(pack->selectedIndex, 1);
    // Sent without the helper, so the clock stands still since the last accepted step.
    wheel.mouseWheel.delta = -1;
    EXPECT_FALSE(logic->input.onWheel(*logic, wheel)) << "a second step in the same instant";

    // The held buttons are asked for through this replaceable function, so the test can pretend
    // that the left one is down. The wheel must then leave the selection alone.
    logic->input.buttonHeldSource = [](int button) { return button == sf::Mouse::Left; };
    EXPECT_FALSE(turn(-1));
    // Each refusal is undone before the next is tried, so that just one condition stands in the
    // way at a time.
    logic->input.buttonHeldSource = [](int) { return false; };
    g.config->setValue("mouseinvscroll", "no");
    EXPECT_FALSE(turn(-1));
    g.config->setValue("mouseinvscroll", "yes");
    g.state = STATE_TOWN;
    EXPECT_FALSE(turn(-1));
    // Back in exploration with scrolling allowed, the single item is the one reason left for the
    // refusal below.
    g.state = STATE_EXPLORATION;
    pack->clear();
    add(kFlint);
    EXPECT_FALSE(turn(-1)) << "one item has nowhere to step";
}

} // namespace invwindowtest
} // namespace
