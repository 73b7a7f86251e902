#pragma once
#include <SFML/Window/Event.hpp>

namespace game {

// Receives window events in the order of the state's receiver list. It knows no game, so that
// every layer, the model's world included, can take part in the chain.
class SystemEventReceiver {
public:
    // true passes the event on, false consumes it.
    virtual bool onEventSystem(const sf::Event& event) = 0;

protected:
    ~SystemEventReceiver() = default;
};

} // namespace game
