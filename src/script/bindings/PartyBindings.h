/*
 * Script classes for the party, a member and a member's parameters. A script goes from member to
 * parameters through getParams, whose pointer LuaPlayerParams wraps.
 */
#pragma once
// The party, its members and their parameters as scripts see them (gParty).
#include "script/LuaClassBinding.h"

namespace game {
class Party;
class Player;
struct SPlayerParameters;
} // namespace game

class LuaParty : public ObjectBinding<game::Party, game::ScriptObjectKind::Party> {
public:
    static constexpr const char* className = "LuaParty";
    static const LuaMethod<LuaParty> methods[];

    // Declared here where the two classes below inherit their constructors, because it drops the
    // party after the base has read it: LuaParty(p, nil) wraps nothing.
    explicit LuaParty(lua_State* L);

};

class LuaPlayer : public ObjectBinding<game::Player, game::ScriptObjectKind::Player> {
public:
    static constexpr const char* className = "LuaPlayer";
    static const LuaMethod<LuaPlayer> methods[];

    using ObjectBinding::ObjectBinding;

};

class LuaPlayerParams : public ObjectBinding<game::SPlayerParameters, game::ScriptObjectKind::PlayerParams> {
public:
    static constexpr const char* className = "LuaPlayerParams";
    static const LuaMethod<LuaPlayerParams> methods[];

    using ObjectBinding::ObjectBinding;

};

extern template class LuaClassBinding<LuaParty>;
extern template class LuaClassBinding<LuaPlayer>;
extern template class LuaClassBinding<LuaPlayerParams>;
