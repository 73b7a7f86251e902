// The workers' rand(): the C contract per thread, and no trace on the main thread's sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/random/Random.h"
#include "core/random/ThreadRandom.h"

namespace {

std::vector<int> drawThreadRand(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(game::threadRand());
    return values;
}

// Runs `body` on a fresh thread, whose state nobody has touched yet.
template <typename Body> void onFreshThread(Body body) {
    std::thread worker(body);
    worker.join();
}

} // namespace

THREAD_SUITE(ThreadRandom);

TEST(ThreadRandom, UnseededThreadDrawsAsIfSeededWithOne) {
    std::vector<int> unseeded, seededWithOne;
    onFreshThread([&] { unseeded = drawThreadRand(10); });
    onFreshThread([&] {
        game::threadSrand(1);
        seededWithOne = drawThreadRand(10);
    });
    EXPECT_EQ(unseeded, seededWithOne);
    // The sequence of the C standard's sample generator, so a world built today is built the
    // same way by every later build.
    EXPECT_EQ(unseeded, (std::vector<int>{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086}));
}

// Skipping n steps lands where n single steps do, for counts around the powers of two the skip
// composes and for a count past 2^32 (the state's own period).
TEST(ThreadRandom, SkippingStepsLandsWhereTakingThemDoes) {
    const uint32_t seeds[] = {0u, 1u, 77u, 0xdeadbeefu, 0xffffffffu};
    for (const uint32_t seed : seeds) {
        uint32_t stepped = seed;
        for (uint64_t n = 0; n <= 5000; ++n) {
            ASSERT_EQ(game::standardRandSkip(seed, n), stepped) << "seed " << seed << " steps " << n;
            game::standardRandStep(stepped);
        }
        // The state's period is 2^32: a whole period leaves it where it was.
        EXPECT_EQ(game::standardRandSkip(seed, uint64_t{1} << 32), seed);
        EXPECT_EQ(game::standardRandSkip(seed, (uint64_t{1} << 32) + 3), game::standardRandSkip(seed, 3));
        // Two skips in a row are one skip of their sum.
        EXPECT_EQ(game::standardRandSkip(game::standardRandSkip(seed, 123456), 654321), game::standardRandSkip(seed, 777777));
    }
}

TEST(ThreadRandom, ValuesCoverZeroToMaxAndNothingElse) {
    int low = game::kThreadRandMax, high = 0;
    game::threadSrand(12345);
    for (int i = 0; i < 300000; ++i) {
        const int v = game::threadRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, game::kThreadRandMax);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, game::kThreadRandMax);
}

TEST(ThreadRandom, ThreadsKeepTheirOwnSequencesAndLeaveTheMainSourcesAlone) {
    std::srand(77);
    MTRand_int32 engine(99u);
    const int mainRandFirst = std::rand();
    const uint32_t engineFirst = engine();
    std::srand(77);
    engine.seed(99u);

    game::threadSrand(5);
    const std::vector<int> expected = drawThreadRand(6);
    game::threadSrand(5);
    const std::vector<int> firstHalf = drawThreadRand(3);
    // Another thread reseeds and draws in between; this thread's sequence goes on unchanged.
    onFreshThread([] {
        game::threadSrand(5);
        drawThreadRand(100);
    });
    std::vector<int> whole = firstHalf;
    for (int v : drawThreadRand(3)) whole.push_back(v);
    EXPECT_EQ(whole, expected);

    EXPECT_EQ(std::rand(), mainRandFirst);
    EXPECT_EQ(engine(), engineFirst);
}

// One seam repeats every time-seeded generator: a fixed seed holds on every thread until it is
// released, and the seed 0 is a seed like any other.
TEST(ThreadRandom, FixedTimeSeedHoldsOnEveryThreadUntilReleased) {
    for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu}) {
        game::fixTimeSeed(seed);
        uint32_t onWorker = seed + 1;
        onFreshThread([&] { onWorker = game::timeSeed(); });
        EXPECT_EQ(game::timeSeed(), seed);
        EXPECT_EQ(onWorker, seed);
    }
    game::fixTimeSeed(7);
    game::releaseTimeSeed();
    const uint32_t clock = game::timeSeed();
    EXPECT_GT(clock, 1700000000u); // seconds of a present-day clock, not the fixed 7
}
