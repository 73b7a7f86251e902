#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the sea-travel subsystem replaces it with travel between towns.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Travel : public PassEventsOn {
public:
    explicit Travel(Game* game) : game(game) {}
    virtual ~Travel() = default;

    // Run by the state switch on entering the travel state.
    virtual void begin() {}
    virtual void update() {}
    virtual void draw() {}

    Game* game;
};

} // namespace game
