/*
 * Checks how diseases and injuries reduce effective health and how diseases fade. Catching a
 * disease again worsens the existing entry, and updateDiseases, run once a turn, lowers what
 * remains and drops finished entries, printing a line for each one dropped.
 */
#include <gtest/gtest.h>

#include "map/party/Health.h"

using namespace game;

namespace {

TEST(HealthRecord, DiseasesLowerTheEffectiveHealthAndWorsenWhenCaughtAgain) {
    Health health;
    EXPECT_DOUBLE_EQ(health.getEffectiveHealth(100.0), 100.0);
    Disease* cold = health.addDisease(0, 1);
    EXPECT_DOUBLE_EQ(health.getEffectiveHealth(100.0), 82.0);

    EXPECT_EQ(health.addDisease(0, 1), cold);
    ASSERT_EQ(health.diseases.size(), 1u);
    EXPECT_DOUBLE_EQ(cold->remaining, 128.0);
    EXPECT_DOUBLE_EQ(cold->severity, 19.53);
    EXPECT_EQ(health.findDisease(0, 1), cold);
    EXPECT_EQ(health.findDisease(1, 0), nullptr);

    // A different subtype is a different disease; injuries count as well.
    health.addDisease(0, 0);
    auto* injury = new Injury;
    injury->severity = 10.0;
    injury->remaining = 50.0;
    health.injuries.push_back(injury);
    // An ailment costs severity * remaining / 100: 19.53 * 1.28 is about 25, the new disease 18,
    // the injury 10 * 50 / 100 = 5, so about 12 of 60 is left.
    EXPECT_DOUBLE_EQ(health.getEffectiveHealth(60.0), 60.0 - 1.28 * 19.53 - 18.0 - 5.0);
}

TEST(HealthRecord, DiseasesRecedeEachTurnAndGoWhenNothingIsLeft) {
    struct Case {
        int type, subtype;
        int lastTurnPresent; // -1: never goes
    };
    const Case cases[] = {{3, 0, 16}, {0, 0, 14}, {0, 1, 9}, {1, 0, 12}, {2, 0, 19}, {0, 2, -1}, {4, 0, -1}};
    for (const Case& c : cases) {
        Health health;
        health.addDisease(c.type, c.subtype);
        int turns = 0;
        testing::internal::CaptureStdout();
        // The limit of 100 turns ends the loop for diseases that do not recede.
        while (!health.diseases.empty() && turns < 100) {
            health.updateDiseases();
            ++turns;
        }
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.lastTurnPresent < 0) {
            EXPECT_EQ(health.diseases.size(), 1u) << c.type << "," << c.subtype;
            EXPECT_DOUBLE_EQ(health.diseases[0]->remaining, 100.0);
        } else {
            // At 7 a turn, 100 lasts through turn 14 (2 left) and goes on turn 15.
            EXPECT_EQ(turns, c.lastTurnPresent + 1) << c.type << "," << c.subtype;
            EXPECT_EQ(out, "Removing disease #0\n");
        }
    }
}

TEST(HealthRecord, RecoveryVisitsTheDiseasesFromTheLast) {
    Health health;
    health.addDisease(0, 1); // recovers 10 a turn
    health.addDisease(0, 0); // 7
    health.addDisease(3, 0); // 6
    health.diseases[0]->remaining = 10.0;
    health.diseases[2]->remaining = 6.0;
    testing::internal::CaptureStdout();
    health.updateDiseases();
    // Going backwards keeps the indices of unvisited entries valid; from the front, removing #0
    // would turn #2 into #1.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Removing disease #2\nRemoving disease #0\n");
    ASSERT_EQ(health.diseases.size(), 1u);
    EXPECT_EQ(health.diseases[0]->subtype, 0);
    EXPECT_DOUBLE_EQ(health.diseases[0]->remaining, 93.0);
}

} // namespace
