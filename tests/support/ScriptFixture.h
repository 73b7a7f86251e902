#pragma once
// A game object with a fresh script state and its script host, without a window.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "TestSupport.h"
#include "app/Game.h"
#include "script/ScriptHost.h"

namespace testsupport {

// Running chunks and reading globals on a script state, for any fixture that has one.
class ScriptCalls {
protected:
    // Runs a chunk; returns "" on success, else the error message. The stack is left as it was.
    std::string run(const std::string& code) {
        int top = lua_gettop(L);
        std::string error;
        if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
            const char* message = lua_tostring(L, -1);
            error = message ? message : "(no message)";
            if (error.empty()) error = "(empty message)";
        }
        lua_settop(L, top);
        return error;
    }

    // Evaluates an expression as a boolean; a failing expression fails the test.
    bool check(const std::string& expression) {
        int top = lua_gettop(L);
        const std::string code = "return " + expression;
        if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
            ADD_FAILURE() << expression << ": " << lua_tostring(L, -1);
            lua_settop(L, top);
            return false;
        }
        bool value = lua_toboolean(L, -1) != 0;
        lua_settop(L, top);
        return value;
    }

    std::string globalString(const char* name) {
        lua_getglobal(L, name);
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text : "<nil>";
        lua_pop(L, 1);
        return value;
    }

    lua_Integer globalInt(const char* name) {
        lua_getglobal(L, name);
        lua_Integer value = lua_tointeger(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // One row of a table-driven binding test: a chunk to run, then an expression that must be
    // true afterwards.
    struct ScriptCase {
        const char* name;
        const char* code;
        const char* expect;
    };
    void runCases(std::initializer_list<ScriptCase> cases) {
        for (const ScriptCase& c : cases) {
            EXPECT_EQ(run(c.code), "") << c.name;
            EXPECT_TRUE(check(c.expect)) << c.name;
        }
    }

    // One chunk that must fail, and a part of the error message it must give.
    struct RefusedCase {
        const char* code;
        const char* message;
    };
    void expectRefused(std::initializer_list<RefusedCase> cases) {
        for (const RefusedCase& c : cases) {
            const std::string error = run(c.code);
            EXPECT_NE(error.find(c.message), std::string::npos) << c.code << " gave: " << error;
        }
    }

    void setPointer(const char* name, const void* pointer) {
        lua_pushlightuserdata(L, const_cast<void*>(pointer));
        lua_setglobal(L, name);
    }

    lua_State* L = nullptr;
};

class ScriptFixture : public ::testing::Test, protected ScriptCalls {
protected:
    void SetUp() override {
        game.luaHandler = new ScriptHost(&game);
        game.luaState = luaL_newstate();
        L = game.luaState;
        host().registerBindings(L);
    }

    ScriptHost& host() { return *game.luaHandler; }

    // Runs a chunk as game scripts run, through the host; "" or the error message.
    std::string runThroughHost(const std::string& code) {
        std::string error;
        if (host().doString(code.c_str(), false, L) != LUA_OK) {
            const char* message = lua_tostring(L, -1);
            error = message ? message : "(no message)";
            lua_pop(L, 1);
        }
        return error;
    }

    game::Game game;
};

} // namespace testsupport
