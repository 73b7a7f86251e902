#pragma once
// A sea game in a folder of its own that loads a sea save the way "Load game" does: the archive
// copied into data/savegames/ under a name, then read through Game::loadGame, its lines kept.
#include <filesystem>
#include <string>
#include <system_error>

#include "SeaGame.h"
#include "app/core/persistence/SaveGames.h"

namespace seatest {

class SeaSaveLoading : public SeaGame {
protected:
    SeaSaveLoading() : cwd((std::filesystem::create_directory(dir.path() / "data"), dir.path())) {}

    void SetUp() override {
        game::createSaveFolders();
        g.world->resourceFolder = testsupport::sourceDir() + "/";
        g.gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
        g.state = game::STATE_MAIN_MENU;
    }

    bool load(const char* name, const char* archive) {
        std::error_code error;
        std::filesystem::copy_file(archive, dir.path() / "data/savegames" / (std::string(name) + ".sav"),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) return false;
        bool loaded = false;
        std::string loadName = name;
        output = testsupport::captureStdout([&] { loaded = g.loadGame(loadName); });
        return loaded;
    }

    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd;
    std::string output;
};

} // namespace seatest
