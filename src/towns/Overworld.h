#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the sea-travel subsystem replaces it with sailing under the wind.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Overworld : public PassEventsOn, public TagOnlySection<SERIALIZE_OVERWORLD> {
public:
    explicit Overworld(Game* game) : game(game) {}
    virtual ~Overworld() = default;

    virtual void onUpdate(float dt) {}
    virtual int onDraw() { return 0; }
    // Removes ships, clouds and wind affectors; with true also rebuilds the sailing panel.
    virtual void clear(bool withPanel) {}
    // Kind 0 after loading, 2 back from the local map.
    virtual void enter(int kind, int town) {}

    Game* game;
};

} // namespace game
