#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the story subsystem replaces it with the tutorial.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Tutorial : public PassEventsOn, public TagOnlySection<SERIALIZE_TUTORIAL> {
public:
    explicit Tutorial(Game* game) : game(game) {}
    virtual ~Tutorial() = default;

    virtual void update() {}
    // Rebuilds the fixed tutorial island after a tutorial game was loaded.
    virtual void buildTutorialMap(int kind) {}

    Game* game;
};

} // namespace game
