#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/DialogManager.h"
#include "app/GameInterfaceHost.h"
#include "core/Helpers.h"
#include "core/media/ImagePrefetch.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "core/media/VideoMode.h"
#include "core/persistence/ConfigStore.h"
#include "core/persistence/SaveGames.h"
#include "core/persistence/VarStore.h"
#include "core/random/Random.h"
#include "core/text/Localization.h"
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
#include "map/PathFinder.h"
#include "map/view/Viewport.h"
#include "script/ScriptHost.h"
#include "story/Journal.h"
#include "story/Quests.h"
#include "story/Storybit.h"
#include "story/Tutorial.h"
#include "sea/Overworld.h"
#include "towns/Town.h"
#include "towns/harbour/Travel.h"
#include "towns/VillageScreen.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "ui/worldmap/WorldMap.h"
#include "world/Symbols.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

template <typename T>
void destroy(T*& pointer) {
    delete pointer;
    pointer = nullptr;
}

} // namespace

Game::Game() : uiHost(std::make_unique<GameInterfaceHost>(*this)) { frameClock.restart(); }

Game::~Game() {
    // Workers are joined before anything they might touch goes away.
    if (loaderThread) loaderThread->wait();
    destroy(loaderThread);
    destroy(imagePrefetch);
    stopUpdateCheck();
    if (world) world->requestGenerationStop();
    destroy(generationThread);
    // Free code reaches the localization, the GUI, the party and the controller through the
    // global context, and tearing one subsystem down calls into the others (a dismissed member
    // leaves its fight, and the fight's end resumes the playlist and announces the tune by its
    // translated name): the context names only what still exists after every step.
    const bool context = contextGame() == this;
    auto release = [this, context](auto*& pointer) {
        destroy(pointer);
        if (context) setGlobalContext(this);
    };
    release(miniGame);
    // Subsystems go in the reverse order of their construction.
    release(symbols);
    release(villageScreen);
    release(debugScreen);
    release(storybit);
    release(journal);
    release(globalState);
    release(dialogScreen);
    release(dialogManager);
    release(travelScreen);
    release(localization);
    release(battle);
    release(weather);
    release(world);
    release(worldMap);
    release(overworld);
    release(questsManager);
    release(mainMenu);
    // The party's ships take their wakes out of the particle system as they go.
    release(party);
    release(particles);
    release(fonts);
    release(soundManager);
    release(screens);
    release(tutorial);
    release(townState);
    release(logic);
    release(gui);
    release(pathFinder);
    release(viewport);
    release(luaHandler);
    release(varStore);
    ScriptHost::closeState(luaState);
    luaState = nullptr;
    destroy(random);
    destroy(spriteManager);
    destroy(window);
    destroy(config);
    if (contextGame() == this) setGlobalContext(nullptr);
}

void setGlobalContext(Game* game) {
    GlobalContext context;
    if (game) context = {game, game->gui, game->party, game->logic, game->localization};
    setGlobalContext(context);
    setContextHosts(game);
}

gui::WidgetHost* Game::widgetHost() const { return gui; }

const gui::FontTable* Game::fontTable() const { return fonts; }

MapController* Game::mapController() const { return logic; }

MapNotices* Game::mapNotices() const { return gui; }

WindowKit* Game::windows() const { return gui; }

HudView* Game::hud() const { return gui; }

ScreenFlow* Game::screenFlow() const { return gui; }

UiHost* Game::interfaceHost() const { return uiHost.get(); }

MapSurroundings* Game::surroundings() const { return world; }

MapWeather* Game::mapWeather() const { return weather; }

ObjectView* Game::objectView() const { return screens; }

Inventory* Game::shownTownSupplies() const { return townState ? townState->currentSupplies() : nullptr; }

bool Game::tutorialStepReached(uint32_t flags) const { return tutorial && tutorial->hasStepFlag(flags); }

int Game::scrollSpeedSetting() const {
    if (!config) return 0;
    return static_cast<int>(std::strtol(config->getValue("scrollspeed").c_str(), nullptr, 10));
}

void Game::cameraMoveFinished(int animationId) {
    if (luaHandler) luaHandler->dispatchViewportAnimationFinished(animationId);
}

TutorialIsland* Game::islandController() const { return logic; }

MapDrawDelegate* Game::islandDrawing() const { return logic; }

bool Game::campsiteScreenShown() const { return screens && screens->currentView == SCREEN_CAMPSITE; }

void Game::closeObjectScreen() {
    if (screens) screens->showScreen(SCREEN_NONE);
}

ScriptGlobals Game::scriptGlobals() const {
    ScriptGlobals objects;
    // The game object's own address: the script host sees this one through one of its bases.
    objects.game = static_cast<const Game*>(this);
    objects.gui = gui;
    objects.viewport = viewport;
    objects.party = party;
    objects.variables = varStore;
    objects.town = townState;
    objects.quests = questsManager;
    objects.world = world;
    objects.symbols = symbols;
    objects.sprites = spriteManager;
    objects.sounds = soundManager;
    objects.travel = travelScreen;
    objects.statistics = &statistics;
    return objects;
}

SpriteRecord* Game::interfaceSprite(int index) const {
    return spriteManager ? spriteManager->getSprite(index, SPRITES_GUI) : nullptr;
}

sf::Color Game::paletteColour(int index) const {
    return spriteManager ? spriteManager->paletteColor(index) : sf::Color::Black;
}

void Game::playClickSound(int number) {
    if (soundManager) soundManager->playSound(number, SOUND_BANK_INTERFACE);
}

void Game::playSoundSlot(SoundSlot* slot) {
    if (soundManager) soundManager->playIfEnabled(slot);
}

SoundSlot* Game::effectSound(int number) const {
    return soundManager ? soundManager->getSound(number, SOUND_BANK_EFFECTS) : nullptr;
}

sf::Vector2i Game::pointerPosition() const {
    return window ? sf::Mouse::getPosition(*window) : sf::Mouse::getPosition();
}

} // namespace game

gui::WidgetServices* gui::servicesOf(const game::Game* game) { return const_cast<game::Game*>(game); }

namespace game {

void Game::openWindow(unsigned width, unsigned height, bool fullscreen) {
    delete window;
    window = new sf::RenderWindow(sf::VideoMode(width, height, 32), "Derorariv",
                                  fullscreen ? (sf::Style::Fullscreen | sf::Style::Close) : sf::Style::Close,
                                  sf::ContextSettings());
    keepGraphicsDriversLoaded();
}

void Game::loadSettings() {
    delete config;
    config = new ConfigStore();
    config->loadOrDefaults(resourcePath() + "data/conf.dat");
}

void Game::saveSettings() const {
    const std::string path = resourcePath() + "data/conf.dat";
    if (config->save(path))
        return;
    if (ConfigStore::isReadOnly(path))
        std::printf("(Config) %s is read-only, the settings were not saved\n", path.c_str());
    else
        std::printf("(Config) cannot write %s, the settings were not saved\n", path.c_str());
}

void Game::connectSoundHooks() {
    // Each new tune is announced in the notification log.
    soundManager->hooks.announce = [this](const std::string& text, SpriteRecord* icon) {
        if (gui) gui->addNotificationText(text, icon);
    };
    // An open jukebox window marks the tune that now plays.
    soundManager->hooks.refreshJukebox = [this] {
        if (logic) logic->showJukeboxWindow(true);
    };
    // The ambience follows the map level and what lies in view.
    soundManager->hooks.view = [this] {
        AmbienceView view;
        if (world) {
            view.mapLevel = world->level;
            view.waterTiles = world->viewCounters[VIEW_WATER_TILES];
            view.landTiles = world->viewCounters[VIEW_LAND_TILES];
            view.trees = world->viewCounters[VIEW_TREES];
        }
        return view;
    };
}

void Game::init() {
    loadSettings();
    // SFML asks the driver for the largest texture side on its first call only, and then under
    // its own lock takes its GL context lock; every texture made on a thread without a current
    // context (the decoding workers, the loader thread) holds the context lock and then takes
    // SFML's own. A first call on a thread whose context is current (this one, once the window
    // is open) would take the two the other way round. So the first call is made here, before
    // any thread starts or the window opens, by making a texture, which holds the context lock
    // throughout: afterwards the size is known and the call takes SFML's lock alone.
    {
        sf::Texture first;
        first.create(1, 1);
    }
    // The sprite and sound files decode on every core while the window opens and the subsystems are made.
    delete imagePrefetch;
    imagePrefetch = new ImagePrefetch();
    // The sound banks' files decode in the same job list, through the device the sound
    // manager is then given, so that their voices are its own kind.
    std::unique_ptr<AudioDevice> audio = createSfmlAudioDevice();
    imagePrefetch->start(SpriteManager::firstLoadFiles(config->getValue("lang")), SoundManager::bankLoadFiles(),
                         audio.get(), true);

    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    VideoModeRequest request = videoModeRequest(config->isValue("fullscreen", "yes"));
    VideoModeChoice choice = chooseVideoMode(*config, request);
    for (const std::string& line : choice.diagnostics) std::fputs(line.c_str(), stdout);
    setScaleFactor(choice.scale);

    // The frame limit waits until the first frame is shown: a limited window's first display
    // sleeps out a whole frame period counted from its opening.
    const sf::Vector2u size = openGameWindow(choice.width, choice.height, choice.fullscreen, false);
    choice.width = size.x;
    choice.height = size.y;

    spriteManager = new SpriteManager(this);
    spriteManager->applyPaletteSetting(1);
    window->clear(spriteManager->paletteColor(3));
    window->display();
    applyFrameLimit();

    loadingSprite = spriteManager->loadSpriteFile("data/gui/loading.png", 4, false);
    loadingSprite->sprite->setPosition(choice.width * 0.5f, choice.height * 0.8f);

    const int scale = scaleFactor();
    createSubsystems(static_cast<int>(choice.width) - kHudSidePanelWidth * scale, static_cast<int>(choice.height),
                     scale, std::move(audio));
    random->seed(static_cast<uint32_t>(std::time(nullptr)));

    setGlobalContext(this);
    createLuaState();
    printNamedIds();
    localization->setLanguage(config->hasKey("lang") ? config->getValue("lang") : "en");
    setState(STATE_LOADING);
    startLoaderThread();
}

void Game::createSubsystems(int viewportWidth, int viewportHeight, int scale, std::unique_ptr<AudioDevice> audio) {
    if (!config) config = new ConfigStore();
    if (!spriteManager) spriteManager = new SpriteManager(this);
    if (!varStore) varStore = new VarStore(this);
    if (!luaHandler) luaHandler = new ScriptHost(this);
    if (!viewport) viewport = new Viewport(this, 0, 0, viewportWidth, viewportHeight, scale);
    if (!pathFinder) pathFinder = new PathFinder(this);
    if (!gui) gui = new GUI(uiHost.get());
    if (!logic) logic = new Logic(this);
    if (!party) party = new Party(this);
    if (!townState) townState = new Town(this);
    if (!tutorial) tutorial = new Tutorial(this);
    if (!screens) screens = new Screens(this);
    if (!soundManager && audio) {
        soundManager = new SoundManager(this, std::move(audio));
        connectSoundHooks();
    }
    if (!fonts) fonts = new FontManager(this);
    if (!particles) particles = new ParticleSystem(this);
    if (!mainMenu) mainMenu = new MainMenu(this);
    if (!questsManager) questsManager = new Quests(this);
    if (!overworld) overworld = new Overworld(this);
    if (!worldMap) worldMap = new WorldMap(uiHost.get());
    if (!world) world = new WorldInstance(this);
    if (!weather) weather = new Weather(this);
    if (!battle) battle = new Battle(this);
    if (!localization) localization = new Localization(this);
    if (!travelScreen) travelScreen = new Travel(this);
    if (!dialogManager) dialogManager = new DialogManager(this);
    if (!dialogScreen) dialogScreen = new DialogScreen(this);
    if (!globalState) globalState = new GlobalState(this);
    if (!journal) journal = new Journal(this);
    if (!storybit) storybit = new Storybit(this);
    if (!debugScreen) debugScreen = new DebugScreen(this);
    if (!villageScreen) villageScreen = new VillageScreen();
    if (!symbols) symbols = new Symbols(this);
    if (!random) random = new MTRand_int32();
}

VideoModeRequest Game::videoModeRequest(bool withFullscreenModes) const {
    VideoModeRequest request;
    request.desktopWidth = desktopWidth;
    request.desktopHeight = desktopHeight;
    if (withFullscreenModes) {
        for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes()) {
            request.fullscreenModes.emplace_back(mode.width, mode.height);
            request.fullscreenModeBits.push_back(mode.bitsPerPixel);
        }
    }
    return request;
}

sf::Vector2u Game::openGameWindow(unsigned width, unsigned height, bool fullscreen, bool limitFrames) {
    openWindow(width, height, fullscreen);
    if (!window->isOpen()) {
        // A window that will not open falls back to a window of the default size.
        VideoModeChoice fallback;
        fallBackToDefaultWindow(*config, videoModeRequest(false), fallback);
        for (const std::string& line : fallback.diagnostics) std::fputs(line.c_str(), stdout);
        width = fallback.width;
        height = fallback.height;
        openWindow(width, height, false);
    }
    if (limitFrames) applyFrameLimit();
    window->setMouseCursorVisible(false);

    sf::Image icon;
    // Appended, not added: the sum made GCC 12 warn of a copy past the string's inline buffer
    // that never happens.
    std::string iconPath = resourcePath();
    iconPath.append("data/gui/appicon.png");
    if (!icon.loadFromFile(iconPath))
        std::printf("(Game) cannot load the window icon %s\n", iconPath.c_str());
    else if (icon.getSize() != sf::Vector2u(32, 32))
        std::printf("(Game) the window icon %s is not 32 x 32 pixels\n", iconPath.c_str());
    else
        window->setIcon(32, 32, icon.getPixelsPtr());
    return sf::Vector2u(width, height);
}

void Game::applyFrameLimit() {
    if (!window || !config->isValue("fpslimit", "yes")) return;
    window->setFramerateLimit(static_cast<unsigned>(frameRateLimit(std::getenv("DERORARIV_FRAME_LIMIT"))));
    window->setVerticalSyncEnabled(true);
}

void Game::createLuaState() {
    // The handlers' registry references belong to the old state: they are released there,
    // before it closes, so nothing is released into the new state's registry.
    luaHandler->clearDelegates();
    ScriptHost::closeState(luaState);
    luaState = ScriptHost::openState();
    luaHandler->initGlobalState(luaState);
    if (miniGame) miniGame->onInit(0);
}

void Game::loadResources() {
    // Off the main thread, which meanwhile only draws the loading picture. The sounds (decoded
    // ahead with the pictures when the game started them, or here) fill their banks and open
    // the music on a thread of their own beside the sprite pass: the two share nothing but
    // settings that nobody writes while loading.
    if (imagePrefetch) {
        spriteManager->adoptImages(imagePrefetch->take());
        soundManager->adoptSounds(imagePrefetch->takeSounds());
    }
    sf::Thread sounds(&SoundManager::load, soundManager);
    sounds.launch();
    spriteManager->loadAll(false);
    if (fonts) fonts->reloadFonts();
    sounds.wait();
    {
        sf::Lock lock(mutex);
        loadingDone = true;
    }
    loadingSignal.notify_all();
}

void Game::startLoaderThread() {
    {
        sf::Lock lock(mutex);
        loadingDone = false;
    }
    if (loaderThread) {
        loaderThread->wait();
        delete loaderThread;
    }
    loaderThread = new sf::Thread(&Game::loadResources, this);
    loaderThread->launch();
}

void Game::drawLoadingSprite() {
    if (loadingSprite && loadingSprite->sprite) window->draw(*loadingSprite->sprite);
}

void Game::setPalette(int index) {
    if (index == spriteManager->currentPalette()) {
        std::printf("Palette %d already set!\n", index);
        return;
    }
    std::printf("Changing to pal %d\n", index);
    if (gui) gui->paletteChanged(index);
    spriteManager->switchPalette(index);
}

void Game::reapplyPalette() { spriteManager->switchPalette(spriteManager->currentPalette()); }

void Game::shutdown() {
    if (loaderThread) loaderThread->wait();
    // The world generator writes into the scratch folder: it stops before that is emptied.
    stopWorldGeneration();
    // Sectors that left the view are still being written there: they finish first.
    if (world) {
        world->finishLeavingSectors();
        world->sectorSaver.waitAll();
    }
    saveSettings();
    clearExtractedSaves();
}

} // namespace game
