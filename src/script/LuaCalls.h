#pragma once
// Every call the game makes into Lua. Each one runs in protected mode under a LuaStackGuard, so
// a script error is one printed line (or, where a caller documents it, dropped) and the stack
// is left at the height it had. Callers name what they call (a state hook, a widget callback,
// a scripted interface) and never touch the stack themselves.
//
// Further kinds of call (quest checks, dialog keys, mini-game hooks) join this file as typed
// functions of their own, built on the same guard.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/ScriptCallbacks.h" // the widget callbacks, declared where the toolkit sees them

struct lua_State;

namespace sf {
class Event;
}

namespace gui {
struct Event;
}

namespace game {

// Puts the stack back to the height it had when the guard was made, however the scope is left.
// A call that hands results to its caller keeps them with keep(count).
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* L);
    ~LuaStackGuard();
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

    // The height the stack goes back to.
    int top() const { return savedTop; }
    // Leaves `count` values above the saved height when the guard goes.
    void keep(int count) { kept = count; }

private:
    lua_State* L;
    int savedTop;
    int kept = 0;
};

// The error message on top of the stack, or a stand-in when the error object is not a text.
const char* luaErrorText(lua_State* L);

// --- The instruction budget ----------------------------------------------------------------
// Every call from C++ into Lua runs under one budget, so a script that never returns cannot
// freeze the game: the outermost call starts it afresh, calls nested inside it (a binding that
// calls back into Lua) share it, and a call that runs past it is stopped with a Lua error.
// Real scripts stay far below it.
constexpr int kScriptBudgetStep = 1000000; // instructions between two checks
constexpr int kScriptBudgetSteps = 100;    // checks before the call is stopped

// lua_pcall under the budget; a failure leaves its message on the stack, as lua_pcall does.
// A call stopped by the budget is printed as one line (once per outermost call).
int pcallBudgeted(lua_State* L, int nargs, int nresults);
// lua_pcall under the budget that reports a failure: the error message is printed as one line
// and popped. Returns the script library's status.
int pcallReporting(lua_State* L, int nargs, int nresults);

// --- Compiling -------------------------------------------------------------------------------
// Every chunk and script file the game compiles goes through these two, so that what is compiled
// can be counted: a frame calls its hooks and compiles nothing.

// luaL_loadbufferx on a text chunk, named `chunkName`.
int loadScriptChunk(lua_State* L, const char* text, size_t size, const char* chunkName);
// luaL_loadfilex on a script file.
int loadScriptFile(lua_State* L, const char* path);
// How many chunks and files have been compiled since the program started (main thread only).
uint64_t scriptCompileCount();

// --- Scripted game states ------------------------------------------------------------------

// table.hook(event) for a state's event hook. True when the event passes on: a true result, or
// any failure (no table, no function, an error), which is printed as one line.
bool callStateHook(lua_State* L, const char* table, const char* hook, const sf::Event& event);
bool callStateHook(lua_State* L, const char* table, const char* hook, const gui::Event& event);

// table.hook() and table.hook(argument) for the hooks a state calls itself (its init, clear,
// update and draw; the journal's). The hook is looked up by name through the API at every call,
// so nothing is compiled and a hook a script has replaced is the one called. A hook that does not
// exist (no table, no such field) is skipped and answers LUA_ERRRUN, as calling it would; an
// error in the hook is dropped (a budget stop is printed, once). Returns the script library's
// status.
int callScriptHook(lua_State* L, const char* table, const char* hook);
int callScriptHook(lua_State* L, const char* table, const char* hook, double argument);
// The first result of table.hook() counts as a condition: false when the hook does not exist or
// fails, the error dropped.
bool scriptHookIsTrue(lua_State* L, const char* table, const char* hook);

// --- Callbacks held as registry references ---------------------------------------------------

// A message window's callback, given the code of the button that closed the window.
void callButtonCallback(lua_State* L, int ref, int buttonCode);
// Runs a one-shot callback: the reference is released first, so the callback may register a
// new one; a value that is not a function is only released.
void callCallbackOnce(lua_State* L, int ref);
// The same, handing the function one integer (the travel screen's transition id).
void callCallbackOnce(lua_State* L, int ref, int argument);

// --- Scripted interfaces and dialogs ---------------------------------------------------------
// These look functions and fields up through the Lua API, so that no value is ever pasted into
// Lua source.

// table.field = value, for a global table (the dialog key of the dialog states).
bool setScriptTableField(lua_State* L, const char* table, const char* field, const char* value);
// UI.Interfaces[name].create(), the creation function a scripted interface registered.
bool callScriptedInterface(lua_State* L, const char* name);

} // namespace game
