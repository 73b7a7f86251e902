#include "map/PathFinder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/GameUtils.h"
#include "core/Seasons.h"
#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Player.h"
#include "map/MapHost.h"

using namespace game;

namespace {

constexpr int kUnsetSector = 9999;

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

// How many tiles ahead the terrain copy asks for a tile's memory.
constexpr int kPrefetchAhead = 8;
// Tiles a background request copies per call: a quarter of a sector keeps a frame's share
// under a millisecond even with every tile a cache miss.
constexpr int kCopyTilesPerCall = 128 * 32;

// A ramp direction's bit (direction - 1) for each of four masks, in ramp direction order.
uint8_t rampSideBits(uint32_t value, const uint32_t (&masks)[4]) {
    return uint8_t(((value & masks[0]) ? 1u : 0u) | ((value & masks[1]) ? 2u : 0u) | ((value & masks[2]) ? 4u : 0u) |
                   ((value & masks[3]) ? 8u : 0u));
}

} // namespace

PathFinder::PathFinder(game::MapHosts* owner) : owner(owner) {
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

void PathFinder::withFlagLifted(int x, int y, uint8_t flag, const std::function<void()>& search) {
    const int index = gridIndex(x, y);
    uint8_t* flags = index >= 0 ? &nodes[static_cast<size_t>(index)].flags : nullptr;
    const bool lifted = flags && (*flags & flag);
    if (lifted) *flags = uint8_t(*flags & ~flag);
    search();
    if (lifted) *flags = uint8_t(*flags | flag);
}

void PathFinder::clearNodeFlag(int x, int y, uint8_t flag) {
    const int index = gridIndex(x, y);
    if (index >= 0) nodes[static_cast<size_t>(index)].flags = uint8_t(nodes[static_cast<size_t>(index)].flags & ~flag);
}

PathFinder::~PathFinder() {
    {
        std::lock_guard<std::mutex> lock(workerMutex);
        workerStopping = true;
    }
    workerWake.notify_all();
    if (worker.joinable()) worker.join();
}

void PathFinder::runWorker() {
    std::unique_lock<std::mutex> lock(workerMutex);
    for (;;) {
        workerWake.wait(lock, [&] { return workerStopping || workerTerrain; });
        if (!workerTerrain) return; // stopping, nothing to link
        const Terrain* terrain = workerTerrain;
        lock.unlock();
        if (!spareNodes) spareNodes.reset(new PathNode[kMaxNodes]);
        linkNodes(*terrain, spareNodes.get());
        lock.lock();
        workerTerrain = nullptr;
        workerDone.store(true, std::memory_order_release);
        workerWake.notify_all();
    }
}

void PathFinder::waitForWorker() {
    std::unique_lock<std::mutex> lock(workerMutex);
    workerWake.wait(lock, [&] { return !workerTerrain; });
}

PathFinder::TerrainCopy PathFinder::startTerrainCopy(const std::vector<Map*>& maps) {
    TerrainCopy copy;
    Terrain& terrain = copy.terrain;
    terrain.winter = owner && owner->situation().currentSeason() == kSeasonWinter;
    int minX = kUnsetSector, maxX = 0, minY = kUnsetSector, maxY = 0;
    for (const Map* map : maps) {
        if (!map) continue;
        widenSectorRange(map->sectorX, minX, maxX);
        widenSectorRange(map->sectorY, minY, maxY);
    }
    if (minX == kUnsetSector || minY == kUnsetSector) return copy;
    terrain.originX = Map::kSectorTiles * minX;
    terrain.originY = Map::kSectorTiles * minY;
    terrain.width = Map::kSectorTiles * (maxX - minX + 1);
    terrain.height = Map::kSectorTiles * (maxY - minY + 1);
    // The buffer of an earlier build is reused: fresh pages cost a fault each on first touch.
    terrain.cells.swap(recycledCells);
    terrain.cells.assign(static_cast<size_t>(terrain.width) * static_cast<size_t>(terrain.height), PathCell());
    // The first map of a sector gives its cells.
    bool taken[2][2] = {};
    for (const Map* map : maps) {
        if (!map) continue;
        const int bx = map->sectorX - minX, by = map->sectorY - minY;
        if (bx < 0 || by < 0 || bx > 1 || by > 1 || taken[by][bx]) continue;
        taken[by][bx] = true;
        copy.sources.push_back({map, bx, by, 0});
    }
    return copy;
}

bool PathFinder::continueTerrainCopy(TerrainCopy& copy, int tileBudget) {
    Terrain& terrain = copy.terrain;
    // Tile by tile in memory order, only what the linking reads, asking for the tiles a few
    // places ahead before they are needed.
    while (!copy.sources.empty()) {
        TerrainCopy::Source& source = copy.sources.front();
        const Map* map = source.map;
        const int columns = std::min<int>(map->width, Map::kSectorTiles);
        const int rows = std::min<int>(map->height, Map::kSectorTiles);
        const size_t count = map->tiles.size();
        for (; source.nextRow < rows; ++source.nextRow) {
            if (tileBudget <= 0) return false;
            const int y = source.nextRow;
            const size_t rowStart = static_cast<size_t>(y) * map->width;
            if (rowStart >= count) {
                source.nextRow = rows;
                break;
            }
            const int rowColumns = static_cast<int>(std::min<size_t>(static_cast<size_t>(columns), count - rowStart));
            SMapTile* const* tiles = map->tiles.data() + rowStart;
            PathCell* out = &terrain.cells[static_cast<size_t>(source.blockX * Map::kSectorTiles) +
                                           static_cast<size_t>(source.blockY * Map::kSectorTiles + y) * terrain.width];
            for (int x = 0; x < rowColumns; ++x) {
                if (x + kPrefetchAhead < rowColumns && tiles[x + kPrefetchAhead])
                    __builtin_prefetch(&tiles[x + kPrefetchAhead]->land);
                if (const SMapTile* tile = tiles[x]) out[x] = cellOfTile(*tile);
            }
            tileBudget -= rowColumns;
        }
        copy.sources.erase(copy.sources.begin());
    }
    return true;
}

PathFinder::Terrain PathFinder::takeTerrain(const std::vector<Map*>& maps) {
    TerrainCopy copy = startTerrainCopy(maps);
    continueTerrainCopy(copy, std::numeric_limits<int>::max());
    return std::move(copy.terrain);
}

void PathFinder::forgetMap(const Map* map) {
    if (!copying || !map) return;
    auto& sources = copying->sources;
    auto source = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.map == map; });
    if (source == sources.end()) return;
    // Rows taken before it left go too: the sector has no tiles in the new grid.
    Terrain& terrain = copying->terrain;
    for (int y = 0; y < source->nextRow; ++y) {
        PathCell* row = &terrain.cells[static_cast<size_t>(source->blockX * Map::kSectorTiles) +
                                       static_cast<size_t>(source->blockY * Map::kSectorTiles + y) * terrain.width];
        std::fill(row, row + Map::kSectorTiles, PathCell());
    }
    sources.erase(source);
}

PathFinder::PathCell PathFinder::cellOfTile(const SMapTile& tile) {
    // Without a neighbour only an open transition leads a way (rampLeadsToward); the ramp
    // bits are weighed against the neighbour's height while linking.
    PathCell cell;
    cell.present = 1;
    cell.land = tile.land;
    cell.height = tile.height;
    cell.flags = tile.flags;
    cell.openSides = rampSideBits(tile.transitions, kRampOpenSide);
    cell.rampSides = rampSideBits(tile.features, kRampFeature);
    return cell;
}

bool PathFinder::cellRampLeadsToward(const PathCell& cell, const PathCell& neighbour, int direction) {
    const uint8_t side = uint8_t(1u << (direction - 1));
    if (cell.openSides & side) return true;
    return neighbour.height < cell.height && cell.height > 1 && (cell.rampSides & side);
}

void PathFinder::linkNodes(const Terrain& terrain, PathNode* out) {
    const int width = terrain.width, height = terrain.height;
    const bool winter = terrain.winter;
    auto cellAt = [&](int i, int j) -> const PathCell* {
        if (i < 0 || j < 0 || i >= width || j >= height) return nullptr;
        const PathCell& cell = terrain.cells[static_cast<size_t>(i + j * width)];
        return cell.present ? &cell : nullptr;
    };

    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            PathNode& n = out[static_cast<size_t>(i + j * width)];
            n = PathNode();
            const PathCell* tile = cellAt(i, j);
            if (!tile) continue; // NODE_NONE
            n.x = static_cast<int16_t>(terrain.originX + i);
            n.y = static_cast<int16_t>(terrain.originY + j);
            n.height = tile->height;
            n.flags = 0;
            if (tile->land || winter) n.flags |= NODE_FOOTING;
            if (tile->land ? (tile->flags & TILE_OBSTACLE) != 0 : !winter) n.flags |= NODE_BLOCKED;
            if (tile->flags & TILE_CAVE_OBSTACLE) n.flags |= NODE_CAVE_BLOCKED;
        }

    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const PathCell* tile = cellAt(i, j);
            if (!tile) continue;
            PathNode& n = out[static_cast<size_t>(i + j * width)];
            for (int d = 0; d < 8; ++d) {
                const int ni = i + kPathStep[d][0];
                const int nj = j + kPathStep[d][1];
                const PathCell* other = cellAt(ni, nj);
                if (!other) continue;
                PathNode* target = &out[static_cast<size_t>(ni + nj * width)];
                const bool sameHeight = tile->height == other->height;
                bool sail, walk;
                if (d < 4) {
                    sail = true;
                    walk = sameHeight || cellRampLeadsToward(*other, *tile, kRampOpposite[d]) ||
                           cellRampLeadsToward(*tile, *other, kRampOf[d]) || (winter && other->height < 2);
                } else {
                    // A ship may not cut a corner past land.
                    const PathCell* besideX = cellAt(ni, j);
                    const PathCell* besideY = cellAt(i, nj);
                    sail = besideX && besideY && !besideX->land && !besideY->land;
                    walk = sameHeight;
                }
                n.links[d][MOVE_SAIL] = sail ? target : nullptr;
                n.links[d][MOVE_WALK] = walk ? target : nullptr;
                n.links[d][MOVE_CAVE] = (other->flags & TILE_CAVE_FLOOR) ? target : nullptr;
            }
        }
}

void PathFinder::useGrid(const Terrain& terrain) {
    originX = terrain.originX;
    originY = terrain.originY;
    width = terrain.width;
    height = terrain.height;
    // The last search's bookkeeping lies in the grid being left.
    touched.clear();
}

void PathFinder::build(const std::vector<Map*>& maps) {
    // A build in the background is older than this one: its grid is dropped.
    waitForWorker();
    copying.reset();
    building.reset();
    waiting.reset();
    linksWhileBuilding.clear();

    Terrain terrain = takeTerrain(maps);
    if (terrain.cells.empty()) {
        useGrid(terrain); // no grid
        return;
    }
    // The nodes are made on the first build, once: a game that never reaches the local map
    // does not pay for them at start.
    if (!nodes) nodes.reset(new PathNode[kMaxNodes]);
    linkNodes(terrain, nodes.get());
    useGrid(terrain);
    recycledCells.swap(terrain.cells);
}

void PathFinder::buildInBackground(const std::vector<Map*>& maps) {
    // An older request still copying is dropped; its buffer serves this one.
    if (copying) recycledCells.swap(copying->terrain.cells);
    copying = std::make_unique<TerrainCopy>(startTerrainCopy(maps));
    // Links added from now on are carried into the new grid.
    linksWhileBuilding.clear();
    // The rows are copied from the next adoptBuiltGraph on: the request comes with a batch
    // completion, which has the rest of its frame's share to spend already.
    if (copying->sources.empty()) queueCopiedTerrain();
}

void PathFinder::queueCopiedTerrain() {
    waiting = std::make_unique<Terrain>(std::move(copying->terrain));
    copying.reset();
    startWaitingBuild();
}

void PathFinder::startWaitingBuild() {
    if (building || !waiting) return;
    building = std::move(waiting);
    if (building->cells.empty()) {
        // Nothing to link: no worker needed.
        workerDone.store(true, std::memory_order_release);
        return;
    }
    workerDone.store(false, std::memory_order_relaxed);
    // The worker makes the second node array itself the first time: writing 15 MB of fresh
    // pages is no work for the main thread.
    {
        std::lock_guard<std::mutex> lock(workerMutex);
        workerTerrain = building.get();
    }
    if (!worker.joinable()) worker = std::thread([this] { runWorker(); });
    workerWake.notify_all();
}

bool PathFinder::adoptBuiltGraph() {
    if (copying && continueTerrainCopy(*copying, kCopyTilesPerCall)) queueCopiedTerrain();
    if (!building || !workerDone.load(std::memory_order_acquire)) return false;
    if (!building->cells.empty()) std::swap(nodes, spareNodes);
    useGrid(*building); // an empty terrain leaves no grid
    recycledCells.swap(building->cells);
    building.reset();
    std::vector<std::array<int, 4>> links;
    links.swap(linksWhileBuilding);
    for (const auto& link : links) linkCells(link[0], link[1], link[2], link[3]);
    startWaitingBuild();
    return true;
}

void PathFinder::finishBackgroundBuilds() {
    if (copying && continueTerrainCopy(*copying, std::numeric_limits<int>::max())) queueCopiedTerrain();
    while (building) {
        waitForWorker();
        adoptBuiltGraph();
    }
}

bool PathFinder::isBuildPending() const { return copying || building; }

void PathFinder::linkTiles(const SMapTile* tileA, const SMapTile* tileB) {
    if (!tileA || !tileB) return;
    // A grid being built from older terrain gets the link too once it is taken in.
    if (copying || building || waiting) linksWhileBuilding.push_back({tileA->x, tileA->y, tileB->x, tileB->y});
    linkCells(tileA->x, tileA->y, tileB->x, tileB->y);
}

void PathFinder::linkCells(int ax, int ay, int bx, int by) {
    const int a = gridIndex(ax, ay);
    const int b = gridIndex(bx, by);
    if (a < 0 || b < 0) return;
    PathNode& nodeA = nodes[static_cast<size_t>(a)];
    PathNode& nodeB = nodes[static_cast<size_t>(b)];
    if ((nodeA.flags & NODE_NONE) || (nodeB.flags & NODE_NONE)) return;
    const int dx = bx - ax;
    const int dy = by - ay;
    for (int d = 0; d < 8; ++d) {
        if (kPathStep[d][0] != dx || kPathStep[d][1] != dy) continue;
        // The opposite of a direction is its partner in the pairs N/S, W/E, NW/SE, NE/SW.
        nodeA.links[d][MOVE_WALK] = &nodeB;
        nodeB.links[oppositeDirection(d)][MOVE_WALK] = &nodeA;
        return;
    }
}

bool PathFinder::trailJoinsTarget(const PathNode* neighbour, int toX, int toY) const {
    return owner && owner->surroundings() && owner->surroundings()->hasPathBetween(neighbour->x, neighbour->y, toX, toY);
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
