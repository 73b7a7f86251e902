#pragma once
// The game state of STATE_VILLAGE: it takes part in the state machine and the event routing like
// the other screens, but shows nothing and reacts to nothing; every event passes it unchanged.
#include "core/SystemEventReceiver.h"
#include "gui/Event.h"

namespace game {

class VillageScreen : public SystemEventReceiver, public gui::EventReceiver {
public:
    virtual ~VillageScreen() = default;

    bool onEventSystem(const sf::Event& event) override { return true; }
    bool onEventGUI(const gui::Event& event) override { return true; }
    // Called every frame in STATE_VILLAGE; there is nothing to update or draw.
    virtual void update() {}
    virtual void draw() {}
};

} // namespace game
