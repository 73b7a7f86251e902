// The consume and rest windows: the chosen amount stays between half a unit (or all there is,
// when less is on offer) and the amount on offer; eating and drinking take what was chosen,
// never more than the item holds, and an item that went meanwhile closes the window with
// nothing taken; the rest window is refused without the side panel and early in the tutorial,
// opens once, keeps 1-7 turns and puts the member to rest; an idle member on land is offered
// resting and training, and the action bar's rest row opens the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExplorationWindowsFixture.h"
#include "GuiRoutingFixture.h"
#include "GuiWorld.h"
#include "MessageGui.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/windows/Screens.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "script/ScriptHost.h"
#include "story/Tutorial.h"
#include "ui/GUI.h"

namespace {
namespace consumerest {

using namespace game;


class ConsumeRestWindowsTest : public testsupport::ExplorationWindowsTest<Logic, testsupport::MessageGui> {
protected:
    ConsumeRestWindowsTest() : ExplorationWindowsTest({"rest.gui"}) {}

    Player* member = nullptr;

    void SetUp() override {
        ExplorationWindowsTest::SetUp();
        if (HasFatalFailure()) return;
        g.config->setValue("sfx", "yes");
        gui->sidePanelDrawn = true;
        testsupport::captureStdout([&] { member = g.party->addMember(0); });
        ASSERT_NE(member, nullptr);
        member->params->food = 50.0;
        member->params->water = 50.0;
    }

    gui::Widget* consumeWindow() {
        const auto open = openWithId(117);
        return open.size() == 1 ? open[0] : nullptr;
    }
    gui::Widget* restWindow() {
        const auto open = openWithId(hash("restWnd"));
        return open.size() == 1 ? open[0] : nullptr;
    }
    void click(gui::Widget* window, int32_t id) {
        ASSERT_NE(window, nullptr);
        gui::Widget* button = window->getWidgetWithID(id, false);
        ASSERT_NE(button, nullptr) << id;
        gui::Event event;
        event.type = gui::EVENT_BUTTON_CLICKED;
        event.source = button;
        testsupport::captureStdout([&] { logic->onEventGUI(event); });
    }
    InventoryItem* give(Inventory& inventory, int type, double amount) {
        InventoryItem* item = createInventoryItem(type, 0, 0, amount, 100.0);
        inventory.addItem(item);
        return item;
    }
    // What the window's amount text shows, as the HUD writes it.
    std::string amountText(gui::Widget* window) {
        auto* text = dynamic_cast<gui::Text*>(window->getWidgetWithID(106, false));
        if (!text) return "(no text)";
        logic->updateText(text);
        return text->text;
    }
};

// --- The chosen amount.

TEST_F(ConsumeRestWindowsTest, TheChosenAmountStaysBetweenItsBoundsWhichNeverCross) {
    struct Case {
        const char* what;
        double offer;
        double opensWith;
        std::vector<int32_t> presses; // 131 "+", 132 "-"
        std::vector<double> after;
    };
    const Case cases[] = {
        {"less than half a unit", 0.3, 0.3, {132, 131, 132}, {0.3, 0.3, 0.3}},
        {"a unit and a bit", 1.2, 1.0, {131, 132, 132, 132}, {1.2, 0.7, 0.5, 0.5}},
        {"exactly half a unit", 0.5, 0.5, {131, 132}, {0.5, 0.5}},
        {"five units", 5.0, 1.0, {131, 131, 131, 131, 131, 131, 131, 131, 131}, {1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 5.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InventoryItem* berries = give(*member->inventory, ITEM_TYPE_BERRIES, c.offer);
        logic->showConsumeWindow(berries, member->inventory);
        gui::Widget* window = consumeWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_NEAR(window->userDoubles[0], c.opensWith, 1e-6);
        EXPECT_FLOAT_EQ(float(window->userDoubles[1]), float(c.offer));
        for (size_t i = 0; i < c.presses.size(); ++i) {
            click(window, c.presses[i]);
            EXPECT_NEAR(window->userDoubles[0], c.after[i], 1e-6) << "after press " << i;
        }
        gui->scheduleForDeletion(window);
        member->inventory->removeItem(berries);
        delete berries;
    }
}

TEST_F(ConsumeRestWindowsTest, TheWindowShowsTheOfferAndTheChoiceAndRepeatsItsButtons) {
    InventoryItem* berries = give(*member->inventory, ITEM_TYPE_BERRIES, 1.2);
    logic->showConsumeWindow(berries, member->inventory);
    gui::Widget* window = consumeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width, 288);
    EXPECT_EQ(window->height, 192);
    EXPECT_EQ(amountText(window), "1.0 units");
    click(window, 132);
    EXPECT_EQ(amountText(window), "0.5 units");
    for (int32_t id : {131, 132}) {
        auto* button = dynamic_cast<gui::Button*>(window->getWidgetWithID(id, false));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->autoRepeat);
        EXPECT_FLOAT_EQ(button->repeatInterval, 0.095f);
    }
    // Food gets the eat button, water and a flask the drink button.
    EXPECT_NE(window->getWidgetWithID(134, false), nullptr);
    EXPECT_EQ(window->getWidgetWithID(133, false), nullptr);
    InventoryItem* flask = give(*member->inventory, ITEM_TYPE_FLASK, 6.0);
    logic->showConsumeWindow(flask, member->inventory);
    // Opening again replaces the open window.
    EXPECT_TRUE(window->pendingRemoval);
    ASSERT_NE(consumeWindow(), nullptr);
    EXPECT_NE(consumeWindow()->getWidgetWithID(133, false), nullptr);
    EXPECT_EQ(consumeWindow()->getWidgetWithID(134, false), nullptr);
    // Again within the same frame: still one window open.
    logic->showConsumeWindow(berries, member->inventory);
    EXPECT_EQ(openWithId(117).size(), 1u);
    EXPECT_NE(consumeWindow()->getWidgetWithID(134, false), nullptr);
}

// --- Eating and drinking.

TEST_F(ConsumeRestWindowsTest, EatingTakesTheChosenAmountAndRemovesAnEmptiedStack) {
    InventoryItem* berries = give(*member->inventory, ITEM_TYPE_BERRIES, 1.2);
    logic->showConsumeWindow(berries, member->inventory);
    gui::Widget* window = consumeWindow();
    click(window, 131);
    click(window, 132); // 0.7
    click(window, 134);
    EXPECT_NEAR(berries->param3, 0.5f, 1e-5);
    EXPECT_GT(member->params->food, 50.0);
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(world.voice(5, SOUND_BANK_EFFECTS).plays, 1);
    EXPECT_FLOAT_EQ(world.voice(5, SOUND_BANK_EFFECTS).volume, 63.0f);
    EXPECT_EQ(logic->hudDirty, 1);
    EXPECT_EQ(logic->inventoryDirty, 1);

    // A stack of a camp's storage eaten whole leaves that storage.
    Inventory storage;
    InventoryItem* more = give(storage, ITEM_TYPE_BERRIES, 0.3);
    logic->showConsumeWindow(more, &storage);
    click(consumeWindow(), 132);
    click(consumeWindow(), 134);
    EXPECT_EQ(storage.indexOf(more), -1);
    EXPECT_EQ(storage.items.size(), 0u);
    EXPECT_EQ(member->inventory->indexOf(berries), 0);
}

TEST_F(ConsumeRestWindowsTest, DrinkingAWholeStackLeavesAnEmptyItem) {
    InventoryItem* water = give(*member->inventory, ITEM_TYPE_FRESH_WATER, 0.3);
    logic->showConsumeWindow(water, member->inventory);
    gui::Widget* window = consumeWindow();
    click(window, 132);
    click(window, 133);
    EXPECT_EQ(member->inventory->indexOf(water), 0);
    EXPECT_FLOAT_EQ(water->param3, 0.0f);
    EXPECT_GT(member->params->water, 50.0);
    EXPECT_TRUE(window->pendingRemoval);
    EXPECT_EQ(world.voice(4, SOUND_BANK_EFFECTS).plays, 1);
    EXPECT_FLOAT_EQ(world.voice(4, SOUND_BANK_EFFECTS).volume, 22.0f);
}

// The member's own meal at the end of a turn may eat from the stack the window offers.
TEST_F(ConsumeRestWindowsTest, AnItemEatenAutomaticallyUnderTheOpenWindow) {
    struct Case {
        const char* what;
        double stack;
        bool gone;     // the meal empties the stack
        double left;   // what the stack holds after the window's eat
    };
    const Case cases[] = {
        {"eaten up: the window takes nothing", 1.2, true, 0.0},
        {"partly eaten: only what is left is taken", 5.0, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InventoryItem* berries = give(*member->inventory, ITEM_TYPE_BERRIES, c.stack);
        logic->showConsumeWindow(berries, member->inventory);
        gui::Widget* window = consumeWindow();
        ASSERT_NE(window, nullptr);
        member->params->food = 10.0;
        testsupport::captureStdout([&] { logic->eatAndDrink(member); }); // eats up to 4.5 units
        ASSERT_EQ(member->inventory->indexOf(berries) == -1, c.gone);
        const double food = member->params->food;
        const int eats = world.voice(5, SOUND_BANK_EFFECTS).plays;
        click(window, 134);
        EXPECT_TRUE(window->pendingRemoval);
        if (c.gone) {
            EXPECT_DOUBLE_EQ(member->params->food, food);
            EXPECT_EQ(world.voice(5, SOUND_BANK_EFFECTS).plays, eats);
        } else {
            // Half a unit was left of the chosen one: it is eaten and the stack goes, never
            // below nothing.
            EXPECT_GT(member->params->food, food);
            EXPECT_EQ(member->inventory->indexOf(berries), -1);
            EXPECT_EQ(world.voice(5, SOUND_BANK_EFFECTS).plays, eats + 1);
        }
        member->params->food = 50.0;
    }
}

TEST_F(ConsumeRestWindowsTest, AnItemMovedElsewhereOrWithItsInventoryGoneIsNotTouched) {
    InventoryItem* flask = give(*member->inventory, ITEM_TYPE_FLASK, 10.0);
    logic->showConsumeWindow(flask, member->inventory);
    member->inventory->removeItem(flask);
    Inventory other;
    other.addItem(flask);
    click(consumeWindow(), 133);
    EXPECT_FLOAT_EQ(flask->param3, 10.0f);
    EXPECT_DOUBLE_EQ(member->params->water, 50.0);
    EXPECT_EQ(consumeWindow(), nullptr);

    auto* storage = new Inventory();
    InventoryItem* bread = give(*storage, ITEM_TYPE_BERRIES, 2.0);
    logic->showConsumeWindow(bread, storage);
    delete storage; // its items with it
    click(consumeWindow(), 134);
    EXPECT_DOUBLE_EQ(member->params->food, 50.0);
    EXPECT_EQ(consumeWindow(), nullptr);

    // An item that is not in the inventory it is offered from opens nothing.
    InventoryItem loose;
    loose.type = ITEM_TYPE_BERRIES;
    loose.param3 = 1.0f;
    testsupport::captureStdout([&] { logic->showConsumeWindow(&loose, &other); });
    EXPECT_EQ(consumeWindow(), nullptr);
}

// --- The rest window.

TEST_F(ConsumeRestWindowsTest, TheRestWindowIsRefusedWithoutTheSidePanelAndEarlyInTheTutorial) {
    gui->sidePanelDrawn = false;
    logic->showRestWindow();
    EXPECT_EQ(restWindow(), nullptr);
    gui->sidePanelDrawn = true;

    g.state = STATE_TUTORIAL;
    g.tutorial = new Tutorial(&g);
    for (uint32_t flags : {0u, uint32_t(TUTORIAL_LEFT_CAMP), uint32_t(TUTORIAL_BERRIES_STORED)}) {
        SCOPED_TRACE(flags);
        g.tutorial->stepFlags = flags;
        gui->messages.clear();
        logic->showRestWindow();
        EXPECT_EQ(restWindow(), nullptr);
        ASSERT_EQ(gui->messages.size(), 1u);
        EXPECT_EQ(gui->messages[0].first, translate("tutorial_well_rested"));
        EXPECT_FLOAT_EQ(gui->messages[0].second, 0.16f);
    }
    g.tutorial->stepFlags = TUTORIAL_LEFT_CAMP | TUTORIAL_BERRIES_STORED;
    gui->messages.clear();
    logic->showRestWindow();
    EXPECT_NE(restWindow(), nullptr);
    EXPECT_TRUE(gui->messages.empty());
    // Not opened twice.
    logic->showRestWindow();
    EXPECT_EQ(openWithId(hash("restWnd")).size(), 1u);
}

TEST_F(ConsumeRestWindowsTest, RestingForThreeTurnsStopsTheWalkAndClosesTheWindow) {
    Player* second = nullptr;
    testsupport::captureStdout([&] { second = g.party->addMember(0); });
    ASSERT_EQ(g.party->getSelectedPlayer(), second);
    logic->showRestWindow();
    gui::Widget* window = restWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->userInts[0], 1);
    EXPECT_EQ(window->userInts[1], 7);
    EXPECT_EQ(window->userInts[2], 1);
    EXPECT_EQ(window->userInts[3], 1);
    auto* duration = dynamic_cast<gui::Text*>(window->getWidgetWithID(108, true));
    ASSERT_NE(duration, nullptr);
    logic->updateText(duration);
    EXPECT_EQ(duration->text, "Rest for 1 turn");

    // 1-7 turns whatever is pressed.
    click(window, 132);
    EXPECT_EQ(window->userInts[0], 1);
    for (int i = 0; i < 9; ++i) click(window, 131);
    EXPECT_EQ(window->userInts[0], 7);
    for (int i = 0; i < 4; ++i) click(window, 132);
    EXPECT_EQ(window->userInts[0], 3);
    logic->updateText(duration);
    EXPECT_EQ(duration->text, "Rest for 3 turns");

    // The member the window was opened for rests, even when another is selected since.
    second->stepTo(int(second->x / 32) + 1, int(second->y / 32), 1);
    second->stepTo(int(second->x / 32) + 2, int(second->y / 32), 1);
    ASSERT_TRUE(second->hasWaypointsLeft());
    g.party->selected = 0;
    click(window, 130);
    EXPECT_EQ(second->action.actionState, ACTION_RESTING);
    EXPECT_EQ(second->action.actionTarget, 3);
    EXPECT_LE(second->path.size(), 1u) << "only the step under way is finished";
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    EXPECT_TRUE(window->pendingRemoval);
}

TEST_F(ConsumeRestWindowsTest, TheBarsRestRowOpensTheWindowAndTheTrainRowTheAddSkillWindow) {
    auto* bar = new gui::List(&g, nullptr, 0, 0, 100, 6);
    bar->id = 52;
    root()->addWidget(bar);
    logic->availableActions = {ACTION_MOVE, ACTION_REST, ACTION_ATTACK, ACTION_TRAIN_SKILL};
    logic->refreshActionBar();

    // Choosing the rest row opens the window; another row does not.
    gui::Event event;
    event.type = gui::EVENT_LIST_ITEM_SELECTED;
    event.source = bar;
    event.param1 = 2;
    logic->onEventGUI(event);
    EXPECT_EQ(restWindow(), nullptr);
    event.param1 = 1;
    logic->onEventGUI(event);
    EXPECT_NE(restWindow(), nullptr);
    // The train-skill row opens the add-skill window beside the side panel.
    guitest::installLayouts(world, {"train_on_expd.gui"});
    event.param1 = 3;
    logic->onEventGUI(event);
    EXPECT_NE(root()->getWidgetWithID(hash("addSkillWnd"), true), nullptr);
}

} // namespace consumerest
} // namespace
