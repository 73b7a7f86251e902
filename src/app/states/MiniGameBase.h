#pragma once
// The mini-game overlay: a scripted state drawn over the current one, with its own GUI layer.
#include "app/states/GameState.h"

namespace game {

class MiniGameBase : public GameState {
public:
    // The subclass names the table.
    explicit MiniGameBase(Game* game);

    // Runs the script's onClear, then empties the mini-game layer, even when the script failed.
    void onClear() override;
};

// The fire-making mini-game; the game itself is the script table "MinigameFire".
class MinigameFire : public MiniGameBase {
public:
    explicit MinigameFire(Game* game);
};

} // namespace game
