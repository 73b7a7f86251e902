#pragma once
// The item and resource pick-up windows, in which the selected member chooses how much of a
// divisible good to take, and the resource slots they take from, held by where they lie.
// Owns the slot of the open resource window. Owned by the controller, never saved.
#include <cstdint>

namespace gui {
class Widget;
struct Event;
}

struct InventoryItem;

namespace game {

class Inventory;
class Logic;
class MapObject;
struct ResourceYield;

class PickupWindows {
public:
    // The resource pick-up window's take button.
    static constexpr int32_t kTakeResourceButtonId = 152;

    // A resource slot held by where it lies, never by a pointer kept across frames: the object
    // (compared by address only, until it is found again on its tile or by its id) or, with
    // no object, the tile alone, and the slot's index and item type. Resolved at each use.
    struct YieldHandle {
        const MapObject* object = nullptr;
        int32_t objectId = 0;
        uint8_t objectKind = 0;
        int32_t tileX = -1;
        int32_t tileY = -1;
        int32_t slot = -1;
        uint16_t itemType = 0;
    };

    // Whether the object is still on the map: on its tile (tileX, tileY) or found by its id.
    bool isObjectStillThere(Logic& logic, const MapObject* object, int32_t objectId, int tileX, int tileY);
    // The slot the handle names while its object or tile is still there and the slot still
    // holds the same kind of goods; null otherwise.
    ResourceYield* resolveYield(Logic& logic, const YieldHandle& handle);
    // The item pick-up window for an item of a container.
    void showItemPickUpWindow(Logic& logic, InventoryItem* item, Inventory* container);
    // Opens the resource pick-up window for the slot (replacing an open one); null when the
    // slot is gone or no window could be made.
    gui::Widget* showResourcePickupWindow(Logic& logic, const YieldHandle& handle);
    // The take buttons of both windows; true when the event was one of them.
    bool handlePickupEvent(Logic& logic, const gui::Event& event);

    // The slot the open resource pick-up window takes from.
    YieldHandle pickUpYield;
};

} // namespace game
