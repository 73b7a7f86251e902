#include "app/states/GlobalState.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "gui/Widget.h"
#include "ui/WindowKit.h"

namespace game {

bool GlobalState::onEventSystem(const sf::Event&) { return true; }

bool GlobalState::onEventGUI(const gui::Event& event) {
    if (event.type == gui::EVENT_TIMER && event.param1 == hash("CloseNewLocWnd")) {
        // The timer is consumed whether or not the window is still open.
        if (game && game->windows()) {
            gui::Widget* global = game->windows()->getRootWidget(GUI_ROOT_GLOBAL);
            game->windows()->scheduleForDeletion(global->getWidgetWithID(hash("newLocWnd"), true));
        }
        return false;
    }
    return true;
}

} // namespace game
