// Keys, the wheel, the attack cursor, left and right clicks on the local map, and stepping out
// of a campsite or off a ship: which order each input gives, and when it gives none.
#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "SectorIsland.h"
#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/Seasons.h"
#include "app/core/media/SoundManager.h"
#include "app/core/persistence/ConfigStore.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "map/Camp.h"
#include "map/Inventory.h"
#include "map/Map.h"
#include "map/MapTile.h"
#include "map/Party.h"
#include "map/PathFinder.h"
#include "map/Player.h"
#include "map/PlayerParameters.h"
#include "map/Ship.h"
#include "map/Viewport.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {
namespace inputtest {

// Records the orders other parts carry out; the list of actions is the test's own.
class InputLogic : public Logic {
public:
    using Logic::Logic;
    void refreshAvailableActions(bool) override { calls.push_back("refresh"); }
    bool triggerActionById(int action) override {
        calls.push_back("trigger " + std::to_string(action));
        if (!offered.count(action)) return false;
        Logic::triggerActionById(action); // selects it when the list holds it
        return true;
    }
    void selectAction(int index) override {
        calls.push_back("selectAction " + std::to_string(index));
        Logic::selectAction(index);
    }
    void useToolOnTile(int tool, int x, int y, const std::vector<MapObject*>&) override {
        calls.push_back("tool " + std::to_string(tool) + " (" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    void engageTarget(MapObject*, MapObject* target) override {
        calls.push_back("engage " + std::to_string(target ? target->id : 0));
    }
    void toggleInventoryWindow() override { calls.push_back("inventory"); }
    int useSelectedItem() override {
        calls.push_back("use");
        return 0;
    }
    void approachObject(MapObject* object, Player*) override {
        calls.push_back("approach " + std::to_string(object ? object->id : 0));
    }
    void populateMenuAt(sf::Vector2i) {}
    std::vector<std::string> calls;
    std::set<int> offered;
};

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        std::srand(1);
        setScaleFactor(1);
        game.state = STATE_EXPLORATION;
        game.season = 1;
        world = new testsupport::SectorIslandWorld(&game);
        world->setWorldSize(Map::kSectorTiles, Map::kSectorTiles);
        game.world = world;
        game.logic = logic = new InputLogic(&game);
        game.party = new Party(&game);
        game.pathFinder = new PathFinder(&game);
        game.gui = messages = new testsupport::MessageGui(&game);
        game.viewport = new Viewport(&game, 0, 0, 640, 480, 1);
        game.viewport->bounds = {0, 0, 100000, 100000};
        game.tutorial = new Tutorial(&game);
        game.config = new ConfigStore();
        game.config->loadDefaults();
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
        context.set(&game);
        map = testsupport::makeSectorMap(game, [](SMapTile& t) { t.land = t.x < 30 ? 1 : 0; });
        world->map = map.get();
        member = testsupport::addPartyMember(game, 100);
        place(member, 10, 10);
        member->movesLeft = 3;
        logic->input.buttonHeldSource = [this](int button) { return held[button]; };
        logic->keyHeldSource = [this](int key) { return key == sf::Keyboard::LShift && shift; };
    }
    void TearDown() override { world->map = nullptr; }

    static void place(MapObject* object, int x, int y) { object->setPosition(float(x * 32 + 16), float(y * 32 + 16)); }
    static sf::Vector2i tileOf(const MapObject& object) { return tileOfObject(object); }
    void offer(std::vector<int32_t> actions, int selected) {
        logic->availableActions = actions;
        logic->selectedActionIndex = selected;
        logic->offered = std::set<int>(actions.begin(), actions.end());
    }
    bool key(sf::Keyboard::Key code, bool shiftKey = false, bool control = false) {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = code;
        event.key.shift = shiftKey;
        event.key.control = control;
        return logic->onEventSystem(event);
    }
    void release(int x, int y, sf::Mouse::Button button = sf::Mouse::Left) {
        sf::Event event{};
        event.type = sf::Event::MouseButtonReleased;
        event.mouseButton = {button, x, y};
        logic->onEventSystem(event);
    }
    void moveMouse(int x, int y) {
        sf::Event event{};
        event.type = sf::Event::MouseMoved;
        event.mouseMove = {x, y};
        logic->onEventSystem(event);
    }
    Camp* addCamp(int x, int y) {
        auto* camp = new Camp();
        camp->game = &game;
        camp->id = 700;
        place(camp, x, y);
        world->staticObjects.push_back(camp);
        world->visibleStaticObjects.push_back(camp);
        return camp;
    }
    Ship* addShip(int x, int y) {
        auto* ship = new Ship(800);
        ship->game = &game;
        place(ship, x, y);
        game.party->vessels.push_back(ship);
        logic->activeObjects.push_back(ship);
        return ship;
    }

    Game game;
    testsupport::SectorIslandWorld* world = nullptr;
    InputLogic* logic = nullptr;
    testsupport::MessageGui* messages = nullptr;
    std::unique_ptr<Map> map;
    Player* member = nullptr;
    bool held[sf::Mouse::ButtonCount] = {};
    bool shift = false;
    testsupport::GlobalContextScope context;
};

// --- Keys.

TEST_F(Input, KeysGiveTheirOrdersByTheMembersPlace) {
    const struct {
        const char* name;
        sf::Keyboard::Key code;
        bool shift, control;
        int camp, vessel, actionState;
        std::set<int> offered;
        std::vector<std::string> calls;
    } cases[] = {
        {"R rests", sf::Keyboard::R, false, false, -1, -1, ACTION_IDLE, {}, {"trigger 4"}},
        {"R ends a rest", sf::Keyboard::R, false, false, -1, -1, ACTION_RESTING, {}, {"refresh"}},
        {"Shift+R nothing", sf::Keyboard::R, true, false, -1, -1, ACTION_RESTING, {}, {}},
        {"C makes a camp", sf::Keyboard::C, false, false, -1, -1, ACTION_IDLE, {ACTION_MAKE_CAMP}, {"trigger 5"}},
        {"C enters one", sf::Keyboard::C, false, false, -1, -1, ACTION_IDLE, {}, {"trigger 5", "trigger 6"}},
        {"C leaves a camp", sf::Keyboard::C, false, false, 700, -1, ACTION_IDLE, {}, {"trigger 9"}},
        {"C aboard nothing", sf::Keyboard::C, false, false, -1, 800, ACTION_IDLE, {}, {}},
        {"Ctrl+C nothing", sf::Keyboard::C, false, true, -1, -1, ACTION_IDLE, {}, {}},
        {"F places a flag", sf::Keyboard::F, false, false, -1, -1, ACTION_IDLE, {}, {"trigger 21"}},
        {"F in a camp nothing", sf::Keyboard::F, false, false, 700, -1, ACTION_IDLE, {}, {}},
        {"I the inventory", sf::Keyboard::I, false, false, -1, -1, ACTION_IDLE, {}, {"inventory"}},
        {"F1 nothing", sf::Keyboard::F1, false, false, -1, -1, ACTION_IDLE, {}, {}},
    };
    for (const auto& c : cases) {
        logic->calls.clear();
        logic->offered = c.offered;
        member->params->campID = c.camp;
        member->params->vesselID = c.vessel;
        member->action.actionState = c.actionState;
        EXPECT_TRUE(key(c.code, c.shift, c.control)) << c.name << ": passed on";
        EXPECT_EQ(logic->calls, c.calls) << c.name;
    }
}

TEST_F(Input, DigitsSelectTheQuickSlotsItemAndF5F6AreConsumedOnlyWhileTheViewIsFree) {
    for (int i = 0; i < 3; ++i) member->inventory->addItem(createInventoryItem(1 + i, 0, 0, 1.0, 100.0));
    member->inventory->selectedIndex = 0;
    member->quickSlots[1] = member->inventory->items[2];
    EXPECT_TRUE(key(sf::Keyboard::Num1)) << "an empty slot";
    EXPECT_EQ(member->inventory->selectedIndex, 0);
    EXPECT_TRUE(key(sf::Keyboard::Num2));
    EXPECT_EQ(member->inventory->selectedIndex, 2);
    EXPECT_EQ(logic->inventoryDirty, 1);

    EXPECT_FALSE(key(sf::Keyboard::F5));
    EXPECT_FALSE(key(sf::Keyboard::F6));
    game.viewport->userControllable = false;
    EXPECT_TRUE(key(sf::Keyboard::F5)) << "a script holds the camera";
    EXPECT_TRUE(key(sf::Keyboard::F6));
}

TEST_F(Input, KeypadStepsTheSelectedMemberOnTheLocalMapOnly) {
    game.pathFinder->build({map.get()});
    key(sf::Keyboard::Numpad2);
    ASSERT_FALSE(member->path.empty()) << "keypad 2 steps down";
    EXPECT_EQ(member->path.back(), sf::Vector2i(10, 11));
    member->stopMoving(true);
    place(member, 10, 10);
    game.state = STATE_OVERWORLD;
    key(sf::Keyboard::Numpad6);
    EXPECT_TRUE(member->path.empty()) << "no step while the map is not shown";
}

// --- The wheel.

TEST_F(Input, TheWheelStepsOnlyUnderEveryCondition) {
    for (int i = 0; i < 3; ++i) member->inventory->addItem(createInventoryItem(1 + i, 0, 0, 1.0, 100.0));
    game.config->setValue("mouseinvscroll", "yes");
    auto turn = [&](int delta, float after = 1.0f) {
        game.totalTime += after;
        sf::Event wheel{};
        wheel.type = sf::Event::MouseWheelMoved;
        wheel.mouseWheel.delta = delta;
        const int32_t before = member->inventory->selectedIndex;
        logic->onEventSystem(wheel);
        return member->inventory->selectedIndex != before;
    };
    member->inventory->selectedIndex = 0;
    ASSERT_EQ(member->inventory->items.size(), 3u);
    EXPECT_TRUE(turn(1));
    EXPECT_EQ(member->inventory->selectedIndex, 2) << "up from the first wraps to the last";
    EXPECT_TRUE(turn(-1));
    EXPECT_EQ(member->inventory->selectedIndex, 0) << "down from the last wraps to the first";
    EXPECT_FALSE(turn(-1, 0.005f)) << "within 0.01 s of the last step";
    EXPECT_TRUE(turn(-1, 0.02f));

    held[sf::Mouse::Left] = true;
    EXPECT_FALSE(turn(-1)) << "left button held";
    held[sf::Mouse::Left] = false;
    held[sf::Mouse::Right] = true;
    EXPECT_FALSE(turn(-1)) << "right button held";
    held[sf::Mouse::Right] = false;
    game.config->setValue("mouseinvscroll", "no");
    EXPECT_FALSE(turn(-1)) << "setting off";
    game.config->setValue("mouseinvscroll", "yes");
    game.state = STATE_TOWN;
    EXPECT_FALSE(turn(-1)) << "in town";
    game.state = STATE_TUTORIAL;
    EXPECT_TRUE(turn(-1)) << "the tutorial steps too";
    gui::Widget popup;
    logic->inventoryWindow.popup = &popup;
    EXPECT_FALSE(turn(-1)) << "the item-actions window is open";
    logic->inventoryWindow.popup = nullptr;
    member->inventory->clear();
    member->inventory->addItem(createInventoryItem(1, 0, 0, 1.0, 100.0));
    EXPECT_FALSE(turn(-1)) << "one item";
}

// --- The attack cursor and left clicks.

TEST_F(Input, HoveringALiveAnimalOffersTheAttackUnlessShiftIsHeld) {
    auto* bear = new Animal(ANIMAL_BEAR);
    bear->game = &game;
    bear->id = 501;
    place(bear, 12, 10);
    bear->onScreen = 1;
    world->queueAnimal(bear);
    world->allSectorsLoaded();
    offer({ACTION_MOVE, ACTION_ATTACK}, 0);
    const int x = 12 * 32 + 5, y = 10 * 32 + 5;
    moveMouse(x, y);
    ASSERT_EQ(logic->input.hoverAction, ACTION_ATTACK);
    release(x, y);
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"trigger 20", "selectAction 1", "engage 501"})) << "the click attacks";

    shift = true;
    moveMouse(x, y);
    EXPECT_EQ(logic->input.hoverAction, 0) << "Shift walks instead";
    shift = false;
    bear->health = 0.0f;
    bear->checkDeath();
    moveMouse(x, y);
    EXPECT_EQ(logic->input.hoverAction, 0) << "a dead animal";
}

TEST_F(Input, ASecondClickWithinTheDoubleClickTimeOnlyRestartsTheTimer) {
    offer({ACTION_MOVE}, 0);
    logic->input.timeSinceLeftRelease = 1.0f;
    release(5 * 32, 10 * 32);
    ASSERT_EQ(logic->pendingMove.object, member);
    EXPECT_EQ(logic->pendingMove.toX, 5);
    logic->pendingMove.clear();
    logic->input.timeSinceLeftRelease = 0.2f;
    release(7 * 32, 10 * 32);
    EXPECT_EQ(logic->pendingMove.object, nullptr) << "0.2 s after the first: no new walk";
    EXPECT_EQ(logic->input.timeSinceLeftRelease, 0.0f) << "the timer restarted";
    logic->input.timeSinceLeftRelease = 0.3f;
    release(7 * 32, 10 * 32);
    ASSERT_EQ(logic->pendingMove.object, member) << "0.3 s after: a new walk";
    EXPECT_EQ(logic->pendingMove.toX, 7);
}

TEST_F(Input, AToolClickTakesTheTileUnderThePointerAtScaleTwoAndStaysInHand) {
    game.viewport->scale = 2;
    game.viewport->setPosition(33.0f, 0.0f);
    offer({ACTION_MOVE}, -1);
    logic->activeToolType = 1; // the axe
    // Window x 31 lies at map pixel (31 + 33) / 2 = 32: the first column of tile 1.
    release(31, 2 * 64 + 10);
    logic->input.timeSinceLeftRelease = 1.0f;
    release(30, 2 * 64 + 10);
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"tool 1 (1,2)", "tool 1 (0,2)"}));
    EXPECT_EQ(logic->activeToolType, 1) << "no action selected: the tool stays in hand";

    logic->input.timeSinceLeftRelease = 1.0f;
    logic->selectedActionIndex = 0;
    release(31, 10);
    EXPECT_EQ(logic->activeToolType, 0) << "an action ran: the tool mode ends";
}

TEST_F(Input, ARightClickInToolModeSelectsTheFirstActionInsteadOfTheMenu) {
    offer({ACTION_MOVE}, -1);
    logic->activeToolType = 6;
    release(100, 100, sf::Mouse::Right);
    EXPECT_EQ(logic->activeToolType, 0);
    EXPECT_EQ(logic->calls, std::vector<std::string>{"selectAction 0"});
    logic->calls.clear();
    game.viewport->userControllable = false;
    logic->activeToolType = 6;
    release(100, 100, sf::Mouse::Right);
    EXPECT_EQ(logic->activeToolType, 6) << "a script holds the camera";
}

// --- Leaving a campsite or a ship.

TEST_F(Input, LeavingACampsiteCostsAMoveOnlyToTheRightOrDown) {
    const struct {
        const char* name;
        int dx, dy, moves;
        bool left;
        int movesAfter, facing;
    } cases[] = {
        {"left, free", -1, 0, 0, true, 0, FACING_LEFT},
        {"up, free", 0, -1, 0, true, 0, FACING_UP},
        {"right costs one", 1, 0, 2, true, 1, FACING_RIGHT},
        {"down-left: vertical facing wins", -1, 1, 1, true, 0, FACING_DOWN},
        {"right without moves stays", 1, 0, 0, false, 0, FACING_DOWN},
    };
    for (const auto& c : cases) {
        place(member, 10, 10);
        member->facing = FACING_DOWN;
        Camp* camp = addCamp(10, 10);
        camp->enter(member);
        member->movesLeft = c.moves;
        member->action.actionState = ACTION_RESTING;
        logic->leaveContainerTo(10 + c.dx, 10 + c.dy, 1);
        EXPECT_EQ(member->params->campID == -1, c.left) << c.name;
        EXPECT_EQ(member->movesLeft, c.movesAfter) << c.name;
        EXPECT_EQ(member->facing, c.facing) << c.name;
        if (c.left) EXPECT_EQ(tileOf(*member), sf::Vector2i(10 + c.dx, 10 + c.dy)) << c.name;
        EXPECT_EQ(member->action.actionState, ACTION_IDLE) << c.name << ": the state ends either way";
        member->params->campID = -1;
        world->visibleStaticObjects.clear();
        for (MapObject* object : world->staticObjects) delete object;
        world->staticObjects.clear();
    }
}

TEST_F(Input, LeavingAShipIsRefusedOntoWaterOutsideWinterFarTilesAndObjects) {
    Ship* ship = addShip(30, 10); // the first water column, beside the shore at x 29
    const struct {
        const char* name;
        int x, y, season;
        bool obstacle, sailing;
        bool ashore;
    } cases[] = {
        {"onto the shore", 29, 10, 1, false, false, true},
        {"onto water in summer", 31, 10, 1, false, false, false},
        {"onto ice in winter", 31, 10, kSeasonWinter, false, false, true},
        {"two tiles away", 28, 10, 1, false, false, false},
        {"onto a tree", 29, 11, 1, true, false, false},
        {"from a sailing ship", 29, 10, 1, false, true, false},
    };
    for (const auto& c : cases) {
        game.season = uint8_t(c.season);
        place(member, 30, 10);
        ship->embark(member);
        member->action.actionState = ACTION_RESTING;
        map->getTile(29, 11)->flags = c.obstacle ? TILE_OBSTACLE : 0;
        if (c.sailing) ship->stepTo(30, 11, 1);
        testing::internal::CaptureStdout();
        logic->leaveContainerTo(c.x, c.y, 2);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(member->params->vesselID == -1, c.ashore) << c.name;
        EXPECT_EQ(member->action.actionState, ACTION_IDLE) << c.name << ": the state ends either way";
        if (c.ashore) EXPECT_EQ(tileOf(*member), sf::Vector2i(c.x, c.y)) << c.name;
        const bool refusedByRule = !c.ashore && !c.sailing;
        EXPECT_EQ(out.find("Can NOT go there\n") != std::string::npos, refusedByRule) << c.name << ": " << out;
        ship->stopMoving(true);
        place(ship, 30, 10);
        if (member->params->vesselID != -1) ship->disembark(member);
    }
}

TEST_F(Input, TheTutorialAsksForMoreRestBeforeTheMemberLeaves) {
    game.state = STATE_TUTORIAL;
    game.tutorial->stepFlags = 0x1000;
    Camp* camp = addCamp(10, 10);
    camp->enter(member);
    member->action.actionState = ACTION_RESTING;
    logic->leaveContainerTo(9, 10, 1);
    EXPECT_EQ(member->params->campID, 700);
    EXPECT_EQ(member->action.actionState, ACTION_RESTING);
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0].first, translate("tut_rest_more"));
}

TEST_F(Input, ALeftClickCarriesOutTheSelectedAction) {
    Ship* ship = addShip(30, 10);
    auto* camp = addCamp(12, 10);
    camp->onScreen = 1;
    const struct {
        const char* name;
        int32_t action;
        int camp, vessel, actionState;
        int x, y;
        MapObject* mover;
        std::vector<std::string> calls;
        bool leftCamp;
    } cases[] = {
        {"walk", ACTION_MOVE, -1, -1, ACTION_IDLE, 5, 10, member, {}, false},
        {"a busy member does not walk", ACTION_MOVE, -1, -1, ACTION_FISHING, 5, 10, nullptr, {}, false},
        {"sail", ACTION_SAIL, -1, 800, ACTION_IDLE, 35, 10, ship, {}, false},
        {"enter", ACTION_ENTER, -1, -1, ACTION_IDLE, 12, 10, nullptr, {"approach 700"}, false},
        {"leave the camp", ACTION_LEAVE_CAMP, 700, -1, ACTION_IDLE, 11, 10, nullptr, {"refresh"}, true},
    };
    for (const auto& c : cases) {
        logic->calls.clear();
        logic->pendingMove.clear();
        place(member, 12, 10);
        member->params->campID = c.camp;
        member->params->vesselID = c.vessel;
        member->action.actionState = c.actionState;
        if (c.camp != -1) camp->members = {member->id};
        offer({c.action}, 0);
        logic->input.timeSinceLeftRelease = 1.0f;
        release(c.x * 32 + 16, c.y * 32 + 16);
        EXPECT_EQ(logic->pendingMove.object, c.mover) << c.name;
        if (c.mover) EXPECT_EQ(sf::Vector2i(logic->pendingMove.toX, logic->pendingMove.toY), sf::Vector2i(c.x, c.y)) << c.name;
        EXPECT_EQ(logic->calls, c.calls) << c.name;
        EXPECT_EQ(member->params->campID == -1 && c.camp != -1, c.leftCamp) << c.name;
    }
}

TEST_F(Input, ALeftClickWithWidgetsPinnedOnlyClosesThem) {
    offer({ACTION_MOVE}, 0);
    auto* widget = new gui::Widget();
    world->pinWidgetToPosition(widget, 100, 100, 7, 0, 0);
    release(5 * 32, 10 * 32);
    EXPECT_TRUE(world->pinnedWidgets.empty());
    EXPECT_EQ(logic->pendingMove.object, nullptr);
}

TEST_F(Input, TabWithASingleMemberGlidesTheCameraToIt) {
    world->allSectorsLoaded();
    key(sf::Keyboard::Tab);
    EXPECT_TRUE(game.viewport->animating);
    EXPECT_EQ(game.viewport->target, sf::Vector2f(336.0f - 320.0f, 336.0f - 240.0f));
}

} // namespace inputtest
} // namespace
