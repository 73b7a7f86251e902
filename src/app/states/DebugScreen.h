#pragma once
// The developer state: keys that exercise a test health record.
#include "core/SystemEventReceiver.h"
#include "gui/Event.h"

namespace game {

class Game;
class Health;

class DebugScreen : public SystemEventReceiver, public gui::EventReceiver {
public:
    explicit DebugScreen(Game* game) : game(game) {}
    virtual ~DebugScreen();

    // On key release: H reports the record's health, E ends a turn, Control+Num1 adds a fever.
    // Every event passes on.
    bool onEventSystem(const sf::Event& event) override;
    bool onEventGUI(const gui::Event& event) override;
    // Called on entering the state: a fresh test record.
    void prepare();
    // The per-frame update and draw of the state: nothing to do or show.
    void update() {}
    void draw() {}

    Game* game;
    // Owned; null until the state is first entered.
    Health* testHealth = nullptr;
};

} // namespace game
