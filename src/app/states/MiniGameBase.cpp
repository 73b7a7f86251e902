/*
 * Clears a mini-game overlay in two steps, the base state's own clearing and then its GUI layer,
 * and names the fire game's script table.
 */
#include "app/states/MiniGameBase.h"

#include "app/Game.h"
#include "gui/Widget.h"
#include "ui/WindowKit.h"

namespace game {

MiniGameBase::MiniGameBase(Game* owner) { game = owner; }

void MiniGameBase::onClear() {
    GameState::onClear();
    // Also when the script's own onClear failed.
    if (game && game->windows()) game->windows()->getRootWidget(GUI_ROOT_MINIGAME)->removeChildren();
}

MinigameFire::MinigameFire(Game* owner) : MiniGameBase(owner) {
    tableName = "MinigameFire";
}

} // namespace game
