// Taking items, the binoculars, the cooking window, the inventory window's state and the
// hands in use.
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

constexpr int kTileSize = 32;

// What a flask holds at most.
constexpr float kFlaskCapacity = 24.0f;

// The binoculars: ten points along each ray, 32 pixels apart, remembered for 8 turns.

gui::Widget* stateRoot(Game* game) {
    return game && game->gui ? game->gui->getRootWidget(game->state) : nullptr;
}

} // namespace actions
} // namespace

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
