#include "core/random/ThreadRandom.h"

#include <atomic>
#include <ctime>

namespace game {

namespace {
thread_local uint32_t threadRandomState = 1;
// A fixed seed in the low 32 bits when bit 32 is set; 0 follows the clock.
std::atomic<uint64_t> fixedTimeSeed{0};
} // namespace

int threadRand() { return standardRandStep(threadRandomState); }

void threadSrand(unsigned seed) { threadRandomState = seed; }

uint32_t threadRandState() { return threadRandomState; }

uint32_t timeSeed() {
    const uint64_t fixed = fixedTimeSeed.load(std::memory_order_acquire);
    if (fixed != 0) return static_cast<uint32_t>(fixed);
    return static_cast<uint32_t>(std::time(nullptr));
}

void fixTimeSeed(uint32_t seed) { fixedTimeSeed.store((uint64_t(1) << 32) | seed, std::memory_order_release); }

void releaseTimeSeed() { fixedTimeSeed.store(0, std::memory_order_release); }

} // namespace game
