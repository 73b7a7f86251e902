#pragma once
// Seam: holds only what start-up and the frame need today; the towns subsystem replaces it with merchant, tavern and harbour.

namespace game {

class Game;

class Town {
public:
    explicit Town(Game* game) : game(game) {}
    virtual ~Town() = default;

    Game* game;
};

} // namespace game
