// The action bar, taking items, the binoculars and leaving the map.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/Seasons.h"
#include "app/core/SharedTables.h"
#include "app/core/persistence/VarStore.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/windows/InventoryWindow.h"
#include "gui/List.h"
#include "gui/ListDataSource.h"
#include "gui/Widget.h"
#include "map/Character.h"
#include "map/Inventory.h"
#include "map/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/Party.h"
#include "map/PathFinder.h"
#include "map/Player.h"
#include "map/PlayerParameters.h"
#include "map/Viewport.h"
#include "map/objects/Animal.h"
#include "towns/Overworld.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace actions {

constexpr int32_t kActionBarListId = 52;
constexpr int kTileSize = 32;

// What a flask holds at most.
constexpr float kFlaskCapacity = 24.0f;

// The binoculars: ten points along each ray, 32 pixels apart, remembered for 8 turns.

// Leaving the local map for the sea.
constexpr int kOverworldFromLocalMap = 2;
constexpr float kTransitionFocus = 0.5f;

// The text key of the stop row by the member's action state.
const char* stopKeyFor(int actionState) {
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


gui::Widget* stateRoot(Game* game) {
    return game && game->gui ? game->gui->getRootWidget(game->state) : nullptr;
}

// The action bar's list in the current state's root; null when the HUD has none.
gui::List* actionBarList(Game* game) {
    gui::Widget* root = stateRoot(game);
    return root ? dynamic_cast<gui::List*>(root->getWidgetWithID(kActionBarListId, true)) : nullptr;
}

// The row of the bar that shows availableActions[index]: the zeros before it have no row.
int barRowOf(const std::vector<int32_t>& actions, int32_t index) {
    if (index < 0 || size_t(index) >= actions.size() || actions[size_t(index)] == 0) return -1;
    return int(std::count_if(actions.begin(), actions.begin() + index, [](int32_t a) { return a != 0; }));
}

} // namespace actions
} // namespace

// --- The action bar.

void Logic::refreshActionBar() {
    gui::List* list = actions::actionBarList(game);
    if (!list || !list->getDataSource()) return;
    list->getDataSource()->removeAllItems();
    for (int32_t action : availableActions)
        if (action != ACTION_NONE) addActionRow(list, action);
    list->selectRow(actions::barRowOf(availableActions, selectedActionIndex));
}

void Logic::addActionRow(gui::List* list, int action) {
    gui::ListDataSource* rows = list ? list->getDataSource() : nullptr;
    if (!rows || action <= ACTION_NONE || size_t(action) >= ACTION_KEY_COUNT) return;
    std::string label = translate(ActionKeys[action]);
    const Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    const SPlayerParameters* params = member ? member->params : nullptr;
    switch (action) {
    case ACTION_DETAILS:
        if (params && params->vesselID != -1) label = translate("show_brig_button");
        else if (params && params->campID != -1) label = translate("show_camp_button");
        break;
    case ACTION_TRAIN_SKILL:
        if (params) {
            char slots[24];
            std::snprintf(slots, sizeof slots, " (%d)", int(params->skillSlots) - params->countSkills());
            label += slots;
        }
        break;
    case ACTION_STOP_ACTION_STATE:
        label = translate(actions::stopKeyFor(member ? member->action.actionState : ACTION_IDLE));
        break;
    case ACTION_MOVE:
        if (member && member->swimming) label = translate("action_swim");
        break;
    default:
        break;
    }
    rows->addItemIVal(label, action, gui::ACCESSORY_DISCLOSURE);
}

// --- Taking items.

void Logic::takeItem(InventoryItem* item, double amount) {
    Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    if (!item || !member || !member->inventory || !(amount > 0.0)) return;
    // Never more than the offer holds: no take leaves it below 0.
    amount = std::min(amount, item->usableAmount());
    if (!(amount > 0.0)) return;
    Inventory& inventory = *member->inventory;
    float taken = 0.0f;
    if (item->type == ITEM_TYPE_FRESH_WATER) {
        InventoryItem* flask = inventory.findItemOfType(ITEM_TYPE_FLASK);
        if (!flask) return;
        taken = std::clamp(kFlaskCapacity - flask->param3, 0.0f, float(amount));
        flask->param3 += taken;
    } else {
        taken = float(amount);
        if (InventoryItem* stack = inventory.getItemOfTypeAndParam(item->type, item->param1))
            stack->param3 += taken;
        else
            inventory.addItem(createInventoryItem(item->type, item->param1, 0, amount, 100.0));
    }
    item->param3 = std::max(0.0f, item->param3 - taken);
    inventoryDirty = 1;
}

// --- The binoculars.

void Logic::binocularsSweep() { binoculars.step(getWorld(), getParty()); }

// --- Leaving the map.

void Logic::exitExplorationMode(bool toSea) {
    std::printf("LOGIC::exitExplorationMode\n");
    if (!game) return;
    WorldInstance* world = getWorld();
    Party* party = getParty();
    GUI* gui = game->gui;
    if (world) world->saveAllSectors();

    if (Viewport* viewport = getViewport()) {
        if (gui) {
            const sf::Vector2u screen = gui->getScreenSize();
            viewport->setSize(int(screen.x), int(screen.y));
        }
        viewport->userControllable = true;
    }
    if (gui) gui->cursorVisible = true;

    if (toSea) game->setState(STATE_OVERWORLD);

    if (world)
        for (int i = 0, count = world->getAnimalCount(); i < count; ++i)
            if (Animal* animal = world->getAnimal(i)) animal->clearOpponents();
    if (party)
        for (Player* member : party->members) member->clearOpponents();
    checkCombatEnd();
    if (party)
        for (Player* member : party->members) member->stopMoving(true);

    // Who stays ashore, or stays in a camp, no longer takes part in the expedition.
    if (party)
        for (Player* member : party->members)
            if (member->params && (member->params->vesselID == -1 || member->params->campID != -1))
                member->params->flags = uint16_t(member->params->flags & ~MEMBER_ACTIVE);

    if (toSea) {
        if (gui) {
            gui->closeAllWindows();
            gui->buildHUD();
        }
        if (game->overworld) game->overworld->enter(actions::kOverworldFromLocalMap, -1);
    }
    reset();
}

void Logic::sailOut() {
    GUI* gui = game ? game->gui : nullptr;
    if (!gui) return;
    if (game->varStore && game->varStore->getBool("durazi_hired")) {
        gui->loadScriptedInterface("sailout", true);
        return;
    }
    gui->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_SAIL_OUT, actions::kTransitionFocus,
                            actions::kTransitionFocus);
}

void Logic::openCookingWindow() {
    if (!game || !game->gui) return;
    gui::Widget* root = actions::stateRoot(game);
    if (root && root->getWidgetWithID(hash("cookWnd"), true)) return;
    game->gui->loadScriptedInterface("cooking", true);
}

bool Logic::isInventoryWindowOpen() {
    gui::Widget* root = actions::stateRoot(game);
    return root && root->getWidgetWithID(hash(kInventoryWindowName), false);
}

void Logic::handsInUse(bool* oneHanded, bool* twoHanded) {
    const Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
    if (!member) return;
    for (int slot = 0; slot < 2; ++slot) {
        const InventoryItem* weapon = member->equipment[slot];
        if (!weapon) continue;
        const uint16_t category = itemCategory(*weapon);
        if (oneHanded && (category & ITEM_FLAG_ONE_HANDED)) *oneHanded = true;
        if (twoHanded && (category & ITEM_FLAG_TWO_HANDED)) *twoHanded = true;
    }
}

} // namespace game
