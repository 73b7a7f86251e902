#pragma once
// SFMT19937, the SIMD-oriented Fast Mersenne Twister with Mersenne exponent 19937, written in
// plain portable C++ (the 128-bit recursion on four 32-bit words, no vector instructions), with
// 32-bit output. Seeding a number or a key array gives the same sequence as the published
// algorithm, so tile builders and discovery points seeded alike build alike on every machine.
//
// One object is one independent generator: it shares no state with any other, so each worker
// thread may own its own.
#include <array>
#include <cstdint>

namespace game {

class Sfmt19937 {
public:
    static constexpr int kWords128 = 156;              // N: the state in 128-bit words
    static constexpr int kWords32 = kWords128 * 4;     // 624 32-bit words

    explicit Sfmt19937(uint32_t seed);
    // `length` words of `key`; a negative length counts as 0.
    Sfmt19937(const uint32_t* key, int length);

    uint32_t next();

private:
    void regenerate();
    void certifyPeriod();

    std::array<uint32_t, kWords32> state_{};
    int index_ = kWords32;
};

} // namespace game
