/*
 * Spreads numbered jobs over threads by letting each thread draw the next index from a shared
 * atomic counter, so uneven jobs balance themselves. The free functions start threads for one call
 * and join them before returning, while ThreadTeam parks its threads on a condition variable and
 * wakes them by raising a step number. The short spin in lookBriefly comes before the sleep both
 * in StepBarrier and at the end of ThreadTeam::forEach.
 */
#include "core/random/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <utility>
#include <thread>
#include <vector>

#include <sched.h>

#include "core/text/ErrorStream.h"

namespace game {

size_t availableCores() {
    // A process confined to some cores (taskset, a container) runs no faster with more
    // threads than those: the rest would only take turns with them.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<size_t>(count);
    }
    // The library may report 0 when it cannot tell.
    return std::max(1u, std::thread::hardware_concurrency());
}

void forEachOnEveryCore(size_t count, const std::function<void(size_t)>& job) {
    forEachOnThreads(count, availableCores(), job);
}

void forEachOnThreads(size_t count, size_t threads, const std::function<void(size_t)>& job) {
    // The jobs decode files, whose failures go to the library's shared error stream.
    useThreadSafeLibraryErrors();
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread takes jobs too: 8 threads and 3 jobs give 2 workers,
    // and 0 threads still leaves the caller to do it all.
    for (size_t w = 1; w < std::min(threads, count); ++w) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
}

bool makeOnThreadsUseInOrder(size_t count, size_t threads, const std::function<void(size_t)>& make,
                             const std::function<bool(size_t)>& use) {
    if (count == 0) return true;
    useThreadSafeLibraryErrors();
    std::unique_ptr<std::atomic<uint8_t>[]> made(new std::atomic<uint8_t>[count]);
    for (size_t i = 0; i < count; ++i) made[i].store(0, std::memory_order_relaxed);
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    auto work = [&] {
        for (size_t i = next++; i < count && !stopped.load(std::memory_order_relaxed); i = next++) {
            make(i);
            // Pairs with the acquiring wait below, so use(i) sees everything make(i) wrote.
            made[i].store(1, std::memory_order_release);
            made[i].notify_one();
        }
    };
    std::vector<std::thread> workers;
    // Counted from 0, as the caller makes nothing itself; without at least one worker its first
    // wait would never end.
    for (size_t w = 0; w < std::min(std::max<size_t>(threads, 1), count); ++w) workers.emplace_back(work);
    bool ok = true;
    for (size_t i = 0; i < count && ok; ++i) {
        made[i].wait(0, std::memory_order_acquire);
        ok = use(i);
    }
    stopped.store(true, std::memory_order_relaxed);
    for (std::thread& worker : workers) worker.join();
    return ok;
}

namespace {

// Looks at `done` for up to 200 microseconds, reading the clock every 64 looks; true once it
// held. A wait that long is left to sleeping.
template <typename Done>
bool lookBriefly(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    for (unsigned look = 1;; ++look) {
        if (done()) return true;
        if (look % 64 == 0 && std::chrono::steady_clock::now() >= until) return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

} // namespace

StepBarrier::StepBarrier(size_t threads, std::function<void()> completion)
    : threads(threads), completion(std::move(completion)) {}

void StepBarrier::arriveAndWait() {
    // Read before arriving: read afterwards, the phase could already have moved on, and this
    // thread would wait for the end of the following step.
    const uint32_t now = phase.load(std::memory_order_acquire);
    if (arrived.fetch_add(1, std::memory_order_acq_rel) + 1 == threads) {
        if (completion) completion();
        // Reset before the phase moves, since a released thread may arrive at the next step at
        // once and its arrival must not be wiped.
        arrived.store(0, std::memory_order_relaxed);
        phase.store(now + 1, std::memory_order_release);
        phase.notify_all();
        return;
    }
    auto passed = [&] { return phase.load(std::memory_order_acquire) != now; };
    if (lookBriefly(passed)) return;
    while (!passed()) phase.wait(now, std::memory_order_acquire);
}

ThreadTeam::ThreadTeam(size_t threads) {
    useThreadSafeLibraryErrors();
    for (size_t t = 1; t < threads; ++t) members.emplace_back(&ThreadTeam::member, this);
}

ThreadTeam::~ThreadTeam() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        leaving = true;
    }
    wake.notify_all();
    for (std::thread& thread : members) thread.join();
}

void ThreadTeam::work() {
    for (size_t i = next++; i < count; i = next++) (*job)(i);
}

void ThreadTeam::member() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return leaving || step != seen; });
            if (leaving) return;
            seen = step;
        }
        work();
        // Counting down under the mutex keeps the notify from falling between the caller's check
        // and its sleep, where it would be lost.
        std::lock_guard<std::mutex> lock(mutex);
        if (--working == 0) done.notify_one();
    }
}

void ThreadTeam::forEach(size_t count, const std::function<void(size_t)>& job) {
    if (count == 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        this->job = &job;
        this->count = count;
        next.store(0, std::memory_order_relaxed);
        // Every member counts, even one that will find no index left, so no late waker can still
        // be reading job or count when the next step sets them.
        working = members.size();
        ++step;
    }
    wake.notify_all();
    work();
    auto allBack = [&] { return working.load(std::memory_order_acquire) == 0; };
    lookBriefly(allBack);
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, allBack);
    // The pointer refers to the caller's object, which may not outlive this call.
    this->job = nullptr;
}

} // namespace game
