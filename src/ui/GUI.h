#pragma once
// Start-up only constructs this so far; the root widgets, windows and event routing grow here.
#include <string>

#include "app/SystemEventReceiver.h"

namespace game {

class Game;

class GUI : public SystemEventReceiver {
public:
    explicit GUI(Game* game) : game(game) {}
    virtual ~GUI() = default;

    bool onEventSystem(const sf::Event& event) override { return true; }

    // Updates and draws one root: the state's, 14 the journal layer; then the global layer,
    // dragged widget, cursor, transition and timers.
    virtual void updateAndDraw(int root) {}
    virtual void closeAllWindows() {}
    // Bindings, the children of all roots, notifications, the window list.
    virtual void reset() {}
    virtual void buildHUD() {}
    virtual void createTutorialDialog() {}
    // Puts the default cursor sprite back.
    virtual void resetCursor() {}
    // The information window of the global layer, shown after `delay` seconds.
    virtual void showInfoMessage(const std::string& text, float delay) {}
    virtual void doScreenTransition(int type, float delay, int callbackId, float focusX, float focusY) {}

    Game* game;
    // The exploration HUD has been built.
    bool explorationHud = false;
};

} // namespace game
