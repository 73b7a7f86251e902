#pragma once
// Start-up only constructs this so far; the conversation state grow here.

namespace game {

class Game;

class DialogScreen {
public:
    explicit DialogScreen(Game* game) : game(game) {}
    virtual ~DialogScreen() = default;

    Game* game;
};

} // namespace game
