// The world, the viewport and the symbols. Methods without a body report themselves
// unavailable until the world's script services land.
#include "script/bindings/WorldBindings.h"

#include <lua.hpp>

#include "map/Viewport.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"

using namespace game;

// viewport.getRect() -> Rect of the view in pixels
int LuaViewport::getRect(lua_State* L) {
    const sf::IntRect& view = object->view;
    const int values[4] = {view.left, view.top, view.width, view.height};
    return luaPushScriptInstance(L, "Rect", values, 4);
}
// viewport.getPosition() -> Vector2 of the view's top-left corner in pixels
int LuaViewport::getPosition(lua_State* L) {
    const int values[2] = {object->view.left, object->view.top};
    return luaPushScriptInstance(L, "Vector2", values, 2);
}
// viewport.setPosition({x, y})
int LuaViewport::setPosition(lua_State* L) {
    const int table = luaTable::parameters(L);
    object->setPosition(luaTable::get<float>(L, table, "x", 0.0f), luaTable::get<float>(L, table, "y", 0.0f));
    return 0;
}
// viewport.animateMoveTo({x, y, step, delay, id}); replaces any move in progress
int LuaViewport::animateMoveTo(lua_State* L) {
    const int table = luaTable::parameters(L);
    const float x = luaTable::get<float>(L, table, "x", 0.0f);
    const float y = luaTable::get<float>(L, table, "y", 0.0f);
    const int step = luaTable::get<int>(L, table, "step", 16);
    const float delay = luaTable::get<float>(L, table, "delay", 0.01f);
    const int id = luaTable::get<int>(L, table, "id", 0);
    object->animateMoveTo(x, y, step, delay, id);
    return 0;
}

const LuaMethod<LuaWorldInstance> LuaWorldInstance::methods[] = {
    {"pinWidgetToPosition"},
    {"clearPinnedWidgets"},
    {"staticObjectForID"},
    {"getGenerationArguments"},
    {"addPOI"},
    {"deletePOI"},
    {"getPOI"},
    {"getPOICount"},
    {"beginEditing"},
    {"endEditing"},
    {"clearTile"},
    {"placeObject"},
    {"getDiscoveredPercentString"},
    {"getPlayerCampsite"},
    {nullptr, nullptr},
};

const LuaMethod<LuaViewport> LuaViewport::methods[] = {
    {"getRect", &LuaViewport::getRect},
    {"getPosition", &LuaViewport::getPosition},
    {"setPosition", &LuaViewport::setPosition},
    {"animateMoveTo", &LuaViewport::animateMoveTo},
    {nullptr, nullptr},
};

const LuaMethod<LuaSymbols> LuaSymbols::methods[] = {
    {"spriteIndexForSymbol"},
    {"countDiscoveredSymbols"},
    {"getDiscoveredSymbol"},
    {"definitionForSymbol"},
    {"defineSymbol"},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaWorldInstance>;
template class LuaClassBinding<LuaViewport>;
template class LuaClassBinding<LuaSymbols>;
