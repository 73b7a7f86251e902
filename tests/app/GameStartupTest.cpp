// What start-up connects before the first frame: the settings a first run begins from, and
// the sound manager's view of the rest of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/persistence/ConfigStore.h"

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

// Settings that cannot be written are reported at exit, and a file the player made read-only
// stays exactly as it is, read-only.
TEST_F(GameSettings, ASettingsFileThatCannotBeWrittenIsReportedAndLeftAlone) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* said;
    };
    const std::string kept = "music=yes\nlang=en\n";
    const Case cases[] = {
        {"read-only file",
         [&] {
             dir.write("data/conf.dat", kept);
             fs::permissions(dir.path() / "data/conf.dat", fs::perms::owner_read | fs::perms::group_read |
                                                               fs::perms::others_read);
         },
         "(Config) data/conf.dat is read-only, the settings were not saved\n"},
        {"a folder in its place", [&] { fs::create_directories(dir.path() / "data/conf.dat/inside"); },
         "(Config) cannot write data/conf.dat, the settings were not saved\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path() / "data/conf.dat");
        c.prepare();
        const fs::perms before = fs::status(dir.path() / "data/conf.dat").permissions();
        game::Game g;
        testsupport::captureStdout([&] { g.loadSettings(); });
        g.config->toggle("music");
        EXPECT_EQ(testsupport::captureStdout([&] { g.saveSettings(); }), c.said);
        EXPECT_EQ(fs::status(dir.path() / "data/conf.dat").permissions(), before);
        if (fs::is_regular_file(dir.path() / "data/conf.dat")) EXPECT_EQ(dir.read("data/conf.dat"), kept);
        EXPECT_FALSE(fs::exists(dir.path() / "data/conf.dat.tmp"));
    }
}

// The language is a folder under data/localization/: a value that could name any other
// folder is replaced by English with one line, and a plain name is kept.
TEST_F(GameSettings, ALanguageThatIsNotAPlainFolderNameFallsBackToEnglish) {
    for (const std::string lang : {"../../../etc", "de/../..", "..\\x", "..", ""}) {
        SCOPED_TRACE(lang);
        dir.write("data/conf.dat", "music=yes\nlang=" + lang + "\n");
        game::Game g;
        EXPECT_EQ(testsupport::captureStdout([&] { g.loadSettings(); }),
                  "(Config) lang=" + lang + " is not a language folder name, using en\n");
        EXPECT_EQ(g.config->getValue("lang"), "en");
    }
    dir.write("data/conf.dat", "music=yes\nlang=de\n");
    game::Game g;
    EXPECT_EQ(testsupport::captureStdout([&] { g.loadSettings(); }), "");
    EXPECT_EQ(g.config->getValue("lang"), "de");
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
    g.world->viewCounters[game::VIEW_WATER_TILES] = 9;
    g.world->viewCounters[game::VIEW_LAND_TILES] = 6;
    g.world->viewCounters[game::VIEW_TREES] = 5;
    AmbienceView view = g.soundManager->hooks.view();
    EXPECT_EQ(view.mapLevel, 1);
    EXPECT_EQ(view.waterTiles, 9);
    EXPECT_EQ(view.landTiles, 6);
    EXPECT_EQ(view.trees, 5);
    // Counts that change between frames are read afresh each time.
    g.world->level = 0;
    g.world->viewCounters[game::VIEW_TREES] = 0;
    view = g.soundManager->hooks.view();
    EXPECT_EQ(view.mapLevel, 0);
    EXPECT_EQ(view.trees, 0);
}

} // namespace
