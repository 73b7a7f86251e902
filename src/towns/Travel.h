#pragma once
// Seam: holds only what start-up and the frame need today; the sea-travel subsystem replaces it with travel between towns.

namespace game {

class Game;

class Travel {
public:
    explicit Travel(Game* game) : game(game) {}
    virtual ~Travel() = default;

    Game* game;
};

} // namespace game
