#include "app/MiniGameBase.h"

namespace game {

MiniGameBase::MiniGameBase(Game* owner) { game = owner; }

void MiniGameBase::onClear() {
    GameState::onClear();
    // The mini-game layer (GUI root 15) is emptied here once the GUI owns its root widgets.
}

MinigameFire::MinigameFire(Game* owner) : MiniGameBase(owner) {
    tableName = "MinigameFire";
}

} // namespace game
