#pragma once
// Start-up only constructs this so far; the scripted dialog holder grow here.

namespace game {

class Game;

class DialogManager {
public:
    explicit DialogManager(Game* game) : game(game) {}
    virtual ~DialogManager() = default;

    Game* game;
};

} // namespace game
