#pragma once
// Lighting the fire of the selected member's campsite: a member who knows firemaking lights it
// at once; any other gets the start-fire window, whose two ways to try are chosen in it (the
// sticks start the fire-lighting game). Owns no state: the window holds its choice. Owned by
// the controller, never saved.
#include <cstdint>

namespace gui {
class Widget;
struct Event;
} // namespace gui

namespace game {

class Logic;

class StartFireWindow {
public:
    // The widget ids of the window: its choose button, its cancel button, its list and the
    // list rows' values.
    static constexpr int32_t kChooseId = 156;
    static int32_t cancelId();
    static int32_t listId();
    static int32_t sticksOption();
    static int32_t lightningOption();
    // The window's own size before the scale rule of the small dialogs (dialogLength).
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 160;

    // Without a selected member in a campsite nothing happens. A campsite with less than one
    // unit of wood refuses with a message. A member with firemaking lights the fire (skill
    // points, energy, the sound), any other gets the window. The wood is burnt by the
    // campsite's turns, not taken here.
    void startFire(Logic& logic);
    // The choice of the window: the sticks start the fire-lighting game. The window closes
    // whatever was chosen; a window already closing chooses nothing again.
    void chooseFireOption(Logic& logic, gui::Widget* window);
};

} // namespace game
