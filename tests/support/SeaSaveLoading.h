#pragma once
// A sea game in a folder of its own that loads a sea save the way "Load game" does: the archive
// copied into data/savegames/ under a name, then read through Game::loadGame, its lines kept.
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "SeaGame.h"
#include "core/persistence/SaveGames.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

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

    // One frame at sea as the game runs it: the sailing, then the drawing, which reads the land
    // that the next frame's sailing is tested against.
    void sailFrame(float dt) {
        sea.onUpdate(dt);
        sea.onDraw();
    }
    // Waits, with a generous bound, until the sectors under the sea's land window have their
    // images (they load on the world's threads), then draws once so that the land is known.
    bool landWindowRead() {
        for (int i = 0; i < 6000; ++i) {
            sf::Vector2i origin, size;
            sea.gridWindow(origin, size);
            bool read = true;
            for (int sy = game::sectorOfTile(origin.y); read && sy <= game::sectorOfTile(origin.y + size.y - 1); ++sy)
                for (int sx = game::sectorOfTile(origin.x); read && sx <= game::sectorOfTile(origin.x + size.x - 1); ++sx) {
                    game::SSector* sector = g.world->getSector(sx, sy);
                    if (!sector) {
                        read = false;
                        break;
                    }
                    std::lock_guard<std::mutex> lock(sector->mutex);
                    read = sector->image.getSize().x >= unsigned(game::kSectorSize);
                }
            if (read) {
                sea.onDraw();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd;
    std::string output;
};

} // namespace seatest
