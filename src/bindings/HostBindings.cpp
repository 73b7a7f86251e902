// The script host, the utility functions, the string tables and the variable store.
#include "bindings/HostBindings.h"

#include <lua.hpp>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/Helpers.h"
#include "core/persistence/VarStore.h"
#include "core/text/Localization.h"
#include "map/items/Inventory.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"
#include "script/ScriptHost.h"

using namespace game;

namespace {

void loadNamedFile(ScriptHost* host, const char* name) {
    std::printf("\t%s\n", name);
    host->loadFile(name);
}

void loadScriptFolder(ScriptHost* host, const std::string& folder) {
    for (const std::string& file : listDirectory(resourcePath() + "data/" + folder, "lua")) {
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".lua") != 0) continue;
        host->loadFile(folder + "/" + file);
    }
}

// The owner of delegate callbacks, argument 1: any value, compared by identity.
const void* ownerArgument(lua_State* L) {
    if (lua_isnone(L, 1)) luaArg::refuse(L, 1, "owner", "value");
    return lua_topointer(L, 1);
}

} // namespace

// handler.registerDelegateCallbacks(owner, list, param, handler)
int LuaHandler::registerDelegateCallbacks(lua_State* L) {
    const void* owner = ownerArgument(L);
    const int list = luaArg::integer(L, 2, "list");
    const int param = luaArg::integer(L, 3, "parameter");
    lua_pushvalue(L, luaArg::function(L, 4, "handler")); // the reference takes a copy: the arguments stay
    const int functionRef = luaL_ref(L, LUA_REGISTRYINDEX);
    object->registerDelegateCallbacks(owner, list, functionRef, param);
    return 0;
}
// handler.unregisterDelegateCallbacks(owner)
int LuaHandler::unregisterDelegateCallbacks(lua_State* L) {
    object->unregisterDelegateCallbacks(ownerArgument(L));
    return 0;
}
// handler.loadFiles({name, ...}): every value that has a text, in the table's traversal order.
int LuaHandler::loadFiles(lua_State* L) {
    const int table = luaArg::table(L, 1, "files");
    lua_pushnil(L);
    while (lua_next(L, table)) {
        // lua_tostring turns a number value into its text; the key is left alone, so the
        // traversal goes on undisturbed.
        if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) loadNamedFile(object, lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    return 0;
}
// handler.loadFile(name)
int LuaHandler::loadFile(lua_State* L) {
    const std::string name(luaArg::text(L, 1, "file"));
    object->loadFile(name);
    return 0;
}
// handler.loadDirectory(folder): every ".lua" file of a folder under data/, in name order.
int LuaHandler::loadDirectory(lua_State* L) {
    loadScriptFolder(object, std::string(luaArg::text(L, 1, "folder")));
    return 0;
}

const LuaMethod<LuaHandler> LuaHandler::methods[] = {
    {"registerDelegateCallbacks", &LuaHandler::registerDelegateCallbacks},
    {"unregisterDelegateCallbacks", &LuaHandler::unregisterDelegateCallbacks},
    {"loadFiles", &LuaHandler::loadFiles},
    {"loadFile", &LuaHandler::loadFile},
    {"loadDirectory", &LuaHandler::loadDirectory},
    {nullptr, nullptr},
};

// utils.calculateHash(text) -> integer
int LuaUtils::calculateHash(lua_State* L) { return luaPushInt(L, game::hash(luaArg::text(L, 1, "text").data())); }
// utils.hash(text) -> integer
int LuaUtils::hash(lua_State* L) { return calculateHash(L); }
// utils.scale(n) -> n times the scale factor
int LuaUtils::scale(lua_State* L) { return luaPushInt(L, luaArg::integer(L, 1, "length") * game::scaleFactor()); }
// utils.unscale(n) -> n divided by the scale factor
int LuaUtils::unscale(lua_State* L) { return luaPushInt(L, luaArg::integer(L, 1, "length") / game::scaleFactor()); }
// utils.scaleFactor() -> integer
int LuaUtils::scaleFactor(lua_State* L) { return luaPushInt(L, game::scaleFactor()); }
// utils.translate(key) -> text
int LuaUtils::translate(lua_State* L) {
    const std::string text = game::translate(std::string(luaArg::text(L, 1, "key")));
    lua_pushstring(L, text.c_str());
    return 1;
}

// utils.createInventoryItem({primary, secondary | param1, param2, amount | param3, param4}) -> a
// new item of condition 100 that belongs to nobody until an inventory takes it. Where two keys
// set one field, the one visited last wins.
int LuaUtils::createInventoryItem(lua_State* L) {
    int type = 0, param1 = 0, param2 = 0;
    double amount = 0.0, param4 = 0.0;
    luaTable::forEach(L, luaTable::parameters(L, 1), [&](const char* key) {
        const std::string_view name(key);
        if (name == "primary") type = luaTable::value<int>(L, -1, 0) & 0xFF;
        else if (name == "secondary" || name == "param1") param1 = luaTable::value<int>(L, -1, 0) & 0xFF;
        else if (name == "param2") param2 = luaTable::value<int>(L, -1, 0) & 0xFFFF;
        else if (name == "amount" || name == "param3") amount = luaTable::value<double>(L, -1, 0.0);
        else if (name == "param4") param4 = luaTable::value<double>(L, -1, 0.0);
    });
    if (!game::isItemType(type))
        return luaL_error(L, "utils.createInventoryItem: %d is no item type", type);
    InventoryItem* item = game::createInventoryItem(type, param1, param2, amount, 100.0);
    item->param4 = static_cast<float>(param4);
    lua_pushlightuserdata(L, item);
    return 1;
}

const LuaMethod<LuaUtils> LuaUtils::methods[] = {
    {"calculateHash", &LuaUtils::calculateHash},
    {"hash", &LuaUtils::hash},
    {"scale", &LuaUtils::scale},
    {"unscale", &LuaUtils::unscale},
    {"scaleFactor", &LuaUtils::scaleFactor},
    {"translate", &LuaUtils::translate},
    {"createInventoryItem", &LuaUtils::createInventoryItem},
    {nullptr, nullptr},
};

// strings.getTranslation(key) -> text; a key the table lacks gives the empty text.
int LuaLocalization::getTranslation(lua_State* L) {
    return luaPushString(L, object->getTranslation(std::string(luaArg::text(L, 1, "key"))));
}

const LuaMethod<LuaLocalization> LuaLocalization::methods[] = {
    {"getTranslation", &LuaLocalization::getTranslation},
    {nullptr, nullptr},
};

// Each getter takes exactly the name, each setter exactly the name and then the value: a call
// with another count or a name that is no text is refused, so no variable is ever made under a
// name the script did not give.
namespace {

// The name of a variable, argument 1, once the count of arguments is checked. Only a text is a
// name. The copy is made last, after every check that can raise an error.
std::string varName(lua_State* L, int count) {
    luaArg::expectCount(L, count);
    if (lua_type(L, 1) != LUA_TSTRING) luaArg::refuse(L, 1, "name", "string");
    return std::string(luaArg::text(L, 1, "name"));
}

} // namespace

// vars.getBool(name) -> boolean
int LuaVarStore::getBool(lua_State* L) { return luaPushBool(L, object->getBool(varName(L, 1))); }
// vars.getInt(name) -> integer
int LuaVarStore::getInt(lua_State* L) { return luaPushInt(L, object->getInt(varName(L, 1))); }
// vars.getDouble(name) -> number
int LuaVarStore::getDouble(lua_State* L) { return luaPushDouble(L, object->getDouble(varName(L, 1))); }
// vars.getString(name) -> text
int LuaVarStore::getString(lua_State* L) {
    const std::string value = object->getString(varName(L, 1));
    lua_pushlstring(L, value.data(), value.size());
    return 1;
}
// vars.setBool(name, value): any value, by its truth
int LuaVarStore::setBool(lua_State* L) {
    luaArg::expectCount(L, 2);
    const bool value = luaArg::flag(L, 2, "value");
    object->setBool(varName(L, 2), value);
    return 0;
}
// vars.setInt(name, value)
int LuaVarStore::setInt(lua_State* L) {
    luaArg::expectCount(L, 2);
    const int32_t value = luaArg::integer(L, 2, "value");
    object->setInt(varName(L, 2), value);
    return 0;
}
// vars.setDouble(name, value)
int LuaVarStore::setDouble(lua_State* L) {
    luaArg::expectCount(L, 2);
    const double value = luaArg::number(L, 2, "value");
    object->setDouble(varName(L, 2), value);
    return 0;
}
// vars.setString(name, value)
int LuaVarStore::setString(lua_State* L) {
    luaArg::expectCount(L, 2);
    const std::string_view value = luaArg::text(L, 2, "value");
    const std::string name = varName(L, 2);
    object->setString(name, std::string(value));
    return 0;
}

const LuaMethod<LuaVarStore> LuaVarStore::methods[] = {
    {"getBool", &LuaVarStore::getBool},
    {"getInt", &LuaVarStore::getInt},
    {"getDouble", &LuaVarStore::getDouble},
    {"getString", &LuaVarStore::getString},
    {"setBool", &LuaVarStore::setBool},
    {"setInt", &LuaVarStore::setInt},
    {"setDouble", &LuaVarStore::setDouble},
    {"setString", &LuaVarStore::setString},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaHandler>;
template class LuaClassBinding<LuaUtils>;
template class LuaClassBinding<LuaLocalization>;
template class LuaClassBinding<LuaVarStore>;
