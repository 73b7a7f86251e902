#pragma once
// The frame on the local map: the removal queue, scrolling, the world, the party's ships and
// members, the campsites, the animals and spiders, ambience, pending orders, combat delay,
// the dirty panels and the binoculars. While a turn ends the party stands still and the
// animals walk their planned moves; the first frame in which no animal in sight still walks
// completes the turn.
#include <SFML/System/Vector2.hpp>

namespace game {

class Animal;
class DynamicMapObject;
class Logic;
class MapObject;

class FrameUpdate {
public:
    // Pixels per second the destination indicator sinks back after a move order.
    static constexpr float kIndicatorDropSpeed = 240.0f;
    // Pixels above a ship and a campsite where the selection sign stands.
    static constexpr int kSignAboveShip = 44;
    static constexpr int kSignAboveCamp = 22;

    // The frame step (Logic::update), once a frame in exploration and the tutorial while the
    // game runs.
    void update(Logic& logic);
    // The party's ships and members, the visible static objects, the animals once every
    // sector is loaded, and the members for drawing.
    void updateMovingObjects(Logic& logic, float dt);
    // Every animal walks or behaves, is tested against the party's sight (unseen walkers
    // jump to where their moves take them) and listed for drawing; the spiders in the cave;
    // while a turn ends and no animal in sight walks, the turn completes.
    void updateAnimals(Logic& logic, float dt);
    // Where the indicator of a mover's destination stands: the last waypoint of a path it has
    // not been told to stop, else (with ORDERS, for a member) the target of the move order
    // waiting for it. False: no indicator.
    static bool destinationOf(const Logic& logic, const DynamicMapObject& mover, bool orders, sf::Vector2i& tile);
    // The indicator taken off the screen, then placed on the destination's tile centre with
    // the bounce and listed for drawing when it is on screen.
    static void showDestination(Logic& logic, DynamicMapObject& mover, bool orders);
    // An animal out of sight goes straight to where its moves for the turn take it and walks
    // on from there; false when it had no step to take.
    static bool jumpAhead(Animal& animal);

    // A delayed approach: once the timer (seconds) runs out the selected member walks onto
    // the target's tile. The target is forgotten with the object.
    MapObject* approachTarget = nullptr;
    float approachTimer = 0.0f;
    // Set during the frame while a ship or a controlled member walks: input refuses the end
    // of a turn then.
    bool partyMoving = false;
};

} // namespace game
