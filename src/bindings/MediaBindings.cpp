// The sprite and sound managers and the sound slots.
#include "bindings/MediaBindings.h"

#include <lua.hpp>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "script/LuaValues.h"

using namespace game;

// Compares addresses only and reads nothing through the pointer, so a stale one can be passed in.
// An unknown pointer costs a walk over the sprites of all groups.
SpriteRecord* spriteRecord(const void* pointer) {
    Game* g = contextGame();
    if (!pointer || !g || !g->spriteManager) return nullptr;
    for (int group = 0; group < kSpriteGroupCount; ++group)
        for (SpriteRecord* record : g->spriteManager->groupSprites(group))
            if (record == pointer) return record;
    return nullptr;
}

SpriteRecord* spriteValue(lua_State* L, int index) {
    // The type test matters because lua_touserdata also gives an address for full userdata.
    // Anything but a light pointer becomes null and ends at spriteRecord's first test, without a
    // script error.
    return spriteRecord(lua_islightuserdata(L, index) ? lua_touserdata(L, index) : nullptr);
}

SpriteRecord* spriteArgument(lua_State* L, int position) {
    return spriteRecord(luaArg::objectOrNull(L, position, "sprite"));
}

SoundSlot* soundArgument(lua_State* L, int index) {
    const void* pointer = nullptr;
    // Both forms come down to one address. luaL_testudata gives null for a foreign type where
    // luaL_checkudata would raise an error, and the block's own pointer is tested before it is
    // followed.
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

// sprites.getSprite(number, group) -> sprite reference; nil outside the group
int LuaSpriteManager::getSprite(lua_State* L) {
    // Read in its own statement, so a bad first argument is reported before the second; C++ leaves
    // the order within one call open.
    const int number = luaArg::integer(L, 1, "number");
    return luaPushPointerOrNil(L, object->getSprite(number, luaArg::integer(L, 2, "group")));
}

const LuaMethod<LuaSpriteManager> LuaSpriteManager::methods[] = {
    {"getSprite", &LuaSpriteManager::getSprite},
    {nullptr, nullptr},
};

// sounds.sfxEnabled() -> boolean: the setting "sfx" is "yes"
int LuaSoundManager::sfxEnabled(lua_State* L) { return luaPushBool(L, object->sfxEnabled()); }
// sounds.getSound(number, bank) -> sound slot for LuaSound; nil for a number
// outside 0-63, a bank outside 0-3 or a slot without a sound
int LuaSoundManager::getSound(lua_State* L) {
    const int number = luaArg::integer(L, 1, "number");
    const int bank = luaArg::integer(L, 2, "bank");
    // Tested before the manager is asked: (63, 3) is the last pair let through, while (64, 0) and
    // (0, 4) give nil.
    if (number < 0 || number >= SoundManager::kBankSize || bank < 0 || bank >= SoundManager::kBankCount)
        return luaPushPointerOrNil(L, nullptr);
    return luaPushPointerOrNil(L, object->getSound(number, bank));
}
// sounds.playSound(number, bank): only while the setting "sfx" allows it
int LuaSoundManager::playSound(lua_State* L) {
    const int number = luaArg::integer(L, 1, "number");
    object->playSound(number, luaArg::integer(L, 2, "bank"));
    return 0;
}

const LuaMethod<LuaSoundManager> LuaSoundManager::methods[] = {
    {"sfxEnabled", &LuaSoundManager::sfxEnabled},
    {"getSound", &LuaSoundManager::getSound},
    {"playSound", &LuaSoundManager::playSound},
    {nullptr, nullptr},
};

// sound.play(): whatever the "sfx" setting says
int LuaSound::play(lua_State* L) {
    // A slot can exist without a sound; the call then does nothing and raises no error.
    if (object->sound) object->sound->play();
    return 0;
}
// sound.stop()
int LuaSound::stop(lua_State* L) {
    // The null test has to come first, since getStatus is called through the same pointer.
    if (object->sound && object->sound->getStatus() != AudioStatus::Stopped) object->sound->stop();
    return 0;
}
// sound.pause()
int LuaSound::pause(lua_State* L) {
    if (object->sound) object->sound->pause();
    return 0;
}

const LuaMethod<LuaSound> LuaSound::methods[] = {
    {"instance", &LuaSound::instance, false},
    {"play", &LuaSound::play},
    {"stop", &LuaSound::stop},
    {"pause", &LuaSound::pause},
    {nullptr, nullptr},
};

// The one place these bindings are instantiated, matching the extern lines in the header.
template class LuaClassBinding<LuaSpriteManager>;
template class LuaClassBinding<LuaSoundManager>;
template class LuaClassBinding<LuaSound>;
