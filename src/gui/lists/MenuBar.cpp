/*
 * Places title buttons from left to right and hangs a hidden menu under each, the two tied
 * together by the menu's position in `menus`. The owner sets eventSender before addMenu(), which
 * copies it to the button, and later calls openMenu() and closeMenus(). Because a menu accepts one
 * visibility change between draws, the order of those two calls decides the outcome.
 */
#include "gui/lists/MenuBar.h"

#include <cstdio>

#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/lists/Menu.h"
#include "gui/windows/Panel.h"
#include "gui/WidgetHost.h"

namespace gui {

MenuBar::MenuBar(game::Game* game, int barWidth) : Widget(game, 0, 0, barWidth, 13 * game::scaleFactor()) {
    setType(WIDGET_MENU_BAR);
}

MenuBar::~MenuBar() = default;

void MenuBar::addMenu(Menu* menu, int titleWidth) {
    if (!menu) return;
    if (static_cast<int>(menus.size()) >= kMaxMenus) {
        std::printf("MENUBAR ERROR: Menubar already contains 10 menus\n");
        return;
    }
    const int s = game::scaleFactor();
    int titleX = s;
    // Only buttons count, as the menus are children too. With s = 2 and titles 40 and 50 wide, the
    // third starts at 2 + 42 + 52 = 96.
    for (const Widget* child : children)
        if (child->type == WIDGET_BUTTON) titleX += child->width + s;
    menus.push_back(menu);
    // Stored directly: a closed menu must still open in the frame it was added.
    menu->visible = false;
    addWidget(menu);
    menu->setPosition(titleX, 14 * s, true);

    auto* button = new Button(game, sf::IntRect(titleX, 0, titleWidth, 12 * s), BUTTON_TEXT);
    button->eventSender = eventSender;
    // The menu is already in the vector, so the third one gets 3 - 1 + 5 = 7.
    button->id = static_cast<int>(menus.size()) - 1 + kFirstTitleId;
    button->build(0);
    button->setTitle(menu->title);
    if (button->framePanel) button->framePanel->setIsVisible(false);
    addWidget(button);
    menu->titleButton = button;
}

void MenuBar::openMenu(int index) {
    if (index < 0 || index >= static_cast<int>(menus.size())) return;
    menus[static_cast<size_t>(index)]->bringToFront();
    menus[static_cast<size_t>(index)]->setIsVisible(true);
}

int MenuBar::getOpenMenuIndex() const {
    for (size_t i = 0; i < menus.size(); ++i)
        if (menus[i]->isVisible()) return static_cast<int>(i);
    return -1;
}

void MenuBar::closeMenus() {
    // Hidden menus use up their change here as well, so an openMenu() that follows before the next
    // draw shows nothing, while a menu opened just before stays open.
    for (Menu* menu : menus) menu->setIsVisible(false);
}

void MenuBar::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    drawRectangle(target, p.x, p.y, width, height, paletteColor(3));
    drawRectangle(target, p.x, p.y + height - s, width, s, paletteColor(0));
    drawRectangle(target, p.x, p.y + height, width, s, paletteColor(3));
    const WidgetHost* host = services() ? services()->widgetHost() : nullptr;
    if (host && host->sidePanelShown()) {
        const SpriteRecord* corner = services()->interfaceSprite(IMAGE_SIDEBAR_CORNER);
        if (spriteDrawable(corner)) {
            sf::Sprite picture = *corner->sprite;
            picture.setPosition(static_cast<float>(width - 4 * s), static_cast<float>(12 * s));
            target.draw(picture);
        }
    }
    drawChildren(target, dt);
}

} // namespace gui
