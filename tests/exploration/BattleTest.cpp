// The battle screen: its four windows placed for the screen size, the two buttons below the
// actions window, Ctrl+C back to exploration, and the background and frame strips drawn where
// the screen's size puts them.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "HeadlessGame.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "exploration/battle/Battle.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "script/ScriptHost.h"
#include "ui/GUI.h"

namespace {

using namespace game;

// One run of the suite: the GUI scale and the screen size in pixels. Scale and size vary
// independently, so 1280 x 1024 is run at both scale 1 and scale 2.
struct BattleCase {
    int scale;
    unsigned width;
    unsigned height;
};

// Each test gets a game with the battle screen's objects built on it and the state set to
// STATE_BATTLE, but with no battle begun: the tests call start() themselves, which lets one of
// them tamper with the layout files first. No window is opened; the screen size is written
// straight into the GUI.
class BattleTest : public ::testing::TestWithParam<BattleCase> {
protected:
    // Declared before `g`, because members are initialised in declaration order and `g` refers to
    // the game inside it.
    guitest::GuiWorld world{GetParam().scale};
    Game& g = world.game;
    GUI* gui = nullptr;
    Battle* battle = nullptr;
    const int s = GetParam().scale;
    // The sizes are turned into signed ints because the tests subtract from them; with unsigned
    // values an expression such as left - 1 at left = 0 would wrap around.
    const int w = static_cast<int>(GetParam().width);
    const int h = static_cast<int>(GetParam().height);

    void SetUp() override {
        g.luaHandler = new ScriptHost(&g);
        g.gui = gui = new GUI(g.interfaceHost());
        g.logic = new Logic(&g);
        g.screens = new Screens(&g);
        g.party = new Party(&g);
        g.battle = battle = new Battle(&g);
        testsupport::addMissingSubsystems(g);
        context.set(&g);
        g.setState(STATE_BATTLE);
        gui->screenSizeWithoutWindow = sf::Vector2u(GetParam().width, GetParam().height);
        // The layouts must be in place before start() is called, since the windows are built from
        // them.
        guitest::installLayouts(world, {"battle_player.gui", "battle_actions.gui", "battle_opponent.gui",
                                        "battle_log.gui"});
    }

    // sf::Event does not initialise its key fields by itself, so the modifiers that are not under
    // test are cleared explicitly.
    static sf::Event keyPress(sf::Keyboard::Key code, bool control) {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key.code = code;
        event.key.control = control;
        event.key.alt = event.key.shift = event.key.system = false;
        return event;
    }
    // Being the last member, this is destroyed first, while the game it was given still exists.
    testsupport::GlobalContextScope context;
};

TEST_P(BattleTest, WindowsArePlacedForTheScreenSize) {
    battle->start({}, {});
    ASSERT_NE(battle->playerWindow, nullptr);
    ASSERT_NE(battle->actionsWindow, nullptr);
    ASSERT_NE(battle->opponentWindow, nullptr);
    ASSERT_NE(battle->logWindow, nullptr);
    // `b` is the margin on either side of a centred column 800 wide and `e` is the height beyond
    // 600. At 1280 x 1024 they are 240 and 424; at 800 x 600 both are 0. The actions and log
    // windows shift by them, while the player and opponent windows stay 20 pixels from the
    // screen's top corners.
    const int b = (w - 800) / 2, e = h - 600;
    gui::Window* player = battle->playerWindow;
    gui::Window* opponent = battle->opponentWindow;
    EXPECT_EQ(sf::Vector2i(player->x, player->y), sf::Vector2i(20, 20));
    EXPECT_EQ(sf::Vector2i(battle->actionsWindow->x, battle->actionsWindow->y),
              sf::Vector2i(b + 20, e + player->y + player->height + 10));
    EXPECT_EQ(sf::Vector2i(opponent->x, opponent->y), sf::Vector2i(w - 20 - opponent->width, 20));
    // The log window is placed by its right edge: at 1280 wide it ends at 1280 - 20 - 240 = 1020,
    // whatever its own width is.
    EXPECT_EQ(sf::Vector2i(battle->logWindow->x, battle->logWindow->y),
              sf::Vector2i(w - 20 - battle->logWindow->width - b, e + opponent->y + opponent->height + 10));
    // The layouts' sizes are scaled.
    EXPECT_EQ(player->width, 200 * s);
    // All four sit in the battle screen's root.
    for (gui::Window* window : {player, battle->actionsWindow.get(), opponent, battle->logWindow.get()})
        EXPECT_EQ(window->parent, gui->getRootWidget(STATE_BATTLE));
}

TEST_P(BattleTest, EndTurnThenFleeHangBelowTheActionsWindow) {
    battle->start({}, {});
    ASSERT_NE(battle->actionsWindow, nullptr);
    gui::Window* actions = battle->actionsWindow;
    // The layout brings children of its own, so the two buttons are looked for from the end of the
    // list.
    const int n = static_cast<int>(actions->children.size());
    ASSERT_GE(n, 2);
    EXPECT_EQ(actions->children[n - 2], battle->endTurnButton);
    EXPECT_EQ(actions->children[n - 1], battle->fleeButton);
    const int width = battle->playerWindow->width;
    // Offsets are counted from the actions window's bottom edge. Flee covers 6 to 44 and End turn
    // starts at 50, which leaves a gap of 6. Neither the offsets nor the height of 38 grows with
    // the scale.
    const struct {
        gui::Button* button;
        const char* label;
        int offset;
    } cases[] = {{battle->fleeButton, "Flee", 6}, {battle->endTurnButton, "End turn", 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.button, nullptr);
        // Button positions are relative to the actions window, so x = 0 lines up with its left
        // edge. The width comes from the player window instead.
        EXPECT_EQ(sf::IntRect(c.button->x, c.button->y, c.button->width, c.button->height),
                  sf::IntRect(0, actions->height + c.offset, width, 38));
        auto* label = dynamic_cast<gui::Text*>(c.button->content);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(label->y, s) << "the label is lowered by the scale";
    }
}

TEST_P(BattleTest, ControlCEndsTheBattleAndCAloneDoesNothing) {
    battle->start({}, {});
    // A plain copy of the pointer is kept because the battle clears its own when it ends. It may
    // be read until the next GUI frame removes the window.
    gui::Window* player = battle->playerWindow;
    ASSERT_NE(player, nullptr);
    // The result is true for keys that do nothing as well, so only the state and the window show
    // that the battle goes on.
    EXPECT_TRUE(battle->onEventSystem(keyPress(sf::Keyboard::C, false)));
    EXPECT_TRUE(battle->onEventSystem(keyPress(sf::Keyboard::X, true)));
    EXPECT_EQ(g.state, STATE_BATTLE);
    EXPECT_EQ(battle->playerWindow, player);

    // Through the game's dispatcher, as a key press arrives.
    g.dispatchSystemEvent(keyPress(sf::Keyboard::C, true));
    EXPECT_EQ(g.state, STATE_EXPLORATION);
    EXPECT_EQ(battle->playerWindow, nullptr);
    EXPECT_EQ(battle->fleeButton, nullptr);
    EXPECT_TRUE(player->pendingRemoval);
    // The windows go with the next GUI frame of their root.
    gui->updateAndDrawOn(nullptr, STATE_BATTLE);
    EXPECT_TRUE(gui->getRootWidget(STATE_BATTLE)->children.empty());
}

TEST_P(BattleTest, AMissingLayoutLeavesNoWindowBehind) {
    // Just one of the four layouts is taken away. The other three are still there, so the test
    // covers windows that could be built but must not survive alone.
    std::filesystem::remove(world.dir.path() / "data" / "interfaces" / "battle_log.gui");
    battle->start({}, {});
    EXPECT_EQ(battle->playerWindow, nullptr);
    EXPECT_EQ(battle->actionsWindow, nullptr);
    // Removal is deferred, so the root is checked only after a GUI frame has run.
    gui->updateAndDrawOn(nullptr, STATE_BATTLE);
    EXPECT_TRUE(gui->getRootWidget(STATE_BATTLE)->children.empty());
}

TEST_P(BattleTest, BackgroundIsCentredAndTheStripsRepeatAlongTheEdges) {
    // A 640 x 500 background and frame strips of 10 x 4 (top, bottom) and 4 x 10 (sides), the
    // far strips anchored at their far edge as the game's table has them.
    SpriteRecord* background = g.spriteManager->addSprite(guitest::solidImage(640, 500, sf::Color::White), SPRITES_BATTLE);
    // The background is expected to be the first sprite of its bank, index 0.
    ASSERT_EQ(background->index, 0);
    SpriteRecord* strips[4];
    // Strips 0 and 1 are the top and bottom, 2 and 3 the left and right, in the order of the ids
    // that follow IMAGE_BORDER_TOP.
    for (int i = 0; i < 4; ++i)
        strips[i] = world.setGuiSprite(IMAGE_BORDER_TOP + i, guitest::solidImage(i < 2 ? 10 : 4, i < 2 ? 4 : 10));
    // With its origin on its bottom edge, a strip placed at y = h covers the last 4 x s rows of
    // the screen. The next line does the same for the right side.
    strips[1]->sprite->setOrigin(0, 4);
    strips[3]->sprite->setOrigin(4, 0);

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(static_cast<unsigned>(w), static_cast<unsigned>(h)));
    sf::Image shot;
    const auto render = [&] {
        target.clear(sf::Color::Black);
        battle->drawOn(target);
        target.display();
        shot = target.getTexture().copyToImage();
    };
    // Points outside the picture count as unlit, because getPixel does no bounds check of its own.
    const auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && shot.getPixel(x, y) != sf::Color::Black;
    };

    render();
    // The corner of the centred, scaled background. At scale 2 on 1280 x 1024 it is (0, 12); at
    // scale 1 on 800 x 600 it is (80, 50). The probes below lie at least 6 x s inside it, clear of
    // the frame strips, which are 4 x s thick.
    const int left = w / 2 - 320 * s, top = h / 2 - 250 * s;
    EXPECT_TRUE(lit(left + 6 * s, top + 20 * s));
    EXPECT_TRUE(lit(left + 640 * s - 6 * s, top + 500 * s - 20 * s));
    // Where the background reaches the screen's side, as with left = 0, there is no bare margin to
    // probe, or a strip could cover it.
    if (left > 6 * s) {
        EXPECT_FALSE(lit(left - 1, top + 20 * s));
        EXPECT_FALSE(lit(left + 640 * s, top + 20 * s));
    }
    if (top > 6 * s) EXPECT_FALSE(lit(w / 2, top - 1));

    // The strips alone: every 431 x s along the width at the top and bottom, every 350 x s
    // along the height at the sides, and nothing between two of them.
    background->sprite->setColor(sf::Color::Transparent);
    render();
    // Only the first two positions are probed, since a third at 862 x s would lie off an 800 pixel
    // screen. The probe at x + 5 x s is the middle of a strip 10 x s long, and row 4 x s is the
    // first one below it.
    for (int x : {0, 431 * s}) {
        EXPECT_TRUE(lit(x + 5 * s, 0)) << x;
        EXPECT_TRUE(lit(x + 5 * s, h - 1)) << x;
        EXPECT_FALSE(lit(x + 5 * s, 4 * s)) << x;
    }
    EXPECT_FALSE(lit(200 * s, 0));
    // Row y + 8 x s is still on a side strip, which is 10 x s tall, but below the top strip's 4 x
    // s rows, so at y = 0 the light can come only from the side.
    for (int y : {0, 350 * s}) {
        EXPECT_TRUE(lit(0, y + 8 * s)) << y;
        EXPECT_TRUE(lit(w - 1, y + 8 * s)) << y;
    }
    EXPECT_FALSE(lit(0, 200 * s));
    EXPECT_FALSE(lit(w - 1, 200 * s));
}

// The second case makes the doubled background exactly as wide as the screen, and the third makes
// both placement margins zero.
INSTANTIATE_TEST_SUITE_P(Screens, BattleTest,
                         ::testing::Values(BattleCase{1, 1280, 1024}, BattleCase{2, 1280, 1024},
                                           BattleCase{1, 800, 600}, BattleCase{2, 1920, 1080}),
                         [](const ::testing::TestParamInfo<BattleCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique; the first case becomes
                             // scale1_1280x1024.
                             return "scale" + std::to_string(info.param.scale) + "_" +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
