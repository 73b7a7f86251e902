// The menus of the menu bar the controller fills and what their rows do when chosen: the
// actions menu by the available actions, the two inventory menus by the selected item (the
// panel's one placed above the inventory panel at every scale), the party menu without
// guides and with its tip once; rows past the end and other menus do nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ExplorationWindowsFixture.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/windows/Panel.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/GUI.h"

namespace {
namespace menubartest {

using namespace game;

// Item type numbers handed to createInventoryItem. The tests depend on their traits: the leather
// must count as unusable armour, the flint as usable, and the sword must be something the member
// can equip.
constexpr int kSword = 11, kLeather = 28, kFlint = 3, kBread = 26;

// Replaces two steps of the controller: the list of actions comes from the test instead of from
// the map, and a selection is written down instead of being carried out. The rest of the menu code
// runs as it is in Logic.
struct FixedActionsLogic : Logic {
    using Logic::Logic;
    std::vector<int32_t> offered;
    std::vector<bool> rebuilds; // refreshActionsMenu of each rebuild
    std::vector<int> selected;
    // Copies `offered` on every rebuild, so a test has to fill it before it calls menu(); the flag
    // received is kept to show whether the rebuild asked for the actions menu as well.
    void refreshAvailableActions(bool menu) override {
        rebuilds.push_back(menu);
        availableActions = offered;
    }
    void selectAction(int index) override { selected.push_back(index); }
};

class MenuBarTest : public testsupport::ExplorationWindowsTest<FixedActionsLogic> {
protected:
    MenuBarTest() : ExplorationWindowsTest({"master_inv.gui"}) {}

    // Owns every menu made during a test. The pointers that menu() returns are borrowed from here
    // and stay valid when later menus are added, which the tests use to look at an older menu
    // again.
    std::vector<std::unique_ptr<gui::Menu>> menus;

    Player* addMember(const char* name) {
        Player* member = g.party->addMember(0);
        std::strncpy(member->params->name, name, sizeof member->params->name - 1);
        member->params->attributes[ATTRIBUTE_STRENGTH] = 5;
        return member;
    }
    // The id alone decides which rows populateMenu adds; 16 to 20 are the ids used below. Each
    // call fills a new menu, so a change of the party or its items shows only in a menu made
    // afterwards.
    gui::Menu* menu(int id) {
        menus.emplace_back(gui->createMenu("", id));
        gui::Menu* made = menus.back().get();
        logic->populateMenu(made);
        return made;
    }
    static const gui::ListDataItem* row(gui::Menu* menu, int index) {
        return menu->list->getDataSource()->getItemAtIndex(index);
    }
    // Sends the event straight to the controller with the list as its sender. The index is passed
    // on unchecked, so that tests can also choose a row past the end.
    void choose(gui::Menu* menu, int index) {
        logic->onEventGUI(gui::Event{gui::EVENT_MENU_ITEM_CHOSEN, menu->list, index});
    }
};

// Four entries are offered, the second of them empty, so rows 0, 1 and 2 stand for entries 0, 2
// and 3. A chosen row has to be turned back into the index of its entry.
TEST_F(MenuBarTest, ActionsMenuRebuildsTheListAndChoosesByTheEntrysIndex) {
    Player* member = addMember("Ana");
    member->inventory->addItem(createInventoryItem(kLeather, 0, 0, 0.0, 100.0));
    logic->offered = {ACTION_MOVE, ACTION_NONE, ACTION_USE, ACTION_DETAILS};
    // Forgets rebuilds caused by the setup above, so that the next check sees just the one made
    // while the menu is filled.
    logic->rebuilds.clear();
    gui::Menu* actions = menu(16);
    ASSERT_EQ(logic->rebuilds, std::vector<bool>{false}) << "rebuilt without asking for the menu again";
    ASSERT_EQ(actions->countItems(), 3) << "the empty entry gets no row";
    EXPECT_EQ(row(actions, 0)->title, translate(ActionKeys[ACTION_MOVE]));
    EXPECT_EQ(row(actions, 1)->title,
              translate(ActionKeys[ACTION_USE]) + " (" + translate(itemDefinition(kLeather).key) + ")");
    EXPECT_FALSE(row(actions, 1)->enabled) << "armour cannot be used";
    EXPECT_EQ(row(actions, 2)->title, translate(ActionKeys[ACTION_DETAILS]));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row(actions, i)->iValue1, -1);

    // The details row names the campsite or the ship the member is in.
    const struct {
        int32_t vessel, camp;
        const char* key;
    } details[] = {{4, -1, "show_brig_button"}, {-1, 7, "show_camp_button"}};
    // Both ids are written in each pass, because the vessel of the first case would otherwise
    // still be set when the camp is tested.
    for (const auto& d : details) {
        member->params->vesselID = d.vessel;
        member->params->campID = d.camp;
        EXPECT_EQ(row(menu(16), 2)->title, translate(d.key));
    }

    // A usable item's row is enabled; choosing the details row selects entry 3, past the 0.
    member->inventory->addItem(createInventoryItem(kFlint, 0, 0, 0.0, 100.0), true);
    actions = menu(16);
    EXPECT_TRUE(row(actions, 1)->enabled);
    choose(actions, 2);
    // Index 3 is a valid entry of `offered` but not a row, so the limit has to be the number of
    // rows and not the number of entries.
    choose(actions, 3);
    EXPECT_EQ(logic->selected, std::vector<int>{3}) << "a row past the end does nothing";
}

TEST_F(MenuBarTest, InventoryMenusListTheSelectedItemsActionsAfterTheShowRow) {
    Player* member = addMember("Ana");
    for (int id : {17, 18}) {
        SCOPED_TRACE(id);
        gui::Menu* empty = menu(id);
        ASSERT_EQ(empty->countItems(), 1);
        EXPECT_EQ(row(empty, 0)->title, translate("move_inv_no_items"));
        EXPECT_FALSE(row(empty, 0)->enabled);
    }
    member->inventory->addItem(createInventoryItem(kFlint, 0, 0, 0.0, 100.0));
    // The last argument makes the sword the selected item. The flint stays in the inventory but
    // must not add rows of its own.
    InventoryItem* sword = member->inventory->addItem(createInventoryItem(kSword, 0, 0, 0.0, 100.0), true);
    gui::Menu* inventory = menu(17);
    // The iValue1 and iValue2 expected on each row. The second value of row 0 is not compared, as
    // that row belongs to no item action.
    const int32_t expected[][2] = {{16, 0}, {11, 0}, {14, 1}, {15, 1}, {12, 1}};
    ASSERT_EQ(inventory->countItems(), 5);
    EXPECT_EQ(row(inventory, 0)->title, translate("menu_inv_show_items"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row(inventory, i)->iValue1, expected[i][0]) << i;
        if (i > 0) EXPECT_EQ(row(inventory, i)->iValue2, expected[i][1]) << i;
    }
    // The right-hand row equips the sword as the popup's row does; the first opens the window.
    choose(inventory, 3);
    EXPECT_EQ(member->equipment[1], sword);
    choose(menu(18), 0);
    EXPECT_FALSE(openWithId(hash("invWnd")).empty());
    EXPECT_FALSE(inventory->visible) << "a chosen menu is hidden";
}

TEST_F(MenuBarTest, PanelInventoryMenuOpensAboveTheInventoryPanelAtEveryScale) {
    Player* member = addMember("Ana");
    member->inventory->addItem(createInventoryItem(kBread, 0, 0, 2.0, 100.0), true);
    for (int scale = 1; scale <= 4; ++scale) {
        SCOPED_TRACE(scale);
        setScaleFactor(scale);
        // The screen grows with the scale, and the HUD is rebuilt before the menu is made because
        // the menu's place depends on the panel. The panel is therefore fetched again in every
        // pass.
        gui->screenSizeWithoutWindow = sf::Vector2u(640 * scale, 512 * scale);
        gui->rebuildHUD();
        gui::Widget* panel = gui->inventoryPanel;
        ASSERT_NE(panel, nullptr);
        gui::Menu* placed = menu(18);
        const sf::Vector2i at = placed->getAbsolutePosition();
        EXPECT_LE(at.y + placed->height, panel->getAbsolutePosition().y) << "above the panel";
        EXPECT_GE(at.y, 0);
        // At scale 2, for example, the screen is 1280 wide and the margin 16, so the menu's right
        // side lies at 1264.
        EXPECT_EQ(at.x + placed->width, 640 * scale - 8 * scale) << "at the right edge";
    }
    setScaleFactor(1);
}

// The guide sits at member index 1, so rows 0 and 1 stand for members 0 and 2. Using the row
// number directly as the member index would select the guide.
TEST_F(MenuBarTest, PartyMenuLeavesOutGuidesAndSelectsTheMemberOfTheRow) {
    addMember("Ana");
    Player* guide = addMember("Guide");
    guide->params->flags |= MEMBER_NOT_SELECTABLE;
    addMember("Bo");
    g.state = STATE_TOWN; // only the index changes
    g.party->selected = 0;
    gui::Menu* party = menu(20);
    ASSERT_EQ(party->countItems(), 2);
    EXPECT_EQ(row(party, 0)->title, "Ana");
    EXPECT_EQ(row(party, 0)->accessoryType, gui::ACCESSORY_CHECKMARK);
    EXPECT_EQ(row(party, 1)->title, "Bo");
    EXPECT_EQ(row(party, 1)->accessoryType, gui::ACCESSORY_NONE);
    EXPECT_TRUE(g.tipFlags & 0x80);
    // Taken after the first fill, when the tip has already been shown; a second tip window would
    // raise the count.
    const size_t windowsAfterTip = root()->children.size();
    choose(party, 1);
    EXPECT_EQ(g.party->selected, 2) << "the member after the guide";
    choose(party, 2);
    EXPECT_EQ(g.party->selected, 2) << "a row past the end does nothing";
    menu(20);
    EXPECT_EQ(root()->children.size(), windowsAfterTip) << "the tip shows once";
    EXPECT_EQ(menu(19)->countItems(), 0) << "another menu stays empty";
}

} // namespace menubartest
} // namespace
