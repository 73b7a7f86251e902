#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the world subsystem replaces it with the world map screen.
#include "app/SectionSeam.h"

namespace game {

class Game;

class WorldMap : public PassEventsOn {
public:
    explicit WorldMap(Game* game) : game(game) {}
    virtual ~WorldMap() = default;

    virtual void scrollByKeyboard() {}
    virtual void draw() {}
    // Run by the state switch after entering the world-map state.
    virtual void buildSectorImages() {}

    Game* game;
};

} // namespace game
