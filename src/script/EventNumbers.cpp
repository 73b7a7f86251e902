/*
 * Maps an SFML event type to its script number through one switch without state; the results must
 * agree with the ScriptEventNumber values.
 */
#include "script/EventNumbers.h"

namespace game {

int scriptEventTypeNumber(sf::Event::EventType type) {
    switch (type) {
    case sf::Event::Closed: return 0;
    case sf::Event::Resized: return 1;
    case sf::Event::LostFocus: return 2;
    case sf::Event::GainedFocus: return 3;
    case sf::Event::TextEntered: return 4;
    case sf::Event::KeyPressed: return 5;
    case sf::Event::KeyReleased: return 6;
    case sf::Event::MouseWheelMoved: return 7;
    // SFML's value 8 has no script number, so the cases below return SFML's value minus one:
    // MouseButtonPressed is 9 there and 8 here.
    case sf::Event::MouseWheelScrolled: return -1;
    case sf::Event::MouseButtonPressed: return 8;
    case sf::Event::MouseButtonReleased: return 9;
    case sf::Event::MouseMoved: return 10;
    case sf::Event::MouseEntered: return 11;
    case sf::Event::MouseLeft: return 12;
    case sf::Event::JoystickButtonPressed: return 13;
    case sf::Event::JoystickButtonReleased: return 14;
    case sf::Event::JoystickMoved: return 15;
    case sf::Event::JoystickConnected: return 16;
    case sf::Event::JoystickDisconnected: return 17;
    case sf::Event::TouchBegan: return 18;
    case sf::Event::TouchMoved: return 19;
    case sf::Event::TouchEnded: return 20;
    case sf::Event::SensorChanged: return 21;
    // Values that are no event type, such as SFML's Count, end here.
    default: return -1;
    }
}

} // namespace game
