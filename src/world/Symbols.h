#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the world subsystem replaces it with the discovered symbols.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Symbols : public TagOnlySection<SERIALIZE_SYMBOLS> {
public:
    explicit Symbols(Game* game) : game(game) {}
    virtual ~Symbols() = default;

    virtual void clear() {}

    Game* game;
};

} // namespace game
