#pragma once
// The single application object: it owns every long-lived subsystem, the window, the
// settings, the script state and the random generator, and holds the game-wide state.
#include <SFML/Graphics.hpp>
#include <SFML/System.hpp>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameStateId.h"
#include "core/ServiceHost.h"
#include "core/persistence/Serializable.h"
#include "core/platform/UpdateCheck.h"
#include "gui/WidgetHost.h"
#include "map/MapHost.h"
#include "script/ScriptGame.h"
#include "sea/SeaHost.h"
#include "towns/TownHost.h"
#include "story/StoryHost.h"
#include "world/WorldHost.h"

struct lua_State;
class ConfigStore;
class MTRand_int32;
class PathFinder;
class SpriteManager;
class SoundManager;
class ScriptHost;
struct SpriteRecord;

namespace gui {
class EventReceiver;
class FontTable;
class WidgetHost;
struct Event;
}

namespace game {

class AudioDevice;
class GUI;
class Viewport;
class ImagePrefetch;
class Quests;
class Logic;
class Party;
class Town;
class Tutorial;
class Overworld;
class WorldMap;
class WorldInstance;
class VarStore;
class Screens;
class Battle;
class Travel;
class DialogScreen;
class FontManager;
class Weather;
struct SaveHeader;
struct SaveReadTargets;
class GlobalState;
class MainMenu;
class Localization;
class DialogManager;
class Journal;
class DebugScreen;
class VillageScreen;
class Symbols;
class ParticleSystem;
class Storybit;
class MiniGameBase;
class SystemEventReceiver;
class MapController;
class Inventory;
class MapNotices;
class WindowKit;
class HudView;
class ScreenFlow;
class UiHost;
class GameInterfaceHost;
class MapSurroundings;
class MapWeather;
class ObjectView;
struct VideoModeRequest;

// Counters that scripts read and write; saved with the game, zeroed by a new game.
struct Statistics {
    int16_t var1[64];
    int32_t var2[64];
    float var3[64];
};
static_assert(sizeof(Statistics) == 640, "the statistics block of game.sav is 640 bytes");

// Where the frame takes its time step, its window events and its pause; empty members fall
// back to `frameClock`, the window and a real sleep. Tests put their own in.
struct FrameInput {
    std::function<int32_t()> restartClock; // whole milliseconds since the previous call
    std::function<bool(sf::Event&)> pollEvent;
    std::function<void(int)> sleepMilliseconds;
};

// Where the bar of the world-generation screen goes, in window pixels.
struct GenerationBarLayout {
    float progress = 0.0f; // 0..1
    sf::Vector2f framePosition;
    sf::Vector2f barPosition;
    sf::Vector2f barSize;
    float textTop = 0.0f;
};

GenerationBarLayout layoutGenerationBar(unsigned noiseProgress, unsigned worldWidth, unsigned worldHeight,
                                        unsigned windowWidth, unsigned windowHeight, int scale);

class Game : public Serializable,
             public ServiceHost,
             public gui::WidgetServices,
             public WorldHosts,
             public WorldRecords,
             public MapSituation,
             public MapHints,
             public CameraHost,
             public ScriptGame,
             public SeaHost,
             public TownHost,
             public StoryHost {
public:
    Game();
    ~Game() override;

    // What the services read of the game.
    const ConfigStore* hostSettings() const override { return config; }
    SpriteManager* hostSprites() const override { return spriteManager; }
    int hostState() const override { return state; }
    float hostClock() const override { return totalTime; }

    void init();
    void run();
    // Creates the store from data/conf.dat, or from the shipped defaults when that file is
    // missing or holds no known setting; and writes it back (the end of the run).
    void loadSettings();
    void saveSettings() const;
    // Connects the sound manager to what it announces, refreshes and listens to: the
    // notification log, the jukebox window and the world's view around the party.
    void connectSoundHooks();
    // Makes every subsystem the game does not have yet, in one order, so that the game's start
    // and the tests' headless game make the same set. The viewport covers `viewportWidth` x
    // `viewportHeight` at `scale`. A sound manager is made on `audio`, and connected, only when
    // a device is given and the game has none; the main thread's engine is made unseeded.
    void createSubsystems(int viewportWidth, int viewportHeight, int scale, std::unique_ptr<AudioDevice> audio);
    void loadResources();
    void startLoaderThread();
    void createLuaState();
    float getFrameTime() const override { return frameTime; }
    void drawLoadingSprite();

    // One turn of the main loop; false once the window has been closed.
    bool runFrame();

    // The state switch: rebuilds both receiver lists and does the state's entry work.
    void setState(int newState);
    // Window events and GUI events: the receivers in list order, then always the scripts.
    void dispatchSystemEvent(const sf::Event& event);
    void dispatchGuiEvent(const gui::Event& event);
    // What the widgets reach of the game UI: the GUI and the font manager as the toolkit
    // sees them; null while the game has none.
    gui::WidgetHost* widgetHost() const override;
    const gui::FontTable* fontTable() const override;
    // What every widget reads of the game (gui/WidgetHost.h).
    SpriteRecord* interfaceSprite(int index) const override;
    sf::Color paletteColour(int index) const override;
    void playClickSound(int number) override;
    void playSoundSlot(SoundSlot* slot) override;
    SoundSlot* effectSound(int number) const override;
    sf::Vector2i pointerPosition() const override;
    float clock() const override { return totalTime; }
    // What the local map and the world reach of the layers above them (map/MapHost.h): the
    // exploration controller, the GUI, the world, the weather and the object view as those
    // interfaces; null while the game has none.
    // What the controllers reach of the interface (ui/WindowKit.h, ui/HudView.h,
    // ui/ScreenFlow.h), each a narrow part of the GUI; null while the game has none.
    WindowKit* windows() const override;
    HudView* hud() const override;
    ScreenFlow* screenFlow() const override;
    // What the GUI and the world map read and ask of the game (ui/UiHost.h); never null.
    UiHost* interfaceHost() const;
    MapController* mapController() const override;
    MapNotices* mapNotices() const override;
    MapSurroundings* surroundings() const override;
    MapWeather* mapWeather() const override;
    ObjectView* objectView() const override;
    const MapSituation& situation() const override { return *this; }
    MapHints& hints() override { return *this; }
    CameraHost& cameraHost() override { return *this; }
    SpriteManager* sprites() const override { return spriteManager; }
    SoundManager* sounds() const override { return soundManager; }
    Viewport* mapViewport() const override { return viewport; }
    PathFinder* paths() const override { return pathFinder; }
    ParticleSystem* particleSystem() const override { return particles; }
    // The supplies of the town shown, or null (no town, or one without them).
    Inventory* shownTownSupplies() const override;
    // Where the game stands (map/MapHost.h's MapSituation), from its state and counters.
    uint8_t currentSeason() const override { return season; }
    int32_t currentTurn() const override { return turn; }
    uint8_t difficultyLevel() const override { return difficulty; }
    bool exploring() const override { return state == STATE_EXPLORATION; }
    bool inTutorial() const override { return state == STATE_TUTORIAL; }
    bool atSea() const override { return state == STATE_OVERWORLD; }
    bool inTown() const override { return state == STATE_TOWN; }
    bool inBattle() const override { return state == STATE_BATTLE; }
    bool atTitle() const override { return state == STATE_MAIN_MENU; }
    // Whether the tutorial runs and has reached every step of `flags`.
    bool tutorialStepReached(uint32_t flags) const override;
    int savedVersion() const override { return saveVersion; }
    bool hintShown(int32_t flag) const override { return (tipFlags & flag) != 0; }
    void markHintShown(int32_t flag) override { tipFlags |= flag; }
    int scrollSpeedSetting() const override;
    // What the world reaches of the game (world/WorldHost.h).
    WorldInstance* worldInstance() const override { return world; }
    Weather* weatherSystem() const override { return weather; }
    Party* mapParty() const override { return party; }
    sf::RenderTarget* screen() const override { return window; }
    VarStore* variables() const override { return varStore; }
    WorldRecords& records() override { return *this; }
    void countDiscovery(int index) override { ++statistics.var1[index]; }
    void cameraMoveFinished(int animationId) override;
    // What the script host reaches of the game (script/ScriptGame.h).
    lua_State* currentScriptState() const override { return luaState; }
    ScriptGlobals scriptGlobals() const override;
    // What the town screen and the travel screen reach of the game (towns/TownHost.h).
    WorldHosts& townModel() override { return *this; }
    ScriptHost* scripts() const override { return luaHandler; }
    int32_t currentYear() const override { return year; }
    void setCalendar(uint8_t newSeason, int32_t newYear, int32_t newTurn) override;
    Town* townScreen() const override { return townState; }
    Travel* tripScreen() const override { return travelScreen; }
    void setConversationKey(const char* key) override;
    void enterConversation() override;
    void showWorldMapAt(int tileX, int tileY) override;
    // What the story reaches of the game (story/StoryHost.h), besides windows(), hud(),
    // screenFlow(), fontTable(), hostState(), setState, showCharacterCreation and enterTown.
    WorldHosts& storyWorld() override { return *this; }
    TutorialIsland* islandController() const override;
    MapDrawDelegate* islandDrawing() const override;
    bool campsiteScreenShown() const override;
    void closeObjectScreen() override;
    Tutorial* storyTutorial() const override { return tutorial; }
    void clearTurnInProgress() override { turnInProgress = 0; }
    void requestRelayout() override { relayoutRequested = true; }

    // --- Commands that move the whole game from one situation to another (GameCommands.cpp).
    void startNewGame(uint8_t newDifficulty, bool quick);
    void resetWorldGeneration();
    // Asks the noise workers and the world generator to stop at their next progress step and
    // joins them: a load, a new request, the main menu and exit never wait for a whole world.
    void stopWorldGeneration();
    // A world was asked for and is neither finished nor failed: a story world may still be in
    // the making while the party stays in town.
    bool worldGenerationPending();
    void generateWorld(int width, int height, int temples, int villages, int octaves, float frequency,
                       float amplitude, float threshold);
    void showCharacterCreation();
    void softReset();
    void setResolution(int width, int height, int scale);
    void startFireMiniGame(bool skip);
    void goIntoExplorationMode(const std::vector<EntryPoint>& entries) override;
    void returnToOverworld(const std::vector<EntryPoint>& entries);
    // The hand-overs between the screens: a screen asks for the next one here and needs not
    // know it. Each does nothing while the screen it enters is missing. enterTown takes a town's
    // index or one of the town screen's codes (Town::enterTown).
    void sailFromLocalMap();
    void sailFromTown(int townIndex);
    void enterTown(int code);
    // What the sailing map asks of the game (sea/SeaHost.h, GameSeaHost.cpp).
    FontManager* fontManager() const override { return fonts; }
    bool journalOpen() const override;
    void passTurn() override { ++turn; }
    void stepSeason() override;
    void announceSeason() override;
    void openWorldMap() override;
    void centreWorldMapOn(int tileX, int tileY) override;
    void callAtTownFromSea(int townIndex) override;
    void setFullscreen(bool on);
    // Opens a web page in the browser, leaving full screen first so that the page is seen.
    void openPage(const char* address);
    // Recolours every sprite for a palette (0-3 the season, 4 the world map, 5 a new game,
    // 6 the caves); the setting "pal" may fix another one.
    void setPalette(int index) override;
    void reapplyPalette();
    void onLoadingFinished();
    void endCurrentMiniGame(bool now);

    // Save games: the archive data/savegames/<name>.sav. Both report failure as false (with
    // a diagnostic line, and for loading a message window); a refused load leaves the game
    // being played and its scratch folder as they were. loadGame hands the name back without
    // its ".sav".
    bool saveGame(const std::string& name);
    bool loadGame(std::string& name);
    // Reads the section files of the scratch folder into the game (the part of loading after
    // the archive has been unpacked and checked).
    bool restoreSaveSections(const std::string& name);

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;

    // The update check: started once after loading; its answer is applied by the frame
    // (`applyUpdateCheckResult`, which never waits for the network).
    void startUpdateCheck();
    void checkForUpdates();
    void applyUpdateCheckResult();
    void applyUpdateAnswer(const UpdateCheckResult& result);
    void showNewBuildMessage();
    // Asks a running check to give up and joins it (the program is ending).
    void stopUpdateCheck();

    sf::RenderWindow* window = nullptr;
    Viewport* viewport = nullptr;
    PathFinder* pathFinder = nullptr;
    GUI* gui = nullptr;
    Quests* questsManager = nullptr;
    Logic* logic = nullptr;
    Party* party = nullptr;
    Town* townState = nullptr;
    Tutorial* tutorial = nullptr;
    Overworld* overworld = nullptr;
    WorldMap* worldMap = nullptr;
    WorldInstance* world = nullptr;
    VarStore* varStore = nullptr;
    Screens* screens = nullptr;
    Battle* battle = nullptr;
    Travel* travelScreen = nullptr;
    DialogScreen* dialogScreen = nullptr;
    SpriteManager* spriteManager = nullptr;
    SoundManager* soundManager = nullptr;
    FontManager* fonts = nullptr;
    Weather* weather = nullptr;
    GlobalState* globalState = nullptr;
    MainMenu* mainMenu = nullptr;
    ScriptHost* luaHandler = nullptr;
    Localization* localization = nullptr;
    DialogManager* dialogManager = nullptr;
    Journal* journal = nullptr;
    DebugScreen* debugScreen = nullptr;
    VillageScreen* villageScreen = nullptr;
    Symbols* symbols = nullptr;
    sf::Clock frameClock;
    Statistics statistics{};
    ConfigStore* config = nullptr;
    ParticleSystem* particles = nullptr;
    Storybit* storybit = nullptr;
    int state = STATE_MAIN_MENU;
    int turnInProgress = 0;
    MiniGameBase* miniGame = nullptr;
    float frameTime = 0.0f;
    float totalTime = 0.0f;
    bool paused = false;
    bool focusPausing = true;
    bool generationStarted = false;
    // Set by resetWorldGeneration, cleared by stopWorldGeneration.
    bool generationRequested = false;
    bool generationPhaseSeen = false;
    bool generationDoneSeen = false;
    // The world generation could not write its files: the title follows with a message.
    bool generationFailureSeen = false;
    bool generationFailureMessagePending = false;
    // The generation screen's still title scene: drawn once into the window, copied here, and
    // from then on drawn as this one picture under the bar and the text.
    // Made only with a window: a texture needs the graphics context.
    std::unique_ptr<sf::Texture> generationBackdrop;
    bool generationBackdropReady = false;
    sf::Clock generationFrameClock; // paces the generation screen's frames
    MTRand_int32* random = nullptr;
    unsigned desktopWidth = 0;
    unsigned desktopHeight = 0;
    int32_t tipFlags = 0;
    uint8_t difficulty = 0;
    std::vector<SystemEventReceiver*> systemReceivers;
    std::vector<gui::EventReceiver*> guiReceivers;
    int32_t turn = 0;
    int32_t year = 1500;
    uint8_t season = 1;
    int saveVersion = 12;
    int pendingState = STATE_NONE;
    bool loadingDone = false;
    bool relayoutRequested = false;
    bool endMiniGameRequested = false;
    sf::Thread* updateThread = nullptr;
    UpdateCheckState updateCheck;
    sf::Thread* generationThread = nullptr;
    sf::Thread* loaderThread = nullptr;
    // The sprite files, decoded on every core from the start of init while the window opens;
    // the loader hands them to the sprite manager before its first load.
    ImagePrefetch* imagePrefetch = nullptr;
    sf::Mutex mutex;
    // Woken by the loader once it has set loadingDone (under `mutex`).
    std::condition_variable_any loadingSignal;
    SpriteRecord* loadingSprite = nullptr;
    lua_State* luaState = nullptr;

    FrameInput frameInput;
    // Milliseconds since the loading picture was last shown; below 0 while it has not been.
    int32_t loadingPictureAgeMs = -1;

    // The local map's camera: scroll bounds over the whole world, and a view of the window
    // beside the HUD's side column.
    void fitViewportToLocalMap();
    // The sea's view is the whole screen (the local map's leaves the side column out): the
    // porthole, centred on the screen, shows water and land across its whole width.
    void fitViewportToSea();

private:
    void openWindow(unsigned width, unsigned height, bool fullscreen);
    // The desktop size and, when asked, the display's full-screen modes.
    VideoModeRequest videoModeRequest(bool withFullscreenModes) const;
    // Opens the game window (a window of the default size when this one will not open) with
    // the hidden cursor, the icon and, unless told to leave it, the frame limit; returns the
    // size it opened with.
    sf::Vector2u openGameWindow(unsigned width, unsigned height, bool fullscreen, bool limitFrames = true);
    // Limits the frame rate to 90 with vertical synchronisation when "fpslimit" is "yes".
    void applyFrameLimit();
    // Puts vessel i on the centre of entry i's tile with its heading; entries without a vessel
    // are ignored.
    void placeVessels(const std::vector<EntryPoint>& entries, bool report);
    void shutdown();

    int32_t restartFrameClock();
    bool pollWindowEvent(sf::Event& event);
    sf::Vector2u windowSize() const;
    void updateAndDrawState();
    void updateAndDrawExplorationView(bool inTutorial);
    bool drawLoadingScreen();
    // The loading screen shows one still picture: a frame that would draw it again unchanged
    // waits up to a frame's length for the loader instead and is neither drawn nor shown (and
    // enters the title when the loader finishes meanwhile). True when the frame was so spent.
    bool waitInsteadOfLoadingFrame(int32_t stepMs, bool eventsSeen);
    void drawGenerationScreen();
    // The still title scene behind the generation screen (see generationBackdrop).
    void drawGenerationBackdrop();
    // Sleeps what is left of the generation screen's frame.
    void paceGenerationFrame();
    bool startGenerationThreadIfReady();
    // Once a started generation has failed to write its files: back to the title, where a
    // message says so. True when that was asked for this frame.
    bool leaveFailedGeneration();
    void resetForMainMenu();
    // Loading reads the whole save twice: checkSaveFolder into blank objects (a damaged save is
    // refused, with a line naming its section, before anything changes), then
    // commitSaveFolder into the game's own objects. Both go through readSaveFolder.
    bool acceptSaveHeader(const std::string& name, const SaveHeader& header, const std::string& path);
    bool checkSaveFolder(const std::string& name, const std::string& folder);
    bool commitSaveFolder(const std::string& name);
    bool readSaveFolder(const std::string& folder, SaveReadTargets& targets, std::string& damaged);
    bool readGameObject(SaveStream& stream, int version, SaveReadTargets& targets, std::string& damaged);
    SaveReadTargets liveSaveTargets();
    // Saved targets and opponents become pointers again; the id counter is raised above every
    // loaded id.
    void relinkLoadedObjects();
    void restoreLoadedState(int previousState);

    std::unique_ptr<GameInterfaceHost> uiHost;

    // The three bytes after the season in game.sav carry no value; always written as zeros.
    uint8_t calendarPadding[3] = {0, 0, 0};
};

// Makes the game and its main objects the global context (null clears it).
void setGlobalContext(Game* game);

} // namespace game
