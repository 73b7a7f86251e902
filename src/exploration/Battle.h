#pragma once
// Seam: holds only what start-up and the frame need today; the exploration subsystem replaces it with the battle screen.

namespace game {

class Game;

class Battle {
public:
    explicit Battle(Game* game) : game(game) {}
    virtual ~Battle() = default;

    Game* game;
};

} // namespace game
