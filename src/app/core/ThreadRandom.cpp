/*
 * Keeps one generator state per thread, which each draw advances in place and seeding overwrites,
 * without any lock.
 */
#include "app/core/ThreadRandom.h"

#include <ctime>

namespace game {

namespace {
thread_local uint32_t threadRandomState = 1;
} // namespace

int threadRand() { return standardRandStep(threadRandomState); }

void threadSrand(unsigned seed) { threadRandomState = seed; }

uint32_t timeSeed() { return static_cast<uint32_t>(std::time(nullptr)); }

} // namespace game
