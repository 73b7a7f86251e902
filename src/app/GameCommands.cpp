// Commands that move the whole game from one situation to another.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/Game.h"
#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/media/VideoMode.h"
#include "core/persistence/ConfigStore.h"
#include "core/persistence/SaveGames.h"
#include "core/persistence/VarStore.h"
#include "core/platform/Launcher.h"
#include "app/states/DialogScreen.h"
#include "app/states/MainMenu.h"
#include "app/states/MiniGameBase.h"
#include "exploration/Logic.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "story/Quests.h"
#include "story/Storybit.h"
#include "sea/Overworld.h"
#include "towns/Town.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "ui/worldmap/WorldMap.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"
#include "map/MapTile.h"

namespace game {

namespace {

// Only the full new game uses this palette; a quick game passes the season it keeps to setPalette
// instead.
constexpr int kNewGamePalette = 5;
constexpr int kCharacterWindowId = GUI_ID_CHARACTER_WINDOW;
// setResolution raises smaller requests to these limits, so 600 x 400 opens as 640 x 480.
// setFullscreen does not apply them.
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 480;
// Where a quick game's fleet appears: the middle of the bottom edge of the world, heading 4.
constexpr int kQuickGameRowsFromBottom = 20;
constexpr int kQuickGameDirection = 4;

// Shown by setFullscreen only. setResolution switches the setting to "no" without a message.
const char* const kFullscreenRefusal = "This resolution is not supported in full-screen mode.";
constexpr float kFullscreenRefusalDelay = 0.16f;

// The default branch covers 0 as well as anything above 2, so difficulty 0 starts with 5500, 1
// with 5000 and 2 with 4500.
double startingTreasure(uint8_t difficulty) {
    switch (difficulty) {
    case 1: return 5000.0;
    case 2: return 4500.0;
    default: return 5500.0;
    }
}

} // namespace

// Called from the frame loop once loadingDone is seen, either after a drawn loading frame or after
// a wait for the loader. Both paths run only in STATE_LOADING, which the switch to the main menu
// ends.
void Game::onLoadingFinished() {
    gui->resetCursor();
    setState(STATE_MAIN_MENU);
    startUpdateCheck();
    if (config->isValue("welcomeshown", "no")) config->setValue("welcomeshown", "yes");
    createSaveFolders();
    removeUnfinishedArchives();
    clearExtractedSaves();
}

// With now false this only leaves a request; runFrame calls back with true after the overlay has
// been updated and drawn, so the object is never deleted under its own handler.
void Game::endCurrentMiniGame(bool now) {
    if (!now) {
        // A script asking from inside its own handler: the overlay goes at the end of the frame.
        endMiniGameRequested = true;
        return;
    }
    // The overlay may already be gone when a deferred request is carried out.
    if (!miniGame) return;
    miniGame->onClear();
    delete miniGame;
    miniGame = nullptr;
    // The mini game lies over a state rather than being one, so the current state is set again
    // instead of a new one. startFireMiniGame does the same when the overlay opens.
    setState(state);
}

// A full game clears the party, starts the story and has a new world made behind it. A quick game
// keeps the present world and party members and puts the fleet straight to sea. Both share the
// reset of treasure, statistics, quests, towns and calendar in the middle.
void Game::startNewGame(uint8_t newDifficulty, bool quick) {
    std::printf("###\n\nstartNewGame\n\n###\n");
    logic->resetObjectIds();
    weather->reset();
    if (quick) {
        if (MusicStream* menuMusic = soundManager->getMusic(MUSIC_MENU)) menuMusic->stop();
    } else {
        setPalette(kNewGamePalette);
        varStore->clear();
        party->clear();
        particles->clear();
        setState(STATE_STORY);
        storybit->setup();
        // An earlier run publishes its counts into the arguments: it stops first. The threshold
        // keeps the value of the previous world.
        stopWorldGeneration();
        // This is a reference into the world object, so the values must all be in place before
        // resetWorldGeneration starts the noise.
        GenerationArguments& arguments = world->generationArguments;
        arguments.width = NewGameWorld::width;
        arguments.height = NewGameWorld::height;
        arguments.numberOfTemples = NewGameWorld::temples;
        arguments.numberOfVillages = NewGameWorld::villages;
        arguments.perlinOctaves = NewGameWorld::octaves;
        arguments.perlinFrequency = NewGameWorld::frequency;
        arguments.perlinAmplitude = NewGameWorld::amplitude;
        arguments.scripted = 0;
        // The stop inside this call finds no thread left to join. The generator itself is launched
        // later by the frame loop, once the noise is ready, so the story can already be playing
        // meanwhile.
        resetWorldGeneration();
        gui->cursorVisible = true;
        if (MusicStream* menuMusic = soundManager->getMusic(MUSIC_MENU)) menuMusic->stop();
        soundManager->playMusic(MUSIC_FIRST_TRACK); // only when "music" is "yes"
        createSaveFolders();
        clearExtractedSaves();
    }

    difficulty = newDifficulty;
    // Set after the full game's party->clear(), and for a quick game it replaces whatever the kept
    // party owned.
    party->treasure = startingTreasure(newDifficulty);
    party->reputation = 0.0;
    statistics = Statistics{};
    overworld->clearGrid();
    // The clock counts whole seconds, so two games started within the same second get the same
    // seed.
    overworld->seed = static_cast<uint32_t>(std::time(nullptr));
    questsManager->clear();
    // The towns of the last game (its goods, hires, schedule and rats) stay behind.
    townState->resetForNewGame();
    tipFlags = 0;
    year = 1500;
    turn = 0;
    saveVersion = 12;

    // The full game stops here because its world is still being made and there is no map to place
    // ships on. Its season becomes 0, but the palette chosen above stays.
    if (!quick) {
        season = 0;
        return;
    }
    // A quick game keeps the season of the game before (or of the start).
    setPalette(season);
    // The embarking below uses vessels.front(), which needs at least one ship in the list.
    if (party->vessels.empty()) {
        Ship* ship = party->createShip();
        party->vessels.push_back(ship);
        ship->setupGraphics(0);
        ship->setName(randomShipName().c_str());
    }
    // Tile coordinates, not pixels: a world of 200 x 300 tiles gives the entry 100, 280 with
    // direction 4.
    const EntryPoint entry{world->width / 2, world->height - kQuickGameRowsFromBottom, kQuickGameDirection};
    for (Player* member : party->members) party->vessels.front()->embark(member);
    // With a single entry only the first seagoing vessel is moved; any others keep their
    // positions.
    returnToOverworld({entry});
}

// Blocks until the generator thread has returned, then frees it. Calling it again is harmless,
// since the pointer is null by then.
void Game::stopWorldGeneration() {
    // The request has to come before the wait, or the wait would last as long as the generator
    // takes to finish by itself.
    world->requestGenerationStop();
    if (generationThread) {
        generationThread->wait();
        delete generationThread;
        generationThread = nullptr;
    }
    generationRequested = false;
}

// True from resetWorldGeneration until the world is complete, has failed or is stopped; it
// therefore includes the time when only the noise is being made.
bool Game::worldGenerationPending() {
    return generationRequested && world && !world->isGenerationComplete() && !world->hasGenerationFailed();
}

// Expects the generation arguments to be filled in already. It clears what the frame loop
// remembers about the previous run, then starts the noise; startGenerationThreadIfReady takes over
// from there.
void Game::resetWorldGeneration() {
    // The generator of an earlier world still works on the world object and its files: it
    // finishes before a new world begins.
    stopWorldGeneration();
    // While this is true the frame loop launches no generator, so leaving it set would keep the
    // new world from being made.
    generationStarted = false;
    generationPhaseSeen = false;
    generationDoneSeen = false;
    generationFailureSeen = false;
    generationFailureMessagePending = false;
    generationBackdropReady = false;
    world->generateNoise(0);
    // Set last because stopWorldGeneration above clears it.
    generationRequested = true;
}

// Unlike startNewGame, this also sets the threshold, marks the arguments as scripted and shows the
// generation screen instead of the story.
void Game::generateWorld(int width, int height, int temples, int villages, int octaves, float frequency,
                         float amplitude, float threshold) {
    // An earlier run publishes its counts into the arguments: it stops first.
    stopWorldGeneration();
    GenerationArguments& arguments = world->generationArguments;
    // The four sizes and counts are stored in 16 bits, so callers must stay within 0 to 65535;
    // 65537 would become 1.
    arguments.width = static_cast<uint16_t>(width);
    arguments.height = static_cast<uint16_t>(height);
    arguments.numberOfTemples = static_cast<uint16_t>(temples);
    arguments.numberOfVillages = static_cast<uint16_t>(villages);
    arguments.perlinOctaves = octaves;
    arguments.perlinFrequency = frequency;
    arguments.perlinAmplitude = amplitude;
    arguments.perlinThreshold = threshold;
    arguments.scripted = 1;
    resetWorldGeneration();
    setState(STATE_WORLD_GENERATION);
}

void Game::showCharacterCreation() {
    // One member at a time: while the character window is open its member is still being made.
    if (gui::Widget* root = gui->getRootWidget(-1); root && root->getWidgetWithID(kCharacterWindowId, true)) {
        std::printf("showCharacterCreation: the character window is already open\n");
        return;
    }
    party->addMember(1);
    townState->showCharacterWindow(0);
    // The tip and its placement below are for the other states only; in the main menu the
    // character window is enough.
    if (state == STATE_MAIN_MENU) return;

    gui::Window* info = gui->showInfoMessage(translate("first_ostrevan_tip"), 0.25f);
    gui::Widget* root = gui->getRootWidget(-1);
    gui::Widget* characterWindow = root ? root->getWidgetWithID(kCharacterWindowId, true) : nullptr;
    // Without the character window the note stays where the GUI put it.
    if (!info || !characterWindow) return;
    const int s = scaleFactor();
    const sf::Vector2u screen = gui->getScreenSize();
    const int W = static_cast<int>(screen.x);
    const int H = static_cast<int>(screen.y);
    // The note moves right with the screen width, up to 62 scaled pixels. At scale 2, a width of
    // 800 adds 120 + 46 to the window's position, while 1280 reaches the cap and adds 120 + 124.
    const int x = characterWindow->x + characterWindow->offsetX + 60 * s +
                  std::min(static_cast<int>((W - 320 * s) * 0.29), 62 * s);
    // There is no cap on the vertical share: at scale 1 a height of 720 adds 169 + 92.
    const int y = characterWindow->y + characterWindow->offsetY + 169 * s + static_cast<int>((H - 300 * s) * 0.22);
    info->setX(x, true);
    info->setY(y, true);
}

void Game::softReset() {
    std::printf("softreset\n");
    gui->rebuildHUD();
    fonts->reloadFonts();
    mainMenu->build();
}

// Closes the window and opens another, saving the size and scale on the way. Sprites, fonts and
// HUD are rebuilt only when the scale changes.
void Game::setResolution(int width, int height, int scale) {
    width = std::max(width, kMinimumWidth);
    height = std::max(height, kMinimumHeight);
    if (config->isValue("fullscreen", "yes") &&
        !offersFullscreenSize(videoModeRequest(true), static_cast<unsigned>(width), static_cast<unsigned>(height)))
        config->setValue("fullscreen", "no");

    delete window;
    // Cleared at once so that nothing can reach the deleted window before openGameWindow has run.
    window = nullptr;
    config->setInt("width", width);
    config->setInt("height", height);
    config->setInt("scale", scale);
    // Read again here because the check above may just have turned it off.
    const bool fullscreen = config->isValue("fullscreen", "yes");
    const sf::Vector2u size = openGameWindow(static_cast<unsigned>(width), static_cast<unsigned>(height), fullscreen);
    mainMenu->windowChanged();

    // Sprites are rescaled before softReset, which rebuilds the HUD, the fonts and the main menu
    // on top of them.
    if (scale != scaleFactor()) {
        setScaleFactor(scale);
        viewport->scale = scale;
        spriteManager->rescaleSprites();
        softReset();
    }
    if (loadingSprite && loadingSprite->sprite) loadingSprite->sprite->setPosition(size.x * 0.5f, size.y * 0.8f);
    // Uses the size openGameWindow returned, not the one asked for, less the HUD's side panel at
    // the new scale.
    viewport->setSize(static_cast<int>(size.x) - kHudSidePanelWidth * scale, static_cast<int>(size.y));
    gui->layoutHUD();
}

void Game::setFullscreen(bool on) {
    if (on)
        config->setValue("fullscreen", "yes");
    else if (config->isValue("fullscreen", "yes"))
        config->setValue("fullscreen", "no");

    // A size setting without a usable number keeps the window's present size.
    const sf::Vector2u current = window ? window->getSize() : gui->getScreenSize();
    // A result of zero or less counts as unusable and is replaced by the size read above.
    int width = config->decimalValue("width");
    int height = config->decimalValue("height");
    if (width <= 0) width = static_cast<int>(current.x);
    if (height <= 0) height = static_cast<int>(current.y);

    if (config->isValue("fullscreen", "yes") &&
        !offersFullscreenSize(videoModeRequest(true), static_cast<unsigned>(width), static_cast<unsigned>(height))) {
        // Changed before the window opens, since the call below reads the setting again and so
        // falls back to windowed mode.
        config->setValue("fullscreen", "no");
        gui->showInfoMessage(kFullscreenRefusal, kFullscreenRefusalDelay);
    }
    openGameWindow(static_cast<unsigned>(width), static_cast<unsigned>(height), config->isValue("fullscreen", "yes"));
    mainMenu->windowChanged();
    gui->layoutHUD();
}

// Game owns the overlay made here; it lives until endCurrentMiniGame or another start deletes it.
void Game::startFireMiniGame(bool skip) {
    if (skip) return;
    // A second start replaces the running overlay instead of leaving it behind unreachable.
    if (miniGame) {
        miniGame->onClear();
        delete miniGame;
        miniGame = nullptr;
    }
    miniGame = new MinigameFire(this);
    miniGame->onInit(0);
    setState(state);
}

void Game::placeVessels(const std::vector<EntryPoint>& entries, bool report) {
    // The i-th entry is the i-th vessel that can put to sea; one in the yard stays where it is.
    const std::vector<int> seagoing = party->seagoingVessels();
    // Surplus entries or ships are ignored: three entries and two seagoing vessels place two
    // ships.
    const size_t placed = std::min(entries.size(), seagoing.size());
    for (size_t i = 0; i < placed; ++i) {
        const EntryPoint& entry = entries[i];
        if (report) std::printf("entry = %d, %d, %d\n", entry.x, entry.y, entry.direction);
        Ship* ship = party->vessels[size_t(seagoing[i])];
        // Entries count tiles, ships use pixels, and the half tile puts the ship in the middle. If
        // kTileSize were 32, column 5 would give 5 * 32 + 16 = 176.
        ship->setPosition(static_cast<float>(entry.x * kTileSize + kTileSize / 2),
                          static_cast<float>(entry.y * kTileSize + kTileSize / 2));
        ship->direction = entry.direction;
        // The ship shows the heading it came in with; the sea reads it back from its facing.
        if (entry.direction >= FACING_DOWN && entry.direction <= FACING_DOWN_LEFT) ship->facing = entry.direction;
    }
}

// Needs the world's final width and height. The bounds are in scaled pixels, and the view leaves
// room for the HUD's side panel.
void Game::fitViewportToLocalMap() {
    const int s = scaleFactor();
    viewport->bounds = {0, 0, world->width * kTileSize * s, world->height * kTileSize * s};
    const sf::Vector2u screen = gui->getScreenSize();
    viewport->setSize(static_cast<int>(screen.x) - kHudSidePanelWidth * s, static_cast<int>(screen.y));
}

// The sea view takes the full window width, and the viewport's bounds stay untouched.
void Game::fitViewportToSea() {
    if (!viewport || !gui) return;
    const sf::Vector2u screen = gui->getScreenSize();
    viewport->setSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// Switches to the local map. State, HUD and logic are set up first, then the ships are placed, and
// only then does the first turn begin.
void Game::goIntoExplorationMode(const std::vector<EntryPoint>& entries) {
    std::printf("goIntoExplorationMode (%d)\n", static_cast<int>(entries.size()));
    world->clear(false);
    fitViewportToLocalMap();

    setState(STATE_EXPLORATION);
    turnInProgress = 0;
    gui->closeAllWindows();
    gui->buildHUD();
    world->setMapDrawDelegate(logic);
    logic->reset();

    for (Player* member : party->members) {
        // Progress from an earlier map is dropped and every member takes part again; the other
        // flags are kept.
        member->params->flagProgress = 0;
        member->params->flags |= MEMBER_ACTIVE;
    }
    std::printf("Ships on entry: %d\n", static_cast<int>(party->vessels.size()));
    std::printf("World size: %d x %d\n", world->width, world->height);
    placeVessels(entries, true);

    logic->nextTurn(1);
    logic->refreshAvailableActions(true);
    viewport->userControllable = true;
}

// Ships are placed first because the overworld, entered at the very end, takes their headings from
// them.
void Game::returnToOverworld(const std::vector<EntryPoint>& entries) {
    placeVessels(entries, false);
    fitViewportToSea();
    viewport->userControllable = true;
    gui->cursorVisible = true;

    setState(STATE_OVERWORLD);
    gui->closeAllWindows();
    gui->buildHUD();
    sailFromLocalMap();
}

// Leaving full screen also stores "no" in the settings, so the game stays windowed afterwards.
void Game::openPage(const char* address) {
    if (config && config->isValue("fullscreen", "yes")) setFullscreen(false);
    openWebPage(address);
}

void Game::sailFromLocalMap() {
    // The -1 stands in for a town index, as the fleet does not come out of a town.
    if (overworld) overworld->enter(OVERWORLD_ENTER_FROM_MAP, -1);
}

void Game::sailFromTown(int townIndex) {
    if (overworld) overworld->enter(OVERWORLD_ENTER_FROM_TOWN, townIndex);
}

void Game::enterTown(int code) {
    if (townState) townState->enterTown(code);
}

// Only stores the three values; the palette is not adapted to the new season.
void Game::setCalendar(uint8_t newSeason, int32_t newYear, int32_t newTurn) {
    season = newSeason;
    year = newYear;
    turn = newTurn;
}

void Game::setConversationKey(const char* key) {
    if (dialogScreen) dialogScreen->setDialogKey(key);
}

void Game::enterConversation() {
    setState(STATE_DIALOG);
    if (dialogScreen) dialogScreen->onInit(0);
}

void Game::showWorldMapAt(int tileX, int tileY) {
    if (!worldMap) return;
    worldMap->centerOn(tileX, tileY);
    worldMap->open();
}

} // namespace game
