/*
 * Ties three game classes to Lua, each through an ObjectBinding that names the class and its
 * script object kind. A class's method table pairs script names with members that run on the
 * wrapped object.
 */
#pragma once
// The town, the travel screen and the quests as scripts see them (gTownState, gTravelScreen,
// gQuestsManager).
#include <string>

#include "script/LuaClassBinding.h"

namespace game {
// Declarations are enough here: the types serve only as template arguments and in member pointers.
class Town;
class Travel;
class Quests;
} // namespace game

class LuaTownState : public ObjectBinding<game::Town, game::ScriptObjectKind::Town> {
public:
    static constexpr const char* className = "LuaTownState";
    // The array bound is left open, so code that sees only this header cannot take the table's
    // length.
    static const LuaMethod<LuaTownState> methods[];

    using ObjectBinding::ObjectBinding;

    int countSupplyTypeTotal(lua_State* L);
    int countSupplyCategoryTotal(lua_State* L);
    int unlockLocation(lua_State* L);
    int isLocationAvailable(lua_State* L);
    int getTownIndex(lua_State* L);
    int setTownIndex(lua_State* L);
    int getSupplies(lua_State* L);
    int showPartyWindow(lua_State* L);
    int showHireWindow(lua_State* L);
    int showTownChatWindow(lua_State* L);
    int showScheduleAndCharterWindow(lua_State* L);
    int showShipwrightWindow(lua_State* L);
    int showDocksWindow(lua_State* L);
    int showShipConstructionCompleteWindow(lua_State* L);

private:
    // `window` selects the town member to run; only one without parameters or result fits.
    int showInTown(lua_State* L, void (game::Town::*window)());

};

class LuaTravelScreen : public ObjectBinding<game::Travel, game::ScriptObjectKind::Travel> {
public:
    static constexpr const char* className = "LuaTravelScreen";
    static const LuaMethod<LuaTravelScreen> methods[];

    using ObjectBinding::ObjectBinding;

    int setDepartureId(lua_State* L);
    int setDestinationId(lua_State* L);
    int setTravelCost(lua_State* L);
    int setDestinationName(lua_State* L);
    int getDepartureId(lua_State* L);
    int getDestinationId(lua_State* L);
    int onComplete(lua_State* L);

};

class LuaQuests : public ObjectBinding<game::Quests, game::ScriptObjectKind::Quests> {
public:
    static constexpr const char* className = "LuaQuests";
    static const LuaMethod<LuaQuests> methods[];

    using ObjectBinding::ObjectBinding;

    int loadQuests(lua_State* L);
    int loadSources(lua_State* L);

private:
    // `load` selects the quests member to run, which must take a single string.
    int loadEach(lua_State* L, void (game::Quests::*load)(const std::string&));
};

// Stops including files from instantiating these templates implicitly; one source file must
// instantiate them explicitly, or linking can fail.
extern template class LuaClassBinding<LuaTownState>;
extern template class LuaClassBinding<LuaTravelScreen>;
extern template class LuaClassBinding<LuaQuests>;
