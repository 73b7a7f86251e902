#pragma once
// Start-up only constructs this so far; the root widgets, windows and event routing grow here.
#include <string>

#include "app/SystemEventReceiver.h"
#include "gui/Event.h"

namespace gui {
class Widget;
}

namespace game {

class Game;
class Player;

class GUI : public SystemEventReceiver, public gui::EventSender {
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
    // Takes an event a widget raised (drop receivers send theirs here directly).
    void sendEvent(int32_t type, gui::Widget* source, int32_t param1) override {}

    // Sets the HUD's experience bar to the member's level bounds and experience.
    virtual void updateExperienceBar(Player* member) {}

    Game* game;
    // The exploration HUD has been built.
    bool explorationHud = false;
    // Drawn beside the mouse for one frame, then emptied; a hovered drop receiver sets it.
    std::string hoverCaption;
    // The side-panel background was drawn in the last frame.
    bool sidePanelDrawn = false;
    // The widget pressed for a drag, where it was pressed, and whether it is being dragged.
    gui::Widget* draggedWidget = nullptr;
    int32_t pressX = 0;
    int32_t pressY = 0;
    bool dragging = false;
};

} // namespace game
