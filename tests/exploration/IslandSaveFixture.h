#pragma once
// The ground of the tests that load the fixture island's saves: a headless game working in a
// temporary folder of its own with the save folders made, the world's resources read from the
// sources and a 1280 x 720 screen. A test copies in the saves it loads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "HeadlessGame.h"
#include "IslandFixture.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/persistence/SaveGames.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

namespace testsupport {

class IslandSaveTest : public ::testing::Test {
protected:
    IslandSaveTest() : cwd((std::filesystem::create_directory(dir.path() / "data"), dir.path())) {}

    void SetUp() override {
        game::createSaveFolders();
        g.world->resourceFolder = sourceDir() + "/";
        g.gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
    }

    // Copies a save of the fixture tool into the game's save folder under its name, over one
    // already there.
    void copySave(const char* name, const char* archive) {
        std::error_code error;
        std::filesystem::copy_file(archive, dir.path() / "data/savegames" / (std::string(name) + ".sav"),
                                   std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << archive;
    }

    // Loads a save as the title screen's "Load game" does; what it prints is kept in `output`.
    bool load(const char* saveName = island::kSaveName) {
        bool loaded = false;
        std::string name = saveName;
        output = captureStdout([&] { loaded = g.loadGame(name); });
        return loaded;
    }

    // Waits, quietly, for the loaders of the sectors asked for; whether they all came.
    bool waitForSectors() {
        captureStdout([&] { waitForLoaders(); });
        return g.world->allSectorsLoaded();
    }
    // Asks for the 128 x 128 tiles around a tile, as the controller's streaming of the view
    // does, and waits for the loaders.
    bool loadSectorsAround(int x, int y) {
        captureStdout([&] {
            g.world->updateVisibleArea(x - 64, y - 64, 128, 128, true);
            waitForLoaders();
        });
        return g.world->allSectorsLoaded();
    }

    TempDir dir;
    WorkingDirectory cwd;
    HeadlessGame headless;
    game::Game& g = headless.game;
    std::string output;

private:
    void waitForLoaders() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!g.world->allSectorsLoaded() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
};

} // namespace testsupport
