// The noise fill leaves out the octaves that lie on lattice points, where they add exactly zero:
// for every world size the values, and a whole generated world's files, are bit for bit what
// the full evaluation of every octave gives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/random/ThreadRandom.h"
#include "core/random/Parallel.h"
#include "world/generation/NoiseSlices.h"
#include "world/generation/PerlinNoise.h"
#include "world/generation/WorldGeneration.h"

using namespace game;

namespace {

// The noise of a world of this width and height, filled as the noise workers fill it
// (`skipping`) or with every octave evaluated at every point.
std::vector<float> octavesNoise(int width, int height, int octaves, float frequency, float amplitude, int seed,
                                bool skipping) {
    std::vector<float> buffer(size_t(width) * size_t(height));
    const int parts = noiseWorkerCount();
    forEachOnThreads(size_t(parts), size_t(parts), [&](size_t part) {
        PerlinNoise noise;
        noise.setParameters(octaves, frequency, amplitude, seed);
        const NoiseSlice slice = noiseSlice(buffer.size(), int(part), parts);
        if (skipping) {
            fillNoiseSlice(noise, buffer.data(), width, slice, [] { return true; });
            return;
        }
        const float w = float(width);
        for (size_t i = slice.begin; i < slice.end; ++i)
            buffer[i] = noise.get(float(i % size_t(width)) / w, float(i / size_t(width)) / w);
    });
    return buffer;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

struct NoiseCase {
    int width, height, octaves;
    float frequency, amplitude;
};

// The noise of each case, with the lattice octaves left out and with every octave evaluated,
// bit for bit, for two seeds (the sizes wider than 1024 for one).
void expectTheSameBitsBothWays(std::initializer_list<NoiseCase> cases) {
    for (const NoiseCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        for (int seed : {1, 123457}) {
            if (seed != 1 && c.width > 1024) continue; // the large sizes once: they take seconds
            const std::vector<float> skipped =
                octavesNoise(c.width, c.height, c.octaves, c.frequency, c.amplitude, seed, true);
            const std::vector<float> full = octavesNoise(c.width, c.height, c.octaves, c.frequency, c.amplitude, seed, false);
            EXPECT_TRUE(sameBits(skipped, full)) << seed;
        }
    }
}

TEST(NoiseOctaves, LeavingOutLatticeOctavesChangesNoBitAtAnySize) {
    // The larger worlds' sizes are compared in NoiseOctavesLargeWorlds below.
    expectTheSameBitsBothWays({
        {1024, 1024, 26, 10.0f, 20.0f}, // the quick games' and the benchmark's sizes
        {1000, 600, 26, 10.0f, 20.0f},  // a width that is no power of two
        {384, 256, 70, 3.0f, -7.5f},    // more octaves than the masks hold, a negative amplitude
        {256, 256, 26, 10.0f, 1e30f},   // weights near the top of the range
    });
    // A not finite amplitude leaves nothing out (zero times it would not be zero).
    PerlinNoise noise;
    noise.setParameters(26, 10.0f, std::numeric_limits<float>::infinity(), 5);
    EXPECT_EQ(noise.latticeOctaves(0.0f), 0u);
    noise.setParameters(26, 10.0f, 20.0f, 5);
    EXPECT_EQ(noise.latticeOctaves(0.0f), (uint64_t{1} << 26) - 1); // every octave at the origin
    // At width 1024 every column is on the lattice from the ninth octave on (x · 10 · 2^k / 1024).
    for (int x : {1, 3, 517, 1023}) EXPECT_EQ(noise.latticeOctaves(float(x) / 1024.0f) >> 9, (uint64_t{1} << 17) - 1) << x;
}

// A quick game's world of this side (its temples and villages as the quick-game script asks)
// generated from each noise, on fresh threads (whose own rand() starts alike) with the clock's
// seed fixed (the discovery points draw from it): every file of the two folders, the discovery
// points and every sector image, is the same byte for byte.
void expectTheSameWorldFromBothFills(int side, int temples, int villages) {
    SCOPED_TRACE(std::to_string(side) + " tiles a side");
    GenerationArguments arguments;
    arguments.width = uint16_t(side);
    arguments.height = uint16_t(side);
    arguments.numberOfTemples = uint16_t(temples);
    arguments.numberOfVillages = uint16_t(villages);
    arguments.perlinOctaves = 26;
    arguments.perlinFrequency = 10.0f;
    arguments.perlinAmplitude = 20.0f;
    arguments.scripted = 1;
    arguments.perlinThreshold = 0.3f;
    fixTimeSeed(424242);
    testsupport::TempDir skippedDir, fullDir;
    auto generate = [&](bool skipping, const testsupport::TempDir& dir) {
        std::vector<float> noise = octavesNoise(side, side, 26, 10.0f, 20.0f, 424242, skipping);
        std::thread worker([&] {
            WorldGeneration generation(arguments, noise.data(), testsupport::sourceDir() + "/",
                                       dir.path().string() + "/", nullptr);
            testsupport::captureStdout([&] { EXPECT_TRUE(generation.run()); });
        });
        worker.join();
    };
    generate(true, skippedDir);
    generate(false, fullDir);
    releaseTimeSeed();
    const std::map<std::string, std::string> skipped = testsupport::folderFiles(skippedDir.path());
    const std::map<std::string, std::string> full = testsupport::folderFiles(fullDir.path());
    const size_t sectors = size_t(side / 128) * size_t(side / 128);
    ASSERT_EQ(skipped.size(), sectors + 1); // the images and meta.sav
    ASSERT_EQ(full.size(), skipped.size());
    for (const auto& [name, bytes] : skipped) {
        ASSERT_FALSE(bytes.empty()) << name;
        const auto other = full.find(name);
        ASSERT_NE(other, full.end()) << name;
        EXPECT_TRUE(other->second == bytes) << name;
    }
}

TEST(NoiseOctaves, AWholeSmallWorldFromTheSkippingFillIsTheFullEvaluationsWorld) {
    expectTheSameWorldFromBothFills(1024, 32, 94);
}

// The quick games' larger worlds: each takes its generation twice and a full evaluation of
// 4 or 16 million points.
LONG_SUITE(NoiseOctavesLargeWorlds);

TEST(NoiseOctavesLargeWorlds, LeavingOutLatticeOctavesChangesNoBitAtTheLargerSizes) {
    expectTheSameBitsBothWays({{2048, 2048, 26, 10.0f, 20.0f}, {4096, 4096, 26, 10.0f, 20.0f}}); // 4096: a story world
}

TEST(NoiseOctavesLargeWorlds, AWholeWorldFromTheSkippingFillIsTheFullEvaluationsWorld) {
    const struct {
        int side, temples, villages;
    } cases[] = {{2048, 125, 375}, {4096, 500, 1500}};
    for (const auto& c : cases) expectTheSameWorldFromBothFills(c.side, c.temples, c.villages);
}

} // namespace
