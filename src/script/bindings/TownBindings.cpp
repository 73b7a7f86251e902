// The town, the travel screen and the quests. Their game objects are not built yet, so every
// method reports itself unavailable.
#include "script/bindings/TownBindings.h"

#include <lua.hpp>

int LuaTownState::countSupplyTypeTotal(lua_State* L) { return luaMethodNotAvailable(className, "countSupplyTypeTotal"); }
int LuaTownState::countSupplyCategoryTotal(lua_State* L) { return luaMethodNotAvailable(className, "countSupplyCategoryTotal"); }
int LuaTownState::unlockLocation(lua_State* L) { return luaMethodNotAvailable(className, "unlockLocation"); }
int LuaTownState::isLocationAvailable(lua_State* L) { return luaMethodNotAvailable(className, "isLocationAvailable"); }
int LuaTownState::getTownIndex(lua_State* L) { return luaMethodNotAvailable(className, "getTownIndex"); }
int LuaTownState::setTownIndex(lua_State* L) { return luaMethodNotAvailable(className, "setTownIndex"); }
int LuaTownState::getSupplies(lua_State* L) { return luaMethodNotAvailable(className, "getSupplies"); }
int LuaTownState::showScheduleAndCharterWindow(lua_State* L) { return luaMethodNotAvailable(className, "showScheduleAndCharterWindow"); }
int LuaTownState::showShipwrightWindow(lua_State* L) { return luaMethodNotAvailable(className, "showShipwrightWindow"); }
int LuaTownState::showDocksWindow(lua_State* L) { return luaMethodNotAvailable(className, "showDocksWindow"); }
int LuaTownState::showPartyWindow(lua_State* L) { return luaMethodNotAvailable(className, "showPartyWindow"); }
int LuaTownState::showHireWindow(lua_State* L) { return luaMethodNotAvailable(className, "showHireWindow"); }
int LuaTownState::showTownChatWindow(lua_State* L) { return luaMethodNotAvailable(className, "showTownChatWindow"); }
int LuaTownState::showShipConstructionCompleteWindow(lua_State* L) { return luaMethodNotAvailable(className, "showShipConstructionCompleteWindow"); }

const LuaMethod<LuaTownState> LuaTownState::methods[] = {
    {"countSupplyTypeTotal", &LuaTownState::countSupplyTypeTotal},
    {"countSupplyCategoryTotal", &LuaTownState::countSupplyCategoryTotal},
    {"unlockLocation", &LuaTownState::unlockLocation},
    {"isLocationAvailable", &LuaTownState::isLocationAvailable},
    {"getTownIndex", &LuaTownState::getTownIndex},
    {"setTownIndex", &LuaTownState::setTownIndex},
    {"getSupplies", &LuaTownState::getSupplies},
    {"showScheduleAndCharterWindow", &LuaTownState::showScheduleAndCharterWindow},
    {"showShipwrightWindow", &LuaTownState::showShipwrightWindow},
    {"showDocksWindow", &LuaTownState::showDocksWindow},
    {"showPartyWindow", &LuaTownState::showPartyWindow},
    {"showHireWindow", &LuaTownState::showHireWindow},
    {"showTownChatWindow", &LuaTownState::showTownChatWindow},
    {"showShipConstructionCompleteWindow", &LuaTownState::showShipConstructionCompleteWindow},
    {nullptr, nullptr},
};

int LuaTravelScreen::setDepartureId(lua_State* L) { return luaMethodNotAvailable(className, "setDepartureId"); }
int LuaTravelScreen::setDestinationId(lua_State* L) { return luaMethodNotAvailable(className, "setDestinationId"); }
int LuaTravelScreen::setTravelCost(lua_State* L) { return luaMethodNotAvailable(className, "setTravelCost"); }
int LuaTravelScreen::setDestinationName(lua_State* L) { return luaMethodNotAvailable(className, "setDestinationName"); }
int LuaTravelScreen::getDepartureId(lua_State* L) { return luaMethodNotAvailable(className, "getDepartureId"); }
int LuaTravelScreen::getDestinationId(lua_State* L) { return luaMethodNotAvailable(className, "getDestinationId"); }
int LuaTravelScreen::onComplete(lua_State* L) { return luaMethodNotAvailable(className, "onComplete"); }

const LuaMethod<LuaTravelScreen> LuaTravelScreen::methods[] = {
    {"setDepartureId", &LuaTravelScreen::setDepartureId},
    {"setDestinationId", &LuaTravelScreen::setDestinationId},
    {"setTravelCost", &LuaTravelScreen::setTravelCost},
    {"setDestinationName", &LuaTravelScreen::setDestinationName},
    {"getDepartureId", &LuaTravelScreen::getDepartureId},
    {"getDestinationId", &LuaTravelScreen::getDestinationId},
    {"onComplete", &LuaTravelScreen::onComplete},
    {nullptr, nullptr},
};

int LuaQuests::loadQuests(lua_State* L) { return luaMethodNotAvailable(className, "loadQuests"); }
int LuaQuests::loadSources(lua_State* L) { return luaMethodNotAvailable(className, "loadSources"); }

const LuaMethod<LuaQuests> LuaQuests::methods[] = {
    {"loadQuests", &LuaQuests::loadQuests},
    {"loadSources", &LuaQuests::loadSources},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaTownState>;
template class LuaClassBinding<LuaTravelScreen>;
template class LuaClassBinding<LuaQuests>;
