#pragma once
// The camera on the local map: following the selected member, scrolling by keys and by the
// mouse resting on a screen edge, the loaded region around the view, the members in view; and
// what the controller draws between the map's layers (particles, the binoculars sweep, members
// at work with their sounds) and the ambient eagle's flights. Owned by the controller, never
// saved.
#include <functional>

namespace game {

class DynamicMapObject;
class Logic;
class Player;

class CameraControl {
public:
    // Whether a keyboard key (an sf::Keyboard::Key code) is held: never while a text field is
    // typed into; the test source when one is set; else the real keyboard, only while the game
    // has a window.
    bool isKeyHeld(const Logic& logic, int key) const;
    // The view follows the selected member (idle) or its vessel while "viewfollow" is on.
    void objectMoved(Logic& logic, DynamicMapObject* object, float dx, float dy);
    // Every frame, keyboard first: the scroll keys and Control's resource indicators, then
    // the mouse resting on a screen edge.
    void keyboardScroll(Logic& logic);
    void mouseEdgeScroll(Logic& logic);
    // Asks the world to load the 128 x 128 tiles around the view's centre.
    void updateVisibleRegion(Logic& logic, bool force);
    // The loaded region follows the newly selected member; pinned widgets, the item popup and
    // the member view close.
    void onMemberSelected(Logic& logic, Player* member);
    // Lists the members on foot that are in view (and in sight) for drawing.
    void queueVisibleMembers(Logic& logic);
    // Between the terrain passes: particle layers (passes 1, 4), and after the map objects
    // (100) the projectiles, the binoculars sweep and the overlays of members at work with
    // their sounds.
    void drawMapLayer(Logic& logic, int pass);
    // The ambient eagle: a flight starts from 900 pixels away toward the selected member
    // (never in winter), and its frame.
    void startBirdFlight(Logic& logic);
    void updateBird(Logic& logic);
    // After the season-change transition: a new eagle flight, then the party pays wages.
    void applySeasonToObjects(Logic& logic);

    // Tests put their own key source in; empty: the real keyboard.
    std::function<bool(int key)> keyHeldSource;
    // How long the mouse has rested in an edge zone.
    float edgeScrollTimer = 0.0f;
    // Time since the last work sound of a member at work.
    float actionSoundTimer = 0.0f;
};

} // namespace game
