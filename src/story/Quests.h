#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the story subsystem replaces it with the quest manager.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Quests : public TagOnlySection<SERIALIZE_QUESTS> {
public:
    explicit Quests(Game* game) : game(game) {}
    virtual ~Quests() = default;

    virtual void clear() {}

    Game* game;
};

} // namespace game
