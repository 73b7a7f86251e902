#pragma once
// Seam: holds only what start-up and the frame need today; the world subsystem replaces it with the discovered symbols.

namespace game {

class Game;

class Symbols {
public:
    explicit Symbols(Game* game) : game(game) {}
    virtual ~Symbols() = default;

    Game* game;
};

} // namespace game
