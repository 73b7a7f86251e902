#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the exploration subsystem replaces it with the battle screen.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Battle : public PassEventsOn {
public:
    explicit Battle(Game* game) : game(game) {}
    virtual ~Battle() = default;

    virtual void update() {}
    virtual void draw() {}

    Game* game;
};

} // namespace game
