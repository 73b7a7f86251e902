/*
 * Grows a list and its frame entry by entry and passes the list's events on to the owner. build()
 * has to run first, because it creates both children and addItem() returns null without the list.
 * Sizes flow from text to menu width and from row count to list height, then through layout() to
 * the frame and back into the menu's height.
 */
#include "gui/lists/Menu.h"

#include <cstdio>

#include "core/Helpers.h"
#include "gui/text/BitmapFont.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/WidgetHost.h"

namespace gui {

Menu::Menu(game::Game* game, const std::string& titleText, int menuId)
    : Widget(game, 0, 0, 80, 16), title(titleText) {
    setType(WIDGET_MENU);
    id = menuId;
}

Menu::~Menu() = default;

void Menu::build(int) {
    const int s = game::scaleFactor();
    framePanel = new Panel(game, 0, 0, width, height);
    framePanel->style = 1;
    framePanel->shadowed = true;
    addWidget(framePanel);
    list = new List(game, nullptr, s, s, 0, 0);
    list->eventSender = this;
    list->rowTextIndent = 0;
    addWidget(list);
    layout();
}

int Menu::countItems() const { return list ? list->countRows() : 0; }

void Menu::layout() {
    // build() creates framePanel before list, so a list that exists proves the frame does too.
    if (!list) return;
    const int s = game::scaleFactor();
    if (countItems() == 0) {
        framePanel->setWidth(width, true);
        framePanel->setHeight(height, true);
        return;
    }
    list->setWidth(width - 2 * s, true);
    framePanel->setWidth(width, true);
    framePanel->setHeight(list->height - s, true);
    height = framePanel->height;
}

void Menu::setIsVisible(bool value) {
    // The flag stays set until draw(), so a second call in the same frame, even with the same
    // value, does not populate again.
    if (visibilityChanged) return;
    visible = value;
    visibilityChanged = true;
    if (value && populator) populator->populateMenu(this);
    if (list) list->selectRow(-1);
}

void Menu::draw(sf::RenderTarget& target, float dt) {
    // Cleared ahead of the visibility test, or setIsVisible() would go on refusing to reopen a
    // menu it had hidden.
    visibilityChanged = false;
    if (!visible) return;
    if (countItems() > 0) {
        drawChildren(target, dt);
        return;
    }
    std::printf("MENU: Hiding because nothing to show\n");
    visible = false;
}

ListDataItem* Menu::addItem(const std::string& text, int32_t value, uint8_t accessoryType) {
    if (!list) return nullptr;
    const int s = game::scaleFactor();
    const BitmapFont* font = fontAt(FONT_NORMAL);
    // With s = 2, text 60 pixels wide and an accessory, this is 60 + 16 + 14 = 90, so an emptied
    // menu of width 50 grows to 90.
    const int needed = (font ? font->measureText(text).x : 0) + 8 * s + (accessoryType != 0 ? 7 * s : 0);
    if (autoSize && width < needed) setWidth(needed, true);
    ListDataItem* item = list->dataSource->addItemIVal(text, value, accessoryType);
    const int count = countItems();
    list->height = list->rowHeight * s * count + 2 * s;
    list->visibleRows = count;
    list->layout();
    layout();
    return item;
}

void Menu::removeAllItems() {
    if (list) list->dataSource->removeAllItems();
    if (autoSize) width = kEmptyWidth;
}

void Menu::sendEvent(int32_t type, Widget* source, int32_t param1) {
    if (type == EVENT_LIST_ITEM_SELECTED) type = EVENT_MENU_ITEM_CHOSEN;
    if (eventSender) eventSender->sendEvent(type, source, param1);
}

bool Menu::handleEvent(sf::Event& event, int& handled) {
    if (!visibilityChanged && visible && event.type == sf::Event::MouseButtonReleased && framePanel &&
        !framePanel->containsPoint(event.mouseButton.x, event.mouseButton.y)) {
        // Sent while the menu is still visible; if the receiver hides it itself, the next call
        // does nothing.
        if (eventSender) eventSender->sendEvent(EVENT_MENU_DISMISSED, this, -1);
        setIsVisible(false);
    }
    Widget::handleEvent(event, handled);
    return false;
}

} // namespace gui
