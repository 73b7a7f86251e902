#pragma once
// Routes on the local map for party members, ships and animals. One node per tile of at most
// 2 x 2 loaded sectors, linked at build time to its eight neighbours for each movement kind;
// a query is a greedy best-first search that gives up after closing 96 nodes, so its cost is
// bounded whatever the distance. The finder keeps no pointer to the maps it was built from:
// a sector may leave memory before the next build.
#include <cstdint>
#include <memory>
#include <vector>

namespace game {
class Game;
class Map;
class MapObject;
struct SMapTile;
}

// The kind of route asked for; it selects one link of each direction.
enum MovementKind : uint8_t {
    MOVE_SAIL = 0,
    MOVE_WALK = 1,
    MOVE_CAVE = 2,
};

enum PathNodeFlags : uint8_t {
    NODE_FOOTING = 0x02,      // land, or frozen sea in winter: ships may not enter
    NODE_BLOCKED = 0x04,      // land with an obstacle, or open water: walkers may not enter
    NODE_CAVE_BLOCKED = 0x08, // the cave layer is blocked
    NODE_NONE = 0x80,         // no tile: no links, and none lead here
};

// Link directions, in the order the search tries them.
enum PathDirection : int {
    PATH_NORTH = 0,
    PATH_SOUTH = 1,
    PATH_WEST = 2,
    PATH_EAST = 3,
    PATH_NORTH_WEST = 4,
    PATH_NORTH_EAST = 5,
    PATH_SOUTH_WEST = 6,
    PATH_SOUTH_EAST = 7,
};

struct PathNode {
    double f = 0.0; // g + h
    double g = 0.0;
    double h = 0.0;
    int16_t x = 0; // world tile
    int16_t y = 0;
    PathNode* parent = nullptr;
    PathNode* links[8][3] = {}; // [PathDirection][MovementKind]
    uint8_t flags = NODE_NONE;
    uint8_t height = 0;
    uint8_t listState = 0; // search bookkeeping: 0 neither, 1 open, 2 closed
};

class PathFinder {
public:
    static constexpr int kMaxGridSide = 256;
    static constexpr int kMaxNodes = kMaxGridSide * kMaxGridSide;
    static constexpr int kMaxSteps = 64;
    static constexpr int kClosedLimit = 96;

    // An empty grid; the node array is allocated here, once.
    explicit PathFinder(game::Game* owner);
    virtual ~PathFinder() = default;
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // Rebuilds the grid over the maps of loaded sectors. The first map fixes one sector; later
    // ones widen the block to at most 2 x 2 adjacent sectors, and maps outside it are left out.
    // Only the tiles' terrain is copied: no map or tile pointer is kept.
    void build(const std::vector<game::Map*>& maps);

    // Writes up to 64 grid indices of the route into `steps` (may be null), from the target
    // back toward the start (the start itself is not written), and returns how many. A route
    // longer than 64 keeps the 64 steps next to the start, so a walker can always begin it.
    // 0 when there is no route, when the search closes 96 nodes, when start equals target,
    // and when start or target lies outside the grid or on a cell without tile. With bit 0 of
    // `flags`, a party member avoids surface tiles it does not remember.
    int findPath(int32_t* steps, int fromX, int fromY, int toX, int toY, game::MapObject* object,
                 int kind, int flags);

    // Adds walking links both ways between two neighbouring tiles (after a rope was lowered
    // down a cliff). Nothing for tiles that are not neighbours or lie outside the grid.
    void linkTiles(const game::SMapTile* tileA, const game::SMapTile* tileB);

    // The grid index of world tile (x, y), or -1 outside the grid.
    int gridIndex(int x, int y) const;
    const PathNode& node(int index) const { return nodes[static_cast<size_t>(index)]; }

    game::Game* owner;
    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;
    int32_t originY = 0;

private:
    bool skipNeighbour(const PathNode* neighbour, game::MapObject* object, int kind, int flags) const;
    bool trailJoinsTarget(const PathNode* neighbour, int toX, int toY) const;

    std::unique_ptr<PathNode[]> nodes;
    // Reused by every search; their capacity is reserved once.
    std::vector<PathNode*> openList;
    std::vector<PathNode*> touched; // every node the last search listed
    std::vector<PathNode*> chain;
    int closedCount = 0;
};
