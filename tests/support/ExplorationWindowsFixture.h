#pragma once
// The controller's windows of the exploration screen (inventory, settings, consume and rest):
// a widget world's game with a script host, a GUI of the kind given, the controller of the
// kind given, the screens, the party and the English strings, the shipped settings, in
// exploration on a 1280 x 1024 screen at scale 1. Only these are made; a test adds what else
// it needs (a tutorial, say).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "exploration/Logic.h"
#include "exploration/windows/Screens.h"
#include "gui/Widget.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "script/ScriptHost.h"
#include "ui/GUI.h"

namespace testsupport {

template <class LogicKind = game::Logic, class GuiKind = game::GUI>
class ExplorationWindowsTest : public ::testing::Test {
protected:
    // The layouts of the game's data the windows under test are read from.
    explicit ExplorationWindowsTest(std::initializer_list<const char*> layouts) : layouts(layouts) {}

    guitest::GuiWorld world{1};
    game::Game& g = world.game;
    GuiKind* gui = nullptr;
    LogicKind* logic = nullptr;
    const int s = 1;

    void SetUp() override {
        using namespace game;
        g.luaHandler = new ScriptHost(&g);
        g.gui = gui = new GuiKind(g.interfaceHost());
        g.logic = logic = new LogicKind(&g);
        g.screens = new Screens(&g);
        g.party = new Party(&g);
        g.localization = new Localization(&g);
        ASSERT_TRUE(g.localization->loadFile(sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(&g);
        g.state = STATE_EXPLORATION;
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 1024);
        for (const char* layout : layouts) guitest::installLayouts(world, {layout});
        g.config->loadDefaults();
    }

    // The root the windows of the current state open in.
    gui::Widget* root() { return gui->getRootWidget(g.state); }
    // The open windows of an id, not those on their way out.
    std::vector<gui::Widget*> openWithId(int32_t id) {
        std::vector<gui::Widget*> found;
        for (gui::Widget* child : root()->children)
            if (child->id == id && !child->pendingRemoval) found.push_back(child);
        return found;
    }

private:
    std::vector<const char*> layouts;
    testsupport::GlobalContextScope context;
};

// The same with one selected member of strength 5 and its pack: the inventory window's and the
// item actions' suites.
template <class LogicKind = game::Logic>
class MemberWindowsTest : public ExplorationWindowsTest<LogicKind> {
protected:
    using ExplorationWindowsTest<LogicKind>::ExplorationWindowsTest;

    game::Player* member = nullptr;
    game::Inventory* pack = nullptr;

    void SetUp() override {
        ExplorationWindowsTest<LogicKind>::SetUp();
        if (this->HasFatalFailure()) return;
        member = this->g.party->addMember(0);
        ASSERT_EQ(this->g.party->getSelectedPlayer(), member);
        member->params->attributes[game::ATTRIBUTE_STRENGTH] = 5;
        pack = member->inventory;
    }
};

} // namespace testsupport
