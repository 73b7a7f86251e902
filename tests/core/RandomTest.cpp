/*
 * Checks MTRand_int32 against reference outputs for array and number seeding, and shows that all
 * its generators draw from one shared state.
 */
#include <gtest/gtest.h>

#include "core/random/Random.h"

TEST(MTRand, ArraySeedingMatchesThePublishedReferenceOutput) {
    const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    MTRand_int32 rng(key, 4);
    const uint32_t expected[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t e : expected) EXPECT_EQ(rng(), e);
}

TEST(MTRand, NumberSeedingMatchesReferenceAndStateIsShared) {
    MTRand_int32 a(5489u);
    EXPECT_EQ(a(), 3499211612u);
    MTRand_int32 b;
    b.seed(5489u); // reseeding one generator restarts the sequence every generator continues
    EXPECT_EQ(a(), 3499211612u);
    // The second value of the sequence, because a has just drawn the first.
    EXPECT_EQ(b(), 581869302u);
}
