#pragma once
// The GUI event record and the small interfaces through which widgets talk to the game.
#include <cstdint>

namespace gui {

class Widget;
class Text;
class Menu;

enum EventType {
    EVENT_BUTTON_CLICKED = 1,
    EVENT_BUTTON_RIGHT_CLICKED = 2,
    EVENT_LIST_ROW_PRESSED = 3,
    EVENT_LIST_ITEM_SELECTED = 4,
    EVENT_LIST_ITEM_DOUBLE_CLICKED = 5,
    EVENT_MENU_ITEM_CHOSEN = 6,
    EVENT_TEXT_CLICKED = 7,
    EVENT_CHECKBOX_TOGGLED = 8,
    EVENT_MENU_DISMISSED = 9,
    EVENT_PANEL_SLID_OUT = 10,
    EVENT_ITEM_DROPPED = 11,
    EVENT_WINDOW_CLOSED = 13,
    EVENT_TRANSITION_COVERED = 14,
    EVENT_TRANSITION_FINISHED = 15,
    EVENT_TIMER = 16,
    EVENT_TABLE_ROW_ACTIVATED = 17,
    EVENT_LIST_SCROLLED = 18,
};

enum WidgetType {
    WIDGET_PLAIN = 10,
    WIDGET_PANEL = 11,
    WIDGET_IMAGE = 12,
    WIDGET_BUTTON = 13,
    WIDGET_TEXT = 14,
    WIDGET_WINDOW = 15,
    WIDGET_SEPARATOR = 16,
    WIDGET_VALUE_BAR = 17,
    WIDGET_LIST = 18,
    WIDGET_MENU_BAR = 19,
    WIDGET_MENU = 20,
    WIDGET_TABLE = 21,
    WIDGET_TEXT_FIELD = 22,
    WIDGET_TITLE_BAR = 23,
    WIDGET_CHECK_BOX = 24,
    WIDGET_DROP_RECEIVER = 25,
};

struct Event {
    int32_t type = 0;
    Widget* source = nullptr; // null for timers and screen transitions
    int32_t param1 = -1;
};

// The four interfaces hold no data and one operation each; nothing is deleted through them.
class EventSender {
public:
    virtual void sendEvent(int32_t type, Widget* source, int32_t param1) = 0;

protected:
    ~EventSender() = default;
};

class EventReceiver {
public:
    // true offers the event to the next receiver, false consumes it.
    virtual bool onEventGUI(const Event& event) = 0;

protected:
    ~EventReceiver() = default;
};

class TextSource {
public:
    virtual void updateText(Text* text) = 0;

protected:
    ~TextSource() = default;
};

class MenuPopulator {
public:
    virtual void populateMenu(Menu* menu) = 0;

protected:
    ~MenuPopulator() = default;
};

} // namespace gui
