#pragma once
// What the selected member does with the items of its own pack: the three equipment slots
// (left hand, right hand, armour), the actions offered for an item and running one, and the
// drags between the pack, the quick slots, the equipment slots and an object view. The
// controller holds one and forwards its named operations to it; each call gets the controller.
//
// The equipped bit (0x01 of an item's param2) and the slots always agree: after every
// operation here each item in an equipment slot has the bit and no other item of the pack
// has it.
#include <cstdint>
#include <string>
#include <vector>

struct InventoryItem;

namespace gui {
class ListDataItem;
class Widget;
} // namespace gui

namespace game {

class Logic;
class Player;

// Codes of item-action rows and of the inventory menus' rows.
enum ItemActionCode : int32_t {
    ITEM_ACTION_USE = 11,
    ITEM_ACTION_DROP = 12,
    ITEM_ACTION_EQUIP = 13,
    ITEM_ACTION_EQUIP_LEFT = 14,
    ITEM_ACTION_EQUIP_RIGHT = 15,
    ITEM_ACTION_TOGGLE_INVENTORY = 16,
};

// One offered action: its translated title, its code and the item's index in the pack (0
// for the use row, which acts on the selected item).
struct ItemActionRow {
    std::string title;
    int32_t code = 0;
    int32_t index = 0;
};

class ItemActions {
public:
    // Equipment slots of a member.
    static constexpr int kSlotLeft = 0;
    static constexpr int kSlotRight = 1;
    static constexpr int kSlotArmour = 2;
    // Quick slots a drag may fill: the ones the window shows.
    static constexpr int kDraggableQuickSlots = 5;

    // Slot 0, 1, 2, or -1 to choose by the item; item null: the selected item. With
    // fromOtherHand the item was dragged over from the other hand, which is emptied.
    void equipItem(Logic& logic, int slot, InventoryItem* item, bool fromOtherHand);
    void unequipSlot(Logic& logic, int slot);
    // The actions of the item (null: the selected one) in display order; empty for an empty
    // pack.
    std::vector<ItemActionRow> getItemActionList(Logic& logic, InventoryItem* item);
    // Runs a row's code (iValue1) on the item at its index (iValue2); the use row's result is
    // useSelectedItem's (bit 0x2: the inventory window closes), every other 1.
    int handleItemAction(Logic& logic, int32_t code, int32_t index);
    // Sets (never clears) the flags for the selected member's equipped one- and two-handed
    // weapons.
    void handsInUse(Logic& logic, bool* oneHanded, bool* twoHanded);
    // A drag let go over one of the inventory window's receivers (or the object view's
    // "objInvDrop") at a cell (-1 without a grid); true in every case.
    bool handleDrop(Logic& logic, gui::Widget* receiver, int cell);

private:
    // The selected member with its pack, or null.
    static Player* member(Logic& logic);
    // The member's item at the index, null outside its pack.
    static InventoryItem* itemAt(Player& member, int32_t index);
};

} // namespace game
