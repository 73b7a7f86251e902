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
