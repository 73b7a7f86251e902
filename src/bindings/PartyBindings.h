/*
 * Gives scripts the party through three wrappers that lead from one to the next: LuaParty hands
 * out member pointers, LuaPlayer works on a member, and its getParams hands out the pointer for
 * LuaPlayerParams. The calls act directly on the wrapped game object.
 */
#pragma once
// The party, its members and their parameters as scripts see them (gParty).
#include "script/LuaClassBinding.h"

namespace game {
class Party;
class Player;
class SPlayerParameters;
} // namespace game

class LuaParty : public ObjectBinding<game::Party, game::ScriptObjectKind::Party> {
public:
    static constexpr const char* className = "LuaParty";
    static const LuaMethod<LuaParty> methods[];

    // Not inherited like the others: after the base has run, an empty stack or a nil on top sets
    // object back to null, so LuaParty(p, nil) wraps nothing.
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
    // The check for a held member comes before any change, and luaL_error does not return.
    int clear(lua_State* L);
    int dismissMember(lua_State* L);
    int enableCampfire(lua_State* L);
};

class LuaPlayer : public ObjectBinding<game::Player, game::ScriptObjectKind::Player> {
public:
    static constexpr const char* className = "LuaPlayer";
    static const LuaMethod<LuaPlayer> methods[];

    using ObjectBinding::ObjectBinding;

    int getParams(lua_State* L);
    // Any campID but -1 counts, so camp 0 is a camp.
    int isInCamp(lua_State* L);
    int isOnShip(lua_State* L);
    int levelUpSkill(lua_State* L);
    int decreaseEnergy(lua_State* L);
};

class LuaPlayerParams : public ObjectBinding<game::SPlayerParameters, game::ScriptObjectKind::PlayerParams> {
public:
    static constexpr const char* className = "LuaPlayerParams";
    static const LuaMethod<LuaPlayerParams> methods[];

    using ObjectBinding::ObjectBinding;

    // One method reads and writes by argument count: health() reads, health(50) stores.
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
    // The id is masked, so 257 asks about skill 1.
    int hasSkill(lua_State* L);
    int hasSkillAvailable(lua_State* L);
    int getAttribute(lua_State* L);
    int name(lua_State* L);

};

extern template class LuaClassBinding<LuaParty>;
extern template class LuaClassBinding<LuaPlayer>;
extern template class LuaClassBinding<LuaPlayerParams>;
