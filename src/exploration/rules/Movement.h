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
    int stepCost(const Logic& logic, int fromX, int fromY, int toX, int toY) const;
    void addPathStep(Logic& logic, DynamicMapObject* object, int node);
    void moveObjectTo(Logic& logic, DynamicMapObject* object, int tileX, int tileY, int flags);
    void moveSelectedTo(Logic& logic, MapObject* object, int flags);
    int getPathLength(Logic& logic, int fromX, int fromY, int toX, int toY, int kind, bool flag);
    void orderMove(Logic& logic, int tileX, int tileY, bool controlVessel, const int32_t* nodes, int count);
    void executePendingMove(Logic& logic);
    void stepSelected(Logic& logic, int direction);
    bool isTileWalkable(const Logic& logic, const SMapTile* tile) const;
    bool canStepBetween(const Logic& logic, int ax, int ay, int bx, int by, bool checkHeights) const;
    sf::Vector2f findFreeSpotInTile(Logic& logic, int tileX, int tileY);
    void placeInFreeSpot(Logic& logic, MapObject* object);
    void makeLastStepFree(Logic& logic, Player* member);
    void markTrail(Logic& logic, int fromX, int fromY, int toX, int toY, int stage);
    bool canUseItem(const Logic& logic, const InventoryItem* item) const;
    void arriveNowOrLater(Logic& logic, DynamicMapObject* mover, int action, int32_t target);

    // The destination flag's height above the ground: raised by a move order, it sinks back
    // each frame.
    float moveTargetDrop = 0.0f;
    // The thread that made the controller: the only one findFreeSpotInTile searches on.
    std::thread::id movementThread = std::this_thread::get_id();
};

} // namespace game
