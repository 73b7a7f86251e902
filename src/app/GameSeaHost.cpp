// What the sailing map asks of the game (sea/SeaHost.h): the calendar at sea, the journal, the
// world map screen and the call at a town.
#include "app/Game.h"
#include "core/GameStateId.h"
#include "exploration/rules/Turns.h"
#include "story/Journal.h"
#include "ui/GUI.h"
#include "ui/worldmap/WorldMap.h"

namespace game {

bool Game::journalOpen() const { return journal && journal->isActive(); }

void Game::stepSeason() { Turns::stepCalendar(*this); }

void Game::announceSeason() { Turns::announceSeason(*this); }

void Game::openWorldMap() {
    if (worldMap) worldMap->open();
}

void Game::centreWorldMapOn(int tileX, int tileY) {
    if (worldMap) worldMap->centerOn(tileX, tileY);
}

void Game::callAtTownFromSea(int townIndex) {
    setState(STATE_TOWN);
    if (gui) {
        gui->closeAllWindows();
        gui->buildHUD();
    }
    enterTown(townIndex);
}

} // namespace game
