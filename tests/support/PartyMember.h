#pragma once
// A member put straight into a test's party: a blank character of the game with the id it is
// given (Party::addMember instead rolls a new character with a starting pack), so that a test
// decides everything the member holds.
#include <cstdint>

#include "app/Game.h"
#include "map/party/Party.h"
#include "map/party/Player.h"

namespace testsupport {

inline game::Player* addPartyMember(game::Game& g, int32_t id = 0) {
    auto* member = new game::Player();
    member->game = &g;
    member->id = id;
    g.party->members.push_back(member);
    return member;
}

// The same, standing at the pixel (x, y).
inline game::Player* addPartyMember(game::Game& g, int32_t id, float x, float y) {
    game::Player* member = addPartyMember(g, id);
    member->setPosition(x, y);
    return member;
}

} // namespace testsupport
