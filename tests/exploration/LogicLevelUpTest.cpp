// The level-up window over its real layout: the level, skill slots and points a new level
// brings, the +, - and Done buttons, members waiting in turn and a map left with one waiting;
// the add-skill window of the local map, skill training and the View menu's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiRoutingFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/text/Localization.h"
#include "exploration/windows/InventoryWindow.h"
#include "exploration/windows/LevelUpWindows.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Menu.h"
#include "gui/windows/Panel.h"
#include "gui/text/Text.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"

namespace {

using namespace game;

// Remembers the information messages instead of showing them.
struct MessageGUI : GUI {
    using GUI::GUI;
    std::vector<std::string> messages;
    // Returning null adds no window to the widget tree, so the lookups and window counts in the
    // tests see only the windows they are about.
    gui::Window* showInfoMessage(const std::string& text, float) override {
        messages.push_back(text);
        return nullptr;
    }
};

// Counts the refreshes and does none of the base's work. Tests compare the count before and after
// a call, so earlier refreshes do not matter.
struct ActionsCountingLogic : guitest::CountingLogic {
    using CountingLogic::CountingLogic;
    int refreshes = 0;
    void refreshAvailableActions(bool select) override { ++refreshes; }
};

// Drives the level-up windows through their buttons: queueLevelUp opens one, press clicks in it,
// frame carries out pending removals. Results are read from the member's parameters, from
// logic->levelUp and from the texts on screen.
class LevelUpWindows : public guitest::GuiRoutingTest {
protected:
    // This and the next pointer name the same objects as the inherited gui and logic, in their
    // recording types. The game holds them, so they are not deleted separately.
    MessageGUI* messages = nullptr;
    ActionsCountingLogic* levels = nullptr;
    Player* first = nullptr;
    Player* second = nullptr;

    void SetUp() override {
        // The base has to run first, because the steps below delete and replace the GUI and the
        // logic found in g.
        GuiRoutingTest::SetUp();
        // The GUI and the controller of this test, as the game wires them.
        g.systemReceivers.clear();
        // The receivers were emptied just before, so that list cannot keep a pointer to the GUI
        // deleted here.
        delete g.gui;
        g.gui = gui = messages = new MessageGUI(g.interfaceHost());
        g.systemReceivers.push_back(gui);
        // The width is part of an expected value: the add-skill window's position is worked out
        // from 1280.
        gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
        delete g.logic;
        g.logic = logic = levels = new ActionsCountingLogic(&g);
        g.guiReceivers.push_back(logic);
        g.localization = new Localization(&g);
        // The tests compare with translated texts, so the strings must load. A fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(g.localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(&g);
        guitest::installLayouts(world, {"levelup.gui", "train_on_expd.gui"});
        first = g.party->addMember(0);
        second = g.party->addMember(0);
        // Different names let a test tell from the window's title text whose turn it is.
        std::strcpy(first->params->name, "Ada Brenn");
        std::strcpy(second->params->name, "Coll Dunmore");
        for (Player* member : {first, second}) {
            member->params->level = 1;
            member->params->skillSlots = 3;
            // Each attribute starts at 10 plus its index, so a value shows where it came from: the
            // first reads 10, the third 12, the fifth 14.
            for (int i = 0; i < kAttributeCount; ++i) member->params->attributes[i] = uint8_t(10 + i);
        }
    }

    // A window already marked for removal counts as gone. The lookup gives one widget, so when a
    // closing window and its successor share an id, run frame() first or the old one may hide the
    // new one.
    gui::Widget* live(const char* name) {
        gui::Widget* found = gui->getRootWidget(-1)->getWidgetWithID(hash(name), false);
        return found && !found->pendingRemoval ? found : nullptr;
    }
    // The text source is run first, so the result matches the current state without waiting for a
    // frame. A missing widget gives "?", which cannot be confused with a text that is rightly
    // empty.
    std::string text(gui::Widget* window, const char* name) {
        auto* shown = dynamic_cast<gui::Text*>(window->getWidgetWithID(hash(name), true));
        if (!shown) return "?";
        if (shown->textSource) shown->textSource->updateText(shown);
        return shown->text;
    }
    // The window is looked up anew for each press, since Done may have closed it or put the next
    // member's window in its place. A fatal check in here leaves only this helper; the calling
    // test goes on.
    void press(const char* name) {
        gui::Widget* window = live("lvlUpWnd");
        ASSERT_NE(window, nullptr) << name;
        auto* button = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash(name), false));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // points[0] holds what is still to be given and points[1] to points[5] what each attribute has
    // received, so the copy starts at 1 and ends before 6.
    std::vector<int> allocations() const {
        return std::vector<int>(logic->levelUp.state.points + 1, logic->levelUp.state.points + 6);
    }
    // Every point on the first attribute, then Done.
    void confirm() {
        while (logic->levelUp.pointsLeft() > 0) press("inc1");
        // Done is accepted now that no points are left; the frame after it removes the closed
        // window, so a following lookup finds the next member's.
        press("XLvlUpWnd");
        frame();
    }
    testsupport::GlobalContextScope context;
};

// --- Levels, slots and points -----------------------------------------------------------------

TEST_F(LevelUpWindows, ANewLevelBringsItsSlotsAndPoints) {
    // The slots are totals before and after, while points is what the new level brings.
    struct Case {
        int levelBefore, slotsBefore;
        int slotsAfter, points;
    };
    // From level 2 to 3 the slots go from 3 to 4 with two points to give; from 3 to 4 the slots
    // stay and only one point comes. A member with nine slots can reach ten, but no row with ten
    // goes beyond.
    const Case cases[] = {
        {1, 3, 3, 2},   {2, 3, 4, 2},   {3, 4, 4, 1},   {4, 4, 5, 1},  {5, 5, 5, 1},  {7, 5, 6, 1},
        {9, 6, 7, 1},   {10, 7, 8, 1},  {10, 9, 10, 1}, {11, 10, 10, 1}, {14, 4, 5, 1}, {254, 10, 10, 1},
        {2, 255, 255, 2}, // a count read from a save at the byte's top stays there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelBefore) + ", slots " + std::to_string(c.slotsBefore));
        first->params->level = uint8_t(c.levelBefore);
        first->params->skillSlots = uint8_t(c.slotsBefore);
        // Capturing keeps anything printed during the level-up out of the test's own output.
        testsupport::captureStdout([&] { logic->queueLevelUp(first); });
        EXPECT_EQ(first->params->level, c.levelBefore + 1);
        EXPECT_EQ(first->params->skillSlots, c.slotsAfter);
        EXPECT_EQ(logic->levelUp.state.member, first);
        EXPECT_EQ(logic->levelUp.state.points[0], c.points);
        EXPECT_EQ(allocations(), std::vector<int>(5, 0));
        EXPECT_NE(live("lvlUpWnd"), nullptr);
        // Left in the queue, the member would hold up the next row, because a level rises only
        // when its window opens. The state is cleared and the window removed so that every row
        // starts with nobody waiting.
        logic->levelUp.clear();
        gui->scheduleForDeletion(live("lvlUpWnd"));
        frame();
    }
}

TEST_F(LevelUpWindows, TheWindowShowsTheMemberHisLevelAndTheValuesBefore) {
    // Rising from level 4 to 5 brings a single point, hence "(1)" below and "(0)" after one press.
    first->params->level = 4;
    testsupport::captureStdout([&] { logic->queueLevelUp(first); });
    gui::Widget* window = live("lvlUpWnd");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(window, "name"), "Ada Brenn");
    EXPECT_EQ(text(window, "newLvl"), "5");
    EXPECT_EQ(text(window, "baseAttr1"), "10");
    EXPECT_EQ(text(window, "baseAttr5"), "14");
    EXPECT_EQ(text(window, "avail"), "(1)");
    // An attribute without points shows an empty text, not "+ 0".
    EXPECT_EQ(text(window, "addAttr3"), "");
    press("inc3");
    EXPECT_EQ(text(window, "avail"), "(0)");
    EXPECT_EQ(text(window, "addAttr3"), "+ 1");
    // The values before stay as they were while points are given.
    EXPECT_EQ(text(window, "baseAttr3"), "12");
    auto* done = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash("XLvlUpWnd"), false));
    ASSERT_NE(done, nullptr);
    // Done is placed from the window's finished size, 42 left of its middle and 13 above its lower
    // edge, so the check holds for any size the layout gives.
    EXPECT_EQ(done->x, window->width / 2 - 42);
    EXPECT_EQ(done->y, window->height - 13);
}

// --- The buttons --------------------------------------------------------------------------------

TEST_F(LevelUpWindows, PlusAndMinusStayWithinThePoints) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        std::vector<int> allocated;
    };
    // In the second row inc1 and inc5 use up both points, so inc4 and the second inc1 change
    // nothing. In the last row dec1 frees the point from inc1, and inc4 can spend it.
    const Case cases[] = {
        {"both points on one attribute", {"inc2", "inc2"}, {0, 2, 0, 0, 0}},
        {"plus with no points left does nothing", {"inc1", "inc5", "inc4", "inc1"}, {1, 0, 0, 0, 1}},
        {"minus at nothing given does nothing", {"dec1", "dec5"}, {0, 0, 0, 0, 0}},
        {"minus on an attribute without points does nothing", {"inc1", "dec2"}, {1, 0, 0, 0, 0}},
        {"minus gives a point back", {"inc1", "inc3", "dec1", "inc4"}, {0, 0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->levelUp.clear();
        // Each row needs the two points of level 2. Left to rise, the level would go from 3 to 4
        // in the third row and bring only one.
        first->params->level = 1;
        testsupport::captureStdout([&] { logic->queueLevelUp(first); });
        for (const char* name : c.presses) press(name);
        EXPECT_EQ(allocations(), c.allocated);
        EXPECT_EQ(logic->levelUp.pointsLeft(), 2 - (c.allocated[0] + c.allocated[1] + c.allocated[2] +
                                                   c.allocated[3] + c.allocated[4]));
    }
}

TEST_F(LevelUpWindows, DoneIsRefusedWhilePointsAreLeft) {
    testsupport::captureStdout([&] { logic->queueLevelUp(first); });
    press("inc2");
    // The event is handed to the logic directly, because press would hide the return value checked
    // next.
    gui::Widget* done = live("lvlUpWnd")->getWidgetWithID(hash("XLvlUpWnd"), false);
    EXPECT_TRUE(logic->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, done, 0})) << "a refusal is offered on";
    frame();
    EXPECT_EQ(messages->messages, std::vector<std::string>{translate("add_all_attribute_points")});
    EXPECT_NE(live("lvlUpWnd"), nullptr);
    // A member stays in the queue while his window is open, and a refused Done must not take him
    // out.
    EXPECT_EQ(logic->levelUp.waiting, std::vector<Player*>{first});
    // The point given with inc2 is held in the level-up state until Done is accepted, so the
    // attribute still has its starting 11.
    EXPECT_EQ(first->params->attributes[1], 11);
    EXPECT_EQ(logic->inventoryDirty, 0);
}

TEST_F(LevelUpWindows, DoneAppliesThePointsAndRecomputesTheMoves) {
    // The third button raises agility. Starting at 9, one point brings it to 10, which is enough
    // to change the moves checked below.
    first->params->attributes[ATTRIBUTE_AGILITY] = 9;
    // The attribute was written directly, so the moves are worked out again first; otherwise the
    // comparison would start from an outdated value.
    first->updateMovesPerTurn();
    const int movesBefore = first->maxMoves;
    testsupport::captureStdout([&] { logic->queueLevelUp(first); });
    press("inc3");
    press("inc5");
    press("XLvlUpWnd");
    frame();
    EXPECT_TRUE(messages->messages.empty());
    EXPECT_EQ(first->params->attributes[0], 10);
    EXPECT_EQ(first->params->attributes[ATTRIBUTE_AGILITY], 10);
    EXPECT_EQ(first->params->attributes[4], 15);
    EXPECT_GT(first->maxMoves, movesBefore);
    EXPECT_EQ(logic->inventoryDirty, 1);
    EXPECT_EQ(live("lvlUpWnd"), nullptr);
    EXPECT_TRUE(logic->levelUp.waiting.empty());
    // With nobody else waiting, the state has to let go of the member, so that the next level-up
    // starts afresh.
    EXPECT_EQ(logic->levelUp.state.member, nullptr);

    // A value at the byte's top stays there.
    first->params->attributes[0] = 254;
    // He is at level 2 now, and level 3 again brings two points. 254 + 2 would wrap round to 0 in
    // a byte; the result has to stop at 255.
    testsupport::captureStdout([&] { logic->queueLevelUp(first); });
    press("inc1");
    press("inc1");
    // The confirmation that applied the points is not offered on.
    gui::Widget* done = live("lvlUpWnd")->getWidgetWithID(hash("XLvlUpWnd"), false);
    EXPECT_FALSE(logic->onEventGUI(gui::Event{gui::EVENT_BUTTON_CLICKED, done, 0}));
    EXPECT_EQ(first->params->attributes[0], 255);
}

// The side panel's stats tab, showing the selected member's attributes, is brought up to date
// with the points given, not left at the values before the level.
TEST_F(LevelUpWindows, DoneShowsTheRaisedAttributesInTheSidePanel) {
    g.state = STATE_EXPLORATION;
    // The side panel comes with the HUD, which this test needs in addition to the fixture's setup.
    gui->buildHUD();
    ASSERT_NE(gui->playerPanel, nullptr);
    // The panel shows the selected member, so the one who levels up has to be selected.
    g.party->selectMemberObject(first, false);
    ASSERT_EQ(g.party->getSelectedPlayer(), first);
    gui->selectPlayerPanelTab(2); // the stats tab
    // Filling the panel now puts the old values on it, so the 11 and 14 below can only come from a
    // later update.
    gui->updatePlayerPanel(first);
    // The attributes' values, strength first, are the panel's texts 35 to 39.
    auto shown = [&](int attribute) {
        // The text is read as it stands, with no refresh by the test, so a panel the game failed
        // to update would show its old number.
        auto* value = dynamic_cast<gui::Text*>(gui->playerPanel->getWidgetWithID(35 + attribute, false));
        return value ? value->text : std::string("?");
    };
    ASSERT_EQ(shown(0), "10");
    testsupport::captureStdout([&] { logic->queueLevelUp(first); });
    press("inc1");
    press("inc4");
    press("XLvlUpWnd");
    frame();
    // The controller gets a full update after Done before the panel is read.
    logic->update();
    EXPECT_EQ(shown(0), "11");
    EXPECT_EQ(shown(3), "14");
    // This 11 is the starting value 10 + 1 of an attribute that was given nothing; it shows that
    // only the chosen ones changed.
    EXPECT_EQ(shown(1), "11");
}

// --- The queue ----------------------------------------------------------------------------------

TEST_F(LevelUpWindows, TwoMembersGetTheirWindowsInQueueOrder) {
    // Both are queued in one go: the first gets his window at once, while the second only waits
    // and must not change yet.
    testsupport::captureStdout([&] {
        logic->queueLevelUp(first);
        logic->queueLevelUp(second);
    });
    EXPECT_EQ(first->params->level, 2);
    // The second member's level rises only when his window opens.
    EXPECT_EQ(second->params->level, 1);
    EXPECT_EQ(text(live("lvlUpWnd"), "name"), "Ada Brenn");

    // Confirming the first window also starts the second member's level-up, so its output is
    // captured too.
    testsupport::captureStdout([&] { confirm(); });
    // Level 2 brought two points and confirm() puts them all on the first attribute: 10 + 2 = 12.
    EXPECT_EQ(first->params->attributes[0], 12);
    EXPECT_EQ(second->params->level, 2);
    EXPECT_EQ(logic->levelUp.state.member, second);
    ASSERT_NE(live("lvlUpWnd"), nullptr);
    EXPECT_EQ(text(live("lvlUpWnd"), "name"), "Coll Dunmore");
    EXPECT_EQ(text(live("lvlUpWnd"), "avail"), "(2)");

    testsupport::captureStdout([&] { confirm(); });
    EXPECT_EQ(second->params->attributes[0], 12);
    // The second confirmation must not touch the member who has already finished.
    EXPECT_EQ(first->params->level, 2);
    EXPECT_TRUE(logic->levelUp.waiting.empty());
    EXPECT_EQ(live("lvlUpWnd"), nullptr);
}

TEST_F(LevelUpWindows, LeavingTheMapWithOneWaitingBlocksNoLaterLevelUp) {
    testsupport::captureStdout([&] {
        logic->queueLevelUp(first);
        logic->queueLevelUp(second);
    });
    // The pointer is kept to check later what becomes of this window, since reset() clears the
    // queue but does not close it.
    gui::Widget* left = live("lvlUpWnd");
    ASSERT_NE(left, nullptr);
    testsupport::captureStdout([&] { logic->reset(); });
    EXPECT_TRUE(logic->levelUp.waiting.empty());
    EXPECT_EQ(logic->levelUp.state.member, nullptr);
    EXPECT_EQ(logic->levelUp.state.points[0], 0);

    // The next level-up opens its window at once, in place of the one left behind.
    testsupport::captureStdout([&] { logic->queueLevelUp(second); });
    // He was dropped from the queue before his window opened, so this is his first rise, from 1 to
    // 2.
    EXPECT_EQ(second->params->level, 2);
    EXPECT_EQ(logic->levelUp.state.member, second);
    EXPECT_TRUE(left->pendingRemoval);
    // The old window is marked but still in the tree under the same id; the frame removes it so
    // that live() finds the new one.
    frame();
    ASSERT_NE(live("lvlUpWnd"), nullptr);
    EXPECT_EQ(text(live("lvlUpWnd"), "name"), "Coll Dunmore");
    testsupport::captureStdout([&] { confirm(); });
    EXPECT_TRUE(logic->levelUp.waiting.empty());
    // The first member never confirmed his points, so nothing was added to his attribute.
    EXPECT_EQ(first->params->attributes[0], 10);
    EXPECT_EQ(second->params->attributes[0], 12);
}

TEST_F(LevelUpWindows, ALeftBehindWindowOnlyClosesOnDone) {
    testsupport::captureStdout([&] { logic->queueLevelUp(first); });
    // One of the two points is given, so after the reset there would be something to apply and
    // something to complain about. Done must do neither.
    press("inc1");
    testsupport::captureStdout([&] { logic->reset(); });
    press("XLvlUpWnd");
    frame();
    EXPECT_EQ(live("lvlUpWnd"), nullptr);
    EXPECT_TRUE(messages->messages.empty());
    EXPECT_EQ(first->params->attributes[0], 10);
    EXPECT_EQ(logic->inventoryDirty, 0);
}

TEST_F(LevelUpWindows, AMemberWhoLeftThePartyWhileWaitingIsSkipped) {
    testsupport::captureStdout([&] {
        logic->queueLevelUp(first);
        logic->queueLevelUp(second);
    });
    // He leaves the party's list but stays in the level-up queue, and the object itself remains
    // valid, so the queue has to check membership when his turn comes.
    auto& members = g.party->members;
    members.erase(std::find(members.begin(), members.end(), second));
    testsupport::captureStdout([&] { confirm(); });
    EXPECT_TRUE(logic->levelUp.waiting.empty());
    EXPECT_EQ(live("lvlUpWnd"), nullptr);
    // Being skipped means no level either, since the level rises with the opening of the window.
    EXPECT_EQ(second->params->level, 1);
    // Nothing here deletes him, so he goes back into the list he was taken from.
    members.push_back(second);
}

// --- Add-skill window and training ----------------------------------------------------------------

TEST_F(LevelUpWindows, TheAddSkillWindowOpensLeftOfTheSidePanelOnce) {
    // Five skills can be learned and one of them fills one of the three slots. With a slot free
    // the call opens the window instead of giving a message.
    for (int i = 0; i < 5; ++i) first->params->learnableSkills[i] = uint8_t(i + 1);
    first->params->learnedSkills[0] = 1;
    logic->showTrainSkillWindow(first);
    gui::Widget* window = live("addSkillWnd");
    ASSERT_NE(window, nullptr);
    // The right edge stays at 1280 - 97 - 17 = 1166 whatever the width, so the window grows to the
    // left, away from the side panel.
    EXPECT_EQ(window->x, 1280 - 97 - window->width - 17);
    EXPECT_EQ(window->y, 30);
    EXPECT_LE(window->width, 206);
    auto* close = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash("xAddSkill"), false));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->x, 16);
    EXPECT_EQ(close->y, window->height - 13);
    auto* train = dynamic_cast<gui::Button*>(window->getWidgetWithID(hash("addSkillBtn"), false));
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(dynamic_cast<gui::Text*>(train->content)->text, "Train");

    // Counting all the root's children catches a second window under any id, which a lookup by id
    // could miss.
    const size_t windows = gui->getRootWidget(-1)->children.size();
    logic->showTrainSkillWindow(first);
    EXPECT_EQ(gui->getRootWidget(-1)->children.size(), windows);
    EXPECT_TRUE(messages->messages.empty());
}

TEST_F(LevelUpWindows, EverySlotUsedGivesAMessageInsteadOfTheWindow) {
    // Three skills learned fill the three slots of the fixture.
    for (int i = 0; i < 3; ++i) first->params->learnedSkills[i] = uint8_t(i + 1);
    logic->showTrainSkillWindow(first);
    EXPECT_EQ(live("addSkillWnd"), nullptr);
    EXPECT_EQ(messages->messages, std::vector<std::string>{translate("no_skill_slots_available")});
}

TEST_F(LevelUpWindows, TrainingPutsTheMemberToWorkForTenTurns) {
    const int refreshesBefore = levels->refreshes;
    logic->startSkillTraining(first, 13);
    // Training is kept in the member's action: the target holds the ten turns and the parameter
    // the skill, 13.
    EXPECT_EQ(first->action.actionState, ACTION_TRAINING_SKILL);
    EXPECT_EQ(first->action.actionTarget, 10);
    EXPECT_EQ(first->action.actionParameter, 13);
    EXPECT_EQ(levels->refreshes, refreshesBefore + 1);
}

// --- The View menu ------------------------------------------------------------------------------

TEST_F(LevelUpWindows, TheViewMenuOffersTheInventoryAndOutsideTheTutorialMore) {
    struct Case {
        int state;
        std::vector<int> codes;
        std::vector<std::string> keys;
    };
    // Codes and keys run in parallel, one pair for each menu row in its order.
    const Case cases[] = {
        {STATE_EXPLORATION, {8, 9, 10}, {"menu_view_map", "menu_view_journal", "menu_view_inventory"}},
        {STATE_TUTORIAL, {10}, {"menu_view_inventory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        g.state = c.state;
        gui::Menu* menu = gui->createMenu("View", 15);
        // A row from an earlier filling has to disappear: code 99 is in neither expected list, so
        // adding to the old rows would fail both cases.
        menu->addItem("left from before", 99, 0);
        logic->populateMenu(menu);
        std::vector<int> codes;
        std::vector<std::string> titles;
        gui::ListDataSource* rows = menu->list->getDataSource();
        for (int i = 0; i < rows->countItems(); ++i) {
            codes.push_back(rows->getItemAtIndex(i)->iValue1);
            titles.push_back(rows->getItemAtIndex(i)->title);
        }
        // The codes and titles were copied out above, so the menu can be deleted before the
        // checks.
        delete menu;
        EXPECT_EQ(codes, c.codes);
        std::vector<std::string> expected;
        for (const std::string& key : c.keys) expected.push_back(translate(key));
        EXPECT_EQ(titles, expected);
    }
    // A menu other than View has to be declined with false.
    gui::Menu* other = gui->createMenu("Actions", 16);
    EXPECT_FALSE(logic->inventoryWindow.populateViewMenu(*logic, other));
    delete other;
}

} // namespace
