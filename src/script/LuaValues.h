#pragma once
// Moving single values between game fields and the script stack. Push functions return 1 and
// read functions return 0, so a binding method can return their result as its count of results.
// A method that exposes one field serves as getter (no argument: push) and setter (argument:
// read argument 1 into the field) under one script name.
#include <cstdint>
#include <string>
#include <string_view>

struct lua_State;

namespace game {

int luaPushString(lua_State* L, const char* text);
int luaPushString(lua_State* L, const std::string& text);
int luaPushInt(lua_State* L, int32_t value);
int luaPushUInt(lua_State* L, uint32_t value);
int luaPushChar(lua_State* L, int8_t value);
int luaPushUChar(lua_State* L, uint8_t value);
int luaPushUShort(lua_State* L, uint16_t value);
int luaPushDouble(lua_State* L, double value);
int luaPushFloat(lua_State* L, float value);
int luaPushBool(lua_State* L, bool value);
int luaPushPointer(lua_State* L, const void* pointer);
// A game object for scripts, or nil when there is none (a null light pointer would test true).
int luaPushPointerOrNil(lua_State* L, const void* pointer);

// The property setters: each reads argument 1 into the field by the checks of luaArg below (a
// missing argument or one of another kind is a script error naming the method). The string
// reader takes a text or a number; the pointer reader a game object, or nil for none.
int luaReadString(lua_State* L, std::string& field);
int luaReadUInt(lua_State* L, uint32_t& field);
int luaReadInt(lua_State* L, int32_t& field);
int luaReadChar(lua_State* L, int8_t& field);
int luaReadUChar(lua_State* L, uint8_t& field);
int luaReadShort(lua_State* L, int16_t& field);
int luaReadDouble(lua_State* L, double& field);
int luaReadFloat(lua_State* L, float& field);
int luaReadBool(lua_State* L, bool& field);
int luaReadPointer(lua_State* L, void*& field);

// t[key] = value on the table on top of the stack; the table stays on top.
void luaSetFieldString(lua_State* L, const char* key, const char* text);
void luaSetFieldInt(lua_State* L, const char* key, int32_t value);
void luaSetFieldFloat(lua_State* L, const char* key, float value);
void luaSetFieldBool(lua_State* L, const char* key, bool value);
void luaSetFieldPointer(lua_State* L, const char* key, const void* pointer);
void luaSetFieldObject(lua_State* L, const char* key, const void* object, const char* className);
void luaSetFieldNil(lua_State* L, const char* key);

// Pushes the object as a light userdata. The class name only documents which binding class the
// script is expected to wrap it in; it is neither pushed nor stored.
void luaPushObject(lua_State* L, const void* object, const char* className);

// The binding class for a gui::WidgetType code.
const char* luaClassNameForWidget(int widgetType);

// Takes the value on top of the stack (popping it) into the registry and stores the reference in
// `ref`, releasing the reference `ref` held before (-1 or LUA_REFNIL: none). A callback slot that
// is set again never leaks its old function. Returns 0. With an empty stack nothing changes.
int luaStoreCallback(lua_State* L, int32_t& ref);
// Releases the reference in `ref` and sets it to -1.
void luaReleaseCallback(lua_State* L, int32_t& ref);

void dumpLuaStack(lua_State* L);

// The arguments of a binding method, read by their position (1 = the first; there is no self
// argument). A missing argument, or one of another kind, is a script error that names the
// method and the argument: "LuaVarStore.setInt: argument 2 (value): number expected, got nil".
// The method's name comes from the closure through which the script called it (see
// LuaClassBinding); elsewhere the message says "?". Errors unwind with longjmp: read every
// argument before making a C++ object with a destructor.
namespace luaArg {

[[noreturn]] void refuse(lua_State* L, int position, const char* name, const char* expected);
// Refuses a call with another number of arguments than `count`.
void expectCount(lua_State* L, int count);
// Whether the argument is there and not nil.
bool given(lua_State* L, int position);

// A number (or a text that reads as one, as the script library takes number arguments),
// truncated towards zero.
int32_t integer(lua_State* L, int position, const char* name);
double number(lua_State* L, int position, const char* name);
// A text or a number (its text), valid while the argument stays on the stack. It is a view,
// not a copy, so that a later refused argument of the same call leaks nothing.
std::string_view text(lua_State* L, int position, const char* name);
// Any value, by its truth (nil and false are false); only a missing argument is refused.
bool flag(lua_State* L, int position, const char* name);
// A game object: a light userdata.
void* object(lua_State* L, int position, const char* name);
// A table or a function; the result is the argument's absolute index.
int table(lua_State* L, int position, const char* name);
int function(lua_State* L, int position, const char* name);

// The optional forms: a missing or nil argument gives the fallback (or none); a value of
// another kind is still refused.
int32_t integerOr(lua_State* L, int position, const char* name, int32_t fallback);
double numberOr(lua_State* L, int position, const char* name, double fallback);
bool flagOr(lua_State* L, int position, const char* name, bool fallback);
void* objectOrNull(lua_State* L, int position, const char* name);
// 0 when there is no table.
int tableOrNone(lua_State* L, int position, const char* name);

} // namespace luaArg

// Pushes className:new(values...) of a script class (Vector2, Rect) made in protected mode; when
// the class is missing or its constructor fails, the error message is pushed instead. Returns 1.
int luaPushScriptInstance(lua_State* L, const char* className, const int* values, int count);

} // namespace game
