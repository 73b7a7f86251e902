// The widget factories of the GUI: one per widget kind, each giving the widget the look the
// game uses for that kind. They never attach what they build; the caller chooses the parent.
#include <SFML/Graphics.hpp>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/windows/DropReceiver.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/lists/MenuBar.h"
#include "gui/windows/Panel.h"
#include "gui/controls/Separator.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/TitleBar.h"
#include "gui/controls/ValueBar.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"

namespace game {

namespace {

// Builds the GUI's widgets, from text and buttons up to framed windows and a complete item popup
// put together from the simpler factories. A typical factory allocates the widget with the shared
// widgetOwner, makes this GUI its event sender, sets its look and returns the raw pointer.
// Pictures come from the host's GUI sprite group by index, and a missing host or image gives null.
// createItemPopup also adds its result to the current root. The frame flags are bits for
// createWindow and may be combined, so 3 asks for a pretty frame with a shadow.
enum WindowFrameFlag { FRAME_SHADOW = 1, FRAME_PRETTY = 2, FRAME_HIDDEN = 4 };

// The GUI image at a position of its group; none for -1 or a position past the group.
SpriteRecord* guiImage(const UiHost* host, int index) {
    if (index < 0 || !host || !host->sprites()) return nullptr;
    const std::vector<SpriteRecord*>& sprites = host->sprites()->groupSprites(SPRITES_GUI);
    return static_cast<size_t>(index) < sprites.size() ? sprites[static_cast<size_t>(index)] : nullptr;
}

// The frame of windows and text buttons: a thin bordered box.
void setBorderedFrame(const UiHost* host, gui::Panel* panel) {
    panel->setFrameBorders(true, 9, 9, 9, 9, 1, 9, 9, 1, guiImage(host, IMAGE_BORDERED_WINDOW));
}

// Gives null when the content is missing or is not a text, so callers test the result before
// styling it.
gui::Text* buttonLabel(gui::Button* button) { return dynamic_cast<gui::Text*>(button->content); }

} // namespace

SpriteRecord* GUI::guiSprite(int index) const { return guiImage(host, index); }

// Null as long as there is no host.
Localization* GUI::getLocalization() { return host ? host->localization() : nullptr; }

// An index of -1 keeps the corner sprite the panel was constructed with. Another index outside the
// sprite group replaces it with null.
gui::Panel* GUI::createPanel(const sf::IntRect& rect, int textureIndex) {
    auto* panel = new gui::Panel(widgetOwner, rect.left, rect.top, rect.width, rect.height);
    panel->eventSender = this;
    if (textureIndex != -1) panel->cornerSprite = guiImage(host, textureIndex);
    return panel;
}

// Style 6 is the same thin frame that windows and text buttons get. A style without a case, such
// as 0 or 5, returns a panel on which no frame has been set.
gui::Panel* GUI::createFramedPanel(const sf::IntRect& rect, int style) {
    auto* panel = new gui::Panel(widgetOwner, rect.left, rect.top, rect.width, rect.height);
    panel->eventSender = this;
    switch (style) {
    case 1: panel->setFrame(true, guiImage(host, IMAGE_BIG_PANEL), 24, true); break;
    case 2: panel->setFrameBorders(true, 5, 5, 5, 5, 18, 5, 5, 18, guiImage(host, IMAGE_SMALL_PANEL_B)); break;
    case 3: panel->setFrame(true, guiImage(host, IMAGE_BIG_PANEL_GREYED), 24, false); break;
    case 4: panel->setFrame(true, guiImage(host, IMAGE_BIG_PANEL_B), 24, true); break;
    case 6: setBorderedFrame(host, panel); break;
    default: break;
    }
    return panel;
}

gui::Image* GUI::createImage(int x, int y, SpriteRecord* sprite) {
    // Both coordinates are adjusted before the image is made, so it may not stand exactly where
    // the caller asked.
    makeEven(x);
    makeEven(y);
    auto* image = new gui::Image(widgetOwner, x, y, sprite);
    image->eventSender = this;
    return image;
}

gui::Button* GUI::createImageButton(SpriteRecord* sprite, int x, int y, int width, int height, int id) {
    auto* button = new gui::Button(widgetOwner, sf::IntRect(x, y, width, height), gui::BUTTON_IMAGE);
    button->eventSender = this;
    button->build(0);
    button->id = id;
    button->setImage(sprite);
    return button;
}

gui::Button* GUI::createFramedButton(const std::string& title, const sf::IntRect& rect, int textureIndex, int id) {
    auto* button = new gui::Button(widgetOwner, rect, gui::BUTTON_TEXT);
    button->eventSender = this;
    button->build(0);
    button->id = id;
    // Unlike createPanel, this does not treat -1 specially: the corner sprite is then set to null.
    // The frame panel is looked up after build and may be absent.
    if (button->framePanel) button->framePanel->cornerSprite = guiImage(host, textureIndex);
    button->setTitle(title);
    if (gui::Text* label = buttonLabel(button)) label->setFont(FONT_NORMAL);
    return button;
}

gui::Button* GUI::createButton(const std::string& title, const sf::IntRect& rect, int id, int fontIndex) {
    auto* button = new gui::Button(widgetOwner, rect, gui::BUTTON_TEXT);
    button->eventSender = this;
    button->build(1);
    // The shadow and the border are set only if build has left a frame panel. Without one the
    // button still gets its title, label style and id.
    if (gui::Panel* frame = button->framePanel) {
        frame->shadowed = true;
        frame->shadowFrame = guiImage(host, IMAGE_BORDERED_SHADOW);
        setBorderedFrame(host, frame);
    }
    button->setTitle(title);
    // The label is fetched after setTitle, so the font and colour go to the text that is the
    // button's content at that point.
    if (gui::Text* label = buttonLabel(button)) {
        label->setFont(fontIndex);
        label->colorIndex = 3;
    }
    button->id = id;
    return button;
}

gui::CheckBox* GUI::createCheckBox(int x, int y, const std::string& title, int id) {
    auto* box = new gui::CheckBox(widgetOwner, x, y);
    box->eventSender = this;
    box->id = id;
    box->setTitle(title);
    return box;
}

gui::Text* GUI::createText(const sf::IntRect& rect, const std::string& text, int hAlign, int id) {
    auto* widget = new gui::Text(widgetOwner, rect.left, rect.top, rect.width, rect.height);
    widget->eventSender = this;
    widget->hAlign = hAlign;
    widget->id = id;
    widget->setFont(FONT_NORMAL);
    widget->setText(text, 0);
    return widget;
}

// Differs from createText in setting no event sender and no horizontal alignment, which stay as
// the Text constructor left them. It fixes the colour and aligns the text to the top.
gui::Text* GUI::createLabel(const sf::IntRect& rect, const std::string& text, int id) {
    auto* widget = new gui::Text(widgetOwner, rect.left, rect.top, rect.width, rect.height);
    widget->id = id;
    widget->colorIndex = 3;
    widget->setFont(FONT_NORMAL);
    widget->setText(text, 0);
    widget->vAlign = gui::TEXT_VALIGN_TOP;
    return widget;
}

namespace {

// One body for Text and TextField, which take the same constructor arguments. Because the calls go
// through T, a TextField uses its own setText or setFont where it declares one. The GUI comes in
// as a parameter since a free function has no this to use as event sender.
template <class T>
T* styledText(GUI* gui, Game* widgetOwner, int colorIndex, int fontIndex, const sf::IntRect& rect, const std::string& text,
              int id, int hAlign) {
    auto* widget = new T(widgetOwner, rect.left, rect.top, rect.width, rect.height);
    widget->eventSender = gui;
    widget->hAlign = hAlign;
    widget->id = id;
    widget->setFont(fontIndex);
    widget->colorIndex = colorIndex;
    widget->setText(text, 0);
    return widget;
}

} // namespace

gui::Text* GUI::createStyledText(int colorIndex, int fontIndex, const sf::IntRect& rect, const std::string& text,
                                 int id, int hAlign) {
    return styledText<gui::Text>(this, widgetOwner, colorIndex, fontIndex, rect, text, id, hAlign);
}

gui::TextField* GUI::createTextField(int colorIndex, int fontIndex, const sf::IntRect& rect, const std::string& text,
                                     int id, int hAlign) {
    return styledText<gui::TextField>(this, widgetOwner, colorIndex, fontIndex, rect, text, id, hAlign);
}

// The flags choose one of three results: 0 gives the thin border without shadow, 3 the pretty
// frame with its own shadow, and 5 sets the shadow but hides the frame. The title and id are set
// whatever the flags are.
gui::Window* GUI::createWindow(const sf::IntRect& rect, int frameFlags, const std::string& title, int id) {
    auto* window = new gui::Window(widgetOwner, rect.left, rect.top, rect.width, rect.height);
    window->eventSender = this;
    window->id = id;
    window->build(1);
    window->setTitle(title);
    gui::Panel* frame = window->framePanel;
    // Everything below acts on the frame panel, so without one the flags have no effect.
    if (!frame) return window;
    // The pretty branch returns before the hidden flag is tested, so 6 gives the same visible
    // frame as 2.
    if (frameFlags & FRAME_PRETTY) {
        if (frameFlags & FRAME_SHADOW) {
            frame->shadowed = true;
            frame->shadowFrame = guiImage(host, IMAGE_PRETTY_SHADOW);
        }
        frame->setFrameBorders(true, 28, 28, 28, 28, 26, 28, 28, 20, guiImage(host, IMAGE_PRETTY_PANEL));
        return window;
    }
    if (frameFlags & FRAME_SHADOW) {
        frame->shadowed = true;
        frame->shadowFrame = guiImage(host, IMAGE_BORDERED_SHADOW);
    }
    if (frameFlags & FRAME_HIDDEN) frame->setIsVisible(false);
    else setBorderedFrame(host, frame);
    return window;
}

// Styles 0 and 1 differ here in their cap images. Another style still reaches the constructor, but
// its caps are left as the constructor set them.
gui::Separator* GUI::createSeparator(int x, int y, int length, int style) {
    auto* separator = new gui::Separator(widgetOwner, x, y, length, style);
    if (style == 0) {
        separator->leftCap = guiImage(host, IMAGE_SEPARATOR_LEFT);
        separator->rightCap = guiImage(host, IMAGE_SEPARATOR_RIGHT);
    } else if (style == 1) {
        separator->leftCap = guiImage(host, IMAGE_SEPARATOR_LEFT_DARK);
        separator->rightCap = guiImage(host, IMAGE_SEPARATOR_RIGHT_DARK);
    }
    return separator;
}

gui::ValueBar* GUI::createValueBar(int x, int y, int width) {
    auto* bar = new gui::ValueBar(widgetOwner, x, y, width, 0.0, 100.0, 50.0);
    bar->eventSender = this;
    bar->tipSprite = guiImage(host, IMAGE_VALUEBAR_END);
    bar->build(0);
    // The frame panel is looked for only after build, and its corner is set only if there is one.
    if (bar->framePanel) bar->framePanel->cornerSprite = guiImage(host, IMAGE_VALUEBAR_CORNER);
    return bar;
}

gui::TitleBar* GUI::createTitleBar(int x, int y, int width, const std::string& title) {
    auto* bar = new gui::TitleBar(widgetOwner, x, y, width);
    bar->setTitle(title, true);
    return bar;
}

// The data source may be null: createItemPopup passes none and then adds its rows through
// getDataSource, relying on the list to have one of its own.
gui::List* GUI::createList(int x, int y, int width, int visibleRows, gui::ListDataSource* dataSource, int style) {
    auto* list = new gui::List(widgetOwner, dataSource, x, y, width, visibleRows);
    list->eventSender = this;
    list->setStyle(style);
    list->fontIndex = 0;
    list->build(0);
    return list;
}

namespace {
// Width and row count are only starting values. createItemPopup replaces both once it knows its
// rows.
constexpr int kItemPopupListWidth = 280;
constexpr int kItemPopupListRows = 6;
constexpr int kItemPopupListStyle = 1;
constexpr int kItemPopupTextColor = 3;
constexpr int kItemPopupArrowWidth = 11; // the arrow picture's width in image pixels
} // namespace

// Makes a popup with a header, one row per action, a blank row and a dismiss row, sized to its
// content and placed under the button. The index is stored in both the list and the popup, so code
// holding either can tell which item it belongs to. Returns null without a button.
gui::Window* GUI::createItemPopup(gui::Widget* button, const std::string& title,
                                  const std::vector<std::pair<std::string, int32_t>>& actions, int32_t listId,
                                  int32_t index) {
    if (!button) return nullptr;
    const int s = scaleFactor();
    gui::Window* popup = createWindow(sf::IntRect(0, 0, 40 * s, 50 * s), 0, "", -1);
    SpriteRecord* arrowSprite =
        host && host->sprites() ? host->sprites()->getSprite(IMAGE_DETAIL_ARROW_UP, SPRITES_GUI) : nullptr;
    gui::Image* arrow = createImage(0, -3 * s, arrowSprite);
    popup->addWidget(arrow);
    gui::List* list = createList(4 * s, 6 * s, kItemPopupListWidth, kItemPopupListRows, nullptr, kItemPopupListStyle);
    list->showSelection = false;
    list->separators = false;
    list->textColor = kItemPopupTextColor;
    list->setWidth(50 * s, true);
    // The row height is in unscaled units and is multiplied by the scale below. At scale 2 it is
    // 11, which makes 22 pixels a row.
    list->rowHeight = 13 - s;
    list->id = listId;
    list->userInts[0] = index;
    popup->userInts[0] = index;
    popup->addWidget(list);

    gui::ListDataSource& rows = *list->getDataSource();
    // The header carries -1 and the last two rows carry 0, so an action using either number could
    // not be told from them by its value.
    gui::ListDataItem* header = rows.addItemIVal(title, -1, gui::ACCESSORY_NONE);
    header->special = gui::kHeaderRow;
    for (const auto& [text, action] : actions) rows.addItemIVal(text, action, gui::ACCESSORY_NONE);
    rows.addItemIVal("", 0, gui::ACCESSORY_NONE);
    rows.addItemIVal(translate("dismiss_button"), 0, gui::ACCESSORY_NONE);

    const int count = rows.countItems();
    list->visibleRows = count;
    // Three actions make six rows with the header, blank and dismiss rows. At scale 2 the list is
    // then 2 * 11 * 6 + 4 = 136 pixels high, and the popup 24 more, 160.
    list->setHeight(s * (13 - s) * count + 2 * s, true);
    // The order matters from here: the content is measured once all rows exist, the popup takes
    // its size from the list, and the arrow and position are worked out from the popup's width.
    const sf::Vector2i fit = list->fitToContent();
    list->setWidth(fit.x + 9 * s, true);
    popup->setWidth(list->width + 17 * s, true);
    popup->setHeight(list->height + 12 * s, true);
    // The popup hangs centred under the 16-unit item button, its top over the button's lowest
    // two units, and its arrow points up into the item: every offset follows the UI scale.
    arrow->setX(popup->width / 2 - kItemPopupArrowWidth * s / 2, false);
    const sf::Vector2i at = button->getAbsolutePosition();
    // At scale 2 with a fitted width of 100, the list is 118 wide and the popup 152. The arrow
    // starts at 76 - 11 = 65 and the popup at the button's x - 60, so the arrow's middle falls at
    // x + 16, the middle of the 32-pixel button.
    popup->setPosition(at.x + 8 * s - popup->width / 2, at.y + 14 * s, true);
    // Added last, when size and position are final. Without a current root the popup is still
    // returned, but it has no parent.
    if (gui::Widget* root = getRootWidget(-1)) root->addWidget(popup);
    return popup;
}

gui::MenuBar* GUI::createMenuBar(int width) {
    auto* bar = new gui::MenuBar(widgetOwner, width);
    bar->eventSender = this;
    bar->setPosition(0, 0, false);
    bar->setWidth(width, false);
    // The height follows the UI scale, 26 pixels at scale 2, while the width is used as the caller
    // gave it. Both are set before build.
    bar->setHeight(13 * scaleFactor(), false);
    bar->build(0);
    return bar;
}

gui::Menu* GUI::createMenu(const std::string& title, int id) {
    auto* menu = new gui::Menu(widgetOwner, title, id);
    menu->eventSender = this;
    menu->setPosition(0, 0, false);
    // The menu starts at a fixed 80 by 16, independent of the UI scale, and has this size when
    // build runs.
    menu->setWidth(80, false);
    menu->setHeight(16, false);
    menu->id = id;
    menu->build(0);
    return menu;
}

gui::Table* GUI::createTable(int x, int y, int visibleRows, int rowHeight) {
    auto* table = new gui::Table(widgetOwner, x, y, visibleRows, rowHeight);
    table->eventSender = this;
    table->build(0);
    return table;
}

// Only the id and tag are set, with no event sender and no build call, so a caller needing either
// must add it.
gui::DropReceiver* GUI::createDropReceiver(const sf::IntRect& rect, int id, int tag) {
    auto* receiver = new gui::DropReceiver(widgetOwner, rect.left, rect.top, rect.width, rect.height);
    receiver->id = id;
    receiver->tag = tag;
    return receiver;
}

// Gives a bare widget with a position and no area of its own, made without the owner the other
// factories pass.
gui::Widget* GUI::createWidget(int x, int y) {
    auto* widget = new gui::Widget();
    widget->setPosition(x, y, false);
    widget->setWidth(0, false);
    widget->setHeight(0, false);
    return widget;
}

} // namespace game
