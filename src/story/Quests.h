#pragma once
// Seam: holds only what start-up and the frame need today; the story subsystem replaces it with the quest manager.

namespace game {

class Game;

class Quests {
public:
    explicit Quests(Game* game) : game(game) {}
    virtual ~Quests() = default;

    Game* game;
};

} // namespace game
