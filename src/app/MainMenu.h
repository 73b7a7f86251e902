#pragma once
// Start-up only constructs this so far; the title scene and its windows grow here.

namespace game {

class Game;

class MainMenu {
public:
    explicit MainMenu(Game* game) : game(game) {}
    virtual ~MainMenu() = default;

    Game* game;
};

} // namespace game
