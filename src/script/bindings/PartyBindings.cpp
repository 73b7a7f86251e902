// The party, its members and their parameters. None of their game objects is built yet, so
// every method reports itself unavailable.
#include "script/bindings/PartyBindings.h"

#include <lua.hpp>

// LuaParty(party [, ...]): takes argument 1 only when the last argument is not nil.
LuaParty::LuaParty(lua_State* L) : ObjectBinding(L) {
    if (lua_gettop(L) == 0 || lua_isnil(L, -1)) object = nullptr;
}

int LuaParty::getVesselCount(lua_State* L) { return luaMethodNotAvailable(className, "getVesselCount"); }
int LuaParty::getMemberCount(lua_State* L) { return luaMethodNotAvailable(className, "getMemberCount"); }
int LuaParty::getSelectedPlayer(lua_State* L) { return luaMethodNotAvailable(className, "getSelectedPlayer"); }
int LuaParty::getPlayer(lua_State* L) { return luaMethodNotAvailable(className, "getPlayer"); }
int LuaParty::createShip(lua_State* L) { return luaMethodNotAvailable(className, "createShip"); }
int LuaParty::getVessel(lua_State* L) { return luaMethodNotAvailable(className, "getVessel"); }
int LuaParty::countResource(lua_State* L) { return luaMethodNotAvailable(className, "countResource"); }
int LuaParty::removeResource(lua_State* L) { return luaMethodNotAvailable(className, "removeResource"); }
int LuaParty::getTreasure(lua_State* L) { return luaMethodNotAvailable(className, "getTreasure"); }
int LuaParty::getReputation(lua_State* L) { return luaMethodNotAvailable(className, "getReputation"); }
int LuaParty::increaseTreasure(lua_State* L) { return luaMethodNotAvailable(className, "increaseTreasure"); }
int LuaParty::decreaseTreasure(lua_State* L) { return luaMethodNotAvailable(className, "decreaseTreasure"); }
int LuaParty::increaseReputation(lua_State* L) { return luaMethodNotAvailable(className, "increaseReputation"); }
int LuaParty::decreaseReputation(lua_State* L) { return luaMethodNotAvailable(className, "decreaseReputation"); }
int LuaParty::clear(lua_State* L) { return luaMethodNotAvailable(className, "clear"); }
int LuaParty::dismissMember(lua_State* L) { return luaMethodNotAvailable(className, "dismissMember"); }
int LuaParty::enableCampfire(lua_State* L) { return luaMethodNotAvailable(className, "enableCampfire"); }

const LuaMethod<LuaParty> LuaParty::methods[] = {
    {"getVesselCount", &LuaParty::getVesselCount},
    {"getMemberCount", &LuaParty::getMemberCount},
    {"getSelectedPlayer", &LuaParty::getSelectedPlayer},
    {"getPlayer", &LuaParty::getPlayer},
    {"createShip", &LuaParty::createShip},
    {"getVessel", &LuaParty::getVessel},
    {"countResource", &LuaParty::countResource},
    {"removeResource", &LuaParty::removeResource},
    {"getTreasure", &LuaParty::getTreasure},
    {"getReputation", &LuaParty::getReputation},
    {"increaseTreasure", &LuaParty::increaseTreasure},
    {"decreaseTreasure", &LuaParty::decreaseTreasure},
    {"increaseReputation", &LuaParty::increaseReputation},
    {"decreaseReputation", &LuaParty::decreaseReputation},
    {"clear", &LuaParty::clear},
    {"dismissMember", &LuaParty::dismissMember},
    {"enableCampfire", &LuaParty::enableCampfire},
    {nullptr, nullptr},
};

// player.instance() is the object binding's own.
int LuaPlayer::getParams(lua_State* L) { return luaMethodNotAvailable(className, "getParams"); }
int LuaPlayer::isInCamp(lua_State* L) { return luaMethodNotAvailable(className, "isInCamp"); }
int LuaPlayer::isOnShip(lua_State* L) { return luaMethodNotAvailable(className, "isOnShip"); }
int LuaPlayer::levelUpSkill(lua_State* L) { return luaMethodNotAvailable(className, "levelUpSkill"); }
int LuaPlayer::decreaseEnergy(lua_State* L) { return luaMethodNotAvailable(className, "decreaseEnergy"); }

const LuaMethod<LuaPlayer> LuaPlayer::methods[] = {
    {"instance", &LuaPlayer::instance, false},
    {"getParams", &LuaPlayer::getParams},
    {"isInCamp", &LuaPlayer::isInCamp},
    {"isOnShip", &LuaPlayer::isOnShip},
    {"levelUpSkill", &LuaPlayer::levelUpSkill},
    {"decreaseEnergy", &LuaPlayer::decreaseEnergy},
    {nullptr, nullptr},
};

int LuaPlayerParams::health(lua_State* L) { return luaMethodNotAvailable(className, "health"); }
int LuaPlayerParams::energy(lua_State* L) { return luaMethodNotAvailable(className, "energy"); }
int LuaPlayerParams::maxHealth(lua_State* L) { return luaMethodNotAvailable(className, "maxHealth"); }
int LuaPlayerParams::maxEnergy(lua_State* L) { return luaMethodNotAvailable(className, "maxEnergy"); }
int LuaPlayerParams::hunger(lua_State* L) { return luaMethodNotAvailable(className, "hunger"); }
int LuaPlayerParams::thirst(lua_State* L) { return luaMethodNotAvailable(className, "thirst"); }
int LuaPlayerParams::xp(lua_State* L) { return luaMethodNotAvailable(className, "xp"); }
int LuaPlayerParams::profession(lua_State* L) { return luaMethodNotAvailable(className, "profession"); }
int LuaPlayerParams::vesselID(lua_State* L) { return luaMethodNotAvailable(className, "vesselID"); }
int LuaPlayerParams::campID(lua_State* L) { return luaMethodNotAvailable(className, "campID"); }
int LuaPlayerParams::markersCount(lua_State* L) { return luaMethodNotAvailable(className, "markersCount"); }
int LuaPlayerParams::hasSkill(lua_State* L) { return luaMethodNotAvailable(className, "hasSkill"); }
int LuaPlayerParams::hasSkillAvailable(lua_State* L) { return luaMethodNotAvailable(className, "hasSkillAvailable"); }
int LuaPlayerParams::getAttribute(lua_State* L) { return luaMethodNotAvailable(className, "getAttribute"); }
int LuaPlayerParams::name(lua_State* L) { return luaMethodNotAvailable(className, "name"); }

const LuaMethod<LuaPlayerParams> LuaPlayerParams::methods[] = {
    {"health", &LuaPlayerParams::health},
    {"energy", &LuaPlayerParams::energy},
    {"maxHealth", &LuaPlayerParams::maxHealth},
    {"maxEnergy", &LuaPlayerParams::maxEnergy},
    {"hunger", &LuaPlayerParams::hunger},
    {"thirst", &LuaPlayerParams::thirst},
    {"xp", &LuaPlayerParams::xp},
    {"profession", &LuaPlayerParams::profession},
    {"vesselID", &LuaPlayerParams::vesselID},
    {"campID", &LuaPlayerParams::campID},
    {"markersCount", &LuaPlayerParams::markersCount},
    {"hasSkill", &LuaPlayerParams::hasSkill},
    {"hasSkillAvailable", &LuaPlayerParams::hasSkillAvailable},
    {"getAttribute", &LuaPlayerParams::getAttribute},
    {"name", &LuaPlayerParams::name},
    {nullptr, nullptr},
};

template class LuaClassBinding<LuaParty>;
template class LuaClassBinding<LuaPlayer>;
template class LuaClassBinding<LuaPlayerParams>;
