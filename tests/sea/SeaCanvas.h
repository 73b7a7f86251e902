// A sea made of hand-made sector images under the game's own sprites and fonts, for the suites
// that read or paint the sailing map: one game per suite (loading the images is slow), a fresh
// world, sailing map, viewport and interface per test.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <vector>

#include "GlobalContextScope.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/view/Viewport.h"
#include "sea/Overworld.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

class SeaCanvas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game::setScaleFactor(1);
        shared = new game::Game();
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        shared->config = new ConfigStore();
        shared->spriteManager = new SpriteManager(shared);
        shared->fonts = new ::game::FontManager(shared);
        testsupport::captureStdout([] {
            shared->spriteManager->loadAll(false);
            shared->fonts->reloadFonts();
        });
    }
    static void TearDownTestSuite() {
        // The next suite starts from unscaled images.
        game::setScaleFactor(1);
        shared->spriteManager->rescaleSprites();
        delete shared;
        shared = nullptr;
    }

    // A world of worldW x worldH tiles seen through a view of viewW x viewH pixels at scale 1.
    void openSea(int viewW, int viewH, int worldW, int worldH) {
        game = shared;
        game->season = 1;
        game->frameTime = 0.1f;
        game->viewport = new game::Viewport(game, 0, 0, viewW, viewH, 1);
        game->gui = new game::GUI(game->interfaceHost());
        showView(viewW, viewH);
        world = new game::WorldInstance(game);
        world->setWorldSize(worldW, worldH);
        game->world = world;
        overworld = new game::Overworld(game);
        game->overworld = overworld;
        context.set(game);
    }
    void closeSea() {
        game->overworld = nullptr;
        delete overworld;
        game->world = nullptr;
        delete world;
        delete game->gui;
        game->gui = nullptr;
        delete game->viewport;
        game->viewport = nullptr;
    }
    // The screen the sailing map draws into, in pixels.
    void showView(int w, int h) {
        if (game->viewport) game->viewport->view = sf::IntRect(0, 0, w, h);
        if (game->gui) game->gui->screenSizeWithoutWindow = sf::Vector2u(unsigned(w), unsigned(h));
    }

    // A sector as the sea leaves it: its image only, all open water.
    game::SSector* imageSector(int sx, int sy) {
        auto* sector = new game::SSector(game, sx, sy);
        sector->image.create(game::kSectorSize, game::kSectorSize, sf::Color(0, 0, 0, 255));
        sector->finished = true;
        world->insertSector(sector);
        return sector;
    }
    void setPixel(int x, int y, sf::Color colour) {
        game::SSector* sector = world->getSector(x / game::kSectorSize, y / game::kSectorSize);
        ASSERT_NE(sector, nullptr);
        sector->image.setPixel(unsigned(x % game::kSectorSize), unsigned(y % game::kSectorSize), colour);
    }
    // The lead ship alone, at the centre of a tile.
    const game::SShipRepresentation& placeLead(int tileX, int tileY, float heading) {
        game::SShipRepresentation lead;
        lead.x = float(4 * tileX + 2);
        lead.y = float(4 * tileY + 2);
        lead.heading = heading;
        overworld->ships.assign(1, lead);
        return overworld->ships.front();
    }

    std::vector<game::OverworldDrawItem> spritesOf(int group, int index) const {
        std::vector<game::OverworldDrawItem> found;
        for (const game::OverworldDrawItem& item : overworld->picture.items)
            if (item.kind == game::OVERWORLD_SPRITE && item.group == group && item.index == index)
                found.push_back(item);
        return found;
    }

    inline static game::Game* shared = nullptr;
    testsupport::GlobalContextScope context;
    game::Game* game = nullptr;
    game::WorldInstance* world = nullptr;
    game::Overworld* overworld = nullptr;
};
