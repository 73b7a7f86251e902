// Lighting a campsite's fire: who may, what it costs and what it needs; the start-fire window of
// an unskilled member, its choice (the sticks start the fire-lighting game, the other way only
// closes it) and its cancel, through the GUI as a click or the Return key would reach them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/Logic.h"
#include "exploration/windows/StartFireWindow.h"
#include "gui/controls/Button.h"
#include "gui/text/BitmapFont.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"

namespace {
namespace startfiretest {

using namespace game;

constexpr int32_t kCampId = 50;
constexpr int kStamina = 8;

class StartFire : public ::testing::Test {
protected:
    void SetUp() override {
        game = &headless.game;
        ASSERT_TRUE(game->localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(game);
        gui = headless.replace(game->gui, new testsupport::MessageGui(game->interfaceHost()));
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 1024);
        game->config->loadDefaults();
        game->config->setValue("sfx", "yes");
        testsupport::captureStdout([&] { game->soundManager->load(); });
        testsupport::captureStdout([&] { game->setState(STATE_EXPLORATION); });
        member = testsupport::addPartyMember(*game, 7, 3.0f * 32 + 16, 3.0f * 32 + 16);
        member->params->attributes[ATTRIBUTE_STAMINA] = kStamina;
        member->params->energy = 80.0;
        game->party->selected = 0;
    }
    void TearDown() override {
        if (game->miniGame) game->endCurrentMiniGame(true);
    }

    // The member's campsite in the world, with wood in its storage (none for a negative amount).
    Camp* campWithWood(double wood) {
        auto* camp = new Camp();
        camp->id = kCampId;
        camp->game = game;
        camp->setPosition(3.0f * 32 + 16, 3.0f * 32 + 16);
        if (wood >= 0.0) camp->inventory.addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, wood, 100.0));
        game->world->staticObjects.push_back(camp);
        member->params->campID = kCampId;
        return camp;
    }
    // The next case of a table: no campsite, no window, no message, a member who knows no
    // skill and has spent nothing.
    void fresh() {
        for (MapObject* object : game->world->staticObjects) delete object;
        game->world->staticObjects.clear();
        for (gui::Widget* window : fireWindows()) gui->scheduleForDeletion(window);
        nextFrame();
        gui->messages.clear();
        member->params->clearSkills();
        member->params->skillProgress[SKILL_FIREMAKING] = 0.0;
        member->params->energyUsed = 0.0;
        member->params->campID = -1;
    }
    std::vector<gui::Widget*> fireWindows() {
        std::vector<gui::Widget*> found;
        for (gui::Widget* child : gui->getRootWidget(game->state)->children)
            if (!child->pendingRemoval && child->getWidgetWithID(StartFireWindow::listId(), false)) found.push_back(child);
        return found;
    }
    gui::List* optionList(gui::Widget* window) {
        return dynamic_cast<gui::List*>(window->getWidgetWithID(StartFireWindow::listId(), false));
    }
    int startFireSounds() {
        SoundSlot* slot = game->soundManager->getSound(SOUND_START_FIRE, SOUND_BANK_EFFECTS);
        return slot && slot->sound ? static_cast<testsupport::FakeVoice*>(slot->sound)->plays : -1;
    }
    // The window's deferred deletions and the end of the frame's requests happen.
    void nextFrame() { testsupport::captureStdout([&] { gui->updateAndDrawOn(nullptr, game->state); }); }

    testsupport::HeadlessGame headless;
    Game* game = nullptr;
    testsupport::MessageGui* gui = nullptr;
    Player* member = nullptr;
    testsupport::GlobalContextScope context;
};

TEST_F(StartFire, WhoLightsTheFireAndWhatItNeeds) {
    enum Outcome { NOTHING, REFUSED, LIT, WINDOW };
    struct Case {
        const char* name;
        bool skilled;
        double wood;        // negative: no wood at all
        bool campInWorld;   // false: the member's campsite id names nothing the world holds
        bool inCamp;
        Outcome outcome;
    };
    const Case cases[] = {
        {"outside any campsite", true, 5.0, true, false, NOTHING},
        {"skilled, exactly one unit of wood", true, 1.0, true, true, LIT},
        {"skilled, 0.9 units of wood", true, 0.9, true, true, REFUSED},
        {"skilled, no wood", true, -1.0, true, true, REFUSED},
        {"unskilled, wood", false, 1.0, true, true, WINDOW},
        {"unskilled, 0.9 units of wood", false, 0.9, true, true, REFUSED},
        {"unskilled, the campsite gone from the world", false, -1.0, false, true, WINDOW},
        {"skilled, the campsite gone from the world", true, -1.0, false, true, LIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.skilled) member->params->learnSkill(SKILL_FIREMAKING);
        Camp* camp = c.campInWorld ? campWithWood(c.wood) : nullptr;
        if (c.inCamp) member->params->campID = kCampId;
        else member->params->campID = -1;
        const int sounds = startFireSounds();
        const double progress = member->params->skillProgress[SKILL_FIREMAKING];
        const double energyUsed = member->params->energyUsed;

        const std::string printed = testsupport::captureStdout([&] { game->logic->startFire(); });

        using Messages = std::vector<std::pair<std::string, float>>;
        const Messages refusal = {{translate("need_wood_for_fire"), Logic::kMessageDelay}};
        EXPECT_EQ(gui->messages, c.outcome == REFUSED ? refusal : Messages{});
        EXPECT_EQ(fireWindows().size(), c.outcome == WINDOW ? 1u : 0u);
        if (camp) EXPECT_EQ(camp->hasFire(), c.outcome == LIT);
        EXPECT_EQ(startFireSounds() - sounds, c.outcome == LIT && camp ? 1 : 0);
        const double gained = member->params->skillProgress[SKILL_FIREMAKING] - progress;
        if (c.outcome == LIT) {
            // 6 to 9 points, slowed by 7 % for the skill's first level.
            EXPECT_GE(gained, 6 * 0.93 - 1e-9);
            EXPECT_LE(gained, 9 * 0.93 + 1e-9);
            EXPECT_NEAR(member->params->energyUsed - energyUsed, (2.4 - 0.05 * kStamina) * 0.6, 1e-6);
        } else {
            EXPECT_EQ(gained, 0.0);
            EXPECT_EQ(member->params->energyUsed, energyUsed);
        }
        // No wood is taken by the lighting itself.
        if (camp && c.wood >= 0.0) EXPECT_NEAR(camp->inventory.countItemOfTypeAndParam(ITEM_TYPE_WOOD, 0), c.wood, 1e-6);
        EXPECT_EQ(game->miniGame, nullptr);
    }
}

TEST_F(StartFire, NothingHappensWithoutASelectedMember) {
    campWithWood(5.0);
    // The party has nobody left to select.
    std::unique_ptr<Player> gone(member);
    game->party->members.clear();
    testsupport::captureStdout([&] { game->logic->startFire(); });
    EXPECT_TRUE(fireWindows().empty());
    EXPECT_TRUE(gui->messages.empty());
}

// The window at the bottom third of the screen with the sticks preselected, its two buttons
// side by side below the list and inside the frame, each 0.394 of the width cut to whole scale
// steps.
TEST_F(StartFire, TheWindowOffersTheTwoWaysWithTheSticksSelected) {
    campWithWood(2.0);
    testsupport::captureStdout([&] { game->logic->startFire(); });
    ASSERT_EQ(fireWindows().size(), 1u);
    gui::Widget* window = fireWindows()[0];
    const gui::TitleBar* bar = static_cast<gui::Window*>(window)->titleBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->visible);
    EXPECT_EQ(bar->title, gui::BitmapFont::upperCase(translate("fire_option_window_title")));
    // At scales 1 and 2 the window keeps its size in screen pixels.
    const int s = scaleFactor();
    ASSERT_LE(s, 2);
    EXPECT_EQ(window->width, 440);
    EXPECT_EQ(window->height, 160);
    const WindowRect lower = gui->getWindowRect(160, WINDOW_BOTTOM_THIRD, 440);
    EXPECT_EQ(sf::Vector2i(window->x, window->y), sf::Vector2i(lower.x, lower.y));

    // The list, the cancel button and the choose button, added last in this order.
    const size_t n = window->children.size();
    ASSERT_GE(n, 3u);
    gui::List* list = optionList(window);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(window->children[n - 3], list);
    EXPECT_EQ(sf::IntRect(list->x, list->y, list->width, 0), sf::IntRect(7 * s, 19 * s, 440 - 14 * s, 0));
    EXPECT_EQ(list->visibleRows, 3);
    EXPECT_EQ(list->getSelectedRow(), 0);
    ASSERT_EQ(list->getDataSource()->countItems(), 2);
    EXPECT_EQ(list->getDataSource()->getItemAtIndex(0)->title, translate("fire_option_1"));
    EXPECT_EQ(list->getDataSource()->getItemAtIndex(0)->iValue1, hash("sticks"));
    EXPECT_EQ(list->getDataSource()->getItemAtIndex(1)->title, translate("fire_option_2"));
    EXPECT_EQ(list->getDataSource()->getItemAtIndex(1)->iValue1, hash("lightning"));

    const gui::Widget* cancel = window->children[n - 2];
    const gui::Widget* choose = window->children[n - 1];
    EXPECT_EQ(cancel->id, hash("clsFireWnd"));
    EXPECT_EQ(choose->id, 156);
    const int b = 173 - 173 % s; // 0.394 x 440, whole, in whole scale steps
    EXPECT_EQ(sf::IntRect(cancel->x, cancel->width, cancel->height, 0), sf::IntRect(220 - 2 * s - b, b, 18 * s, 0));
    EXPECT_EQ(sf::IntRect(choose->x, choose->width, choose->height, 0), sf::IntRect(220 + 2 * s, b, 18 * s, 0));
    // Both stand on one row inside the frame, under the list: nothing of them hangs below the
    // window over what lies beneath it.
    for (const gui::Widget* button : {cancel, choose}) {
        EXPECT_EQ(button->y, cancel->y);
        EXPECT_GE(button->y, list->y + list->height) << button->id;
        EXPECT_LE(button->y + button->height, window->height - s) << button->id;
    }
}

TEST_F(StartFire, TheChoiceStartsTheGameOnlyForTheSticksAndClosesTheWindow) {
    struct Case {
        const char* name;
        int row;               // the row selected before the choice; -1 none
        bool returnKey;        // chosen with Return instead of a click
        bool miniGame;
    };
    const Case cases[] = {
        {"the sticks, clicked", 0, false, true},
        {"the sticks, by Return", 0, true, true},
        {"waiting for lightning", 1, false, false},
        {"nothing selected", -1, false, false},
    };
    campWithWood(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game->miniGame) game->endCurrentMiniGame(true);
        testsupport::captureStdout([&] { game->logic->startFire(); });
        ASSERT_EQ(fireWindows().size(), 1u);
        gui::Widget* window = fireWindows()[0];
        optionList(window)->selectRow(c.row);
        const std::string printed = testsupport::captureStdout([&] {
            if (c.returnKey) EXPECT_TRUE(gui->triggerConfirmationBinding());
            else static_cast<gui::Button*>(window->getWidgetWithID(156, false))->click();
        });
        EXPECT_EQ(testsupport::linesContaining(printed, "Start fire: option"), 1) << printed;
        EXPECT_EQ(game->miniGame != nullptr, c.miniGame);
        EXPECT_TRUE(window->pendingRemoval);
        nextFrame();
        EXPECT_TRUE(fireWindows().empty());
    }
}

TEST_F(StartFire, CancelClosesTheWindowWithoutAnEffect) {
    Camp* camp = campWithWood(2.0);
    testsupport::captureStdout([&] { game->logic->startFire(); });
    ASSERT_EQ(fireWindows().size(), 1u);
    gui::Widget* window = fireWindows()[0];
    const std::string printed = testsupport::captureStdout(
        [&] { static_cast<gui::Button*>(window->getWidgetWithID(hash("clsFireWnd"), false))->click(); });
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(testsupport::linesContaining(printed, "Start fire: option"), 0);
    EXPECT_EQ(game->miniGame, nullptr);
    EXPECT_FALSE(camp->hasFire());
    EXPECT_DOUBLE_EQ(camp->inventory.countItemOfTypeAndParam(ITEM_TYPE_WOOD, 0), 2.0);
}

// The click that starts the game is offered to the controller again once the game has joined
// the receivers: the window, already closing, chooses nothing the second time.
TEST_F(StartFire, AWindowChoosesOnce) {
    campWithWood(2.0);
    testsupport::captureStdout([&] { game->logic->startFire(); });
    ASSERT_EQ(fireWindows().size(), 1u);
    gui::Widget* window = fireWindows()[0];
    const std::string printed = testsupport::captureStdout([&] {
        game->logic->chooseFireOption(window);
        game->logic->chooseFireOption(window);
    });
    EXPECT_EQ(testsupport::linesContaining(printed, "Start fire: option sticks chosen"), 1) << printed;
    EXPECT_NE(game->miniGame, nullptr);
}

// A choose button of another window is not the start-fire window's.
TEST_F(StartFire, AnotherWindowsButton156IsNotTheChoice) {
    gui::Window* other = gui->createWindow(sf::IntRect(0, 0, 100, 100), 1, "", -1);
    gui->getRootWidget(game->state)->addWidget(other);
    gui::Button* button = gui->createButton("x", sf::IntRect(0, 0, 20, 18), 156, 0);
    other->addWidget(button);
    const std::string printed = testsupport::captureStdout([&] { button->click(); });
    EXPECT_EQ(testsupport::linesContaining(printed, "Start fire: option"), 0);
    EXPECT_FALSE(other->pendingRemoval);
    EXPECT_EQ(game->miniGame, nullptr);
}

// --- The fire-lighting game of the sticks, as the shipped scripts play it.

sf::Event key(sf::Keyboard::Key code) {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = code;
    return event;
}

class FireGame : public StartFire {
public:
    void SetUp() override {
        StartFire::SetUp();
        if (HasFatalFailure()) return;
        camp = campWithWood(2.0);
        testsupport::WorkingDirectory cwd(testsupport::sourceDir());
        testsupport::captureStdout([&] { game->createLuaState(); });
        ASSERT_NE(game->luaState, nullptr);
        // The member chooses the sticks in the start-fire window.
        testsupport::captureStdout([&] {
            game->logic->startFire();
            ASSERT_EQ(fireWindows().size(), 1u);
            game->logic->chooseFireOption(fireWindows()[0]);
        });
        ASSERT_NE(game->miniGame, nullptr);
    }
    gui::Widget* layer() { return gui->getRootWidget(GUI_ROOT_MINIGAME); }
    // One key press as the game delivers it; whether it went on past the overlay.
    bool press(sf::Keyboard::Key code) {
        bool passed = true;
        printed += testsupport::captureStdout([&] { passed = game->miniGame->onEventSystem(key(code)); });
        return passed;
    }
    void frames(int count, float dt) {
        printed += testsupport::captureStdout([&] {
            for (int i = 0; i < count; ++i) game->miniGame->onUpdate(dt);
        });
    }
    Camp* camp = nullptr;
    std::string printed;
};

TEST_F(FireGame, TheGameShowsItsWindowInTheMiniGameLayer) {
    ASSERT_EQ(layer()->children.size(), 1u);
    EXPECT_EQ(layer()->children[0]->id, hash("fireGameWnd"));
    EXPECT_NE(layer()->children[0]->getWidgetWithID(hash("fireTwirl"), false), nullptr);
    // The state's own root holds no part of it.
    EXPECT_EQ(gui->getRootWidget(game->state)->getWidgetWithID(hash("fireGameWnd"), true), nullptr);
}

// Success lights the campsite's fire; failure and Escape leave it out. Each ends the game
// through the end-of-frame request, which empties the layer.
TEST_F(FireGame, SuccessFailureAndEscapeEndTheGame) {
    struct Case {
        const char* name;
        std::function<void(FireGame&)> play;
        const char* outcome;
        bool lit;
    };
    const Case cases[] = {
        {"quick twirls catch",
         [](FireGame& t) {
             for (int i = 0; i < 12; ++i) t.press(sf::Keyboard::Space);
         },
         "MinigameFire: the fire is lit", true},
        {"twirls with a long stall between them still catch: a stalled frame cools only a little",
         [](FireGame& t) {
             for (int i = 0; i < 12; ++i) {
                 t.press(sf::Keyboard::Space);
                 t.frames(1, 5.0f);
             }
         },
         "MinigameFire: the fire is lit", true},
        {"twirls too slow for the cooling wear the sticks through",
         [](FireGame& t) {
             for (int i = 0; i < 40; ++i) {
                 t.press(sf::Keyboard::Space);
                 t.frames(20, 0.1f);
             }
         },
         "MinigameFire: the sticks wore through", false},
        {"Escape gives up",
         [](FireGame& t) {
             t.press(sf::Keyboard::Space);
             t.press(sf::Keyboard::Escape);
         },
         "MinigameFire: given up", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!game->miniGame) {
            camp->stateWords[stateword::kCampFire] = 0;
            testsupport::captureStdout([&] { game->startFireMiniGame(false); });
        }
        printed.clear();
        c.play(*this);
        EXPECT_EQ(testsupport::linesContaining(printed, c.outcome), 1) << printed;
        EXPECT_EQ(camp->hasFire(), c.lit);
        // More input after the end changes nothing.
        press(sf::Keyboard::Space);
        EXPECT_EQ(testsupport::linesContaining(printed, "MinigameFire: "), 1) << printed;
        EXPECT_TRUE(game->endMiniGameRequested);
        testsupport::captureStdout([&] { game->endCurrentMiniGame(true); });
        game->endMiniGameRequested = false;
        EXPECT_EQ(game->miniGame, nullptr);
        EXPECT_TRUE(layer()->children.empty());
    }
}

// While it runs the keyboard is the game's: no key reaches the map beneath. The mouse goes on
// to the window's button, which twirls too.
TEST_F(FireGame, KeysStopAtTheGameAndTheMouseGoesOn) {
    EXPECT_FALSE(press(sf::Keyboard::Space));
    EXPECT_FALSE(press(sf::Keyboard::W));
    sf::Event click{};
    click.type = sf::Event::MouseButtonPressed;
    click.mouseButton = {sf::Mouse::Left, 10, 10};
    EXPECT_TRUE(game->miniGame->onEventSystem(click));
    auto* twirl = dynamic_cast<gui::Button*>(layer()->getWidgetWithID(hash("fireTwirl"), true));
    ASSERT_NE(twirl, nullptr);
    printed += testsupport::captureStdout([&] {
        for (int i = 0; i < 11; ++i) twirl->click();
    });
    EXPECT_EQ(testsupport::linesContaining(printed, "MinigameFire: the fire is lit"), 1) << printed;
    EXPECT_TRUE(camp->hasFire());
}

} // namespace startfiretest
} // namespace
