// Keys, the wheel, the attack cursor, left and right clicks on the local map, and stepping out
// of a campsite or off a ship: which order each input gives, and when it gives none.
#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RecordingLocalMap.h"
#include "FakeAudio.h"
#include "GlobalContextScope.h"
#include "MessageGui.h"
#include "PartyMember.h"
#include "SectorIsland.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/input/ExplorationInput.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/rules/TileTools.h"
#include "exploration/windows/InventoryWindow.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {
namespace inputtest {

using InputLogic = localmaptest::RecordingLogic;
using Input = localmaptest::RecordingLocalMap;

// --- Keys.

TEST_F(Input, KeysGiveTheirOrdersByTheMembersPlace) {
    // One row per key press. camp and vessel hold the id of the place the member is in, -1 for
    // none; offered is the set of actions the logic has on offer. With ACTION_MAKE_CAMP offered, C
    // gives just "trigger 5"; with nothing offered it goes on to "trigger 6", so entering is the
    // fallback of making a camp.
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
    // All rows share one member and one logic, so each row writes every field it depends on before
    // pressing the key. A state left behind, such as ACTION_RESTING, would turn the next R from a
    // trigger into a refresh.
    for (const auto& c : cases) {
        logic->calls.clear();
        logic->offered = c.offered;
        member->params->campID = c.camp;
        member->params->vesselID = c.vessel;
        member->action.actionState = c.actionState;
        // True means the event is passed on, and that holds for keys that gave an order as well as
        // for those that did nothing. What the key did shows in the recorded calls.
        EXPECT_TRUE(key(c.code, c.shift, c.control)) << c.name << ": passed on";
        EXPECT_EQ(logic->calls, c.calls) << c.name;
    }
}

TEST_F(Input, DigitsSelectTheQuickSlotsItemAndF5F6AreConsumedOnlyWhileTheViewIsFree) {
    for (int i = 0; i < 3; ++i) member->inventory->addItem(createInventoryItem(1 + i, 0, 0, 1.0, 100.0));
    member->inventory->selectedIndex = 0;
    // The slot holds the item itself and not its position. Num2 reaches slot 1, whose item lies at
    // inventory index 2, so the selection has to become 2 and not 1.
    member->quickSlots[1] = member->inventory->items[2];
    EXPECT_TRUE(key(sf::Keyboard::Num1)) << "an empty slot";
    EXPECT_EQ(member->inventory->selectedIndex, 0);
    EXPECT_TRUE(key(sf::Keyboard::Num2));
    EXPECT_EQ(member->inventory->selectedIndex, 2);
    // Two digits were pressed but the count is one: the empty slot neither moved the selection nor
    // marked the inventory as changed.
    EXPECT_EQ(logic->inventoryDirty, 1);

    // False is the consumed answer, in contrast to the other keys tested here. Once
    // userControllable is off, the same two keys are passed on.
    EXPECT_FALSE(key(sf::Keyboard::F5));
    EXPECT_FALSE(key(sf::Keyboard::F6));
    game.viewport->userControllable = false;
    EXPECT_TRUE(key(sf::Keyboard::F5)) << "a script holds the camera";
    EXPECT_TRUE(key(sf::Keyboard::F6));
}

TEST_F(Input, KeypadStepsTheSelectedMemberOnTheLocalMapOnly) {
    // The step shows up as a path of the member, so the path finder is built over the map before
    // the key is pressed.
    game.pathFinder->build({map.get()});
    key(sf::Keyboard::Numpad2);
    ASSERT_FALSE(member->path.empty()) << "keypad 2 steps down";
    EXPECT_EQ(member->path.back(), sf::Vector2i(10, 11));
    // The first step's path has to go and the member has to return to its tile; a leftover path
    // would fail the emptiness check below whatever the second key did.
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
    // Reports whether the selection moved, not what the event handler returned. The clock advances
    // by a full second unless told otherwise, which keeps the 0.01 s limit between steps out of
    // the checks that are about something else.
    auto turn = [&](int delta, float after = 1.0f) {
        game.totalTime += after;
        sf::Event wheel{};
        wheel.type = sf::Event::MouseWheelMoved;
        wheel.mouseWheel.delta = delta;
        const int32_t before = member->inventory->selectedIndex;
        logic->onEventSystem(wheel);
        return member->inventory->selectedIndex != before;
    };
    // A positive delta goes to the lower index and a negative one to the higher. With three items,
    // +1 takes 0 to 2 and -1 takes 2 back to 0.
    member->inventory->selectedIndex = 0;
    ASSERT_EQ(member->inventory->items.size(), 3u);
    EXPECT_TRUE(turn(1));
    EXPECT_EQ(member->inventory->selectedIndex, 2) << "up from the first wraps to the last";
    EXPECT_TRUE(turn(-1));
    EXPECT_EQ(member->inventory->selectedIndex, 0) << "down from the last wraps to the first";
    EXPECT_FALSE(turn(-1, 0.005f)) << "within 0.01 s of the last step";
    // The refused turn moved the clock too, so this one comes 0.005 + 0.02 = 0.025 s after the
    // last step that counted.
    EXPECT_TRUE(turn(-1, 0.02f));

    // From here on one condition is broken at a time and put back before the next, so that each
    // refusal has a single cause.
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
    // The window only has to exist for the wheel to be refused, so a bare widget on the stack will
    // do. The pointer is reset before the one-item check, which would otherwise be refused for the
    // wrong reason.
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
    // The second argument is the index of the selected action, here ACTION_MOVE. ACTION_ATTACK
    // sits at index 1, which is why the click below records "selectAction 1".
    offer({ACTION_MOVE, ACTION_ATTACK}, 0);
    // Tiles are 32 pixels wide, so this is (389, 325), a point inside the bear's tile (12, 10).
    const int x = 12 * 32 + 5, y = 10 * 32 + 5;
    moveMouse(x, y);
    ASSERT_EQ(logic->input.hoverAction, ACTION_ATTACK);
    release(x, y);
    // The order counts: the attack is triggered, then selected, and only then is the animal with
    // id 501 engaged.
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"trigger 20", "selectAction 1", "engage 501"})) << "the click attacks";

    // The hover action is worked out when the mouse moves, so each change of Shift or of the
    // animal is followed by another move to the same point.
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
    // The time since the last release is set by hand. The values used bracket the limit: a click
    // at 0.2 s is swallowed and one at 0.3 s counts.
    logic->input.timeSinceLeftRelease = 1.0f;
    release(5 * 32, 10 * 32);
    ASSERT_EQ(logic->pendingMove.object, member);
    EXPECT_EQ(logic->pendingMove.toX, 5);
    // Emptied so that a null object after the next click proves that no new walk was ordered,
    // rather than showing the first one again.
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
    // At scale 2 a tile covers 64 window pixels, and the 33 pixel scroll puts a tile border
    // between window x 30 and 31.
    game.viewport->scale = 2;
    game.viewport->setPosition(33.0f, 0.0f);
    offer({ACTION_MOVE}, -1);
    logic->tools.activeType = 1; // the axe
    // Window x 31 lies at map pixel (31 + 33) / 2 = 32: the first column of tile 1.
    release(31, 2 * 64 + 10);
    // Without this the second release would fall within the double-click time and the tool would
    // not be used.
    logic->input.timeSinceLeftRelease = 1.0f;
    // One pixel further left gives (30 + 33) / 2 = 31.5, still column 0. The row is (2 * 64 + 10)
    // / 2 = 69, and 69 / 32 gives 2.
    release(30, 2 * 64 + 10);
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"tool 1 (1,2)", "tool 1 (0,2)"}));
    EXPECT_EQ(logic->tools.activeType, 1) << "no action selected: the tool stays in hand";

    logic->input.timeSinceLeftRelease = 1.0f;
    // The earlier clicks had index -1, so no action followed the tool. With an action selected the
    // same kind of click also ends the tool mode.
    logic->selectedActionIndex = 0;
    release(31, 10);
    EXPECT_EQ(logic->tools.activeType, 0) << "an action ran: the tool mode ends";
}

TEST_F(Input, ARightClickInToolModeSelectsTheFirstActionInsteadOfTheMenu) {
    offer({ACTION_MOVE}, -1);
    logic->tools.activeType = 6;
    release(100, 100, sf::Mouse::Right);
    EXPECT_EQ(logic->tools.activeType, 0);
    EXPECT_EQ(logic->calls, std::vector<std::string>{"selectAction 0"});
    logic->calls.clear();
    game.viewport->userControllable = false;
    // The first click already put the tool away, so it is taken up again; otherwise the check
    // below could not tell a refused click from an accepted one.
    logic->tools.activeType = 6;
    release(100, 100, sf::Mouse::Right);
    EXPECT_EQ(logic->tools.activeType, 6) << "a script holds the camera";
}

// --- Leaving a campsite or a ship.

TEST_F(Input, LeavingACampsiteCostsAMoveOnlyToTheRightOrDown) {
    // dx and dy are the step away from the camp at (10, 10), moves is what the member has
    // beforehand. Left and up succeed with 0 moves. Down-left starts with 1 and ends with 0, so a
    // step down on either diagonal side is paid for, and the member faces down rather than left.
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
        // A known facing before each row: the refused step must leave it as it is, while the left,
        // up and right rows must change it.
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
        // The refused row leaves the member in a camp that is about to be deleted, so the id is
        // dropped first. Both lists are emptied as well, so that the next row's camp stands alone
        // and no list keeps a pointer to a deleted object.
        member->params->campID = -1;
        world->visibleStaticObjects.clear();
        for (MapObject* object : world->staticObjects) delete object;
        world->staticObjects.clear();
    }
}

TEST_F(Input, LeavingAShipIsRefusedOntoWaterOutsideWinterFarTilesAndObjects) {
    Ship* ship = addShip(30, 10); // the first water column, beside the shore at x 29
    // Each refused row breaks one rule and keeps the others: the ship lies at (30, 10), so x 29
    // and 31 are one step away and 28 is two. The water tile (31, 10) appears twice with nothing
    // but the season changed.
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
        // Written in every row, with 0 where there is no tree, so that the obstacle does not stay
        // on the map for the row after it.
        map->getTile(29, 11)->flags = c.obstacle ? TILE_OBSTACLE : 0;
        // Starts the ship moving, so the member is refused because of the ship and not because of
        // the tile, which the first row shows to be a good one.
        if (c.sailing) ship->stepTo(30, 11, 1);
        testing::internal::CaptureStdout();
        logic->leaveContainerTo(c.x, c.y, 2);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(member->params->vesselID == -1, c.ashore) << c.name;
        EXPECT_EQ(member->action.actionState, ACTION_IDLE) << c.name << ": the state ends either way";
        if (c.ashore) EXPECT_EQ(tileOf(*member), sf::Vector2i(c.x, c.y)) << c.name;
        // Only a refusal because of the target tile prints the line. A ship under way refuses
        // without it, and a successful landing prints none either.
        const bool refusedByRule = !c.ashore && !c.sailing;
        EXPECT_EQ(out.find("Can NOT go there\n") != std::string::npos, refusedByRule) << c.name << ": " << out;
        // Undoes what the row may have left: a ship on its way to (30, 11), and a member still
        // aboard after a refusal, who has to be off before the next embark.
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
    // Unlike the refusals in the two tests above, this one keeps ACTION_RESTING, so the member
    // goes on resting in the camp.
    EXPECT_EQ(member->params->campID, 700);
    EXPECT_EQ(member->action.actionState, ACTION_RESTING);
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0].first, translate("tut_rest_more"));
}

TEST_F(Input, ALeftClickCarriesOutTheSelectedAction) {
    Ship* ship = addShip(30, 10);
    auto* camp = addCamp(12, 10);
    camp->onScreen = 1;
    // mover is the object the pending move must name: the member on foot, the ship when sailing,
    // null when the click orders no move. calls lists the orders that go through the logic
    // instead, and leftCamp says whether the click took the member out of the camp.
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
        // The row writes campID directly instead of calling enter, so the camp's own list of
        // members is made to agree with it.
        if (c.camp != -1) camp->members = {member->id};
        offer({c.action}, 0);
        logic->input.timeSinceLeftRelease = 1.0f;
        // Half a tile is added to aim at the middle: tile (5, 10) gives pixel (176, 336).
        release(c.x * 32 + 16, c.y * 32 + 16);
        EXPECT_EQ(logic->pendingMove.object, c.mover) << c.name;
        if (c.mover) EXPECT_EQ(sf::Vector2i(logic->pendingMove.toX, logic->pendingMove.toY), sf::Vector2i(c.x, c.y)) << c.name;
        EXPECT_EQ(logic->calls, c.calls) << c.name;
        // True only for a member that the row had put into the camp and that is outside now; rows
        // that start without a camp give false.
        EXPECT_EQ(member->params->campID == -1 && c.camp != -1, c.leftCamp) << c.name;
    }
}

TEST_F(Input, ALeftClickWithWidgetsPinnedOnlyClosesThem) {
    offer({ACTION_MOVE}, 0);
    // The test does not delete the widget after pinning it. ACTION_MOVE is selected, so the same
    // click would start a walk if closing the widgets did not use it up.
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
    // 336 is 10 * 32 + 16, the middle of the member's tile. Taking off 320 and 240 gives the top
    // left corner (16, 96) of a view with the member at its centre.
    EXPECT_EQ(game.viewport->target, sf::Vector2f(336.0f - 320.0f, 336.0f - 240.0f));
}

} // namespace inputtest
} // namespace
