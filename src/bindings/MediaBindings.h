#pragma once
// The sprite and sound managers and the sound slots as scripts see them (gSpriteManager,
// gSoundManager), and the readers that take a sprite or a sound a script hands over.
#include "script/LuaClassBinding.h"

class SpriteManager;
class SoundManager;
struct SpriteRecord;
struct SoundSlot;

class LuaSpriteManager : public ObjectBinding<SpriteManager, game::ScriptObjectKind::SpriteManager> {
public:
    static constexpr const char* className = "LuaSpriteManager";
    static const LuaMethod<LuaSpriteManager> methods[];

    using ObjectBinding::ObjectBinding;

    int getSprite(lua_State* L);
};

class LuaSoundManager : public ObjectBinding<SoundManager, game::ScriptObjectKind::SoundManager> {
public:
    static constexpr const char* className = "LuaSoundManager";
    static const LuaMethod<LuaSoundManager> methods[];

    using ObjectBinding::ObjectBinding;

    int sfxEnabled(lua_State* L);
    int getSound(lua_State* L);
    int playSound(lua_State* L);
};

// A sound slot of the sound manager; its record type belongs to the sound manager.
class LuaSound : public ObjectBinding<SoundSlot, game::ScriptObjectKind::Sound> {
public:
    static constexpr const char* className = "LuaSound";
    static const LuaMethod<LuaSound> methods[];

    using ObjectBinding::ObjectBinding;

    int play(lua_State* L);
    int stop(lua_State* L);
    int pause(lua_State* L);
};

// A sprite reference from a script: only a record of the game's sprite manager is taken;
// anything else (a stale or foreign pointer) counts as none, so the widgets never draw garbage.
SpriteRecord* spriteRecord(const void* pointer);
// The sprite record of a value at a stack index (a parameter table's field): a light pointer to
// a record, or null for anything else.
SpriteRecord* spriteValue(lua_State* L, int index);
// The sprite record of a method's argument: a game object or nil (none); another kind of value
// is refused with a script error, and a pointer that is no record counts as none.
SpriteRecord* spriteArgument(lua_State* L, int position);
// A sound slot of the game's sound manager, given as a light pointer or a LuaSound object;
// anything else (a stale or foreign pointer) counts as none.
SoundSlot* soundArgument(lua_State* L, int index);

extern template class LuaClassBinding<LuaSpriteManager>;
extern template class LuaClassBinding<LuaSoundManager>;
extern template class LuaClassBinding<LuaSound>;
