// SFMT19937 against the published reference output of the algorithm: the first 1000 values
// after seeding with a number and after seeding with a key array.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/random/Sfmt19937.h"

namespace {

// The reference file holds a header, then a line naming each section ("init_gen_rand...",
// "init_by_array...") followed by its values, five to a line.
std::vector<uint32_t> referenceSection(const std::string& name) {
    std::ifstream in(std::string(DERORARIV_SOURCE_DIR) + "/tests/data/sfmt19937-32.out.txt");
    std::vector<uint32_t> values;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("init_", 0) == 0) {
            if (inSection) break;
            inSection = line.rfind(name, 0) == 0;
            continue;
        }
        if (!inSection) continue;
        std::istringstream numbers(line);
        uint64_t value = 0;
        while (numbers >> value) values.push_back(static_cast<uint32_t>(value));
    }
    return values;
}

std::vector<uint32_t> draw(game::Sfmt19937& generator, size_t n) {
    std::vector<uint32_t> values(n);
    for (uint32_t& v : values) v = generator.next();
    return values;
}

} // namespace

TEST(Sfmt19937, MatchesTheReferenceOutput) {
    const uint32_t key[] = {0x1234, 0x5678, 0x9abc, 0xdef0};
    struct Case {
        const char* section;
        game::Sfmt19937 generator;
    } cases[] = {
        {"init_gen_rand", game::Sfmt19937(1234u)},
        {"init_by_array", game::Sfmt19937(key, 4)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.section);
        const std::vector<uint32_t> expected = referenceSection(c.section);
        ASSERT_EQ(expected.size(), 1000u);
        // 1000 values cross the regeneration of the state (624 values) once; seed 1234's first
        // state fails the parity check, so its sequence holds only with the period certification.
        EXPECT_EQ(draw(c.generator, expected.size()), expected);
    }
}

TEST(Sfmt19937, GeneratorsShareNoState) {
    // Interleaving two generators of the same seed must not change either's sequence.
    game::Sfmt19937 alone(77u), first(77u), second(77u);
    const std::vector<uint32_t> expected = draw(alone, 1500);
    std::vector<uint32_t> a, b;
    for (int i = 0; i < 1500; ++i) {
        a.push_back(first.next());
        if (i % 3 == 0) b.push_back(second.next());
    }
    EXPECT_EQ(a, expected);
    EXPECT_EQ(b, std::vector<uint32_t>(expected.begin(), expected.begin() + static_cast<long>(b.size())));
}

TEST(Sfmt19937, KeyArraysOfEveryLengthSeedDistinctSequences) {
    // A key longer than the state takes the key's own length as the mixing count; an empty or
    // negative-length key seeds like an empty array.
    std::vector<uint32_t> longKey(700);
    for (size_t i = 0; i < longKey.size(); ++i) longKey[i] = static_cast<uint32_t>(i * 2654435761u);
    std::vector<uint32_t> longKeyChanged = longKey;
    longKeyChanged.back() ^= 1u;
    game::Sfmt19937 longA(longKey.data(), 700), longB(longKeyChanged.data(), 700);
    EXPECT_NE(draw(longA, 8), draw(longB, 8)) << "the key's last word past the state size must count";

    game::Sfmt19937 empty(nullptr, 0), negative(longKey.data(), -5), one(longKey.data(), 1);
    const std::vector<uint32_t> emptyValues = draw(empty, 8);
    EXPECT_EQ(draw(negative, 8), emptyValues);
    EXPECT_NE(draw(one, 8), emptyValues);
}
