/*
 * Refills a menu of the exploration bar from the current game state at the moment it opens. The
 * menu's id picks the source: the settings and view menus are passed on to the settings windows,
 * the others are filled here from the controller's action list, its item action list or the party.
 * Rows either carry an action code of their own or the shared indexed code, in which case iValue2
 * says which entry of the source list was meant. Filling the party menu can also show a one-time
 * tip.
 */
#include "exploration/menu/MenuBar.h"

#include <cstdio>
#include <vector>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/items/ItemActions.h"
#include "exploration/rules/Movement.h"
#include "exploration/windows/SettingsWindows.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/WindowKit.h"

namespace game {

namespace {
namespace menubar {

// Row codes that only choose by their index.
constexpr int32_t kIndexedRow = -1;

// Null without a party as well as without a selection, so the caller has one case to check.
Player* selectedMember(Logic& logic) {
    Party* party = logic.getParty();
    return party ? party->getSelectedPlayer() : nullptr;
}

} // namespace menubar
} // namespace

using namespace menubar;

void MenuBar::populateMenu(Logic& logic, gui::Menu* menu) {
    if (!menu) return;
    menu->removeAllItems();
    switch (menu->id) {
    case MENU_SETTINGS:
    case MENU_VIEW: logic.settingsWindows.populateMenu(logic, menu); return;
    case MENU_ACTIONS: fillActions(logic, *menu); return;
    case MENU_INVENTORY:
    case MENU_PANEL_INVENTORY: fillInventory(logic, *menu); return;
    case MENU_PARTY: fillParty(logic, *menu); return;
    default: return;
    }
}

// The refresh comes first because the row indexes refer to the list it leaves in the controller.
// Skipped entries still count: if the second of three actions is empty, the two rows made carry 0
// and 2 in iValue2, not 0 and 1.
void MenuBar::fillActions(Logic& logic, gui::Menu& menu) {
    logic.refreshAvailableActions(false);
    Player* member = selectedMember(logic);
    const std::vector<int32_t> actions = logic.availableActions;
    for (size_t i = 0; i < actions.size(); ++i) {
        const int32_t action = actions[i];
        // The range test guards the ActionKeys lookup below, which is indexed by the action
        // itself.
        if (action == ACTION_NONE || action < 0 || size_t(action) >= ACTION_KEY_COUNT) continue;
        std::string title = translate(ActionKeys[action]);
        bool enabled = true;
        // The use row names the selected item in brackets, and is greyed out when the movement
        // rules refuse it. The item may be null here, and the rules are asked all the same.
        if (action == ACTION_USE) {
            InventoryItem* item = member && member->inventory ? member->inventory->getSelectedItem() : nullptr;
            if (item) title += " (" + translate(itemDefinition(item->type).key) + ")";
            enabled = logic.movement.canUseItem(logic, item);
        } else if (action == ACTION_DETAILS && member && member->params) {
            // An id of -1 means none. The vessel is tested first, so a member with both a vessel
            // and a camp gets the brig title.
            if (member->params->vesselID != -1) title = translate("show_brig_button");
            else if (member->params->campID != -1) title = translate("show_camp_button");
        }
        gui::ListDataItem* row = menu.addItem(title, kIndexedRow, gui::ACCESSORY_NONE);
        if (!row) continue;
        row->iValue2 = int32_t(i);
        row->enabled = enabled;
    }
    std::printf("Actions menu: %d rows\n", menu.countItems());
}

void MenuBar::fillInventory(Logic& logic, gui::Menu& menu) {
    const std::vector<ItemActionRow> rows = logic.getItemActionList(nullptr);
    if (rows.empty()) {
        // A disabled row states that there is nothing to do; without it the menu would be empty
        // and hide itself.
        if (gui::ListDataItem* row = menu.addItem(translate("move_inv_no_items"), kIndexedRow, gui::ACCESSORY_NONE))
            row->enabled = false;
        return;
    }
    menu.addItem(translate("menu_inv_show_items"), ITEM_ACTION_TOGGLE_INVENTORY, gui::ACCESSORY_NONE);
    for (const ItemActionRow& action : rows)
        if (gui::ListDataItem* row = menu.addItem(action.title, action.code, gui::ACCESSORY_NONE))
            row->iValue2 = action.index;
    // Only the inventory panel's menu is placed by hand, and only after its rows are in, since the
    // position depends on its width and height.
    if (menu.id != MENU_PANEL_INVENTORY || !logic.game || !logic.game->windows()) return;
    // Above the inventory panel at the right edge, its bottom at 207 units from the top at
    // every scale.
    const int s = scaleFactor();
    const int W = int(logic.game->windows()->getScreenSize().x);
    // At scale 2 on a screen 1280 wide, a menu of 200 by 100 goes to x = 1280 - 200 - 16 = 1064
    // and y = 414 - 100 = 314, so its bottom lies at 414.
    menu.setPosition(W - menu.width - 8 * s, 207 * s - menu.height, true);
}

void MenuBar::fillParty(Logic& logic, gui::Menu& menu) {
    Party* party = logic.getParty();
    if (!party) return;
    for (size_t i = 0; i < party->members.size(); ++i) {
        const Player* member = party->members[i];
        if (!member || !member->params || (member->params->flags & MEMBER_NOT_SELECTABLE)) continue;
        const uint8_t accessory = int32_t(i) == party->selected ? gui::ACCESSORY_CHECKMARK : gui::ACCESSORY_NONE;
        if (gui::ListDataItem* row = menu.addItem(member->params->name, kIndexedRow, accessory))
            row->iValue2 = int32_t(i);
    }
    Game* game = logic.game;
    // The bit is set before the tip is shown, so later openings of the party menu stop here.
    if (!game || (game->tipFlags & kPartyTipBit)) return;
    game->tipFlags |= kPartyTipBit;
    if (game->mapNotices()) game->mapNotices()->showInfoMessage(translate("msg_character_switch_tip"), kPartyTipDelay);
}

} // namespace game
