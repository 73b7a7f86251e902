#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the story subsystem replaces it with the scripted journal.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Journal : public PassEventsOn {
public:
    explicit Journal(Game* game) : game(game) {}
    virtual ~Journal() = default;

    // Whether the journal is open; the frame then draws it instead of the state's interface.
    virtual bool isActive() { return false; }
    virtual void onUpdate(float dt) {}
    virtual int onDraw() { return 0; }

    Game* game;
};

} // namespace game
