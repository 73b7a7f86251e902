#pragma once
// The player's move order waiting to run: the mover, the tiles, the path-finder nodes the
// order came with (target first) and the kind of movement. It waits a moment, and while
// sectors load, before the controller gives the mover its path (Logic::executePendingMove).
#include <cstdint>
#include <vector>

namespace game {

class DynamicMapObject;
class MapObject;

class PendingMove {
public:
    // Replaces any waiting order.
    void order(DynamicMapObject* mover, int fromX, int fromY, int toX, int toY, const int32_t* nodes, int count,
               int kind, float delay);
    // No order waits any more (it ran, or its mover goes away).
    void clear();
    // The waiting order's mover goes away: the order goes with it.
    void forget(const MapObject* mover);

    DynamicMapObject* object = nullptr; // null: no order
    float delay = 0.0f;
    int32_t fromX = 0;
    int32_t fromY = 0;
    int32_t toX = 0;
    int32_t toY = 0;
    std::vector<int32_t> nodes; // as the caller gave them, target first
    int32_t nodeCount = 0;
    int32_t kind = 0;
};

} // namespace game
