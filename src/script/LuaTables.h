#pragma once
// Reading the fields of the tables scripts pass as parameters ({x = 3, text = "..."}). Every read
// is raw (no metamethods), so reading a parameter table raises no script error, and leaves the
// stack as it found it.
//
// One conversion serves every reader, by the type asked for:
//   integers, float, double  a number or a text that reads as one (converted as Lua converts it)
//   bool                     any value, by its truth
//   std::string              a text or a number (its text)
//   void*                    a light userdata only
#include <lua.hpp>

#include <string>
#include <type_traits>

#include "script/LuaValues.h"

namespace game::luaTable {

// The parameter table a method takes at an argument position: its index, or 0 when the argument
// is missing or nil (every key then takes its default; every reader takes 0 as "no table").
// Any other value there is refused with a script error that names the method.
inline int parameters(lua_State* L, int position) { return luaArg::tableOrNone(L, position, "parameters"); }

// The value at `index` converted to T when it has a type T reads; `value` is left alone otherwise.
template <class T>
bool convert(lua_State* L, int index, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = lua_toboolean(L, index) != 0;
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!lua_isnumber(L, index)) return false;
        value = static_cast<T>(lua_tointeger(L, index));
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!lua_isnumber(L, index)) return false;
        value = static_cast<T>(lua_tonumber(L, index));
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // lua_tolstring turns a number on the stack into its text; a table key is never read here.
        if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER) return false;
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        value.assign(text, length);
        return true;
    } else {
        static_assert(std::is_same_v<T, void*>, "a parameter table holds numbers, truths, texts and pointers");
        if (!lua_islightuserdata(L, index)) return false;
        value = lua_touserdata(L, index);
        return true;
    }
}

// The value at `index` (a field being visited, say), or the fallback when it is of another type.
template <class T>
T value(lua_State* L, int index, T fallback) {
    convert(L, index, fallback);
    return fallback;
}

// Pushes t[key] of the table at `table` without metamethods (nil when `table` is no table).
inline void push(lua_State* L, int table, const char* key) {
    if (table == 0 || !lua_istable(L, table)) {
        lua_pushnil(L);
        return;
    }
    table = lua_absindex(L, table);
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

// The script type of t[key] (LUA_TNIL for a missing key or no table).
inline int type(lua_State* L, int table, const char* key) {
    push(L, table, key);
    const int found = lua_type(L, -1);
    lua_pop(L, 1);
    return found;
}

enum class Field { Missing, Read, WrongType };

// The checked form: tells a missing key (`value` left alone) from a value of the wrong type,
// which reads as the script library's own conversion gives it (0, empty, null).
template <class T>
Field check(lua_State* L, int table, const char* key, T& value) {
    push(L, table, key);
    Field found = Field::Read;
    if (lua_isnil(L, -1)) found = Field::Missing;
    else if (!convert(L, -1, value)) {
        value = T{};
        found = Field::WrongType;
    }
    lua_pop(L, 1);
    return found;
}

// t[key] of the table at `table`, or the fallback when the key is missing or of the wrong type.
template <class T>
T get(lua_State* L, int table, const char* key, T fallback) {
    T found = fallback;
    return check(L, table, key, found) == Field::Read ? found : fallback;
}

// Calls `each(key)` for every text key of the table at `table`, in the table's traversal order,
// with the field's value on top of the stack; `each` must leave the stack as it found it. Where
// one setting has several spellings, the one visited last wins.
template <class Each>
void forEach(lua_State* L, int table, Each each) {
    if (table == 0 || !lua_istable(L, table)) return;
    table = lua_absindex(L, table);
    lua_pushnil(L);
    while (lua_next(L, table)) {
        if (lua_type(L, -2) == LUA_TSTRING) each(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
}

} // namespace game::luaTable
