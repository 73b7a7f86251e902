// The game-state machine: which objects receive window and GUI events in each state, and the
// work of entering a state.
#include <cstdio>

#include "app/Game.h"
#include "core/media/SoundManager.h"
#include "app/states/DebugScreen.h"
#include "app/states/DialogScreen.h"
#include "app/states/GlobalState.h"
#include "app/states/MainMenu.h"
#include "app/states/MiniGameBase.h"
#include "exploration/Logic.h"
#include "exploration/battle/Battle.h"
#include "exploration/windows/Screens.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "script/ScriptHost.h"
#include "story/Journal.h"
#include "story/Storybit.h"
#include "story/Tutorial.h"
#include "sea/Overworld.h"
#include "towns/Town.h"
#include "towns/harbour/Travel.h"
#include "towns/VillageScreen.h"
#include "ui/GUI.h"
#include "ui/worldmap/WorldMap.h"
#include "world/Symbols.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int kWorldMapPalette = 4;

// Adds an object that takes part in both lists.
template <typename Receiver>
void addToBoth(Game& game, Receiver* receiver) {
    game.systemReceivers.push_back(receiver);
    game.guiReceivers.push_back(receiver);
}

} // namespace

void Game::setState(int newState) {
    if (newState == STATE_GLOBAL) {
        std::printf("STATE_GLOBAL is a special state, not to be set directly.\n");
        return;
    }
    // An object view shows a camp or ship of the local map: it closes before the map is left,
    // while the state's root still holds its widgets.
    if (newState != STATE_EXPLORATION && newState != STATE_TUTORIAL && screens && screens->currentView != 0)
        screens->showScreen(0);
    state = newState;
    // A loading screen entered anew shows its picture in its first frame.
    if (newState == STATE_LOADING) loadingPictureAgeMs = -1;
    systemReceivers.clear();
    guiReceivers.clear();

    addToBoth(*this, globalState);
    addToBoth(*this, journal);
    if (miniGame) addToBoth(*this, miniGame);
    systemReceivers.push_back(gui);

    switch (newState) {
    case STATE_MAIN_MENU:
        resetForMainMenu();
        addToBoth(*this, mainMenu);
        guiReceivers.push_back(townState);
        break;
    case STATE_EXPLORATION:
        addToBoth(*this, world);
        addToBoth(*this, screens);
        addToBoth(*this, logic);
        break;
    case STATE_TOWN:
        addToBoth(*this, world);
        addToBoth(*this, townState);
        addToBoth(*this, logic);
        break;
    case STATE_OVERWORLD:
        addToBoth(*this, overworld);
        addToBoth(*this, logic);
        break;
    case STATE_WORLD_MAP:
        addToBoth(*this, worldMap);
        setPalette(kWorldMapPalette);
        worldMap->buildSectorImages();
        break;
    case STATE_TUTORIAL:
        addToBoth(*this, world);
        addToBoth(*this, tutorial);
        addToBoth(*this, screens);
        addToBoth(*this, logic);
        break;
    case STATE_WORLD_GENERATION:
        addToBoth(*this, mainMenu);
        addToBoth(*this, logic);
        break;
    case STATE_STORY:
        // The town's character window is used during the story: it hears GUI events only.
        addToBoth(*this, storybit);
        guiReceivers.push_back(townState);
        break;
    case STATE_BATTLE:
        addToBoth(*this, battle);
        break;
    case STATE_TRAVEL:
        addToBoth(*this, travelScreen);
        travelScreen->begin();
        break;
    case STATE_DIALOG:
        addToBoth(*this, dialogScreen);
        break;
    case STATE_VILLAGE:
        addToBoth(*this, villageScreen);
        addToBoth(*this, logic);
        break;
    case STATE_DEBUG:
        debugScreen->prepare();
        addToBoth(*this, debugScreen);
        break;
    default:
        // STATE_LOADING and numbers without a state keep only the common receivers.
        break;
    }
}

void Game::resetForMainMenu() {
    std::printf("STATE_MAIN_MENU\n");
    if (game::MusicStream* music = soundManager->getMusic(soundManager->getCurrentTrack())) music->stop();
    logic->reset();
    townState->reset();
    particles->clear();
    symbols->clear();
    weather->restart();
    weather->reset();
    stopWorldGeneration();
    world->clear(true);
    world->clearPOIs();
    overworld->clear(true);
    party->clear();
    gui->reset();
    mainMenu->enterMainMenu();
}

// The length of a list is read again before every step: a receiver may switch the state,
// and the delivery then goes on by position over the new list.
void Game::dispatchSystemEvent(const sf::Event& event) {
    for (size_t i = 0; i < systemReceivers.size(); ++i)
        if (!systemReceivers[i]->onEventSystem(event)) break;
    luaHandler->dispatchSystemEvent(event);
}

void Game::dispatchGuiEvent(const gui::Event& event) {
    for (size_t i = 0; i < guiReceivers.size(); ++i)
        if (!guiReceivers[i]->onEventGUI(event)) break;
    luaHandler->dispatchGuiEvent(event);
}

} // namespace game
