#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the story subsystem replaces it with the intro story.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Storybit : public PassEventsOn {
public:
    explicit Storybit(Game* game) : game(game) {}
    virtual ~Storybit() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}

    Game* game;
};

} // namespace game
