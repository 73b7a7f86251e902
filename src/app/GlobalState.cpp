#include "app/GlobalState.h"

#include "app/Helpers.h"

namespace game {

bool GlobalState::onEventSystem(const sf::Event&) { return true; }

bool GlobalState::onEventGUI(const gui::Event& event) {
    if (event.type == gui::EVENT_TIMER && event.param1 == hash("CloseNewLocWnd")) {
        // The window hash("newLocWnd") in GUI root 13 is scheduled for deletion here once the
        // GUI owns its root widgets; the timer is consumed whether or not the window exists.
        return false;
    }
    return true;
}

} // namespace game
