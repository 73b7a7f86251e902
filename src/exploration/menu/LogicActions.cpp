// The binoculars, the cooking window, the inventory window's state and the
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
    // Null when there is no game or no GUI, so callers have a single pointer to test before they
    // search for a window.
    return game && game->gui ? game->gui->getRootWidget(game->state) : nullptr;
}

} // namespace actions
} // namespace

// --- The binoculars.

void Logic::binocularsSweep() { binoculars.step(getWorld(), getParty()); }

// Searches the current state's widgets for the cooking window before loading it, so a second call
// while it is there does not stack another copy. When the state has no root widget there is
// nothing to search, and the window is loaded straight away.
void Logic::openCookingWindow() {
    if (!game || !game->gui) return;
    gui::Widget* root = actions::stateRoot(game);
    if (root && root->getWidgetWithID(hash("cookWnd"), true)) return;
    game->gui->loadScriptedInterface("cooking", true);
}

// With no game, GUI or root widget the answer is false, the same as for a closed window.
bool Logic::isInventoryWindowOpen() {
    gui::Widget* root = actions::stateRoot(game);
    return root && root->getWidgetWithID(hash(kInventoryWindowName), false);
}

// Looks at equipment slots 0 and 1 of the selected member. The flags are only raised here, never
// cleared, so the caller sets them to false first; without a selected member they keep what they
// held. Either pointer may be null when the caller does not need that answer.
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
