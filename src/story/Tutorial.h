#pragma once
// Seam: holds only what start-up and the frame need today; the story subsystem replaces it with the tutorial.

namespace game {

class Game;

class Tutorial {
public:
    explicit Tutorial(Game* game) : game(game) {}
    virtual ~Tutorial() = default;

    Game* game;
};

} // namespace game
