#pragma once
// Start-up only constructs this so far; the Lua state set-up, bindings and delegate lists grow here.

namespace game {
class Game;
}

class ScriptHost {
public:
    explicit ScriptHost(game::Game* game) : game(game) {}
    virtual ~ScriptHost() = default;

    game::Game* game;
};
