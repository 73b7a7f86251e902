#pragma once
// The windows the controller opens over the things of one map tile (the inspection and the
// pick-up windows): a widget world's game with a world of loose tiles, a GUI that keeps its
// information messages, the real controller and every other subsystem, the English strings,
// in exploration. The party's first member has an empty pack and strength 5 (it carries
// 21.95); tile (5, 5) is land. Where the member stands is the test's choice.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "HeadlessGame.h"
#include "ItemActionsGame.h"
#include "LooseTileWorld.h"
#include "MessageGui.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "map/items/Inventory.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"

namespace testsupport {

class TileWindowsTest : public ::testing::Test {
protected:
    // The layouts of the game's data the windows under test are read from.
    explicit TileWindowsTest(std::initializer_list<const char*> layouts) : layouts(layouts) {}

    void SetUp() override {
        using namespace game;
        g.world = tiles = new LooseTileWorld(&g);
        tiles->width = 64;
        tiles->height = 64;
        g.gui = gui = new MessageGui(g.interfaceHost());
        g.logic = logic = new Logic(&g);
        addMissingSubsystems(g);
        ASSERT_TRUE(g.localization->loadFile(sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(&g);
        g.state = STATE_EXPLORATION;
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 1024);
        for (const char* layout : layouts) guitest::installLayouts(world, {layout});
        member = addPackMember(g);
        tile = tiles->add(5, 5);
    }

    // A click on a button of a window, as the GUI hands it to the controller.
    void click(gui::Widget* source) {
        gui::Event event;
        event.type = gui::EVENT_BUTTON_CLICKED;
        event.source = source;
        logic->onEventGUI(event);
    }
    // The texts of the information messages shown so far, in order.
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& [text, delay] : gui->messages) texts.push_back(text);
        return texts;
    }

    guitest::GuiWorld world{1};
    game::Game& g = world.game;
    LooseTileWorld* tiles = nullptr;
    MessageGui* gui = nullptr;
    game::Logic* logic = nullptr;
    game::Player* member = nullptr;
    game::SMapTile* tile = nullptr;

private:
    std::vector<const char*> layouts;
    testsupport::GlobalContextScope context;
};

} // namespace testsupport
