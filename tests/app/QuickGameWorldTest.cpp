// A quick game's world made the way the player makes it: the quick-game script's Start button
// asks the game for its world (LuaGame.generateWorld), the frame runs the generation screen
// until the world is done, and the world's images hold every temple the script asked for.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "HeadlessGame.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/persistence/SaveGames.h"
#include "core/random/ThreadRandom.h"
#include "app/states/MainMenu.h"
#include "map/party/Party.h"
#include "script/ScriptHost.h"
#include "world/WorldInstance.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The title scene behind the generation screen, which needs no pictures here.
class StillTitle : public MainMenu {
public:
    using MainMenu::MainMenu;
    void update(float) override {}
    void drawScene() override {}
};

// The windows of the quick-game script, reduced to what its Start button needs: the script's
// own sizes, seasons and noise reach the game's real LuaGame, its crew is the game's real party.
const char* const kQuickGameWindowStandIn = R"(
startClick = nil
local widget = {}
LuaGUI = function() return {
    createWindow = function() return widget end, createText = function() return widget end,
    createList = function() return widget end, createButton = function() return widget end,
    scheduleForDeletion = function() end } end
LuaUtils = function() return {translate = function(key) return key end} end
LuaList = function() return {getDataSource = function() return widget end, selectRow = function() end,
                             getSelectedRow = function() return 0 end} end
LuaListDataSource = function() return {addItem = function() end} end
LuaButton = function() return {onClick = function(f) startClick = f end} end
LuaText = function() return {content = function() end} end
LuaWidget = function() return {getParent = function() return nil end} end
UI = {Interfaces = {}}
)";

TEST(QuickGameWorld, ASmallWorldFromTheQuickGameWindowHoldsEveryTempleAskedFor) {
    // The world's noise and the temples' draws start from the clock; a few worlds in a hundred
    // leave a temple without a site in its 301 tries, as the generator allows. One fixed world
    // keeps the check on the script's land share, which left most temples unplaced at 0.45.
    struct FixedSeed {
        FixedSeed() { fixTimeSeed(1); }
        ~FixedSeed() { releaseTimeSeed(); }
    } fixedSeed;
    testsupport::TempDir dir;
    fs::create_directories(dir.path() / "data");
    testsupport::WorkingDirectory cwd(dir.path());
    testsupport::HeadlessGame headless;
    Game& g = headless.game;
    headless.replace(g.mainMenu, new StillTitle(&g));
    createSaveFolders();
    g.world->resourceFolder = testsupport::sourceDir() + "/";
    g.world->scratchFolder = getScratchDir() + "/";
    g.frameInput.restartClock = [] { return 16; };
    g.frameInput.pollEvent = [](sf::Event&) { return false; };
    g.frameInput.sleepMilliseconds = [](int) {};

    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    g.luaState = L;
    g.luaHandler->registerBindings(L);
    const std::string script = testsupport::sourceDir() + "/data/interfaces/scripts/quickgame.lua";
    ASSERT_EQ(luaL_dostring(L, kQuickGameWindowStandIn), LUA_OK) << lua_tostring(L, -1);
    ASSERT_EQ(luaL_dofile(L, script.c_str()), LUA_OK) << lua_tostring(L, -1);
    ASSERT_EQ(luaL_dostring(L, "UI.Interfaces.quickgame.create()"), LUA_OK) << lua_tostring(L, -1);
    // Start with the first size (small) chosen, for a crew of one.
    g.party->addMember(1);
    std::string said = testsupport::captureStdout([&] {
        ASSERT_EQ(luaL_dostring(L, "startClick()"), LUA_OK) << lua_tostring(L, -1);
    });
    ASSERT_EQ(g.state, STATE_WORLD_GENERATION) << said;
    const GenerationArguments asked = g.world->generationArguments;
    EXPECT_EQ(asked.width, 1024);
    EXPECT_EQ(asked.scripted, 1);
    ASSERT_GT(asked.numberOfTemples, 0);

    // The frames of the generation screen, until its closing transition starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    said = testsupport::captureStdout([&] {
        while (!g.generationDoneSeen && !g.generationFailureSeen && std::chrono::steady_clock::now() < deadline) {
            g.runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    ASSERT_TRUE(g.generationDoneSeen) << said;

    // The temples the world's sector images hold: G 240-253 with B 0.
    int temples = 0;
    for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 8; ++sx) {
            sf::Image image;
            const std::string name = "m_" + std::to_string(sx) + "_" + std::to_string(sy) + ".png";
            ASSERT_TRUE(image.loadFromFile(getScratchDir() + "/" + name)) << name;
            for (unsigned y = 0; y < 128; ++y)
                for (unsigned x = 0; x < 128; ++x) {
                    const sf::Color p = image.getPixel(x, y);
                    if (p.g >= 240 && p.g <= 253 && p.b == 0) ++temples;
                }
        }
    EXPECT_EQ(temples, asked.numberOfTemples) << said;
    EXPECT_EQ(g.world->generationArguments.numberOfTemples, asked.numberOfTemples);

    if (g.generationThread) g.generationThread->wait();
    g.luaState = nullptr;
    lua_close(L);
}

} // namespace
