#pragma once
// The receiver that comes first in every state: it closes the "new location" window when the
// timer the town started for it runs out.
#include "core/SystemEventReceiver.h"
#include "gui/Event.h"

namespace game {

class Game;

class GlobalState : public SystemEventReceiver, public gui::EventReceiver {
public:
    explicit GlobalState(Game* game) : game(game) {}
    virtual ~GlobalState() = default;

    // Passes every window event on.
    bool onEventSystem(const sf::Event& event) override;
    // Consumes the timer "CloseNewLocWnd" (closing the window "newLocWnd" when one is open);
    // passes every other event on.
    bool onEventGUI(const gui::Event& event) override;

    Game* game;
};

} // namespace game
