#pragma once
// The C library's rand()/srand() contract for code that runs on worker threads (sector
// loaders, the world generator): each thread has its own state, so a worker never draws from,
// reseeds or races with the main thread's rand() and shared engine. A thread that never calls
// threadSrand draws as if seeded with 1; every value lies in 0 ... kThreadRandMax.
#include <cstdint>

namespace game {

constexpr int kThreadRandMax = 32767;

int threadRand();
void threadSrand(unsigned seed);

// The current time in whole seconds, the seed of the generators that want a fresh sequence per
// run (a sector's object factories, the world's noise).
uint32_t timeSeed();

// Tests fix what timeSeed() returns on every thread, so every time-seeded generator of a run
// (noise, discovery points, object factories) repeats; releaseTimeSeed() gives the clock back.
void fixTimeSeed(uint32_t seed);
void releaseTimeSeed();

} // namespace game
