// The party, its members and their parameters. None of their game objects is built yet, so
// every method reports itself unavailable.
#include "script/bindings/PartyBindings.h"

#include <lua.hpp>

// LuaParty(party [, ...]): takes argument 1 only when the last argument is not nil.
LuaParty::LuaParty(lua_State* L) : ObjectBinding(L) {
    if (lua_gettop(L) == 0 || lua_isnil(L, -1)) object = nullptr;
}

const LuaMethod<LuaParty> LuaParty::methods[] = {
    {"getVesselCount"},
    {"getMemberCount"},
    {"getSelectedPlayer"},
    {"getPlayer"},
    {"createShip"},
    {"getVessel"},
    {"countResource"},
    {"removeResource"},
    {"getTreasure"},
    {"getReputation"},
    {"increaseTreasure"},
    {"decreaseTreasure"},
    {"increaseReputation"},
    {"decreaseReputation"},
    {"clear"},
    {"dismissMember"},
    {"enableCampfire"},
    {nullptr, nullptr},
};

const LuaMethod<LuaPlayer> LuaPlayer::methods[] = {
    {"instance", &LuaPlayer::instance, false},
    {"getParams"},
    {"isInCamp"},
    {"isOnShip"},
    {"levelUpSkill"},
    {"decreaseEnergy"},
    {nullptr, nullptr},
};

const LuaMethod<LuaPlayerParams> LuaPlayerParams::methods[] = {
    {"health"},
    {"energy"},
    {"maxHealth"},
    {"maxEnergy"},
    {"hunger"},
    {"thirst"},
    {"xp"},
    {"profession"},
    {"vesselID"},
    {"campID"},
    {"markersCount"},
    {"hasSkill"},
    {"hasSkillAvailable"},
    {"getAttribute"},
    {"name"},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaParty>;
template class LuaClassBinding<LuaPlayer>;
template class LuaClassBinding<LuaPlayerParams>;
