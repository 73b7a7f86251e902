#pragma once
// A game whose sprite manager holds every sprite of every group, loaded from stand-in picture
// files in a temporary folder: the map's factories hand out the manager's existing records.
#include <SFML/Graphics/Image.hpp>

#include "SpriteFiles.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"

namespace testsupport {

class LoadedSpritesGame {
public:
    LoadedSpritesGame() {
        sf::Image image;
        image.create(4, 2, sf::Color(128, 128, 128));
        filesWritten = writeSpriteFiles(folder.path(), image);
        WorkingDirectory wd(folder.path());
        game.config = new ConfigStore();
        game.spriteManager = new SpriteManager(&game);
        game.spriteManager->loadAll(false);
    }
    LoadedSpritesGame(const LoadedSpritesGame&) = delete;
    LoadedSpritesGame& operator=(const LoadedSpritesGame&) = delete;

    TempDir folder;
    bool filesWritten = false;
    game::Game game;
};

} // namespace testsupport
