#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the towns subsystem replaces it with merchant, tavern and harbour.
#include "app/SectionSeam.h"

namespace game {

class Game;

class Town : public PassEventsOn, public TagOnlySection<SERIALIZE_TOWN> {
public:
    explicit Town(Game* game) : game(game) {}
    virtual ~Town() = default;

    virtual void onUpdate(float dt) {}
    virtual int onDraw() { return 0; }
    // Closes the town's windows, clears the party and closes all windows.
    virtual void reset() {}
    // 0-2 arrives in that town; -1 after loading, -3 after a conversation.
    virtual void enterTown(int index) {}

    Game* game;
};

} // namespace game
