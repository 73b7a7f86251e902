#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the towns subsystem replaces it with the village screen.
#include "app/SectionSeam.h"

namespace game {

class Game;

class VillageScreen : public PassEventsOn {
public:
    explicit VillageScreen(Game* game) : game(game) {}
    virtual ~VillageScreen() = default;

    virtual void update() {}
    virtual void draw() {}

    Game* game;
};

} // namespace game
