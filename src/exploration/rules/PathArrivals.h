#pragma once
// What a walker's step does to the world (discovery, light, trails, the one-time tips, the
// animals' combat pacing, the scripts) and what its stored arrival action does when its path
// ends: boarding, camping, water, attacking, climbing, flags, work, the rope, the temple,
// swimming and the cave openings.
#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace game {

class DynamicMapObject;
class Logic;
class MapObject;
class Player;

class PathArrivals {
public:
    // A moving object reached a waypoint (pixels), and a mover's path ended with its stored arrival
    // action.
    void pathStep(Logic& logic, DynamicMapObject* object, int fromX, int fromY, int toX, int toY);
    void pathEnded(Logic& logic, DynamicMapObject* object, int arrivalAction, int targetId);
    // The member lowers its rope from its tile to the tile with index `targetTile`, one level
    // below; true when the rope was lowered. Nothing changes otherwise.
    bool lowerRope(Logic& logic, Player* member, int32_t targetTile);
    // Where the cave step counter stands before a member gains from its steps, by difficulty.
    static int caveStepThreshold(int difficulty);

    // The tile a member climbs toward ((-1, -1): none).
    sf::Vector2i climbTarget{-1, -1};

private:
    void memberStep(Logic& logic, Player* member, int fromX, int fromY, int toX, int toY);
    void shipStep(Logic& logic, DynamicMapObject* ship, int toX, int toY);
    void animalStep(Logic& logic, DynamicMapObject* animal, int fromX, int fromY, int toX, int toY);
    void arrive(Logic& logic, DynamicMapObject* object, int arrivalAction, int targetId);
};

} // namespace game
