#include "app/states/GameState.h"

#include <cstdio>

#include "app/Game.h"
#include "script/EventNumbers.h"
#include "script/LuaCalls.h"

namespace game {

int GameState::runChunk(const char* chunk) {
    return runChunkQuietly(game ? game->luaState : nullptr, chunk);
}

bool GameState::onEventSystem(const sf::Event& event) {
    if (!tableName || !game || !game->luaState) return true;
    if (scriptEventTypeNumber(event.type) < 0) return true; // scripts see MouseWheelMoved only
    return callStateHook(game->luaState, tableName, "onEventSystem", event);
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
    return callStateHook(game->luaState, tableName, "onEventGUI", event);
}

void GameState::registerFields(bool, int) {}
void GameState::serialize(SaveStream&, int) {}
void GameState::deserialize(SaveStream&, int) {}

} // namespace game
