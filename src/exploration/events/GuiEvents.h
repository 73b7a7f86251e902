#pragma once
// The part of the controller's GUI-event handling that acts on the menu bar's choices, the
// item popup's list, the sailing windows' destination list, the fire window's choose button,
// the "found1" panel and the transitions they start. The window owners' handlers (settings,
// level-up, consume and rest, pick-up, inspection, inventory) are called beside it from
// Logic::onEventGUI.
#include <cstdint>

#include "exploration/windows/StartFireWindow.h"

namespace gui {
struct Event;
class Widget;
} // namespace gui

namespace game {

class Logic;

class GuiEvents {
public:
    // The fire window's choose button.
    static constexpr int32_t kFireChooseButtonId = StartFireWindow::kChooseId;
    // The plus and minus buttons of windows with an amount, and the amount window the
    // controller answers them for (the others' owners answer their own).
    static constexpr int32_t kPlusButtonId = 131;
    static constexpr int32_t kMinusButtonId = 132;
    static constexpr int32_t kAmountWindowId = 120;
    static constexpr double kAmountStep = 0.5;
    // Seconds before the travel and the "found1" transitions cover the screen.
    static constexpr float kTravelTransitionDelay = 0.52f;
    static constexpr float kFoundTransitionDelay = 0.3f;

    // true when the event was one of this part's.
    bool handleEvent(Logic& logic, const gui::Event& event);

private:
    bool menuChosen(Logic& logic, const gui::Event& event);
    bool itemPopupChosen(Logic& logic, const gui::Event& event);
    bool destinationChosen(Logic& logic, const gui::Event& event);
    bool fireChosen(Logic& logic, gui::Widget* button);
    // The amount window's plus or minus within its limits: fresh water by what the member can
    // carry, anything else by the window's weight limit.
    bool amountStepped(Logic& logic, gui::Widget* button);
    bool transitionCovered(Logic& logic, int32_t id);
};

} // namespace game
