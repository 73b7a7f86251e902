// The fixture island's save (written by make_island through the game's own world files,
// goIntoExplorationMode and saveGame) loaded back through loadGame as the title screen's
// "Load game" does: the game is on the local map with its members standing on land, and the
// sectors around the view load from the saved images into sea, shore and trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <thread>
#include <string>

#include "HeadlessGame.h"
#include "IslandFixture.h"
#include "IslandSaveFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/SaveGames.h"
#include "exploration/Logic.h"
#include "exploration/rules/Animals.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/view/Sight.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/view/MapMemory.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "ui/GUI.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"
#include "world/sectors/SectorTileBuilder.h"

using namespace game;
using testsupport::captureStdout;
namespace fs = std::filesystem;
namespace island = testsupport::island;

namespace {

class IslandSave : public testsupport::IslandSaveTest {
protected:
    void SetUp() override {
        IslandSaveTest::SetUp();
        copySave(island::kSaveName, DERORARIV_ISLAND_SAVE);
    }

    // The sectors around the view's centre, as the controller's streaming of the view asks
    // for them.
    bool loadSectorsAroundView() {
        const int s = std::max(1, g.viewport->scale);
        const int cx = (g.viewport->view.left + g.viewport->view.width / 2) / s / 32;
        const int cy = (g.viewport->view.top + g.viewport->view.height / 2) / s / 32;
        return loadSectorsAround(cx, cy);
    }
};

} // namespace

TEST_F(IslandSave, LoadsOntoTheLocalMapWithTheMembersAshore) {
    ASSERT_TRUE(load()) << output;
    EXPECT_EQ(g.state, STATE_EXPLORATION);
    EXPECT_EQ(g.world->width, island::kWorldTiles);
    EXPECT_EQ(g.world->height, island::kWorldTiles);
    EXPECT_EQ(g.world->mapDrawDelegate, static_cast<MapDrawDelegate*>(g.logic));

    ASSERT_EQ(g.party->members.size(), std::size(island::kMembers));
    EXPECT_EQ(g.party->selected, 0);
    for (size_t i = 0; i < g.party->members.size(); ++i) {
        const Player& member = *g.party->members[i];
        EXPECT_EQ(int(member.x) / 32, island::kMembers[i].x) << i;
        EXPECT_EQ(int(member.y) / 32, island::kMembers[i].y) << i;
        EXPECT_TRUE(island::isLand(int(member.x) / 32, int(member.y) / 32)) << i;
    }

    // The view is on the selected member: the island's middle is in sight.
    const int s = std::max(1, g.viewport->scale);
    const sf::IntRect& view = g.viewport->view;
    const int memberX = int(g.party->members[0]->x) * s, memberY = int(g.party->members[0]->y) * s;
    EXPECT_TRUE(view.contains(memberX, memberY)) << view.left << "," << view.top << " " << view.width << "x"
                                                  << view.height;
}

TEST_F(IslandSave, TheVillageInViewIsAnnouncedOnceWhenItsTileIsLit) {
    ASSERT_TRUE(load()) << output;
    ASSERT_TRUE(loadSectorsAroundView());
    // The frame reads the UI scale the view was laid out with.
    setScaleFactor(std::max(1, g.viewport->scale));
    captureStdout([&] { g.world->update(); });
    setScaleFactor(2);
    SMapTile* tile = g.world->getTile(island::kVillage.x, island::kVillage.y);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->objects[LAYER_SURFACE], nullptr);
    EXPECT_EQ(+tile->objects[LAYER_SURFACE]->kind, +OBJECT_VILLAGE);
    EXPECT_EQ(tile->objects[LAYER_SURFACE]->stateWords[stateword::kSightState] & SIGHT_DISCOVERED, 0);
    EXPECT_TRUE(tile->flags & TILE_EXPLORED);
    EXPECT_NE(std::find(g.world->visibleTiles.begin(), g.world->visibleTiles.end(), tile), g.world->visibleTiles.end())
        << "the village lies in the first view";

    // Out of sight: the frame's pass hides every tile in view until someone lights it.
    std::string frames = captureStdout([&] { g.world->drawSurface(); });
    EXPECT_EQ(testsupport::linesContaining(frames, "Discovered a "), 0);
    // Lit: announced on this frame and on no later one.
    for (int frame = 0; frame < 3; ++frame) {
        tile->flags &= uint16_t(~TILE_HIDDEN);
        frames += captureStdout([&] { g.world->drawSurface(); });
    }
    EXPECT_EQ(testsupport::linesContaining(frames, "Discovered a village at tile (121, 128)"), 1) << frames;
    EXPECT_EQ(g.statistics.var1[0], 1);
    EXPECT_EQ(g.gui->notifications.size(), 1u);
}

TEST_F(IslandSave, TheSectorsUnderTheViewLoadIntoSeaShoreAndTrees) {
    ASSERT_TRUE(load()) << output;
    ASSERT_TRUE(loadSectorsAroundView());

    // The members' tiles are bare land, known from the selected member's memory, as is the
    // shore; the open sea far out is not.
    for (const island::Spot& spot : island::kMembers) {
        const SMapTile* tile = g.world->getTile(spot.x, spot.y);
        ASSERT_NE(tile, nullptr) << spot.x << "," << spot.y;
        EXPECT_TRUE(tile->land) << spot.x << "," << spot.y;
        EXPECT_FALSE(tile->flags & TILE_OBSTACLE) << spot.x << "," << spot.y;
        EXPECT_TRUE(tile->flags & TILE_EXPLORED) << spot.x << "," << spot.y;
    }
    const SMapTile* shore = g.world->getTile(island::kCentre + island::kRadius + 2, island::kCentre);
    ASSERT_NE(shore, nullptr);
    EXPECT_TRUE(shore->flags & TILE_EXPLORED);

    // A row across the island from sea to sea, through all four sectors' images: each tile is
    // what the island's shape says, and a tree stands exactly where its pattern puts one.
    int land = 0, trees = 0;
    for (int y : {island::kCentre - 4, island::kCentre + 5})
        for (int x = island::kCentre - island::kRadius - 3; x <= island::kCentre + island::kRadius + 3; ++x) {
            const SMapTile* tile = g.world->getTile(x, y);
            ASSERT_NE(tile, nullptr) << x << "," << y;
            EXPECT_EQ(bool(tile->land), island::isLand(x, y)) << x << "," << y;
            const bool tree = island::treeSize(x, y) > 0;
            EXPECT_EQ(bool(tile->flags & TILE_OBSTACLE) && tile->objects[LAYER_SURFACE] != nullptr && tree, tree)
                << x << "," << y;
            land += tile->land;
            trees += tree;
        }
    EXPECT_GT(land, 0);
    EXPECT_GT(trees, 0);

    // Open sea at the world's corners.
    const SMapTile* corner = g.world->getTile(5, 5);
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(corner->land);
    EXPECT_FALSE(corner->flags & TILE_EXPLORED);
}

// The second save of the fixture tool: the first member stands in the cave beneath the
// clearing. Loading it puts the world on the cave level with the cave palette, and the
// sectors bring their cave floor along.
TEST_F(IslandSave, TheCaveSaveLoadsIntoTheCave) {
    ASSERT_NO_FATAL_FAILURE(copySave(island::kCaveSaveName, DERORARIV_ISLAND_CAVE_SAVE));
    ASSERT_TRUE(load(island::kCaveSaveName)) << output;
    EXPECT_EQ(g.state, STATE_EXPLORATION);
    EXPECT_EQ(g.world->level, LEVEL_CAVE);
    EXPECT_EQ(g.spriteManager->currentPalette(), 6);
    ASSERT_EQ(g.party->members.size(), std::size(island::kMembers));
    const Player& below = *g.party->members[0];
    EXPECT_EQ(g.party->getSelectedPlayer(), &below);
    EXPECT_EQ(below.layer, LAYER_CAVE);
    EXPECT_TRUE(below.params->flags & MEMBER_IN_CAVE);
    EXPECT_EQ(g.party->members[1]->layer, LAYER_SURFACE);

    ASSERT_TRUE(loadSectorsAroundView());
    const SMapTile* floor = g.world->getTile(int(below.x) / 32, int(below.y) / 32);
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->flags & TILE_CAVE_FLOOR);
    EXPECT_TRUE(floor->land);
    const SMapTile* outside = g.world->getTile(island::kCentre + island::kClearing + 2, island::kCentre);
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(outside->flags & TILE_CAVE_FLOOR);
}

// The member in the cave walks its floor frame by frame, as the game runs it: every frame the
// view's pass hides the tiles in view before the members move, and lights them again after.
// Each step offers the dim floor around the member's new tile to the spiders, so a few walks
// back and forth bring some out.
TEST_F(IslandSave, AMemberWalkingTheCaveFloorMeetsSpiders) {
    ASSERT_NO_FATAL_FAILURE(copySave(island::kCaveSaveName, DERORARIV_ISLAND_CAVE_SAVE));
    // The view's pass reads the UI scale: the view is laid out at the same one.
    g.viewport->scale = scaleFactor();
    ASSERT_TRUE(load(island::kCaveSaveName)) << output;
    ASSERT_TRUE(loadSectorsAroundView());
    ASSERT_NE(g.pathFinder, nullptr);
    g.pathFinder->finishBackgroundBuilds();
    Player& member = *g.party->getSelectedPlayer();
    const sf::Vector2i start = tileOfObject(member);
    g.frameTime = 1.0f / 30.0f;
    std::srand(7);
    int steps = 0;
    output = captureStdout([&] {
        for (int walk = 0; walk < 6; ++walk) {
            const sf::Vector2i to = walk % 2 == 0 ? start + sf::Vector2i(3, 1) : start;
            member.movesLeft = member.maxMoves;
            g.logic->movement.orderMove(*g.logic, to.x, to.y, false, nullptr, 0);
            for (int frame = 0; frame < 900; ++frame) {
                g.logic->update();
                if (!g.logic->pendingMove.object && member.path.empty() && !member.stepping) break;
            }
            if (tileOfObject(member) == to) steps += 3;
        }
    });
    ASSERT_EQ(steps, 18) << "the member did not walk the cave floor: " << output;
    EXPECT_FALSE(g.logic->sight.caveSpiders.empty());
    for (const MapObject* spider : g.logic->sight.caveSpiders) {
        const SMapTile* under = g.world->getTile(int(spider->x) / 32, int(spider->y) / 32);
        ASSERT_NE(under, nullptr);
        EXPECT_TRUE(under->flags & TILE_CAVE_FLOOR);
        EXPECT_EQ(spider->layer, LAYER_CAVE);
    }
}

// The fish save's felled tree lies as the axe leaves a tree, its tile passable: the member
// beside it steps onto it with the keypad and walks onto it by a walk order, where its wood
// can be taken.
TEST_F(IslandSave, TheFishSavesFelledTreeCanBeWalkedOnto) {
    ASSERT_NO_FATAL_FAILURE(copySave(island::kFishSaveName, DERORARIV_ISLAND_FISH_SAVE));
    ASSERT_TRUE(load(island::kFishSaveName)) << output;
    ASSERT_TRUE(loadSectorsAroundView());
    g.pathFinder->finishBackgroundBuilds();
    const SMapTile* tile = g.world->getTile(island::kFishTree.x, island::kFishTree.y);
    ASSERT_NE(tile, nullptr);
    const MapObject* tree = tile->objects[LAYER_SURFACE];
    ASSERT_TRUE(tree && tree->kind == OBJECT_TREE);
    EXPECT_EQ(tree->stateWords[stateword::kTreeStock], -1) << "felled";
    EXPECT_FALSE(tile->flags & TILE_OBSTACLE);

    Player& member = *g.party->getSelectedPlayer();
    const sf::Vector2i home(island::kFishMember.x, island::kFishMember.y);
    const sf::Vector2i onto(island::kFishTree.x, island::kFishTree.y);
    ASSERT_EQ(tileOfObject(member), home);
    g.frameTime = 1.0f / 30.0f;
    auto walkUntilStill = [&] {
        output = captureStdout([&] {
            for (int frame = 0; frame < 900; ++frame) {
                g.logic->update();
                if (!g.logic->pendingMove.object && member.path.empty() && !member.stepping) break;
            }
        });
    };
    const struct {
        const char* how;
        std::function<void()> order;
        sf::Vector2i to;
    } walks[] = {
        {"keypad 6", [&] { g.logic->movement.stepSelected(*g.logic, 5); }, onto},
        {"keypad 4", [&] { g.logic->movement.stepSelected(*g.logic, 3); }, home},
        {"a walk order", [&] { g.logic->movement.orderMove(*g.logic, onto.x, onto.y, false, nullptr, 0); }, onto},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.how);
        member.movesLeft = member.maxMoves;
        walk.order();
        walkUntilStill();
        EXPECT_EQ(tileOfObject(member), walk.to) << output;
    }
}

// Animals are not saved: the sectors spawn them from their images as they load. Only the bear
// save brings one, and its pixel does not leak into the saves the fixture tool makes after it.
TEST_F(IslandSave, OnlyTheBearSaveBringsAnAnimalAlong) {
    const struct {
        const char* name;
        const char* archive;
        int animals;
    } saves[] = {{island::kSaveName, DERORARIV_ISLAND_SAVE, 0},
                 {island::kBearSaveName, DERORARIV_ISLAND_BEAR_SAVE, 1},
                 {island::kCaveSaveName, DERORARIV_ISLAND_CAVE_SAVE, 0}};
    for (const auto& save : saves) {
        ASSERT_NO_FATAL_FAILURE(copySave(save.name, save.archive));
        ASSERT_TRUE(load(save.name)) << output;
        ASSERT_TRUE(loadSectorsAroundView()) << save.name;
        EXPECT_EQ(g.world->getAnimalCount(), save.animals) << save.name;
    }
}

// The bear wakes on the clearing diagonally beside the selected member, on land of the
// member's height, alive and not yet fighting; the tile south of the member, where the
// member can step and still have the bear beside it, is free.
TEST_F(IslandSave, TheBearSavePutsALiveBearBesideTheSelectedMember) {
    ASSERT_NO_FATAL_FAILURE(copySave(island::kBearSaveName, DERORARIV_ISLAND_BEAR_SAVE));
    ASSERT_TRUE(load(island::kBearSaveName)) << output;
    EXPECT_NE(g.season, kSeasonWinter);
    ASSERT_TRUE(loadSectorsAroundView());
    ASSERT_EQ(g.world->getAnimalCount(), 1);
    const Animal& bear = *g.world->getAnimal(0);
    EXPECT_EQ(bear.species, ANIMAL_BEAR);
    EXPECT_FALSE(bear.isDead());
    EXPECT_EQ(bear.layer, LAYER_SURFACE);
    EXPECT_EQ(int(bear.x) / 32, island::kBear.x);
    EXPECT_EQ(int(bear.y) / 32, island::kBear.y);

    const Player& member = *g.party->getSelectedPlayer();
    const int mx = int(member.x) / 32, my = int(member.y) / 32;
    EXPECT_EQ(std::max(std::abs(island::kBear.x - mx), std::abs(island::kBear.y - my)), 1);
    const SMapTile* bearTile = g.world->getTile(island::kBear.x, island::kBear.y);
    const SMapTile* memberTile = g.world->getTile(mx, my);
    const SMapTile* south = g.world->getTile(mx, my + 1);
    ASSERT_TRUE(bearTile && memberTile && south);
    EXPECT_TRUE(bearTile->land);
    EXPECT_EQ(bearTile->height, memberTile->height);
    EXPECT_FALSE(bearTile->flags & TILE_OBSTACLE);
    EXPECT_TRUE(south->land);
    EXPECT_FALSE(south->flags & TILE_OBSTACLE);
    EXPECT_EQ(std::max(std::abs(island::kBear.x - mx), std::abs(island::kBear.y - (my + 1))), 1);
}

// The saves of the campsite and the ships each bring their one addition back, and none of it
// leaks into the saves written after them: the season, the party's ships and who is aboard,
// the campsite with the member inside, the temple ashore.
TEST_F(IslandSave, EachAddedSaveBringsBackWhatItAddedAndNothingElse) {
    const struct {
        const char* name;
        const char* archive;
        bool winter;
        size_t vessels;
        bool aboard;
        bool camp;
        bool temple;
    } saves[] = {
        {island::kSaveName, DERORARIV_ISLAND_SAVE, false, 0, false, false, false},
        {island::kRainSaveName, DERORARIV_ISLAND_RAIN_SAVE, false, 0, false, false, false},
        {island::kWinterSaveName, DERORARIV_ISLAND_WINTER_SAVE, true, 1, false, false, false},
        {island::kCampSaveName, DERORARIV_ISLAND_CAMP_SAVE, false, 0, false, true, false},
        {island::kShipSaveName, DERORARIV_ISLAND_SHIP_SAVE, false, 1, true, false, true},
        {island::kCaveSaveName, DERORARIV_ISLAND_CAVE_SAVE, false, 0, false, false, false},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        copySave(save.name, save.archive);
        ASSERT_TRUE(load(save.name)) << output;
        EXPECT_EQ(g.season == kSeasonWinter, save.winter);

        ASSERT_EQ(g.party->vessels.size(), save.vessels);
        const Player& selected = *g.party->getSelectedPlayer();
        if (save.vessels) {
            const Ship& ship = *g.party->vessels.front();
            EXPECT_EQ(ship.vesselType, 0);
            EXPECT_EQ(int(ship.x) / 32, island::kShip.x);
            EXPECT_EQ(int(ship.y) / 32, island::kShip.y);
            EXPECT_EQ(ship.movesLeft, island::kShipMoves);
            EXPECT_EQ(ship.aboard, save.aboard ? std::vector<int32_t>{selected.id} : std::vector<int32_t>{});
            EXPECT_EQ(selected.params->vesselID, save.aboard ? ship.id : -1);
        } else {
            EXPECT_EQ(selected.params->vesselID, -1);
        }

        const Camp* camp = nullptr;
        for (MapObject* object : g.world->staticObjects)
            if (object->kind == OBJECT_CAMP) camp = static_cast<const Camp*>(object);
        ASSERT_EQ(camp != nullptr, save.camp);
        if (camp) {
            EXPECT_EQ(int(camp->x) / 32, island::kMembers[0].x);
            EXPECT_EQ(int(camp->y) / 32, island::kMembers[0].y);
            EXPECT_EQ(camp->stateWords[0], 1);
            EXPECT_EQ(camp->stateWords[3], island::kCampHousingLevel);
            EXPECT_EQ(camp->members, std::vector<int32_t>{selected.id});
            EXPECT_EQ(selected.params->campID, camp->id);
            const InventoryItem* tent = camp->inventory.findItemOfType(23);
            ASSERT_NE(tent, nullptr);
            EXPECT_EQ(tent->ownerId, selected.id);
            EXPECT_FLOAT_EQ(float(camp->inventory.countItemOfTypeAndParam(35, 0)), island::kCampWood);
        } else {
            EXPECT_EQ(selected.params->campID, -1);
        }

        ASSERT_TRUE(loadSectorsAroundView());
        const SMapTile* templeTile = g.world->getTile(island::kTemple.x, island::kTemple.y);
        ASSERT_NE(templeTile, nullptr);
        const MapObject* standing = templeTile->objects[LAYER_SURFACE];
        EXPECT_EQ(standing && standing->kind == OBJECT_TEMPLE, save.temple);
        if (save.temple) EXPECT_EQ(standing->stateWords[0], 0);
        const SMapTile* villageTile = g.world->getTile(island::kVillage.x, island::kVillage.y);
        ASSERT_TRUE(villageTile && villageTile->objects[LAYER_SURFACE]);
        EXPECT_EQ(+villageTile->objects[LAYER_SURFACE]->kind, +OBJECT_VILLAGE);
    }
}

// The showers of the rain, winter and camp saves come back as saved (the camp's too faint to
// draw); the other saves keep the plain island's sky.
TEST_F(IslandSave, TheShowerSavesBringTheirShowerBack) {
    ASSERT_TRUE(load()) << output;
    const int32_t plainTimer = g.weather->timer;
    const uint8_t plainState = g.weather->state;
    const float plainIntensity = g.weather->intensity;
    EXPECT_LE(plainTimer, 0);
    EXPECT_EQ(plainState, WEATHER_CLEAR);
    const struct {
        const char* name;
        const char* archive;
        int32_t timer;
        uint8_t state;
        float intensity;
    } saves[] = {
        {island::kRainSaveName, DERORARIV_ISLAND_RAIN_SAVE, 5, WEATHER_FALLING, 1.0f},
        {island::kWinterSaveName, DERORARIV_ISLAND_WINTER_SAVE, 5, WEATHER_FALLING, 1.0f},
        {island::kCampSaveName, DERORARIV_ISLAND_CAMP_SAVE, 5, WEATHER_FALLING, 0.0f},
        {island::kShipSaveName, DERORARIV_ISLAND_SHIP_SAVE, plainTimer, plainState, plainIntensity},
        {island::kCaveSaveName, DERORARIV_ISLAND_CAVE_SAVE, plainTimer, plainState, plainIntensity},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        copySave(save.name, save.archive);
        ASSERT_TRUE(load(save.name)) << output;
        EXPECT_EQ(g.weather->timer, save.timer);
        EXPECT_EQ(g.weather->state, save.state);
        EXPECT_EQ(g.weather->intensity, save.intensity);
    }
}

// Seen land keeps its remembered picture past the end of a turn and fades over turns, one turn
// a step, as the members' sight wrote it; a save the game writes after a walk keeps what the
// walk saw across the load and the end of the next turn.
TEST_F(IslandSave, SeenLandStaysSeenPastTheEndOfATurnAndFadesOverTurns) {
    ASSERT_TRUE(load()) << output;
    ASSERT_TRUE(loadSectorsAroundView());
    Player* member = g.party->getSelectedPlayer();
    ASSERT_NE(member, nullptr);
    const SMapTile* village = g.world->getTile(island::kVillage.x, island::kVillage.y);
    ASSERT_NE(village, nullptr);
    ASSERT_TRUE(village->flags & TILE_EXPLORED);
    const int turns = member->mapMemory->get(island::kVillage.x, island::kVillage.y);
    EXPECT_EQ(turns, member->params->attributes[ATTRIBUTE_INTELLECT] * 4) << "remembered as the member's sight would";
    ASSERT_GT(turns, 1);

    captureStdout([&] { g.logic->sight.fadeMemories(*g.logic); });
    EXPECT_EQ(member->mapMemory->get(island::kVillage.x, island::kVillage.y), turns - 1);
    EXPECT_TRUE(village->flags & TILE_EXPLORED) << "one end of turn leaves the village seen";
    for (int turn = 1; turn < turns; ++turn) captureStdout([&] { g.logic->sight.fadeMemories(*g.logic); });
    EXPECT_EQ(member->mapMemory->get(island::kVillage.x, island::kVillage.y), 0);
    EXPECT_FALSE(village->flags & TILE_EXPLORED) << "forgotten at last";

    // A walk's sight, saved by the game and loaded back, outlives the next end of turn.
    const int x = island::kMembers[0].x, y = island::kMembers[0].y;
    captureStdout([&] { g.logic->revealAround(x * 32 + 16, y * 32 + 16, 3, member); });
    const int seen = member->mapMemory->get(x + 1, y);
    ASSERT_GT(seen, 1);
    ASSERT_TRUE(captureStdout([&] { EXPECT_TRUE(g.saveGame("walked")); }).find("Game saved!") != std::string::npos);
    ASSERT_TRUE(load("walked")) << output;
    ASSERT_TRUE(loadSectorsAroundView());
    member = g.party->getSelectedPlayer();
    EXPECT_EQ(member->mapMemory->get(x + 1, y), seen);
    captureStdout([&] { g.logic->sight.fadeMemories(*g.logic); });
    EXPECT_EQ(member->mapMemory->get(x + 1, y), seen - 1);
    EXPECT_TRUE(g.world->getTile(x + 1, y)->flags & TILE_EXPLORED);
}
