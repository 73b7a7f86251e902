#pragma once
// What the script host asks of the game it serves: the script state the game runs now, and the
// objects a prepared state names as its globals. The game implements it; the host needs no more.
struct lua_State;

namespace game {

// The objects behind the globals of a prepared state; a null one leaves its global nil. `game`
// is the address scripts hand back to the game's binding, so it is the game object itself.
// `statistics` is no global: scripts reach it through the game's binding.
struct ScriptGlobals {
    const void* game = nullptr;
    const void* gui = nullptr;
    const void* viewport = nullptr;
    const void* party = nullptr;
    const void* variables = nullptr;
    const void* town = nullptr;
    const void* quests = nullptr;
    const void* world = nullptr;
    const void* symbols = nullptr;
    const void* sprites = nullptr;
    const void* sounds = nullptr;
    const void* travel = nullptr;
    const void* statistics = nullptr;
};

class ScriptGame {
public:
    // The game's script state as it stands (a new game or a load may replace it); null: none.
    virtual lua_State* currentScriptState() const = 0;
    virtual ScriptGlobals scriptGlobals() const = 0;

protected:
    ~ScriptGame() = default;
};

} // namespace game
