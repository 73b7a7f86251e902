#pragma once
// Seam: holds only what start-up and the frame need today; the sea-travel subsystem replaces it with sailing under the wind.

namespace game {

class Game;

class Overworld {
public:
    explicit Overworld(Game* game) : game(game) {}
    virtual ~Overworld() = default;

    Game* game;
};

} // namespace game
