#pragma once
// Start-up only constructs this so far; the named variables shared with scripts and vars.sav grow here.

namespace game {

class Game;

class VarStore {
public:
    explicit VarStore(Game* game) : game(game) {}
    virtual ~VarStore() = default;

    Game* game;
};

} // namespace game
