/*
 * Gives the interface code access to the running game through one object that holds a reference to
 * Game. Getters hand out Game's own objects or current values, and commands are passed on to Game,
 * its screens or its exploration logic. It keeps no copies, so each call sees the state of that
 * moment. Objects fetched this way stay under Game's control, and a window pointer in particular
 * goes stale when setResolution replaces the window.
 */
#include "app/GameInterfaceHost.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "exploration/Logic.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/windows/Screens.h"
#include "sea/Overworld.h"
#include "story/Journal.h"
#include "towns/Town.h"

namespace game {

SpriteManager* GameInterfaceHost::sprites() const { return game.spriteManager; }
SoundManager* GameInterfaceHost::sounds() const { return game.soundManager; }
FontManager* GameInterfaceHost::fonts() const { return game.fonts; }
Localization* GameInterfaceHost::localization() const { return game.localization; }
ConfigStore* GameInterfaceHost::settings() const { return game.config; }
sf::RenderWindow* GameInterfaceHost::window() const { return game.window; }
Viewport* GameInterfaceHost::mapViewport() const { return game.viewport; }
WorldMap* GameInterfaceHost::worldMap() const { return game.worldMap; }
WindowKit* GameInterfaceHost::windows() const { return game.windows(); }
ScreenFlow* GameInterfaceHost::screenFlow() const { return game.screenFlow(); }

int GameInterfaceHost::state() const { return game.state; }
float GameInterfaceHost::frameTime() const { return game.frameTime; }
// The sum of the frame times. It runs on while the game is paused, and a step of a quarter second
// or more counts as a repeat of the previous one.
float GameInterfaceHost::clock() const { return game.totalTime; }
int GameInterfaceHost::difficulty() const { return game.difficulty; }
// Stays true until runFrame carries out the relayout near the end of the frame.
bool GameInterfaceHost::relayoutRequested() const { return game.relayoutRequested; }
bool GameInterfaceHost::miniGameRunning() const { return game.miniGame != nullptr; }
bool GameInterfaceHost::journalOpen() const { return game.journal && game.journal->isActive(); }

Party* GameInterfaceHost::party() const { return game.party; }
WorldInstance* GameInterfaceHost::world() const { return game.world; }

// Gives -1 both without a town object and when the party is not in a town, so check before using
// it as an index.
int GameInterfaceHost::townShown() const {
    const Town* town = game.townState;
    return town && town->inTown() ? int(town->townIndex) : -1;
}

// Returns copies of the positions, which do not follow the ships afterwards; without an overworld
// the list is empty.
std::vector<sf::Vector2f> GameInterfaceHost::fleetAtSea() const {
    std::vector<sf::Vector2f> places;
    if (game.overworld)
        for (const SShipRepresentation& ship : game.overworld->ships) places.emplace_back(ship.x, ship.y);
    return places;
}

lua_State* GameInterfaceHost::scriptState() const { return game.luaState; }
ScriptHost* GameInterfaceHost::scriptHost() const { return game.luaHandler; }

void GameInterfaceHost::setState(int state) { game.setState(state); }
void GameInterfaceHost::setPalette(int index) { game.setPalette(index); }
void GameInterfaceHost::setFullscreen(bool on) { game.setFullscreen(on); }
void GameInterfaceHost::openPage(const char* address) { game.openPage(address); }
bool GameInterfaceHost::loadGame(std::string& name) { return game.loadGame(name); }
bool GameInterfaceHost::saveGame(const std::string& name) { return game.saveGame(name); }

// Displays at once instead of waiting for runFrame to finish, so the picture is visible before the
// caller goes on.
void GameInterfaceHost::showLoadingPicture() {
    game.drawLoadingSprite();
    if (game.window) game.window->display();
}

void GameInterfaceHost::passGuiEvent(const gui::Event& event) { game.dispatchGuiEvent(event); }

// Town and sea are entered again with a special code that tells a rebuilt HUD from a real arrival.
// Other states need nothing here.
void GameInterfaceHost::hudRebuilt() {
    if (game.state == STATE_TOWN) game.enterTown(TOWN_ENTER_REBUILD_INTERFACE);
    else if (game.state == STATE_OVERWORLD && game.overworld) game.overworld->enter(OVERWORLD_ENTER_HUD_REBUILT, -1);
}

// The result tells the caller whether a view was really open and has been closed.
bool GameInterfaceHost::closeObjectView() {
    if (!game.screens || game.screens->currentView == SCREEN_NONE) return false;
    game.screens->showScreen(SCREEN_NONE);
    return true;
}

// The exploration logic serves as both menu populator and text source, so the two getters return
// the same object as different types, or null without it.
gui::MenuPopulator* GameInterfaceHost::hudMenus() const { return game.logic; }
gui::TextSource* GameInterfaceHost::hudTexts() const { return game.logic; }

void GameInterfaceHost::mouseButtonReleased(bool left) {
    if (!game.logic) return;
    if (left) game.logic->clearLeftMouseDown();
    else game.logic->clearRightMouseDown();
}

// The null test on the window matters: without it a null argument would match a menuWindow that is
// null. Windows other than the context menu are left for the caller to close.
bool GameInterfaceHost::closeContextMenu(gui::Widget* window) {
    if (!game.logic || !window || window != game.logic->contextMenu.menuWindow) return false;
    game.logic->closeContextMenu();
    return true;
}

void GameInterfaceHost::showJukeboxWindow() {
    if (game.logic) game.logic->showJukeboxWindow(false);
}

void GameInterfaceHost::refreshActionBar() {
    if (game.logic) game.logic->refreshActionBar();
}

// Like the other calls into the logic, this does nothing while no logic exists.
void GameInterfaceHost::startSkillTraining(Player* member, int skill) {
    if (game.logic) game.logic->startSkillTraining(member, skill);
}

} // namespace game
