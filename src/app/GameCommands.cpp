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

// Filled in with the game commands; empty until then so that callers can be written against them.
void Game::startNewGame(uint8_t newDifficulty, bool quick) {}
void Game::resetWorldGeneration() {}
void Game::generateWorld(int width, int height, int temples, int villages, int octaves, float frequency,
                         float amplitude, float threshold) {}
void Game::showCharacterCreation() {}
void Game::softReset() {}
void Game::setResolution(int width, int height, int scale) {}
void Game::startFireMiniGame(bool skip) {}
void Game::goIntoExplorationMode(const std::vector<EntryPoint>& entries) {}
void Game::returnToOverworld(const std::vector<EntryPoint>& entries) {}

} // namespace game
