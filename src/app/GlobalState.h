#pragma once
// Start-up only constructs this so far; the receiver present in every state grow here.

namespace game {

class Game;

class GlobalState {
public:
    explicit GlobalState(Game* game) : game(game) {}
    virtual ~GlobalState() = default;

    Game* game;
};

} // namespace game
