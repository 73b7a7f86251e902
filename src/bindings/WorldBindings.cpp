// The world, the viewport and the symbols.
#include "bindings/WorldBindings.h"

#include <lua.hpp>

#include <cstdio>
#include <string>

#include "core/LiveObjects.h"
#include "map/MapObject.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "world/Symbols.h"
#include "world/WorldInstance.h"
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
    const int table = luaTable::parameters(L, 1);
    object->setPosition(luaTable::get<float>(L, table, "x", 0.0f), luaTable::get<float>(L, table, "y", 0.0f));
    return 0;
}
// viewport.animateMoveTo({x, y, step, delay, id}); replaces any move in progress
int LuaViewport::animateMoveTo(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    const float x = luaTable::get<float>(L, table, "x", 0.0f);
    const float y = luaTable::get<float>(L, table, "y", 0.0f);
    const int step = luaTable::get<int>(L, table, "step", 16);
    const float delay = luaTable::get<float>(L, table, "delay", 0.01f);
    const int id = luaTable::get<int>(L, table, "id", 0);
    object->animateMoveTo(x, y, step, delay, id);
    return 0;
}

// world.pinWidgetToPosition({x, y, widget, origin}) pins a live widget to a world position
int LuaWorldInstance::pinWidgetToPosition(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    void* widget = luaTable::get<void*>(L, table, "widget", nullptr);
    if (!widget || !isScriptObjectLive(widget, ScriptObjectKind::Widget))
        return luaL_error(L, "LuaWorldInstance.pinWidgetToPosition: %p is no live widget", widget);
    object->pinWidgetToPosition(static_cast<gui::Widget*>(widget), luaTable::get<int32_t>(L, table, "x", 0),
                                luaTable::get<int32_t>(L, table, "y", 0), luaTable::get<int32_t>(L, table, "origin", 0),
                                nullptr, nullptr);
    return 0;
}
// world.clearPinnedWidgets()
int LuaWorldInstance::clearPinnedWidgets(lua_State*) {
    object->clearPinnedWidgets();
    return 0;
}
// world.staticObjectForID(id) -> the static object with that map-object id, or nil
int LuaWorldInstance::staticObjectForID(lua_State* L) {
    return luaPushPointerOrNil(L, object->staticObjectForID(luaArg::integer(L, 1, "id"), false));
}
// world.getGenerationArguments() -> {temples, villages}
int LuaWorldInstance::getGenerationArguments(lua_State* L) {
    lua_createtable(L, 0, 2);
    luaSetFieldInt(L, "temples", object->generationArguments.numberOfTemples);
    luaSetFieldInt(L, "villages", object->generationArguments.numberOfVillages);
    return 1;
}
// world.addPOI({x, y, id})
int LuaWorldInstance::addPOI(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    const int32_t x = luaTable::get<int32_t>(L, table, "x", 0);
    const int32_t y = luaTable::get<int32_t>(L, table, "y", 0);
    std::printf("position = (%d, %d)\n", x, y);
    object->addPOI(luaTable::get<std::string>(L, table, "id", std::string()), x, y);
    return 0;
}
// world.deletePOI(id) deletes the first point of interest with that id
int LuaWorldInstance::deletePOI(lua_State* L) {
    object->deletePOI(std::string(luaArg::text(L, 1, "id")));
    return 0;
}
// world.getPOI(index) -> the point of interest at index (0 = first), or nil outside the list
int LuaWorldInstance::getPOI(lua_State* L) {
    const int index = luaArg::integer(L, 1, "index");
    const bool inside = index >= 0 && size_t(index) < object->pois.size();
    return luaPushPointerOrNil(L, inside ? object->pois[size_t(index)] : nullptr);
}
// world.getPOICount() -> the number of points of interest
int LuaWorldInstance::getPOICount(lua_State* L) { return luaPushInt(L, int32_t(object->pois.size())); }
// world.beginEditing()
int LuaWorldInstance::beginEditing(lua_State*) {
    object->beginEditing();
    return 0;
}
// world.endEditing() writes back and drops the sectors loaded for the edit
int LuaWorldInstance::endEditing(lua_State*) {
    object->endEditing();
    return 0;
}
// world.clearTile({x, y}) empties a tile of the world image; only inside an editing run
int LuaWorldInstance::clearTile(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    object->clearTile(luaTable::get<int>(L, table, "x", 0), luaTable::get<int>(L, table, "y", 0));
    return 0;
}
// world.placeObject({x, y, type})
int LuaWorldInstance::placeObject(lua_State* L) {
    const int table = luaTable::parameters(L, 1);
    object->placeObject(luaTable::get<int>(L, table, "type", 0), luaTable::get<int>(L, table, "x", 0),
                        luaTable::get<int>(L, table, "y", 0));
    return 0;
}
// world.getDiscoveredPercentString() -> "12.34%"
int LuaWorldInstance::getDiscoveredPercentString(lua_State* L) {
    return luaPushString(L, object->getDiscoveredPercentString());
}
// world.getPlayerCampsite(member) -> the campsite the member rests in, or nil
int LuaWorldInstance::getPlayerCampsite(lua_State* L) {
    void* pointer = luaArg::objectOrNull(L, 1, "member");
    if (!pointer || !isScriptObjectLive(pointer, ScriptObjectKind::Player))
        return luaL_error(L, "LuaWorldInstance.getPlayerCampsite: the member %p no longer exists or is not a member",
                          pointer);
    const Player* member = static_cast<Player*>(pointer);
    const int32_t campId = member->params ? member->params->campID : -1;
    return luaPushPointerOrNil(L, campId == -1 ? nullptr : object->staticObjectForID(campId, false));
}

// A symbol number is taken from the low 16 bits of the argument, as a signed value; numbers
// outside 0-254 answer nil.
namespace {
int symbolArgument(lua_State* L) {
    return static_cast<int16_t>(static_cast<uint32_t>(luaArg::integer(L, 1, "symbol")) & 0xFFFFu);
}
} // namespace

// symbols.spriteIndexForSymbol(number) -> {spriteIndex, discovered}; nil for no such symbol
int LuaSymbols::spriteIndexForSymbol(lua_State* L) {
    const int number = symbolArgument(L);
    if (!Symbols::isValidNumber(number)) {
        std::printf("LuaSymbols.spriteIndexForSymbol: no symbol %d\n", number);
        lua_pushnil(L);
        return 1;
    }
    bool isNew = false;
    const int sprite = object->spriteIndexForSymbol(number, &isNew);
    lua_createtable(L, 0, 2);
    luaSetFieldInt(L, "spriteIndex", static_cast<int16_t>(sprite));
    luaSetFieldBool(L, "discovered", isNew);
    return 1;
}
// symbols.countDiscoveredSymbols() -> the number of discovered symbols
int LuaSymbols::countDiscoveredSymbols(lua_State* L) { return luaPushInt(L, object->countDiscoveredSymbols()); }
// symbols.getDiscoveredSymbol(i) -> the i-th discovered symbol (from 0), nil outside the list
int LuaSymbols::getDiscoveredSymbol(lua_State* L) {
    const int number = object->getDiscoveredSymbol(luaArg::integer(L, 1, "index"));
    if (number < 0) {
        lua_pushnil(L);
        return 1;
    }
    return luaPushInt(L, number);
}
// symbols.definitionForSymbol(number) -> the definition ("" while none), nil for no such symbol
int LuaSymbols::definitionForSymbol(lua_State* L) {
    const int number = luaArg::integer(L, 1, "symbol");
    if (!Symbols::isValidNumber(number)) {
        lua_pushnil(L);
        return 1;
    }
    return luaPushString(L, object->definitionForSymbol(number));
}
// symbols.defineSymbol(number, text); ignored for a symbol not yet discovered
int LuaSymbols::defineSymbol(lua_State* L) {
    const int number = luaArg::integer(L, 1, "symbol");
    object->defineSymbol(number, std::string(luaArg::text(L, 2, "text")));
    return 0;
}

const LuaMethod<LuaWorldInstance> LuaWorldInstance::methods[] = {
    {"pinWidgetToPosition", &LuaWorldInstance::pinWidgetToPosition},
    {"clearPinnedWidgets", &LuaWorldInstance::clearPinnedWidgets},
    {"staticObjectForID", &LuaWorldInstance::staticObjectForID},
    {"getGenerationArguments", &LuaWorldInstance::getGenerationArguments},
    {"addPOI", &LuaWorldInstance::addPOI},
    {"deletePOI", &LuaWorldInstance::deletePOI},
    {"getPOI", &LuaWorldInstance::getPOI},
    {"getPOICount", &LuaWorldInstance::getPOICount},
    {"beginEditing", &LuaWorldInstance::beginEditing},
    {"endEditing", &LuaWorldInstance::endEditing},
    {"clearTile", &LuaWorldInstance::clearTile},
    {"placeObject", &LuaWorldInstance::placeObject},
    {"getDiscoveredPercentString", &LuaWorldInstance::getDiscoveredPercentString},
    {"getPlayerCampsite", &LuaWorldInstance::getPlayerCampsite},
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
    {"spriteIndexForSymbol", &LuaSymbols::spriteIndexForSymbol},
    {"countDiscoveredSymbols", &LuaSymbols::countDiscoveredSymbols},
    {"getDiscoveredSymbol", &LuaSymbols::getDiscoveredSymbol},
    {"definitionForSymbol", &LuaSymbols::definitionForSymbol},
    {"defineSymbol", &LuaSymbols::defineSymbol},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaWorldInstance>;
template class LuaClassBinding<LuaViewport>;
template class LuaClassBinding<LuaSymbols>;
