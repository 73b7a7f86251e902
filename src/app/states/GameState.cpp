/*
 * Forwards window, GUI, draw and update events to functions of one Lua table, chosen by the
 * subclass through tableName. Each hook checks the table name first and asks scriptState for the
 * interpreter at call time, so a subclass can supply another one.
 */
#include "app/states/GameState.h"

#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "script/EventNumbers.h"
#include "script/LuaCalls.h"

namespace game {

namespace {

// The frame time as the update hook receives it: rounded to six decimal places.
double sixDecimals(float dt) {
    // Printing and reading back does the rounding: 1/60 s arrives in the script as 0.016667. Both
    // calls use the same locale, so the decimal sign matches, and 64 characters hold even the
    // largest float.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(dt));
    return std::strtod(text, nullptr);
}

} // namespace

lua_State* GameState::scriptState() const { return game ? game->luaState : nullptr; }

bool GameState::onEventSystem(const sf::Event& event) {
    lua_State* L = scriptState();
    if (!tableName || !L) return true;
    // A negative number marks an event type scripts have no number for; it passes on without a
    // call.
    if (scriptEventTypeNumber(event.type) < 0) return true; // scripts see MouseWheelMoved only
    return callStateHook(L, tableName, "onEventSystem", event);
}

int GameState::onInit(int n) {
    if (!tableName) return 0;
    return callScriptHook(scriptState(), tableName, "onInit", n);
}

void GameState::onClear() {
    if (tableName) callScriptHook(scriptState(), tableName, "onClear");
}

int GameState::onDraw() {
    if (!tableName) return 0;
    return callScriptHook(scriptState(), tableName, "onDraw");
}

void GameState::onUpdate(float dt) {
    if (tableName) callScriptHook(scriptState(), tableName, "onUpdate", sixDecimals(dt));
}

bool GameState::onEventGUI(const gui::Event& event) {
    lua_State* L = scriptState();
    if (!tableName || !L) return true;
    return callStateHook(L, tableName, "onEventGUI", event);
}

void GameState::registerFields(bool, int) {}
void GameState::serialize(SaveStream&, int) {}
void GameState::deserialize(SaveStream&, int) {}

} // namespace game
