// The world, the viewport and the symbols. Their script methods are not built yet, so every
// method reports itself unavailable.
#include "script/bindings/WorldBindings.h"

#include <lua.hpp>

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
    {"getRect"},
    {"getPosition"},
    {"setPosition"},
    {"animateMoveTo"},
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
