#pragma once
// Routes on the local map for party members, ships and animals. One node per tile of at most
// 2 x 2 loaded sectors, linked at build time to its eight neighbours for each movement kind;
// a query is a greedy best-first search that gives up after closing 96 nodes, so its cost is
// bounded whatever the distance. The finder keeps no pointer to the maps it was built from:
// a sector may leave memory before the next build.
//
// Linking a 256 x 256 grid takes longer than a frame can spare, so the streaming world builds
// in the background: the main thread copies the tiles' terrain, a worker links it into a
// second node array, and the main thread switches to that array once the worker is done.
// Routes meanwhile use the grid before. Only the main thread calls the finder.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace game {
class MapHosts;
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
    explicit PathFinder(game::MapHosts* owner);
    // Joins a background build.
    virtual ~PathFinder();
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // Rebuilds the grid over the maps of loaded sectors. The first map fixes one sector; later
    // ones widen the block to at most 2 x 2 adjacent sectors, and maps outside it are left out.
    // Only the tiles' terrain is copied: no map or tile pointer is kept.
    // A background build still running or waiting is dropped.
    void build(const std::vector<game::Map*>& maps);

    // The same build with the linking on a worker: the maps' terrain is copied a few rows per
    // adoptBuiltGraph call (the copy reads tiles from scattered memory, too slow for one
    // frame), then linked on the worker, and the new grid is used from the first
    // adoptBuiltGraph after the worker is done. Each map must stay alive until the copy is
    // done or forgetMap names it. A request while a worker runs waits for it; only the newest
    // request is kept.
    void buildInBackground(const std::vector<game::Map*>& maps);
    // Copies the next rows of a requested terrain; once the worker is done: switches to its
    // grid, adds the links linkTiles made meanwhile, starts the waiting
    // request, and returns true. Otherwise returns false. The grid changes only here and in
    // build: grid indices from findPath stay valid until then (the streaming world calls it
    // once a frame, before its batch completion).
    bool adoptBuiltGraph();
    // Copies what is left, waits for every running or waiting background build and adopts it.
    void finishBackgroundBuilds();
    bool isBuildPending() const;
    // A map that leaves memory: a request still copying leaves its sector without tiles.
    void forgetMap(const game::Map* map);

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
    // Runs `search` with `flag` cleared on the node of world tile (x, y), and sets it again
    // afterwards when it was set: a route found meanwhile may end on that tile.
    void withFlagLifted(int x, int y, uint8_t flag, const std::function<void()>& search);
    // Clears `flag` on the node of world tile (x, y) for good (a felled tree opens its tile);
    // nothing outside the grid.
    void clearNodeFlag(int x, int y, uint8_t flag);

    game::MapHosts* owner;
    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;
    int32_t originY = 0;

private:
    // What the linking reads of a tile.
    struct PathCell {
        uint8_t present = 0;
        uint8_t land = 0;
        uint8_t height = 0;
        uint8_t openSides = 0; // bit (ramp direction - 1): an open transition leads that way
        uint8_t rampSides = 0; // bit (ramp direction - 1): the tile's ramp bit for that way
        uint16_t flags = 0;
    };
    // A grid's cells, row by row, and where it lies.
    struct Terrain {
        std::vector<PathCell> cells; // empty: no grid
        int32_t width = 0;
        int32_t height = 0;
        int32_t originX = 0;
        int32_t originY = 0;
        bool winter = false;
    };

    // A requested terrain while its maps are copied.
    struct TerrainCopy {
        struct Source {
            const game::Map* map;
            int blockX, blockY; // the map's sector within the 2 x 2 block
            int nextRow;
        };
        Terrain terrain;
        std::vector<Source> sources; // a source leaves once its rows are copied
    };
    // The block the maps cover and its cells, none copied yet.
    TerrainCopy startTerrainCopy(const std::vector<game::Map*>& maps);
    // Copies whole rows, at least one and about `tileBudget` tiles; true once all are copied.
    static bool continueTerrainCopy(TerrainCopy& copy, int tileBudget);
    // A finished copy becomes the waiting request.
    void queueCopiedTerrain();
    Terrain takeTerrain(const std::vector<game::Map*>& maps);
    static PathCell cellOfTile(const game::SMapTile& tile);
    static bool cellRampLeadsToward(const PathCell& cell, const PathCell& neighbour, int direction);
    // Resets and links the first width x height nodes of `out`; touches nothing else.
    static void linkNodes(const Terrain& terrain, PathNode* out);
    void useGrid(const Terrain& terrain);
    void startWaitingBuild();
    void runWorker();
    // Returns once the worker is linking nothing.
    void waitForWorker();
    void linkCells(int ax, int ay, int bx, int by);
    bool skipNeighbour(const PathNode* neighbour, game::MapObject* object, int kind, int flags) const;
    bool trailJoinsTarget(const PathNode* neighbour, int toX, int toY) const;

    std::unique_ptr<PathNode[]> nodes;
    // The background build: the worker links `building` into spareNodes; the main thread
    // touches neither until workerDone is set.
    std::unique_ptr<PathNode[]> spareNodes; // made by the worker on its first build
    std::unique_ptr<TerrainCopy> copying; // the newest request, its tiles still being copied
    std::unique_ptr<Terrain> building;
    std::unique_ptr<Terrain> waiting;
    // Started with the first background build and kept: starting a thread per build cost the
    // frame that starts it a few hundred microseconds.
    std::thread worker;
    std::atomic<bool> workerDone{false};
    std::mutex workerMutex;
    std::condition_variable workerWake; // a terrain to link, the stop, or a link finished
    const Terrain* workerTerrain = nullptr; // under workerMutex; set until its linking is done
    bool workerStopping = false;            // under workerMutex
    std::vector<std::array<int, 4>> linksWhileBuilding; // tile pairs, world coordinates
    std::vector<PathCell> recycledCells; // the cells of the last build, kept for the next
    // Reused by every search; their capacity is reserved once.
    std::vector<PathNode*> openList;
    std::vector<PathNode*> touched; // every node the last search listed
    std::vector<PathNode*> chain;
    int closedCount = 0;
};
