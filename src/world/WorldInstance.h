#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the world subsystem replaces it with generation, sectors and discovery.
#include <cstdint>
#include <vector>

#include "app/SectionSeam.h"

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

// What the game asks of the next world it generates.
struct GenerationParameters {
    uint16_t width = 0;  // tiles
    uint16_t height = 0; // tiles
    uint16_t temples = 0;
    uint16_t villages = 0;
    int32_t octaves = 0;
    float frequency = 0.0f;
    float amplitude = 0.0f;
    float threshold = 0.0f;
    uint8_t mode = 0; // 0 the world of a new game, 1 a world a script asked for
};

class WorldInstance : public PassEventsOn, public TagOnlySection<SERIALIZE_WORLD> {
public:
    explicit WorldInstance(Game* game) : game(game) {}
    virtual ~WorldInstance() = default;

    virtual void draw() {}
    // Starts the noise of a new world; the world takes its size from the parameters. The seam
    // computes no noise.
    virtual void generateNoise(int kind) {
        width = generation.width;
        height = generation.height;
    }
    // All four noise quarters are finished.
    virtual bool isNoiseDone() { return false; }
    // Noise pixels computed so far.
    virtual unsigned getNoiseProgress() { return 0; }
    // Body of the generation thread.
    virtual void generateWorld() {}
    // The generation's first phase, and the whole generation, have finished.
    virtual bool isFirstPhaseDone() { return false; }
    virtual bool isGenerationComplete() { return false; }
    // Deletes all sectors; with true also the static objects.
    virtual void clear(bool withStatics) {}
    virtual void clearPOIs() {}
    virtual void setMapDrawDelegate(MapDrawDelegate* delegate) { mapDrawDelegate = delegate; }

    // A sector grid's visible-tile pass hands over every tile in view, and the object of the
    // current level on it. Stand-ins until the world's drawing lands: they keep the calls in
    // their order, without sorting, resource indicators or the draw lists' keys.
    virtual void addVisibleTile(SMapTile* tile) { visibleTiles.push_back(tile); }
    virtual void addToDrawList(MapObject* object) { drawCalls.push_back(object); }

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
    GenerationParameters generation;
    MapDrawDelegate* mapDrawDelegate = nullptr;
    // Stand-ins until the world's sectors land and own their objects: whoever makes a static
    // object lists it here; the world neither owns nor saves them yet.
    std::vector<MapObject*> staticObjects;        // not owned
    std::vector<MapObject*> visibleStaticObjects; // not owned
};

} // namespace game
