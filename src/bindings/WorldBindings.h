/*
 * Declares three binding classes that carry Lua calls to the world, viewport and symbol objects.
 * Each one pairs a native type with a ScriptObjectKind through its ObjectBinding base and adds
 * methods that share one signature, taking the Lua state and returning an int. The game classes
 * are only named as template arguments here, so forward declarations are enough for this header.
 */
#pragma once
// The world, the viewport and the symbols as scripts see them (gWorld, gViewport, gSymbols).
// Their positions and sizes are world or screen pixels, passed and returned unscaled.
#include "script/LuaClassBinding.h"

namespace game {
class Viewport;
class WorldInstance;
class Symbols;
} // namespace game

class LuaWorldInstance : public ObjectBinding<game::WorldInstance, game::ScriptObjectKind::WorldInstance> {
public:
    static constexpr const char* className = "LuaWorldInstance";
    // The array has no size here, so only code that sees its definition can take its length with
    // sizeof.
    static const LuaMethod<LuaWorldInstance> methods[];

    using ObjectBinding::ObjectBinding;

    int pinWidgetToPosition(lua_State* L);
    int clearPinnedWidgets(lua_State* L);
    int staticObjectForID(lua_State* L);
    int getGenerationArguments(lua_State* L);
    int addPOI(lua_State* L);
    int deletePOI(lua_State* L);
    int getPOI(lua_State* L);
    int getPOICount(lua_State* L);
    int beginEditing(lua_State* L);
    int endEditing(lua_State* L);
    int clearTile(lua_State* L);
    int placeObject(lua_State* L);
    int getDiscoveredPercentString(lua_State* L);
    int getPlayerCampsite(lua_State* L);
};

class LuaViewport : public ObjectBinding<game::Viewport, game::ScriptObjectKind::Viewport> {
public:
    static constexpr const char* className = "LuaViewport";
    static const LuaMethod<LuaViewport> methods[];

    using ObjectBinding::ObjectBinding;

    int getRect(lua_State* L);
    int getPosition(lua_State* L);
    int setPosition(lua_State* L);
    int animateMoveTo(lua_State* L);

};

class LuaSymbols : public ObjectBinding<game::Symbols, game::ScriptObjectKind::Symbols> {
public:
    static constexpr const char* className = "LuaSymbols";
    static const LuaMethod<LuaSymbols> methods[];

    using ObjectBinding::ObjectBinding;

    int spriteIndexForSymbol(lua_State* L);
    int countDiscoveredSymbols(lua_State* L);
    int getDiscoveredSymbol(lua_State* L);
    int definitionForSymbol(lua_State* L);
    int defineSymbol(lua_State* L);
};

// Keeps each including source from instantiating the binding template implicitly; one source must
// hold the matching explicit instantiation.
extern template class LuaClassBinding<LuaWorldInstance>;
extern template class LuaClassBinding<LuaViewport>;
extern template class LuaClassBinding<LuaSymbols>;
