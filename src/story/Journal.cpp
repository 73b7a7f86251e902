#include "story/Journal.h"

#include "app/Game.h"
#include "script/LuaCalls.h"

namespace game {

bool Journal::isActive() {
    if (!game || !game->luaState || !game->luaHandler) return false;
    return expressionIsTrue(game->luaState, "Journal.isActive()");
}

} // namespace game
