// The sprite and sound managers and the sound slots.
#include "script/bindings/MediaBindings.h"

#include <lua.hpp>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/SoundManager.h"
#include "app/core/SpriteManager.h"
#include "script/LuaValues.h"

using namespace game;

// The pointer is only compared, never followed, until it matches a record the sprite manager
// holds. A stale or foreign address therefore gives null, at the cost of a walk through every
// group.
SpriteRecord* spriteRecord(const void* pointer) {
    Game* g = contextGame();
    if (!pointer || !g || !g->spriteManager) return nullptr;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (SpriteRecord* record : g->spriteManager->groupSprites(group))
            if (record == pointer) return record;
    return nullptr;
}

// The pointer starts as null, so an argument that sets nothing ends as a null record.
SpriteRecord* spriteArgument(lua_State* L) {
    void* pointer = nullptr;
    luaReadPointer(L, pointer);
    return spriteRecord(pointer);
}

// Accepts a raw address or a LuaSound object. luaL_testudata gives null for other userdata instead
// of raising an error, and a block whose object is gone counts as null too.
SoundSlot* soundArgument(lua_State* L, int index) {
    const void* pointer = nullptr;
    if (lua_islightuserdata(L, index)) pointer = lua_touserdata(L, index);
    else if (auto** block = static_cast<LuaSound**>(luaL_testudata(L, index, LuaSound::className)))
        pointer = *block ? (*block)->wrappedAddress() : nullptr;
    Game* g = contextGame();
    if (!pointer || !g || !g->soundManager) return nullptr;
    // Returns the manager's own slot on a match, with the same compare-only rule as spriteRecord.
    for (int bank = 0; bank < SoundManager::kBankCount; ++bank)
        for (int number = 0; number < g->soundManager->getLoadedCount(bank); ++number)
            if (g->soundManager->getSound(number, bank) == pointer) return g->soundManager->getSound(number, bank);
    return nullptr;
}


const LuaMethod<LuaSpriteManager> LuaSpriteManager::methods[] = {
    {"getSprite"},
    {nullptr, nullptr},
};


const LuaMethod<LuaSoundManager> LuaSoundManager::methods[] = {
    {"sfxEnabled"},
    {"getSound"},
    {"playSound"},
    {nullptr, nullptr},
};

const LuaMethod<LuaSound> LuaSound::methods[] = {
    {"instance", &LuaSound::instance, false},
    {"play"},
    {"stop"},
    {"pause"},
    {nullptr, nullptr},
};

// Compiles these bindings here, beside their tables.
template class LuaClassBinding<LuaSpriteManager>;
template class LuaClassBinding<LuaSoundManager>;
template class LuaClassBinding<LuaSound>;
