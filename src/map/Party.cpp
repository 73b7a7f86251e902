/*
 * Owns the members and ships through plain pointers, which clear deletes, and answers which member
 * is selected and where it is. Position lookups without a member fall back on the selection.
 */
#include "map/Party.h"

#include "app/core/GameUtils.h"
#include "map/Player.h"
#include "map/Ship.h"

namespace game {

Party::~Party() { clear(); }

// nextObjectId is kept, so ships made after a clear still get new ids.
void Party::clear() {
    for (Player* member : members) delete member;
    for (Ship* ship : vessels) delete ship;
    members.clear();
    vessels.clear();
    selectedMember = 0;
}

Player* Party::addMember(int flags) {
    Player* member = new Player;
    if (flags & 1) member->params->setName(randomPersonName().c_str());
    if (members.empty()) member->params->flags |= MEMBER_LEADER;
    members.push_back(member);
    return member;
}

Ship* Party::createShip() { return new Ship(nextObjectId++); }

Player* Party::getSelectedPlayer() {
    if (members.empty()) return nullptr;
    if (selectedMember < 0 || size_t(selectedMember) >= members.size()) selectedMember = 0;
    return members[size_t(selectedMember)];
}

sf::Vector2f Party::getSelectedPosition(Player* member) {
    if (!member) member = getSelectedPlayer();
    if (!member) return sf::Vector2f(0.0f, 0.0f);
    // A member's own position counts only when no vessel carries its vesselID.
    for (Ship* ship : vessels)
        if (ship->id == member->params->vesselID) return sf::Vector2f(ship->x, ship->y);
    return sf::Vector2f(member->x, member->y);
}

} // namespace game
