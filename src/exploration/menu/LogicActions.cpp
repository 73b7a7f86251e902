// Taking items, the binoculars and leaving the map.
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

// Leaving the local map for the sea.
constexpr int kOverworldFromLocalMap = 2;
constexpr float kTransitionFocus = 0.5f;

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
