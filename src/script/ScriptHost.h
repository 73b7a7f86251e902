#pragma once
// The script host: it prepares a new Lua state (standard libraries, the binding classes, the
// globals, the start-up script), runs script files and chunks in protected mode, and carries
// game events to script handlers through nine delegate lists. It never caches a Lua state: every
// operation that takes none uses the game's current one.
#include <cstdint>
#include <string>
#include <vector>

// The protected calls the host and the bindings make; it also declares lua_State, sf::Event
// and gui::Event.
#include "script/LuaCalls.h"

namespace game {
class Player;
class ScriptGame;
enum class ScriptObjectKind : uint8_t;
} // namespace game

// The nine lists of script handlers.
enum DelegateList {
    DELEGATE_BUTTON_PRESSED = 0,            // {id, button}; param ignored
    DELEGATE_SEASON_CHANGED = 1,            // {year, season}; only param 0 is called
    DELEGATE_UNUSED = 2,                    // never raised
    DELEGATE_GUI_EVENT = 3,                 // {type, param1, source}; param ignored
    DELEGATE_SYSTEM_EVENT = 4,              // {type, key | mouseButton | mouseMove}; param = event-type mask
    DELEGATE_VIEWPORT_ANIMATION_FINISHED = 5, // {id}; param ignored
    DELEGATE_LOCATION_DISCOVERED = 6,       // {id, discovered}; only param 0 is called
    DELEGATE_PARTY_MOVED = 7,               // {prevX, prevY, newX, newY}; only param 0 is called
    DELEGATE_PARTY_MEMBER_CHANGED = 8,      // {added, member}; only param 0 is called
    DELEGATE_LIST_COUNT = 9,
};

// One script handler: who registered it (compared only, never dereferenced), the registry
// reference of the function, and the list's filter value.
struct DelegateCallback {
    const void* owner;
    int functionRef;
    int param;
};

// One {name, number} pair of a read-only table; a list of them ends with a null name.
struct ReadOnlyTableEntry {
    const char* name;
    double value;
};

// Loads and runs one script file in protected mode; a failure prints the script library's
// message as one line. The stack is left as it was.
void doFile(lua_State* L, const std::string& path);

// Defines the global table `name` whose reads come from the pairs and whose every assignment
// raises "Attempt to modify read-only table". A failure goes to standard error; false then.
bool defineReadOnlyTable(lua_State* L, const char* name, const ReadOnlyTableEntry* pairs);

// The code a message window's button passes to scripts: 0 for 142 (dismiss / okay), 2 for 143
// (yes), 1 for 144 (no); any other button id unchanged.
int messageButtonCode(int buttonId);

class ScriptHost {
public:
    // The game it serves (null: a host without a game, whose globals are all nil).
    explicit ScriptHost(game::ScriptGame* game);
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // A new, empty script state, and the end of one (null is ignored). The game owns its state
    // through these, so only the script layer touches the script library.
    static lua_State* openState();
    static void closeState(lua_State* L);

    // Prints "Init global state ...", registers the bindings, runs data/scripts/startup.lua and
    // prints "\tOK!" whether or not the script ran.
    void initGlobalState(lua_State* L);
    // Standard libraries, the 36 binding classes and the 14 globals.
    void registerBindings(lua_State* L);
    // Runs resourcePath() + "data/" + name on the game's current state.
    void loadFile(const std::string& name);
    // Runs a chunk ("return " + chunk with asExpression) on the given state or, when null, the
    // game's current one. Returns the script library's status; on success the results stay on
    // the stack, on failure the error message does: the caller pops them.
    int doString(const char* chunk, bool asExpression, lua_State* L = nullptr);

    // Releases every handler's reference and empties all lists.
    void clearDelegates();
    // Appends a handler. A list number outside 0-8 is refused and its reference released.
    void registerDelegateCallbacks(const void* owner, int list, int functionRef, int param);
    // Removes (and releases) every handler of the owner from all lists, printing one line each.
    void unregisterDelegateCallbacks(const void* owner);

    // The dispatchers: each calls its list's handlers in order with a fresh event table until
    // one returns a true value. A handler may register or unregister handlers while it runs.
    void dispatchButtonPressed(int windowId, int buttonId);
    void dispatchSeasonChanged(int season, int year);
    void dispatchGuiEvent(const gui::Event& event);
    void dispatchSystemEvent(const sf::Event& event);
    void dispatchViewportAnimationFinished(int id);
    // The point of interest's id text and whether it had been discovered before this sighting.
    void dispatchLocationDiscovered(const char* id, bool discovered);
    void dispatchPartyMoved(int prevX, int prevY, int newX, int newY);
    void dispatchPartyMemberChanged(game::Player* member, bool added);

    game::ScriptGame* game;
    std::vector<DelegateCallback> delegates[DELEGATE_LIST_COUNT];

private:
    enum class Filter { None, ParamZero, EventMask };

    lua_State* state() const;
    template <class PushTable>
    void dispatch(int list, Filter filter, int eventNumber, PushTable pushTable);
    void registerGlobal(lua_State* L, const char* name, const void* object, game::ScriptObjectKind kind);
    // Registers the object as reachable from scripts until this host goes.
    void rememberObject(const void* object, game::ScriptObjectKind kind);

    // What gUtils points to: a placeholder owned by the host, so nothing leaks per registration.
    int32_t utilsBlock = 0;
    // Objects this host registered as reachable from scripts; unregistered when it goes.
    std::vector<std::pair<const void*, game::ScriptObjectKind>> registeredObjects;
};

namespace game {

// The event tables handed to script handlers (delegate lists 4 and 3, and the scripted states).
void luaPushSystemEvent(lua_State* L, const sf::Event& event);
void luaPushGuiEvent(lua_State* L, const gui::Event& event);

// Registers the 36 binding classes in their fixed order.
void registerBindingClasses(lua_State* L);
// Sets the tables of ids the game and the scripts share (GuiId, TownCamera).
void registerNamedIds(lua_State* L);
// Tells the same ids on standard output, one line each ("Named id GuiId.YES = 143"): whoever
// drives the game from outside finds the widgets by the ids the scripts use.
void printNamedIds();

} // namespace game
