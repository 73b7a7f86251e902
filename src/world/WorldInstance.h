#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the world subsystem replaces it with generation, sectors and discovery.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/SectionSeam.h"
#include "world/generation/GenerationArguments.h"
#include "world/generation/WorldGeneration.h"

namespace game {

class Game;
class MapDrawDelegate;
class MapObject;
struct SMapTile;

// The world's levels: the surface, or the caves beneath it.
enum WorldLevel : uint8_t {
    LEVEL_SURFACE = 0,
    LEVEL_CAVE = 1,
};

// The world's counters of what lies in view; the others of the sixteen stay 0.
enum ViewCounter {
    VIEW_WATER_TILES = 0,
    VIEW_LAND_TILES = 1,
    VIEW_TREES = 2,
};

class WorldInstance : public PassEventsOn, public TagOnlySection<SERIALIZE_WORLD> {
public:
    explicit WorldInstance(Game* game);
    // Stops and joins any noise worker still running; the generation thread is the game's.
    virtual ~WorldInstance();

    virtual void draw() {}
    // Sets the world size the generator and the tile lookups read.
    void setWorldSize(uint16_t newWidth, uint16_t newHeight);
    // Main thread: starts the four noise workers of a new world from generationArguments.
    // The kind is unused; a request always starts the same way.
    virtual void generateNoise(int kind);
    // The body of noise worker `part` (0-3): its contiguous slice of the noise buffer.
    void noiseWorker(int part);
    // Main thread, polled every frame: true once every launched worker has finished (they are
    // then joined), and from then on. False while no generation has been requested.
    virtual bool isNoiseDone();
    // Work units done so far: the noise and each of the five passes add about width·height.
    virtual unsigned getNoiseProgress();
    // Body of the generation thread: one WorldGeneration run from a copy of the arguments,
    // whose results are published under the progress mutex once it has completed.
    virtual void generateWorld();
    // The height passes, and the whole generation, have finished.
    virtual bool isFirstPhaseDone();
    virtual bool isGenerationComplete();
    // Asks the noise workers and the generator to end at their next progress step and joins
    // the noise workers. The caller joins the generation thread it started.
    void requestGenerationStop();
    // The share of the world's tiles discovered, as "%.2f%%"; a world without tiles has 0.00%.
    std::string getDiscoveredPercentString() const;
    // The noise seed, the time in seconds when the noise started.
    int32_t getNoiseSeed() const { return noiseSeed; }
    // Deletes all sectors; with true also the static objects.
    virtual void clear(bool withStatics) {}
    virtual void clearPOIs() {}
    virtual void setMapDrawDelegate(MapDrawDelegate* delegate) { mapDrawDelegate = delegate; }

    // A sector grid's visible-tile pass hands over every tile in view, and the object of the
    // current level on it. Stand-ins until the world's drawing lands: they keep the calls in
    // their order, without sorting, resource indicators or the draw lists' keys.
    virtual void addVisibleTile(SMapTile* tile) { visibleTiles.push_back(tile); }
    virtual void addToDrawList(MapObject* object) { drawCalls.push_back(object); }

    // The tile at world tile (x, y); null when no loaded sector holds it. Seam until the
    // sectors land: no sector is ever loaded, so there is no tile.
    virtual SMapTile* getTile(int x, int y) const;
    // Whether a trodden trail joins tile (x1, y1) and its neighbour (x2, y2).
    bool hasPathBetween(int x1, int y1, int x2, int y2) const;
    // Whether the tile may be left toward its neighbour in `direction` (1 north, 2 south,
    // 3 west, 4 east) although the neighbour lies lower.
    bool hasRampToward(const SMapTile* tile, int direction) const;

    // The static object with this map-object id among the visible static objects (those of
    // loaded sectors) or among all of them; null when none has it.
    MapObject* staticObjectForID(int32_t id, bool visibleOnly) const;

    Game* game;
    uint16_t width = 0;  // tiles
    uint16_t height = 0; // tiles
    uint8_t level = LEVEL_SURFACE;
    // What lies in the current view plus a three-tile margin, indexed by ViewCounter: water
    // tiles, land tiles and trees on the current level. The sector grids count them.
    int32_t viewCounters[16] = {};
    std::vector<SMapTile*> visibleTiles; // not owned
    std::vector<MapObject*> drawCalls;   // not owned
    GenerationArguments generationArguments;
    // Where the generator reads its images ("data/..." under it) and writes its files.
    std::string resourceFolder;
    std::string scratchFolder; // ends with '/'
    // Results of the last completed generation, published under the progress mutex.
    uint16_t townX[8] = {};
    uint16_t townY[8] = {};
    uint8_t numberOfTowns = 0;
    std::vector<TilePoint> discoveryPoints;
    std::vector<TilePoint> settlementSites;
    int32_t tilesDiscovered = 0;
    MapDrawDelegate* mapDrawDelegate = nullptr;
    // Stand-ins until the world's sectors land and own their objects: whoever makes a static
    // object lists it here; the world neither owns nor saves them yet.
    std::vector<MapObject*> staticObjects;        // not owned
    std::vector<MapObject*> visibleStaticObjects; // not owned

    // Shared with the workers: progress, the phase flags and the stop request.
    GenerationProgress generationProgress;

private:
    void joinNoiseWorkers();

    std::vector<float> noiseBuffer; // width·height, row-major; freed after the height passes
    int32_t noiseSeed = 0;
    std::thread noiseThreads[4];
    std::mutex noiseMutex;
    uint32_t noiseDoneBits = 0;     // under noiseMutex
    uint32_t noiseLaunchedBits = 0; // main thread only
    int64_t noiseStartMs = 0;       // steady clock, when the noise started
};

} // namespace game
