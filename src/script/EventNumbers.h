#pragma once
// Scripts number window events the way the game always has: there is no separate wheel-scroll
// event, so every event after the wheel is one lower than in SFML 2.5's numbering. This is the
// one table between the two; script event tables and event-type masks use it.
#include <SFML/Window/Event.hpp>

namespace game {

// The script's number for an event type, or -1 for an event scripts never see
// (MouseWheelScrolled: SFML sends MouseWheelMoved for the same wheel step).
int scriptEventTypeNumber(sf::Event::EventType type);

// The script numbers the game relies on.
enum ScriptEventNumber {
    SCRIPT_EVENT_CLOSED = 0,
    SCRIPT_EVENT_RESIZED = 1,
    SCRIPT_EVENT_LOST_FOCUS = 2,
    SCRIPT_EVENT_GAINED_FOCUS = 3,
    SCRIPT_EVENT_TEXT_ENTERED = 4,
    SCRIPT_EVENT_KEY_PRESSED = 5,
    SCRIPT_EVENT_KEY_RELEASED = 6,
    SCRIPT_EVENT_MOUSE_WHEEL_MOVED = 7,
    SCRIPT_EVENT_MOUSE_BUTTON_PRESSED = 8,
    SCRIPT_EVENT_MOUSE_BUTTON_RELEASED = 9,
    SCRIPT_EVENT_MOUSE_MOVED = 10,
    SCRIPT_EVENT_MOUSE_ENTERED = 11,
    SCRIPT_EVENT_MOUSE_LEFT = 12,
};

} // namespace game
