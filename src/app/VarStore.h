#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the named variables shared with scripts grow here.
#include "app/SectionSeam.h"

namespace game {

class Game;

class VarStore : public TagOnlySection<SERIALIZE_VARSTORE> {
public:
    explicit VarStore(Game* game) : game(game) {}
    virtual ~VarStore() = default;

    // Empties the four maps.
    virtual void clear() {}

    Game* game;
};

} // namespace game
