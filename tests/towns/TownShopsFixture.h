/*
 * Brings up a whole small game, with interface, scripts, party, world and town, so that tests can
 * open the real town windows and measure their widgets. A test fixture inherits the class, passes
 * the scale to its constructor and calls setUp() before anything else, then opens windows through
 * the town and finds them by name. Closing a window only schedules it, so a frame has to run
 * before the next one is opened. The game, interface and town pointers all refer to the one game
 * held by the world member.
 */
#pragma once
// A town in a small game with a real GUI, the English texts, the game's own fonts and the shipped
// layouts of the tavern, chat and store windows, at a chosen UI scale on a 1280 x 1024 screen.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <string>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "gui/lists/ListDataSource.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/VarStore.h"
#include "core/text/Localization.h"
#include "app/states/DialogScreen.h"
#include "exploration/Logic.h"
#include "exploration/windows/Screens.h"
#include "gui/text/Text.h"
#include "map/party/Party.h"
#include "script/ScriptHost.h"
#include "towns/Town.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

namespace townshops {

namespace fs = std::filesystem;

// Not a test class itself, so it can be combined with a plain or a parameterised gtest fixture,
// whose SetUp() and TearDown() forward here.
class TownShopsGame {
public:
    explicit TownShopsGame(int scale) : world(scale) {}

    // A failed ASSERT returns from this method only, leaving the later objects unmade. The fonts
    // must be copied before they are reloaded.
    void setUp() {
        const fs::path fonts = fs::path(DERORARIV_SOURCE_DIR) / "data" / "gui" / "fonts";
        ASSERT_TRUE(fs::exists(fonts / "normal.dat")) << "the build makes the fonts";
        fs::copy(fonts, world.dir.path() / "data" / "gui" / "fonts",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        g.fonts->reloadFonts();
        g.luaHandler = new ScriptHost(&g);
        g.gui = gui = new game::GUI(g.interfaceHost());
        g.logic = new game::Logic(&g);
        g.screens = new game::Screens(&g);
        g.party = new game::Party(&g);
        g.varStore = new game::VarStore(&g);
        g.world = new game::WorldInstance(&g);
        g.dialogScreen = new game::DialogScreen(&g);
        g.localization = new game::Localization(&g);
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        g.townState = town = new game::Town(&g);
        context.set(&g);
        g.state = game::STATE_TOWN;
        // In pixels, whatever the scale. A window 260 units high takes 1040 pixels at scale 4,
        // more than 1024, so such tests set a larger size after setUp().
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 1024);
        guitest::installLayouts(world, {"hire.gui", "townchat.gui", "buysellwindow.gui", "store.gui"});
        // Pictures of the town, inventory and conversation groups, so that every image exists.
        for (int i = 0; i < 82; ++i) g.spriteManager->addSprite(guitest::solidImage(34, 18), SPRITES_TOWN);
        for (int i = 0; i < 49; ++i) g.spriteManager->addSprite(guitest::solidImage(32, 32), SPRITES_INVENTORY);
        for (int i = 0; i < 6; ++i) g.spriteManager->addSprite(guitest::solidImage(20, 20), SPRITES_DIALOGSCREEN);
        town->townIndex = 2;
        town->setInitialStoreStock();
    }

    // The null check and the reset keep the Lua state from being closed twice.
    void tearDown() {
        if (g.luaState) {
            lua_close(g.luaState);
            g.luaState = nullptr;
        }
    }

    gui::Widget* townWindow(const char* name) {
        return gui->getRootWidget(2)->getWidgetWithID(game::hash(name), true);
    }
    std::string textOf(gui::Widget* parent, const char* name) {
        auto* text = dynamic_cast<gui::Text*>(parent ? parent->getWidgetWithID(game::hash(name), true) : nullptr);
        return text ? text->text : "<none>";
    }
    // One GUI frame: the deletion queue runs.
    void frame() { gui->updateAndDrawOn(nullptr, g.state); }

    // Must stay ahead of g, which is bound to the game inside it.
    guitest::GuiWorld world;
    game::Game& g = world.game;
    game::GUI* gui = nullptr;
    game::Town* town = nullptr;
    testsupport::GlobalContextScope context;
};

} // namespace townshops
