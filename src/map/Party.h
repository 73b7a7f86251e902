#pragma once
// Seam: holds what start-up, the frame, the interface and the save files need of the party today;
// the local-map subsystem replaces it with the whole party model and its saving.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

#include "app/SectionSeam.h"

namespace game {

class Game;
class Player;
class Ship;

class Party : public TagOnlySection<SERIALIZE_PARTY> {
public:
    explicit Party(Game* game) : game(game) {}
    virtual ~Party();
    Party(const Party&) = delete;
    Party& operator=(const Party&) = delete;

    // Deletes all members and vessels.
    virtual void clear();
    // Adds a new member; flag 1 gives it a random name and traits; the first one leads.
    virtual Player* addMember(int flags);
    // A new ship with a fresh object id; the caller appends it to the vessels.
    virtual Ship* createShip();
    virtual void selectMember(int index, bool refresh) { selectedMember = index; }
    // The next or previous selectable member, wrapping around; the selection stays when there
    // is no other.
    virtual void selectNextMember() {}
    virtual void selectPreviousMember() {}
    // Null while the party has no members; an index past the members is first reset to 0.
    virtual Player* getSelectedPlayer();
    // Map pixels of the member (null: the selected one), or of the ship or camp it is in.
    virtual sf::Vector2f getSelectedPosition(Player* member);

    std::vector<Player*> members; // owned
    std::vector<Ship*> vessels;   // owned
    int selectedMember = 0;
    double treasure = 0.0;
    double reputation = 0.0;
    int32_t nextObjectId = 1;

    Game* game;
};

} // namespace game
