#include "script/LuaCalls.h"

#include <lua.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdio>

#include "gui/Event.h"
#include "script/LuaValues.h"
#include "script/ScriptHost.h"

namespace game {

namespace {

// Arguments: table name, hook name, event table; one result. Runs protected, so a missing
// table or function becomes an error message instead of a panic.
int callHookProtected(lua_State* L) {
    lua_getglobal(L, lua_tostring(L, 1));
    lua_getfield(L, -1, lua_tostring(L, 2));
    lua_pushvalue(L, 3);
    lua_call(L, 1, 1);
    return 1;
}

template <class PushEvent>
bool callHook(lua_State* L, const char* table, const char* hook, PushEvent pushEvent) {
    if (!L || !table || !hook) return true;
    LuaStackGuard guard(L);
    lua_pushcfunction(L, &callHookProtected);
    lua_pushstring(L, table);
    lua_pushstring(L, hook);
    pushEvent(L);
    if (pcallReporting(L, 3, 1) != LUA_OK) return true;
    return lua_toboolean(L, -1) != 0;
}

// Arguments: table name, hook name, the hook's own arguments. Two results: whether the hook
// exists, then its first result. A table or hook that is nil is skipped without a call.
int callNamedHookProtected(lua_State* L) {
    const int arguments = lua_gettop(L) - 2;
    lua_getglobal(L, lua_tostring(L, 1));
    if (lua_isnil(L, -1)) return 0;
    lua_getfield(L, -1, lua_tostring(L, 2));
    if (lua_isnil(L, -1)) return 0;
    lua_replace(L, 2);      // the hook where its name was, the table left on top
    lua_pop(L, 1);
    lua_remove(L, 1);       // the hook first, its arguments after it
    lua_call(L, arguments, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, -2);
    return 2;
}

// table.hook(argument, if any); its first result counts as a condition in `result`.
int callNamedHook(lua_State* L, const char* table, const char* hook, const double* argument, bool* result) {
    if (!L || !table || !hook) return LUA_ERRRUN;
    LuaStackGuard guard(L);
    lua_pushcfunction(L, &callNamedHookProtected);
    lua_pushstring(L, table);
    lua_pushstring(L, hook);
    if (argument) lua_pushnumber(L, *argument);
    const int status = pcallBudgeted(L, argument ? 3 : 2, 2);
    if (status != LUA_OK) return status;
    if (!lua_toboolean(L, -2)) return LUA_ERRRUN;
    if (result) *result = lua_toboolean(L, -1) != 0;
    return LUA_OK;
}

// Arguments: table name, field name, value. Runs protected, so metamethods may raise errors.
int setTableFieldProtected(lua_State* L) {
    lua_getglobal(L, lua_tostring(L, 1));
    lua_pushvalue(L, 3);
    lua_setfield(L, -2, lua_tostring(L, 2));
    return 0;
}

// Argument: the interface name.
int callInterfaceProtected(lua_State* L) {
    lua_getglobal(L, "UI");
    lua_getfield(L, -1, "Interfaces");
    lua_pushvalue(L, 1);
    lua_gettable(L, -2);
    lua_getfield(L, -1, "create");
    lua_call(L, 0, 0);
    return 0;
}

// The budget of the outermost call from C++ that is running. Scripts run on the main thread
// only; the counter is per thread all the same, so no two threads could share it.
struct ScriptBudget {
    int depth = 0;      // budgeted calls running, nested ones included
    int steps = 0;      // checks passed since the outermost call began
    bool stopped = false;
    bool reported = false;
};
thread_local ScriptBudget runningBudget;

// Chunks and files compiled; scripts run on the main thread only.
uint64_t compiledChunks = 0;

constexpr const char* kBudgetMessage = "script stopped: it ran past its budget of %d million instructions";

void budgetHook(lua_State* L, lua_Debug*) {
    if (!runningBudget.stopped) {
        // A coroutine left from a stopped call may still check at every instruction.
        if (lua_gethookcount(L) != kScriptBudgetStep) lua_sethook(L, &budgetHook, LUA_MASKCOUNT, kScriptBudgetStep);
        if (++runningBudget.steps < kScriptBudgetSteps) return;
    }
    if (!runningBudget.stopped) {
        runningBudget.stopped = true;
        // From now on every instruction raises the error, so a script that catches it with
        // pcall is stopped again as soon as it runs on.
        lua_sethook(L, &budgetHook, LUA_MASKCOUNT, 1);
    }
    // Level 0 is the script function the hook interrupted, so the line names where it stood.
    luaL_where(L, 0);
    lua_pushfstring(L, kBudgetMessage, kScriptBudgetSteps * (kScriptBudgetStep / 1000000));
    lua_concat(L, 2);
    lua_error(L);
}

// The hook on a thread that lacks it; a thread that has it keeps its count, so calls nested in
// a loop cannot keep the check from ever coming.
void armBudgetHook(lua_State* L, bool fresh) {
    if (fresh || lua_gethook(L) != &budgetHook) lua_sethook(L, &budgetHook, LUA_MASKCOUNT, kScriptBudgetStep);
}

// The plain budgeted call; whether it was stopped is in `stopped`.
int pcallUnderBudget(lua_State* L, int nargs, int nresults, bool& stopped) {
    const bool outermost = runningBudget.depth == 0;
    if (outermost) runningBudget = ScriptBudget{};
    armBudgetHook(L, outermost);
    ++runningBudget.depth;
    const int status = lua_pcall(L, nargs, nresults, 0);
    --runningBudget.depth;
    stopped = status != LUA_OK && runningBudget.stopped;
    return status;
}

// Prints the error of a budgeted call when it should be: any error when `always`, a budget stop
// once per outermost call otherwise.
void reportBudgetedFailure(lua_State* L, bool stopped, bool always) {
    if (stopped) {
        if (runningBudget.reported) return;
        runningBudget.reported = true;
    } else if (!always) {
        return;
    }
    std::printf("%s\n", luaErrorText(L));
}

} // namespace

LuaStackGuard::LuaStackGuard(lua_State* L) : L(L), savedTop(lua_gettop(L)) {}

LuaStackGuard::~LuaStackGuard() { lua_settop(L, savedTop + kept); }

const char* luaErrorText(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    return message ? message : "(error object is not a string)";
}

int loadScriptChunk(lua_State* L, const char* text, size_t size, const char* chunkName) {
    ++compiledChunks;
    return luaL_loadbufferx(L, text, size, chunkName, nullptr);
}

int loadScriptFile(lua_State* L, const char* path) {
    ++compiledChunks;
    return luaL_loadfilex(L, path, nullptr);
}

uint64_t scriptCompileCount() { return compiledChunks; }

int pcallBudgeted(lua_State* L, int nargs, int nresults) {
    bool stopped = false;
    const int status = pcallUnderBudget(L, nargs, nresults, stopped);
    if (status != LUA_OK) reportBudgetedFailure(L, stopped, false);
    return status;
}

int pcallReporting(lua_State* L, int nargs, int nresults) {
    bool stopped = false;
    const int status = pcallUnderBudget(L, nargs, nresults, stopped);
    if (status != LUA_OK) {
        reportBudgetedFailure(L, stopped, true);
        lua_pop(L, 1);
    }
    return status;
}

bool callStateHook(lua_State* L, const char* table, const char* hook, const sf::Event& event) {
    return callHook(L, table, hook, [&](lua_State* state) { luaPushSystemEvent(state, event); });
}

bool callStateHook(lua_State* L, const char* table, const char* hook, const gui::Event& event) {
    return callHook(L, table, hook, [&](lua_State* state) { luaPushGuiEvent(state, event); });
}

int callScriptHook(lua_State* L, const char* table, const char* hook) {
    return callNamedHook(L, table, hook, nullptr, nullptr);
}

int callScriptHook(lua_State* L, const char* table, const char* hook, double argument) {
    return callNamedHook(L, table, hook, &argument, nullptr);
}

bool scriptHookIsTrue(lua_State* L, const char* table, const char* hook) {
    bool result = false;
    return callNamedHook(L, table, hook, nullptr, &result) == LUA_OK && result;
}

void callButtonCallback(lua_State* L, int ref, int buttonCode) {
    if (!L || ref == -1) return;
    LuaStackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, buttonCode);
    pcallReporting(L, 1, 0);
}

void callCallbackOnce(lua_State* L, int ref) {
    if (!L) return;
    LuaStackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    if (lua_isfunction(L, -1)) pcallReporting(L, 0, 0);
}

void callCallbackOnce(lua_State* L, int ref, int argument) {
    if (!L) return;
    LuaStackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    if (!lua_isfunction(L, -1)) return;
    lua_pushinteger(L, argument);
    pcallReporting(L, 1, 0);
}

bool setScriptTableField(lua_State* L, const char* table, const char* field, const char* value) {
    if (!L || !table || !field) return false;
    LuaStackGuard guard(L);
    lua_pushcfunction(L, &setTableFieldProtected);
    lua_pushstring(L, table);
    lua_pushstring(L, field);
    lua_pushstring(L, value ? value : "");
    return pcallReporting(L, 3, 0) == LUA_OK;
}

bool callScriptedInterface(lua_State* L, const char* name) {
    if (!L || !name) return false;
    LuaStackGuard guard(L);
    lua_pushcfunction(L, &callInterfaceProtected);
    lua_pushstring(L, name);
    return pcallReporting(L, 1, 0) == LUA_OK;
}

} // namespace game

namespace gui {

void releaseScriptCallback(lua_State* L, int32_t& ref) {
    if (L) game::luaReleaseCallback(L, ref);
}

bool callScriptCallback(lua_State* L, int ref, int results) {
    if (!L || ref == -1) return false;
    game::LuaStackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (game::pcallReporting(L, 0, results) != LUA_OK) return false;
    guard.keep(lua_gettop(L) - guard.top());
    return true;
}

void callScriptRowCallback(lua_State* L, int ref, int row, const ListDataItem* item, bool withItem) {
    if (!L || ref == -1) return;
    game::LuaStackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, row);
    int arguments = 1;
    if (withItem) {
        if (item) lua_pushlightuserdata(L, const_cast<ListDataItem*>(item));
        else lua_pushnil(L);
        ++arguments;
    }
    game::pcallReporting(L, arguments, 0);
}

bool callScriptTextCallback(lua_State* L, int ref, std::string& text) {
    if (!L || ref == -1) return false;
    game::LuaStackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (game::pcallReporting(L, 0, 1) != LUA_OK) return false;
    const int kind = lua_type(L, -1);
    if (kind != LUA_TSTRING && kind != LUA_TNUMBER) return false;
    text = lua_tostring(L, -1);
    return true;
}

} // namespace gui
