#pragma once
// The GUI fixture with a script state that has every binding class: runs chunks, reads values
// and hands pointers and callbacks to scripts.
#include <lua.hpp>

#include <string>

#include "GuiRoutingFixture.h"

namespace guitest {

class GuiScriptTest : public GuiRoutingTest {
protected:
    explicit GuiScriptTest(int scale = 1) : GuiRoutingTest(scale) {}

    void SetUp() override {
        GuiRoutingTest::SetUp();
        g.luaState = L = luaL_newstate();
        g.luaHandler->registerBindings(L);
    }

    std::string run(const std::string& code) {
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) error = lua_tostring(L, -1);
        lua_settop(L, top);
        return error;
    }
    std::string text(const std::string& expression) {
        const int top = lua_gettop(L);
        std::string value = "<error>";
        const std::string code = "return tostring(" + expression + ")";
        if (luaL_loadstring(L, code.c_str()) == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK) value = lua_tostring(L, -1);
        lua_settop(L, top);
        return value;
    }
    void setPointer(const char* name, const void* pointer) {
        lua_pushlightuserdata(L, const_cast<void*>(pointer));
        lua_setglobal(L, name);
    }
    // Stores a script global function as a widget's callback.
    void setCallback(gui::Widget* widget, const char* function) {
        lua_getglobal(L, function);
        widget->setLuaRef(0, L, luaL_ref(L, LUA_REGISTRYINDEX));
    }

    lua_State* L = nullptr;
};


} // namespace guitest
