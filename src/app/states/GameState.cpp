#include "app/states/GameState.h"

#include <lua.hpp>

#include <cstdio>

#include "app/Game.h"
#include "script/EventNumbers.h"
#include "script/ScriptHost.h"

namespace game {

namespace {

// Arguments: table name, hook name, event table; one result. Runs protected, so a missing
// table or function becomes an error message instead of a panic.
int callHookProtected(lua_State* L) {
    lua_getglobal(L, lua_tostring(L, 1));
    lua_getfield(L, -1, lua_tostring(L, 2));
    lua_pushvalue(L, 3);
    lua_call(L, 1, 1);
    return 1;
}

template <class PushEvent>
bool callEventHook(lua_State* L, const char* table, const char* hook, PushEvent pushEvent) {
    const int top = lua_gettop(L);
    lua_pushcfunction(L, &callHookProtected);
    lua_pushstring(L, table);
    lua_pushstring(L, hook);
    pushEvent(L);
    bool passOn = true;
    if (pcallReporting(L, 3, 1) == LUA_OK) passOn = lua_toboolean(L, -1) != 0;
    lua_settop(L, top);
    return passOn;
}

} // namespace

int GameState::runChunk(const char* chunk) {
    lua_State* L = game ? game->luaState : nullptr;
    if (!L) return LUA_ERRRUN;
    const int top = lua_gettop(L);
    int status = luaL_loadstring(L, chunk);
    if (status == LUA_OK) status = lua_pcall(L, 0, 0, 0);
    lua_settop(L, top);
    return status;
}

bool GameState::onEventSystem(const sf::Event& event) {
    if (!tableName || !game || !game->luaState) return true;
    if (scriptEventTypeNumber(event.type) < 0) return true; // scripts see MouseWheelMoved only
    return callEventHook(game->luaState, tableName, "onEventSystem",
                         [&](lua_State* L) { luaPushSystemEvent(L, event); });
}

int GameState::onInit(int n) {
    if (!tableName) return 0;
    char chunk[256];
    std::snprintf(chunk, sizeof chunk, "%s.onInit(%d)", tableName, n);
    return runChunk(chunk);
}

void GameState::onClear() {
    if (!tableName) return;
    char chunk[256];
    std::snprintf(chunk, sizeof chunk, "%s.onClear()", tableName);
    runChunk(chunk);
}

int GameState::onDraw() {
    if (!tableName) return 0;
    char chunk[256];
    std::snprintf(chunk, sizeof chunk, "%s.onDraw()", tableName);
    return runChunk(chunk);
}

void GameState::onUpdate(float dt) {
    if (!tableName) return;
    char chunk[256];
    std::snprintf(chunk, sizeof chunk, "%s.onUpdate(%f)", tableName, static_cast<double>(dt));
    runChunk(chunk);
}

bool GameState::onEventGUI(const gui::Event& event) {
    if (!tableName || !game || !game->luaState) return true;
    return callEventHook(game->luaState, tableName, "onEventGUI", [&](lua_State* L) { luaPushGuiEvent(L, event); });
}

void GameState::registerFields(bool, int) {}
void GameState::serialize(SaveStream&, int) {}
void GameState::deserialize(SaveStream&, int) {}

} // namespace game
