#pragma once
// The selected member's inventory window "invWnd" (layout "master_inv"): its grid, quick
// slots, hands and armour, the item popup under an item button, drops, the mouse wheel, and
// the view menu's rows. The controller holds one and forwards its named operations to it;
// each call gets the controller, whose hooks (the own-item actions, the consume window) the
// window uses.
#include <SFML/Window/Event.hpp>

#include <cstdint>

#include "gui/WidgetRef.h"

namespace gui {
struct Event;
class Menu;
class Widget;
} // namespace gui

namespace game {

class Logic;

// The window's name in its layout; its id is hash(kInventoryWindowName).
constexpr const char* kInventoryWindowName = "invWnd";

class InventoryWindow {
public:
    // The id of every item button of the grid.
    static constexpr int32_t kItemButtonId = 154;

    // How far left the window moves beside an object view: 65 units, but never past the
    // screen's left edge.
    static int shiftBesideView(const gui::Widget& window, int scale);

    // Whether the window is open in the current state's root.
    bool isOpen(Logic& logic) const;
    // Opens the window or closes an open one with its item popup.
    void toggle(Logic& logic);
    // Rebuilds an open window from the selected member: capacity, grid, quick slots, hands,
    // armour and the selected item. Nothing without the window.
    void refresh(Logic& logic);
    // Once a frame: a window closed by any way (its close button, Escape, I) closes its item
    // popup and, in the tutorial, sets the tutorial's step flag 0x10.
    void noteClosed(Logic& logic);
    // Closes the open item popup, if any.
    void closePopup(Logic& logic);
    // The view menu (id 15) on the local map: in the tutorial only the inventory row (code
    // 10), else the world map (8), the journal (9) and the inventory; false for another menu.
    bool populateViewMenu(Logic& logic, gui::Menu* menu);
    // The window's buttons, the right click that opens the item popup, the drops (handed to
    // the controller) and the view menu's row that opens it.
    bool handleEvent(Logic& logic, const gui::Event& event);

    gui::WidgetRef<gui::Widget> popup; // owned by the GUI; null once gone
    uint8_t popupFirstRelease = 0;
    bool wasOpen = false;
};

} // namespace game
