#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the exploration subsystem replaces it with turns, actions and input.
#include "app/SectionSeam.h"
#include "world/MapDrawDelegate.h"

namespace game {

class Game;

class Logic : public PassEventsOn, public TagOnlySection<SERIALIZE_GAME_LOGIC>, public MapDrawDelegate {
public:
    explicit Logic(Game* game) : game(game) {}
    virtual ~Logic() = default;

    virtual void update() {}
    virtual void draw() {}
    // Drops the per-map state: hover window, active objects, looping sounds...
    virtual void reset() {}

    Game* game;
};

} // namespace game
