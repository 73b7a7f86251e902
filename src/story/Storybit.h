#pragma once
// Seam: holds only what start-up and the frame need today; the story subsystem replaces it with the intro story.

namespace game {

class Game;

class Storybit {
public:
    explicit Storybit(Game* game) : game(game) {}
    virtual ~Storybit() = default;

    Game* game;
};

} // namespace game
