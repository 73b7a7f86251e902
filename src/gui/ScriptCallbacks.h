#pragma once
// Script callbacks of widgets. A widget keeps each callback as a registry reference of a Lua
// state, which to the toolkit is plain data; how a reference is run or released is the script
// layer's business, which defines these functions (script/LuaCalls.cpp). Each runs in protected
// mode: a script error is printed as one line and the stack keeps its height, except for the
// results a caller asks to have left.
#include <cstdint>
#include <string>

struct lua_State;

namespace gui {

class ListDataItem;

// Releases the reference in `ref` (nothing for -1) and sets it to -1.
void releaseScriptCallback(lua_State* L, int32_t& ref);
// Calls the function without arguments. On success its `results` values are left on the stack
// for the caller to read and pop. False when the call failed.
bool callScriptCallback(lua_State* L, int ref, int results);
// Calls the function with a row number and, with `withItem`, the row's item (nil when null).
void callScriptRowCallback(lua_State* L, int ref, int row, const ListDataItem* item, bool withItem);
// Calls a content function: true, with the text, when it returned a text or a number.
bool callScriptTextCallback(lua_State* L, int ref, std::string& text);

} // namespace gui
