#pragma once
// MT19937 generators. On the main thread every generator object continues one shared
// sequence: seeding any of them reseeds the sequence every user draws from. Worker threads
// own their engines and never touch this one.
#include <cstddef>
#include <cstdint>
#include <random>

class MTRand_int32 {
public:
    MTRand_int32() = default;
    explicit MTRand_int32(uint32_t s) { seed(s); }
    MTRand_int32(const uint32_t* key, size_t length) { seed(key, length); }

    void seed(uint32_t s);
    // The published array initialisation (init_by_array), which std::seed_seq does not match.
    void seed(const uint32_t* key, size_t length);
    uint32_t operator()();

    static std::mt19937& engine();
};
