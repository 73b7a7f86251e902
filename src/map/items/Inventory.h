#pragma once
// Every container of things: a member's pack, a campsite's storage, a ship's cargo, the goods
// of temples and villages, the town supplies. An ordered list of items with a selection,
// look-ups by item code and category, stackable food and drink, moving goods between two
// containers, and a fixed-size save record of 128 item slots.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/GameUtils.h"
#include "core/LiveObjects.h"
#include "core/persistence/Serializable.h"
#include "map/items/ItemRules.h"

namespace game {
class Inventory;
class MapObject;
} // namespace game

// One item or one stack of goods.
struct InventoryItem {
    uint8_t type = 0;          // 1-48, the row of the item definitions; 0 is the empty definition
    float condition = 100.0f;  // 100 for a new item
    uint8_t param1 = 0;        // subtype (herb kind, 1 for wolf fur); 0 matches every subtype
    int16_t param2 = 0;        // bit 0: equipped; cleared when transfer moves the item
    float param3 = 0.0f;       // amount of a stackable item; 0 for a single piece
    // The amount as the rules count it: a stored amount that is not a number (a damaged
    // save, a script) counts as nothing rather than as a bottomless supply.
    double usableAmount() const { return std::isfinite(param3) ? double(param3) : 0.0; }
    float param4 = 0.0f;       // free parameter; not saved
    // Member id of the owner of a tent stored in a campsite; 0 for none. Kept apart from
    // param2, whose 16 bits would cut the id and whose bit 0 would mark the tent equipped.
    int32_t ownerId = 0;
    game::Inventory* owner = nullptr; // the inventory holding the item; null when detached
    // Scripts hold items as plain pointers: a destroyed item must read as gone.
    game::ScriptObjectRegistration scriptObject{this, game::ScriptObjectKind::InventoryItem};
};

namespace game {

// Item types by name: the tools a member works with, what a flask holds, the tent, the goods
// with a rule of their own, and the everyday items the tests build their cases from.
enum ItemTypeId : int {
    ITEM_TYPE_AXE = 1,
    ITEM_TYPE_FISHING_ROD = 4,
    ITEM_TYPE_SHOVEL = 6,
    ITEM_TYPE_PICKAXE = 7,
    ITEM_TYPE_KNIFE = 10,
    ITEM_TYPE_FLASK = 22,
    ITEM_TYPE_TENT = 23,
    ITEM_TYPE_FRESH_WATER = 24,
    ITEM_TYPE_BISCUITS = 27,
    ITEM_TYPE_WOOD = 35,
    ITEM_TYPE_STONE = 36,
    ITEM_TYPE_MEAT = 37,
    ITEM_TYPE_BERRIES = 40,
    ITEM_TYPE_HERBS = 41, // names its herb kind through HerbKeys
    ITEM_TYPE_GLOW_MUSHROOM = 42,
    ITEM_TYPE_CAVE_MOSS = 44,
};

// What a flask holds at most.
constexpr float kFlaskCapacity = 24.0f;

// The code the inventory matches items by: the type in the low byte, the subtype above it.
// An item matches when its type is the low byte and its param1 is the high byte or 0.
bool itemMatchesCode(const InventoryItem& item, int32_t code);
inline int32_t codeOfItem(const InventoryItem& item) { return itemCode(item.type, item.param1); }
// The category bits (ItemFlag) of an item's type.
uint16_t itemCategory(const InventoryItem& item);

// The one rule for what an item type may be: a row of the item definitions other than the
// empty row 0. Items are made only of such types and read back only when of such a type, so
// the game reads back every item it writes.
bool isItemType(int type);

// A new item that belongs to nobody: param3 the amount, param4 0. The caller owns it until an
// inventory takes it. Null, with one line, for a type that is no item type.
InventoryItem* createInventoryItem(int type, int param1, int param2, double amount, double condition);

// Who keeps pointers to the items of an inventory beside the inventory itself: a member's
// equipment and quick slots. Told of every item that leaves (moved away or destroyed) before
// it goes, so that no slot ever points at an item that is elsewhere or freed.
class InventoryItemHolder {
public:
    virtual void itemLeaving(const InventoryItem* item) = 0;

protected:
    ~InventoryItemHolder() = default;
};

class Inventory : public Serializable {
public:
    static constexpr int kSlotCount = 128;
    static constexpr int kSlotSize = 16;
    static constexpr int kRecordSize = 4 + 4 + 4 + kSlotCount * kSlotSize;

    Inventory() = default;
    ~Inventory() override;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // Food and drink (categories 0x40 and 0x80) join a stack of the same code when there is
    // one: the stack grows by the item's amount and the offered item is destroyed. Anything
    // else is appended and, with `select`, selected. Returns the item that holds the goods
    // now (the stack or the item itself); null for a null item.
    InventoryItem* addItem(InventoryItem* item, bool select = false);
    // Detaches the item (owner null; the caller owns it) and keeps the selection inside the
    // list. The new count, 0 when the list was empty, -1 when the item is not here.
    int32_t removeItem(InventoryItem* item);
    // Destroys the last item of the type. The new count, 0 on an empty list, -1 when none.
    int32_t removeItemOfType(int type);
    // Takes `amount` units across the matching stacks, the last first, destroying every item
    // it empties or takes; a single piece counts as one unit. Returns what was not there.
    // An amount of 0 or less takes nothing.
    double removeAmount(int32_t code, double amount);
    // removeItem here, then addItem there.
    void moveItem(InventoryItem* item, Inventory* other, bool select);
    // Moves goods between two inventories; an amount of -1 means everything. Food and drink
    // move units out of the last matching stack only, at most its whole units, capped by the
    // food or drink capacity of a ship carrier (a destination above the cap gives its excess
    // back); other goods move as whole items, unselected. The moved items lose param2.
    static void transfer(int32_t code, double amount, Inventory* from, Inventory* to, const MapObject* carrier);
    // Moves everything to `other`, last item first; what cannot move (fractions of a unit) is
    // destroyed and the list ends empty.
    void transferAll(Inventory* other);
    // Destroys every item.
    void clear();

    // Food, drink and resources: the amount of the last matching item; others: the number of
    // matching items.
    double countItemOfType(int32_t code) const;
    double countItemOfTypeAndParam(int type, int param1) const;
    // Items sharing a bit with the mask: the sum of their amounts for exactly 0x40, 0x80 or
    // 0xC0, otherwise their number.
    double countItemsWithCategory(int mask) const;
    bool hasItemOfType(int type) const;
    // Look-ups search from the last item: the one returned is the one added last.
    InventoryItem* findItemOfType(int type) const;
    InventoryItem* getItemOfType(int32_t code) const;
    InventoryItem* getItemOfTypeAndParam(int type, int param1) const;
    InventoryItem* getEquippedItemWithCategory(int mask) const;
    // Lists run last item first.
    std::vector<InventoryItem*> getItemsOfType(int type) const;
    std::vector<InventoryItem*> getItemsOfCode(int32_t code) const;
    // With `exclude` below 1 the items sharing a bit with `mask`; otherwise those that also
    // share none with `exclude`.
    std::vector<InventoryItem*> getItemsWithCategory(int mask, int exclude) const;
    int32_t indexOf(const InventoryItem* item) const;
    // Clamp the stored selection into the list first; null / 0 when empty.
    InventoryItem* getSelectedItem();
    uint8_t getSelectedItemType();
    // Each item's weight times its amount (1 for a single piece); a flask weighs itself plus
    // its water.
    double getTotalWeight() const;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;

    std::vector<InventoryItem*> items; // owned
    int32_t selectedIndex = 0;
    // The member whose slots point into this inventory; null for containers nobody equips from.
    InventoryItemHolder* holder = nullptr;

private:
    // Detaches and destroys an item of this list.
    void destroyItem(InventoryItem* item);

    // The staging area of the save record, filled just before writing.
    int32_t savedSelected = 0;
    int32_t savedCount = 0;
    uint8_t savedSlots[kSlotCount][kSlotSize] = {};

public:
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Inventory};
};

// Weight units a member of this strength carries.
inline double carryCapacity(double strength) { return ((strength - 1.0) * 0.21 + 1.75) * strength + 9.0; }

} // namespace game
