#pragma once
// A receiver of system and interface events that passes every event on: the base of the
// objects that take part in the event chain only to be told of what they override.
#include "core/SystemEventReceiver.h"
#include "gui/Event.h"

namespace game {

class PassEventsOn : public SystemEventReceiver, public gui::EventReceiver {
public:
    virtual ~PassEventsOn() = default;
    bool onEventSystem(const sf::Event& event) override { return true; }
    bool onEventGUI(const gui::Event& event) override { return true; }
};

} // namespace game
