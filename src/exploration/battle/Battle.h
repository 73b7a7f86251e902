#pragma once
// The battle screen of STATE_BATTLE: a framed background with the party's, the opponents',
// the actions' and the log's windows, and Ctrl+C as the way back to exploration. Fights are
// resolved on the local map; nothing in play enters this screen, and nothing of it is saved.
#include <SFML/Graphics/RenderTarget.hpp>

#include <vector>

#include "core/SystemEventReceiver.h"
#include "gui/Event.h"
#include "gui/WidgetRef.h"

namespace gui {
class Button;
class Widget;
class Window;
}

namespace game {

class Game;
class MapObject;
class Player;

class Battle : public SystemEventReceiver, public gui::EventReceiver {
public:
    // Margin of the windows from the screen's edges and the gap between stacked windows, in
    // screen pixels.
    static constexpr int kEdgeMargin = 20;
    static constexpr int kWindowGap = 10;
    // The screen the windows were laid out for; wider or taller screens shift them by the
    // difference (the player's column stays at the left edge).
    static constexpr int kDesignWidth = 800;
    static constexpr int kDesignHeight = 600;
    // The two buttons hang below the actions window: offsets from its bottom and height, pixels.
    static constexpr int kFleeOffset = 6;
    static constexpr int kEndTurnOffset = 50;
    static constexpr int kButtonHeight = 38;
    // Repeat steps of the frame's strips, unscaled pixels.
    static constexpr int kBorderStepX = 431;
    static constexpr int kBorderStepY = 350;
    // Size of the background picture, unscaled pixels; it is centred on the screen.
    static constexpr int kBackgroundWidth = 640;
    static constexpr int kBackgroundHeight = 500;

    explicit Battle(Game* game);
    virtual ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // Ctrl+C ends the battle; every event is passed on.
    bool onEventSystem(const sf::Event& event) override;
    bool onEventGUI(const gui::Event& event) override { return true; }

    // The entry a battle would use: copies both lists and builds the windows into the current
    // state's root (the caller has switched to STATE_BATTLE).
    void start(const std::vector<Player*>& members, const std::vector<MapObject*>& enemies);
    // Loads the four layouts and places them, then adds "End turn" and "Flee" to the actions
    // window.
    void createWindows();
    virtual void update() {}
    // The frame into the game's window (nothing without one).
    virtual void draw();
    // The background and the frame strips into any target of the screen's size.
    void drawOn(sf::RenderTarget& target);
    // Closes the four windows and forgets them.
    void reset();
    // reset, then back to exploration.
    void end();

    Game* game;
    std::vector<Player*> party;        // not owned
    std::vector<MapObject*> opponents; // not owned
    // Null once gone, whoever freed them (a script may empty the root).
    gui::WidgetRef<gui::Window> playerWindow;
    gui::WidgetRef<gui::Window> opponentWindow;
    gui::WidgetRef<gui::Window> actionsWindow;
    gui::WidgetRef<gui::Window> logWindow;
    gui::WidgetRef<gui::Button> fleeButton;
    gui::WidgetRef<gui::Button> endTurnButton;
};

} // namespace game
