/*
 * Exposes the game's services and objects to Lua as small C++ classes, one class per wrapped type.
 * Except for LuaUtils, each derives from ObjectBinding, which ties a C++ type to a
 * ScriptObjectKind, and adds a class name and a table of member functions. Those functions share
 * one shape: they take the Lua state and return an int, by Lua convention the number of results
 * left on the stack. LuaClassBinding is then instantiated over each class, and the extern template
 * lines at the end leave that work to explicit instantiations in a source file. A new binding
 * therefore needs its class, its table definition, a kind, an extern line and the matching
 * instantiation.
 */
#pragma once
// Binding classes of the game's services and objects: each wraps one game object (or nothing,
// LuaUtils) and offers its script methods in a fixed table; the position in the table is the
// method's number, so the order is part of the script interface.
#include "script/LuaClassBinding.h"

// Forward declarations are enough here because the types are used only as template arguments. A
// source file that reaches into one of these objects must include its full definition itself.
class ScriptHost;
class SpriteManager;
class SoundManager;
class Viewport;
// This type lives in the global namespace, unlike game::Inventory. Moving the declaration into
// namespace game would name a different, unrelated type, and LuaInventoryItem would no longer
// match the real one.
struct InventoryItem;

namespace game {
// Keep the class or struct keyword in step with the real definition. The language accepts a
// mismatch, but some compilers warn about it, and Microsoft's encodes the keyword in symbol names,
// so it can end in link errors.
class Game;
class Party;
class VarStore;
class Inventory;
class Ship;
class Player;
struct SPlayerParameters;
class Town;
class Quests;
class WorldInstance;
class Symbols;
class Localization;
class Travel;
struct Statistics;
class Camp;
} // namespace game

// The two base arguments belong together: the C++ type wrapped and the kind that stands for it at
// run time. A copied class that keeps the old kind still compiles, so check both when adding a
// binding. The constructors are inherited, so a data member added here needs its own default
// initializer; no constructor in this class would set it.
class LuaGame : public ObjectBinding<game::Game, game::ScriptObjectKind::Game> {
public:
    // A literal of its own, not derived from the C++ class name, so renaming the class does not
    // change it.
    static constexpr const char* className = "LuaGame";
    // The array has no length here, so entries can be added without touching the header. Until the
    // definition has been seen its type is incomplete, and sizeof or a range-based for on it does
    // not compile. Add new entries at the end: with entries a, b, c, putting x after a moves b and
    // c up by one, and a caller holding b's old number reaches x instead.
    static const LuaMethod<LuaGame> methods[];

    using ObjectBinding<game::Game, game::ScriptObjectKind::Game>::ObjectBinding;

    // The order of these declarations has no effect on method numbers; only the table's order
    // counts. A method declared here but left out of the table has no number.
    int getDifficulty(lua_State* L);
    int getSeason(lua_State* L);
    int getState(lua_State* L);
    int readLocalizationFile(lua_State* L);
    int fillRect(lua_State* L);
    int drawSprite(lua_State* L);
    int endCurrentMiniGame(lua_State* L);
    int goIntoExplorationMode(lua_State* L);
    int exitExplorationMode(lua_State* L);
    int setViewportUserControllable(lua_State* L);
    int requestFullScreenUI(lua_State* L);
    int getStatistics(lua_State* L);
    int generateWorld(lua_State* L);
    int showCharacterCreation(lua_State* L);
    int getMode(lua_State* L);
    int isMouseButtonPressed(lua_State* L);
    int isKeyPressed(lua_State* L);
};

// The binding's name differs from both the wrapped type, ScriptHost, and its kind. Search for all
// three when tracing a call from script to C++.
class LuaHandler : public ObjectBinding<ScriptHost, game::ScriptObjectKind::ScriptHost> {
public:
    static constexpr const char* className = "LuaHandler";
    static const LuaMethod<LuaHandler> methods[];

    using ObjectBinding<ScriptHost, game::ScriptObjectKind::ScriptHost>::ObjectBinding;

    int registerDelegateCallbacks(lua_State* L);
    int unregisterDelegateCallbacks(lua_State* L);
    int loadFiles(lua_State* L);
    int loadFile(lua_State* L);
    int loadDirectory(lua_State* L);
};

// Wraps nothing: utility functions. Its constructor ignores its argument.
class LuaUtils {
public:
    static constexpr const char* className = "LuaUtils";
    static const LuaMethod<LuaUtils> methods[];

    // With no ObjectBinding base there is no object to fetch from the Lua state. The parameter
    // stays so that this class can be constructed from a lua_State pointer like LuaParty.
    explicit LuaUtils(lua_State*) {}
    // There is no wrapped object that could go away, so the answer does not depend on the
    // argument: isLive(0) and isLive(7) both give true.
    bool isLive(int) const { return true; }
    // Null here means that nothing is wrapped, not that an object was lost. Two LuaUtils instances
    // also give equal addresses, so the address cannot tell them apart.
    const void* wrappedAddress() const { return nullptr; }

    // These work without any wrapped object, so whatever game state they need has to come from the
    // Lua arguments or from elsewhere in the program, not from this instance.
    int calculateHash(lua_State* L);
    int hash(lua_State* L);
    int scale(lua_State* L);
    int unscale(lua_State* L);
    int scaleFactor(lua_State* L);
    int translate(lua_State* L);
    int createInventoryItem(lua_State* L);
};

class LuaSpriteManager : public ObjectBinding<SpriteManager, game::ScriptObjectKind::SpriteManager> {
public:
    static constexpr const char* className = "LuaSpriteManager";
    static const LuaMethod<LuaSpriteManager> methods[];

    using ObjectBinding<SpriteManager, game::ScriptObjectKind::SpriteManager>::ObjectBinding;

    int getSprite(lua_State* L);
};

class LuaSoundManager : public ObjectBinding<SoundManager, game::ScriptObjectKind::SoundManager> {
public:
    static constexpr const char* className = "LuaSoundManager";
    static const LuaMethod<LuaSoundManager> methods[];

    using ObjectBinding<SoundManager, game::ScriptObjectKind::SoundManager>::ObjectBinding;

    int sfxEnabled(lua_State* L);
    int getSound(lua_State* L);
    int playSound(lua_State* L);
};

// A sound slot of the sound manager; its record type belongs to the sound manager.
class LuaSound : public ObjectBinding<void, game::ScriptObjectKind::Sound> {
public:
    // The wrapped type is void, so the compiler cannot check what the pointer refers to. The Sound
    // kind is the only thing in the base arguments that marks it as a sound slot.
    static constexpr const char* className = "LuaSound";
    static const LuaMethod<LuaSound> methods[];

    using ObjectBinding<void, game::ScriptObjectKind::Sound>::ObjectBinding;

    // Members of the record cannot be reached through a void pointer. A method here has to cast to
    // the sound manager's record type or hand the pointer to code that knows it.
    int instance(lua_State* L);
    int play(lua_State* L);
    int stop(lua_State* L);
    int pause(lua_State* L);
};

class LuaViewport : public ObjectBinding<Viewport, game::ScriptObjectKind::Viewport> {
public:
    static constexpr const char* className = "LuaViewport";
    static const LuaMethod<LuaViewport> methods[];

    using ObjectBinding<Viewport, game::ScriptObjectKind::Viewport>::ObjectBinding;

    int getRect(lua_State* L);
    int getPosition(lua_State* L);
    int setPosition(lua_State* L);
    int animateMoveTo(lua_State* L);
};

class LuaParty : public ObjectBinding<game::Party, game::ScriptObjectKind::Party> {
public:
    static constexpr const char* className = "LuaParty";
    static const LuaMethod<LuaParty> methods[];

    // Declared here instead of inheriting the base constructors as the other ObjectBinding classes
    // do. Other constructors the base may have are therefore not offered, and apart from copies a
    // LuaParty is built from a Lua state alone. Being explicit, it also keeps a lua_State pointer
    // from turning silently into a LuaParty.
    explicit LuaParty(lua_State* L);

    int getVesselCount(lua_State* L);
    int getMemberCount(lua_State* L);
    int getSelectedPlayer(lua_State* L);
    int getPlayer(lua_State* L);
    int createShip(lua_State* L);
    int getVessel(lua_State* L);
    int countResource(lua_State* L);
    int removeResource(lua_State* L);
    int getTreasure(lua_State* L);
    int getReputation(lua_State* L);
    int increaseTreasure(lua_State* L);
    int decreaseTreasure(lua_State* L);
    int increaseReputation(lua_State* L);
    int decreaseReputation(lua_State* L);
    int clear(lua_State* L);
    int dismissMember(lua_State* L);
    int enableCampfire(lua_State* L);
};

class LuaVarStore : public ObjectBinding<game::VarStore, game::ScriptObjectKind::VarStore> {
public:
    static constexpr const char* className = "LuaVarStore";
    static const LuaMethod<LuaVarStore> methods[];

    using ObjectBinding<game::VarStore, game::ScriptObjectKind::VarStore>::ObjectBinding;

    // The value type is part of the name because all methods share one signature, which leaves C++
    // nothing to overload on. Supporting another type takes a new getter and setter here plus two
    // table entries.
    int getBool(lua_State* L);
    int getInt(lua_State* L);
    int getDouble(lua_State* L);
    int getString(lua_State* L);
    int setBool(lua_State* L);
    int setInt(lua_State* L);
    int setDouble(lua_State* L);
    int setString(lua_State* L);
};

class LuaInventory : public ObjectBinding<game::Inventory, game::ScriptObjectKind::Inventory> {
public:
    static constexpr const char* className = "LuaInventory";
    static const LuaMethod<LuaInventory> methods[];

    using ObjectBinding<game::Inventory, game::ScriptObjectKind::Inventory>::ObjectBinding;

    int instance(lua_State* L);
    int addItem(lua_State* L);
    int countItemOfType(lua_State* L);
    int getItemOfType(lua_State* L);
    int getItemsWithCategory(lua_State* L);
    int countItems(lua_State* L);
    int getItemAtIndex(lua_State* L);
};

// Wraps the global InventoryItem, not a type from namespace game, which is why the base argument
// carries no game prefix.
class LuaInventoryItem : public ObjectBinding<InventoryItem, game::ScriptObjectKind::InventoryItem> {
public:
    static constexpr const char* className = "LuaInventoryItem";
    static const LuaMethod<LuaInventoryItem> methods[];

    using ObjectBinding<InventoryItem, game::ScriptObjectKind::InventoryItem>::ObjectBinding;

    int instance(lua_State* L);
    int type(lua_State* L);
    int condition(lua_State* L);
    int param1(lua_State* L);
    int param2(lua_State* L);
    int param3(lua_State* L);
    int param4(lua_State* L);
};

class LuaShip : public ObjectBinding<game::Ship, game::ScriptObjectKind::Ship> {
public:
    static constexpr const char* className = "LuaShip";
    static const LuaMethod<LuaShip> methods[];

    using ObjectBinding<game::Ship, game::ScriptObjectKind::Ship>::ObjectBinding;

    // Several bindings declare a method called instance. Each is a separate function listed
    // through its own class's LuaMethod type, so changing this one leaves those of LuaSound,
    // LuaInventory, LuaInventoryItem, LuaPlayer and LuaMapObjCamp as they are.
    int instance(lua_State* L);
    int setStateFlag(lua_State* L);
    int checkStateFlag(lua_State* L);
    int embark(lua_State* L);
    int getInventory(lua_State* L);
};

class LuaPlayer : public ObjectBinding<game::Player, game::ScriptObjectKind::Player> {
public:
    static constexpr const char* className = "LuaPlayer";
    static const LuaMethod<LuaPlayer> methods[];

    using ObjectBinding<game::Player, game::ScriptObjectKind::Player>::ObjectBinding;

    int instance(lua_State* L);
    int getParams(lua_State* L);
    int isInCamp(lua_State* L);
    int isOnShip(lua_State* L);
    int levelUpSkill(lua_State* L);
    int decreaseEnergy(lua_State* L);
};

// A player and its parameters are separate bindings with separate kinds, so the one cannot be used
// in place of the other: this class wraps SPlayerParameters, not game::Player.
class LuaPlayerParams : public ObjectBinding<game::SPlayerParameters, game::ScriptObjectKind::PlayerParams> {
public:
    static constexpr const char* className = "LuaPlayerParams";
    static const LuaMethod<LuaPlayerParams> methods[];

    using ObjectBinding<game::SPlayerParameters, game::ScriptObjectKind::PlayerParams>::ObjectBinding;

    int health(lua_State* L);
    int energy(lua_State* L);
    int maxHealth(lua_State* L);
    int maxEnergy(lua_State* L);
    int hunger(lua_State* L);
    int thirst(lua_State* L);
    int xp(lua_State* L);
    int profession(lua_State* L);
    int vesselID(lua_State* L);
    int campID(lua_State* L);
    int markersCount(lua_State* L);
    int hasSkill(lua_State* L);
    int hasSkillAvailable(lua_State* L);
    int getAttribute(lua_State* L);
    int name(lua_State* L);
};

// The name says TownState, but the wrapped type is game::Town and the kind is Town.
class LuaTownState : public ObjectBinding<game::Town, game::ScriptObjectKind::Town> {
public:
    static constexpr const char* className = "LuaTownState";
    static const LuaMethod<LuaTownState> methods[];

    using ObjectBinding<game::Town, game::ScriptObjectKind::Town>::ObjectBinding;

    int countSupplyTypeTotal(lua_State* L);
    int countSupplyCategoryTotal(lua_State* L);
    int unlockLocation(lua_State* L);
    int isLocationAvailable(lua_State* L);
    int getTownIndex(lua_State* L);
    int setTownIndex(lua_State* L);
    int getSupplies(lua_State* L);
    int showScheduleAndCharterWindow(lua_State* L);
    int showShipwrightWindow(lua_State* L);
    int showDocksWindow(lua_State* L);
    int showPartyWindow(lua_State* L);
    int showHireWindow(lua_State* L);
    int showTownChatWindow(lua_State* L);
    int showShipConstructionCompleteWindow(lua_State* L);
};

class LuaQuests : public ObjectBinding<game::Quests, game::ScriptObjectKind::Quests> {
public:
    static constexpr const char* className = "LuaQuests";
    static const LuaMethod<LuaQuests> methods[];

    using ObjectBinding<game::Quests, game::ScriptObjectKind::Quests>::ObjectBinding;

    int loadQuests(lua_State* L);
    int loadSources(lua_State* L);
};

class LuaWorldInstance : public ObjectBinding<game::WorldInstance, game::ScriptObjectKind::WorldInstance> {
public:
    static constexpr const char* className = "LuaWorldInstance";
    static const LuaMethod<LuaWorldInstance> methods[];

    using ObjectBinding<game::WorldInstance, game::ScriptObjectKind::WorldInstance>::ObjectBinding;

    int pinWidgetToPosition(lua_State* L);
    int clearPinnedWidgets(lua_State* L);
    int staticObjectForID(lua_State* L);
    int getGenerationArguments(lua_State* L);
    int addPOI(lua_State* L);
    int deletePOI(lua_State* L);
    int getPOI(lua_State* L);
    int getPOICount(lua_State* L);
    int beginEditing(lua_State* L);
    int endEditing(lua_State* L);
    int clearTile(lua_State* L);
    int placeObject(lua_State* L);
    int getDiscoveredPercentString(lua_State* L);
    int getPlayerCampsite(lua_State* L);
};

class LuaSymbols : public ObjectBinding<game::Symbols, game::ScriptObjectKind::Symbols> {
public:
    static constexpr const char* className = "LuaSymbols";
    static const LuaMethod<LuaSymbols> methods[];

    using ObjectBinding<game::Symbols, game::ScriptObjectKind::Symbols>::ObjectBinding;

    int spriteIndexForSymbol(lua_State* L);
    int countDiscoveredSymbols(lua_State* L);
    int getDiscoveredSymbol(lua_State* L);
    int definitionForSymbol(lua_State* L);
    int defineSymbol(lua_State* L);
};

class LuaLocalization : public ObjectBinding<game::Localization, game::ScriptObjectKind::Localization> {
public:
    static constexpr const char* className = "LuaLocalization";
    static const LuaMethod<LuaLocalization> methods[];

    using ObjectBinding<game::Localization, game::ScriptObjectKind::Localization>::ObjectBinding;

    int getTranslation(lua_State* L);
};

// Wraps game::Travel under the kind Travel; the Screen suffix exists only in the binding's name.
class LuaTravelScreen : public ObjectBinding<game::Travel, game::ScriptObjectKind::Travel> {
public:
    static constexpr const char* className = "LuaTravelScreen";
    static const LuaMethod<LuaTravelScreen> methods[];

    using ObjectBinding<game::Travel, game::ScriptObjectKind::Travel>::ObjectBinding;

    int setDepartureId(lua_State* L);
    int setDestinationId(lua_State* L);
    int setTravelCost(lua_State* L);
    int setDestinationName(lua_State* L);
    int getDepartureId(lua_State* L);
    int getDestinationId(lua_State* L);
    int onComplete(lua_State* L);
};

class LuaStatistics : public ObjectBinding<game::Statistics, game::ScriptObjectKind::Statistics> {
public:
    static constexpr const char* className = "LuaStatistics";
    static const LuaMethod<LuaStatistics> methods[];

    using ObjectBinding<game::Statistics, game::ScriptObjectKind::Statistics>::ObjectBinding;

    // Each variable has its own getter and setter instead of an index argument, so a fourth one
    // would need two more methods and two more table entries.
    int getVar1(lua_State* L);
    int getVar2(lua_State* L);
    int getVar3(lua_State* L);
    int setVar1(lua_State* L);
    int setVar2(lua_State* L);
    int setVar3(lua_State* L);
};

// Wraps game::Camp under the kind Camp. The MapObj part of the name appears in neither, so a
// search for it finds only the binding.
class LuaMapObjCamp : public ObjectBinding<game::Camp, game::ScriptObjectKind::Camp> {
public:
    static constexpr const char* className = "LuaMapObjCamp";
    static const LuaMethod<LuaMapObjCamp> methods[];

    using ObjectBinding<game::Camp, game::ScriptObjectKind::Camp>::ObjectBinding;

    int instance(lua_State* L);
    int getInventory(lua_State* L);
    int buildHousing(lua_State* L);
    int startCooking(lua_State* L);
    int hasFire(lua_State* L);
};

// These lines stop files that include the header from instantiating the non-inline members of each
// binding themselves. Exactly one source file must hold the matching definition, the same line
// without extern; if it is absent, uses of those members fail at link time, not at compile time.
// That file is also where the method tables can be complete. The list follows the order of the
// classes above, which makes a forgotten entry easy to spot.
extern template class LuaClassBinding<LuaGame>;
extern template class LuaClassBinding<LuaHandler>;
// LuaUtils goes through the same template although it lacks the ObjectBinding base, so
// LuaClassBinding cannot be changed to require that base without changing LuaUtils too.
extern template class LuaClassBinding<LuaUtils>;
extern template class LuaClassBinding<LuaSpriteManager>;
extern template class LuaClassBinding<LuaSoundManager>;
extern template class LuaClassBinding<LuaSound>;
extern template class LuaClassBinding<LuaViewport>;
extern template class LuaClassBinding<LuaParty>;
extern template class LuaClassBinding<LuaVarStore>;
extern template class LuaClassBinding<LuaInventory>;
extern template class LuaClassBinding<LuaInventoryItem>;
extern template class LuaClassBinding<LuaShip>;
extern template class LuaClassBinding<LuaPlayer>;
extern template class LuaClassBinding<LuaPlayerParams>;
extern template class LuaClassBinding<LuaTownState>;
extern template class LuaClassBinding<LuaQuests>;
extern template class LuaClassBinding<LuaWorldInstance>;
extern template class LuaClassBinding<LuaSymbols>;
extern template class LuaClassBinding<LuaLocalization>;
extern template class LuaClassBinding<LuaTravelScreen>;
extern template class LuaClassBinding<LuaStatistics>;
extern template class LuaClassBinding<LuaMapObjCamp>;
