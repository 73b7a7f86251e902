/*
 * Puts the selected party member's weapons and armour on and off, builds the list of actions an
 * item offers and carries out the chosen one, and interprets items dragged between the pack, quick
 * slots, gear slots and an open container. Rows and drops that concern gear end in equipItem or
 * unequipSlot, while use, drop and pick-up go back to the controller. The gear and quick slots
 * only point at items that stay in the member's pack. An equip bit on the item mirrors its place
 * in a gear slot, so both have to change together. The Logic methods at the end forward to these
 * operations.
 */
#include "exploration/items/ItemActions.h"

#include <cstdio>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/rules/Movement.h"
#include "exploration/windows/Screens.h"
#include "gui/lists/ListDataSource.h"
#include "gui/Widget.h"
#include "gui/WidgetHost.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"

namespace game {

namespace {
namespace itemactions {

// One of these flags is enough to count as a weapon, both for the equip rows and for a drop on a
// hand.
constexpr uint16_t kWeaponFlags = ITEM_FLAG_MARTIAL_ARMS | ITEM_FLAG_POLE_ARMS | ITEM_FLAG_HEAVY_ARMS |
                                  ITEM_FLAG_LIGHT_ARMS | ITEM_FLAG_BALLISTIC;
// Kept in the item's param2. The code here sets and clears just this bit, so whatever else param2
// holds survives.
constexpr int16_t kEquippedBit = 0x01;

// Null counts as neither two-handed nor one-handed, so an empty slot can be passed in directly.
bool isTwoHanded(const InventoryItem* item) { return item && (itemCategory(*item) & ITEM_FLAG_TWO_HANDED); }
bool isOneHanded(const InventoryItem* item) { return item && (itemCategory(*item) & ITEM_FLAG_ONE_HANDED); }

void playSound(Logic& logic, int number, int bank) {
    if (logic.game && logic.game->soundManager) logic.game->soundManager->playSound(number, bank);
}

// The use row's title by what the item is.
const char* useTitleKey(const InventoryItem& item) {
    // Has to come before the category test, which would title a flask with a food or drink flag
    // "eat".
    if (item.type == ITEM_TYPE_FLASK) return "inv_action_drink";
    // Anything flagged as drink, apart from the flask, also gets the "eat" title. Berries and
    // herbs are matched by type, so they get it whatever their category says.
    if ((itemCategory(item) & (ITEM_FLAG_FOOD | ITEM_FLAG_DRINK)) || item.type == ITEM_TYPE_BERRIES ||
        item.type == ITEM_TYPE_HERBS)
        return "inv_action_eat";
    return "inv_action_use";
}

} // namespace itemactions
} // namespace

using namespace itemactions;

// Null unless the selected member has both a pack and parameters, so callers may use the two
// without checking again.
Player* ItemActions::member(Logic& logic) {
    Party* party = logic.getParty();
    Player* selected = party ? party->getSelectedPlayer() : nullptr;
    return selected && selected->inventory && selected->params ? selected : nullptr;
}

// Null for a negative index or one past the end, which covers stale rows and drags that carry no
// valid pack index.
InventoryItem* ItemActions::itemAt(Player& member, int32_t index) {
    const auto& items = member.inventory->items;
    return index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : nullptr;
}

// --- Equipment -----------------------------------------------------------------------------

void ItemActions::equipItem(Logic& logic, int slot, InventoryItem* item, bool fromOtherHand) {
    // Slot -1 lets the item's category choose the slot. An item that is already on and is sent to
    // its own slot comes off, so the same call serves as the unequip action. fromOtherHand turns
    // that into a move between the hands.
    Player* who = member(logic);
    if (!who) return;
    if (!item) item = who->inventory->getSelectedItem();
    // Slots hold items of the member's own pack only.
    if (!item || who->inventory->indexOf(item) < 0) return;
    InventoryItem** slots = who->equipment;
    // Read before the target slot is emptied, because that step clears the bit when the occupant
    // is this very item. Read later, an item being taken off would look new and go straight back
    // on.
    const bool wasEquipped = item->param2 & kEquippedBit;
    const uint16_t category = itemCategory(*item);

    bool firstEmptyHand = false;
    if (slot == -1) {
        // Left hand first, then right; -1 when both are taken.
        auto firstEmpty = [&] { return !slots[kSlotLeft] ? kSlotLeft : !slots[kSlotRight] ? kSlotRight : -1; };
        if (category & ITEM_FLAG_ARMOR) {
            slot = kSlotArmour;
        } else if (category & ITEM_FLAG_TWO_HANDED) {
            // A two-handed weapon dragged into the right hand is taken off from there.
            slot = wasEquipped && slots[kSlotRight] == item ? kSlotRight : kSlotLeft;
        } else if ((category & ITEM_FLAG_ONE_HANDED) && wasEquipped) {
            // An equipped one-handed weapon resolves to the hand that holds it, so the steps below
            // take it off.
            slot = slots[kSlotLeft] == item ? kSlotLeft : slots[kSlotRight] == item ? kSlotRight : -1;
        } else {
            // Mostly a one-handed weapon not yet worn. With both hands full nothing is displaced:
            // the slot stays -1 and the call ends without a change.
            slot = firstEmpty();
            firstEmptyHand = true;
        }
        if (slot == -1) return;
    }
    if (slot < kSlotLeft || slot > kSlotArmour) return;

    // The occupant comes off first, whether it is another item making room or this item being
    // taken off. Its bit goes with the slot, or it would still be listed as equipped.
    if (!firstEmptyHand && slots[slot]) {
        slots[slot]->param2 &= int16_t(~kEquippedBit);
        slots[slot] = nullptr;
    }
    // An item that was already on stays off here, which completes the toggle. Example: a
    // two-handed weapon in the left hand with slot -1 resolves to left, is cleared above and is
    // not put back. A move from the other hand is placed despite its bit.
    if (!wasEquipped || fromOtherHand) {
        item->param2 |= kEquippedBit;
        slots[slot] = item;
        playSound(logic, UI_SOUND_PAGE, 0);
        if (fromOtherHand && slot != kSlotArmour) {
            InventoryItem*& left = slots[slot == kSlotLeft ? kSlotRight : kSlotLeft];
            // Whatever else the hand held would keep its bit without a slot.
            if (left && left != item) left->param2 &= int16_t(~kEquippedBit);
            left = nullptr;
        }
    }
    // A two-handed weapon excludes anything in the other hand, and the newest item wins. A
    // two-hander put in the left hand empties the right; a one-hander put in the right hand
    // empties a left that held a two-hander. Armour leaves both hands alone.
    if (isTwoHanded(slots[kSlotLeft]) || isTwoHanded(slots[kSlotRight])) {
        if (slot == kSlotLeft) unequipSlot(logic, kSlotRight);
        else if (slot == kSlotRight) unequipSlot(logic, kSlotLeft);
    }
    logic.inventoryDirty = 1;
    logic.refreshAvailableActions(true);
}

void ItemActions::unequipSlot(Logic& logic, int slot) {
    Player* who = member(logic);
    // An empty or out-of-range slot changes no gear, though the refresh below still runs.
    if (who && slot >= kSlotLeft && slot <= kSlotArmour && who->equipment[slot]) {
        InventoryItem* item = who->equipment[slot];
        who->equipment[slot] = nullptr;
        // A two-handed weapon the other hand still holds stays equipped there.
        const bool heldElsewhere = slot != kSlotArmour && who->equipment[slot == kSlotLeft ? kSlotRight : kSlotLeft] == item;
        if (!heldElsewhere) item->param2 &= int16_t(~kEquippedBit);
    }
    logic.inventoryDirty = 1;
    logic.refreshAvailableActions(true);
}

// --- Offered actions ---------------------------------------------------------------------

std::vector<ItemActionRow> ItemActions::getItemActionList(Logic& logic, InventoryItem* item) {
    std::vector<ItemActionRow> rows;
    Player* who = member(logic);
    if (!who || who->inventory->items.empty()) return rows;
    if (!item) item = who->inventory->getSelectedItem();
    if (!item) return rows;
    const int32_t index = who->inventory->indexOf(item);
    if (index < 0) return rows;

    // The index is 0 because the use action works on the pack's selected item and ignores it.
    if (logic.movement.canUseItem(logic, item)) rows.push_back({translate(useTitleKey(*item)), ITEM_ACTION_USE, 0});

    const uint16_t category = itemCategory(*item);
    if (category & (kWeaponFlags | ITEM_FLAG_ARMOR)) {
        auto add = [&](const char* key, int32_t code) { rows.push_back({translate(key), code, index}); };
        if (item->param2 & kEquippedBit) {
            // Unequip shares the equip code: equipItem with slot -1 takes off an item that is
            // already on.
            add("inv_action_unequip", ITEM_ACTION_EQUIP);
        } else if (category & ITEM_FLAG_ARMOR) {
            add("inv_action_equip", ITEM_ACTION_EQUIP);
        } else {
            const InventoryItem* left = who->equipment[kSlotLeft];
            const InventoryItem* right = who->equipment[kSlotRight];
            const bool oneHanded = category & ITEM_FLAG_ONE_HANDED;
            auto bothHands = [&] {
                add("inv_action_equip_l", ITEM_ACTION_EQUIP_LEFT);
                add("inv_action_equip_r", ITEM_ACTION_EQUIP_RIGHT);
            };
            // Equip rows appear only where the hands fit the item: a one-hander is not offered
            // while either hand holds a two-hander, nor a two-hander while either holds a
            // one-hander. Replacing like with like is offered.
            if (isTwoHanded(right)) {
                if (!oneHanded && !isOneHanded(left)) add("inv_action_equip", ITEM_ACTION_EQUIP);
            } else if (isOneHanded(right)) {
                if (oneHanded && !isTwoHanded(left)) bothHands();
            } else if (oneHanded) {
                if (!isTwoHanded(left)) bothHands();
            } else if (!isOneHanded(left)) {
                // Example: with the right hand empty and a one-hander in the left, a two-hander
                // gets no equip row. With a two-hander in the left it gets one, and equipItem
                // swaps the two.
                add("inv_action_equip", ITEM_ACTION_EQUIP);
            }
        }
    }
    rows.push_back({translate("inv_action_drop"), ITEM_ACTION_DROP, index});
    return rows;
}

// Only the use action returns a result of its own; every other code, including an unknown one,
// returns 1. Use and drop act on the pack's selected item, and only the equip codes look at the
// index.
int ItemActions::handleItemAction(Logic& logic, int32_t code, int32_t index) {
    switch (code) {
    case ITEM_ACTION_USE: return logic.useSelectedItem();
    case ITEM_ACTION_DROP:
        if (Player* who = member(logic); who && who->inventory->getSelectedItem())
            logic.dropItem(who, who->inventory->getSelectedItem());
        return 1;
    case ITEM_ACTION_EQUIP:
    case ITEM_ACTION_EQUIP_LEFT:
    case ITEM_ACTION_EQUIP_RIGHT: {
        Player* who = member(logic);
        // A row outlives changes of the pack: an index outside it does nothing.
        InventoryItem* item = who ? itemAt(*who, index) : nullptr;
        if (!item) return 1;
        // -1 leaves the slot to equipItem; the left and right codes name the hand.
        const int slot = code == ITEM_ACTION_EQUIP ? -1 : code == ITEM_ACTION_EQUIP_LEFT ? kSlotLeft : kSlotRight;
        equipItem(logic, slot, item, false);
        return 1;
    }
    case ITEM_ACTION_TOGGLE_INVENTORY: logic.toggleInventoryWindow(); return 1;
    default: return 1;
    }
}

// --- Drag and drop -------------------------------------------------------------------------

bool ItemActions::handleDrop(Logic& logic, gui::Widget* receiver, int cell) {
    Game* game = logic.game;
    gui::WidgetHost* host = game ? game->widgetHost() : nullptr;
    // A widget in drag implies a game, so after the check below game can be used without another
    // test.
    gui::Widget* dragged = host ? host->widgetInDrag() : nullptr;
    Player* who = member(logic);
    std::printf("\tSlot index: %d\n", cell);
    if (!receiver || !dragged || !who) return true;
    // The receiver's id tells where the item lands and the dragged widget's tag where it came
    // from; both are compared as hashes of their names.
    const int32_t id = receiver->id;
    const int32_t tag = dragged->tag;
    const bool fromQuick = tag == hash("quick"), fromGrid = tag == hash("inv");
    const bool fromLeft = tag == hash("gearLeft"), fromRight = tag == hash("gearRight");
    const bool fromGear = fromLeft || fromRight || tag == hash("gearArmor");
    const bool fromView = tag == hash("scrn");
    // userInts[0] is an index into the pack, except for a drag from the object view, where it
    // counts in the container's inventory. Looking that one up in the pack would pick an unrelated
    // item.
    InventoryItem* item = fromView ? nullptr : itemAt(*who, dragged->userInts[0]);
    auto validQuick = [](int32_t slot) { return slot >= 0 && slot < kDraggableQuickSlots; };

    if (id == hash("quickDrop")) {
        if (cell == -1 || !validQuick(cell) || !item) return true;
        if (fromQuick) {
            // userInts[1] is the quick slot the drag started from.
            const int32_t from = dragged->userInts[1];
            if (!validQuick(from)) return true;
            // The two slots swap. Dragging from slot 0 to slot 2 puts the old content of 2,
            // possibly nothing, into 0 and the dragged item into 2.
            who->quickSlots[from] = who->quickSlots[cell];
            who->quickSlots[cell] = item;
        } else if (fromGrid || fromGear) {
            // An item sits in one quick slot at most, so one that already has a slot is not added
            // again.
            if (!who->isInQuickSlots(item)) {
                who->quickSlots[cell] = item;
                playSound(logic, UI_SOUND_PAGE, 0);
            }
            logic.inventoryDirty = 1;
            return true;
        } else {
            return true;
        }
        playSound(logic, UI_SOUND_PAGE, 0);
        logic.inventoryDirty = 1;
        return true;
    }
    if (id == hash("invDrop")) {
        if (fromQuick) {
            const int32_t from = dragged->userInts[1];
            if (!validQuick(from)) return true;
            // Only the shortcut goes; the item itself never left the pack.
            who->quickSlots[from] = nullptr;
            playSound(logic, SOUND_PICKUP, SOUND_BANK_EFFECTS);
            logic.inventoryDirty = 1;
        } else if (fromGear) {
            unequipSlot(logic, fromLeft ? kSlotLeft : fromRight ? kSlotRight : kSlotArmour);
            playSound(logic, SOUND_PICKUP, SOUND_BANK_EFFECTS);
        } else if (fromView && game->screens) {
            std::printf("Move item from SCREEN inventory to PLAYER inventory ...\n");
            // An item with an amount, other than a flask, opens the pick-up window instead of
            // moving at once.
            logic.performItemAction(game->screens->getObjectInventory(), dragged->userInts[0], ACTION_PICK_UP,
                                    game->screens->object);
            logic.inventoryDirty = 1;
            game->screens->refreshPending = true;
        }
        return true;
    }
    if (id == hash("objInvDrop")) {
        // Gear slots are not accepted as a source here. An equipped item dragged from the grid is,
        // and dropping it also clears its slot and bit.
        if ((fromQuick || fromGrid) && item) {
            logic.dropItem(who, item);
            logic.inventoryDirty = 1;
        }
        return true;
    }
    const bool left = id == hash("dropLeft"), right = id == hash("dropRight");
    if ((left || right) && !fromView && item) {
        std::printf(left ? "EQUIP ITEM %p TO LEFT SLOT\n" : "EQUIP ITEM %p TO RIGHT SLOT\n", static_cast<void*>(item));
        if (!(itemCategory(*item) & kWeaponFlags)) return true;
        // The weapon comes over from the other hand: dragged from that slot, or from the grid
        // while that hand holds it.
        const int otherHand = left ? kSlotRight : kSlotLeft;
        // Without this flag equipItem would take an equipped weapon for one to be taken off: it
        // would empty the target hand and place nothing. Example: a weapon held in the right hand
        // and dragged from the grid to the left gives true, so it changes hands.
        const bool fromOtherHand = (left ? fromRight : fromLeft) || ((fromGrid || fromQuick) && who->equipment[otherHand] == item);
        equipItem(logic, left ? kSlotLeft : kSlotRight, item, fromOtherHand);
        return true;
    }
    if (id == hash("dropArmor") && !fromView && item && (itemCategory(*item) & ITEM_FLAG_ARMOR))
        equipItem(logic, kSlotArmour, item, false);
    return true;
}

// --- The controller's operations -----------------------------------------------------------

void ItemActions::handsInUse(Logic& logic, bool* oneHanded, bool* twoHanded) {
    // Any selected member, also one without a pack: only its slots are read.
    Party* party = logic.getParty();
    // Bypasses member(), which would turn away a member without a pack.
    const Player* who = party ? party->getSelectedPlayer() : nullptr;
    if (!who) return;
    for (int slot = 0; slot < 2; ++slot) {
        const InventoryItem* weapon = who->equipment[slot];
        if (!weapon) continue;
        const uint16_t category = itemCategory(*weapon);
        // Flags are only ever raised, never reset, so the caller sets them to false beforehand.
        // Either pointer may be null when that answer is not wanted.
        if (oneHanded && (category & ITEM_FLAG_ONE_HANDED)) *oneHanded = true;
        if (twoHanded && (category & ITEM_FLAG_TWO_HANDED)) *twoHanded = true;
    }
}

void Logic::equipItem(int slot, InventoryItem* item, bool fromOtherHand) { items.equipItem(*this, slot, item, fromOtherHand); }
void Logic::unequipSlot(int slot) { items.unequipSlot(*this, slot); }
std::vector<ItemActionRow> Logic::getItemActionList(InventoryItem* item) { return items.getItemActionList(*this, item); }
// The row carries the action code in iValue1 and the pack index in iValue2. No row counts as
// handled and returns 1.
int Logic::handleItemAction(const gui::ListDataItem* row) { return row ? items.handleItemAction(*this, row->iValue1, row->iValue2) : 1; }

} // namespace game
