#include "core/random/Random.h"

#include <sstream>

std::mt19937& MTRand_int32::engine() {
    static std::mt19937 shared(5489u);
    return shared;
}

void MTRand_int32::seed(uint32_t s) { engine().seed(s); }

void MTRand_int32::seed(const uint32_t* key, size_t length) {
    constexpr size_t n = 624;
    uint32_t mt[n];
    mt[0] = 19650218u;
    for (size_t i = 1; i < n; ++i)
        mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
    size_t i = 1, j = 0;
    for (size_t k = (n > length ? n : length); k; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= n) {
            mt[0] = mt[n - 1];
            i = 1;
        }
        if (j >= length) j = 0;
    }
    for (size_t k = n - 1; k; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= n) {
            mt[0] = mt[n - 1];
            i = 1;
        }
    }
    mt[0] = 0x80000000u;
    // The engine's text form is its 624 state words; read back, they become its state
    // with the next draw regenerating the block, exactly as after the reference seeding.
    std::stringstream state;
    for (size_t k = 0; k < n; ++k) state << mt[k] << ' ';
    state << n; // position in the block: the next draw regenerates it
    state >> engine();
}

uint32_t MTRand_int32::operator()() { return static_cast<uint32_t>(engine()()); }
