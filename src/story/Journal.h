#pragma once
// Seam: holds only what start-up and the frame need today; the story subsystem replaces it with the scripted journal.

namespace game {

class Game;

class Journal {
public:
    explicit Journal(Game* game) : game(game) {}
    virtual ~Journal() = default;

    Game* game;
};

} // namespace game
