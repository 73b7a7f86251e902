// A generated world does not depend on how many cores made it: pass 0's tests, the height
// passes' rounds and the sector images run on every core the run may use, and every file they
// leave is the one a run confined to a single core leaves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

#include "TestSupport.h"
#include "core/random/Parallel.h"
#include "core/random/ThreadRandom.h"
#include "world/generation/NoiseSlices.h"
#include "world/generation/PerlinNoise.h"
#include "world/generation/WorldGeneration.h"

using namespace game;

THREAD_SUITE(WorldGenerationCores);

TEST(WorldGenerationCores, AWorldOnOneCoreIsTheWorldOnEveryCore) {
    if (availableCores() < 2) GTEST_SKIP() << "this machine lets the tests run on one core only";
    const int side = 512;
    GenerationArguments arguments;
    arguments.width = arguments.height = uint16_t(side);
    arguments.numberOfTemples = 8;
    arguments.numberOfVillages = 24;
    arguments.perlinOctaves = 26;
    arguments.perlinFrequency = 10.0f;
    arguments.perlinAmplitude = 20.0f;
    arguments.scripted = 1;
    arguments.perlinThreshold = 0.3f;
    std::vector<float> noise(size_t(side) * size_t(side));
    PerlinNoise perlin;
    perlin.setParameters(26, 10.0f, 20.0f, 97531);
    fillNoiseSlice(perlin, noise.data(), side, NoiseSlice{0, noise.size()}, [] { return true; });

    // Each run on a fresh thread, whose own rand() starts alike; the discovery points draw from
    // the clock's seed, fixed here.
    fixTimeSeed(97531);
    auto generate = [&](bool oneCore, const testsupport::TempDir& dir) {
        std::thread worker([&] {
            if (oneCore) {
                // The thread's own mask, which the run asks for its cores: the first core left.
                cpu_set_t set;
                ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
                int first = 0;
                while (!CPU_ISSET(first, &set)) ++first;
                CPU_ZERO(&set);
                CPU_SET(first, &set);
                ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
                ASSERT_EQ(availableCores(), 1u);
            }
            WorldGeneration generation(arguments, noise.data(), testsupport::sourceDir() + "/",
                                       dir.path().string() + "/", nullptr);
            testsupport::captureStdout([&] { EXPECT_TRUE(generation.run()); });
        });
        worker.join();
    };
    testsupport::TempDir single, every;
    generate(true, single);
    generate(false, every);
    releaseTimeSeed();

    const std::map<std::string, std::string> alone = testsupport::folderFiles(single.path());
    const std::map<std::string, std::string> together = testsupport::folderFiles(every.path());
    ASSERT_EQ(alone.size(), size_t(side / 128) * size_t(side / 128) + 1); // the images and meta.sav
    ASSERT_EQ(together.size(), alone.size());
    for (const auto& [name, bytes] : alone) {
        const auto other = together.find(name);
        ASSERT_NE(other, together.end()) << name;
        EXPECT_TRUE(other->second == bytes) << name;
    }
}
