// The selected member's work with the items of a campsite's storage or a ship's cargo: which
// actions an item offers there and carrying out the chosen one (eat, drink, pack up the tent,
// fill the flask, pick up); and what the name of an object in the context menu opens (a
// campsite's or ship's own screen, or the inspection window of a tree, bush, rock or animal).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/SharedTables.h"
#include "app/core/media/SoundManager.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/windows/Screens.h"
#include "gui/Widget.h"
#include "map/Camp.h"
#include "map/Inventory.h"
#include "map/MapObject.h"
#include "map/Party.h"
#include "map/Player.h"
#include "map/PlayerParameters.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace itemactions {

// Food that may be taken along or eaten on the spot.
bool isStoredFood(int itemType) {
    switch (itemType) {
    case 25: // dried meat
    case 26: // bread
    case 27: // biscuits
    case 37: // meat
    case 40: // berries
    case 41: // herbs
    case 45: // raw fish
    case 46: // cooked fish
    case 47: // dried fish
    case 48: // cooked meat
        return true;
    default: return false;
    }
}

// The full-screen views of the object screens.
constexpr int kCampsiteView = 1;
constexpr int kShipDeckView = 2;

} // namespace itemactions
} // namespace

std::vector<int32_t> Logic::getItemActions(int itemType, int objectKind) {
    switch (itemType) {
    case ITEM_TYPE_FLASK: return {ACTION_DRINK, ACTION_PICK_UP};
    case ITEM_TYPE_TENT:
        if (objectKind == OBJECT_CAMP) return {ACTION_PACK_UP};
        return {ACTION_PICK_UP};
    case ITEM_TYPE_FRESH_WATER: {
        // Water is only ever carried in a flask.
        std::vector<int32_t> actions;
        Player* member = game && game->party ? game->party->getSelectedPlayer() : nullptr;
        if (member && member->inventory && member->inventory->hasItemOfType(ITEM_TYPE_FLASK))
            actions.push_back(ACTION_FILL_UP_FLASK);
        actions.push_back(ACTION_DRINK);
        return actions;
    }
    default:
        if (itemactions::isStoredFood(itemType)) return {ACTION_PICK_UP, ACTION_EAT};
        return {ACTION_PICK_UP};
    }
}

void Logic::showObjectInfo(MapObject* object, SMapTile* tile) {
    if (!object || !game) return;
    // One information window at a time: an open one goes before the next opens.
    if (gui::Widget* root = game->gui ? game->gui->getRootWidget(game->state) : nullptr)
        if (gui::Widget* open = root->getWidgetWithID(hash("objInfoWnd"), false))
            game->gui->scheduleForDeletion(open);
    switch (object->kind) {
    case OBJECT_SHIP: openObjectScreen(object, itemactions::kShipDeckView); break;
    case OBJECT_CAMP: openObjectScreen(object, itemactions::kCampsiteView); break;
    case OBJECT_TREE:
    case OBJECT_BUSH:
    case OBJECT_ROCK:
    case OBJECT_ANIMAL:
    case OBJECT_MOSSY_ROCK: showInspectionWindow(object, tile); break;
    default: break;
    }
}

void Logic::openObjectScreen(MapObject* object, int view) {
    Screens* screens = game ? game->screens : nullptr;
    if (!screens) return;
    screens->object = object;
    screens->showScreen(view);
}


namespace {

// Taking or filling something plays the effects bank's pick-up sound.

void playContainerTakeSound(Game* game) {
    if (game && game->soundManager) game->soundManager->playSound(SOUND_PICKUP, SOUND_BANK_EFFECTS);
}

} // namespace

bool Logic::performItemAction(Inventory* container, int index, int action, MapObject* containerObject) {
    if (!container || index < 0 || size_t(index) >= container->items.size()) return true;
    InventoryItem* item = container->items[size_t(index)];
    Party* party = getParty();
    Player* member = party ? party->getSelectedPlayer() : nullptr;
    if (!item || !member || !member->inventory || !member->params) return true;
    Inventory& pack = *member->inventory;
    const double waterWeight = itemDefinition(ITEM_TYPE_FRESH_WATER).weight;
    const double capacity = carryCapacity(member->params->attributes[ATTRIBUTE_STRENGTH]);

    switch (action) {
    case ACTION_EAT:
    case ACTION_DRINK:
        showConsumeWindow(item, container);
        return true;
    case ACTION_PACK_UP:
        packUpTent(containerObject);
        return true;
    case ACTION_FILL_UP_FLASK: {
        InventoryItem* flask = pack.findItemOfType(ITEM_TYPE_FLASK);
        if (!flask) {
            std::printf("LOGIC: Yo dawg u aint be havin' no flask'n'shiet to put them water in u know\n");
            return true;
        }
        double amount = std::min(item->usableAmount(), double(kFlaskCapacity) - flask->usableAmount());
        const double free = capacity - pack.getTotalWeight();
        // No more than the member can still carry: exactly the free weight is used.
        if (amount * waterWeight > free) amount = amount * free / (amount * waterWeight);
        amount = std::max(0.0, std::isfinite(amount) ? amount : 0.0);
        flask->param3 = float(flask->usableAmount() + amount);
        item->param3 = float(item->usableAmount() - amount);
        inventoryDirty = 1;
        playContainerTakeSound(game);
        return false;
    }
    case ACTION_PICK_UP: {
        const bool flask = item->type == ITEM_TYPE_FLASK;
        if (item->usableAmount() != 0.0 && !flask) {
            showItemPickUpWindow(item, container);
            return true;
        }
        double weight = itemDefinition(item->type).weight;
        if (flask) weight += item->usableAmount() * waterWeight;
        if (pack.getTotalWeight() + weight > capacity) {
            if (game && game->gui) game->gui->showInfoMessage(translate("not_enough_space"), kMessageDelay);
            return false;
        }
        // The move may merge the item into a stack of the pack and delete it.
        item->ownerId = 0;
        container->moveItem(item, &pack, true);
        playContainerTakeSound(game);
        inventoryDirty = 1;
        return false;
    }
    default: return true;
    }
}

void Logic::packUpTent(MapObject* campsite) {
    auto* camp = dynamic_cast<Camp*>(campsite);
    Party* party = getParty();
    Player* member = party ? party->getSelectedPlayer() : nullptr;
    if (!camp || !member || !member->inventory) return;
    if (InventoryItem* tent = camp->inventory.findItemOfType(ITEM_TYPE_TENT)) {
        camp->inventory.moveItem(tent, member->inventory, true);
        tent->ownerId = 0;
        tent->param2 = 0;
    }
    if (!camp->inventory.items.empty()) return;
    // The storage is empty: the member goes, the camp stays where it is.
    if (member->params && member->params->campID == camp->id) {
        const sf::Vector2f at = party->getSelectedPosition(member);
        leaveContainerTo(int(at.x) / 32, int(at.y) / 32, 1);
    }
    if (game && game->screens && game->screens->currentView == SCREEN_CAMPSITE) game->screens->showScreen(0);
}

} // namespace game
