/*
 * Prepares Lua states for a game and carries game events to the script functions registered for
 * them. A state gets its libraries, classes and globals first, then the start-up script, so that
 * script can already use all of them. Handlers are kept as registry references in per-event lists,
 * and those numbers mean something only in the state that made them. The public event methods
 * supply a function that builds the event table and leave the walking, filtering and calling to
 * one shared template. Object addresses given to scripts are entered in a register of live objects
 * and taken out when the host is destroyed.
 */
#include "script/ScriptHost.h"

#include <lua.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdio>
#include <sstream>

#include "core/Helpers.h"
#include "core/LiveObjects.h"
#include "gui/Event.h"
#include "script/EventNumbers.h"
#include "script/LuaValues.h"
#include "script/ScriptGame.h"

void doFile(lua_State* L, const std::string& path) {
    if (!L) return;
    game::LuaStackGuard guard(L);
    int status = game::loadScriptFile(L, path.c_str());
    // A file that does not compile leaves its message on the stack for the branch below to print;
    // an error while running is reported by the protected call itself.
    if (status == LUA_OK) status = game::pcallReporting(L, 0, 0);
    else std::printf("%s\n", game::luaErrorText(L));
}

// The table is built as Lua source and run. For the name T and the pair {"A", 1} the chunk starts
// "T = setmetatable({}, {__index = {A=1,},". Names are pasted in unquoted, so they must be valid
// Lua identifiers, and the base library must already be open for setmetatable. Numbers pass
// through the stream's default six significant digits: whole values up to 999999 arrive exactly.
bool defineReadOnlyTable(lua_State* L, const char* name, const ReadOnlyTableEntry* pairs) {
    if (!L || !name) return false;
    std::ostringstream text;
    text << name << " = setmetatable({}, {" << "__index = {";
    for (const ReadOnlyTableEntry* pair = pairs; pair && pair->name; ++pair) text << pair->name << "=" << pair->value << ",";
    // The visible table stays empty, so an ordinary assignment, even to a listed name, reaches
    // __newindex. The false __metatable makes getmetatable return false and setmetatable raise an
    // error.
    text << "},"
         << "__newindex = function(table, key, value) error(\"Attempt to modify read-only table\") end,"
         << "__metatable = false});";
    const std::string chunk = text.str();
    game::LuaStackGuard guard(L);
    int status = game::loadScriptChunk(L, chunk.data(), chunk.size(), chunk.c_str());
    if (status == LUA_OK) status = game::pcallBudgeted(L, 0, 0);
    if (status != LUA_OK) {
        std::fprintf(stderr, "%s\n", game::luaErrorText(L));
        return false;
    }
    return true;
}

int messageButtonCode(int buttonId) {
    switch (buttonId) {
    case 142: return 0;
    case 143: return 2;
    case 144: return 1;
    default: return buttonId;
    }
}

ScriptHost::ScriptHost(game::ScriptGame* game) : game(game) {
    game::registerScriptObject(this, game::ScriptObjectKind::ScriptHost);
}

ScriptHost::~ScriptHost() {
    for (const auto& [object, kind] : registeredObjects) game::unregisterScriptObject(object, kind);
    // The constructor registered the host itself, and the list above names it only if
    // registerBindings has run, so it is taken out here as well.
    game::unregisterScriptObject(this, game::ScriptObjectKind::ScriptHost);
}

lua_State* ScriptHost::state() const { return game ? game->currentScriptState() : nullptr; }

lua_State* ScriptHost::openState() { return luaL_newstate(); }

// Closing a state also ends its registry, and with it the function references held in the delegate
// lists.
void ScriptHost::closeState(lua_State* L) {
    if (L) lua_close(L);
}

void ScriptHost::initGlobalState(lua_State* L) {
    std::printf("Init global state ...\n");
    registerBindings(L);
    doFile(L, game::resourcePath() + "data/scripts/startup.lua");
    std::printf("\tOK!\n");
}

// A light userdata carries just the address: Lua neither owns nor collects the object, so it has
// to outlive its use by scripts.
void ScriptHost::registerGlobal(lua_State* L, const char* name, const void* object, game::ScriptObjectKind kind) {
    lua_pushlightuserdata(L, const_cast<void*>(object));
    lua_setglobal(L, name);
    rememberObject(object, kind);
}

void ScriptHost::rememberObject(const void* object, game::ScriptObjectKind kind) {
    if (!object) return;
    game::registerScriptObject(object, kind);
    // The kind is part of the comparison, so one address registered under two kinds gives two
    // entries, and the destructor unregisters both.
    const std::pair<const void*, game::ScriptObjectKind> entry(object, kind);
    // A state made again registers the same objects again; each is remembered once.
    for (const auto& known : registeredObjects)
        if (known == entry) return;
    registeredObjects.push_back(entry);
}

void ScriptHost::registerBindings(lua_State* L) {
    if (!L) {
        std::printf("NULL lua_state...\n");
        return;
    }
    using game::ScriptObjectKind;
    luaL_openlibs(L);
    game::registerBindingClasses(L);
    game::registerNamedIds(L);

    const game::ScriptGlobals objects = game ? game->scriptGlobals() : game::ScriptGlobals{};
    registerGlobal(L, "gGame", objects.game, ScriptObjectKind::Game);
    // Set directly instead of through registerGlobal, so this address is not entered in the
    // register of live objects.
    lua_pushlightuserdata(L, &utilsBlock);
    lua_setglobal(L, "gUtils");
    registerGlobal(L, "gGUI", objects.gui, ScriptObjectKind::GUI);
    registerGlobal(L, "gViewport", objects.viewport, ScriptObjectKind::Viewport);
    registerGlobal(L, "gParty", objects.party, ScriptObjectKind::Party);
    registerGlobal(L, "gVarStore", objects.variables, ScriptObjectKind::VarStore);
    registerGlobal(L, "gTownState", objects.town, ScriptObjectKind::Town);
    registerGlobal(L, "gQuestsManager", objects.quests, ScriptObjectKind::Quests);
    registerGlobal(L, "gWorld", objects.world, ScriptObjectKind::WorldInstance);
    registerGlobal(L, "gSymbols", objects.symbols, ScriptObjectKind::Symbols);
    registerGlobal(L, "gSpriteManager", objects.sprites, ScriptObjectKind::SpriteManager);
    registerGlobal(L, "gSoundManager", objects.sounds, ScriptObjectKind::SoundManager);
    registerGlobal(L, "gLuaHandler", this, ScriptObjectKind::ScriptHost);
    registerGlobal(L, "gTravelScreen", objects.travel, ScriptObjectKind::Travel);

    // Not a global, but reachable through LuaGame.getStatistics for as long as the game lives.
    rememberObject(objects.statistics, ScriptObjectKind::Statistics);
}

void ScriptHost::loadFile(const std::string& name) { doFile(state(), game::resourcePath() + "data/" + name); }

// No stack guard is used, because the results must survive the return. With asExpression, "1 + 2"
// is run as "return 1 + 2" and leaves 3 on the stack. A null chunk counts as empty text.
int ScriptHost::doString(const char* chunk, bool asExpression, lua_State* L) {
    if (!L) L = state();
    // Without a state there is no stack either, so this failure leaves no message to pop.
    if (!L) return LUA_ERRRUN;
    // Expressions of any length are accepted: the text is built without a fixed buffer.
    const std::string text = asExpression ? std::string("return ") + (chunk ? chunk : "") : std::string(chunk ? chunk : "");
    int status = game::loadScriptChunk(L, text.data(), text.size(), text.c_str());
    if (status != LUA_OK) return status;
    // The number of results is left open; a caller that needs it compares the stack top before and
    // after.
    return game::pcallBudgeted(L, 0, LUA_MULTRET);
}

// Call this while the state that made the references is still the current one: in a replacement
// state the same numbers could belong to other values. Without a state the entries are simply
// dropped.
void ScriptHost::clearDelegates() {
    lua_State* L = state();
    for (auto& list : delegates) {
        if (L)
            for (const DelegateCallback& entry : list) luaL_unref(L, LUA_REGISTRYINDEX, entry.functionRef);
        list.clear();
    }
}

// The host takes over the reference whether or not the list number is accepted, so the caller must
// not release it afterwards.
void ScriptHost::registerDelegateCallbacks(const void* owner, int list, int functionRef, int param) {
    if (list < 0 || list >= DELEGATE_LIST_COUNT) {
        std::printf("(ScriptHost) there is no delegate list %d\n", list);
        if (lua_State* L = state()) luaL_unref(L, LUA_REGISTRYINDEX, functionRef);
        return;
    }
    delegates[list].push_back({owner, functionRef, param});
}

void ScriptHost::unregisterDelegateCallbacks(const void* owner) {
    lua_State* L = state();
    for (int list = 0; list < DELEGATE_LIST_COUNT; ++list) {
        std::vector<DelegateCallback>& entries = delegates[list];
        for (size_t i = 0; i < entries.size();) {
            if (entries[i].owner != owner) {
                ++i;
                continue;
            }
            std::printf("Remove delegate %d for object %p\n", list, owner);
            if (L) luaL_unref(L, LUA_REGISTRYINDEX, entries[i].functionRef);
            // The index stays put after an erase because the next entry moves into the gap.
            // Removing A from [A, B, A] erases at 0, steps past B, then erases at 1 and leaves
            // [B].
            entries.erase(entries.begin() + static_cast<long>(i));
        }
    }
}

// `pushTable` must leave exactly one new value on the stack, the event table, which becomes the
// handler's single argument. It runs once per called handler, so changes one handler makes to its
// table do not reach the next.
template <class PushTable>
void ScriptHost::dispatch(int list, Filter filter, int eventNumber, PushTable pushTable) {
    lua_State* L = state();
    if (!L) return;
    game::LuaStackGuard guard(L);
    // The list is walked live: its length and the entry are read afresh at every step, since a
    // handler may add or remove handlers while it runs.
    for (size_t i = 0; i < delegates[list].size(); ++i) {
        // A copy, not a reference: a handler that registers another may make the vector
        // reallocate.
        const DelegateCallback entry = delegates[list][i];
        if (filter == Filter::ParamZero && entry.param != 0) continue;
        // A param of 0 accepts all events. Otherwise bit n admits event number n: with param 6
        // (bits 1 and 2), event 2 gives (6 >> 2) & 1 = 1 and is called, while event 0 gives 0 and
        // is skipped. Numbers outside 0-31 have no bit and are ruled out before the shift, which
        // would be undefined for them.
        if (filter == Filter::EventMask && entry.param != 0 &&
            (eventNumber < 0 || eventNumber > 31 || ((static_cast<uint32_t>(entry.param) >> eventNumber) & 1u) == 0))
            continue;
        // The function has to lie below its argument for the protected call, so it is pushed
        // before the table.
        lua_rawgeti(L, LUA_REGISTRYINDEX, entry.functionRef);
        if (list == DELEGATE_PARTY_MEMBER_CHANGED) std::printf("type type = %d\n", lua_type(L, -1));
        pushTable(L);
        if (game::pcallReporting(L, 1, 1) != LUA_OK) continue;
        const bool consumed = lua_toboolean(L, -1) != 0;
        // The result is dropped before the next handler, after its truth has been read, so a long
        // list does not pile up values.
        lua_settop(L, guard.top());
        if (consumed) break;
    }
}

void ScriptHost::dispatchButtonPressed(int windowId, int buttonId) {
    // Translated once, before the walk, so all handlers see the same code; 143, for instance,
    // reaches them as 2.
    const int button = messageButtonCode(buttonId);
    dispatch(DELEGATE_BUTTON_PRESSED, Filter::None, 0, [&](lua_State* L) {
        lua_createtable(L, 0, 2);
        game::luaSetFieldInt(L, "id", windowId);
        game::luaSetFieldInt(L, "button", button);
    });
}

void ScriptHost::dispatchSeasonChanged(int season, int year) {
    dispatch(DELEGATE_SEASON_CHANGED, Filter::ParamZero, 0, [&](lua_State* L) {
        lua_createtable(L, 0, 2);
        game::luaSetFieldInt(L, "year", year);
        game::luaSetFieldInt(L, "season", season);
    });
}

void ScriptHost::dispatchGuiEvent(const gui::Event& event) {
    dispatch(DELEGATE_GUI_EVENT, Filter::None, 0, [&](lua_State* L) { game::luaPushGuiEvent(L, event); });
}

void ScriptHost::dispatchSystemEvent(const sf::Event& event) {
    const int number = game::scriptEventTypeNumber(event.type);
    if (number < 0) return; // the second report of a wheel step; scripts see MouseWheelMoved
    // The number used for the mask test is the one luaPushSystemEvent stores as "type", so scripts
    // can build a mask from the type numbers they receive.
    dispatch(DELEGATE_SYSTEM_EVENT, Filter::EventMask, number, [&](lua_State* L) { game::luaPushSystemEvent(L, event); });
}

void ScriptHost::dispatchViewportAnimationFinished(int id) {
    dispatch(DELEGATE_VIEWPORT_ANIMATION_FINISHED, Filter::None, 0, [&](lua_State* L) {
        lua_createtable(L, 0, 1);
        game::luaSetFieldInt(L, "id", id);
    });
}

void ScriptHost::dispatchLocationDiscovered(const char* id, bool discovered) {
    dispatch(DELEGATE_LOCATION_DISCOVERED, Filter::ParamZero, 0, [&](lua_State* L) {
        lua_createtable(L, 0, 2);
        // A null id becomes an empty text, so handlers find a string in this field either way.
        game::luaSetFieldString(L, "id", id ? id : "");
        game::luaSetFieldBool(L, "discovered", discovered);
    });
}

void ScriptHost::dispatchPartyMoved(int prevX, int prevY, int newX, int newY) {
    dispatch(DELEGATE_PARTY_MOVED, Filter::ParamZero, 0, [&](lua_State* L) {
        lua_createtable(L, 0, 4);
        game::luaSetFieldInt(L, "prevX", prevX);
        game::luaSetFieldInt(L, "prevY", prevY);
        game::luaSetFieldInt(L, "newX", newX);
        game::luaSetFieldInt(L, "newY", newY);
    });
}

void ScriptHost::dispatchPartyMemberChanged(game::Player* member, bool added) {
    dispatch(DELEGATE_PARTY_MEMBER_CHANGED, Filter::ParamZero, 0, [&](lua_State* L) {
        lua_createtable(L, 0, 2);
        game::luaSetFieldBool(L, "added", added);
        // The handler receives a bare address and has to wrap it in LuaPlayer itself before
        // calling methods on it.
        game::luaSetFieldObject(L, "member", member, "LuaPlayer");
    });
}

namespace game {

void luaPushSystemEvent(lua_State* L, const sf::Event& event) {
    lua_createtable(L, 0, 2);
    const int number = scriptEventTypeNumber(event.type);
    luaSetFieldInt(L, "type", number);
    // sf::Event keeps its details in a union, so only the member that belongs to the event's type
    // may be read. Types without a case here yield a table with "type" alone.
    switch (number) {
    case SCRIPT_EVENT_KEY_PRESSED:
    case SCRIPT_EVENT_KEY_RELEASED:
        lua_createtable(L, 0, 5);
        luaSetFieldInt(L, "code", static_cast<int32_t>(event.key.code));
        luaSetFieldBool(L, "alt", event.key.alt);
        luaSetFieldBool(L, "control", event.key.control);
        luaSetFieldBool(L, "shift", event.key.shift);
        luaSetFieldBool(L, "system", event.key.system);
        // The inner table is on top and the event table just below it at -2; storing it pops it,
        // leaving the event table on top for the caller.
        lua_setfield(L, -2, "key");
        break;
    case SCRIPT_EVENT_MOUSE_BUTTON_PRESSED:
    case SCRIPT_EVENT_MOUSE_BUTTON_RELEASED:
        lua_createtable(L, 0, 3);
        luaSetFieldInt(L, "button", static_cast<int32_t>(event.mouseButton.button));
        luaSetFieldInt(L, "x", event.mouseButton.x);
        luaSetFieldInt(L, "y", event.mouseButton.y);
        lua_setfield(L, -2, "mouseButton");
        break;
    case SCRIPT_EVENT_MOUSE_MOVED:
        lua_createtable(L, 0, 2);
        luaSetFieldInt(L, "x", event.mouseMove.x);
        luaSetFieldInt(L, "y", event.mouseMove.y);
        lua_setfield(L, -2, "mouseMove");
        break;
    default: break;
    }
}

void luaPushGuiEvent(lua_State* L, const gui::Event& event) {
    lua_createtable(L, 0, 3);
    luaSetFieldInt(L, "type", event.type);
    luaSetFieldInt(L, "param1", event.param1);
    // Without a source the field stays absent and reads as nil, so a script can test it directly.
    if (event.source) luaSetFieldPointer(L, "source", event.source);
}

} // namespace game
