#pragma once
// Seam: holds what the interface reads of an item container today; the local-map subsystem
// replaces it with the whole inventory (stacking, categories, saving).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {

// Category bits of the item flags.
enum ItemCategory : uint32_t {
    ITEM_CATEGORY_FOOD = 0x40,
    ITEM_CATEGORY_DRINK = 0x80,
    ITEM_CATEGORY_RESOURCE = 0x400,
    ITEM_CATEGORY_RAW = 0x1000,
};

// The item code is type | param1 << 8.
inline uint32_t itemCode(uint8_t type, uint8_t param1) { return uint32_t(type) | uint32_t(param1) << 8; }

} // namespace game

// One item of an inventory: 24 bytes when saved.
struct InventoryItem {
    uint8_t type = 0;   // index into the item definitions and the inventory images
    uint8_t param1 = 0; // subtype; for herbs the herb kind
    uint8_t param2 = 0;
    uint8_t condition = 100;
    double param3 = 0.0; // amount of a stackable item
    double param4 = 0.0;
};

namespace game {

class Inventory {
public:
    virtual ~Inventory() = default;

    // For a code (subtype 0 = any) the amount of a stackable item, else the matching pieces.
    virtual double countItemOfType(uint32_t code) const { return 0.0; }
    virtual double getTotalWeight() const { return 0.0; }
    // Null when empty; the stored index is first limited to the items.
    InventoryItem* getSelectedItem() {
        if (items.empty()) return nullptr;
        selectedIndex = std::clamp<int32_t>(selectedIndex, 0, int32_t(items.size()) - 1);
        return &items[size_t(selectedIndex)];
    }

    std::vector<InventoryItem> items;
    int32_t selectedIndex = 0;
};

// Weight units a member of this strength carries.
inline double carryCapacity(double strength) { return ((strength - 1.0) * 0.21 + 1.75) * strength + 9.0; }

} // namespace game
