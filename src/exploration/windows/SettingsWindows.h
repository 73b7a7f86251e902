#pragma once
// The small windows of the settings and help menus: the jukebox, the scroll speed and the
// about window, the settings menu's rows and the events of the settings, file and help menus.
// Each window is found again by its id; the only state kept is the about window's page. Owned
// by the controller, never saved.
namespace gui {
class Menu;
class Widget;
struct Event;
}

namespace game {

class Logic;

class SettingsWindows {
public:
    // false opens (or refreshes) the jukebox window; true only refreshes an open one.
    void showJukeboxWindow(Logic& logic, bool refreshOnly);
    // The scroll-speed window and the about window (opened once).
    void showScrollSpeedWindow(Logic& logic);
    void showAboutWindow(Logic& logic);
    // The view menu through the controller, else the settings menu's rows.
    void populateMenu(Logic& logic, gui::Menu* menu);
    // The events of the settings, file and help menus, of the scroll-speed buttons and of the
    // about window's page buttons; true when the event was one of those.
    bool handleSettingsEvent(Logic& logic, const gui::Event& event);

    // The about window's page shown: 0 the credits, 1 the keys of the local map. Every opening
    // starts on the credits.
    int aboutPage = 0;

private:
    // Hides both pages of the about window and shows the current one.
    void showAboutPage(gui::Widget* window);
};

} // namespace game
