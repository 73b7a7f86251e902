#include "story/Journal.h"

#include <lua.hpp>

#include "app/Game.h"
#include "script/ScriptHost.h"

namespace game {

bool Journal::isActive() {
    if (!game || !game->luaState || !game->luaHandler) return false;
    lua_State* L = game->luaState;
    // The result, or the error message, is left on the stack. A function may return any
    // number of values: the first counts, and the stack goes back to its height.
    const int top = lua_gettop(L);
    const int status = game->luaHandler->doString("Journal.isActive()", true);
    const bool active = status == LUA_OK && lua_gettop(L) > top && lua_toboolean(L, top + 1) != 0;
    lua_settop(L, top);
    return active;
}

} // namespace game
