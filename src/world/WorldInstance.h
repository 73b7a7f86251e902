#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the world subsystem replaces it with generation, sectors and discovery.
#include <cstdint>

#include "app/SectionSeam.h"

namespace game {

class Game;
class MapDrawDelegate;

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

    Game* game;
    uint16_t width = 0;  // tiles
    uint16_t height = 0; // tiles
    uint8_t level = 0;   // 0 surface, 1 caves
    // What lies in the current view plus a three-tile margin: water tiles, land tiles and
    // trees on the current level. The world's frame recounts them; the seam keeps them 0.
    int32_t viewWaterTiles = 0;
    int32_t viewLandTiles = 0;
    int32_t viewTrees = 0;
    GenerationParameters generation;
    MapDrawDelegate* mapDrawDelegate = nullptr;
};

} // namespace game
