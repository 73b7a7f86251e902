/*
 * Carries values between C++ and Lua: pushing them as method results, storing a setter's argument
 * into a C++ field, filling table fields and checking arguments. The push helpers return 1 and the
 * setters 0, the result count a bound method hands back to Lua, so a binding can simply return the
 * helper's call. The setters take their argument through luaArg, whose checks end in one refusal
 * that raises a script error and unwinds out of the method. Callbacks are kept as registry
 * references that one pair of functions stores and releases. Script objects are constructed inside
 * a budgeted protected call, so an error in the script's constructor does not reach the C++
 * caller.
 */
#include "script/LuaValues.h"

#include <lua.hpp>

#include <cstdio>

#include "gui/Event.h"
#include "script/LuaCalls.h"

namespace game {

// A null text becomes an empty string, because lua_pushstring would push nil for it and a script
// that joins or measures the text would then fail.
int luaPushString(lua_State* L, const char* text) {
    lua_pushstring(L, text ? text : "");
    return 1;
}

int luaPushString(lua_State* L, const std::string& text) { return luaPushString(L, text.c_str()); }

int luaPushInt(lua_State* L, int32_t value) {
    lua_pushinteger(L, value);
    return 1;
}

int luaPushUInt(lua_State* L, uint32_t value) {
    // Goes through the signed type, so values from 2^31 up reach the script as negative numbers:
    // 4294967295 arrives as -1. luaReadUInt turns -1 back into 4294967295, so a value survives the
    // round trip.
    lua_pushinteger(L, static_cast<int32_t>(value));
    return 1;
}

int luaPushChar(lua_State* L, int8_t value) {
    lua_pushinteger(L, value);
    return 1;
}

int luaPushUChar(lua_State* L, uint8_t value) {
    lua_pushinteger(L, value);
    return 1;
}

int luaPushUShort(lua_State* L, uint16_t value) {
    lua_pushinteger(L, value);
    return 1;
}

int luaPushDouble(lua_State* L, double value) {
    lua_pushnumber(L, value);
    return 1;
}

// Widening is exact, so the script sees the float's real value: 0.1f arrives as about
// 0.10000000149 and does not equal the script's own 0.1.
int luaPushFloat(lua_State* L, float value) {
    lua_pushnumber(L, static_cast<double>(value));
    return 1;
}

int luaPushBool(lua_State* L, bool value) {
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

int luaPushPointer(lua_State* L, const void* pointer) {
    lua_pushlightuserdata(L, const_cast<void*>(pointer));
    return 1;
}

// A null light userdata counts as true in Lua, so pushing nil is what lets a script test the
// result with a plain "if".
int luaPushPointerOrNil(lua_State* L, const void* pointer) {
    if (!pointer) {
        lua_pushnil(L);
        return 1;
    }
    return luaPushPointer(L, pointer);
}

// The property setters read argument 1, the value to store.
int luaReadString(lua_State* L, std::string& field) {
    // The string is built only after the check has passed, so a refused argument unwinds by
    // longjmp while no temporary with a destructor is alive.
    field = std::string(luaArg::text(L, 1, "value"));
    return 0;
}

int luaReadUInt(lua_State* L, uint32_t& field) {
    field = static_cast<uint32_t>(luaArg::integer(L, 1, "value"));
    return 0;
}

int luaReadInt(lua_State* L, int32_t& field) {
    field = luaArg::integer(L, 1, "value");
    return 0;
}

int luaReadChar(lua_State* L, int8_t& field) {
    // Keeps the low eight bits and reads them as signed: 200 is stored as -56, and 300 as 44.
    field = static_cast<int8_t>(static_cast<uint8_t>(luaArg::integer(L, 1, "value") & 0xFF));
    return 0;
}

int luaReadUChar(lua_State* L, uint8_t& field) {
    // Out-of-range values wrap instead of being refused: 256 is stored as 0 and -1 as 255.
    field = static_cast<uint8_t>(luaArg::integer(L, 1, "value") & 0xFF);
    return 0;
}

int luaReadShort(lua_State* L, int16_t& field) {
    // The low sixteen bits, read as signed: 40000 is stored as -25536.
    field = static_cast<int16_t>(static_cast<uint16_t>(luaArg::integer(L, 1, "value") & 0xFFFF));
    return 0;
}

int luaReadDouble(lua_State* L, double& field) {
    field = luaArg::number(L, 1, "value");
    return 0;
}

int luaReadFloat(lua_State* L, float& field) {
    field = static_cast<float>(luaArg::number(L, 1, "value"));
    return 0;
}

int luaReadBool(lua_State* L, bool& field) {
    // Lua's truth rule applies, so 0 and an empty text store true; only false and nil store false.
    field = luaArg::flag(L, 1, "value");
    return 0;
}

int luaReadPointer(lua_State* L, void*& field) {
    // nil or a missing argument stores null, which is how a script clears the field.
    field = luaArg::objectOrNull(L, 1, "value");
    return 0;
}

// Like the other field setters, expects the target table on top of the stack. With key and value
// pushed the table sits at -3, and lua_settable pops both, so it is on top again and calls can
// follow one another.
void luaSetFieldString(lua_State* L, const char* key, const char* text) {
    lua_pushstring(L, key);
    lua_pushstring(L, text ? text : "");
    lua_settable(L, -3);
}

void luaSetFieldInt(lua_State* L, const char* key, int32_t value) {
    lua_pushstring(L, key);
    lua_pushinteger(L, value);
    lua_settable(L, -3);
}

void luaSetFieldFloat(lua_State* L, const char* key, float value) {
    lua_pushstring(L, key);
    lua_pushnumber(L, static_cast<double>(value));
    lua_settable(L, -3);
}

void luaSetFieldBool(lua_State* L, const char* key, bool value) {
    lua_pushstring(L, key);
    lua_pushboolean(L, value ? 1 : 0);
    lua_settable(L, -3);
}

void luaSetFieldPointer(lua_State* L, const char* key, const void* pointer) {
    lua_pushstring(L, key);
    lua_pushlightuserdata(L, const_cast<void*>(pointer));
    lua_settable(L, -3);
}

void luaSetFieldObject(lua_State* L, const char* key, const void* object, const char* className) {
    lua_pushstring(L, key);
    // Relies on luaPushObject pushing exactly one value; otherwise the table would no longer be at
    // -3 below.
    luaPushObject(L, object, className);
    lua_settable(L, -3);
}

// Assigning nil removes the key from a plain table.
void luaSetFieldNil(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_pushnil(L);
    lua_settable(L, -3);
}

// Pushes the bare address and ignores the class name. The script receives a light userdata, the
// form ObjectBinding's constructor accepts as argument 1, and a null object stays a null light
// userdata rather than nil.
void luaPushObject(lua_State* L, const void* object, const char* className) {
    (void)className;
    lua_pushlightuserdata(L, const_cast<void*>(object));
}

// Widget types without a case of their own fall back to the general class name. The results are
// string literals, so callers may keep them and must not free them.
const char* luaClassNameForWidget(int widgetType) {
    switch (widgetType) {
    case gui::WIDGET_IMAGE: return "LuaImage";
    case gui::WIDGET_BUTTON: return "LuaButton";
    case gui::WIDGET_TEXT: return "LuaText";
    case gui::WIDGET_WINDOW: return "LuaWindow";
    case gui::WIDGET_VALUE_BAR: return "LuaProgressBar";
    case gui::WIDGET_LIST: return "LuaList";
    case gui::WIDGET_TABLE: return "LuaTable";
    case gui::WIDGET_TEXT_FIELD: return "LuaTextField";
    case gui::WIDGET_TITLE_BAR: return "LuaTitleBar";
    default: return "LuaWidget";
    }
}

// Takes the value on top of the stack as the new callback and leaves the old one in place when
// there is no argument. Passing nil clears it: luaL_ref then answers LUA_REFNIL, which is -1, the
// same value a released reference holds.
int luaStoreCallback(lua_State* L, int32_t& ref) {
    if (lua_gettop(L) == 0) return 0;
    // The new reference is made before the old one is released, so if luaL_ref raises an error
    // `ref` still names a valid callback.
    const int newRef = luaL_ref(L, LUA_REGISTRYINDEX);
    luaReleaseCallback(L, ref);
    ref = newRef;
    return 0;
}

void luaReleaseCallback(lua_State* L, int32_t& ref) {
    // Negative values are luaL_ref's "nothing stored" markers and own no registry slot. Resetting
    // to -1 makes a second release harmless, where freeing a slot twice could hand it to two
    // callbacks.
    if (ref >= 0) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    ref = -1;
}

namespace {

// Runs inside a protected call: (className, values...) -> className:new(values...).
int callScriptConstructor(lua_State* L) {
    // Traced with two values: slot 1 is the class name, 2 and 3 the values. The constructor and
    // the class land in 4 and 5, the copies of the values in 6 and 7, and the call takes three
    // arguments.
    const int count = lua_gettop(L) - 1;
    lua_getglobal(L, lua_tostring(L, 1));
    lua_getfield(L, -1, "new");
    lua_insert(L, -2); // the constructor, then the class as its self argument
    for (int i = 0; i < count; ++i) lua_pushvalue(L, 2 + i);
    lua_call(L, count + 1, 1);
    return 1;
}

} // namespace

// The class lookup happens inside the protected function too, so a missing class or a missing
// "new" becomes an error message instead of an unprotected error here.
int luaPushScriptInstance(lua_State* L, const char* className, const int* values, int count) {
    lua_pushcfunction(L, &callScriptConstructor);
    lua_pushstring(L, className);
    for (int i = 0; i < count; ++i) lua_pushinteger(L, values[i]);
    // Either the new object or the error message stays as the one result.
    game::pcallBudgeted(L, count + 1, 1);
    return 1;
}

void dumpLuaStack(lua_State* L) {
    int top = lua_gettop(L);
    std::printf("total in stack %d\n", top);
    for (int i = 1; i <= top; ++i) {
        int type = lua_type(L, i);
        switch (type) {
        case LUA_TNUMBER: std::printf("number: %g\n", lua_tonumber(L, i)); break;
        // lua_tostring is called only for real strings, since on a number it would convert the
        // stack slot being inspected.
        case LUA_TSTRING: std::printf("string: '%s'\n", lua_tostring(L, i)); break;
        case LUA_TTABLE: std::printf("table\n"); break;
        case LUA_TBOOLEAN: break;
        default: std::printf("%s\n", lua_typename(L, type)); break;
        }
        std::printf("  ");
    }
    std::printf("\n");
}

namespace luaArg {

namespace {

// Upvalue 3 is the "Class.method" text that LuaClassBinding::indexMeta puts into the closure. A
// function without that upvalue is reported as "?".
const char* methodName(lua_State* L) {
    const int slot = lua_upvalueindex(3);
    return lua_type(L, slot) == LUA_TSTRING ? lua_tostring(L, slot) : "?";
}

const char* kindOf(lua_State* L, int position) {
    return position > lua_gettop(L) ? "no value" : luaL_typename(L, position);
}

bool isKind(lua_State* L, int position, int type) { return position <= lua_gettop(L) && lua_type(L, position) == type; }

} // namespace

// Does not return, and the readers below depend on it: they use the argument right after the check
// without another test.
void refuse(lua_State* L, int position, const char* name, const char* expected) {
    luaL_error(L, "%s: argument %d (%s): %s expected, got %s", methodName(L), position, name, expected,
               kindOf(L, position));
    for (;;) lua_error(L); // luaL_error never returns
}

// Counts stack slots, so an explicit nil is an argument: f(nil) passes a count of 1 and f() does
// not.
void expectCount(lua_State* L, int count) {
    if (lua_gettop(L) != count)
        luaL_error(L, "%s: takes %d argument%s, not %d", methodName(L), count, count == 1 ? "" : "s", lua_gettop(L));
}

// Presence is judged by the stack height, so arguments have to be read before a method pushes its
// results; a pushed value would otherwise pass for a missing argument.
bool given(lua_State* L, int position) { return position <= lua_gettop(L) && !lua_isnil(L, position); }

// A number, or a text that reads as one (the script library's own rule for number arguments).
static bool isNumber(lua_State* L, int position) { return position <= lua_gettop(L) && lua_isnumber(L, position); }

int32_t integer(lua_State* L, int position, const char* name) {
    if (!isNumber(L, position)) refuse(L, position, name, "number");
    return static_cast<int32_t>(lua_tointeger(L, position));
}

double number(lua_State* L, int position, const char* name) {
    if (!isNumber(L, position)) refuse(L, position, name, "number");
    return lua_tonumber(L, position);
}

std::string_view text(lua_State* L, int position, const char* name) {
    if (!isKind(L, position, LUA_TSTRING) && !isKind(L, position, LUA_TNUMBER)) refuse(L, position, name, "string");
    // A number argument is turned into its text in its own slot of this call, never in the
    // caller's variable; the text lives as long as the argument stays on the stack.
    size_t length = 0;
    const char* value = lua_tolstring(L, position, &length);
    return std::string_view(value, length);
}

bool flag(lua_State* L, int position, const char* name) {
    if (position > lua_gettop(L)) refuse(L, position, name, "value");
    return lua_toboolean(L, position) != 0;
}

// Only a light userdata passes. A script object, which is a full userdata, is refused, because its
// address is that of Lua's memory block and not of a game object.
void* object(lua_State* L, int position, const char* name) {
    if (!isKind(L, position, LUA_TLIGHTUSERDATA)) refuse(L, position, name, "game object");
    return lua_touserdata(L, position);
}

int table(lua_State* L, int position, const char* name) {
    if (!isKind(L, position, LUA_TTABLE)) refuse(L, position, name, "table");
    return position;
}

int function(lua_State* L, int position, const char* name) {
    if (!isKind(L, position, LUA_TFUNCTION)) refuse(L, position, name, "function");
    return position;
}

int32_t integerOr(lua_State* L, int position, const char* name, int32_t fallback) {
    return given(L, position) ? integer(L, position, name) : fallback;
}

double numberOr(lua_State* L, int position, const char* name, double fallback) {
    return given(L, position) ? number(L, position, name) : fallback;
}

// Unlike the other optional readers, an explicit nil does not select the fallback: with a fallback
// of true, a missing argument gives true but nil gives false.
bool flagOr(lua_State* L, int position, const char* name, bool fallback) {
    return position <= lua_gettop(L) ? lua_toboolean(L, position) != 0 : fallback;
}

void* objectOrNull(lua_State* L, int position, const char* name) {
    return given(L, position) ? object(L, position, name) : nullptr;
}

// 0 can stand for "no table" because no stack slot has index 0.
int tableOrNone(lua_State* L, int position, const char* name) { return given(L, position) ? table(L, position, name) : 0; }

} // namespace luaArg

} // namespace game
