#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the local-map subsystem replaces it with the party, its members and vessels.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Party : public TagOnlySection<SERIALIZE_PARTY> {
public:
    explicit Party(Game* game) : game(game) {}
    virtual ~Party() = default;

    virtual void clear() {}
    virtual void selectMember(int index, bool refresh) {}
    int selectedMember = 0;

    Game* game;
};

} // namespace game
