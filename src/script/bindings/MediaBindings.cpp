// The sprite and sound managers and the sound slots.
#include "script/bindings/MediaBindings.h"

#include <lua.hpp>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/SoundManager.h"
#include "app/core/SpriteManager.h"
#include "script/LuaValues.h"

using namespace game;

SpriteRecord* spriteRecord(const void* pointer) {
    Game* g = contextGame();
    if (!pointer || !g || !g->spriteManager) return nullptr;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (SpriteRecord* record : g->spriteManager->groupSprites(group))
            if (record == pointer) return record;
    return nullptr;
}

SpriteRecord* spriteArgument(lua_State* L) {
    void* pointer = nullptr;
    luaReadPointer(L, pointer);
    return spriteRecord(pointer);
}

SoundSlot* soundArgument(lua_State* L, int index) {
    const void* pointer = nullptr;
    if (lua_islightuserdata(L, index)) pointer = lua_touserdata(L, index);
    else if (auto** block = static_cast<LuaSound**>(luaL_testudata(L, index, LuaSound::className)))
        pointer = *block ? (*block)->wrappedAddress() : nullptr;
    Game* g = contextGame();
    if (!pointer || !g || !g->soundManager) return nullptr;
    for (int bank = 0; bank < SoundManager::kBankCount; ++bank)
        for (int number = 0; number < g->soundManager->getLoadedCount(bank); ++number)
            if (g->soundManager->getSound(number, bank) == pointer) return g->soundManager->getSound(number, bank);
    return nullptr;
}

// Not built yet: reports itself unavailable.
int LuaSpriteManager::getSprite(lua_State* L) { return luaMethodNotAvailable(className, "getSprite"); }

const LuaMethod<LuaSpriteManager> LuaSpriteManager::methods[] = {
    {"getSprite", &LuaSpriteManager::getSprite},
    {nullptr, nullptr},
};

// Not built yet: each reports itself unavailable.
int LuaSoundManager::sfxEnabled(lua_State* L) { return luaMethodNotAvailable(className, "sfxEnabled"); }
int LuaSoundManager::getSound(lua_State* L) { return luaMethodNotAvailable(className, "getSound"); }
int LuaSoundManager::playSound(lua_State* L) { return luaMethodNotAvailable(className, "playSound"); }

const LuaMethod<LuaSoundManager> LuaSoundManager::methods[] = {
    {"sfxEnabled", &LuaSoundManager::sfxEnabled},
    {"getSound", &LuaSoundManager::getSound},
    {"playSound", &LuaSoundManager::playSound},
    {nullptr, nullptr},
};

// sound.instance() is the object binding's own. Not built yet: each reports itself unavailable.
int LuaSound::play(lua_State* L) { return luaMethodNotAvailable(className, "play"); }
int LuaSound::stop(lua_State* L) { return luaMethodNotAvailable(className, "stop"); }
int LuaSound::pause(lua_State* L) { return luaMethodNotAvailable(className, "pause"); }

const LuaMethod<LuaSound> LuaSound::methods[] = {
    {"instance", &LuaSound::instance, false},
    {"play", &LuaSound::play},
    {"stop", &LuaSound::stop},
    {"pause", &LuaSound::pause},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaSpriteManager>;
template class LuaClassBinding<LuaSoundManager>;
template class LuaClassBinding<LuaSound>;
