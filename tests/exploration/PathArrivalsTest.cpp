// What a walker's step does (cave steps, tips, an engaged animal's pacing) and what each
// arrival does when its path ends (water, camps, work, the rope).
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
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
#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/ActionStates.h"
#include "exploration/rules/PathArrivals.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Rope.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {
namespace arrivaltest {

using localmaptest::RecordingLogic;
using localmaptest::TransitionGui;
using Arrivals = localmaptest::RecordingLocalMap;

// --- Steps.

TEST_F(Arrivals, CaveStepsGiveAFlagEveryThresholdByDifficultyUpToTen) {
    for (const auto& [difficulty, threshold] : {std::pair{0, 7}, std::pair{2, 15}}) {
        game.difficulty = uint8_t(difficulty);
        member->params->flagProgress = 0;
        member->params->markersCount = 0;
        member->layer = LAYER_CAVE;
        for (int i = 0; i < threshold - 1; ++i) logic->pathStep(member, 320, 320, 352, 320);
        EXPECT_EQ(member->params->markersCount, 0) << difficulty;
        logic->pathStep(member, 320, 320, 352, 320);
        EXPECT_EQ(member->params->markersCount, 1) << difficulty;
        EXPECT_EQ(member->params->flagProgress, 0) << difficulty;
    }
    member->params->markersCount = 10;
    for (int i = 0; i < 15; ++i) logic->pathStep(member, 320, 320, 352, 320);
    EXPECT_EQ(member->params->markersCount, 10) << "the flags stop at 10";
    member->layer = LAYER_SURFACE;
    member->params->flagProgress = 0;
    logic->pathStep(member, 320, 320, 352, 320);
    EXPECT_EQ(member->params->flagProgress, 0) << "steps on the surface never count";
}

TEST_F(Arrivals, TheOutOfMovesTipsShowOncePerGame) {
    member->movesLeft = 0;
    logic->pathStep(member, 320, 320, 352, 320);
    logic->pathStep(member, 352, 320, 384, 320);
    Ship* ship = new Ship(800);
    ship->game = &game;
    game.party->vessels.push_back(ship);
    place(ship, 40, 10);
    ship->movesLeft = 0;
    logic->pathStep(ship, 40 * 32, 320, 41 * 32, 320);
    logic->pathStep(ship, 41 * 32, 320, 42 * 32, 320);
    ASSERT_EQ(messages->messages.size(), 2u);
    EXPECT_EQ(messages->messages[0].first, translate("out_of_moves_tip"));
    EXPECT_EQ(messages->messages[1].first, translate("out_of_moves_brig_tip"));
    EXPECT_EQ(game.tipFlags, 0x200 | 0x20);
}

TEST_F(Arrivals, AnEngagedAnimalStopsAfterOneStepWaitsAndBreaksOffBelowTenHealth) {
    auto* bear = new Animal(ANIMAL_BEAR);
    bear->game = &game;
    bear->id = 501;
    place(bear, 15, 10);
    world->queueAnimal(bear);
    world->allSectorsLoaded();
    bear->stateWords[stateword::kCombat] = COMBAT_ENGAGED;
    bear->addOpponent(member);
    bear->target = member;
    member->addOpponent(bear);
    member->stateWords[stateword::kCombat] = COMBAT_ENGAGED | COMBAT_ACTED;
    bear->health = 50.0f;
    bear->stepTo(14, 10, 1);
    bear->stepTo(13, 10, 1);
    bear->stepTo(12, 10, 1);
    logic->pathStep(bear, 15 * 32, 320, 14 * 32, 320);
    EXPECT_TRUE(bear->stateWords[stateword::kCombat] & COMBAT_ACTED) << "it waits for its combat turn";
    EXPECT_FALSE(member->stateWords[stateword::kCombat] & COMBAT_ACTED) << "its opponent acts again";
    EXPECT_LE(bear->path.size() - size_t(bear->pathIndex), 1u) << "it stops after the step under way";

    bear->stateWords[stateword::kCombat] = COMBAT_ENGAGED;
    bear->health = 9.0f;
    logic->pathStep(bear, 14 * 32, 320, 13 * 32, 320);
    EXPECT_EQ(bear->target, nullptr) << "below 10 health it breaks off";
}

// --- Arrivals.

TEST_F(Arrivals, WaterWorkAndCampsOnArrival) {
    member->inventory->addItem(createInventoryItem(ITEM_TYPE_FLASK, 0, 0, 3.0, 100.0));
    member->params->water = 10.0;
    logic->pathEnded(member, ARRIVE_DRINK, -1);
    EXPECT_EQ(member->params->water, 100.0);
    logic->pathEnded(member, ARRIVE_FILL_FLASK, -1);
    EXPECT_EQ(member->inventory->getItemOfType(ITEM_TYPE_FLASK)->param3, 24.0f) << "24 whatever it held";

    member->action.actionProgress = 3.0;
    logic->pathEnded(member, ARRIVE_START_ACTION_STATE, ACTION_FISHING);
    EXPECT_EQ(member->action.actionState, ACTION_FISHING);
    EXPECT_EQ(member->action.actionProgress, 0.0);

    // No campsite with the id: one is made on the member's tile and the member is in it, with
    // its tent stored under its whole id.
    member->id = 70000;
    member->inventory->addItem(createInventoryItem(ITEM_TYPE_TENT, 0, 0, 1.0, 100.0));
    testing::internal::CaptureStdout();
    logic->pathEnded(member, ARRIVE_ENTER_CAMP, 12345);
    testing::internal::GetCapturedStdout();
    auto* camp = dynamic_cast<Camp*>(world->staticObjectForID(member->params->campID, false));
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(tileOf(*camp), sf::Vector2i(10, 10));
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    ASSERT_NE(camp->inventory.getItemOfType(ITEM_TYPE_TENT), nullptr);
    EXPECT_EQ(camp->inventory.getItemOfType(ITEM_TYPE_TENT)->ownerId, 70000);
    EXPECT_EQ(camp->members, std::vector<int32_t>{70000}) << "entered once";
}

TEST_F(Arrivals, ARopeIsLoweredAfterAWalkOnlyOneLevelDown) {
    game.pathFinder->build({map.get()});
    map->getTile(10, 10)->height = 2;
    map->getTile(11, 10)->height = 1;
    map->getTile(10, 11)->height = 0;
    member->inventory->addItem(createInventoryItem(8, 0, 0, 1.0, 100.0));
    const int width = int(world->width);
    // Two levels down: nothing changes, the rope stays.
    logic->pathEnded(member, ARRIVE_LOWER_ROPE, 10 + 11 * width);
    EXPECT_NE(member->inventory->getItemOfType(8), nullptr);
    const size_t objects = world->staticObjects.size();
    // After a walk: the stop has cleared the member's stored target; the one handed over counts.
    member->stepTo(11, 10, 1);
    member->setArrivalAction(ARRIVE_LOWER_ROPE, 11 + 10 * width, false);
    member->stopMoving(true);
    logic->pathEnded(member, ARRIVE_LOWER_ROPE, 11 + 10 * width);
    EXPECT_EQ(member->inventory->getItemOfType(8), nullptr) << "the rope left the pack";
    ASSERT_EQ(world->staticObjects.size(), objects + 1);
    const MapObject* rope = world->staticObjects.back();
    EXPECT_EQ(rope->kind, OBJECT_PLAIN);
    EXPECT_EQ(rope->stateWords[0], 40);
    EXPECT_EQ(member->action.actionTarget, -1);
}

TEST_F(Arrivals, ClimbingSwimmingBoardingTheTempleAndTheFlag) {
    const int width = int(world->width);
    // A climb on land: halfway toward the tile the climb was ordered to, which is kept.
    logic->pathEnded(member, ARRIVE_CLIMB, 11 + 9 * width);
    EXPECT_EQ(sf::Vector2f(member->x, member->y), sf::Vector2f(10 * 32 + 32, 9 * 32 + 32));
    EXPECT_EQ(logic->arrivals.climbTarget, sf::Vector2i(11, 9));
    EXPECT_EQ(member->action.actionState, ACTION_CLIMBING);
    EXPECT_EQ(member->action.actionTarget, 11 + 9 * width);
    EXPECT_EQ(member->returnTile, 10 + 10 * width) << "the tile to return to";

    // Into the water from the ship, then out of it onto the shore.
    member->action.actionState = ACTION_IDLE;
    place(member, 30, 10);
    Ship* ship = new Ship(800);
    ship->game = &game;
    place(ship, 30, 10);
    game.party->vessels.push_back(ship);
    logic->registry.activeObjects.push_back(ship);
    ship->embark(member);
    logic->pathEnded(member, ARRIVE_SWIM, 31 + 10 * width);
    EXPECT_EQ(member->params->vesselID, -1);
    EXPECT_TRUE(member->swimming);
    EXPECT_EQ(tileOf(*member), sf::Vector2i(31, 10));
    logic->pathEnded(member, ARRIVE_CLIMB, 29 + 10 * width);
    EXPECT_FALSE(member->swimming);
    EXPECT_EQ(sf::Vector2f(member->x, member->y), sf::Vector2f(29 * 32 + 16, 10 * 32 + 16));

    // Boarding.
    member->action.actionState = ACTION_RESTING;
    logic->pathEnded(member, ARRIVE_BOARD_SHIP, 800);
    EXPECT_EQ(member->params->vesselID, 800);
    EXPECT_EQ(member->action.actionState, ACTION_IDLE);
    ship->disembark(member);

    // The temple: the member stands on the temple's object and searches from turn 0.
    place(member, 12, 12);
    auto* temple = new MapObject(nullptr, OBJECT_TEMPLE);
    place(temple, 13, 12);
    map->getTile(13, 12)->objects[LAYER_SURFACE] = temple;
    logic->pathEnded(member, ARRIVE_SEARCH_TEMPLE, 13 + 12 * width);
    EXPECT_EQ(sf::Vector2f(member->x, member->y), sf::Vector2f(temple->x, temple->y));
    EXPECT_EQ(member->action.actionState, ACTION_SEARCHING_TEMPLE);
    EXPECT_EQ(member->action.actionTarget, 0);
    EXPECT_EQ(member->action.actionParameter, 13 + 12 * width);
    EXPECT_EQ(member->returnTile, 12 + 12 * width) << "the tile to return to";

    // A flag is picked up: queued for removal, one more to place.
    auto* flag = new MapObject(nullptr, OBJECT_PLAIN);
    flag->id = 900;
    world->staticObjects.push_back(flag);
    member->params->markersCount = 2;
    logic->pathEnded(member, ARRIVE_PICK_UP_FLAG, 900);
    EXPECT_EQ(logic->registry.removalQueue, std::vector<MapObject*>{flag});
    EXPECT_EQ(member->params->markersCount, 3);
}

// The arrival alone tells where the member goes back to: a stopped climb or temple search ends
// on the tile the walk ended on, never at the map's corner.
TEST_F(Arrivals, StoppingAClimbOrATempleSearchGoesBackToTheTileItBeganOn) {
    const int width = int(world->width);
    auto* temple = new MapObject(nullptr, OBJECT_TEMPLE);
    place(temple, 13, 12);
    map->getTile(13, 12)->objects[LAYER_SURFACE] = temple;
    struct Case {
        const char* what;
        int arrival;
        int32_t target;
    };
    const Case cases[] = {
        {"a climb", ARRIVE_CLIMB, 12 + 11 * width},
        {"a temple search", ARRIVE_SEARCH_TEMPLE, 13 + 12 * width},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        member->stopMoving(true);
        member->action = CharacterAction();
        member->returnTile = 0;
        place(member, 12, 12);
        logic->pathEnded(member, c.arrival, c.target);
        ASSERT_NE(member->action.actionState, ACTION_IDLE);

        logic->actionStates.stopActionState(*logic, member);
        EXPECT_EQ(member->action.actionState, ACTION_IDLE);
        // A climber is set down there at once; a searcher walks out onto it.
        const sf::Vector2i back = member->path.empty() ? tileOf(*member) : member->path.back();
        EXPECT_EQ(back, sf::Vector2i(12, 12));
    }
}

TEST_F(Arrivals, ACaveOpeningClosesTheBarsTowardItsTile) {
    game.viewport->scale = 2;
    game.viewport->setPosition(64.0f, 0.0f);
    game.gui->screenSizeWithoutWindow = sf::Vector2u(640, 480);
    logic->pathEnded(member, int(hash("enterCave")), 10 + 5 * int(world->width));
    ASSERT_EQ(transitions->transitions.size(), 1u);
    const auto& t = transitions->transitions[0];
    EXPECT_EQ(t.type, 4);
    EXPECT_EQ(t.callbackId, 12);
    EXPECT_FLOAT_EQ(t.x, (336.0f * 2 - 64.0f) / 640.0f);
    EXPECT_FLOAT_EQ(t.y, (176.0f * 2) / 480.0f);
}

// The animals fighting a member take one combat turn after its arrival with moves left only
// when it made or entered a camp (a new camp is entered directly: the common end runs once),
// boarded or jumped into the water; work started on arrival gives them none.
TEST_F(Arrivals, OneCombatTurnAfterAMadeCampOrAJumpIntoTheWater) {
    auto* bear = new Animal(ANIMAL_BEAR);
    bear->game = &game;
    bear->id = 501;
    place(bear, 13, 10);
    world->queueAnimal(bear);
    world->allSectorsLoaded();
    const int width = int(world->width);
    const struct {
        const char* what;
        int arrival;
        int32_t target;
        int turns;
    } cases[] = {
        {"a camp made", ARRIVE_ENTER_CAMP, -1, 1},
        {"work started", ARRIVE_START_ACTION_STATE, ACTION_FISHING, 0},
        {"a jump into the water", ARRIVE_SWIM, 31 + 10 * width, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        member->params->campID = -1;
        member->swimming = 0;
        member->action = CharacterAction();
        place(member, 10, 10);
        member->movesLeft = 2;
        bear->stateWords[stateword::kCombat] = COMBAT_ENGAGED | COMBAT_ACTED;
        bear->setChaseTime(60.0f);
        bear->target = member;
        logic->calls.clear();
        testing::internal::CaptureStdout();
        logic->pathEnded(member, c.arrival, c.target);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(logic->calls.begin(), logic->calls.end(), "engage 100"), c.turns);
        if (c.arrival == ARRIVE_ENTER_CAMP) EXPECT_NE(member->params->campID, -1);
    }
}

// A rope read back from a save shows the view it was lowered with, at the same place: for each
// direction of the lower tile, the world's objects written and read back into another world
// draw the rope exactly as it was drawn before (the whole image would draw other pixels).
TEST_F(Arrivals, ALoweredRopeReadBackFromASaveDrawsTheSameView) {
    SpriteManager sprites(nullptr);
    game.spriteManager = &sprites;
    sf::Image blank;
    blank.create(1, 1, sf::Color::White);
    for (int i = 0; i < MAP_IMAGE_ROPES; ++i) ASSERT_NE(sprites.addSprite(blank, SPRITES_MAP), nullptr);
    // Each diagonal of the rope image in its own grey, so that every part of it looks different.
    const sf::Color greys[] = {{255, 255, 255}, {128, 128, 128}, {64, 64, 64}, {0, 0, 0}};
    sf::Image sheet;
    sheet.create(36, 18);
    for (unsigned y = 0; y < 18; ++y)
        for (unsigned x = 0; x < 36; ++x) sheet.setPixel(x, y, greys[(x + 2 * y) % 4]);
    SpriteRecord* ropes = sprites.addSprite(sheet, SPRITES_MAP);
    ASSERT_TRUE(ropes && ropes->index == MAP_IMAGE_ROPES);

    testsupport::TempDir dir;
    world->scratchFolder = dir.path().string() + "/";
    game.pathFinder->build({map.get()});
    const int width = int(world->width);
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(96, 96));
    // The member's tile centre in the canvas's middle, through the batch the map draws with.
    auto drawn = [&](MapObject& rope) {
        canvas.clear(sf::Color::Red);
        {
            SpriteBatch batch(canvas, &sprites, nullptr);
            EXPECT_TRUE(rope.addToBatch(batch, 1.0f, 10 * 32 + 16 - 48, 10 * 32 + 16 - 48));
        }
        canvas.display();
        return canvas.getTexture().copyToImage();
    };
    auto samePixels = [](const sf::Image& a, const sf::Image& b) {
        return a.getSize() == b.getSize() &&
               std::equal(a.getPixelsPtr(), a.getPixelsPtr() + 4 * a.getSize().x * a.getSize().y, b.getPixelsPtr());
    };
    sf::Image red;
    red.create(96, 96, sf::Color::Red);
    const struct {
        const char* name;
        int x, y;
    } lowerTiles[] = {{"right", 11, 10}, {"left", 9, 10}, {"above", 10, 9}, {"below", 10, 11}};
    for (const auto& lower : lowerTiles) {
        for (const auto& other : lowerTiles) map->getTile(other.x, other.y)->height = 2;
        map->getTile(10, 10)->height = 2;
        map->getTile(lower.x, lower.y)->height = 1;
        member->inventory->addItem(createInventoryItem(8, 0, 0, 1.0, 100.0));
        const size_t objects = world->staticObjects.size();
        logic->pathEnded(member, ARRIVE_LOWER_ROPE, lower.x + lower.y * width);
        ASSERT_EQ(world->staticObjects.size(), objects + 1) << lower.name;
        const sf::Image before = drawn(*world->staticObjects.back());
        ASSERT_FALSE(samePixels(before, red)) << lower.name << ": the rope draws nothing";

        ASSERT_TRUE(world->writeStaticObjects()) << lower.name;
        WorldInstance back(&game);
        back.scratchFolder = world->scratchFolder;
        back.setWorldSize(world->width, world->height);
        back.staticObjectCount = world->staticObjectCount; // as the world section reads it
        ASSERT_TRUE(back.readStaticObjects()) << lower.name;
        ASSERT_EQ(back.staticObjects.size(), objects + 1) << lower.name;
        EXPECT_TRUE(samePixels(drawn(*back.staticObjects.back()), before)) << lower.name;
    }
    game.spriteManager = nullptr;
}

// Each direction of the lower tile hangs its own view of the rope image at its own place.
TEST(RopeView, EachDirectionHasItsRectangleAndPlace) {
    const struct {
        const char* name;
        int dx, dy;
        RopeView want;
    } cases[] = {
        {"right", 1, 0, {10, 0, 13, 18, 13.0f, 7.0f}},
        {"left", -1, 0, {23, 0, 13, 18, -1.0f, 7.0f}},
        {"above", 0, -1, {5, 0, 4, 18, 8.0f, -5.0f}},
        {"below", 0, 1, {0, 0, 6, 18, 8.0f, 15.0f}},
    };
    for (const auto& c : cases) {
        const RopeView v = ropeViewToward(c.dx, c.dy);
        EXPECT_EQ(std::vector<int>({v.left, v.top, v.width, v.height}),
                  std::vector<int>({c.want.left, c.want.top, c.want.width, c.want.height})) << c.name;
        EXPECT_EQ(sf::Vector2f(v.offsetX, v.offsetY), sf::Vector2f(c.want.offsetX, c.want.offsetY)) << c.name;
    }
}

} // namespace arrivaltest
} // namespace
