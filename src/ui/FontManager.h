#pragma once
// Start-up only constructs this so far; the six bitmap font slots grow here.

namespace game {

class Game;

class FontManager {
public:
    explicit FontManager(Game* game) : game(game) {}
    virtual ~FontManager() = default;

    Game* game;
};

} // namespace game
