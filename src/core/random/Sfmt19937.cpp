/*
 * Produces 32-bit random numbers in blocks of 624: next() hands out the state words in order and,
 * once they are used up, regenerate() rewrites the whole state in place. Both constructors fill
 * the state, pass it through certifyPeriod() and leave the index at the end, so the first draw
 * regenerates and the seeded words are not handed out as they stand.
 */
#include "core/random/Sfmt19937.h"

#include <cstddef>

namespace game {

namespace {

constexpr int kPos1 = 122;
constexpr int kSl1 = 18;
constexpr int kSl2 = 1; // in bytes: the 128-bit shift is by 8 bits
constexpr int kSr1 = 11;
constexpr int kSr2 = 1; // in bytes
constexpr uint32_t kMask[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};
constexpr uint32_t kParity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};

// A 128-bit word as four 32-bit words, the lowest first.
struct Word128 {
    uint32_t u[4];
};

Word128 sfmtLoad(const uint32_t* p) { return {{p[0], p[1], p[2], p[3]}}; }

// Carries the top bits of the low half into the high half. Only 1 to 7 bytes work, since 0 or 8
// would shift a 64-bit value by 64, which is undefined.
Word128 sfmtShiftLeft128(const Word128& in, int bytes) {
    const uint64_t th = (uint64_t(in.u[3]) << 32) | in.u[2];
    const uint64_t tl = (uint64_t(in.u[1]) << 32) | in.u[0];
    const int bits = bytes * 8;
    const uint64_t oh = (th << bits) | (tl >> (64 - bits));
    const uint64_t ol = tl << bits;
    return {{uint32_t(ol), uint32_t(ol >> 32), uint32_t(oh), uint32_t(oh >> 32)}};
}

Word128 sfmtShiftRight128(const Word128& in, int bytes) {
    const uint64_t th = (uint64_t(in.u[3]) << 32) | in.u[2];
    const uint64_t tl = (uint64_t(in.u[1]) << 32) | in.u[0];
    const int bits = bytes * 8;
    const uint64_t oh = th >> bits;
    const uint64_t ol = (tl >> bits) | (th << (64 - bits));
    return {{uint32_t(ol), uint32_t(ol >> 32), uint32_t(oh), uint32_t(oh >> 32)}};
}

// r = a ^ (a << SL2·8) ^ ((b >> SR1) & MSK) ^ (c >> SR2·8) ^ (d << SL1), written into `r`
// (which may be `a`).
void sfmtRecursion(uint32_t* r, const uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d) {
    // Both shifted words are taken before the loop writes, because r may be a and the shift mixes
    // neighbouring words.
    const Word128 x = sfmtShiftLeft128(sfmtLoad(a), kSl2);
    const Word128 y = sfmtShiftRight128(sfmtLoad(c), kSr2);
    for (int k = 0; k < 4; ++k)
        r[k] = a[k] ^ x.u[k] ^ ((b[k] >> kSr1) & kMask[k]) ^ y.u[k] ^ (d[k] << kSl1);
}

uint32_t sfmtMix1(uint32_t x) { return (x ^ (x >> 27)) * 1664525u; }
uint32_t sfmtMix2(uint32_t x) { return (x ^ (x >> 27)) * 1566083941u; }

} // namespace

Sfmt19937::Sfmt19937(uint32_t seed) {
    state_[0] = seed;
    for (int i = 1; i < kWords32; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    index_ = kWords32;
    certifyPeriod();
}

Sfmt19937::Sfmt19937(const uint32_t* key, int length) {
    if (length < 0 || key == nullptr) length = 0;
    constexpr int size = kWords32;
    constexpr int lag = size >= 623 ? 11 : size >= 68 ? 7 : size >= 39 ? 5 : 3;
    constexpr int mid = (size - lag) / 2;
    uint32_t* s = state_.data();
    state_.fill(0x8b8b8b8bu);
    // One step per key word plus the opening one, but at least 624 in all: a key of 1000 words
    // gives 1001, an empty one 624.
    const int count = length + 1 > size ? length + 1 : size;

    uint32_t r = sfmtMix1(s[0] ^ s[mid] ^ s[size - 1]);
    s[mid] += r;
    r += static_cast<uint32_t>(length);
    s[mid + lag] += r;
    s[0] = r;

    int i = 1, j = 0;
    for (; j < count - 1; ++j) {
        r = sfmtMix1(s[i] ^ s[(i + mid) % size] ^ s[(i + size - 1) % size]);
        s[(i + mid) % size] += r;
        r += (j < length ? key[j] : 0u) + static_cast<uint32_t>(i);
        s[(i + mid + lag) % size] += r;
        s[i] = r;
        i = (i + 1) % size;
    }
    for (j = 0; j < size; ++j) {
        r = sfmtMix2(s[i] + s[(i + mid) % size] + s[(i + size - 1) % size]);
        s[(i + mid) % size] ^= r;
        r -= static_cast<uint32_t>(i);
        s[(i + mid + lag) % size] ^= r;
        s[i] = r;
        i = (i + 1) % size;
    }
    index_ = kWords32;
    certifyPeriod();
}

// Makes sure the state is not in a short cycle: when the parity check of the first 128 bits
// fails, flipping one bit named by the parity vector puts it on the full period 2^19937 - 1.
void Sfmt19937::certifyPeriod() {
    uint32_t inner = 0;
    for (int i = 0; i < 4; ++i) inner ^= state_[i] & kParity[i];
    // Folds the 32 bits onto bit 0, which ends up as the parity of them all.
    for (int shift = 16; shift > 0; shift >>= 1) inner ^= inner >> shift;
    if (inner & 1u) return;
    for (int i = 0; i < 4; ++i) {
        uint32_t work = 1;
        for (int bit = 0; bit < 32; ++bit, work <<= 1)
            if (work & kParity[i]) {
                // The lowest set bit of the vector is bit 0 of the first word, so that one is
                // flipped, which turns the even parity odd.
                state_[i] ^= work;
                return;
            }
    }
}

void Sfmt19937::regenerate() {
    uint32_t* s = state_.data();
    // The two words before word 0 are the last two of the previous block.
    const uint32_t* r1 = s + 4 * (kWords128 - 2);
    const uint32_t* r2 = s + 4 * (kWords128 - 1);
    for (int i = 0; i < kWords128; ++i) {
        uint32_t* w = s + 4 * i;
        // Word i pairs with the one 122 further on, wrapping at 156: 0 takes 122, 33 takes 155,
        // and 34 takes 0, which this pass has already rewritten.
        const int partner = i < kWords128 - kPos1 ? i + kPos1 : i + kPos1 - kWords128;
        sfmtRecursion(w, w, s + 4 * partner, r1, r2);
        r1 = r2;
        r2 = w;
    }
}

uint32_t Sfmt19937::next() {
    if (index_ >= kWords32) {
        regenerate();
        index_ = 0;
    }
    return state_[static_cast<size_t>(index_++)];
}

} // namespace game
