// A team of threads kept between parallel steps: every step runs each of its jobs exactly once,
// however many steps follow each other, and jobs that wait for each other all get a thread.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/random/Parallel.h"

using game::ThreadTeam;

THREAD_SUITE(ThreadTeam);

TEST(ThreadTeam, EveryStepRunsEachJobOnceAndReturnsWhenAllHaveRun) {
    ThreadTeam team(4);
    ASSERT_EQ(team.size(), 4u);
    // Steps back to back of no job, one, fewer than the threads, as many and many more: a
    // member that slept through a step, or ran one twice, leaves a count off.
    const size_t counts[] = {0, 1, 3, 4, 5, 64, 1000};
    for (int round = 0; round < 300; ++round)
        for (size_t count : counts) {
            std::vector<std::atomic<int>> runs(count);
            team.forEach(count, [&](size_t i) { runs[i].fetch_add(1, std::memory_order_relaxed); });
            for (size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "job " << i << " of " << count;
        }
}

TEST(ThreadTeam, JobsThatWaitForEachOtherEachGetAThread) {
    ThreadTeam team(6);
    for (size_t count : {size_t(2), size_t(6)})
        for (int round = 0; round < 50; ++round) {
            std::barrier meet(static_cast<std::ptrdiff_t>(count));
            std::mutex mutex;
            std::set<std::thread::id> threads;
            team.forEach(count, [&](size_t) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                // Three meetings: no job ends before all have started.
                for (int step = 0; step < 3; ++step) meet.arrive_and_wait();
            });
            EXPECT_EQ(threads.size(), count);
        }
}

TEST(ThreadTeam, ATeamOfOneRunsEveryJobOnTheCallingThread) {
    ThreadTeam team(1);
    EXPECT_EQ(team.size(), 1u);
    std::set<std::thread::id> threads;
    team.forEach(20, [&](size_t) { threads.insert(std::this_thread::get_id()); });
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

THREAD_SUITE(StepBarrier);

// Steps back to back, some far shorter than the barrier's look and some longer: the completion
// runs once a step, after every thread's part of it and before any thread's next part.
TEST(StepBarrier, EachStepEndsOnceAllHaveArrivedAndBeforeAnyGoesOn) {
    constexpr size_t kThreads = 4;
    constexpr int kSteps = 400;
    std::atomic<int> arrivedThisStep{0};
    int completions = 0;
    bool allArrivedEachTime = true;
    game::StepBarrier barrier(kThreads, [&] {
        allArrivedEachTime &= arrivedThisStep.load() == int(kThreads);
        arrivedThisStep.store(0);
        ++completions;
    });
    std::vector<std::thread> threads;
    std::atomic<bool> sawEarlyStep{false};
    for (size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int step = 0; step < kSteps; ++step) {
                if (completions != step) sawEarlyStep.store(true);
                // Every fiftieth step one thread lags past the look, so the others sleep.
                if (step % 50 == 0 && t == step / 50 % kThreads)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                arrivedThisStep.fetch_add(1);
                barrier.arriveAndWait();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(completions, kSteps);
    EXPECT_TRUE(allArrivedEachTime);
    EXPECT_FALSE(sawEarlyStep.load());
}

THREAD_SUITE(MadeOnThreadsUsedInOrder);

// Makings that end out of order (some take longer), on fewer, as many and more threads than
// items: every item is made once, and the calling thread uses each in index order, only after
// its making has ended.
TEST(MadeOnThreadsUsedInOrder, EachItemIsMadeOnceAndUsedInOrderAfterItsMakingOnTheCallingThread) {
    struct Case {
        size_t count, threads;
    };
    const Case cases[] = {{0, 4}, {1, 1}, {7, 1}, {3, 8}, {200, 4}, {2000, 8}};
    for (const Case& c : cases) {
        std::vector<uint64_t> made(c.count, 0);
        std::vector<std::atomic<int>> makings(c.count);
        std::vector<size_t> used;
        const std::thread::id caller = std::this_thread::get_id();
        bool usedElsewhere = false, usedUnmade = false;
        const bool ok = game::makeOnThreadsUseInOrder(
            c.count, c.threads,
            [&](size_t i) {
                makings[i].fetch_add(1, std::memory_order_relaxed);
                volatile uint64_t work = 0;
                for (size_t k = 0; k < (i % 5) * 2000; ++k) work = work + k;
                made[i] = i * 7 + 1;
            },
            [&](size_t i) {
                usedElsewhere |= std::this_thread::get_id() != caller;
                usedUnmade |= made[i] != i * 7 + 1;
                used.push_back(i);
                return true;
            });
        EXPECT_TRUE(ok) << c.count << " items on " << c.threads << " threads";
        ASSERT_EQ(used.size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(used[i], i);
            EXPECT_EQ(makings[i].load(), 1) << "item " << i;
        }
        EXPECT_FALSE(usedElsewhere);
        EXPECT_FALSE(usedUnmade);
    }
}

// A use that fails ends the run: nothing after it is used, the makings still to come do not
// start (here they would take seconds), and the call returns only once every making that did
// start has ended.
TEST(MadeOnThreadsUsedInOrder, AUseThatFailsEndsTheRun) {
    constexpr size_t kCount = 3000, kFailing = 10;
    std::atomic<size_t> started{0}, ended{0};
    std::vector<size_t> used;
    const bool ok = game::makeOnThreadsUseInOrder(
        kCount, 3,
        [&](size_t i) {
            started.fetch_add(1);
            if (i > kFailing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ended.fetch_add(1);
        },
        [&](size_t i) {
            used.push_back(i);
            return i != kFailing;
        });
    EXPECT_FALSE(ok);
    ASSERT_EQ(used.size(), kFailing + 1);
    EXPECT_EQ(used.back(), kFailing);
    EXPECT_LT(started.load(), kCount);
    EXPECT_EQ(ended.load(), started.load());
}
