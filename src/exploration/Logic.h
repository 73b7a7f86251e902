#pragma once
// Seam: holds only what start-up, the frame, the state switch and the save files need today;
// the exploration subsystem replaces it with turns, actions and input.
#include "app/SectionSeam.h"
#include "world/MapDrawDelegate.h"

namespace game {

class Game;
class Player;

class Logic : public PassEventsOn, public TagOnlySection<SERIALIZE_GAME_LOGIC>, public MapDrawDelegate {
public:
    explicit Logic(Game* game) : game(game) {}
    virtual ~Logic() = default;

    virtual void update() {}
    virtual void draw() {}
    // Drops the per-map state: hover window, active objects, looping sounds...
    virtual void reset() {}
    // Begins a new turn; 1 after entering a local map.
    virtual void nextTurn(int kind) {}
    // Leaves the local map (for the sea with true): closes all windows, builds the HUD of the
    // overworld and enters it.
    virtual void exitExplorationMode(bool toSea) {}
    // The GUI reports every mouse release it sees, before it decides whether it consumes it.
    virtual void clearLeftMouseDown() {}
    virtual void clearRightMouseDown() {}
    // false opens (or refreshes) the jukebox window; true only refreshes an open one.
    virtual void showJukeboxWindow(bool refreshOnly) {}

    // Appends a member to the level-up queue; the first one waiting gets the level-up window.
    virtual void queueLevelUp(Player* member) {}

    Game* game;
};

// Experience at which the member's current level begins (lower) and ends (upper); a null
// output is skipped. The seam knows no experience curve yet and writes nothing.
inline void getLevelXpBounds(Player* member, double* lower, double* upper) {}

} // namespace game
