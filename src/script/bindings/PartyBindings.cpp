// The party, its members and their parameters. The party is not built yet: its methods report
// themselves unavailable (stand-in until the party lands).
#include "script/bindings/PartyBindings.h"

#include <lua.hpp>

#include <cstring>
#include <string>

#include "map/Player.h"
#include "map/PlayerParameters.h"
#include "script/LuaValues.h"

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
    {"getParams", &LuaPlayer::getParams},
    {"isInCamp", &LuaPlayer::isInCamp},
    {"isOnShip", &LuaPlayer::isOnShip},
    {"levelUpSkill", &LuaPlayer::levelUpSkill},
    {"decreaseEnergy", &LuaPlayer::decreaseEnergy},
    {nullptr, nullptr},
};

// player.getParams() -> the member's parameters, for LuaPlayerParams
int LuaPlayer::getParams(lua_State* L) { return game::luaPushPointer(L, object->params); }
int LuaPlayer::isInCamp(lua_State* L) { return game::luaPushBool(L, object->params->campID != -1); }
int LuaPlayer::isOnShip(lua_State* L) { return game::luaPushBool(L, object->params->vesselID != -1); }
// player.levelUpSkill(skill, points) -> whether the skill was learned by it
int LuaPlayer::levelUpSkill(lua_State* L) {
    const double points = lua_isnumber(L, 2) ? lua_tonumber(L, 2) : 0.0;
    return game::luaPushBool(L, game::levelUpSkill(object, game::intArgument(L, 1), points));
}
// player.decreaseEnergy(amount), the amount topmost
int LuaPlayer::decreaseEnergy(lua_State* L) {
    const int top = lua_gettop(L);
    object->decreaseEnergy(top > 0 && lua_isnumber(L, top) ? float(lua_tonumber(L, top)) : 0.0f);
    return 0;
}

namespace {

// A property: read without an argument, written from the topmost one with it.
int doubleProperty(lua_State* L, double& field) {
    return lua_gettop(L) == 0 ? game::luaPushDouble(L, field) : game::luaReadDouble(L, field);
}
int byteProperty(lua_State* L, uint8_t& field) {
    return lua_gettop(L) == 0 ? game::luaPushUChar(L, field) : game::luaReadUChar(L, field);
}
// Stored through the unsigned conversion, so -1 stays -1.
int idProperty(lua_State* L, int32_t& field) {
    return lua_gettop(L) == 0 ? game::luaPushInt(L, field) : game::luaReadInt(L, field);
}

} // namespace

int LuaPlayerParams::health(lua_State* L) { return doubleProperty(L, object->health); }
int LuaPlayerParams::energy(lua_State* L) { return doubleProperty(L, object->energy); }
int LuaPlayerParams::maxHealth(lua_State* L) { return doubleProperty(L, object->maxHealth); }
int LuaPlayerParams::maxEnergy(lua_State* L) { return doubleProperty(L, object->maxEnergy); }
int LuaPlayerParams::hunger(lua_State* L) { return doubleProperty(L, object->food); }
int LuaPlayerParams::thirst(lua_State* L) { return doubleProperty(L, object->water); }
int LuaPlayerParams::xp(lua_State* L) { return doubleProperty(L, object->xp); }
int LuaPlayerParams::profession(lua_State* L) { return byteProperty(L, object->profession); }
int LuaPlayerParams::vesselID(lua_State* L) { return idProperty(L, object->vesselID); }
int LuaPlayerParams::campID(lua_State* L) { return idProperty(L, object->campID); }
int LuaPlayerParams::markersCount(lua_State* L) { return byteProperty(L, object->markersCount); }
// params.hasSkill(id) -> boolean; the low 8 bits of the id count.
int LuaPlayerParams::hasSkill(lua_State* L) {
    return game::luaPushBool(L, object->hasSkill(game::intArgument(L, 1) & 0xFF));
}
// params.hasSkillAvailable(id) -> boolean; the low 8 bits of the id count.
int LuaPlayerParams::hasSkillAvailable(lua_State* L) {
    return game::luaPushBool(L, object->hasSkillAvailable(game::intArgument(L, 1) & 0xFF));
}
// params.getAttribute(i) -> attribute i (0-4), nil for any other index.
int LuaPlayerParams::getAttribute(lua_State* L) {
    const int index = lua_gettop(L) == 0 ? -1 : game::intArgument(L, lua_gettop(L));
    if (index < 0 || index >= game::kAttributeCount) {
        lua_pushnil(L);
        return 1;
    }
    return game::luaPushInt(L, object->attributes[index]);
}
int LuaPlayerParams::name(lua_State* L) {
    return game::luaPushString(L, object->getName());
}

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
