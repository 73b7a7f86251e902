#pragma once
// The C library's rand()/srand() contract for code that runs on worker threads (sector
// loaders, the world generator): each thread has its own state, so a worker never draws from,
// reseeds or races with the main thread's rand() and shared engine. A thread that never calls
// threadSrand draws as if seeded with 1; every value lies in 0 ... kThreadRandMax.
#include <cstdint>

namespace game {

constexpr int kThreadRandMax = 32767;

// One step of the C standard's sample rand() on a state the caller owns (seeding means setting
// the state): for generators that must not depend on which thread draws or on other draws.
inline int standardRandStep(uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

// The state `steps` calls of standardRandStep leave behind, in about log2(steps) multiplications:
// a step is s -> a·s + c, and a step taken twice is s -> a²·s + (a + 1)·c. Work split among
// threads starts each part from the state the parts before it leave, without drawing them.
inline uint32_t standardRandSkip(uint32_t state, uint64_t steps) {
    uint32_t multiplier = 1103515245u;
    uint32_t increment = 12345u;
    for (; steps != 0; steps >>= 1) {
        if (steps & 1) state = state * multiplier + increment;
        increment *= multiplier + 1u;
        multiplier *= multiplier;
    }
    return state;
}

int threadRand();
void threadSrand(unsigned seed);
// The calling thread's state: a loop that draws millions of times steps a copy of it with
// standardRandStep and stores it back with threadSrand, drawing the same values as threadRand.
uint32_t threadRandState();

// The current time in whole seconds, the seed of the generators that want a fresh sequence per
// run (a sector's object factories, the world's noise).
uint32_t timeSeed();

// Tests fix what timeSeed() returns on every thread, so every time-seeded generator of a run
// (noise, discovery points, object factories) repeats; releaseTimeSeed() gives the clock back.
void fixTimeSeed(uint32_t seed);
void releaseTimeSeed();

} // namespace game
