#pragma once
// Seam: holds only what start-up and the frame need today; the world subsystem replaces it with rain, snow and thunder.

namespace game {

class Game;

class Weather {
public:
    explicit Weather(Game* game) : game(game) {}
    virtual ~Weather() = default;

    Game* game;
};

} // namespace game
