#pragma once
// Seam: holds only what start-up and the frame need today; the world subsystem replaces it with the world map screen.

namespace game {

class Game;

class WorldMap {
public:
    explicit WorldMap(Game* game) : game(game) {}
    virtual ~WorldMap() = default;

    Game* game;
};

} // namespace game
