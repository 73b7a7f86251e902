#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the world subsystem replaces it with rain, snow and thunder.
#include <cstdint>

#include "app/SectionSeam.h"

namespace game {

class Game;

class Weather : public TagOnlySection<SERIALIZE_WEATHER> {
public:
    explicit Weather(Game* game) : game(game) {}
    virtual ~Weather() = default;

    virtual void reset() {}
    virtual void restart() {}
    virtual void setState(int state) {}
    // One step of the weather: the pause between showers, a shower's start or its end.
    virtual void tick() {}
    // Per frame: fades the precipitation and draws it over the scene. Nothing falls yet.
    virtual void update() {}
    // Deletes every particle and stops the rain sound. Stand-in until the weather lands:
    // nothing falls yet, so there is nothing to drop.
    virtual void clearParticles() {}

    Game* game;
    // Turns: negative while the sky is clear (counting up to the next shower), positive while
    // a shower falls. Trails fade faster during a shower.
    int32_t timer = 0;
};

} // namespace game
