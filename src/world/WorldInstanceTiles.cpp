// The world's tile queries by world tile coordinates.
#include "map/MapTile.h"
#include "world/WorldInstance.h"

namespace game {

bool WorldInstance::hasPathBetween(int x1, int y1, int x2, int y2) const {
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return false;
    return trailJoins(getTile(x1, y1), getTile(x2, y2), dx, dy);
}

bool WorldInstance::hasRampToward(const SMapTile* tile, int direction) const {
    if (!tile) return false;
    static constexpr int kStep[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const SMapTile* neighbour = nullptr;
    if (direction >= RAMP_NORTH && direction <= RAMP_EAST)
        neighbour = getTile(tile->x + kStep[direction - 1][0], tile->y + kStep[direction - 1][1]);
    return rampLeadsToward(tile, neighbour, direction);
}

void WorldInstance::applyMapMemory(MapMemory*, bool) {}

} // namespace game
