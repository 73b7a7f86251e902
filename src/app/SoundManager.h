#pragma once
// Start-up only constructs this so far; the sound banks, ambience and music playlist grow here.

namespace game {
class Game;
}

class SoundManager {
public:
    explicit SoundManager(game::Game* game) : game(game) {}
    virtual ~SoundManager() = default;

    game::Game* game;
};
