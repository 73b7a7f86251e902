// The selected member's available actions: which the situation offers and what is preselected,
// what selecting each acts out, stopping work, water from the sky, the walk toward an object
// and the use of the selected inventory item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "HeadlessGame.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/menu/AvailableActions.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/TileTools.h"
#include "exploration/view/BinocularsSweep.h"
#include "exploration/windows/Screens.h"
#include "gui/Event.h"
#include "gui/lists/Menu.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "story/Tutorial.h"
#include "ui/GUI.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {
namespace availableactions {

// Records the windows and orders that selecting hands on to other parts.
class RecordingLogic : public Logic {
public:
    using Logic::Logic;
    // These overrides do not call the base, so no window opens and no work begins. A test reads
    // calls to see what was asked for, and in which order.
    void showRestWindow() override { calls.push_back("rest window"); }
    void showTrainSkillWindow(Player*) override { calls.push_back("add-skill window"); }
    void startFire() override { calls.push_back("start fire"); }
    void leaveContainerTo(int x, int y, int mode) override {
        calls.push_back("leave " + std::to_string(x) + "," + std::to_string(y) + " mode " + std::to_string(mode));
    }
    void showObjectInfo(MapObject* object, SMapTile*) override {
        calls.push_back("details of " + std::to_string(object ? object->id : -1));
    }
    // Notes the arrival action and its target, but not who arrived.
    void pathEnded(DynamicMapObject*, int action, int target) override {
        calls.push_back("arrive " + std::to_string(action) + " " + std::to_string(target));
    }
    void showConsumeWindow(InventoryItem* item, Inventory*) override {
        calls.push_back("consume " + std::to_string(item ? item->type : -1));
    }
    std::vector<std::string> calls;
};

// A view that only remembers which object screen is open.
class PlainScreens : public Screens {
public:
    using Screens::Screens;
    void showScreen(int view) override { currentView = view; }
};

// The fields are public because the table's lambdas reach them through an AvailableActionsTest
// reference. Each TEST_F body belongs to a derived class, which may not touch protected members
// through a reference to its base.
class AvailableActionsTest : public ::testing::Test {
public:
    void SetUp() override {
        game = &headless.game;
        // Messages are compared with translated texts, so a missing string file ends the set-up
        // here and the test body does not run.
        ASSERT_TRUE(game->localization->loadFile(testsupport::sourceDir() + "/data/localization/en/strings.dat", nullptr));
        context.set(game);
        game->state = STATE_EXPLORATION;
        game->season = 1;
        // replace puts the new object into the game; the typed pointer kept here reaches members
        // that the game's own pointer type does not show.
        logic = headless.replace(game->logic, new RecordingLogic(game));
        gui = headless.replace(game->gui, new testsupport::MessageGui(game->interfaceHost()));
        screens = headless.replace(game->screens, new PlainScreens(game));
        // The member stands in the middle of tile (16, 10), at 528, 336. The campsite case and the
        // approach test place their objects on the same tile.
        member = testsupport::addPartyMember(*game, 7, 16.0f * 32 + 16, 10.0f * 32 + 16);
        game->weather->timer = -5;
        game->weather->state = WEATHER_CLEAR;
    }
    // The camp is one object in two lists. Code that clears them by hand may delete through one
    // list only and must empty both, or the other would keep a pointer to a freed camp.
    Camp* addCamp(int32_t id, int tileX, int tileY) {
        auto* camp = new Camp();
        camp->id = id;
        camp->game = game;
        camp->setPosition(float(tileX * 32 + 16), float(tileY * 32 + 16));
        game->world->staticObjects.push_back(camp);
        game->world->visibleStaticObjects.push_back(camp);
        return camp;
    }
    // Sets the screen state directly. Both parts matter: the deck or campsite must be the open
    // view, and the object must be the member's own, as the cases with ship 41 and camp 51 show.
    void show(int view, MapObject* object) {
        screens->object = object;
        screens->currentView = view;
    }

protected:
    testsupport::HeadlessGame headless;

public:
    Game* game = nullptr;
    RecordingLogic* logic = nullptr;
    testsupport::MessageGui* gui = nullptr;
    PlainScreens* screens = nullptr;
    Player* member = nullptr;
    // Declared last and so destroyed first, while the game it was given still exists.
    testsupport::GlobalContextScope context;
};

constexpr int kKept = -2; // the selection as it was before the rebuild

TEST_F(AvailableActionsTest, TheListFollowsTheMembersSituation) {
    // selection is the index expected after a rebuild that starts from index 1 of a two-entry
    // list: 0 is the first entry, -1 is none, and kKept means the 1 is still there. kKept is -2 so
    // that it cannot be taken for none or for an index.
    struct Case {
        const char* what;
        std::function<void(AvailableActionsTest&)> setUp;
        std::vector<int32_t> actions;
        int32_t selection;
    };
    auto state = [](int s) { return [s](AvailableActionsTest& t) { t.member->action.actionState = s; }; };
    auto aboard = [](AvailableActionsTest& t) { t.member->params->vesselID = 40; };
    // Aboard ship 40 with the deck of the ship with that id shown.
    auto onDeck = [aboard](AvailableActionsTest& t, int32_t shownShip) {
        aboard(t);
        auto* ship = new MapObject(nullptr, OBJECT_SHIP);
        ship->id = shownShip;
        t.logic->registry.activeObjects.push_back(ship);
        t.show(SCREEN_SHIP_DECK, ship);
    };
    // The camp lies at (3, 3) while the member stands at (16, 10): belonging to a camp goes by
    // campID, not by place.
    auto inCamp = [](AvailableActionsTest& t) {
        t.member->params->campID = 50;
        t.addCamp(50, 3, 3);
    };
    // inCamp has to run first, because it creates the camp that is then looked up by its id.
    auto campShown = [inCamp](AvailableActionsTest& t) {
        inCamp(t);
        t.show(SCREEN_CAMPSITE, t.logic->findObjectById(50));
    };
    auto tutorial = [](uint32_t flags) {
        return [flags](AvailableActionsTest& t) {
            t.game->state = STATE_TUTORIAL;
            t.game->tutorial->stepFlags = flags;
        };
    };
    // The order matters beyond this test: others count on six entries here, with rest at index 3
    // and attack at index 5.
    const std::vector<int32_t> free = {ACTION_MOVE,  ACTION_MAKE_CAMP,  ACTION_CRAFT,
                                       ACTION_REST,  ACTION_PLACE_FLAG, ACTION_ATTACK};
    const Case cases[] = {
        {"idle on land", [](AvailableActionsTest&) {}, free, 0},
        {"idle on a campsite's tile", [](AvailableActionsTest& t) { t.addCamp(60, 16, 10); },
         {ACTION_MOVE, ACTION_ENTER_CAMP, ACTION_CRAFT, ACTION_REST, ACTION_PLACE_FLAG, ACTION_ATTACK}, 0},
        {"idle in the tutorial", tutorial(0),
         {ACTION_MOVE, ACTION_MAKE_CAMP, ACTION_CRAFT, ACTION_REST, ACTION_ATTACK}, 0},
        {"swimming while training",
         [](AvailableActionsTest& t) {
             // Swimming comes before the work state, so no entry to stop the training is offered.
             t.member->swimming = 1;
             t.member->action.actionState = ACTION_TRAINING_SKILL;
         },
         {ACTION_MOVE}, 0},
        {"resting", state(ACTION_RESTING), {ACTION_STOP_RESTING}, -1},
        {"training", state(ACTION_TRAINING_SKILL), {ACTION_STOP_TRAINING}, -1},
        {"cutting", state(ACTION_CUTTING_FOREST), {ACTION_STOP_ACTION_STATE}, -1},
        {"state 5", state(ACTION_LOWERING_ROPE), {ACTION_STOP_ACTION_STATE}, -1},
        {"searching a temple", state(ACTION_SEARCHING_TEMPLE), {ACTION_STOP_ACTION_STATE}, -1},
        {"building", state(ACTION_BUILDING_HOUSING), {ACTION_STOP_ACTION_STATE}, -1},
        {"dead", [](AvailableActionsTest& t) { t.member->params->flags |= MEMBER_DEAD; }, {}, -1},
        {"aboard", aboard, {ACTION_SAIL, ACTION_REST, ACTION_DISEMBARK, ACTION_DETAILS}, 0},
        {"resting aboard",
         [aboard](AvailableActionsTest& t) {
             aboard(t);
             t.member->action.actionState = ACTION_RESTING;
         },
         {ACTION_STOP_RESTING, ACTION_DETAILS}, -1},
        {"aboard on the deck",
         [onDeck](AvailableActionsTest& t) { onDeck(t, 40); },
         {ACTION_REST, ACTION_DISEMBARK}, kKept},
        {"resting on the deck",
         [onDeck](AvailableActionsTest& t) {
             onDeck(t, 40);
             t.member->action.actionState = ACTION_RESTING;
         },
         {ACTION_STOP_RESTING}, -1},
        {"another ship's deck shown",
         [onDeck](AvailableActionsTest& t) { onDeck(t, 41); },
         {}, -1},
        {"in a campsite not shown", inCamp, {ACTION_DETAILS, ACTION_REST, ACTION_LEAVE_CAMP}, -1},
        {"resting in a campsite not shown",
         [inCamp](AvailableActionsTest& t) {
             inCamp(t);
             t.member->action.actionState = ACTION_RESTING;
         },
         {ACTION_STOP_RESTING, ACTION_DETAILS}, -1},
        {"building in a shown campsite",
         [campShown](AvailableActionsTest& t) {
             // Building leaves only the way to stop it, although a shown campsite otherwise offers
             // its own list. Cooking, in a later case, keeps the rest of that list.
             campShown(t);
             t.member->action.actionState = ACTION_BUILDING_HOUSING;
         },
         {ACTION_STOP_ACTION_STATE}, -1},
        {"a shown campsite in winter while it snows",
         [campShown](AvailableActionsTest& t) {
             campShown(t);
             // Season 3 turns the falling weather into snow to melt. The rain case below leaves
             // the season at 1 and gets rainwater in the same place.
             t.game->season = 3;
             t.game->weather->timer = 0;
             t.game->weather->state = WEATHER_FALLING;
         },
         {ACTION_REST, ACTION_MELT_SNOW, ACTION_UPGRADE_CAMPSITE, ACTION_START_FIRE, ACTION_COOK, ACTION_LEAVE_CAMP}, -1},
        {"a shown campsite in rain, burning, under construction, cooking",
         [campShown](AvailableActionsTest& t) {
             campShown(t);
             Camp* camp = static_cast<Camp*>(t.logic->findObjectById(50));
             // Each change swaps one entry and keeps its position: a burning fire gives put out
             // for start, turns left give resume for upgrade, and cooking gives stop for cook.
             camp->stateWords[stateword::kCampFire] = 1;
             camp->stateWords[stateword::kCampTurnsLeft] = 3;
             t.member->action.actionState = ACTION_COOKING;
             t.game->weather->timer = 0;
             t.game->weather->state = WEATHER_FADING_IN;
         },
         {ACTION_REST, ACTION_COLLECT_RAINWATER, ACTION_RESUME_CONSTRUCTION, ACTION_PUT_OUT_FIRE,
          ACTION_STOP_ACTION_STATE, ACTION_LEAVE_CAMP},
         -1},
        {"a shown campsite while the sky clears", campShown,
         {ACTION_REST, ACTION_UPGRADE_CAMPSITE, ACTION_START_FIRE, ACTION_COOK, ACTION_LEAVE_CAMP}, -1},
        {"another campsite shown",
         [inCamp](AvailableActionsTest& t) {
             // The member belongs to camp 50 while camp 51 is on the screen, so nothing is
             // offered.
             inCamp(t);
             t.show(SCREEN_CAMPSITE, t.addCamp(51, 5, 5));
         },
         {}, -1},
        {"the tutorial's camp before the guide is out",
         [inCamp, tutorial](AvailableActionsTest& t) {
             // Having taken the supplies is not enough to leave: that entry appears only in the
             // next case, once the guide is outside.
             inCamp(t);
             tutorial(TUTORIAL_SUPPLIES_TAKEN)(t);
         },
         {ACTION_DETAILS, ACTION_REST}, -1},
        {"the tutorial's camp, shown, after the guide is out",
         [campShown, tutorial](AvailableActionsTest& t) {
             campShown(t);
             tutorial(TUTORIAL_GUIDE_OUTSIDE)(t);
         },
         {ACTION_REST, ACTION_LEAVE_CAMP}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever an earlier case may have changed is put back before this one's setUp runs. A
        // new case that touches another field needs that field reset here as well.
        game->state = STATE_EXPLORATION;
        game->season = 1;
        game->weather->timer = -5;
        game->weather->state = WEATHER_CLEAR;
        game->tutorial->stepFlags = 0;
        screens->currentView = SCREEN_NONE;
        screens->object = nullptr;
        member->params->vesselID = -1;
        member->params->campID = -1;
        member->params->flags = 0;
        member->action = CharacterAction();
        member->swimming = 0;
        c.setUp(*this);
        // A known old list with index 1 chosen, so that a list left alone, a kept selection and a
        // cleared one can be told apart.
        logic->availableActions = {ACTION_MOVE, ACTION_REST};
        logic->selectedActionIndex = 1;
        logic->refreshAvailableActions(true);
        EXPECT_EQ(logic->availableActions, c.actions);
        EXPECT_EQ(logic->selectedActionIndex, c.selection == kKept ? 1 : c.selection);
        // The objects of this case are freed so that the next one does not find them. Camps are
        // deleted through staticObjects alone, as visibleStaticObjects holds the same pointers.
        for (MapObject* object : logic->registry.activeObjects) delete object;
        logic->registry.activeObjects.clear();
        for (MapObject* object : game->world->staticObjects) delete object;
        game->world->staticObjects.clear();
        game->world->visibleStaticObjects.clear();
    }
}

// On the deck a rebuild keeps the selected index, but index 3 does not exist in a list of two, so
// it becomes -1.
TEST_F(AvailableActionsTest, AKeptSelectionPastTheRebuiltListIsNone) {
    member->params->vesselID = 40;
    auto* ship = new MapObject(nullptr, OBJECT_SHIP);
    ship->id = 40;
    logic->registry.activeObjects.push_back(ship);
    show(SCREEN_SHIP_DECK, ship);
    logic->selectedActionIndex = 3;
    logic->refreshAvailableActions(true);
    EXPECT_EQ(logic->availableActions, (std::vector<int32_t>{ACTION_REST, ACTION_DISEMBARK}));
    EXPECT_EQ(logic->selectedActionIndex, -1);
    // The test owns the ship, so the registry has to forget the pointer before it is freed.
    logic->registry.activeObjects.clear();
    delete ship;
}

TEST_F(AvailableActionsTest, SelectingActsOrSelectsAndAnIndexOutsideTheListClears) {
    logic->refreshAvailableActions(true);
    ASSERT_EQ(logic->availableActions.size(), 6u);
    struct Case {
        int32_t action;
        std::vector<std::string> calls;
        int32_t selection; // after selecting from selection 0
    };
    // Move and attack stay selected at their own index, waiting for a target. The other three act
    // at once and end with the selection at 0.
    const Case cases[] = {
        {ACTION_MOVE, {}, 0},          {ACTION_ATTACK, {}, 5},
        {ACTION_REST, {"rest window"}, 0}, {ACTION_TRAIN_SKILL, {"add-skill window"}, 0},
        {ACTION_START_FIRE, {"start fire"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Written by hand so that add-skill and fire are on offer together with the rest. The
        // expected 5 for attack comes from this order.
        logic->availableActions = {ACTION_MOVE, ACTION_MAKE_CAMP, ACTION_CRAFT, ACTION_REST, ACTION_TRAIN_SKILL, ACTION_ATTACK,
                                   ACTION_START_FIRE};
        logic->selectedActionIndex = 0;
        logic->calls.clear();
        logic->hudDirty = 0;
        const auto at = std::find(logic->availableActions.begin(), logic->availableActions.end(), c.action);
        logic->selectAction(int(at - logic->availableActions.begin()));
        EXPECT_EQ(logic->calls, c.calls);
        EXPECT_EQ(logic->selectedActionIndex, c.selection);
    }
    // Attack came second in the table, and the three actions after it did not write over the
    // status line.
    EXPECT_EQ(game->gui->statusString, "Attack") << "a plain selection names itself in the status line";
    for (int outside : {-1, 7, 99, -5}) {
        SCOPED_TRACE(outside);
        logic->selectedActionIndex = 2;
        logic->hudDirty = 0;
        logic->selectAction(outside);
        EXPECT_EQ(logic->selectedActionIndex, -1);
        EXPECT_EQ(logic->hudDirty, 1) << "the panel follows the selection";
    }
    EXPECT_EQ(game->gui->statusString, "");

    // Finding an entry by its type; one not on offer changes nothing.
    logic->availableActions = {ACTION_MOVE, ACTION_ATTACK};
    logic->selectedActionIndex = 0;
    EXPECT_TRUE(logic->triggerActionById(ACTION_ATTACK));
    EXPECT_EQ(logic->selectedActionIndex, 1);
    // The return value tells whether the entry was found, and a failed search must leave the
    // selection at 1.
    EXPECT_FALSE(logic->triggerActionById(ACTION_COOK));
    EXPECT_EQ(logic->selectedActionIndex, 1);
}

TEST_F(AvailableActionsTest, TheActionBarsChosenRowBecomesTheSelection) {
    logic->refreshAvailableActions(true);
    gui::Widget bar;
    bar.id = 52;
    // The event's number is the row, and the row is the list index: 3 is rest and opens its
    // window, 5 is attack and stays selected, and 9 is past the six entries and clears the
    // selection.
    logic->onEventGUI(gui::Event{gui::EVENT_LIST_ITEM_SELECTED, &bar, 3});
    EXPECT_EQ(logic->calls, std::vector<std::string>{"rest window"});
    logic->onEventGUI(gui::Event{gui::EVENT_LIST_ITEM_SELECTED, &bar, 5});
    EXPECT_EQ(logic->selectedAction(), ACTION_ATTACK);
    logic->onEventGUI(gui::Event{gui::EVENT_LIST_ITEM_SELECTED, &bar, 9});
    EXPECT_EQ(logic->selectedActionIndex, -1);
}

TEST_F(AvailableActionsTest, DisembarkingOnTheDeckClosesItAndSelectsDisembark) {
    member->params->vesselID = 40;
    auto* ship = new MapObject(nullptr, OBJECT_SHIP);
    ship->id = 40;
    logic->registry.activeObjects.push_back(ship);
    show(SCREEN_SHIP_DECK, ship);
    logic->refreshAvailableActions(true);
    // On the deck disembark is index 1. Once the screen is closed the list is the longer one,
    // where it is index 2, so the selection has to follow the action and not the number.
    logic->selectAction(1);
    EXPECT_EQ(screens->currentView, SCREEN_NONE);
    EXPECT_EQ(logic->availableActions,
              (std::vector<int32_t>{ACTION_SAIL, ACTION_REST, ACTION_DISEMBARK, ACTION_DETAILS}));
    EXPECT_EQ(logic->selectedAction(), ACTION_DISEMBARK);
    logic->registry.activeObjects.clear();
    delete ship;
}

TEST_F(AvailableActionsTest, StoppingWorkStepsBackOrPutsTheClimberDown) {
    game->world->setWorldSize(64, 64);
    // A tile index is row * width + column: 10 * 64 + 15 = 655 is tile (15, 10), one step west of
    // the member. The world size is set first because the index is read back with that width.
    member->returnTile = 10 * 64 + 15;
    for (int state : {ACTION_CUTTING_FOREST, ACTION_SEARCHING_TEMPLE, ACTION_CLEARING_CAVE_WAY}) {
        SCOPED_TRACE(state);
        member->stopMoving(true);
        member->action.actionState = state;
        // Target and arrival action get values of their own so that the checks below can see them
        // cleared.
        member->action.actionTarget = 99;
        member->setArrivalAction(ARRIVE_START_ACTION_STATE, 4, false);
        logic->refreshAvailableActions(true);
        logic->selectAction(0);
        EXPECT_EQ(member->action.actionState, ACTION_IDLE);
        EXPECT_EQ(member->action.previousActionState, state);
        EXPECT_EQ(member->action.actionTarget, -1);
        EXPECT_EQ(member->arrivalAction, ARRIVE_NOTHING);
        ASSERT_EQ(member->path.size(), 1u);
        EXPECT_EQ(member->path[0], sf::Vector2i(15, 10));
        EXPECT_EQ(logic->availableActions.front(), ACTION_MOVE) << "the rebuilt list is the free one";
    }
    member->stopMoving(true);
    // A climber is moved to the return tile at once and without a path, where the others get a
    // one-step walk back.
    member->action.actionState = ACTION_CLIMBING;
    logic->refreshAvailableActions(true);
    logic->selectAction(0);
    EXPECT_EQ(int(member->x) / 32, 15);
    EXPECT_EQ(int(member->y) / 32, 10);
    EXPECT_TRUE(member->path.empty());

    // A training left early teaches nothing.
    member->action.actionState = ACTION_TRAINING_SKILL;
    member->action.actionParameter = SKILL_FISHING;
    logic->refreshAvailableActions(true);
    ASSERT_EQ(logic->availableActions, std::vector<int32_t>{ACTION_STOP_TRAINING});
    logic->selectAction(0);
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    EXPECT_FALSE(member->params->hasSkill(SKILL_FISHING));
}

TEST_F(AvailableActionsTest, AnOpenActionsMenuShowsTheRebuiltListWhenAskedFor) {
    // The side panel's Actions menu, open, filled by the controller.
    std::unique_ptr<gui::Menu> menu(gui->createMenu("", 16));
    // The test owns the menu and the gui only points at it, so actionsMenu is cleared at the end,
    // before the menu is destroyed.
    menu->populator = logic;
    gui->actionsMenu = menu.get();
    menu->setIsVisible(true);
    // Counted after opening, since opening is what makes the populator fill the menu.
    const int onFoot = menu->countItems();
    ASSERT_GT(onFoot, 0);

    // Aboard, the list is shorter: a rebuild that does not ask leaves the open menu as it was.
    member->params->vesselID = 40;
    logic->refreshAvailableActions(false);
    EXPECT_EQ(menu->countItems(), onFoot);
    logic->refreshAvailableActions(true);
    const int aboard = menu->countItems();
    EXPECT_EQ(aboard, int(logic->availableActions.size()));
    EXPECT_NE(aboard, onFoot);

    // A closed menu is left for its populator to fill when it opens (a menu takes one change
    // of visibility a frame: the next frame has begun).
    menu->visibilityChanged = false;
    menu->setIsVisible(false);
    member->params->vesselID = -1;
    logic->refreshAvailableActions(true);
    // The list is the one on foot again, yet the closed menu still holds the rows from aboard.
    EXPECT_EQ(menu->countItems(), aboard);
    gui->actionsMenu = nullptr;
}

TEST_F(AvailableActionsTest, RainFillsTheFlaskOrIsDrunkAtOnce) {
    member->params->attributes[ATTRIBUTE_STRENGTH] = 5;
    InventoryItem* flask = member->inventory->addItem(createInventoryItem(ITEM_TYPE_FLASK, 0, 0, 2.0, 100.0));
    const double capacity = carryCapacity(5);
    const double unit = itemDefinition(ITEM_TYPE_FRESH_WATER).weight;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Reset before the free weight is measured, so each seed starts from the same flask.
        flask->param3 = 2.0f;
        std::srand(seed);
        // Repeats the draw collectWater makes: a share from 0.30 to 0.69 of the units that still
        // fit. With a draw of 20 and room for 10 units that is 0.50 * 10 = 5, and a flask at 2
        // goes to 7. The seed is set again afterwards so that both get the same number.
        const double r = double(std::rand() % 40 + 30) / 100.0;
        const double fits = std::floor((capacity - member->inventory->getTotalWeight()) / unit);
        std::srand(seed);
        logic->actionMenu.collectWater(*logic, false);
        EXPECT_NEAR(flask->param3, std::min(24.0, 2.0 + r * fits), 1e-4);
        EXPECT_EQ(gui->messages.back().first, translate("flask_filled_rainwater"));
    }
    // Never above 24, and nothing more with no free weight.
    flask->param3 = 23.9f;
    logic->actionMenu.collectWater(*logic, true);
    EXPECT_LE(flask->param3, 24.0f);
    EXPECT_EQ(gui->messages.back().first, translate("flask_filled_snow"));
    flask->param3 = 2.0f;
    // This much wood uses up the carrying capacity, so the flask stays at 2.
    member->inventory->addItem(createInventoryItem(ITEM_TYPE_WOOD, 0, 0, 200.0, 100.0));
    logic->actionMenu.collectWater(*logic, false);
    EXPECT_FLOAT_EQ(flask->param3, 2.0f);

    // No flask: a drink of 1.2 to 2.76 units, and the panel follows.
    member->inventory->removeItemOfType(ITEM_TYPE_FLASK);
    member->params->water = 10.0;
    logic->hudDirty = 0;
    logic->actionMenu.collectWater(*logic, true);
    EXPECT_GT(member->params->water, 10.0);
    EXPECT_EQ(gui->messages.back().first, translate("drank_melted_snow"));
    EXPECT_EQ(logic->hudDirty, 1);
}

TEST_F(AvailableActionsTest, ApproachingAnObjectArrivesAtOnceWhenAlreadyThere) {
    game->world->setWorldSize(64, 64);
    Camp* camp = addCamp(70, 16, 10);
    // The camp is on the member's own tile and no walker is named, yet the arrival comes at once.
    // Its target is the camp's id, 70.
    logic->approachObject(camp, nullptr);
    EXPECT_EQ(logic->calls, std::vector<std::string>{"arrive 3 70"});

    auto* temple = new MapObject(nullptr, OBJECT_TEMPLE);
    temple->setPosition(16 * 32 + 16, 10 * 32 + 16);
    logic->calls.clear();
    logic->approachObject(temple, member);
    // A temple is named by its tile and not by an id: 10 * 64 + 16 = 656.
    EXPECT_EQ(logic->calls, std::vector<std::string>{"arrive 11 " + std::to_string(10 * 64 + 16)});

    // A looted temple only says so.
    temple->stateWords[stateword::kSightState] |= SIGHT_LOOTED;
    logic->calls.clear();
    logic->approachObject(temple, member);
    EXPECT_TRUE(logic->calls.empty());
    EXPECT_EQ(gui->messages.back().first, translate("temple_already_looted"));
    delete temple;

    // A rock has no arrival action here, so the approach ends at once with action 0 and target 0.
    MapObject rock(nullptr, OBJECT_ROCK);
    logic->approachObject(&rock, nullptr);
    EXPECT_EQ(logic->calls, std::vector<std::string>{"arrive 0 0"});
}

TEST_F(AvailableActionsTest, UsingTheSelectedItemByItsType) {
    // result is what useSelectedItem returns: 3 when the item becomes the active tool, 2 for the
    // binoculars, and 0 when no mode starts, whether a window was asked for, the use was refused
    // or nothing happened.
    struct Case {
        const char* what;
        int type;
        float amount;
        bool inCamp;
        int result;
        uint8_t toolMode;
        std::string message;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"axe", ITEM_TYPE_AXE, 1, false, 3, ITEM_TYPE_AXE, "", {}},
        {"axe in a camp", ITEM_TYPE_AXE, 1, true, 0, 0, translate("cannot_use_axe"), {}},
        {"fishing rod", ITEM_TYPE_FISHING_ROD, 1, true, 3, ITEM_TYPE_FISHING_ROD, "", {}},
        {"rope", 8, 1, false, 3, 8, "", {}},
        {"rope in a camp", 8, 1, true, 0, 0, "Can't use rope while in camp or on a vessel.", {}},
        {"binoculars", 9, 1, false, 2, 0, "", {}},
        {"full flask", ITEM_TYPE_FLASK, 3, false, 0, 0, "", {"consume 22"}},
        {"cooked fish", 46, 1, false, 0, 0, "", {"consume 46"}},
        {"berries", ITEM_TYPE_BERRIES, 1, false, 0, 0, "", {"consume 40"}},
        {"dried fish", 47, 1, false, 0, 0, "", {}},
        {"cooked meat", 48, 1, false, 0, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        member->inventory->clear();
        member->inventory->addItem(createInventoryItem(c.type, 0, 0, c.amount, 100.0), true);
        // Only the id is set and no camp object exists, so the refusal goes by campID alone.
        member->params->campID = c.inCamp ? 50 : -1;
        // Tool, binoculars, calls and messages outlast a use, so each case starts with them empty.
        logic->tools.activeType = 0;
        logic->binoculars.active = 0;
        logic->calls.clear();
        gui->messages.clear();
        EXPECT_EQ(logic->useSelectedItem(), c.result);
        EXPECT_EQ(logic->tools.activeType, c.toolMode);
        EXPECT_EQ(logic->calls, c.calls);
        EXPECT_EQ(gui->messages.empty() ? std::string() : gui->messages.back().first, c.message);
        EXPECT_EQ(logic->binoculars.active, c.type == 9 ? 1 : 0);
    }
    // The axe's help line; the use row stays selected in tool mode.
    member->params->campID = -1;
    member->inventory->addItem(createInventoryItem(ITEM_TYPE_AXE, 0, 0, 1, 100.0), true);
    // The item is used through the action list this time. Because the axe stays active, its row at
    // index 1 stays selected, unlike the rows that act once and end with selection 0.
    logic->availableActions = {ACTION_MOVE, ACTION_USE};
    logic->selectAction(1);
    EXPECT_EQ(logic->tools.helpText, translate("axe_help_text"));
    EXPECT_EQ(logic->selectedActionIndex, 1);
}

} // namespace availableactions
} // namespace
