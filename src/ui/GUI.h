#pragma once
// Start-up only constructs this so far; the root widgets, windows and event routing grow here.

namespace game {

class Game;

class GUI {
public:
    explicit GUI(Game* game) : game(game) {}
    virtual ~GUI() = default;

    Game* game;
};

} // namespace game
