#pragma once
// The registry of game objects that scripts may reach. Scripts hold plain pointers (light
// userdata) that can outlive their objects or be wrapped in the wrong binding class; every
// binding method asks this registry first, so a stale or mistyped pointer becomes a script
// error instead of a crash.
//
// An object that scripts can reach registers itself when it is built and unregisters when it
// goes (ScriptObjectRegistration does both). One address may carry several kinds (an object
// and a record at its start); a widget carries its gui::WidgetType code as the subtype.
#include <cstdint>

namespace game {

enum class ScriptObjectKind : uint8_t {
    Game,
    ScriptHost,
    GUI,
    SpriteManager,
    SoundManager,
    Sound,
    Viewport,
    Party,
    VarStore,
    Inventory,
    InventoryItem,
    Ship,
    Player,
    PlayerParams,
    Town,
    Quests,
    WorldInstance,
    Symbols,
    Localization,
    Travel,
    Statistics,
    Widget, // subtype: the gui::WidgetType code
    ListDataSource,
    ListDataItem,
    Camp,
};

// Adds the object, or updates the subtype when it is already registered with that kind.
// A null object is never registered.
void registerScriptObject(const void* object, ScriptObjectKind kind, int subtype = 0);
void unregisterScriptObject(const void* object, ScriptObjectKind kind);
// Removes every kind registered at that address.
void unregisterScriptObject(const void* object);

bool isScriptObjectLive(const void* object, ScriptObjectKind kind);
// True and the subtype when the object is live with that kind.
bool scriptObjectSubtype(const void* object, ScriptObjectKind kind, int& subtype);
// Number of registered (address, kind) entries; for tests and diagnostics.
int countScriptObjects();

// Registers an object for its lifetime. Make it the last member of the object, so that it
// unregisters before anything else of the object is torn down.
//
// A copy (the owner copied or moved, an item moving inside a growing vector) registers the new
// owner, which sits at the same distance before the copy as the original owner before the
// original; assigning keeps each owner's own registration. So value types held in containers
// can carry one too.
class ScriptObjectRegistration {
public:
    ScriptObjectRegistration(const void* object, ScriptObjectKind kind, int subtype = 0);
    ScriptObjectRegistration(const ScriptObjectRegistration& other);
    ~ScriptObjectRegistration();
    ScriptObjectRegistration& operator=(const ScriptObjectRegistration&) { return *this; }

    // A subclass constructor that changes the type code updates the registered subtype.
    void setSubtype(int subtype);

private:
    const void* object;
    ScriptObjectKind kind;
    int subtype;
};

} // namespace game
