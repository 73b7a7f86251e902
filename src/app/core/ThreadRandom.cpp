#include "app/core/ThreadRandom.h"

#include <ctime>

namespace game {

namespace {
// The linear congruential step of the C standard's sample rand(); 15 bits of the upper half.
thread_local uint32_t threadRandomState = 1;
} // namespace

int threadRand() {
    threadRandomState = threadRandomState * 1103515245u + 12345u;
    return static_cast<int>((threadRandomState / 65536u) % 32768u);
}

void threadSrand(unsigned seed) { threadRandomState = seed; }

uint32_t timeSeed() { return static_cast<uint32_t>(std::time(nullptr)); }

} // namespace game
