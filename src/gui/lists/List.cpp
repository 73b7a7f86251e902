/*
 * Shows a window of rows starting at firstVisibleRow and turns mouse input into selection and
 * scrolling. handleEvent offers an event to the child widgets first; then a press picks the row
 * and the release reports it, as a single selection or a double click. draw decides whether the
 * scroll column is shown, and rowArea and drawRow follow that flag, so mouse hits depend on the
 * latest draw. The scroll buttons exist only after build, and layout and the track do nothing
 * without them.
 */
#include "gui/lists/List.h"

#include <algorithm>
#include <cstdio>

#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "gui/text/BitmapFont.h"
#include "gui/controls/Button.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/ScriptCallbacks.h"
#include "gui/WidgetHost.h"

namespace gui {

namespace {

// Interface sounds.

SpriteRecord* guiSprite(const game::Game* game, int index) {
    const WidgetServices* host = servicesOf(game);
    return host ? host->interfaceSprite(index) : nullptr;
}

// Draws the record's own sprite (its scale and origin) at a screen position, optionally only
// a part of its texture.
void drawSpriteAt(sf::RenderTarget& target, const SpriteRecord* record, int x, int y,
                  const sf::IntRect* part = nullptr) {
    if (!spriteDrawable(record)) return;
    // Works on a copy, so the position and texture part set here do not stay in the record that
    // other drawing uses.
    sf::Sprite copy = *record->sprite;
    if (part) copy.setTextureRect(*part);
    copy.setPosition(static_cast<float>(x), static_cast<float>(y));
    target.draw(copy);
}

} // namespace

void callRowCallback(Widget* widget, int slot, int row, const ListDataItem* item, bool withItem) {
    // Slot 0 is used for a selected row and slot 1 for a double-clicked one; a slot outside
    // luaRefs is ignored.
    if (!widget || slot < 0 || slot >= Widget::kLuaRefCount) return;
    callScriptRowCallback(widget->luaState, widget->luaRefs[slot], row, item, withItem);
}

List::List(game::Game* game, ListDataSource* source, int x, int y, int listWidth, int rows)
    : Widget(game, x, y, listWidth, 0), visibleRows(rows) {
    setType(WIDGET_LIST);
    const int s = game::scaleFactor();
    scrollButtonWidth = 11 * s;
    scrollButtonHeight = 14 * s;
    // Uses the default row height of 13, as no other can be set yet: 5 rows at scale 2 give 13 * 2
    // * 5 + 4 = 134 pixels. Code that changes rowHeight later has to set height again itself.
    height = heightForRows(rows);
    if (source && source->owner) {
        // Two owners would destroy it twice.
        std::printf("(List) data source %p already belongs to a list, using a new one\n", static_cast<void*>(source));
        source = nullptr;
    }
    dataSource = source ? source : new ListDataSource();
    // Marks the source as taken, which is what the check above looks for when another list is
    // given the same one.
    dataSource->owner = this;
    lastWheelTime = totalTime();
}

// Deleting the source deletes its rows too, so item pointers obtained from this list end here.
List::~List() { delete dataSource; }

int List::heightForRows(int rows) const {
    const int s = game::scaleFactor();
    return rowHeight * s * rows + 2 * s;
}

std::string List::cutTitle(const std::string& title, int rows) const {
    const int s = game::scaleFactor();
    // Judges by the row count passed in, not by scrollColumnShown, so the answer does not depend
    // on an earlier draw or on the rows already being filled in.
    const bool scrolls = rows * rowHeight * s > height;
    const int room = width - rowTextIndent - 3 * s - (scrolls ? scrollButtonWidth : 0);
    const BitmapFont* font = fontAt(fontIndex);
    return font ? font->cutToWidth(title, room) : title;
}

int List::countRows() const { return dataSource ? dataSource->countItems() : 0; }

float List::totalTime() const { return services() ? services()->clock() : 0.0f; }

void List::playSound(int number) const {
    if (WidgetServices* host = services()) host->playClickSound(number);
}

void List::send(int type, int param1) {
    if (eventSender) eventSender->sendEvent(type, this, param1);
}

void List::build(int) {
    // A second build replaces the buttons of the first.
    if (upButton) removeChild(upButton);
    if (downButton) removeChild(downButton);
    // Cleared before the style check, so a style without buttons leaves null pointers, which
    // layout, draw and setScrollButtonSize test for, rather than pointers to removed widgets.
    upButton = downButton = nullptr;
    if (style != LIST_STYLE_TEXT_BUTTONS && style != LIST_STYLE_ARROW_BUTTONS) return;
    const int kind = style == LIST_STYLE_TEXT_BUTTONS ? BUTTON_TEXT : BUTTON_IMAGE;
    Button* made[2] = {nullptr, nullptr};
    const int ids[2] = {kListScrollUpId, kListScrollDownId};
    const int arrows[2] = {IMAGE_ARROW_UP, IMAGE_ARROW_DOWN};
    for (int i = 0; i < 2; ++i) {
        auto* button = new Button(game, sf::IntRect(0, 0, scrollButtonWidth, scrollButtonHeight), kind);
        button->id = ids[i];
        // Clicks, including the auto-repeated ones, arrive in sendEvent below, which tells the
        // buttons apart by id.
        button->eventSender = this;
        button->autoRepeat = true;
        button->repeatInterval = kScrollRepeatInterval;
        button->build(0);
        if (kind == BUTTON_TEXT) {
            if (button->framePanel) button->framePanel->cornerSprite = guiSprite(game, IMAGE_PANEL_CORNER_2);
            button->setTitle(".");
        } else {
            button->setImage(guiSprite(game, arrows[i]));
        }
        made[i] = button;
    }
    upButton = made[0];
    downButton = made[1];
    addWidget(upButton);
    addWidget(downButton);
    layout();
}

// True for a list that sits within 2 pixels of its parent's top left corner; the buttons and the
// track are then shifted to suit.
bool List::cornerPlacement() const { return x + offsetX <= 2 && y + offsetY <= 2; }

void List::layout() {
    if (!upButton || !downButton) return;
    const int W = width, H = height;
    // In the corner case the buttons stick out 2 pixels to the right, and the upper one 2 pixels
    // above. With a width of 200 and buttons 22 wide they start at 180 instead of 178.
    if (cornerPlacement()) {
        upButton->setPosition(W + 2 - upButton->width, -2, true);
        downButton->setPosition(W + 2 - downButton->width, H - downButton->height, true);
    } else {
        upButton->setPosition(W - upButton->width, 0, true);
        downButton->setPosition(W - downButton->width, H - downButton->height - 4, true);
    }
}

void List::setScrollButtonSize(int buttonWidth, int buttonHeight) {
    // The size is stored even without buttons, so that a later build uses it. Existing buttons are
    // resized before layout, which positions them from their own width and height.
    scrollButtonWidth = buttonWidth;
    scrollButtonHeight = buttonHeight;
    if (!upButton || !downButton) return;
    for (Button* button : {upButton, downButton}) {
        button->setButtonWidth(buttonWidth);
        button->setButtonHeight(buttonHeight);
    }
    layout();
}

void List::sendEvent(int32_t type, Widget* source, int32_t param1) {
    if (dataSource && type == EVENT_BUTTON_CLICKED && source) {
        if (source->id == kListScrollUpId) {
            // The window stops at both ends: with 20 rows and 5 visible, firstVisibleRow stays
            // within 0 and 15. The scrolled event is sent even when the window could not move.
            if (firstVisibleRow > 0) --firstVisibleRow;
            send(EVENT_LIST_SCROLLED, -1);
        } else if (source->id == kListScrollDownId) {
            if (firstVisibleRow + visibleRows < countRows()) ++firstVisibleRow;
            send(EVENT_LIST_SCROLLED, -1);
        }
    }
    // Events from the children travel on with their original source, so the owner also receives
    // the scroll buttons' own clicks, after the scrolled event.
    if (eventSender) eventSender->sendEvent(type, source, param1);
}

void List::selectRow(int row) {
    // The row is stored unchecked; getSelectedItem gives null for one outside the rows. No event
    // or callback is sent from here. If rows were removed and too few remain below the window, it
    // moves back: 8 rows, 5 visible and a first row of 6 leave 2, so the first row becomes 3.
    selectedRow = row;
    if (!dataSource) return;
    const int count = countRows();
    const int rest = count - firstVisibleRow;
    if (rest < visibleRows)
        firstVisibleRow = std::max(0, count - visibleRows);
    else if (rest > visibleRows && row > rest)
        firstVisibleRow = row - rest;
}

sf::Vector2i List::fitToContent() const {
    const int s = game::scaleFactor();
    int fitWidth = width;
    int fitHeight = rowHeight * s;
    if (dataSource) {
        for (const ListDataItem* item : dataSource->items) {
            const bool header = item->isHeader();
            const BitmapFont* font = fontAt(header ? static_cast<int>(FONT_SMALL) : fontIndex);
            int titleWidth = font ? font->measureText(item->title).x : 0;
            // A header is measured in the small font and needs extra room for its band.
            if (header) titleWidth += 14 * s;
            fitWidth = std::max(fitWidth, titleWidth + rowTextIndent + 3 * s);
        }
        fitHeight = rowHeight * s * countRows();
    }
    // Rounds both sides down to whole multiples of the scale, so 203 becomes 202 at scale 2. The
    // width is never less than the list's present width, apart from this rounding.
    return sf::Vector2i(fitWidth / s * s, fitHeight / s * s);
}

ListDataItem* List::getSelectedItem() const {
    return dataSource ? dataSource->getItemAtIndex(selectedRow) : nullptr;
}

sf::IntRect List::rowArea() const {
    const sf::Vector2i p = getAbsolutePosition();
    // The scroll column is left out, so a click on it or its buttons does not pick the row beside
    // it.
    const int narrowed = scrollColumnShown ? scrollButtonWidth : 0;
    return sf::IntRect(p.x, p.y, width - narrowed, height);
}

bool List::handleEvent(sf::Event& event, int& handled) {
    if (!enabled) return false;
    // The callbacks and receivers of a click may remove this list; it goes at the next draw.
    TreeWalkGuard guard;
    deliverToChildren(event, handled);
    // An unselectable list still passes events to its children, but ignores the mouse wheel as
    // well as clicks on rows.
    if (!dataSource || !selectable) return false;
    switch (event.type) {
    case sf::Event::MouseButtonPressed:
        return handlePress(event, handled);
    case sf::Event::MouseButtonReleased:
        handleRelease(event);
        return false;
    case sf::Event::MouseWheelMoved:
        handleWheel(event);
        return false;
    default:
        return false;
    }
}

bool List::handlePress(const sf::Event& event, int handled) {
    // A press that a child has already handled must not select a row too.
    if (handled) return false;
    const sf::IntRect area = rowArea();
    const int mx = event.mouseButton.x, my = event.mouseButton.y;
    const int rowPixels = rowHeight * game::scaleFactor();
    const bool inside = area.contains(mx, my);
    pressedInside = inside;
    if (!inside || rowPixels <= 0) return false;
    // At scale 2 a row is 26 pixels high, so a press 60 pixels below the top with firstVisibleRow
    // 3 gives 3 + 60 / 26 = row 5.
    const int row = firstVisibleRow + (my - area.top) / rowPixels;
    if (row < 0 || row >= countRows()) return false;
    const ListDataItem* item = dataSource->getItemAtIndex(row);
    // Disabled rows and headers use up the press but keep the old selection; pressedOnRow is not
    // set, so the release reports nothing.
    if (!item->enabled || item->isHeader()) return true;
    selectedRow = row;
    pressedOnRow = true;
    // Only the first click of a pair sets the time and the row that handleRelease compares the
    // second one with.
    if (clickCount == 0) {
        firstClickTime = totalTime();
        firstClickRow = row;
    }
    ++clickCount;
    send(EVENT_LIST_ROW_PRESSED, row);
    return true;
}

void List::handleRelease(const sf::Event& event) {
    const bool inside = rowArea().contains(event.mouseButton.x, event.mouseButton.y);
    ListDataItem* item = getSelectedItem();
    // The press and the release must both fall inside the rows area. Without an event sender the
    // script callbacks are skipped as well.
    if (inside && eventSender && selectedRow >= 0 && pressedInside && pressedOnRow && item && item->enabled &&
        !item->isHeader()) {
        // Kept in a local because a receiver of the events below may change selectedRow before the
        // callback runs.
        const int row = selectedRow;
        // Time runs from the first press to this release. Presses at 0 and 0.2 with a release at
        // 0.3 make a double click; a release at 0.45 counts as a single selection and resets the
        // count. The first click of a pair has already been reported as a selection by then.
        if (totalTime() - firstClickTime >= kDoubleClickTime) {
            clickCount = 0;
            firstClickTime = 0.0f;
        } else if (clickCount == 2) {
            clickCount = 0;
            if (row == firstClickRow) {
                send(EVENT_LIST_ITEM_DOUBLE_CLICKED, row);
                if (sounds) playSound(UI_SOUND_CLICK);
                // A receiver may have emptied the rows meanwhile: the script then gets no item.
                callRowCallback(this, 1, row, dataSource->getItemAtIndex(row) == item ? item : nullptr, true);
                pressedInside = pressedOnRow = false;
                return;
            }
        }
        // A single selection; also the end of a slow or split double click.
        if (sounds) playSound(UI_SOUND_LIST_SELECTION);
        send(EVENT_LIST_ITEM_SELECTED, row);
        callRowCallback(this, 0, row, dataSource->getItemAtIndex(row) == item ? item : nullptr, true);
    }
    pressedInside = pressedOnRow = false;
}

void List::handleWheel(const sf::Event& event) {
    if (!rowArea().contains(event.mouseWheel.x, event.mouseWheel.y)) return;
    const float now = totalTime();
    if (now - lastWheelTime < kWheelInterval) return;
    playSound(UI_SOUND_SCROLL);
    if (event.mouseWheel.delta < 0) {
        ++firstVisibleRow;
        lastWheelTime = now;
    } else if (event.mouseWheel.delta > 0) {
        --firstVisibleRow;
        lastWheelTime = now;
    }
    // The order matters: with 3 rows and 5 visible the first line gives -2, and the second brings
    // it back to 0. No scrolled event is sent for the wheel.
    firstVisibleRow = std::min(firstVisibleRow, countRows() - visibleRows);
    firstVisibleRow = std::max(firstVisibleRow, 0);
}

void List::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    if (dataSource) {
        const int count = countRows();
        scrollColumnShown = visibleRows < count && scrollingAllowed;
        if (upButton) upButton->setIsVisible(scrollColumnShown);
        if (downButton) downButton->setIsVisible(scrollColumnShown);
        const int first = std::max(firstVisibleRow, 0);
        const int end = std::min(first + visibleRows, count);
        // One header among the visible rows indents the titles of all of them, so this has to be
        // known before the first row is drawn.
        bool headerShown = false;
        for (int i = first; i < end; ++i) headerShown = headerShown || dataSource->items[static_cast<size_t>(i)]->isHeader();
        for (int i = first; i < end; ++i) drawRow(target, i, p.x, p.y, headerShown);
    }
    if (scrollColumnShown) drawScrollTrack(target, p.x, p.y);
    if (outline) {
        sf::RectangleShape frame(sf::Vector2f(static_cast<float>(width), static_cast<float>(rowHeight * s * visibleRows)));
        frame.setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
        frame.setFillColor(sf::Color::Transparent);
        frame.setOutlineThickness(static_cast<float>(s));
        frame.setOutlineColor(paletteColor(3));
        target.draw(frame);
    }
    // Children come last, so the scroll buttons lie on top of the track.
    drawChildren(target, dt);
}

void List::drawRow(sf::RenderTarget& target, int i, int ax, int ay, bool headerShown) {
    const ListDataItem* item = dataSource->items[static_cast<size_t>(i)];
    const int s = game::scaleFactor();
    const int W = width;
    const int h = rowHeight * s;
    const int top = ay + h * (i - firstVisibleRow);
    const int R = scrollColumnShown ? 11 * s : 0;
    const bool header = item->isHeader();

    // With separators on, the highlight stops s pixels short, where the next row draws its line.
    if (i == selectedRow && showSelection && selectable)
        drawRectangle(target, ax, top, W, separators ? h - s : h, paletteColor(selectionColor));

    int L = 3 * s + rowTextIndent + (headerShown ? 4 * s : 0);
    if (spriteDrawable(item->icon)) {
        sf::Sprite icon = *item->icon->sprite;
        const sf::FloatRect local = icon.getLocalBounds();
        // The origin at half height centres the icon on the row; the title start then moves right
        // by the icon's width on screen.
        icon.setOrigin(0.0f, local.height / 2.0f);
        icon.setPosition(static_cast<float>(ax + 2 * s), static_cast<float>(top + h / 2 - 1));
        L += static_cast<int>(icon.getGlobalBounds().width) + s;
        target.draw(icon);
    }

    BitmapFont* font = nullptr;
    sf::Color titleColor;
    int titleY = top + (h - 9 * s) / 2;
    if (header) {
        const SpriteRecord* band = guiSprite(game, IMAGE_SUBSECTION);
        const int y0 = top + (h - 9 * s) / 2;
        // The band is two end pieces 4 texels wide with a plain rectangle between them, so it fits
        // any row width from 8 * s up.
        drawSpritePiece(target, band, sf::IntRect(0, 0, 4, 9), ax, y0, s);
        drawSpritePiece(target, band, sf::IntRect(20, 0, 4, 9), ax + W - 4 * s, y0, s);
        drawRectangle(target, ax + 4 * s, y0, W - 8 * s, 9 * s, paletteColor(3));
        font = fontAt(FONT_SMALL);
        titleColor = paletteColor(0);
        titleY += 2 * s;
    } else {
        font = fontAt(fontIndex);
        // 255 stands for no colour of its own; the row then takes the list's text colour, or
        // palette entry 2 when disabled.
        if (item->overwriteTextColorIndex != 255) titleColor = paletteColor(item->overwriteTextColorIndex);
        else titleColor = paletteColor(item->enabled ? textColor : 2);
    }

    if (font) {
        // The font object is shared with other text, so its colour is put back after drawing; the
        // value font below is treated the same way.
        const sf::Color previous = font->getColor();
        // A title from the left that is longer than its row (a long name a script listed) is
        // cut with dots at the row's end, not drawn on over what stands beside the list.
        const std::string title = item->textAlignment == 0 ? font->cutToWidth(item->title, W - L - R) : item->title;
        const int titleWidth = font->measureText(title).x;
        int titleX = ax + L;
        if (item->textAlignment == 1) titleX = ax + (W - titleWidth) / 2 + rowTextIndent;
        else if (item->textAlignment == 2) titleX = ax + W - titleWidth - L;
        font->setColor(titleColor);
        font->drawText(title, sf::IntRect(titleX, titleY, W, h), target);
        font->setColor(previous);

        if (!item->valueText.empty()) {
            BitmapFont* valueFont = item->valueFont >= 0 ? fontAt(item->valueFont) : font;
            if (valueFont) {
                const sf::Color valuePrevious = valueFont->getColor();
                const int valueWidth = valueFont->measureText(item->valueText).x;
                // Room is kept for the scroll column and the accessory: with W 200, a value 30
                // wide, scale 2 and both present, it starts at 200 - 30 - 4 - 22 - 10 = 134.
                const int vx = ax + W - valueWidth - 2 * s - R - (item->accessoryType != 0 ? 5 * s : 0);
                const int vy = titleY + (item->valueFont == FONT_SMALL ? 2 * s : 0);
                valueFont->setColor(item->valueColor >= 0 ? paletteColor(item->valueColor) : titleColor);
                valueFont->drawText(item->valueText, sf::IntRect(vx, vy, W, h), target);
                valueFont->setColor(valuePrevious);
            }
        }
    }

    // The line lies above its row, so the first visible row has none; it would fall outside the
    // list.
    if (i != firstVisibleRow && separators) drawRectangle(target, ax, top - s, W, s, paletteColor(separatorColor));

    switch (item->accessoryType) {
    case ACCESSORY_CHECKMARK:
    case ACCESSORY_X:
        drawSpriteAt(target, guiSprite(game, item->accessoryType == ACCESSORY_X ? IMAGE_CROSS : IMAGE_CHECKMARK),
                     ax + W - 2 * s - R, top + h / 2 - s);
        break;
    case ACCESSORY_DISCLOSURE:
    case ACCESSORY_DISCLOSURE_OTHER: {
        // Both disclosure looks come from one sprite, each a part 3 by 6 texels.
        const sf::IntRect part(item->accessoryType == ACCESSORY_DISCLOSURE ? 0 : 6, 0, 3, 6);
        drawSpriteAt(target, guiSprite(game, IMAGE_DISCLOSURE), ax + W - 5 * s - R - (headerShown ? 4 * s : 0),
                     top + h / 2, &part);
        break;
    }
    case ACCESSORY_CHECKMARK_DARK:
        drawSpriteAt(target, guiSprite(game, IMAGE_CHECKMARK_DARK), ax + W - 2 * s - R, top + h / 2);
        break;
    default:
        break;
    }
}

void List::drawScrollTrack(sf::RenderTarget& target, int ax, int ay) {
    if (!upButton) return;
    const bool corner = cornerPlacement();
    const int trackX = ax + upButton->x + upButton->offsetX;
    // Takes off the 2 pixels by which corner buttons stick out, so the track ends at the list's
    // right edge.
    const int trackWidth = upButton->width - (corner ? 2 : 0);
    drawRectangle(target, trackX, ay, trackWidth, height - 4, paletteColor(style == LIST_STYLE_TEXT_BUTTONS ? 3 : 0));
    if (style == LIST_STYLE_TEXT_BUTTONS && corner) drawRectangle(target, trackX, ay, 2, height - 4, paletteColor(2));
}

} // namespace gui
