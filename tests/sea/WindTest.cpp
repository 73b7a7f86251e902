// The wind field and the clouds: the field drawn from the seed and turned by the season, the
// weighted wind at a point, cloud spawning in rings, drift by height and removal when old and far.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "SeaGame.h"
#include "core/random/Sfmt19937.h"
#include "world/WorldInstance.h"

namespace {

using namespace game;
using seatest::SeaGame;

using Wind = SeaGame;

// Follows the wind from its seed to what the player sees. generateWind fills a 32 x 32 field of
// affectors from the seed and season, computeWindAt blends the ones near a point into
// targetWindDirection, and onUpdate eases windDirection toward that target. Clouds drift with the
// target, not the eased value. The tests set these shared fields directly, so a blend needs
// generateWind to have run first. This constant turns atan2's radians into degrees.
constexpr double kToDegrees = 57.29577957855229;

// Call it after generateWind, since it writes through the affector pointers.
void setAllDirections(Overworld& sea, float direction) {
    for (auto& affector : sea.windAffectors) affector->direction = direction;
}

TEST_F(Wind, TheFieldIsTheSeedsDrawsInColumnOrderTurnedByTheSeason) {
    sea.seed = 4242;
    for (int season = 0; season < 4; ++season) {
        g.season = uint8_t(season);
        sea.generateWind();
        Sfmt19937 random(4242);
        // The fast index is y: k = 35 is column 1, row 3, centred at x 768, y 1792.
        for (int k = 0; k < 32 * 32; ++k) {
            // 360 * 11930464 = 4294967040, so redrawing values from there up keeps the quotient
            // within 0 to 359 and gives each degree an equal share.
            uint32_t value = random.next();
            while (value >= 4294967040u) value = random.next();
            const SWindAffector* affector = sea.windAffectors[size_t(k)].get();
            ASSERT_NE(affector, nullptr);
            // The sum is not wrapped: season 3 with a draw of 300 gives 570.
            ASSERT_EQ(affector->direction, float(90 * season + int(value / 11930464u))) << k;
            ASSERT_EQ(affector->x, 512 * (k / 32) + 256);
            ASSERT_EQ(affector->y, 512 * (k % 32) + 256);
            ASSERT_EQ(affector->strength, 1.0f);
        }
    }
}

TEST_F(Wind, TheSameSeedSeasonAndPlaceGiveTheSameWindAfterEveryEnter) {
    addShip(5000.0f, 7000.0f, 0.0f);
    sea.seed = 99;
    sea.enter(OVERWORLD_ENTER_LOADED, -1);
    const float first = sea.targetWindDirection;
    // The target is overwritten so that the second enter has to work it out again, not just leave
    // it alone.
    sea.targetWindDirection = 0.0f;
    sea.enter(OVERWORLD_ENTER_LOADED, -1);
    EXPECT_EQ(sea.targetWindDirection, first);
    sea.seed = 100;
    sea.enter(OVERWORLD_ENTER_LOADED, -1);
    EXPECT_NE(sea.targetWindDirection, first);
}

// The wind is worked out apart from the streaming: the wind at the lead ship asks the world for
// nothing, while entering the sea and reaching a new tile ask for the 180 x 180 tiles round her.
TEST_F(Wind, TheWindAsksForNoSectorsAndANewTileStreamsTheSquareRoundTheLead) {
    // Copies the four numbers, so an earlier result stays fixed while the world's own array
    // changes.
    auto area = [&] { return std::vector<int32_t>(g.world->lastVisibleArea, g.world->lastVisibleArea + 4); };
    const std::vector<int32_t> none = area();
    // The x of 203.9 is 0.1 short of tile 51, which starts at 204, so one short frame carries the
    // ship over.
    SShipRepresentation& lead = addShip(4 * 50 + 3.9f, 4 * 40 + 2.0f, 90.0f, 20.0f, -1);
    sea.generateWind();
    // atan2 yields -180 to 180 degrees, so 1234 cannot be a computed wind.
    sea.targetWindDirection = 1234.0f;
    sea.updateWind();
    EXPECT_NE(sea.targetWindDirection, 1234.0f) << "the wind at the lead ship";
    EXPECT_EQ(area(), none) << "and no sector asked for";

    sea.onUpdate(0.05f);
    ASSERT_EQ(int(lead.x / 4.0f), 51);
    // The square starts 90 tiles before the lead on both axes and may start below zero: 40 - 90 =
    // -50.
    EXPECT_EQ(area(), (std::vector<int32_t>{51 - 90, 40 - 90, 180, 180}));

    lead.x = 4 * 20 + 2.0f;
    sea.enter(OVERWORLD_ENTER_LOADED, -1);
    EXPECT_EQ(area(), (std::vector<int32_t>{20 - 90, 40 - 90, 180, 180}));
}

TEST_F(Wind, OneDirectionEverywhereGivesAtan2OfItsCosineAndSine) {
    sea.generateWind();
    // The cosine is atan2's first argument, so the result is 90 minus the direction, brought into
    // range: 405 gives -315, which is 45.
    const struct {
        float direction;
        float expected;
    } cases[] = {{0.0f, 90.0f}, {90.0f, 0.0f}, {180.0f, -90.0f}, {270.0f, 180.0f}, {405.0f, 45.0f}};
    for (const auto& c : cases) {
        setAllDirections(sea, c.direction);
        sea.computeWindAt(3000, 3000);
        EXPECT_NEAR(sea.targetWindDirection, c.expected, 1e-3f) << c.direction;
    }
}

TEST_F(Wind, CellsWeighByTheirSquaredTileDistance) {
    sea.generateWind();
    setAllDirections(sea, 0.0f);
    // The centre of cell (5, 5) weighs 1; its neighbours lie 128 tiles away on one or both axes.
    sea.windAffectors[5 * 32 + 5]->direction = 90.0f;
    sea.computeWindAt(5 * 512 + 256, 5 * 512 + 256);
    // The weights are 1 - 0.390625 = 0.609375 and 1 - 0.78125 = 0.21875. The eight neighbours add
    // 3.3125 to the cosine and the centre adds 1 to the sine, about 73.2 degrees.
    const double side = 1.0 - 16384.0 / 41943.04, diagonal = 1.0 - 32768.0 / 41943.04;
    EXPECT_NEAR(sea.targetWindDirection, std::atan2(4 * side + 4 * diagonal, 1.0) * kToDegrees, 1e-3);

    // At the corner of four cells, the diagonal cell 192 tiles away on both axes is ignored.
    setAllDirections(sea, 0.0f);
    sea.windAffectors[7 * 32 + 7]->direction = 180.0f;
    sea.computeWindAt(6 * 512, 6 * 512);
    // Its squared distance, 2 * 192 * 192 = 73728, exceeds 41943.04, so its weight would be
    // negative; the other cells point to 0, which gives 90.
    EXPECT_NEAR(sea.targetWindDirection, 90.0f, 1e-4f);
}

TEST_F(Wind, NoFieldNoChange) {
    sea.targetWindDirection = 12.0f;
    sea.computeWindAt(100, 100);
    EXPECT_EQ(sea.targetWindDirection, 12.0f);
}

TEST_F(Wind, TheFirstSpawnRingsTheViewAndLaterOnesStayApart) {
    // A fixed seed makes the rand() draws the same on each run with the same C library.
    std::srand(7);
    sea.viewCentre = {1000.0f, 2000.0f};
    sea.spawnClouds();
    ASSERT_GE(sea.clouds.size(), 1u);
    ASSERT_LE(sea.clouds.size(), 7u);
    for (const OverworldCloud& cloud : sea.clouds) {
        EXPECT_LE(std::hypot(cloud.x - 1000.0f, cloud.y - 2000.0f), 279.01f);
        EXPECT_GE(cloud.height, 60);
        EXPECT_LE(cloud.height, 99);
        EXPECT_LE(cloud.variant, 4);
        EXPECT_EQ(cloud.age, 0.0f);
    }
    // The spawn tile is the view centre divided by four.
    EXPECT_EQ(sea.cloudSpawnTile, sf::Vector2i(250, 500));
    for (int round = 0; round < 20; ++round) {
        const size_t before = sea.clouds.size();
        sea.spawnClouds();
        for (size_t i = before; i < sea.clouds.size(); ++i) {
            const OverworldCloud& cloud = sea.clouds[i];
            const float d = std::hypot(cloud.x - 1000.0f, cloud.y - 2000.0f);
            EXPECT_GE(d, 349.99f);
            EXPECT_LE(d, 409.01f);
            // New clouds are compared with all earlier ones, including those of the same round,
            // and must be 50 units apart on both axes.
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(std::fabs(sea.clouds[j].x - cloud.x) < 50.0f || std::fabs(sea.clouds[j].y - cloud.y) < 50.0f);
        }
    }
}

TEST_F(Wind, CloudsDriftWithTheTargetWindByHeightAndGoWhenOldAndFar) {
    // Target and shown wind differ, so drifting by the wrong one would move the clouds along
    // another axis.
    sea.targetWindDirection = 90.0f;
    sea.windDirection = 0.0f;
    sea.viewCentre = {0.0f, 0.0f};
    const struct {
        int height;
        float x;
        float age;
        bool stays;
    } cases[] = {{99, 100.0f, 0.0f, true},  {60, 100.0f, 0.0f, true}, {60, 600.0f, 9.0f, true},
                 {60, 600.0f, 9.5f, false}, {80, 300.0f, 20.0f, true}};
    for (const auto& c : cases) {
        OverworldCloud cloud;
        cloud.x = c.x;
        cloud.height = c.height;
        cloud.age = c.age;
        sea.clouds.push_back(cloud);
    }
    sea.moveClouds(0.75f);
    // The fourth cloud reaches 9.5 + 0.75 = 10.25 s at 600 units and goes, so index 3 is now the
    // cloud of height 80.
    ASSERT_EQ(sea.clouds.size(), 4u);
    // Speed falls by 0.2 per unit of height above 60: 15 - 0.2 * 39 = 7.2 here, and 11 at height
    // 80.
    EXPECT_NEAR(sea.clouds[0].x, 100.0f + 7.2f * 0.75f, 1e-3f);
    EXPECT_NEAR(sea.clouds[1].x, 100.0f + 15.0f * 0.75f, 1e-3f);
    EXPECT_NEAR(sea.clouds[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(sea.clouds[2].age, 9.75f, 1e-5f) << "younger than 10 s: stays however far";
    EXPECT_NEAR(sea.clouds[3].x, 300.0f + 11.0f * 0.75f, 1e-3f) << "old but near: stays";

    // The shift after a wrap moves every cloud alike.
    sea.shiftClouds(-400.0f, 8.0f);
    EXPECT_NEAR(sea.clouds[1].x, 100.0f + 15.0f * 0.75f - 400.0f, 1e-3f);
    EXPECT_NEAR(sea.clouds[1].y, 8.0f, 1e-4f);
}

TEST_F(Wind, TheShownWindEasesTowardTheTarget) {
    addShip(200.0f, 200.0f, 0.0f);
    sea.windDirection = 10.0f;
    sea.targetWindDirection = 110.0f;
    sea.onUpdate(0.5f);
    // The gap of 100 closes by 0.84 * 0.5 of itself, which gives 52.
    EXPECT_NEAR(sea.windDirection, 10.0f + 100.0f * 0.84f * 0.5f, 1e-3f);
    sea.windDirection = 110.2f;
    sea.onUpdate(0.5f);
    // Easing alone would leave a gap of about 0.116, so the exact match shows that a small gap
    // snaps shut.
    EXPECT_EQ(sea.windDirection, 110.0f);
}

} // namespace
