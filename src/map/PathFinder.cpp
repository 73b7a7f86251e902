#include "map/PathFinder.h"

#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "app/core/GameUtils.h"
#include "map/Map.h"
#include "map/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/Player.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

constexpr int kUnsetSector = 9999;
constexpr uint8_t kWinter = 3;

// Column and row steps of the eight directions, in PathDirection order.
constexpr int kPathStep[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
// The ramp direction (1 north .. 4 east) of the orthogonal PathDirections, and its opposite.
constexpr int kRampOf[4] = {RAMP_NORTH, RAMP_SOUTH, RAMP_WEST, RAMP_EAST};
constexpr int kRampOpposite[4] = {RAMP_SOUTH, RAMP_NORTH, RAMP_EAST, RAMP_WEST};

// Widens one sector range by a map's sector coordinate: the first map fixes it, a later one
// only grows it from one sector to two adjacent ones.
void widenSectorRange(int s, int& minS, int& maxS) {
    if (s < minS && (minS == kUnsetSector || std::abs(s - maxS) <= 1)) minS = s;
    if (s > maxS && std::abs(s - minS) <= 1) maxS = s;
}

// The tile of a map at local (x, y); null when the map holds none there.
const SMapTile* localTile(const Map* map, int x, int y) {
    if (x >= map->width || y >= map->height) return nullptr;
    const size_t index = static_cast<size_t>(y) * map->width + static_cast<size_t>(x);
    return index < map->tiles.size() ? map->tiles[index] : nullptr;
}

} // namespace

PathFinder::PathFinder(game::Game* owner) : owner(owner) {
    openList.reserve(static_cast<size_t>(kClosedLimit) * 8 + 1);
    touched.reserve(static_cast<size_t>(kClosedLimit) * 8 + 1);
    chain.reserve(static_cast<size_t>(kClosedLimit) + 1);
}

int PathFinder::gridIndex(int x, int y) const {
    const int column = x - originX;
    const int row = y - originY;
    if (column < 0 || row < 0 || column >= width || row >= height) return -1;
    return column + row * width;
}

void PathFinder::build(const std::vector<Map*>& maps) {
    int minX = kUnsetSector, maxX = 0, minY = kUnsetSector, maxY = 0;
    for (const Map* map : maps) {
        if (!map) continue;
        widenSectorRange(map->sectorX, minX, maxX);
        widenSectorRange(map->sectorY, minY, maxY);
    }
    if (minX == kUnsetSector || minY == kUnsetSector) {
        width = height = originX = originY = 0;
        return;
    }
    // The nodes are made on the first build, once: a game that never reaches the local map
    // does not pay for them at start.
    if (!nodes) nodes.reset(new PathNode[kMaxNodes]);
    originX = Map::kSectorTiles * minX;
    originY = Map::kSectorTiles * minY;
    width = Map::kSectorTiles * (maxX - minX + 1);
    height = Map::kSectorTiles * (maxY - minY + 1);
    const bool winter = owner && owner->season == kWinter;

    // The tiles of the cells, kept only while building.
    std::vector<const SMapTile*> cells(static_cast<size_t>(width) * static_cast<size_t>(height), nullptr);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const int sx = minX + i / Map::kSectorTiles;
            const int sy = minY + j / Map::kSectorTiles;
            for (const Map* map : maps)
                if (map && map->sectorX == sx && map->sectorY == sy) {
                    cells[static_cast<size_t>(i + j * width)] =
                        localTile(map, i % Map::kSectorTiles, j % Map::kSectorTiles);
                    break;
                }
        }

    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            PathNode& n = nodes[static_cast<size_t>(i + j * width)];
            n = PathNode();
            const SMapTile* tile = cells[static_cast<size_t>(i + j * width)];
            if (!tile) continue; // NODE_NONE
            n.x = static_cast<int16_t>(originX + i);
            n.y = static_cast<int16_t>(originY + j);
            n.height = tile->height;
            n.flags = 0;
            if (tile->land || winter) n.flags |= NODE_FOOTING;
            if (tile->land ? (tile->flags & TILE_OBSTACLE) != 0 : !winter) n.flags |= NODE_BLOCKED;
            if (tile->flags & TILE_CAVE_OBSTACLE) n.flags |= NODE_CAVE_BLOCKED;
        }

    auto cellAt = [&](int i, int j) -> const SMapTile* {
        if (i < 0 || j < 0 || i >= width || j >= height) return nullptr;
        return cells[static_cast<size_t>(i + j * width)];
    };
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const SMapTile* tile = cellAt(i, j);
            if (!tile) continue;
            PathNode& n = nodes[static_cast<size_t>(i + j * width)];
            for (int d = 0; d < 8; ++d) {
                const int ni = i + kPathStep[d][0];
                const int nj = j + kPathStep[d][1];
                const SMapTile* other = cellAt(ni, nj);
                if (!other) continue;
                PathNode* target = &nodes[static_cast<size_t>(ni + nj * width)];
                const bool sameHeight = tile->height == other->height;
                bool sail, walk;
                if (d < 4) {
                    sail = true;
                    walk = sameHeight || rampLeadsToward(other, tile, kRampOpposite[d]) ||
                           rampLeadsToward(tile, other, kRampOf[d]) || (winter && other->height < 2);
                } else {
                    // A ship may not cut a corner past land.
                    const SMapTile* besideX = cellAt(ni, j);
                    const SMapTile* besideY = cellAt(i, nj);
                    sail = besideX && besideY && !besideX->land && !besideY->land;
                    walk = sameHeight;
                }
                n.links[d][MOVE_SAIL] = sail ? target : nullptr;
                n.links[d][MOVE_WALK] = walk ? target : nullptr;
                n.links[d][MOVE_CAVE] = (other->flags & TILE_CAVE_FLOOR) ? target : nullptr;
            }
        }
}

void PathFinder::linkTiles(const SMapTile* tileA, const SMapTile* tileB) {
    if (!tileA || !tileB) return;
    const int a = gridIndex(tileA->x, tileA->y);
    const int b = gridIndex(tileB->x, tileB->y);
    if (a < 0 || b < 0) return;
    PathNode& nodeA = nodes[static_cast<size_t>(a)];
    PathNode& nodeB = nodes[static_cast<size_t>(b)];
    if ((nodeA.flags & NODE_NONE) || (nodeB.flags & NODE_NONE)) return;
    const int dx = int(tileB->x) - int(tileA->x);
    const int dy = int(tileB->y) - int(tileA->y);
    for (int d = 0; d < 8; ++d) {
        if (kPathStep[d][0] != dx || kPathStep[d][1] != dy) continue;
        // The opposite of a direction is its partner in the pairs N/S, W/E, NW/SE, NE/SW.
        nodeA.links[d][MOVE_WALK] = &nodeB;
        nodeB.links[oppositeDirection(d)][MOVE_WALK] = &nodeA;
        return;
    }
}

bool PathFinder::trailJoinsTarget(const PathNode* neighbour, int toX, int toY) const {
    return owner && owner->world && owner->world->hasPathBetween(neighbour->x, neighbour->y, toX, toY);
}

bool PathFinder::skipNeighbour(const PathNode* neighbour, MapObject* object, int kind, int flags) const {
    if (neighbour->listState == 2) return true;
    static constexpr uint8_t kBarrier[3] = {NODE_FOOTING, NODE_BLOCKED, NODE_CAVE_BLOCKED};
    if (neighbour->flags & kBarrier[kind]) return true;
    if (object && object->kind == OBJECT_PLAYER && (flags & 1) && kind != MOVE_CAVE) {
        const auto* member = dynamic_cast<const Player*>(object);
        if (member && member->mapMemory && member->mapMemory->get(neighbour->x, neighbour->y) == 0) return true;
    }
    return false;
}

int PathFinder::findPath(int32_t* steps, int fromX, int fromY, int toX, int toY, MapObject* object,
                         int kind, int flags) {
    if (kind < MOVE_SAIL || kind > MOVE_CAVE) return 0;
    const int startIndex = gridIndex(fromX, fromY);
    const int targetIndex = gridIndex(toX, toY);
    if (startIndex < 0 || targetIndex < 0) return 0;
    PathNode* start = &nodes[static_cast<size_t>(startIndex)];
    PathNode* target = &nodes[static_cast<size_t>(targetIndex)];
    if ((start->flags & NODE_NONE) || (target->flags & NODE_NONE)) return 0;

    // Only the nodes the last search listed carry its bookkeeping.
    for (PathNode* n : touched) {
        n->f = n->g = n->h = 0.0;
        n->parent = nullptr;
        n->listState = 0;
    }
    touched.clear();
    openList.clear();
    closedCount = 0;
    openList.push_back(start);
    touched.push_back(start);
    start->listState = 1;

    while (!openList.empty()) {
        // Smallest f; on a tie the earliest added (nearest the front) wins.
        size_t best = 0;
        for (size_t i = 1; i < openList.size(); ++i)
            if (openList[i]->f < openList[best]->f) best = i;
        PathNode* current = openList[best];

        if (current == target) {
            chain.clear();
            for (PathNode* n = target; n && n != start; n = n->parent) chain.push_back(n);
            // chain runs from the target toward the start; keep the part next to the start.
            const size_t skip = chain.size() > static_cast<size_t>(kMaxSteps) ? chain.size() - kMaxSteps : 0;
            int written = 0;
            for (size_t i = skip; i < chain.size(); ++i, ++written)
                if (steps) steps[written] = gridIndex(chain[i]->x, chain[i]->y);
            return written;
        }

        openList.erase(openList.begin() + static_cast<std::ptrdiff_t>(best));
        current->listState = 2;
        if (++closedCount >= kClosedLimit) return 0;

        bool anyLink = false;
        for (int d = 0; d < 8; ++d) {
            PathNode* neighbour = current->links[d][kind];
            if (!neighbour) continue;
            anyLink = true;
            if (skipNeighbour(neighbour, object, kind, flags)) continue;
            if (neighbour->listState != 1) {
                neighbour->g = current->g;
                neighbour->h = std::abs(neighbour->x - toX) + std::abs(neighbour->y - toY) +
                               (trailJoinsTarget(neighbour, toX, toY) ? 0.5 : 1.5);
                neighbour->parent = current;
                neighbour->f = neighbour->g + neighbour->h;
                neighbour->listState = 1;
                openList.push_back(neighbour);
                touched.push_back(neighbour);
            } else if (neighbour->g > current->g) {
                neighbour->g = current->g;
                neighbour->parent = current;
                neighbour->f = neighbour->g + neighbour->h;
            }
        }
        if (!anyLink) printf("NO NEIGH (%d, %d)\n", current->x - originX, current->y - originY);
    }
    return 0;
}
