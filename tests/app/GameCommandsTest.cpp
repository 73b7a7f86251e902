// The commands that move the whole game: new games, world generation, character creation,
// palettes, display changes, the fire mini-game and the way into and out of the local map.
// Sprites and windows need a display: runs under Xvfb.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <optional>

#include "HeadlessGame.h"
#include "Recorders.h"
#include "SpriteFiles.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "gui/windows/Window.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"

namespace {

using testsupport::CallLog;
using testsupport::captureStdout;

// Records HUD work and leaves it undone, so these tests need no real HUD. closeAllWindows and
// showInfoMessage still run the real code after recording, because tests read the windows they
// leave behind. The log belongs to the fixture, not to this object.
class CommandGUI : public game::GUI {
public:
    CommandGUI(game::Game* game, CallLog* log) : GUI(game->interfaceHost()), log(log) {}
    void buildHUD() override { log->push_back("gui.buildHUD"); }
    void layoutHUD() override { log->push_back("gui.layoutHUD"); }
    void rebuildHUD() override { log->push_back("gui.rebuildHUD"); }
    void closeAllWindows() override {
        log->push_back("gui.closeAllWindows");
        GUI::closeAllWindows();
    }
    gui::Window* showInfoMessage(const std::string& text, float delay) override {
        // Kept apart from the call log because tests compare the text and the delay separately,
        // and a tip should not show up in the order checks.
        infos.emplace_back(text, delay);
        return GUI::showInfoMessage(text, delay);
    }
    CallLog* log;
    std::vector<std::pair<std::string, float>> infos;
};

// Both hooks are recorded and nothing is built. A test can thus tell a full rebuild (menu.build)
// from a mere size change (menu.windowChanged).
class CommandMenu : public game::MainMenu {
public:
    CommandMenu(game::Game* game, CallLog* log) : MainMenu(game), log(log) {}
    void build() override { log->push_back("menu.build"); }
    void windowChanged() override { log->push_back("menu.windowChanged"); }
    CallLog* log;
};

// Opens window 9001 in the current root, where the town's character window would be.
class CommandTown : public game::Town {
public:
    CommandTown(game::Game* game, CallLog* log) : Town(game), log(log) {}
    void showCharacterWindow(int kind) override {
        log->push_back("town.showCharacterWindow(" + std::to_string(kind) + ")");
        // Without a rectangle the call is only logged and no window appears, which is how a test
        // gets the case where the character window cannot be found.
        if (!characterWindowAt) return;
        gui::Window* window = game->gui->createWindow(*characterWindowAt, 0, "", 9001);
        // Non-zero and different on each axis, so a tip placed from x and y alone, or with the
        // axes swapped, misses the expected position.
        window->offsetX = 3;
        window->offsetY = 4;
        game->gui->getRootWidget(-1)->addWidget(window);
    }
    CallLog* log;
    std::optional<sf::IntRect> characterWindowAt;
};

// Turns, resets and the way out are recorded and not carried out. Entering the local map therefore
// runs no turn, and exitExplorationMode leaves the game state as it was.
class CommandLogic : public game::Logic {
public:
    CommandLogic(game::Game* game, CallLog* log) : Logic(game), log(log) {}
    void reset() override { log->push_back("logic.reset"); }
    void nextTurn(int kind) override { log->push_back("logic.nextTurn(" + std::to_string(kind) + ")"); }
    void exitExplorationMode(bool toSea) override {
        log->push_back(std::string("logic.exitExplorationMode(") + (toSea ? "true" : "false") + ")");
    }
    CallLog* log;
};

class CommandOverworld : public game::Overworld {
public:
    CommandOverworld(game::Game* game, CallLog* log) : Overworld(game), log(log) {}
    // Only the kind goes into the entry; the town is dropped, so a test cannot check it through
    // the log.
    void enter(int kind, int town) override { log->push_back("overworld.enter(" + std::to_string(kind) + ")"); }
    void clearGrid() override { log->push_back("overworld.clearGrid"); }
    CallLog* log;
};

class CommandWorld : public game::WorldInstance {
public:
    CommandWorld(game::Game* game, CallLog* log) : WorldInstance(game), log(log) {}
    // The noise call is logged and then really made, because tests go on to read the world it
    // leaves. clear below is only logged, so the world's contents survive it here.
    void generateNoise(int kind) override {
        log->push_back("world.generateNoise(" + std::to_string(kind) + ")");
        WorldInstance::generateNoise(kind);
    }
    void clear(bool withStatics) override {
        log->push_back(std::string("world.clear(") + (withStatics ? "true" : "false") + ")");
    }
    CallLog* log;
};

// Shared constructor and log pointer for doubles that override a single method. Base must be
// constructible from a Game pointer alone; CommandGUI, which takes the interface host, could not
// use it.
template <typename Base>
class Named : public Base {
public:
    Named(game::Game* game, CallLog* log) : Base(game), log(log) {}
    CallLog* log;
};

// The inherited constructor keeps the public access it has in Named, although the using line
// stands in a private section. The override is private too, which does not matter to calls made
// through the base class.
class CommandWeather : public Named<game::Weather> {
    using Named::Named;
    void reset() override { log->push_back("weather.reset"); }
};
class CommandQuests : public Named<game::Quests> {
    using Named::Named;
    void clear() override { log->push_back("quests.clear"); }
};
class CommandStory : public Named<game::Storybit> {
    using Named::Named;
    void setup() override { log->push_back("storybit.setup"); }
};
class CommandParticles : public Named<game::ParticleSystem> {
    using Named::Named;
    void clear() override { log->push_back("particles.clear"); }
};

// One grey picture for every sprite file of every group, written once for all tests: palette
// switches then recolour a full set of sprites, as in the game.
class SpriteFolder {
public:
    SpriteFolder() {
        sf::Image image;
        // Mid grey is the known input for the palette tests: the colour they read back from pixel
        // (0, 0) is what a palette makes of 128, 128, 128. Changing it changes those expected
        // colours.
        image.create(4, 2, sf::Color(128, 128, 128));
        testsupport::writeSpriteFiles(dir.path(), image);
        sf::Image icon;
        icon.create(32, 32, sf::Color::Black);
        icon.saveToFile(dir.file("data/gui/appicon.png"));
    }
    testsupport::TempDir dir;
};

const std::filesystem::path& spriteFolder() {
    // Built on the first call and kept until the program ends, so the files are written once and
    // the folder outlives each fixture that works in it.
    static SpriteFolder folder;
    return folder.dir.path();
}

// Puts a headless game on the title screen with its subsystems swapped for doubles that share one
// log. Tests call a command on g, then check the game's fields and the log. Since the log is
// shared, it also shows the order of calls across subsystems.
class GameCommands : public ::testing::Test {
protected:
    GameCommands() {
        using testsupport::HeadlessGame;
        // The typed pointers give tests the doubles' own members, such as infos and
        // characterWindowAt, while the game reaches the same objects through its own slots.
        gui = headless.replace(g.gui, new CommandGUI(&g, &log));
        menu = headless.replace(g.mainMenu, new CommandMenu(&g, &log));
        town = headless.replace(g.townState, new CommandTown(&g, &log));
        logic = headless.replace(g.logic, new CommandLogic(&g, &log));
        overworld = headless.replace(g.overworld, new CommandOverworld(&g, &log));
        world = headless.replace(g.world, new CommandWorld(&g, &log));
        headless.replace(g.weather, new CommandWeather(&g, &log));
        headless.replace(g.questsManager, new CommandQuests(&g, &log));
        headless.replace(g.storybit, new CommandStory(&g, &log));
        headless.replace(g.particles, new CommandParticles(&g, &log));
        // Screen size and scale are the basis of the expected numbers below: the local map's view,
        // for example, is 1280 - 97 * 2 = 1086 wide.
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
        game::setScaleFactor(2);
        // The store holds every key the commands write; an absent key is never written.
        g.config->loadDefaults();
        // These replace defaults that would get in the way: display tests start from a plain
        // window, and a "pal" of 0 overrides no palette request.
        g.config->setValue("music", "no");
        g.config->setValue("fullscreen", "no");
        g.config->setValue("pal", "0");
        // The palette is chosen before the sprites are loaded. Tests rely on 1 being in force at
        // the start: asking for 1 again must count as no change.
        g.spriteManager->applyPaletteSetting(1);
        g.spriteManager->loadAll(false);
        // Loaded apart from the sprite groups. Tests use this one sprite to watch recolouring,
        // rescaling and placement on the screen.
        g.loadingSprite = g.spriteManager->loadSpriteFile("data/gui/loading.png", 4, false);
        g.state = game::STATE_MAIN_MENU;
    }
    // The scale factor is global to the program, so a test that moves it to 3 would otherwise
    // change the pixel sizes of whatever runs after it.
    ~GameCommands() override { game::setScaleFactor(savedScale); }

    // Tells whether the call was made at least once, not when or how often. Use only() where order
    // or repetition matters.
    bool logged(const std::string& entry) const { return std::count(log.begin(), log.end(), entry) > 0; }
    // The log without the entries of other subsystems, in order.
    CallLog only(std::initializer_list<std::string> names) const {
        // Repeated entries are kept, so comparing the result with a list also fails when a command
        // makes one of the calls twice.
        CallLog kept;
        for (const std::string& entry : log)
            if (std::find(names.begin(), names.end(), entry) != names.end()) kept.push_back(entry);
        return kept;
    }

    lua_State* scriptState() {
        lua_State* L = luaL_newstate();
        // The state is stored in the game before the bindings are registered, so later runScript
        // calls find it and reuse it.
        g.luaState = L;
        g.luaHandler->registerBindings(L);
        return L;
    }
    // Runs a chunk and returns its error text, or an empty string on success. The Lua state is
    // created on first use and then shared, so globals set by one chunk are visible to the next
    // within a test.
    std::string runScript(const std::string& code) {
        lua_State* L = g.luaState ? g.luaState : scriptState();
        std::string error;
        // The message is copied into a std::string before the stack is cleared, because Lua
        // guarantees the pointer only while the value is on the stack.
        if (luaL_dostring(L, code.c_str()) != LUA_OK) error = lua_tostring(L, -1);
        lua_settop(L, 0);
        return error;
    }

    // Member order matters from here on. The scale is saved before the constructor body changes
    // it, and the working directory is entered before the game is built, so relative paths such as
    // data/gui/loading.png resolve.
    int savedScale = game::scaleFactor();
    testsupport::WorkingDirectory wd{spriteFolder()};
    // Declared before headless and so destroyed after it: a double that still records something
    // while the game is torn down writes to a live log.
    CallLog log;
    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    CommandGUI* gui = nullptr;
    CommandMenu* menu = nullptr;
    CommandTown* town = nullptr;
    CommandLogic* logic = nullptr;
    CommandOverworld* overworld = nullptr;
    CommandWorld* world = nullptr;
};

// --- New games ---------------------------------------------------------------------------

TEST_F(GameCommands, FullNewGameStartsTheStoryWithFreshTablesAndWorldParameters) {
    // The starting treasure for each difficulty: 1 gives 5000, 2 gives less, and both 3 and 0 give
    // 5500. The same game is restarted for each row, so the loop also covers a new game begun over
    // an earlier one.
    const struct {
        uint8_t difficulty;
        double treasure;
    } cases[] = {{1, 5000.0}, {2, 4500.0}, {3, 5500.0}, {0, 5500.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.difficulty));
        // Everything from here to the call is set to a value a new game must not keep, so a reset
        // that is left out shows up as a leftover. It is repeated for each row because the
        // previous start has already cleaned the fields.
        log.clear();
        g.statistics.var1[3] = 7;
        g.statistics.var2[63] = 9;
        g.statistics.var3[0] = 1.5f;
        g.tipFlags = 0x20 | 0x1000;
        g.year = 1512;
        g.turn = 7;
        g.season = 2;
        g.saveVersion = 9;
        g.generationStarted = g.generationPhaseSeen = g.generationDoneSeen = true;
        g.party->reputation = 30.0;
        g.party->addMember(1);
        g.varStore->setInt("seen", 3);
        // These two go different ways: the threshold of 0.3 must survive a new game, while the
        // scripted mark must go back to 0.
        g.world->generationArguments.perlinThreshold = 0.3f;
        g.world->generationArguments.scripted = 1;
        gui->cursorVisible = false;

        const std::string out = captureStdout([&] { g.startNewGame(c.difficulty, false); });

        EXPECT_NE(out.find("###\n\nstartNewGame\n\n###\n"), std::string::npos);
        EXPECT_EQ(g.difficulty, c.difficulty);
        EXPECT_EQ(g.party->treasure, c.treasure);
        EXPECT_EQ(g.party->reputation, 0.0);
        EXPECT_TRUE(g.party->members.empty());
        EXPECT_EQ(g.statistics.var1[3], 0);
        EXPECT_EQ(g.statistics.var2[63], 0);
        EXPECT_EQ(g.statistics.var3[0], 0.0f);
        EXPECT_EQ(g.tipFlags, 0);
        EXPECT_EQ(g.year, 1500);
        EXPECT_EQ(g.turn, 0);
        EXPECT_EQ(g.season, 0);
        EXPECT_EQ(g.saveVersion, 12);
        EXPECT_TRUE(g.varStore->ints().empty());
        EXPECT_EQ(g.state, game::STATE_STORY);
        // The full game opens in palette 5 although the season is 0. Only the quick game takes its
        // palette from the season.
        EXPECT_EQ(g.spriteManager->currentPalette(), 5);
        EXPECT_TRUE(gui->cursorVisible);
        EXPECT_FALSE(g.generationStarted || g.generationPhaseSeen || g.generationDoneSeen);
        EXPECT_NE(g.overworld->seed, 0u);

        const game::GenerationArguments& p = g.world->generationArguments;
        // The unary plus passes a promoted copy, so the macro binds its reference to a temporary
        // and not to the field of the record itself.
        EXPECT_EQ(+p.width, 4096);
        EXPECT_EQ(+p.height, 4096);
        EXPECT_EQ(+p.perlinOctaves, 26);
        EXPECT_EQ(+p.perlinFrequency, 10.0f);
        EXPECT_EQ(+p.perlinAmplitude, 20.0f);
        EXPECT_EQ(+p.numberOfTemples, 500);
        EXPECT_EQ(+p.numberOfVillages, 1500);
        EXPECT_EQ(+p.scripted, 0);
        EXPECT_EQ(+p.perlinThreshold, 0.3f);
        // Compared as one list because the order is part of the check: the story is set up before
        // the noise is generated, and the grid and the quests are cleared after it.
        EXPECT_EQ(only({"weather.reset", "particles.clear", "storybit.setup", "world.generateNoise(0)",
                        "overworld.clearGrid", "quests.clear"}),
                  (CallLog{"weather.reset", "particles.clear", "storybit.setup", "world.generateNoise(0)",
                           "overworld.clearGrid", "quests.clear"}));
        // A full game stops at the story screen; entering the sea map belongs to the quick start.
        EXPECT_FALSE(logged("overworld.enter(2)"));
        EXPECT_TRUE(std::filesystem::is_directory("data/savegames/current"));
    }
}

TEST_F(GameCommands, QuickGameKeepsTheSeasonAndSetsSailFromTheBottomEdge) {
    // Width and height differ so that a swap would show. The ship starts in the middle column, 512
    // / 2 = 256, and 20 rows above the bottom, 256 - 20 = 236. With 32-pixel tiles and 16 to reach
    // the centre, that is x = 8208 and y = 7568.
    g.world->width = 512;
    g.world->height = 256;
    g.season = 2;
    // Unlike the full game, the quick one keeps the members already in the party; both must end up
    // assigned to the ship it creates.
    game::Player* first = g.party->addMember(1);
    game::Player* second = g.party->addMember(1);
    g.party->treasure = 12.0;
    g.viewport->userControllable = false;
    gui->cursorVisible = false;

    g.startNewGame(1, true);

    EXPECT_EQ(g.season, 2);
    // The palette number equals the season, 2 here, where a full game would show 5.
    EXPECT_EQ(g.spriteManager->currentPalette(), 2);
    EXPECT_EQ(g.party->treasure, 5000.0);
    EXPECT_EQ(g.year, 1500);
    ASSERT_EQ(g.party->vessels.size(), 1u);
    game::Ship* ship = g.party->vessels[0];
    EXPECT_STRNE(ship->state.name, "");
    EXPECT_EQ(first->params->vesselID, ship->id);
    EXPECT_EQ(second->params->vesselID, ship->id);
    EXPECT_EQ(ship->x, 256 * 32 + 16);
    EXPECT_EQ(ship->y, (256 - 20) * 32 + 16);
    EXPECT_EQ(ship->direction, 4);
    // Set up as the one vessel type, its wake held in the game's particle system.
    EXPECT_EQ(ship->vesselType, 0);
    EXPECT_EQ(ship->game, &g);
    ASSERT_NE(g.particles, nullptr);
    EXPECT_EQ(ship->wakeParticles, g.particles);

    EXPECT_EQ(g.state, game::STATE_OVERWORLD);
    // At sea the view takes the whole 1280 pixels; the local map gives up 97 pixels per scale
    // step.
    EXPECT_EQ(g.viewport->view.width, 1280);
    EXPECT_EQ(g.viewport->view.height, 720);
    EXPECT_TRUE(g.viewport->userControllable);
    EXPECT_TRUE(gui->cursorVisible);
    EXPECT_EQ(only({"gui.closeAllWindows", "gui.buildHUD", "overworld.enter(2)"}),
              (CallLog{"gui.closeAllWindows", "gui.buildHUD", "overworld.enter(2)"}));
    // The story and the default world belong to the full game only.
    EXPECT_FALSE(logged("storybit.setup"));
    EXPECT_FALSE(logged("world.generateNoise(0)"));
}

TEST_F(GameCommands, QuickGameSailsTheFleetItAlreadyHas) {
    g.world->width = 100;
    g.world->height = 100;
    game::Ship* own = g.party->createShip();
    // createShip does not put the ship into the fleet, so it is added by hand. The quick start
    // then finds a vessel and must neither create a second one nor rename this one.
    g.party->vessels.push_back(own);
    own->setName("Ours");

    g.startNewGame(1, true);

    ASSERT_EQ(g.party->vessels.size(), 1u);
    EXPECT_EQ(g.party->vessels[0], own);
    EXPECT_STREQ(own->state.name, "Ours");
    // On a 100 x 100 world the start is column 50 and row 100 - 20 = 80, which gives pixel centres
    // 1616 and 2576.
    EXPECT_EQ(own->x, 50 * 32 + 16);
    EXPECT_EQ(own->y, 80 * 32 + 16);
}

// --- World generation ------------------------------------------------------------------

TEST_F(GameCommands, ScriptedWorldStoresItsParametersAndShowsTheProgressScreen) {
    g.generationStarted = g.generationPhaseSeen = g.generationDoneSeen = true;
    // The arguments are positional: width, height, temples, villages, octaves, frequency,
    // amplitude, threshold. Each value is different, so two that change places are noticed.
    g.generateWorld(512, 256, 7, 9, 4, 1.5f, 2.5f, 0.25f);

    const game::GenerationArguments& p = g.world->generationArguments;
    EXPECT_EQ(+p.width, 512);
    EXPECT_EQ(+p.height, 256);
    EXPECT_EQ(+p.numberOfTemples, 7);
    EXPECT_EQ(+p.numberOfVillages, 9);
    EXPECT_EQ(+p.perlinOctaves, 4);
    EXPECT_EQ(+p.perlinFrequency, 1.5f);
    EXPECT_EQ(+p.perlinAmplitude, 2.5f);
    EXPECT_EQ(+p.perlinThreshold, 0.25f);
    EXPECT_EQ(+p.scripted, 1);
    EXPECT_FALSE(g.generationStarted || g.generationPhaseSeen || g.generationDoneSeen);
    EXPECT_TRUE(logged("world.generateNoise(0)"));
    EXPECT_EQ(g.world->width, 512);
    EXPECT_EQ(g.state, game::STATE_WORLD_GENERATION);
}

TEST_F(GameCommands, ScriptGenerateWorldReadsItsTableAndKeepsTheSeasonASeason) {
    ASSERT_EQ(runScript("LuaGame(gGame).generateWorld{width = 512, height = 300, numberOfTemples = 3, "
                        "perlinOctaves = 5, perlinFrequency = 1.5, perlinThreshold = 0.75, season = 3}"),
              "");
    const game::GenerationArguments& p = g.world->generationArguments;
    EXPECT_EQ(+p.width, 512);
    EXPECT_EQ(+p.height, 300);
    EXPECT_EQ(+p.numberOfTemples, 3);
    EXPECT_EQ(+p.numberOfVillages, 1500); // absent keys give a new game's world
    EXPECT_EQ(+p.perlinOctaves, 5);
    EXPECT_EQ(+p.perlinFrequency, 1.5f);
    EXPECT_EQ(+p.perlinAmplitude, 20.0f);
    EXPECT_EQ(+p.perlinThreshold, 0.75f);
    EXPECT_EQ(+p.scripted, 1);
    EXPECT_EQ(g.state, game::STATE_WORLD_GENERATION);
    EXPECT_EQ(g.season, 3);

    // Only 0-3 are seasons: anything else leaves the season as it was, and the palette a
    // quick game then picks is always a season's.
    const struct {
        // The value is Lua source pasted into the table, so the rows can hold a string, a table or
        // nil. With nil the key is simply absent. Rejected rows expect 1, the season set before
        // each run.
        const char* value;
        int season;
    } seasons[] = {{"0", 0}, {"2", 2}, {"4", 1}, {"-1", 1}, {"255", 1}, {"'winter'", 1}, {"{}", 1}, {"nil", 1}};
    for (const auto& c : seasons) {
        SCOPED_TRACE(c.value);
        g.season = 1;
        // A bad season is ignored without an error and the world is still generated, in contrast
        // to a bad size, which stops the script.
        EXPECT_EQ(runScript(std::string("LuaGame(gGame).generateWorld{width = 64, height = 64, season = ") + c.value +
                            "}"),
                  "");
        EXPECT_EQ(g.season, c.season);
    }
    g.season = 1;
    EXPECT_EQ(runScript("LuaGame(gGame).generateWorld{season = 9}"), "");
    // Carries the check through to its effect: the refused 9 leaves season 1, and the quick game
    // then picks palette 1.
    g.startNewGame(1, true);
    EXPECT_EQ(g.spriteManager->currentPalette(), 1);
}

// A world past a new game's size, a size that does not fit the record's 16 bits, or noise of
// more octaves than a float can tell apart is a script error, and nothing changes: no season,
// no arguments, no generation. The largest world and the most octaves are still taken.
TEST_F(GameCommands, ScriptGenerateWorldRefusesSizesAndOctavesPastTheirBounds) {
    // Some rows aim at checks made too late or the wrong way round. 0/0 is NaN, for which both
    // "below 0" and "above 4096" are false, and 2^40 has 32 zero low bits, so cut to 32 bits it
    // would pass as 0.
    const struct {
        const char* fields;
        const char* named; // the key the error names; nullptr: accepted
    } cases[] = {
        {"width = 4096, height = 4096, perlinOctaves = 32", nullptr},
        {"width = 4097, height = 64", "width must be 0-4096"},
        {"width = 65536 + 512, height = 64", "width must be 0-4096"}, // 512 once cast to 16 bits
        {"width = -1, height = 64", "width must be 0-4096"},
        {"width = 0/0, height = 64", "width must be 0-4096"},
        {"width = 64, height = 70000", "height must be 0-4096"},
        {"width = 64, height = 64, perlinOctaves = 33", "perlinOctaves must be 0-32"},
        {"width = 64, height = 64, perlinOctaves = 2147483647", "perlinOctaves must be 0-32"},
        {"width = 64, height = 64, perlinOctaves = 2^40", "perlinOctaves must be 0-32"},
        {"width = 64, height = 64, perlinOctaves = -3", "perlinOctaves must be 0-32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Set afresh for each row, because the accepted first row leaves the game generating.
        // Without this a refused row would be compared with the state left by an earlier one.
        g.state = game::STATE_MAIN_MENU;
        g.season = 1;
        g.world->generationArguments = game::GenerationArguments{};
        // A valid season goes with each row. It must not be applied when another key is refused,
        // so the bounds have to be checked before anything is stored.
        const std::string error =
            runScript(std::string("LuaGame(gGame).generateWorld{season = 2, ") + c.fields + "}");
        const game::GenerationArguments& p = g.world->generationArguments;
        if (!c.named) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(+p.width, 4096);
            EXPECT_EQ(+p.height, 4096);
            EXPECT_EQ(+p.perlinOctaves, 32);
            EXPECT_EQ(g.state, game::STATE_WORLD_GENERATION);
            continue;
        }
        // Searched for inside the message and not compared whole, so text around it, such as a
        // script position, does not matter.
        EXPECT_NE(error.find(std::string("LuaGame.generateWorld: ") + c.named), std::string::npos) << error;
        EXPECT_EQ(+p.width, 0);
        EXPECT_EQ(+p.scripted, 0);
        EXPECT_EQ(g.season, 1);
        EXPECT_EQ(g.state, game::STATE_MAIN_MENU);
    }
}

TEST_F(GameCommands, ScriptGenerateWorldWithoutATableAsksForANewGamesWorld) {
    g.season = 2;
    g.world->generationArguments.perlinThreshold = 0.5f;
    // No argument and an explicit nil mean the same thing. A number is refused, and the checks
    // below show that the refusal leaves the arguments of the earlier calls in place.
    EXPECT_EQ(runScript("LuaGame(gGame).generateWorld()"), "");
    EXPECT_EQ(runScript("LuaGame(gGame).generateWorld(nil)"), "");
    EXPECT_NE(runScript("LuaGame(gGame).generateWorld(5)").find("argument 1 (parameters): table expected, got number"),
              std::string::npos);
    const game::GenerationArguments& p = g.world->generationArguments;
    EXPECT_EQ(+p.width, 4096);
    EXPECT_EQ(+p.height, 4096);
    EXPECT_EQ(+p.numberOfTemples, 500);
    EXPECT_EQ(+p.numberOfVillages, 1500);
    EXPECT_EQ(+p.perlinOctaves, 26);
    EXPECT_EQ(+p.perlinFrequency, 10.0f);
    EXPECT_EQ(+p.perlinAmplitude, 20.0f);
    EXPECT_EQ(+p.perlinThreshold, 0.5f) << "the threshold a new game keeps";
    EXPECT_EQ(+g.world->generationArguments.scripted, 1);
    EXPECT_EQ(g.season, 2);
}

// --- Character creation ------------------------------------------------------------------

TEST_F(GameCommands, CharacterCreationOnTheTitleScreenOnlyOpensTheWindow) {
    // The window is available here, yet no tip may appear: it is the main menu state that holds
    // the tip back, not a missing window. A member with a name is still added.
    town->characterWindowAt = sf::IntRect(100, 50, 300, 200);
    g.showCharacterCreation();
    ASSERT_EQ(g.party->members.size(), 1u);
    EXPECT_STRNE(g.party->members[0]->params->name, "");
    EXPECT_TRUE(logged("town.showCharacterWindow(0)"));
    EXPECT_TRUE(gui->infos.empty());
}

TEST_F(GameCommands, CharacterCreationPlacesItsTipBesideTheCharacterWindow) {
    g.state = game::STATE_STORY;
    town->characterWindowAt = sf::IntRect(100, 50, 300, 200);
    g.showCharacterCreation();

    ASSERT_EQ(gui->infos.size(), 1u);
    EXPECT_EQ(gui->infos[0].first, game::translate("first_ostrevan_tip"));
    EXPECT_FLOAT_EQ(gui->infos[0].second, 0.25f);
    gui::Window* tip = g.gui->pendingInfoWindow;
    ASSERT_NE(tip, nullptr);
    // s = 2 on a 1280 x 720 screen: 60s + min(640 x 0.29, 62s) and 169s + 120 x 0.22.
    EXPECT_EQ(tip->x, 100 + 3 + 120 + 124);
    // Traced at s = 2: 640 x 0.29 is 185.6, so the limit of 62s = 124 wins and x is 347. 120 x
    // 0.22 is 26.4, which loses its fraction, and y is 418.
    EXPECT_EQ(tip->y, 50 + 4 + 338 + 26);
}

TEST_F(GameCommands, CharacterCreationTipStaysWhereTheGuiPutItWithoutTheWindow) {
    g.state = game::STATE_STORY;
    g.showCharacterCreation();
    gui::Window* tip = g.gui->pendingInfoWindow;
    ASSERT_NE(tip, nullptr);
    // The expected place is asked of the GUI with the tip's own width and height, 142 and 466 at
    // scale 2, so this test does not depend on the layout's numbers.
    const game::WindowRect rect = g.gui->getWindowRect(71 * 2, game::WINDOW_BOTTOM_THIRD, 233 * 2);
    EXPECT_EQ(tip->x, rect.x);
}

// --- Palettes ----------------------------------------------------------------------------

TEST_F(GameCommands, PaletteInUseIsNeitherAnnouncedNorReloaded) {
    sf::Texture* before = g.loadingSprite->texture;
    std::string out = captureStdout([&] { g.setPalette(1); });
    EXPECT_EQ(out, "Palette 1 already set!\n");
    EXPECT_EQ(g.loadingSprite->texture, before);

    // A switch recolours the texture the sprite already shows.
    const unsigned handle = before->getNativeHandle();
    out = captureStdout([&] { g.setPalette(3); });
    EXPECT_EQ(out, "Changing to pal 3\n");
    EXPECT_EQ(g.spriteManager->currentPalette(), 3);
    EXPECT_EQ(g.loadingSprite->texture, before);
    EXPECT_EQ(g.loadingSprite->texture->getNativeHandle(), handle);
    EXPECT_EQ(g.loadingSprite->texture->copyToImage().getPixel(0, 0), sf::Color(206, 207, 203));

    // Reapplying recolours for the palette in force without comparing.
    g.reapplyPalette();
    EXPECT_EQ(g.spriteManager->currentPalette(), 3);
    EXPECT_EQ(g.loadingSprite->texture, before);
    EXPECT_EQ(g.loadingSprite->texture->copyToImage().getPixel(0, 0), sf::Color(206, 207, 203));
}

TEST_F(GameCommands, PaletteRequestsOutsideTheTableNeverSelectOne) {
    // The options' palette rows ask for 21 so that "pal" decides; without it the palette in
    // force stays, with it "pal" wins.
    for (const char* pal : {"0", "", "9"}) {
        SCOPED_TRACE(pal);
        g.config->setValue("pal", pal);
        // 21 is the request that defers to the "pal" setting; the others name no palette. Starting
        // from palette 2 each time shows that a refused request leaves both the number and the
        // colours alone.
        for (int index : {21, 13, 17, -1, 400}) {
            g.setPalette(2);
            captureStdout([&] { g.setPalette(index); });
            EXPECT_EQ(g.spriteManager->currentPalette(), 2);
            EXPECT_EQ(g.loadingSprite->texture->copyToImage().getPixel(0, 0), sf::Color(121, 119, 69));
        }
    }
    // The setting is not a palette number itself: "3" selects palette 9.
    g.config->setValue("pal", "3");
    captureStdout([&] { g.setPalette(21); });
    EXPECT_EQ(g.spriteManager->currentPalette(), 9);
}

// --- Display changes (real windows) -----------------------------------------------------------

TEST_F(GameCommands, ResolutionHasAMinimumAndTheSameScaleNeedsNoSoftReset) {
    // 600 x 400 is raised to 640 x 480, and the raised size is what gets stored. The scale is
    // still 2, so no soft reset follows: no fonts are loaded and the HUD is laid out again but not
    // rebuilt.
    const std::string out = captureStdout([&] { g.setResolution(600, 400, 2); });
    ASSERT_NE(g.window, nullptr);
    EXPECT_TRUE(g.window->isOpen());
    EXPECT_EQ(g.window->getSize(), sf::Vector2u(640, 480));
    EXPECT_EQ(g.config->getValue("width"), "640");
    EXPECT_EQ(g.config->getValue("height"), "480");
    EXPECT_EQ(g.config->getValue("scale"), "2");
    EXPECT_EQ(out.find("softreset"), std::string::npos);
    EXPECT_FALSE(logged("gui.rebuildHUD"));
    EXPECT_FALSE(logged("menu.build"));
    EXPECT_EQ(g.fonts->fontCount(), 0u);
    EXPECT_EQ(only({"menu.windowChanged", "gui.layoutHUD"}), (CallLog{"menu.windowChanged", "gui.layoutHUD"}));
    EXPECT_EQ(g.viewport->view.width, 640 - 97 * 2);
    EXPECT_EQ(g.viewport->view.height, 480);
    // The loading picture is placed relative to the new size: half of 640 across and four fifths
    // of 480 down.
    EXPECT_EQ(g.loadingSprite->sprite->getPosition(), sf::Vector2f(320.0f, 384.0f));
}

TEST_F(GameCommands, ResolutionWithANewScaleRescalesAndSoftResets) {
    // The change from 2 to 3 is what sets off the soft reset. Sprites that are already loaded must
    // take the new scale, and the fonts, none of them loaded until now, are all loaded.
    const std::string out = captureStdout([&] { g.setResolution(800, 600, 3); });
    EXPECT_EQ(g.window->getSize(), sf::Vector2u(800, 600));
    EXPECT_EQ(g.config->getValue("scale"), "3");
    EXPECT_EQ(game::scaleFactor(), 3);
    EXPECT_EQ(g.viewport->scale, 3);
    EXPECT_EQ(g.loadingSprite->sprite->getScale(), sf::Vector2f(3.0f, 3.0f));
    EXPECT_EQ(g.spriteManager->getSprite(14, SPRITES_GUI)->sprite->getScale(), sf::Vector2f(3.0f, 3.0f));
    EXPECT_NE(out.find("softreset\n"), std::string::npos);
    EXPECT_EQ(g.fonts->fontCount(), 6u);
    EXPECT_EQ(only({"gui.rebuildHUD", "menu.build", "gui.layoutHUD"}),
              (CallLog{"gui.rebuildHUD", "menu.build", "gui.layoutHUD"}));
    EXPECT_EQ(g.viewport->view.width, 800 - 97 * 3);
}

// A size no display offers for full screen.
constexpr unsigned kOddWidth = 641;
// One pixel above the 640 x 480 minimum in each direction, so the minimum does not alter the size
// and only the missing full-screen mode is tested.
constexpr unsigned kOddHeight = 481;

TEST_F(GameCommands, ResolutionWithoutAFullScreenModeFallsBackToAWindow) {
    g.config->setValue("fullscreen", "yes");
    g.setResolution(kOddWidth, kOddHeight, 2);
    EXPECT_EQ(g.config->getValue("fullscreen"), "no");
    EXPECT_EQ(g.window->getSize(), sf::Vector2u(kOddWidth, kOddHeight));
    // Only the full-screen switch tells the player.
    EXPECT_TRUE(gui->infos.empty());
}

TEST_F(GameCommands, FullScreenRefusesASizeTheDisplayDoesNotOffer) {
    // setFullscreen takes no size and reads it from the settings, so the test has to store it
    // first.
    g.config->setInt("width", kOddWidth);
    g.config->setInt("height", kOddHeight);
    g.setFullscreen(true);

    EXPECT_EQ(g.config->getValue("fullscreen"), "no");
    ASSERT_EQ(gui->infos.size(), 1u);
    EXPECT_EQ(gui->infos[0].first, "This resolution is not supported in full-screen mode.");
    EXPECT_FLOAT_EQ(gui->infos[0].second, 0.16f);
    ASSERT_NE(g.window, nullptr);
    // The refusal still leaves the player with an open window of the wanted size, and the setting
    // goes back to "no".
    EXPECT_TRUE(g.window->isOpen());
    EXPECT_EQ(g.window->getSize(), sf::Vector2u(kOddWidth, kOddHeight));
    EXPECT_EQ(only({"menu.windowChanged", "gui.layoutHUD"}), (CallLog{"menu.windowChanged", "gui.layoutHUD"}));
}

TEST_F(GameCommands, FullScreenSwitchesOnForAnOfferedSizeAndOffAgain) {
    const std::vector<sf::VideoMode>& modes = sf::VideoMode::getFullscreenModes();
    // Which modes exist depends on the machine, so the test is skipped where there are none.
    // Taking a size from the list guarantees that the display offers it.
    if (modes.empty()) GTEST_SKIP() << "the display offers no full-screen mode";
    g.config->setInt("width", static_cast<int>(modes[0].width));
    g.config->setInt("height", static_cast<int>(modes[0].height));

    g.setFullscreen(true);
    EXPECT_EQ(g.config->getValue("fullscreen"), "yes");
    EXPECT_TRUE(gui->infos.empty());
    EXPECT_EQ(g.window->getSize(), sf::Vector2u(modes[0].width, modes[0].height));

    g.setFullscreen(false);
    EXPECT_EQ(g.config->getValue("fullscreen"), "no");
    EXPECT_TRUE(g.window->isOpen());
}

TEST_F(GameCommands, FullScreenSwitchKeepsTheWindowSizeWhenTheSettingHoldsNone) {
    // Opens a window of a known size first. The settings are then made unusable, one empty and one
    // not a number, so 700 x 500 can only come from the window itself.
    g.setResolution(700, 500, 2);
    g.config->setValue("width", "");
    g.config->setValue("height", "wide");
    g.setFullscreen(false);
    EXPECT_EQ(g.window->getSize(), sf::Vector2u(700, 500));
}

// --- Fire mini-game ----------------------------------------------------------------------

TEST_F(GameCommands, FireMiniGameJoinsTheReceiversAndASecondStartReplacesIt) {
    g.setState(game::STATE_OVERWORLD);
    // With true no mini-game starts on the sea map; with false it does, and the game state stays
    // the same.
    g.startFireMiniGame(true);
    EXPECT_EQ(g.miniGame, nullptr);

    g.startFireMiniGame(false);
    ASSERT_NE(g.miniGame, nullptr);
    EXPECT_EQ(g.state, game::STATE_OVERWORLD);
    ASSERT_GE(g.guiReceivers.size(), 3u);
    // The overlay takes the third place among the receivers. The cast matters because a base class
    // pointer can differ from the object's own address.
    EXPECT_EQ(g.guiReceivers[2], static_cast<gui::EventReceiver*>(g.miniGame));

    // The first overlay is ended, not left behind: its layer is emptied.
    g.gui->getRootWidget(game::GUI_ROOT_MINIGAME)->addWidget(g.gui->createWidget(0, 0));
    g.startFireMiniGame(false);
    ASSERT_NE(g.miniGame, nullptr);
    EXPECT_EQ(g.guiReceivers[2], static_cast<gui::EventReceiver*>(g.miniGame));
    EXPECT_EQ(g.gui->getRootWidget(game::GUI_ROOT_MINIGAME)->getChildrenCount(), 0u);

    g.endCurrentMiniGame(true);
    EXPECT_EQ(g.miniGame, nullptr);
    // Ending twice must do nothing the second time, so callers need not check whether a mini-game
    // is running.
    g.endCurrentMiniGame(true); // nothing left to end
    EXPECT_EQ(g.miniGame, nullptr);
}

// --- Local map and sea ---------------------------------------------------------------------

TEST_F(GameCommands, EnteringTheLocalMapPlacesVesselsByTheirEntriesOnly) {
    g.world->width = 512;
    g.world->height = 256;
    // A turn in progress, locked controls and the member's progress are all set up as leftovers
    // that entering the local map has to clear.
    g.turnInProgress = 1;
    g.viewport->userControllable = false;
    game::Player* member = g.party->addMember(1);
    member->params->flagProgress = 9;
    game::Ship* ship = g.party->createShip();
    g.party->vessels.push_back(ship);

    // There is one ship for two entries. Entries and vessels are paired by position, so the ship
    // takes {3, 4, 5}, landing at x = 112 and y = 144, and the second entry is neither used nor
    // printed.
    const std::string out = captureStdout([&] { g.goIntoExplorationMode({{3, 4, 5}, {60, 70, 1}}); });

    EXPECT_EQ(ship->x, 3 * 32 + 16);
    EXPECT_EQ(ship->y, 4 * 32 + 16);
    EXPECT_EQ(ship->direction, 5);
    EXPECT_NE(out.find("goIntoExplorationMode (2)\n"), std::string::npos);
    EXPECT_NE(out.find("Ships on entry: 1\nWorld size: 512 x 256\nentry = 3, 4, 5\n"), std::string::npos);
    EXPECT_EQ(out.find("entry = 60"), std::string::npos);

    EXPECT_EQ(g.state, game::STATE_EXPLORATION);
    EXPECT_EQ(g.turnInProgress, 0);
    EXPECT_EQ(member->params->flagProgress, 0);
    EXPECT_TRUE(member->params->flags & game::MEMBER_ACTIVE);
    EXPECT_EQ(g.world->mapDrawDelegate, static_cast<game::MapDrawDelegate*>(g.logic));
    // The bounds are in scaled pixels: 512 tiles of 32 at scale 2 make 32768, and 256 tiles make
    // 16384.
    EXPECT_EQ(g.viewport->bounds, (game::ViewportBounds{0, 0, 512 * 32 * 2, 256 * 32 * 2}));
    EXPECT_EQ(g.viewport->view.width, 1280 - 97 * 2);
    EXPECT_TRUE(g.viewport->userControllable);
    // The order is checked too: the world is cleared and the windows closed before the HUD is
    // built, and the logic is reset before its first turn.
    EXPECT_EQ(only({"world.clear(false)", "gui.closeAllWindows", "gui.buildHUD", "logic.reset", "logic.nextTurn(1)"}),
              (CallLog{"world.clear(false)", "gui.closeAllWindows", "gui.buildHUD", "logic.reset",
                       "logic.nextTurn(1)"}));
}

TEST_F(GameCommands, ReturningToSeaIgnoresEntriesWithoutAVessel) {
    g.setState(game::STATE_EXPLORATION);
    // The party has no vessels here, so the entry matches nothing. It must be skipped without
    // stopping the return to sea.
    g.returnToOverworld({{1, 2, 3}});
    EXPECT_EQ(g.state, game::STATE_OVERWORLD);
    EXPECT_TRUE(logged("overworld.enter(2)"));
}

// --- Script methods --------------------------------------------------------------------------

TEST_F(GameCommands, ScriptMethodsReachTheCommands) {
    game::Ship* ship = g.party->createShip();
    g.party->vessels.push_back(ship);
    g.world->width = 64;
    g.world->height = 64;
    // A script can pass a single entry as a flat table with named fields. It goes to the first
    // vessel: tile 7, 8 becomes x = 240 and y = 272.
    EXPECT_EQ(runScript("LuaGame(gGame).goIntoExplorationMode{x = 7, y = 8, direction = 2}"), "");
    EXPECT_EQ(g.state, game::STATE_EXPLORATION);
    EXPECT_EQ(ship->x, 7 * 32 + 16);
    EXPECT_EQ(ship->y, 8 * 32 + 16);
    EXPECT_EQ(ship->direction, 2);

    EXPECT_EQ(runScript("LuaGame(gGame).setViewportUserControllable(false)"), "");
    EXPECT_FALSE(g.viewport->userControllable);
    EXPECT_EQ(runScript("LuaGame(gGame).setViewportUserControllable(true)"), "");
    EXPECT_TRUE(g.viewport->userControllable);

    // Called without an argument, the script method passes true for toSea. The logic double only
    // records it, so the game is still on the local map afterwards.
    EXPECT_EQ(runScript("LuaGame(gGame).exitExplorationMode()"), "");
    EXPECT_TRUE(logged("logic.exitExplorationMode(true)"));

    EXPECT_EQ(runScript("LuaGame(gGame).showCharacterCreation()"), "");
    EXPECT_EQ(g.party->members.size(), 1u);

    // The overlay outlives the script's own call and goes at the end of the frame.
    g.startFireMiniGame(false);
    // The script call only sets a request, whereas endCurrentMiniGame in C++ removes the overlay
    // at once. That is why the pointer must still be there right after the script returns.
    EXPECT_EQ(runScript("LuaGame(gGame).endCurrentMiniGame()"), "");
    EXPECT_NE(g.miniGame, nullptr);
    EXPECT_TRUE(g.endMiniGameRequested);
}

} // namespace
