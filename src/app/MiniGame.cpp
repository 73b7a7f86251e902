#include "app/MiniGame.h"

namespace game {

void MiniGameBase::onClear() {
    GameState::onClear();
    // The mini-game layer (GUI root 15) is emptied here once the GUI owns its root widgets.
}

MinigameFire::MinigameFire(Game* owner) {
    game = owner;
    tableName = "MinigameFire";
}

} // namespace game
