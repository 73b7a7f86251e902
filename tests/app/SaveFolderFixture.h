#pragma once
// The ground of the save-game tests: a headless game working in a temporary folder of its own
// (its data folder made), with a GUI that logs what it is asked and the save folders made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HeadlessGame.h"
#include "Recorders.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/persistence/SaveGames.h"

namespace testsupport {

class SaveFolderTest : public ::testing::Test {
protected:
    SaveFolderTest() : cwd((std::filesystem::create_directory(dir.path() / "data"), dir.path())) {}

    void SetUp() override {
        gui = headless.replace(g.gui, new LoggingGUI(&g, &log));
        game::createSaveFolders();
    }

    // A save and a load through the game; what they print is kept in `output`, the name the
    // load hands back in `loadedName`.
    bool save(const std::string& name) {
        bool ok = false;
        output = captureStdout([&] { ok = g.saveGame(name); });
        return ok;
    }
    bool load(std::string name) {
        bool ok = false;
        output = captureStdout([&] { ok = g.loadGame(name); });
        loadedName = name;
        return ok;
    }

    TempDir dir;
    WorkingDirectory cwd;
    HeadlessGame headless;
    game::Game& g = headless.game;
    CallLog log;
    LoggingGUI* gui = nullptr;
    std::string output;
    std::string loadedName;
};

} // namespace testsupport
