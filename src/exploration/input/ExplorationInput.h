#pragma once
// Keyboard and mouse on the local map: which key or click turns into which order of the
// controller (walk, sail, attack, use a tool, end the turn, step out of a campsite or off a
// ship), the attack cursor over a live animal and the wheel stepping through the selected
// member's pack. The orders themselves belong to the controller's other parts.
#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <functional>

namespace game {

class Logic;
class Viewport;

class ExplorationInput {
public:
    // True passes the event on; only F5 and F6 consume it, when they open their window.
    bool onEventSystem(Logic& logic, const sf::Event& event);
    // A left release on the map; isRepeat marks the second release of a double click.
    void onLeftClick(Logic& logic, const sf::Event::MouseButtonEvent& button, bool isRepeat);
    void onRightClick(Logic& logic, const sf::Event::MouseButtonEvent& button);
    // The selected member steps out of its campsite (mode 1) or off its ship (mode 2) onto a
    // neighbouring tile; any other mode leaves nothing, from tile (0, 0).
    void leaveContainerTo(Logic& logic, int tileX, int tileY, int mode);
    // The wheel's step through the selected member's pack when "mouseinvscroll" is "yes";
    // true when it stepped.
    bool onWheel(Logic& logic, const sf::Event& event);
    // The GUI reports every mouse release it sees, before it decides whether it consumes it.
    void clearLeftMouseDown() { leftMouseDown = 0; }
    // The item popup survives the right release that opened it; the next one closes it.
    void clearRightMouseDown(Logic& logic);
    // The pointer moved: the default cursor, or the attack cursor over a live animal while
    // walking or attacking is selected.
    void onMouseMove(Logic& logic, int x, int y);

    // The tile under a window point as a walk takes it: (x + view x) / (32 * scale).
    static sf::Vector2i tileUnder(const Viewport& viewport, int x, int y);
    // Whether a mouse button (sf::Mouse::Button) is held now. Tests put their own source in;
    // without one the real mouse is read, and only while the game has a window.
    std::function<bool(int button)> buttonHeldSource;
    bool isButtonHeld(const Logic& logic, int button) const;

    // Held flags of the buttons as the map saw their presses and releases.
    uint8_t leftMouseDown = 0;
    uint8_t rightMouseDown = 0;
    // Seconds since the last left release the map handled; the per-frame scroll adds the
    // frame time (and starts again at 1 past 9999).
    float timeSinceLeftRelease = 1.0f;
    // The clock at the last wheel step; below zero: none yet.
    float lastWheelScrollTime = -1.0f;
    // ACTION_ATTACK while the pointer is over a live animal and walking or attacking is
    // selected; 0 otherwise. The next left click selects it first.
    int32_t hoverAction = 0;

private:
    void onKey(Logic& logic, const sf::Event::KeyEvent& key, bool& passOn);
};

} // namespace game
