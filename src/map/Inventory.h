#pragma once
// Seam: holds what the interface reads of an item container today; the local-map subsystem
// replaces it with the whole inventory (stacking, categories, saving).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/core/LiveObjects.h"

// One item of an inventory: the fields the interface reads of it.
struct InventoryItem {
    uint8_t type = 0;   // index into the item definitions and the inventory images
    uint8_t param1 = 0; // subtype; for herbs the herb kind
    uint8_t param2 = 0;
    uint8_t condition = 100;
    double param3 = 0.0; // amount of a stackable item
    double param4 = 0.0;
    // An item moving inside its inventory's vector registers at its new place and the old one
    // goes: a script holding the old address gets an error, never another item.
    game::ScriptObjectRegistration scriptObject{this, game::ScriptObjectKind::InventoryItem};
};

namespace game {

class Inventory {
public:
    virtual ~Inventory() = default;

    // For an item code (itemCode; subtype 0 = any) the amount of a stackable item (the ItemFlag
    // categories food, drink and resource), else the matching pieces.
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
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Inventory};
};

// Weight units a member of this strength carries.
inline double carryCapacity(double strength) { return ((strength - 1.0) * 0.21 + 1.75) * strength + 9.0; }

} // namespace game
