#pragma once
// The small windows of the settings and help menus: the jukebox, the scroll speed and the
// about window, the settings menu's rows and the events of the settings, file and help menus.
// Owns no state: each window is found again by its id. Owned by the controller, never saved.
namespace gui {
class Menu;
struct Event;
}

namespace game {

class Logic;

class SettingsWindows {
public:
    // false opens (or refreshes) the jukebox window; true only refreshes an open one.
    void showJukeboxWindow(Logic& logic, bool refreshOnly);
    // The scroll-speed window (id 119) and the about window (id 122, opened once).
    void showScrollSpeedWindow(Logic& logic);
    void showAboutWindow(Logic& logic);
    // The view menu through the controller, else the settings menu's rows.
    void populateMenu(Logic& logic, gui::Menu* menu);
    // The events of the settings, file and help menus and of the scroll-speed buttons; true
    // when the event was one of those.
    bool handleSettingsEvent(Logic& logic, const gui::Event& event);
};

} // namespace game
