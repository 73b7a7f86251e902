// Commands that move the whole game from one situation to another.
#include <cstdio>

#include "app/ConfigStore.h"
#include "app/Game.h"
#include "app/MiniGameBase.h"
#include "app/SaveGames.h"
#include "ui/GUI.h"

namespace game {

void Game::onLoadingFinished() {
    gui->resetCursor();
    setState(STATE_MAIN_MENU);
    startUpdateCheck();
    if (config->isValue("welcomeshown", "no")) config->setValue("welcomeshown", "yes");
    createSaveFolders();
    clearExtractedSaves();
}

void Game::endCurrentMiniGame(bool now) {
    if (!now) {
        // A script asking from inside its own handler: the overlay goes at the end of the frame.
        endMiniGameRequested = true;
        return;
    }
    if (!miniGame) return;
    miniGame->onClear();
    delete miniGame;
    miniGame = nullptr;
    setState(state);
}

} // namespace game
