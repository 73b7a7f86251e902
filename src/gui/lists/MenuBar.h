#pragma once
// The strip along the top of the HUD: up to ten menus, each opened by a title button whose id
// is 5 plus the menu's index. The GUI opens and closes the menus when a title is clicked.
#include <vector>

#include "gui/Widget.h"

namespace gui {

class Menu;

class MenuBar : public Widget {
public:
    static constexpr int kMaxMenus = 10;
    static constexpr int kFirstTitleId = 5;

    MenuBar(game::Game* game, int width);
    ~MenuBar() override;

    void draw(sf::RenderTarget& target, float dt) override;

    // Takes the menu over and adds its title button; an eleventh menu is refused (the caller
    // keeps it).
    void addMenu(Menu* menu, int titleWidth);
    void openMenu(int index);
    int getOpenMenuIndex() const;
    void closeMenus();

    std::vector<Menu*> menus;
};

} // namespace gui
