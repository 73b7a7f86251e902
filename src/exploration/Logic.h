#pragma once
// Seam: holds only what start-up and the frame need today; the exploration subsystem replaces it with turns, actions and input.

namespace game {

class Game;

class Logic {
public:
    explicit Logic(Game* game) : game(game) {}
    virtual ~Logic() = default;

    Game* game;
};

} // namespace game
