#pragma once
// The binoculars' sweep: a ray from the selected member turns in 5-degree steps through a
// full circle, exploring and remembering the tiles it crosses until a tree stops it; the
// sweep area drawn over the map turns with it.
#include <cstdint>

namespace game {

class Party;
class WorldInstance;

class BinocularsSweep {
public:
    // Once a frame while active: a step every 0.016 seconds.
    void update(float dt, WorldInstance* world, Party* party);
    // One 5-degree step; past the last angle the sweep ends instead.
    void step(WorldInstance* world, Party* party);

    int32_t angle = 0;
    float timer = 0.0f;
    uint8_t active = 0;
};

} // namespace game
