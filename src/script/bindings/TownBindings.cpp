// The town, the travel screen and the quests. Their game objects are not built yet, so every
// method reports itself unavailable.
#include "script/bindings/TownBindings.h"

#include <lua.hpp>

// Each entry is a name without a member function. To give one a body, put the address of the
// member function beside the name.
const LuaMethod<LuaTownState> LuaTownState::methods[] = {
    {"countSupplyTypeTotal"},
    {"countSupplyCategoryTotal"},
    {"unlockLocation"},
    {"isLocationAvailable"},
    {"getTownIndex"},
    {"setTownIndex"},
    {"getSupplies"},
    {"showScheduleAndCharterWindow"},
    {"showShipwrightWindow"},
    {"showDocksWindow"},
    {"showPartyWindow"},
    {"showHireWindow"},
    {"showTownChatWindow"},
    {"showShipConstructionCompleteWindow"},
    {nullptr, nullptr},
};

// The null pair marks the end, so a new name belongs above it.
const LuaMethod<LuaTravelScreen> LuaTravelScreen::methods[] = {
    {"setDepartureId"},
    {"setDestinationId"},
    {"setTravelCost"},
    {"setDestinationName"},
    {"getDepartureId"},
    {"getDestinationId"},
    {"onComplete"},
    {nullptr, nullptr},
};

// Follows the same form: names alone, then the end marker.
const LuaMethod<LuaQuests> LuaQuests::methods[] = {
    {"loadQuests"},
    {"loadSources"},
    {nullptr, nullptr},
};

// Each class with a table above needs its instantiation here.
template class LuaClassBinding<LuaTownState>;
template class LuaClassBinding<LuaTravelScreen>;
template class LuaClassBinding<LuaQuests>;
