/*
 * Sorts GUI events by type and widget id and hands each to one small handler, whose result tells
 * the caller whether the event was used up. Sailing and the "found1" panel work in two stages: the
 * first event starts a screen transition under a hashed id, and the covered event with that id
 * does the real change of screen. Nothing is stored here; the handlers work on Logic, Game and the
 * number slots that windows and lists carry.
 */
#include "exploration/events/GuiEvents.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/menu/AvailableActions.h"
#include "exploration/menu/MenuBar.h"
#include "exploration/windows/StartFireWindow.h"
#include "gui/Event.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "towns/harbour/Travel.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"

namespace game {

namespace {
namespace guievents {

// The row a list event names: the data source's row at the index, none past the end.
const gui::ListDataItem* rowAt(gui::Widget* source, int index) {
    // A source that is no list, or null, becomes null in the cast and ends in the same answer as a
    // list without a data source.
    auto* list = dynamic_cast<gui::List*>(source);
    gui::ListDataSource* rows = list ? list->getDataSource() : nullptr;
    if (!rows || index < 0 || index >= rows->countItems()) return nullptr;
    return rows->getItemAtIndex(index);
}

} // namespace guievents
} // namespace

using namespace guievents;

// The game is tested once here, so the handlers below use logic.game without a test of their own.
bool GuiEvents::handleEvent(Logic& logic, const gui::Event& event) {
    Game* game = logic.game;
    if (!game) return false;
    switch (event.type) {
    case gui::EVENT_MENU_ITEM_CHOSEN: return menuChosen(logic, event);
    case gui::EVENT_LIST_ITEM_SELECTED:
        if (!event.source) return false;
        if (event.source->id == hash("itemActsList")) return itemPopupChosen(logic, event);
        if (event.source->id == hash("townDests")) return destinationChosen(logic, event);
        return false;
    case gui::EVENT_BUTTON_CLICKED:
        if (!event.source) return false;
        if (event.source->id == kFireChooseButtonId) return fireChosen(logic, event.source);
        if (event.source->id == kPlusButtonId || event.source->id == kMinusButtonId)
            return amountStepped(logic, event.source);
        // Take everything the pick-up window offers.
        if (event.source->id == hash("pickupAll") && event.source->parent) {
            event.source->parent->userDoubles[0] = event.source->parent->userDoubles[3];
            return true;
        }
        return false;
    case gui::EVENT_PANEL_SLID_OUT:
        if (event.param1 != hash("found1") || !game->screenFlow()) return false;
        // The transition carries the panel's own id, by which transitionCovered recognises it once
        // the screen is covered.
        game->screenFlow()->doScreenTransition(1, kFoundTransitionDelay, hash("found1"), 0.5f, 0.5f);
        return true;
    case gui::EVENT_TRANSITION_COVERED: return transitionCovered(logic, event.param1);
    default: return false;
    }
}

// The menu is known by the id of the list's parent. A choice in one of the known menus counts as
// handled even when its row is missing or its index is out of range.
bool GuiEvents::menuChosen(Logic& logic, const gui::Event& event) {
    gui::Widget* menu = event.source ? event.source->parent : nullptr;
    if (!menu) return false;
    const gui::ListDataItem* row = rowAt(event.source, event.param1);
    switch (menu->id) {
    case MenuBar::MENU_PARTY:
        // iValue2 is an index into the party's members, checked against the party as it stands now
        // and not as it was when the menu was filled.
        if (row && logic.getParty() && row->iValue2 >= 0 && size_t(row->iValue2) < logic.getParty()->members.size()) {
            std::printf("Party menu: member %d selected\n", row->iValue2);
            logic.getParty()->selectMember(row->iValue2, true);
        }
        return true;
    case MenuBar::MENU_ACTIONS:
        if (row && row->iValue2 >= 0 && size_t(row->iValue2) < logic.availableActions.size())
            logic.chooseAction(row->iValue2);
        return true;
    case MenuBar::MENU_INVENTORY:
    case MenuBar::MENU_PANEL_INVENTORY:
        if (row) logic.handleItemAction(row);
        return true;
    default: return false;
    }
}

// handleItemAction gets only the row and works on the pack's selected item. The popup's item is
// therefore selected for the length of the call, and the earlier selection is put back afterwards.
bool GuiEvents::itemPopupChosen(Logic& logic, const gui::Event& event) {
    const gui::ListDataItem* row = rowAt(event.source, event.param1);
    const int32_t popupIndex = event.source->userInts[0];
    Party* party = logic.getParty();
    Player* member = party ? party->getSelectedPlayer() : nullptr;
    if (member && member->inventory && row) {
        Inventory& pack = *member->inventory;
        const int32_t saved = pack.selectedIndex;
        // The popup's item may have left the pack since it opened: then nothing runs.
        if (popupIndex >= 0 && size_t(popupIndex) < pack.items.size()) {
            pack.selectedIndex = popupIndex;
            const int result = logic.handleItemAction(row);
            // The result is a set of flags; this one asks for the inventory window to be toggled
            // after the use.
            if (result & AvailableActions::kUseClosesInventory) logic.toggleInventoryWindow();
        }
        // The action may have shortened the pack: with five items and index 4 saved, losing one
        // leaves 3 as the last index and the selection moves there. An empty pack gives 0.
        const int32_t last = std::max<int32_t>(0, int32_t(pack.items.size()) - 1);
        pack.selectedIndex = std::clamp<int32_t>(saved, 0, last);
        logic.inventoryDirty = 1;
    }
    logic.closeItemPopup();
    return true;
}

bool GuiEvents::destinationChosen(Logic& logic, const gui::Event& event) {
    Game* game = logic.game;
    // The town screen answers its own destination list.
    if (game->state == STATE_TOWN) return false;
    WindowKit* windows = game->windows();
    // The sailing windows are closed before the row is checked, so a choice that names no town
    // closes them too.
    if (windows)
        if (gui::Widget* root = windows->getRootWidget(-1))
            for (const char* name : {"sailTWnd", "sailWnd"})
                if (gui::Widget* open = root->getWidgetWithID(hash(name), false)) windows->scheduleForDeletion(open);
    const gui::ListDataItem* row = rowAt(event.source, event.param1);
    // iValue1 serves both as the town's id and as the index into TownKeys, so it has to stay below
    // TOWN_COUNT. A bad row still uses up the event.
    if (!row || row->iValue1 < 0 || size_t(row->iValue1) >= TOWN_COUNT) return true;
    if (Travel* travel = game->travelScreen) {
        travel->setDestinationId(row->iValue1);
        travel->setDestinationName(translate(TownKeys[row->iValue1]));
        // The travel screen outlives a single trip, so departure and cost are set as well;
        // otherwise those of an earlier trip would remain.
        travel->setDepartureId(-1);
        travel->setTravelCost(0.0);
    }
    // The state does not change yet: transitionCovered sets STATE_TRAVEL when this id comes back.
    if (windows) game->screenFlow()->doScreenTransition(1, kTravelTransitionDelay, hash("transBeginTravelToTown"), 0.5f, 0.5f);
    return true;
}

bool GuiEvents::fireChosen(Logic& logic, gui::Widget* button) {
    // Only the start-fire window holds its list of ways beside the button; another window's
    // button 156 is its own owner's.
    gui::Widget* window = button->parent;
    if (!window || !window->getWidgetWithID(StartFireWindow::listId(), false)) return false;
    logic.chooseFireOption(window);
    return true;
}

// The window's slots hold the chosen amount (0), the largest amount (1), what is counted already
// (2) and the limit (3). A refused step leaves the amount alone but still counts as handled.
bool GuiEvents::amountStepped(Logic& logic, gui::Widget* button) {
    gui::Widget* window = button->parent;
    // The cast serves only as a type test and also fails for a missing parent. False leaves the
    // same button ids in other windows to their owners.
    if (!dynamic_cast<gui::Window*>(window) || window->id != kAmountWindowId) return false;
    const bool plus = button->id == kPlusButtonId;
    double* amount = window->userDoubles;
    const double largest = window->userDoubles[1], counted = window->userDoubles[2], limit = window->userDoubles[3];
    const double next = amount[0] + (plus ? kAmountStep : -kAmountStep);
    bool allowed = false;
    const int type = window->userItem ? window->userItem->type : window->userInts[0];
    if (type == ITEM_TYPE_FRESH_WATER) {
        Party* party = logic.getParty();
        Player* member = party ? party->getSelectedPlayer() : nullptr;
        const double weight = itemDefinition(ITEM_TYPE_FRESH_WATER).weight;
        // The new amount's weight and everything already carried must fit the capacity that the
        // member's strength gives.
        const bool fits = member && member->params && member->inventory &&
                          next * weight + member->inventory->getTotalWeight() <=
                              carryCapacity(member->params->attributes[ATTRIBUTE_STRENGTH]);
        // Adding needs a whole step of supply: with limit 3 and 1 counted, an amount of 1.5 leaves
        // 0.5 and may grow, while 2 leaves nothing.
        allowed = fits && (!plus || limit - (counted + amount[0]) >= kAmountStep);
    } else {
        // Here the counted value and the limit are weights: for an item of weight 2 with 5 counted
        // and a limit of 8, 1.5 gives exactly 8 and passes, 2 gives 9 and is refused.
        allowed = next * itemDefinition(window->userInts[0]).weight + counted <= limit;
    }
    if (!allowed) return true;
    // A step that overshoots ends on the bound: from 2.5 with a largest amount of 2.7 it gives
    // 2.7, and from 0.3 downward it gives 0.
    amount[0] = next > largest ? largest : next < 0.0 ? 0.0 : next;
    return true;
}

// The screen is hidden at this moment, so the change of state and the closing of windows are not
// seen. Ids other than the two below are left to other handlers.
bool GuiEvents::transitionCovered(Logic& logic, int32_t id) {
    Game* game = logic.game;
    if (id == hash("transBeginTravelToTown")) {
        // The town screen starts the same transition for its own trips and leaves itself.
        if (game->state == STATE_TOWN) return false;
        std::printf("\n\ntransBeginTravelToTown\n\n");
        if (game->party) game->party->afterVoyage();
        logic.exitExplorationMode(false);
        if (game->windows()) game->windows()->closeAllWindows();
        game->setState(STATE_TRAVEL);
        return true;
    }
    if (id == hash("found1")) {
        // The selected member boards the first vessel that puts to sea: one still in the yard
        // stays in its harbour and would keep the member from the fleet.
        Party* party = game->party;
        const std::vector<int> seagoing = party ? party->seagoingVessels() : std::vector<int>{};
        // Without a party the list is empty, so party is not null past this test. The entries are
        // indices into the party's vessels.
        if (!seagoing.empty())
            if (Player* member = party->getSelectedPlayer()) party->vessels[size_t(seagoing.front())]->embark(member);
        logic.exitExplorationMode(true);
        return true;
    }
    return false;
}

} // namespace game
