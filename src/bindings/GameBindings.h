#pragma once
// The game object and its play statistics as scripts see them (gGame, gGame.getStatistics()).
// Every binding class offers its script methods in a fixed table; the position in the table is
// the method's number, so the order is part of the script interface.
#include "script/LuaClassBinding.h"

namespace game {
class Game;
struct Statistics;
} // namespace game

class LuaGame : public ObjectBinding<game::Game, game::ScriptObjectKind::Game> {
public:
    static constexpr const char* className = "LuaGame";
    static const LuaMethod<LuaGame> methods[];

    using ObjectBinding::ObjectBinding;

    int getDifficulty(lua_State* L);
    int getSeason(lua_State* L);
    int getState(lua_State* L);
    int readLocalizationFile(lua_State* L);
    int fillRect(lua_State* L);
    int drawSprite(lua_State* L);
    int endCurrentMiniGame(lua_State* L);
    int goIntoExplorationMode(lua_State* L);
    int exitExplorationMode(lua_State* L);
    int setViewportUserControllable(lua_State* L);
    int requestFullScreenUI(lua_State* L);
    int getStatistics(lua_State* L);
    int generateWorld(lua_State* L);
    int showCharacterCreation(lua_State* L);
    int getMode(lua_State* L);
    int isMouseButtonPressed(lua_State* L);
    int isKeyPressed(lua_State* L);
};

class LuaStatistics : public ObjectBinding<game::Statistics, game::ScriptObjectKind::Statistics> {
public:
    static constexpr const char* className = "LuaStatistics";
    static const LuaMethod<LuaStatistics> methods[];

    using ObjectBinding::ObjectBinding;

    int getVar1(lua_State* L);
    int getVar2(lua_State* L);
    int getVar3(lua_State* L);
    int setVar1(lua_State* L);
    int setVar2(lua_State* L);
    int setVar3(lua_State* L);
};

extern template class LuaClassBinding<LuaGame>;
extern template class LuaClassBinding<LuaStatistics>;
