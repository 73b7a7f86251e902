// The world, the viewport and the symbols. Their script methods are not built yet, so every
// method reports itself unavailable.
#include "script/bindings/WorldBindings.h"

#include <lua.hpp>

int LuaWorldInstance::pinWidgetToPosition(lua_State* L) { return luaMethodNotAvailable(className, "pinWidgetToPosition"); }
int LuaWorldInstance::clearPinnedWidgets(lua_State* L) { return luaMethodNotAvailable(className, "clearPinnedWidgets"); }
int LuaWorldInstance::staticObjectForID(lua_State* L) { return luaMethodNotAvailable(className, "staticObjectForID"); }
int LuaWorldInstance::getGenerationArguments(lua_State* L) { return luaMethodNotAvailable(className, "getGenerationArguments"); }
int LuaWorldInstance::addPOI(lua_State* L) { return luaMethodNotAvailable(className, "addPOI"); }
int LuaWorldInstance::deletePOI(lua_State* L) { return luaMethodNotAvailable(className, "deletePOI"); }
int LuaWorldInstance::getPOI(lua_State* L) { return luaMethodNotAvailable(className, "getPOI"); }
int LuaWorldInstance::getPOICount(lua_State* L) { return luaMethodNotAvailable(className, "getPOICount"); }
int LuaWorldInstance::beginEditing(lua_State* L) { return luaMethodNotAvailable(className, "beginEditing"); }
int LuaWorldInstance::endEditing(lua_State* L) { return luaMethodNotAvailable(className, "endEditing"); }
int LuaWorldInstance::clearTile(lua_State* L) { return luaMethodNotAvailable(className, "clearTile"); }
int LuaWorldInstance::placeObject(lua_State* L) { return luaMethodNotAvailable(className, "placeObject"); }
int LuaWorldInstance::getDiscoveredPercentString(lua_State* L) { return luaMethodNotAvailable(className, "getDiscoveredPercentString"); }
int LuaWorldInstance::getPlayerCampsite(lua_State* L) { return luaMethodNotAvailable(className, "getPlayerCampsite"); }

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

int LuaViewport::getRect(lua_State* L) { return luaMethodNotAvailable(className, "getRect"); }
int LuaViewport::getPosition(lua_State* L) { return luaMethodNotAvailable(className, "getPosition"); }
int LuaViewport::setPosition(lua_State* L) { return luaMethodNotAvailable(className, "setPosition"); }
int LuaViewport::animateMoveTo(lua_State* L) { return luaMethodNotAvailable(className, "animateMoveTo"); }

const LuaMethod<LuaViewport> LuaViewport::methods[] = {
    {"getRect", &LuaViewport::getRect},
    {"getPosition", &LuaViewport::getPosition},
    {"setPosition", &LuaViewport::setPosition},
    {"animateMoveTo", &LuaViewport::animateMoveTo},
    {nullptr, nullptr},
};

int LuaSymbols::spriteIndexForSymbol(lua_State* L) { return luaMethodNotAvailable(className, "spriteIndexForSymbol"); }
int LuaSymbols::countDiscoveredSymbols(lua_State* L) { return luaMethodNotAvailable(className, "countDiscoveredSymbols"); }
int LuaSymbols::getDiscoveredSymbol(lua_State* L) { return luaMethodNotAvailable(className, "getDiscoveredSymbol"); }
int LuaSymbols::definitionForSymbol(lua_State* L) { return luaMethodNotAvailable(className, "definitionForSymbol"); }
int LuaSymbols::defineSymbol(lua_State* L) { return luaMethodNotAvailable(className, "defineSymbol"); }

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
