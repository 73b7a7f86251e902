// The town, the travel screen and the quests.
#include "bindings/TownBindings.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "map/items/Inventory.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"
#include "towns/Town.h"
#include "story/Quests.h"
#include "towns/harbour/Travel.h"

using namespace game;

// town.countSupplyTypeTotal({primary = type, secondary = subtype}) or (type) -> integer: the
// goods kept in the current town plus every vessel's cargo.
int LuaTownState::countSupplyTypeTotal(lua_State* L) {
    int32_t code = 0;
    if (lua_istable(L, 1)) {
        const int table = luaTable::parameters(L, 1);
        luaTable::forEach(L, table, [&](const char* key) {
            const int32_t value = luaTable::value<int32_t>(L, -1, 0) & 0xFF;
            if (std::strcmp(key, "primary") == 0) code = (code & 0xFF00) | value;
            else if (std::strcmp(key, "secondary") == 0) code = (code & 0x00FF) | value << 8;
        });
    } else {
        code = luaArg::integer(L, 1, "type") & 0xFF;
    }
    return luaPushInt(L, object->countSupplyTypeTotal(code));
}

// town.countSupplyCategoryTotal(mask) -> integer
int LuaTownState::countSupplyCategoryTotal(lua_State* L) {
    return luaPushInt(L, object->countSupplyCategoryTotal(luaArg::integer(L, 1, "category")));
}

// town.unlockLocation(bits): announced once per town; nothing between towns.
int LuaTownState::unlockLocation(lua_State* L) {
    object->unlockLocation(uint32_t(luaArg::integer(L, 1, "location")));
    return 0;
}

// town.isLocationAvailable(bits) -> bool; false between towns.
int LuaTownState::isLocationAvailable(lua_State* L) {
    return luaPushBool(L, object->isLocationAvailable(uint32_t(luaArg::integer(L, 1, "location"))));
}

// town.getTownIndex() -> 0-2, or 9999 between towns.
int LuaTownState::getTownIndex(lua_State* L) { return luaPushInt(L, object->townIndex); }

// town.setTownIndex(index): a town 0-2 or 9999 (between towns); any other index would point the
// per-town tables past their ends, and is a script error.
int LuaTownState::setTownIndex(lua_State* L) {
    const int64_t index = luaArg::integer(L, 1, "index");
    if ((index < 0 || index >= kTownCount) && index != kOutsideTown)
        return luaL_error(L, "LuaTownState.setTownIndex: %d is no town (0-%d, or %d between towns)", int(index),
                          kTownCount - 1, int(kOutsideTown));
    object->townIndex = uint16_t(index);
    return 0;
}

// town.getSupplies(index) -> the goods kept in town 0-2, or the spare fourth; nil otherwise.
int LuaTownState::getSupplies(lua_State* L) {
    const int64_t index = luaArg::integer(L, 1, "index");
    return luaPushPointerOrNil(L, index >= 0 && index < 4 ? &object->supplies[index] : nullptr);
}

// town.showPartyWindow(): the tavern's party window; nothing between towns.
int LuaTownState::showPartyWindow(lua_State*) {
    if (!object->inTown()) {
        std::printf("LuaTownState.showPartyWindow: no town to show it in\n");
        return 0;
    }
    object->showPartyWindow();
    return 0;
}

// The harbour's windows, and the naming window of a finished vessel; between towns they have
// no town to belong to and open nothing.
int LuaTownState::showScheduleAndCharterWindow(lua_State* L) { return showInTown(L, &Town::showScheduleAndCharterWindow); }
int LuaTownState::showShipwrightWindow(lua_State* L) { return showInTown(L, &Town::showShipwrightWindow); }
int LuaTownState::showDocksWindow(lua_State* L) { return showInTown(L, &Town::showDocksWindow); }
// town.showHireWindow() and town.showTownChatWindow(): the tavern's windows.
int LuaTownState::showHireWindow(lua_State* L) { return showInTown(L, &Town::showHireWindow); }
int LuaTownState::showTownChatWindow(lua_State* L) { return showInTown(L, &Town::showTownChatWindow); }
int LuaTownState::showShipConstructionCompleteWindow(lua_State* L) {
    return showInTown(L, &Town::showShipConstructionCompleteWindow);
}

int LuaTownState::showInTown(lua_State* L, void (Town::*window)()) {
    if (!object->inTown()) {
        std::printf("LuaTownState: no town window between towns\n");
        return 0;
    }
    (object->*window)();
    return 0;
}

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

// travel.setDepartureId(id), setDestinationId(id), setTravelCost(cost), setDestinationName(name)
int LuaTravelScreen::setDepartureId(lua_State* L) {
    object->departureId = luaArg::integer(L, 1, "id");
    return 0;
}
int LuaTravelScreen::setDestinationId(lua_State* L) {
    object->destinationId = luaArg::integer(L, 1, "id");
    return 0;
}
int LuaTravelScreen::setTravelCost(lua_State* L) {
    object->travelCost = luaArg::number(L, 1, "cost");
    return 0;
}
int LuaTravelScreen::setDestinationName(lua_State* L) {
    object->destinationName = std::string(luaArg::text(L, 1, "name"));
    return 0;
}
int LuaTravelScreen::getDepartureId(lua_State* L) { return luaPushInt(L, object->departureId); }
int LuaTravelScreen::getDestinationId(lua_State* L) { return luaPushInt(L, object->destinationId); }

// travel.onComplete(function): called once, with the transition id, when the trip's end has
// covered the screen. The function it replaces is released. The reference is taken from a copy,
// so the argument stays where it was.
int LuaTravelScreen::onComplete(lua_State* L) {
    lua_pushvalue(L, luaArg::function(L, 1, "callback"));
    object->setCompletionCallback(luaL_ref(L, LUA_REGISTRYINDEX));
    return 0;
}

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

// quests.loadQuests({name, ...}) and quests.loadSources({name, ...}): every value of the table,
// in the order the table walks, names a file to run; the keys are not used. A value that is
// neither a text nor a number names no file and is skipped (a table has no text form).
int LuaQuests::loadEach(lua_State* L, void (game::Quests::*load)(const std::string&)) {
    const int table = luaArg::table(L, 1, "names");
    std::vector<std::string> files;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        const int kind = lua_type(L, -1);
        if (kind == LUA_TSTRING || kind == LUA_TNUMBER) {
            // A copy, so that the key under it is not turned into a text mid-walk.
            lua_pushvalue(L, -1);
            files.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    // The files run after the walk: a file may change the very table being walked.
    for (const std::string& name : files) (object->*load)(name);
    return 0;
}

int LuaQuests::loadQuests(lua_State* L) { return loadEach(L, &game::Quests::loadQuests); }
int LuaQuests::loadSources(lua_State* L) { return loadEach(L, &game::Quests::loadSources); }

const LuaMethod<LuaQuests> LuaQuests::methods[] = {
    {"loadQuests", &LuaQuests::loadQuests},
    {"loadSources", &LuaQuests::loadSources},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaTownState>;
template class LuaClassBinding<LuaTravelScreen>;
template class LuaClassBinding<LuaQuests>;
