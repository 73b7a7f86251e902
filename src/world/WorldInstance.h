#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the world subsystem replaces it with generation, sectors and discovery.
#include <cstdint>

#include "app/SectionSeam.h"

namespace game {

class Game;
class MapDrawDelegate;

class WorldInstance : public PassEventsOn, public TagOnlySection<SERIALIZE_WORLD> {
public:
    explicit WorldInstance(Game* game) : game(game) {}
    virtual ~WorldInstance() = default;

    virtual void draw() {}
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
    MapDrawDelegate* mapDrawDelegate = nullptr;
};

} // namespace game
