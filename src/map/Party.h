#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the local-map subsystem replaces it with the party, its members and vessels.
#include <SFML/System/Vector2.hpp>

#include "app/SectionSeam.h"

namespace game {

class Game;
class Player;

class Party : public TagOnlySection<SERIALIZE_PARTY> {
public:
    explicit Party(Game* game) : game(game) {}
    virtual ~Party() = default;

    virtual void clear() {}
    virtual void selectMember(int index, bool refresh) {}
    // The next or previous selectable member, wrapping around; the selection stays when there
    // is no other.
    virtual void selectNextMember() {}
    virtual void selectPreviousMember() {}
    // Null while the party has no members.
    virtual Player* getSelectedPlayer() { return nullptr; }
    // Map pixels of the member (null: the selected one), or of the ship or camp it is in.
    virtual sf::Vector2f getSelectedPosition(Player* member) { return sf::Vector2f(0.0f, 0.0f); }
    int selectedMember = 0;

    Game* game;
};

} // namespace game
