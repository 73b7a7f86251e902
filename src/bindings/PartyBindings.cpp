// The party, its members and their parameters.
#include "bindings/PartyBindings.h"

#include <lua.hpp>

#include <cstring>
#include <string>

#include "core/GameUtils.h"
#include "map/items/ItemRules.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "script/LuaTables.h"
#include "script/LuaValues.h"

// LuaParty(party [, ...]): takes argument 1 only when the last argument is not nil.
LuaParty::LuaParty(lua_State* L) : ObjectBinding(L) {
    if (lua_gettop(L) == 0 || lua_isnil(L, -1)) object = nullptr;
}

int LuaParty::getVesselCount(lua_State* L) { return game::luaPushInt(L, int32_t(object->vessels.size())); }
int LuaParty::getMemberCount(lua_State* L) { return game::luaPushInt(L, int32_t(object->members.size())); }
// party.getSelectedPlayer() -> the selected member; nil for an empty party
int LuaParty::getSelectedPlayer(lua_State* L) { return game::luaPushPointerOrNil(L, object->getSelectedPlayer()); }
// party.getPlayer(index) -> member index (0 = first); nil outside the members
int LuaParty::getPlayer(lua_State* L) {
    const int index = game::luaArg::integer(L, 1, "index");
    const bool inside = index >= 0 && size_t(index) < object->members.size();
    return game::luaPushPointerOrNil(L, inside ? object->members[size_t(index)] : nullptr);
}
// party.createShip({type = 0, chartered = true, name = "..."}) -> the new ship, now the last
// vessel, set up for its type (a missing type is -1: no sprites, but wake and moves). A missing
// or empty name gives a random one.
int LuaParty::createShip(lua_State* L) {
    const int table = game::luaTable::parameters(L, 1);
    const int32_t type = game::luaTable::get<int32_t>(L, table, "type", -1);
    const bool chartered = game::luaTable::get(L, table, "chartered", false);
    const std::string name = game::luaTable::get(L, table, "name", std::string());

    game::Ship* ship = object->createShip();
    ship->setupGraphics(type);
    if (chartered) ship->state.flags |= game::SHIP_CHARTERED;
    ship->setName(name.empty() ? game::randomShipName().c_str() : name.c_str());
    object->vessels.push_back(ship);
    return game::luaPushPointer(L, ship);
}
// party.getVessel(index) -> vessel index; nil outside the vessels. The index must be a number.
int LuaParty::getVessel(lua_State* L) {
    const int index = game::luaArg::integer(L, 1, "index");
    const bool inside = index >= 0 && size_t(index) < object->vessels.size();
    return game::luaPushPointerOrNil(L, inside ? object->vessels[size_t(index)] : nullptr);
}
// party.countResource(type [, subtype]) -> the amount the party holds of that item
int LuaParty::countResource(lua_State* L) {
    const int type = game::luaArg::integer(L, 1, "type");
    const int subtype = game::luaArg::integerOr(L, 2, "subtype", 0);
    return game::luaPushDouble(L, object->countResource(game::itemCode(type, subtype)));
}
// party.removeResource({primary = type, secondary = subtype, amount = n})
int LuaParty::removeResource(lua_State* L) {
    const int table = game::luaTable::parameters(L, 1);
    const int32_t code = game::itemCode(game::luaTable::get<int32_t>(L, table, "primary", 0),
                                        game::luaTable::get<int32_t>(L, table, "secondary", 0));
    object->removeResource(code, game::luaTable::get(L, table, "amount", 0.0));
    return 0;
}
int LuaParty::getTreasure(lua_State* L) { return game::luaPushDouble(L, object->treasure); }
int LuaParty::getReputation(lua_State* L) { return game::luaPushDouble(L, object->reputation); }
// party.increaseTreasure(gold) and the three like it; the treasure may go below zero.
int LuaParty::increaseTreasure(lua_State* L) {
    object->treasure += game::luaArg::integer(L, 1, "amount");
    return 0;
}
int LuaParty::decreaseTreasure(lua_State* L) {
    object->treasure -= game::luaArg::integer(L, 1, "amount");
    return 0;
}
int LuaParty::increaseReputation(lua_State* L) {
    object->reputation += game::luaArg::integer(L, 1, "amount");
    return 0;
}
int LuaParty::decreaseReputation(lua_State* L) {
    object->reputation -= game::luaArg::integer(L, 1, "amount");
    return 0;
}
namespace {

// On the local map (the tutorial's too) and in battle the controller, the camps and the open
// object screens point at the members; no script there may take a member away under them.
int refuseWhileMembersAreHeld(lua_State* L, const game::Party& party, const char* method) {
    if (!party.game) return 0;
    const game::MapSituation& where = party.game->situation();
    const char* place = nullptr;
    if (where.exploring()) place = "on the map";
    else if (where.inTutorial()) place = "on the tutorial's map";
    else if (where.inBattle()) place = "in battle";
    if (!place) return 0;
    return luaL_error(L, "LuaParty.%s: not while the members are on the map or in battle (%s)", method, place);
}

} // namespace

// party.clear(): every member and vessel goes; refused on the map and in battle
int LuaParty::clear(lua_State* L) {
    refuseWhileMembersAreHeld(L, *object, "clear");
    object->clear();
    return 0;
}
// party.dismissMember(index): nothing outside the members; refused on the map and in battle
int LuaParty::dismissMember(lua_State* L) {
    refuseWhileMembersAreHeld(L, *object, "dismissMember");
    object->dismissMember(game::luaArg::integer(L, 1, "index"));
    return 0;
}
// party.enableCampfire(lit): the fire of the selected member's camp
int LuaParty::enableCampfire(lua_State* L) {
    object->enableCampfire(game::luaArg::flag(L, 1, "lit"));
    return 0;
}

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
int LuaPlayer::getParams(lua_State* L) { return game::luaPushPointerOrNil(L, object->params); }
int LuaPlayer::isInCamp(lua_State* L) { return game::luaPushBool(L, object->params->campID != -1); }
int LuaPlayer::isOnShip(lua_State* L) { return game::luaPushBool(L, object->params->vesselID != -1); }
// player.levelUpSkill(skill, points) -> whether the skill was learned by it
int LuaPlayer::levelUpSkill(lua_State* L) {
    const int skill = game::luaArg::integer(L, 1, "skill");
    const double points = game::luaArg::number(L, 2, "points");
    return game::luaPushBool(L, game::levelUpSkill(object, skill, points));
}
// player.decreaseEnergy(amount)
int LuaPlayer::decreaseEnergy(lua_State* L) {
    object->decreaseEnergy(float(game::luaArg::number(L, 1, "amount")));
    return 0;
}

namespace {

// A property: read without an argument, written from argument 1 with it.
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
    return game::luaPushBool(L, object->hasSkill(game::luaArg::integer(L, 1, "skill") & 0xFF));
}
// params.hasSkillAvailable(id) -> boolean; the low 8 bits of the id count.
int LuaPlayerParams::hasSkillAvailable(lua_State* L) {
    return game::luaPushBool(L, object->hasSkillAvailable(game::luaArg::integer(L, 1, "skill") & 0xFF));
}
// params.getAttribute(i) -> attribute i (0-4), nil for any other index.
int LuaPlayerParams::getAttribute(lua_State* L) {
    const int index = game::luaArg::integer(L, 1, "index");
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
