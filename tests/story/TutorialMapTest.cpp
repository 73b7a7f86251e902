// The tutorial island as a new game builds it: the fixed places on land the guide's path
// finder reaches, the trees to fell, the routes that fit their slots, the bushes, trails and
// the stocked starting camp; and the guide's orders along a route.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "TutorialWorld.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/MapTile.h"
#include "map/PathFinder.h"
#include "towns/Town.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;
namespace place = game::tutorialmap;

namespace {

class TutorialIsland : public testsupport::TutorialWorldTest {
protected:
    // Steps of the guide's route between two tiles; 0 for the same tile, -1 for none.
    int routeSteps(TutorialTile from, TutorialTile to) {
        if (from.x == to.x && from.y == to.y) return 0;
        const int steps = g.pathFinder->findPath(nullptr, from.x, from.y, to.x, to.y, guide(), 1, 0);
        return steps > 0 ? steps : -1;
    }
    SMapTile* tileAt(TutorialTile at) { return g.world->getTile(at.x, at.y); }
};

TEST_F(TutorialIsland, EveryFixedPlaceIsLandTheGuideCanReach) {
    startRun();
    // Where the walk goes, in order: each leg is a route of the path finder.
    const TutorialTile stops[] = {place::kCampExit, place::kWaypoint1, place::kWaypoint2, place::kWaypoint3, place::kGoal,
                                  place::kEndPoint};
    for (size_t i = 0; i + 1 < std::size(stops); ++i)
        EXPECT_GT(routeSteps(stops[i], stops[i + 1]), 0) << "leg " << i;
    EXPECT_GT(routeSteps(place::kStartCamp, place::kCampExit), 0);
    // The tiles the island sets by hand, and those the member crosses: land within reach of the
    // nearest stop (a bush's own tile carries the bush, so a neighbour counts for it).
    std::vector<TutorialTile> placed(std::begin(place::kStartTrail), std::end(place::kStartTrail));
    for (const place::TrailTile& trail : place::kTrails) placed.push_back(trail.tile);
    placed.push_back({38, 17});
    auto nearestStop = [&](TutorialTile at) {
        return *std::min_element(std::begin(stops), std::end(stops), [&](TutorialTile a, TutorialTile b) {
            return std::abs(a.x - at.x) + std::abs(a.y - at.y) < std::abs(b.x - at.x) + std::abs(b.y - at.y);
        });
    };
    for (TutorialTile at : placed) {
        SMapTile* tile = tileAt(at);
        ASSERT_NE(tile, nullptr) << at.x << "," << at.y;
        EXPECT_EQ(tile->land, 1) << at.x << "," << at.y;
        EXPECT_GE(routeSteps(nearestStop(at), at), 0) << at.x << "," << at.y;
    }
    for (TutorialTile bush : place::kBushes) {
        EXPECT_EQ(tileAt(bush)->land, 1) << bush.x << "," << bush.y;
        const TutorialTile beside{bush.x, bush.y + 1};
        EXPECT_GE(routeSteps(nearestStop(beside), beside), 0) << bush.x << "," << bush.y;
    }
}

TEST_F(TutorialIsland, TheTreesStandBesideTheFirstWaypointAndTheRoutesFitTheirSlots) {
    startRun();
    for (TutorialTile tree : place::kTrees) {
        const MapObject* object = tileAt(tree)->objects[LAYER_SURFACE];
        ASSERT_NE(object, nullptr) << tree.y;
        EXPECT_EQ(+object->kind, +OBJECT_TREE) << tree.y;
        EXPECT_GE(object->stateWords[stateword::kTreeStock], 0) << tree.y;
    }
    const std::pair<TutorialTile, TutorialTile> routes[] = {
        {place::kCampExit, place::kWaypoint1}, {place::kWaypoint1, place::kWaypoint2}, {place::kWaypoint2, place::kWaypoint3}};
    for (const auto& [from, to] : routes) {
        const int steps = routeSteps(from, to);
        EXPECT_GT(steps, 0);
        EXPECT_LE(steps, Tutorial::kRouteCapacity);
    }
    EXPECT_EQ(tutorial->pathLength[0], routeSteps(place::kCampExit, place::kWaypoint1));
}

TEST_F(TutorialIsland, ANewGamePlacesBushesTrailsAndTheStockedCamp) {
    startRun();
    for (TutorialTile bush : place::kBushes) {
        const SMapTile* tile = tileAt(bush);
        ASSERT_NE(tile->objects[LAYER_SURFACE], nullptr);
        EXPECT_EQ(+tile->objects[LAYER_SURFACE]->kind, +OBJECT_BUSH);
        EXPECT_EQ(tileOf(*tile->objects[LAYER_SURFACE]).x, bush.x);
        EXPECT_EQ(tileOf(*tile->objects[LAYER_SURFACE]).y, bush.y);
        EXPECT_TRUE(tile->extraFlags & TILE_EXTRA_CHANGED);
    }
    for (const place::TrailTile& trail : place::kTrails) {
        const SMapTile* tile = tileAt(trail.tile);
        EXPECT_EQ(tile->transitions & trail.bits, trail.bits) << trail.tile.x << "," << trail.tile.y;
        EXPECT_TRUE(tile->extraFlags & TILE_EXTRA_TRAIL);
    }
    // The start lays its trail north of the third waypoint.
    for (size_t i = 0; i + 1 < std::size(place::kStartTrail); ++i) {
        const TutorialTile a = place::kStartTrail[i], b = place::kStartTrail[i + 1];
        EXPECT_TRUE(trailJoins(tileAt(a), tileAt(b), b.x - a.x, b.y - a.y)) << a.x << "," << a.y;
    }

    Player* m = member();
    Camp* camp = g.logic->registry.findCampAt(*g.logic, m);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(tileOf(*camp).x, place::kStartCamp.x);
    EXPECT_EQ(tileOf(*camp).y, place::kStartCamp.y);
    EXPECT_TRUE(camp->hasFire());
    EXPECT_EQ(m->params->campID, camp->id);
    const std::pair<int, float> supplies[] = {{Tutorial::kAxe, 0.0f}, {Tutorial::kFlask, 19.0f}, {Tutorial::kBiscuits, 17.0f}};
    for (const auto& [type, amount] : supplies) {
        const InventoryItem* item = camp->inventory.findItemOfType(type);
        ASSERT_NE(item, nullptr) << type;
        EXPECT_EQ(item->param3, amount) << type;
        EXPECT_EQ(item->condition, 100.0) << type;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(getScratchDir() + "/tut_0_0.png"));

    ASSERT_EQ(g.party->members.size(), 2u);
    EXPECT_EQ(guide(), g.party->members[1]);
    EXPECT_EQ(guide()->params->flags & 0x04, 0) << "the guide waits off the map";
    EXPECT_EQ(guide()->params->flags & 0x10, 0x10);
}

// A new game's view is centred 44 units west of the starting camp, whatever the window's
// width: a wide window at scale 1 leaves the camp in the middle, not against the side panel.
TEST_F(TutorialIsland, ANewGamesViewCentresOnTheCampAtEveryWindowWidth) {
    const sf::Vector2i windows[] = {{1280, 720}, {1024, 768}, {1920, 1080}};
    for (int s : {1, 2}) {
        for (sf::Vector2i window : windows) {
            SCOPED_TRACE(testing::Message() << window.x << " x " << window.y << " at scale " << s);
            setScaleFactor(s);
            // The view the intro leaves behind is the window less the side panel.
            g.gui->screenSizeWithoutWindow = sf::Vector2u(unsigned(window.x), unsigned(window.y));
            g.viewport->setSize(window.x - 97 * s, window.y);
            g.party->clear();
            startRun();
            const Camp* camp = g.logic->registry.findCampAt(*g.logic, member());
            ASSERT_NE(camp, nullptr);
            // The camp's place in the view, in pixels from its left edge.
            const float onScreen = camp->x * float(s) - g.viewport->position.x;
            EXPECT_FLOAT_EQ(onScreen, float(window.x / 2 + 44 * s));
        }
    }
}

TEST_F(TutorialIsland, AQuickMemberNeverSendsTheGuideBeforeTheRoutesFirstEntry) {
    startRun();
    const int length = tutorial->pathLength[0];
    ASSERT_GT(length, 2);
    struct Case {
        const char* name;
        int agility;
        int progress;
    };
    const Case cases[] = {
        {"agility far past the route", 60, length - 1},
        {"agility below the distance", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guide stands at the camp exit with the member beside it, both outside.
        guide()->stopMoving(true);
        guide()->setPosition(place::kCampExit.x * 32.0f + 16.0f, place::kCampExit.y * 32.0f + 16.0f);
        guide()->params->flags |= 0x04;
        member()->params->attributes[ATTRIBUTE_AGILITY] = uint8_t(c.agility);
        tutorial->stepFlags = TUTORIAL_LEFT_CAMP | TUTORIAL_SUPPLIES_TAKEN | TUTORIAL_GUIDE_OUTSIDE;
        tutorial->leftCampTime = 0.0f;
        tutorial->ticks = Tutorial::stepTick(0.0f, 1.8f) - 1;
        output = testsupport::captureStdout([&] { frame(); });
        EXPECT_EQ(tutorial->pathProgress[0], c.progress);
        ASSERT_FALSE(guide()->path.empty()) << output;
        const sf::Vector2i target = guide()->path.back();
        const int32_t index = tutorial->paths[0][length - 1 - c.progress];
        EXPECT_EQ(target.x + target.y * 128, index);
        EXPECT_NE(output.find("\tto "), std::string::npos);
    }
}

TEST_F(TutorialIsland, ARouteThatCouldNotBeMadeOrdersNothing) {
    startRun();
    tutorial->pathLength[0] = 0;
    guide()->stopMoving(true);
    guide()->params->flags |= 0x04;
    tutorial->stepFlags = TUTORIAL_LEFT_CAMP | TUTORIAL_SUPPLIES_TAKEN | TUTORIAL_GUIDE_OUTSIDE;
    tutorial->leftCampTime = 0.0f;
    tutorial->ticks = Tutorial::stepTick(0.0f, 1.8f) - 1;
    output = testsupport::captureStdout([&] {
        frame();
        tutorial->moveGuideAlongPath(0);
    });
    EXPECT_TRUE(guide()->path.empty());
    EXPECT_EQ(testsupport::linesContaining(output, "no route to lead along"), 1) << output;
}

} // namespace

namespace {

// Without its island the tutorial cannot be played: the game goes on as after declining it.
TEST_F(TutorialIsland, AMissingIslandImageEndsTheRunAsDecliningDoes) {
    std::filesystem::remove("data/intro/tutorialmap.png");
    startRun();
    EXPECT_EQ(testsupport::linesContaining(output, "the island's image"), 1) << output;
    EXPECT_TRUE(tutorial->hasStepFlag(TUTORIAL_FINISHED));
    EXPECT_EQ(g.party->members.size(), 1u) << "no guide joined";
    EXPECT_EQ(g.townState->townIndex, 2);
    EXPECT_FALSE(std::filesystem::exists(getScratchDir() + "/tut_0_0.png"));
}

} // namespace
