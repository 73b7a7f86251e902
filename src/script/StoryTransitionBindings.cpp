// The script side of the story-text panel and of screen transitions (methods of LuaGUI).
#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/core/Helpers.h"
#include "script/InterfaceBindings.h"
#include "script/LuaValues.h"
#include "ui/GUI.h"

using namespace game;

namespace {

// Calls `take(key)` for every string key of the table on top of the stack, with the value on
// top; `take` must leave the stack as it found it.
template <class Take>
void forEachField(lua_State* L, Take take) {
    if (!lua_istable(L, -1)) return;
    const int table = lua_absindex(L, -1);
    lua_pushnil(L);
    while (lua_next(L, table)) {
        if (lua_type(L, -2) == LUA_TSTRING) take(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
}

std::string stringValue(lua_State* L) {
    size_t length = 0;
    const char* text = lua_isstring(L, -1) ? lua_tolstring(L, -1, &length) : nullptr;
    return text ? std::string(text, length) : std::string();
}

} // namespace

// {key = "text_key"} (translated) or {text = "..."}, and closeTime (default -1).
int LuaGUI::showStoryText(lua_State* L) {
    std::string text, keyed;
    bool hasKey = false;
    float closeTime = -1.0f;
    forEachField(L, [&](const char* key) {
        if (std::strcmp(key, "key") == 0) {
            keyed = translate(stringValue(L));
            hasKey = true;
        } else if (std::strcmp(key, "text") == 0) {
            text = stringValue(L);
        } else if (std::strcmp(key, "closeTime") == 0) {
            closeTime = static_cast<float>(lua_tonumber(L, -1));
        }
    });
    object->showStoryText(hasKey ? keyed : text, closeTime);
    return 0;
}

int LuaGUI::isStoryTextShown(lua_State* L) { return luaPushBool(L, object->storyPanel != nullptr); }

int LuaGUI::onStoryTextClose(lua_State* L) {
    if (lua_gettop(L) == 0 || !lua_isfunction(L, -1)) return luaL_error(L, "onStoryTextClose: function expected");
    luaStoreCallback(L, object->storyCloseCallback);
    std::printf("onClose functionRefIndex = %d\n", object->storyCloseCallback);
    return 0;
}

// {delay = 0, callbackId (or id) = 0, transitionType (or type) = 1}; the focus is the centre.
// Where both spellings are given the longer name wins, whatever order the table holds them in.
int LuaGUI::doScreenTransition(lua_State* L) {
    float delay = 0.0f;
    int ids[2] = {0, 0};   // callbackId, id
    int types[2] = {1, 1}; // transitionType, type
    bool given[4] = {false, false, false, false};
    forEachField(L, [&](const char* key) {
        static const char* const names[4] = {"callbackId", "id", "transitionType", "type"};
        if (std::strcmp(key, "delay") == 0) delay = static_cast<float>(lua_tonumber(L, -1));
        for (int i = 0; i < 4; ++i) {
            if (std::strcmp(key, names[i]) != 0) continue;
            (i < 2 ? ids[i] : types[i - 2]) = static_cast<int>(lua_tointeger(L, -1));
            given[i] = true;
        }
    });
    const int callbackId = given[0] || !given[1] ? ids[0] : ids[1];
    const int type = given[2] || !given[3] ? types[0] : types[1];
    object->doScreenTransition(type, delay, callbackId, 0.5f, 0.5f);
    return 0;
}
