// The action bar's rows; see ActionBar.h.
#include "exploration/menu/ActionBar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/Widget.h"
#include "map/party/Character.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/WindowKit.h"

namespace game {

namespace {
namespace actionbar {

// The text key of the stop row by the member's action state.
const char* stopKeyFor(int actionState) {
    // The six felling, clearing and digging states share one text. A state without a case of its
    // own, idle included, gets the plain stop text.
    switch (actionState) {
    case ACTION_CUTTING_FOREST:
    case ACTION_REMOVING_STUMP:
    case ACTION_BREAKING_ICE:
    case ACTION_EXPANDING_CAVE_OPENING:
    case ACTION_EXCAVATING_WALL:
    case ACTION_CLEARING_CAVE_WAY:
        return "action_stop_working";
    case ACTION_CLIMBING: return "action_stop_climbing";
    case ACTION_FISHING: return "action_stop_fishing";
    case ACTION_SEARCHING_TEMPLE: return "action_leave_temple";
    case ACTION_BUILDING_HOUSING: return "action_pause_working";
    case ACTION_COOKING: return "action_stop_cooking";
    default: return "action_stop";
    }
}

// The bar's list in the current state's root; null when the HUD has none.
gui::List* barList(Game* game) {
    // The root is looked up by the game's state, so a bar belonging to another state's HUD is not
    // found. The cast turns a widget of another kind under the same id into null, which refresh
    // treats as no bar.
    gui::Widget* root = game && game->windows() ? game->windows()->getRootWidget(game->state) : nullptr;
    return root ? dynamic_cast<gui::List*>(root->getWidgetWithID(ActionBar::kListId, true)) : nullptr;
}

// The row of the bar that shows availableActions[index]: the zeros before it have no row.
int barRowOf(const std::vector<int32_t>& actions, int32_t index) {
    // An index outside the list and an entry that is 0 both give -1, since neither has a row. With
    // the list {0, 5, 0, 9}, index 3 gives row 1, because one entry before it is not 0.
    if (index < 0 || size_t(index) >= actions.size() || actions[size_t(index)] == 0) return -1;
    return int(std::count_if(actions.begin(), actions.begin() + index, [](int32_t a) { return a != 0; }));
}

} // namespace actionbar
} // namespace

void ActionBar::refresh(Logic& logic) {
    gui::List* list = actionbar::barList(logic.game);
    if (!list || !list->getDataSource()) return;
    // addRow only appends, so the old rows have to go first.
    list->getDataSource()->removeAllItems();
    for (int32_t action : logic.availableActions)
        if (action != ACTION_NONE) addRow(logic, list, action);
    // The mark is set once the rows stand. The controller's index counts the list's zeros and the
    // bar does not, hence the conversion.
    list->selectRow(actionbar::barRowOf(logic.availableActions, logic.selectedActionIndex));
}

void ActionBar::addRow(Logic& logic, gui::List* list, int action) {
    gui::ListDataSource* rows = list ? list->getDataSource() : nullptr;
    // Both bounds guard the read of ActionKeys below. An action outside them gets no row.
    if (!rows || action <= ACTION_NONE || size_t(action) >= ACTION_KEY_COUNT) return;
    std::string label = translate(ActionKeys[action]);
    Game* game = logic.game;
    const Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    const SPlayerParameters* params = member ? member->params : nullptr;
    switch (action) {
    case ACTION_DETAILS:
        // A ship is tested before a camp, and a member in neither keeps the action's own text.
        if (params && params->vesselID != -1) label = translate("show_brig_button");
        else if (params && params->campID != -1) label = translate("show_camp_button");
        break;
    case ACTION_TRAIN_SKILL:
        if (params) {
            char slots[24];
            // The number is the skill slots still free: 5 slots with 3 skills learned gives "
            // (2)". Even the longest int fits into the 24 bytes.
            std::snprintf(slots, sizeof slots, " (%d)", int(params->skillSlots) - params->countSkills());
            label += slots;
        }
        break;
    case ACTION_STOP_ACTION_STATE:
        // Without a member the idle state stands in, which gives the plain stop text.
        label = translate(actionbar::stopKeyFor(member ? member->action.actionState : ACTION_IDLE));
        break;
    case ACTION_MOVE:
        if (member && member->swimming) label = translate("action_swim");
        break;
    default:
        break;
    }
    // AvailableActions::handleEvent finds the entry by the row's position, not by this value, so
    // rows must stay in the order of availableActions.
    rows->addItemIVal(label, action, gui::ACCESSORY_DISCLOSURE);
}

} // namespace game
