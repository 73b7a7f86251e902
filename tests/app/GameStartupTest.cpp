// What start-up connects before the first frame: the settings a first run begins from, and
// the sound manager's view of the rest of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "app/core/ConfigStore.h"

namespace {

// A game folder with a data/ folder and whatever conf.dat the test writes; the working
// directory while the test runs.
class GameSettings : public ::testing::Test {
protected:
    GameSettings() { std::filesystem::create_directories(dir.path() / "data"); }

    testsupport::TempDir dir;
    testsupport::WorkingDirectory wd{dir.path()};
};

TEST_F(GameSettings, AFirstRunStartsFromTheDefaultsAndWritesThemAtExit) {
    {
        game::Game first;
        const std::string out = testsupport::captureStdout([&] { first.loadSettings(); });
        EXPECT_EQ(out, "(Config) cannot read data/conf.dat, starting with the default settings\n");
        ASSERT_EQ(first.config->size(), kConfigDefaultCount);
        // The options can change what the store holds.
        first.config->toggle("music");
        first.config->setValue("pal", "7");
        first.config->setInt("width", 800);
        first.saveSettings();
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "data/conf.dat"));

    game::Game second;
    const std::string out = testsupport::captureStdout([&] { second.loadSettings(); });
    EXPECT_EQ(out, "") << "the file written at exit is read back without falling back";
    ASSERT_EQ(second.config->size(), kConfigDefaultCount);
    EXPECT_EQ(second.config->getValue("music"), "no");
    EXPECT_EQ(second.config->getValue("pal"), "7");
    EXPECT_EQ(second.config->getValue("width"), "800");
    for (size_t i = 0; i < kConfigDefaultCount; ++i) {
        const std::string key = kConfigDefaults[i].key;
        if (key == "music" || key == "pal" || key == "width") continue;
        EXPECT_EQ(second.config->getValue(key), kConfigDefaults[i].value) << key;
    }
}

TEST_F(GameSettings, AFileWithNoKnownSettingIsReplacedByTheDefaults) {
    dir.write("data/conf.dat", "\x01\x02garbage\nno setting here\n");
    game::Game g;
    const std::string out = testsupport::captureStdout([&] { g.loadSettings(); });
    EXPECT_EQ(out, "(Config) data/conf.dat holds no known setting, starting with the default settings\n");
    g.saveSettings();
    ConfigStore written;
    ASSERT_TRUE(written.load(dir.file("data/conf.dat")));
    ASSERT_EQ(written.size(), kConfigDefaultCount);
    for (size_t i = 0; i < kConfigDefaultCount; ++i)
        EXPECT_EQ(written.getValue(kConfigDefaults[i].key), kConfigDefaults[i].value) << kConfigDefaults[i].key;
}

class JukeboxLogic : public game::Logic {
public:
    using Logic::Logic;
    void showJukeboxWindow(bool refreshOnly) override { calls.push_back(refreshOnly); }
    std::vector<bool> calls;
};

TEST(GameSoundHooks, TheJukeboxIsRefreshedAndTheAmbienceReadsTheWorldsView) {
    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    auto* logic = headless.replace(g.logic, new JukeboxLogic(&g));
    g.connectSoundHooks();

    // A new tune only refreshes an open jukebox window; it never opens one.
    ASSERT_TRUE(g.soundManager->hooks.refreshJukebox);
    g.soundManager->hooks.refreshJukebox();
    EXPECT_EQ(logic->calls, std::vector<bool>{true});

    ASSERT_TRUE(g.soundManager->hooks.view);
    g.world->level = 1;
    g.world->viewWaterTiles = 9;
    g.world->viewLandTiles = 6;
    g.world->viewTrees = 5;
    AmbienceView view = g.soundManager->hooks.view();
    EXPECT_EQ(view.mapLevel, 1);
    EXPECT_EQ(view.waterTiles, 9);
    EXPECT_EQ(view.landTiles, 6);
    EXPECT_EQ(view.trees, 5);
    // Counts that change between frames are read afresh each time.
    g.world->level = 0;
    g.world->viewTrees = 0;
    view = g.soundManager->hooks.view();
    EXPECT_EQ(view.mapLevel, 0);
    EXPECT_EQ(view.trees, 0);
}

} // namespace
