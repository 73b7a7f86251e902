#pragma once
// The single application object: it owns every long-lived subsystem, the window, the
// settings, the script state and the random generator, and holds the game-wide state.
#include <SFML/Graphics.hpp>
#include <SFML/System.hpp>

#include <cstdint>
#include <vector>

#include "app/GameStateId.h"
#include "app/Serializable.h"

struct lua_State;
class ConfigStore;
class MTRand_int32;
class PathFinder;
class Viewport;
class SpriteManager;
class SoundManager;
class ScriptHost;
struct SpriteRecord;

namespace gui {
class EventReceiver;
}

namespace game {

class GUI;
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

// Counters that scripts read and write; saved with the game, zeroed by a new game.
struct Statistics {
    int16_t var1[64];
    int32_t var2[64];
    float var3[64];
};

class Game : public Serializable {
public:
    Game();
    ~Game() override;

    void init();
    void run();
    void loadResources();
    void startLoaderThread();
    void createLuaState();
    float getFrameTime() const { return frameTime; }
    void drawLoadingSprite();

    void setState(int newState);
    void setFullscreen(bool on);
    // Recolours every sprite for a palette (0-3 the season, 4 the world map, 5 a new game,
    // 6 the caves); the setting "pal" may fix another one.
    void setPalette(int index);
    void reapplyPalette();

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
    bool generationPhaseSeen = false;
    bool generationDoneSeen = false;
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
    sf::Thread* generationThread = nullptr;
    sf::Thread* loaderThread = nullptr;
    sf::Mutex mutex;
    SpriteRecord* loadingSprite = nullptr;
    lua_State* luaState = nullptr;

private:
    void openWindow(unsigned width, unsigned height, bool fullscreen);
    void shutdown();
};

} // namespace game
