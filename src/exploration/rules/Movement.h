#pragma once
// Movement on the local map: which tile a mover may go to and step between, how the path
// finder is asked and its answer turned into costed waypoints, the player's delayed move
// orders and keypad steps, where inside a tile an object stops, and the trails steps leave.
// The controller holds one and forwards to it.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <thread>

struct InventoryItem;

namespace game {

class DynamicMapObject;
class Logic;
class MapObject;
class Player;
struct SMapTile;

class Movement {
public:
    // Bits of moveObjectTo's flags.
    static constexpr int MOVE_ONTO_TARGET = 0x1;
    static constexpr int MOVE_ORTHOGONAL_ONLY = 0x2;
    static constexpr int MOVE_ANY_TILES = 0x4;
    // Seconds a move order waits before it runs, and the height the destination flag drops from.
    static constexpr float kMoveOrderDelay = 0.0015f;
    static constexpr float kMoveTargetDropStart = 12.0f;

    // Move points of the step between two tiles: 2 when their transitions meet across one of the
    // corner pairs (0x20 with 0x40, 0x10 with 0x80), else 1, also beside an unloaded tile.
    int stepCost(const Logic& logic, int fromX, int fromY, int toX, int toY) const;
    // Appends the tile of a path-finder node as a waypoint, costed from the object's last waypoint
    // (its own tile on an empty path). A node outside the grid adds nothing.
    void addPathStep(Logic& logic, DynamicMapObject* object, int node);
    // Finds and sets a path for any mover. Flags: MOVE_ONTO_TARGET goes onto the tile itself,
    // otherwise next to it (MOVE_ORTHOGONAL_ONLY: only its four side neighbours); MOVE_ANY_TILES
    // lets a member route over tiles it does not remember.
    void moveObjectTo(Logic& logic, DynamicMapObject* object, int tileX, int tileY, int flags);
    // moveObjectTo for the selected member toward the object's tile.
    void moveSelectedTo(Logic& logic, MapObject* object, int flags);
    // How many steps the path finder finds, without keeping them; 0 for none.
    int getPathLength(Logic& logic, int fromX, int fromY, int toX, int toY, int kind, bool flag);
    // The player's move order for the selected member or, with controlVessel, for the vessel it is
    // aboard; `nodes` (path-finder indices, target first) may give the path. A refused order leaves
    // no pending order and changes nothing.
    void orderMove(Logic& logic, int tileX, int tileY, bool controlVessel, const int32_t* nodes, int count);
    // Each frame: runs the pending move order once its delay has passed.
    void executePendingMove(Logic& logic);
    // One keypad step (directions 0-8 for keys 1-9) of the selected member or its vessel.
    void stepSelected(Logic& logic, int direction);
    // Whether the selected member may walk onto the tile.
    bool isTileWalkable(const Logic& logic, const SMapTile* tile) const;
    // Whether the tiles are neighbours and, with checkHeights, one can step from a to b: a change
    // of height only orthogonally, through the open side of the higher tile.
    bool canStepBetween(const Logic& logic, int ax, int ay, int bx, int by, bool checkHeights) const;
    // The pixel point inside the tile where an object stops: the centre, or one of four spots
    // around it when the centre is taken. Main thread only: it reads the party, the animals and the
    // spiders; on any other thread it answers the centre and reads nothing.
    sf::Vector2f findFreeSpotInTile(Logic& logic, int tileX, int tileY);
    // Moves the object to a free spot of its own tile.
    void placeInFreeSpot(Logic& logic, MapObject* object);
    // The tile the member steps back to when its work stops: the waypoint before the last of its
    // path, or its own tile when it has no such waypoint.
    void setReturnTile(Logic& logic, DynamicMapObject* member);
    // The member's last waypoint costs nothing, and it counts as standing on the tile before.
    void makeLastStepFree(Logic& logic, Player* member);
    // Records a step between two neighbouring tiles as a trail of the stage (1 fresh to 5) on the
    // tile at its northern or western end.
    void markTrail(Logic& logic, int fromX, int fromY, int toX, int toY, int stage);
    // Whether the selected member may use the inventory item now.
    bool canUseItem(const Logic& logic, const InventoryItem* item) const;
    // Stores the arrival action; a mover with nothing left to walk arrives at once.
    void arriveNowOrLater(Logic& logic, DynamicMapObject* mover, int action, int32_t target);

    // The destination flag's height above the ground: raised by a move order, it sinks back
    // each frame.
    float moveTargetDrop = 0.0f;
    // The thread that made the controller: the only one findFreeSpotInTile searches on.
    std::thread::id movementThread = std::this_thread::get_id();
};

} // namespace game
