/*
 * Keeps at most one waiting move order: a new one overwrites the old with its own copy of the
 * nodes, and a null mover means that none waits.
 */
#include "exploration/rules/PendingMove.h"

#include "map/DynamicMapObject.h"

namespace game {

void PendingMove::order(DynamicMapObject* mover, int fromTileX, int fromTileY, int toTileX, int toTileY,
                        const int32_t* orderNodes, int count, int moveKind, float wait) {
    object = mover;
    delay = wait;
    fromX = fromTileX;
    fromY = fromTileY;
    toX = toTileX;
    toY = toTileY;
    if (orderNodes)
        nodes.assign(orderNodes, orderNodes + count);
    else
        nodes.clear();
    // Without nodes the given count is ignored, so nodeCount matches the size of the list.
    nodeCount = orderNodes ? count : 0;
    kind = moveKind;
}

void PendingMove::clear() {
    object = nullptr;
    nodes.clear();
    nodeCount = 0;
}

void PendingMove::forget(const MapObject* mover) {
    if (object && static_cast<const MapObject*>(object) == mover) clear();
}

} // namespace game
