#pragma once
// The menus of the exploration menu bar that the controller fills each time one opens: the
// actions, the two inventory menus (the bar's and the inventory panel's), the party; the
// settings and view menus come from their windows' owners. Nothing is kept between two
// showings. Rows of the party and actions menus carry the index they choose in iValue2: the
// menus leave out guides and empty actions, so a row's own index would pick the wrong one.
namespace gui {
class Menu;
}

namespace game {

class Logic;

class MenuBar {
public:
    enum MenuId {
        MENU_SETTINGS = 14,
        MENU_VIEW = 15,
        MENU_ACTIONS = 16,
        MENU_INVENTORY = 17,
        MENU_PANEL_INVENTORY = 18,
        MENU_PARTY = 20,
    };
    // The saved hint bit of the party tip.
    static constexpr int kPartyTipBit = 0x80;
    static constexpr float kPartyTipDelay = 0.16f;

    // Empties the menu, then fills it by its id with the entries valid now; other ids stay
    // empty. A menu left empty hides itself when it would open.
    void populateMenu(Logic& logic, gui::Menu* menu);

private:
    void fillActions(Logic& logic, gui::Menu& menu);
    void fillInventory(Logic& logic, gui::Menu& menu);
    void fillParty(Logic& logic, gui::Menu& menu);
};

} // namespace game
