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
    // Builds the world-map window and starts the opening transition (callback id 9).
    virtual void open() {}
    // Restores the season palette and the state the map was opened from.
    virtual void close() {}
    virtual void centerOn(int tileX, int tileY) {}

    Game* game;
};

} // namespace game
