#pragma once
// Start-up only constructs this so far; the developer state grow here.

namespace game {

class Game;

class DebugScreen {
public:
    explicit DebugScreen(Game* game) : game(game) {}
    virtual ~DebugScreen() = default;

    Game* game;
};

} // namespace game
