/*
 * Gives scripts four classes whose members take the Lua state and return an int, the count of
 * results left on its stack. Three reach a C++ object through ObjectBinding, which is told the
 * wrapped type and its kind. LuaUtils has no such object, so it supplies the constructor, isLive
 * and wrappedAddress itself.
 */
#pragma once
// The script host, the utility functions, the string tables and the variable store as scripts
// see them (gLuaHandler, gUtils, gVarStore).
#include "script/LuaClassBinding.h"

// Stays at global scope: inside game it would declare a different type from the one LuaHandler
// wraps.
class ScriptHost;

namespace game {
class VarStore;
class Localization;
} // namespace game

class LuaHandler : public ObjectBinding<ScriptHost, game::ScriptObjectKind::ScriptHost> {
public:
    static constexpr const char* className = "LuaHandler";
    // Declared without a size, so sizeof cannot count the rows here. A new member also needs a row
    // in this table to get a script name.
    static const LuaMethod<LuaHandler> methods[];

    using ObjectBinding::ObjectBinding;

    int registerDelegateCallbacks(lua_State* L);
    int unregisterDelegateCallbacks(lua_State* L);
    int loadFiles(lua_State* L);
    int loadFile(lua_State* L);
    int loadDirectory(lua_State* L);
};

// Wraps nothing: utility functions. Its constructor ignores its argument.
class LuaUtils {
public:
    static constexpr const char* className = "LuaUtils";
    static const LuaMethod<LuaUtils> methods[];

    explicit LuaUtils(lua_State*) {}
    // The argument is ignored, since there is no wrapped object that could go away.
    bool isLive(int) const { return true; }
    const void* wrappedAddress() const { return nullptr; }

    int calculateHash(lua_State* L);
    int hash(lua_State* L);
    int scale(lua_State* L);
    int unscale(lua_State* L);
    int scaleFactor(lua_State* L);
    int translate(lua_State* L);
    int createInventoryItem(lua_State* L);
};

class LuaLocalization : public ObjectBinding<game::Localization, game::ScriptObjectKind::Localization> {
public:
    static constexpr const char* className = "LuaLocalization";
    static const LuaMethod<LuaLocalization> methods[];

    using ObjectBinding::ObjectBinding;

    int getTranslation(lua_State* L);
};

class LuaVarStore : public ObjectBinding<game::VarStore, game::ScriptObjectKind::VarStore> {
public:
    static constexpr const char* className = "LuaVarStore";
    static const LuaMethod<LuaVarStore> methods[];

    using ObjectBinding::ObjectBinding;

    int getBool(lua_State* L);
    int getInt(lua_State* L);
    int getDouble(lua_State* L);
    int getString(lua_State* L);
    int setBool(lua_State* L);
    int setInt(lua_State* L);
    int setDouble(lua_State* L);
    int setString(lua_State* L);
};

// Stops including files from instantiating the binding implicitly; one explicit instantiation per
// class must exist or linking fails.
extern template class LuaClassBinding<LuaHandler>;
extern template class LuaClassBinding<LuaUtils>;
extern template class LuaClassBinding<LuaLocalization>;
extern template class LuaClassBinding<LuaVarStore>;
