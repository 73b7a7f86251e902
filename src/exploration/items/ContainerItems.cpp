// The items of a campsite's storage or a ship's cargo in the selected member's hands; see
// ContainerItems.h.
#include "exploration/items/ContainerItems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/windows/Screens.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace containeritems {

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

// Taking or filling something plays the effects bank's pick-up sound.
void playContainerTakeSound(Game* game) {
    if (game && game->soundManager) game->soundManager->playSound(SOUND_PICKUP, SOUND_BANK_EFFECTS);
}

} // namespace containeritems
} // namespace

Inventory* ContainerItems::storeAround(Logic& logic, const Player& member) {
    if (!member.params) return nullptr;
    const SPlayerParameters& p = *member.params;
    if (p.campID != -1) {
        WorldInstance* world = logic.getWorld();
        auto* camp = world ? dynamic_cast<Camp*>(world->staticObjectForID(p.campID, false)) : nullptr;
        return camp ? &camp->inventory : nullptr;
    }
    if (p.vesselID != -1) {
        // Among the active objects, or, on the first turn after landing (before they are
        // gathered), among the party's vessels.
        auto* ship = dynamic_cast<Ship*>(logic.registry.findActiveObjectById(p.vesselID));
        if (!ship && logic.getParty()) ship = logic.getParty()->findVesselById(p.vesselID);
        return ship ? &ship->inventory : nullptr;
    }
    return nullptr;
}

std::vector<int32_t> ContainerItems::getItemActions(Logic& logic, int itemType, int objectKind) {
    Game* game = logic.game;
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
        if (containeritems::isStoredFood(itemType)) return {ACTION_PICK_UP, ACTION_EAT};
        return {ACTION_PICK_UP};
    }
}

bool ContainerItems::performItemAction(Logic& logic, Inventory* container, int index, int action,
                                       MapObject* containerObject) {
    Game* game = logic.game;
    if (!container || index < 0 || size_t(index) >= container->items.size()) return true;
    InventoryItem* item = container->items[size_t(index)];
    Party* party = logic.getParty();
    Player* member = party ? party->getSelectedPlayer() : nullptr;
    if (!item || !member || !member->inventory || !member->params) return true;
    Inventory& pack = *member->inventory;
    const double waterWeight = itemDefinition(ITEM_TYPE_FRESH_WATER).weight;
    const double capacity = carryCapacity(member->params->attributes[ATTRIBUTE_STRENGTH]);

    switch (action) {
    case ACTION_EAT:
    case ACTION_DRINK:
        logic.showConsumeWindow(item, container);
        return true;
    case ACTION_PACK_UP:
        packUpTent(logic, containerObject);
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
        logic.inventoryDirty = 1;
        containeritems::playContainerTakeSound(game);
        return false;
    }
    case ACTION_PICK_UP: {
        const bool flask = item->type == ITEM_TYPE_FLASK;
        if (item->usableAmount() != 0.0 && !flask) {
            logic.showItemPickUpWindow(item, container);
            return true;
        }
        double weight = itemDefinition(item->type).weight;
        if (flask) weight += item->usableAmount() * waterWeight;
        if (pack.getTotalWeight() + weight > capacity) {
            if (MapNotices* notices = game ? game->mapNotices() : nullptr)
                notices->showInfoMessage(translate("not_enough_space"), Logic::kMessageDelay);
            return false;
        }
        // The move may merge the item into a stack of the pack and delete it.
        item->ownerId = 0;
        container->moveItem(item, &pack, true);
        containeritems::playContainerTakeSound(game);
        logic.inventoryDirty = 1;
        return false;
    }
    default: return true;
    }
}

void ContainerItems::packUpTent(Logic& logic, MapObject* campsite) {
    Game* game = logic.game;
    auto* camp = dynamic_cast<Camp*>(campsite);
    Party* party = logic.getParty();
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
        logic.leaveContainerTo(int(at.x) / 32, int(at.y) / 32, 1);
    }
    if (game && game->screens && game->screens->currentView == SCREEN_CAMPSITE) game->screens->showScreen(0);
}


void ContainerItems::takeItem(Logic& logic, InventoryItem* item, double amount) {
    Game* game = logic.game;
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
    logic.inventoryDirty = 1;
}

void ContainerItems::dropItem(Logic& logic, Player* member, InventoryItem* item) {
    Game* game = logic.game;
    if (!game || !member || !member->params || !member->inventory) return;
    Inventory* pack = member->inventory;
    if (pack->items.empty()) return;

    const SPlayerParameters& p = *member->params;
    Inventory* destination = storeAround(logic, *member);
    if (!destination) {
        std::printf("LOGIC: Can't drop item here\n");
        return;
    }

    const int32_t count = int32_t(pack->items.size());
    if (pack->selectedIndex > count - 1) pack->selectedIndex = count - 1;

    if (!item) {
        item = pack->getSelectedItem();
        if (!item) return;
    } else if (pack->indexOf(item) < 0) {
        // Only the member's own goods can go: anything else would be counted twice.
        std::printf("LOGIC: item to drop is not in %s's pack\n", p.getName().c_str());
        return;
    }
    // The tutorial's lessons need the axe, the flask and the biscuits, however they are dropped.
    if (game->state == STATE_TUTORIAL &&
        (item->type == ITEM_TYPE_AXE || item->type == ITEM_TYPE_FLASK || item->type == ITEM_TYPE_BISCUITS)) {
        if (MapNotices* notices = game->mapNotices())
            notices->showInfoMessage(translate("tut_cannot_drop_needed_item"), Logic::kMessageDelay);
        return;
    }

    item->param2 = int16_t(item->param2 & ~1);
    for (int slot = 0; slot < 3; ++slot)
        if (member->equipment[slot] == item) member->equipment[slot] = nullptr;

    // A flask keeps its own identity (its water belongs to it); other goods of a kind already
    // stored join that stack.
    InventoryItem* stack = destination->getItemOfTypeAndParam(item->type, item->param1);
    const double amount = item->usableAmount();
    // An amount that is no number would spread to whatever stack the goods join.
    if (!std::isfinite(item->param3)) item->param3 = 0.0f;
    if (stack && amount > 0.0 && item->type != ITEM_TYPE_FLASK) {
        stack->param3 = float(double(stack->param3) + amount);
        pack->removeItem(item);
        delete item;
    } else {
        pack->moveItem(item, destination, false);
    }
    // A quick slot may still point at the item that left (or was merged away).
    member->validateEquipment();

    if (game->soundManager) game->soundManager->playSound(SOUND_REST_COMPLETE, SOUND_BANK_EFFECTS);
    if (game->screens) game->screens->refreshPending = true;
    logic.inventoryDirty = 1;
}

} // namespace game
