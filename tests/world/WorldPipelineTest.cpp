// The generation pipeline of the world: how the noise is shared among its workers, the
// progress it reports, polling and stopping the workers, and whole generations on small
// worlds. The suites named WorldPipelineThreads start threads and also run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include <sched.h>

#include "TestSupport.h"
#include "core/persistence/Serializable.h"
#include "core/random/Parallel.h"
#include "core/random/ThreadRandom.h"
#include "world/WorldInstance.h"
#include "world/generation/GenerationArguments.h"
#include "world/generation/NoiseSlices.h"

using namespace game;

namespace {

// Records every index it is asked for through the coordinates, so a test sees which tiles a
// slice wrote and with which coordinates.
struct ProbeNoise {
    // Not atomic: give each slice its own probe and add up the counts afterwards, as the tests
    // here do.
    int calls = 0;
    float get(float x, float y) {
        ++calls;
        // The tests keep x below 1, so swapped or wrongly scaled coordinates change the value.
        // With width 5, index 7 has x = 2/5 and y = 1/5, which gives about 200.4.
        return x + 1000.0f * y;
    }
};

// Two octaves keep the noise cheap. The fields not set here keep the defaults of
// GenerationArguments.
GenerationArguments pipelineArguments(uint16_t width, uint16_t height) {
    GenerationArguments arguments;
    arguments.width = width;
    arguments.height = height;
    arguments.numberOfTemples = 3;
    arguments.numberOfVillages = 5;
    arguments.perlinOctaves = 2;
    arguments.perlinFrequency = 10.0f;
    arguments.perlinAmplitude = 20.0f;
    return arguments;
}

// Polls like the main loop does, with a generous bound so a hang fails instead of blocking.
bool pollNoise(WorldInstance& world) {
    // Each round sleeps for at least a millisecond, so a hang is reported after a minute or a
    // little more. The caller has to check the result.
    for (int i = 0; i < 60000; ++i) {
        if (world.isNoiseDone()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A directory iterator gives its entries in no fixed order, hence the sort.
std::vector<std::string> scratchNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct PipelineWorld {
    // Declared before the world and so destroyed after it: the folder object is still there while
    // the world's destructor runs.
    testsupport::TempDir scratch;
    WorldInstance world{nullptr};

    // Only the arguments carry the size here. The world's own width and height follow from them
    // when generateNoise is called.
    explicit PipelineWorld(const GenerationArguments& arguments) {
        world.resourceFolder = testsupport::sourceDir() + "/";
        world.scratchFolder = scratch.path().string() + "/";
        world.generationArguments = arguments;
    }
};

} // namespace

// --- How the noise is shared ------------------------------------------------------------

TEST(WorldNoiseSlices, ContiguousSlicesTheLastTakingTheRemainder) {
    struct Case {
        size_t tiles;
        int parts;
        // The size of each slice but the last: tiles / parts, rounded down.
        size_t share;
        size_t lastEnd;
    };
    // 25 tiles in 4 parts give 0-6, 6-12, 12-18 and 18-25 (end excluded): three slices of 6 and a
    // last one of 7.
    const Case cases[] = {
        {size_t(4096) * 4096, 4, 4194304, 16777216},
        {size_t(4096) * 4096, 8, 2097152, 16777216},
        {size_t(1023) * 1021, 4, 261120, 1044483}, // three tiles over four quarters
        {size_t(1023) * 1021, 6, 174080, 1044483}, // three tiles over six shares
        {25, 4, 6, 25},
        {25, 1, 25, 25},
        {3, 4, 0, 3}, // fewer tiles than workers: the last does them all
        {0, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tiles) + " tiles, " + std::to_string(c.parts) + " parts");
        // Carries the end of one slice over as the required begin of the next, so a gap or an
        // overlap fails at the part where it occurs.
        size_t expectedBegin = 0;
        for (int part = 0; part < c.parts; ++part) {
            const NoiseSlice slice = noiseSlice(c.tiles, part, c.parts);
            EXPECT_EQ(slice.begin, expectedBegin) << "part " << part;
            EXPECT_EQ(slice.end, part == c.parts - 1 ? c.lastEnd : slice.begin + c.share) << "part " << part;
            expectedBegin = slice.end;
        }
        // After the loop this is the end of the last slice, so the slices together cover the whole
        // world.
        EXPECT_EQ(expectedBegin, c.tiles);
    }
}

TEST(WorldNoiseSlices, EveryTileIsWrittenOnceWithBothCoordinatesOverTheWidth) {
    // 1023 x 1021 and 5 x 5 leave a remainder over four parts. 7 x 3 and 3 x 7 tell width from
    // height: in the latter y goes past 1, up to 6/3 = 2.
    const struct {
        int width;
        int height;
    } worlds[] = {{1023, 1021}, {5, 5}, {7, 3}, {3, 7}};
    for (const auto& w : worlds) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        const size_t tiles = size_t(w.width) * w.height;
        // No probe value is negative, so a tile that no slice wrote keeps -1 and is counted as
        // wrong below.
        std::vector<float> buffer(tiles, -1.0f);
        int calls = 0;
        for (int part = 0; part < 4; ++part) {
            ProbeNoise noise;
            // The callback's true means carry on; false would end the slice.
            fillNoiseSlice(noise, buffer.data(), w.width, noiseSlice(tiles, part, 4), [] { return true; });
            calls += noise.calls;
        }
        // As many calls as tiles, together with no wrong tile below, leaves no room for a tile
        // computed twice.
        EXPECT_EQ(size_t(calls), tiles);
        size_t wrong = 0;
        for (size_t i = 0; i < tiles; ++i) {
            // The comparison below is exact, so these must be the same float divisions as in
            // fillNoiseSlice. Multiplying by a reciprocal instead could differ in the last bit.
            const float x = float(i % w.width) / float(w.width);
            const float y = float(i / w.width) / float(w.width); // the width, never the height
            if (buffer[i] != x + 1000.0f * y) ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(WorldNoiseSlices, ProgressComesOncePerStepAndAStopEndsTheSliceThere) {
    // Index 0, 2048 and 4096 of a 64 x 65 world (4160 tiles) are multiples of the step.
    const size_t tiles = 64 * 65;
    std::vector<float> buffer(tiles, 0.0f);
    // The step goes by the tile's index in the world, not by its place in the slice. Eight parts
    // have 520 tiles each; counted from each slice's own start they would report 8 steps, not 3.
    for (int parts : {1, 3, 4, 8}) {
        int steps = 0;
        for (int part = 0; part < parts; ++part) {
            ProbeNoise noise;
            // The callback counts the step and, as the count is then above 0, lets the slice go
            // on.
            fillNoiseSlice(noise, buffer.data(), 64, noiseSlice(tiles, part, parts), [&] { return ++steps > 0; });
        }
        EXPECT_EQ(steps, 3) << parts << " parts";
    }

    ProbeNoise noise;
    fillNoiseSlice(noise, buffer.data(), 64, NoiseSlice{0, tiles}, [] { return false; });
    EXPECT_EQ(noise.calls, 1); // index 0 is written, then the stop is seen

    // A new game's bar: the noise and the five passes each add 2048 per 2048 tiles.
    const int64_t newGameTiles = int64_t(4096) * 4096;
    // 4096 x 4096 is 16,777,216 tiles, or 8192 whole steps, so nothing is lost in the division;
    // six times that is the full bar.
    EXPECT_EQ(6 * (newGameTiles / kProgressStep) * kProgressStep, 100663296);
}

// --- The arguments record ---------------------------------------------------------------

TEST(GenerationArgumentsRecord, WritesTheTwentyFiveBytesFieldByFieldAndReadsThemBack) {
    testsupport::TempDir dir;
    GenerationArguments arguments;
    // All four bytes of width and height differ, so the check of the first four bytes shows both
    // the field order and the low byte coming first.
    arguments.width = 0x0102;
    arguments.height = 0x0304;
    arguments.numberOfTemples = 500;
    arguments.numberOfVillages = 1500;
    arguments.perlinOctaves = 26;
    arguments.perlinFrequency = 10.0f;
    arguments.perlinAmplitude = 20.0f;
    arguments.scripted = 1;
    arguments.perlinThreshold = 0.25f;
    {
        // The inner block closes the file, which flushes it, before its bytes are read back.
        std::fstream file(dir.file("a.bin"), std::ios::out | std::ios::binary | std::ios::trunc);
        SaveStream stream = SaveStream::create(file);
        writeGenerationArguments(stream, arguments);
    }
    const std::string bytes = dir.read("a.bin");
    // Fatal, because substr throws when an offset lies past the end of a shorter record.
    ASSERT_EQ(bytes.size(), 25u);
    auto at = [&](size_t offset, size_t n) { return bytes.substr(offset, n); };
    // The value's bytes as they lie in memory. The argument's type sets the length, hence the
    // casts to the stored width of each field.
    auto raw = [](auto value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); };
    EXPECT_EQ(at(0, 4), std::string("\x02\x01\x04\x03", 4));
    EXPECT_EQ(at(4, 2), raw(uint16_t(500)));
    EXPECT_EQ(at(6, 2), raw(uint16_t(1500)));
    EXPECT_EQ(at(8, 4), raw(int32_t(26)));
    EXPECT_EQ(at(12, 4), raw(10.0f));
    EXPECT_EQ(at(16, 4), raw(20.0f));
    EXPECT_EQ(at(20, 1), std::string("\x01", 1));
    EXPECT_EQ(at(21, 4), raw(0.25f));

    std::fstream file(dir.file("a.bin"), std::ios::in | std::ios::binary);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    GenerationArguments back;
    ASSERT_TRUE(readGenerationArguments(stream, back));
    // Compares the whole struct at once, so a field that is added but not stored shows up here
    // when its value differs from the default.
    EXPECT_EQ(std::memcmp(&back, &arguments, sizeof back), 0);
}

TEST(GenerationArgumentsRecord, AShortRecordLeavesTheArgumentsAsTheyWere) {
    testsupport::TempDir dir;
    // One byte short: only the last float is cut off. Had the earlier fields been stored as they
    // were read, width would now be 0x0707 = 1799.
    dir.write("short.bin", std::string(24, '\x07'));
    std::fstream file(dir.file("short.bin"), std::ios::in | std::ios::binary);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    GenerationArguments arguments = pipelineArguments(64, 64);
    EXPECT_FALSE(readGenerationArguments(stream, arguments));
    // The unary plus passes the macro a copy of the value, not a reference to the field.
    EXPECT_EQ(+arguments.width, 64);
    EXPECT_EQ(+arguments.perlinOctaves, 2);
}

// --- Noise workers ------------------------------------------------------------------------

THREAD_SUITE(WorldPipelineThreads);

TEST(WorldPipelineThreads, NoiseIsDoneOnceEveryWorkerHasFinishedAndStaysDone) {
    PipelineWorld w(pipelineArguments(64, 33)); // 2112 tiles: steps at 0 and 2048
    EXPECT_FALSE(w.world.isNoiseDone());         // nothing asked for yet
    const std::string said = testsupport::captureStdout([&] {
        w.world.generateNoise(0);
        // A fatal assertion inside a lambda leaves only the lambda. The test goes on after
        // captureStdout, and its later checks still run.
        ASSERT_TRUE(pollNoise(w.world));
    });
    EXPECT_EQ(testsupport::linesContaining(said, "Generating noise ... done! ("), 1);
    EXPECT_EQ(w.world.width, 64);
    EXPECT_EQ(w.world.height, 33);
    // Progress counts whole steps, not tiles: the two steps add 2048 each, which is more than the
    // 2112 tiles there are.
    EXPECT_EQ(w.world.getNoiseProgress(), 4096u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.world.isNoiseDone());
}

TEST(WorldPipelineThreads, WaitingForTheNoiseWakesWhenTheLastWorkerEnds) {
    PipelineWorld w(pipelineArguments(256, 256));
    // Nothing asked for: no wait at all, and no noise.
    const auto idleStart = std::chrono::steady_clock::now();
    // The result is false although no time ran out: with no noise requested there is nothing that
    // could finish.
    EXPECT_FALSE(w.world.waitForNoise(60000));
    // Half the allowance: loose enough for a slow machine or a sanitizer run, yet a wait that used
    // up its full minute still fails.
    EXPECT_LT(std::chrono::steady_clock::now() - idleStart, std::chrono::seconds(30));
    // A minute's allowance ends with the workers, long before the minute.
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    testsupport::captureStdout([&] {
        w.world.generateNoise(0);
        done = w.world.waitForNoise(60000);
    });
    EXPECT_TRUE(done);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // 65,536 tiles are exactly 32 steps, so here progress and tile count agree.
    EXPECT_EQ(w.world.getNoiseProgress(), 256u * 256);
    EXPECT_TRUE(w.world.isNoiseDone());
}

TEST(WorldPipelineThreads, AStopDuringTheNoiseJoinsTheWorkersPromptly) {
    PipelineWorld w(pipelineArguments(2048, 2048));
    // Over four million tiles at 26 octaves keep the workers busy well past the stop, which
    // follows at once. With less work the noise could finish first and the two checks below would
    // fail.
    w.world.generationArguments.perlinOctaves = 26;
    testsupport::captureStdout([&] {
        w.world.generateNoise(0);
        w.world.requestGenerationStop();
    });
    EXPECT_FALSE(w.world.isNoiseDone()); // a stopped noise is not a finished one
    EXPECT_LT(w.world.getNoiseProgress(), 2048u * 2048);
    // A new request after the stop runs to its end.
    w.world.generationArguments = pipelineArguments(64, 64);
    testsupport::captureStdout([&] {
        w.world.generateNoise(0);
        EXPECT_TRUE(pollNoise(w.world));
    });
    // Exactly the two steps of a 64 x 64 world: whatever the stopped run had counted is not
    // carried over.
    EXPECT_EQ(w.world.getNoiseProgress(), 4096u);
}

// --- Whole generations -------------------------------------------------------------------

TEST(WorldPipelineThreads, SmallAndAllWaterWorldsComplete) {
    struct Case {
        const char* name;
        uint16_t width;
        uint16_t height;
        float amplitude; // 0 gives a flat noise: every tile classifies as water
    };
    const Case cases[] = {{"64 x 64", 64, 64, 20.0f}, {"all water", 128, 128, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenerationArguments arguments = pipelineArguments(c.width, c.height);
        arguments.perlinAmplitude = c.amplitude;
        PipelineWorld w(arguments);
        const std::string said = testsupport::captureStdout([&] {
            w.world.generateNoise(0);
            ASSERT_TRUE(pollNoise(w.world));
            // Started only once the noise is done, and joined inside the capture so that all its
            // output lands in the captured text.
            std::thread generator(&WorldInstance::generateWorld, &w.world);
            generator.join();
        });
        EXPECT_TRUE(w.world.isFirstPhaseDone());
        EXPECT_TRUE(w.world.isGenerationComplete());
        // One share for the noise and one for each of the five passes. Both sizes are multiples of
        // 2048 tiles, so the sum is exact: 24,576 for 64 x 64.
        EXPECT_EQ(w.world.getNoiseProgress(), 6u * c.width * c.height);
        const std::vector<std::string> order = {"World generation started ...\n", "iter 0 done!\n", "iter 1 done!\n",
                                                "iter 2 done!\n", "iter 3 done!\n", "iter 4 done!\n",
                                                "World generation completed!\n"};
        size_t from = 0;
        // Each search starts behind the line found before it, so the lines must come in this
        // order, with other output allowed in between. A missing line leaves the start where it
        // was and the rest are still looked for.
        for (const std::string& line : order) {
            const size_t at = said.find(line, from);
            EXPECT_NE(at, std::string::npos) << line;
            if (at != std::string::npos) from = at + line.size();
        }
    }
}

TEST(WorldPipelineThreads, AStopDuringThePassesJoinsPromptlyAndWritesNothing) {
    PipelineWorld w(pipelineArguments(1024, 1024));
    const uint32_t noiseUnits = 1024 * 1024;
    testsupport::captureStdout([&] {
        w.world.generateNoise(0);
        // Stands before the thread is created: leaving the lambda with a thread not yet joined
        // would end the program.
        ASSERT_TRUE(pollNoise(w.world));
        std::thread generator(&WorldInstance::generateWorld, &w.world);
        while (w.world.getNoiseProgress() <= noiseUnits + 2048) std::this_thread::yield();
        // Progress is past the noise's share by more than one step here, so the stop arrives after
        // the passes have begun, with most of their work ahead.
        w.world.requestGenerationStop();
        generator.join();
    });
    EXPECT_FALSE(w.world.isGenerationComplete());
    EXPECT_LT(w.world.getNoiseProgress(), 6u * noiseUnits);
    EXPECT_TRUE(scratchNames(w.scratch.path()).empty());
}

TEST(WorldPipelineThreads, ANewWorldLeavesNoSectorFileOfTheOldOne) {
    PipelineWorld w(pipelineArguments(64, 64));
    // The word "old" marks the planted files. The m_ files have to go or be overwritten; the other
    // three must survive.
    for (const char* name : {"m_7_7.dat", "m_3_0.dat", "m_9_9.png", "objs.sav", "game.sav", "tut_0_0.png"})
        w.scratch.write(name, "old");
    testsupport::captureStdout([&] {
        w.world.generateNoise(0);
        ASSERT_TRUE(pollNoise(w.world));
        std::thread generator(&WorldInstance::generateWorld, &w.world);
        generator.join();
    });
    ASSERT_TRUE(w.world.isGenerationComplete());
    // Goes by content, not by name, since the new world may write a file called the same as an old
    // one. A file that is gone passes.
    for (const std::string& name : scratchNames(w.scratch.path())) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (name.rfind("m_", 0) == 0) EXPECT_NE(w.scratch.read(name), "old") << name;
    }
    for (const char* kept : {"objs.sav", "game.sav", "tut_0_0.png"})
        EXPECT_EQ(w.scratch.read(kept), "old") << kept;
}

// --- Determinism --------------------------------------------------------------------------

namespace {

// Every file a generation wrote, by name, after a whole run with the time seed fixed.
std::map<std::string, std::string> generatedFiles(uint16_t size, uint32_t seed) {
    PipelineWorld w(pipelineArguments(size, size));
    w.world.generationArguments.numberOfTemples = 4;
    w.world.generationArguments.numberOfVillages = 12;
    // Fixed before the noise is requested and released after the generator has joined, so one seed
    // holds for the whole run. A failed assertion in the lambda still reaches the release.
    fixTimeSeed(seed);
    testsupport::captureStdout([&] {
        w.world.generateNoise(0);
        ASSERT_TRUE(pollNoise(w.world));
        std::thread generator(&WorldInstance::generateWorld, &w.world);
        generator.join();
    });
    releaseTimeSeed();
    // Not an ASSERT: those return without a value, which a function that returns a map cannot do.
    EXPECT_TRUE(w.world.isGenerationComplete());
    std::map<std::string, std::string> files;
    for (const std::string& name : scratchNames(w.scratch.path())) files[name] = w.scratch.read(name);
    return files;
}

} // namespace

TEST(WorldPipelineThreads, TheSameSeedsGiveTheSameFilesAndAnotherSeedDiffers) {
    for (uint16_t size : {uint16_t(256), uint16_t(1024)}) {
        SCOPED_TRACE(size);
        const std::map<std::string, std::string> first = generatedFiles(size, 1234);
        const std::map<std::string, std::string> again = generatedFiles(size, 1234);
        const std::map<std::string, std::string> other = generatedFiles(size, 98765);
        // One image per 128 x 128 tiles: 4 for size 256 and 64 for size 1024.
        const size_t sectors = size_t(size / 128) * (size / 128);
        ASSERT_EQ(first.size(), sectors + 1); // the sector images and meta.sav
        ASSERT_TRUE(first.count("meta.sav"));
        // Comparing inside EXPECT_TRUE keeps the files' binary contents out of the failure
        // message, where EXPECT_EQ would print both maps.
        EXPECT_TRUE(first == again);
        EXPECT_FALSE(first == other);
    }
}

TEST(WorldPipelineThreads, TheNoiseMadeOnAnyNumberOfCoresGivesTheSameFiles) {
    // The noise workers are one a core: a run confined to fewer cores splits the noise into
    // fewer slices, and the generator after it uses fewer threads too.
    const size_t cores = availableCores();
    if (cores < 2) GTEST_SKIP() << "this machine lets the tests run on one core only";
    auto onCores = [](size_t count) {
        std::map<std::string, std::string> files;
        // The affinity is set on a thread of its own: threads started from it inherit the mask,
        // while the test's own thread keeps all its cores.
        std::thread confined([&] {
            cpu_set_t set;
            ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
            cpu_set_t kept;
            CPU_ZERO(&kept);
            size_t taken = 0;
            // Picks from the CPUs this thread may use, which need not start at 0: with 2, 3 and 6
            // allowed, a count of 2 takes 2 and 3.
            for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
                if (CPU_ISSET(cpu, &set)) {
                    CPU_SET(cpu, &kept);
                    ++taken;
                }
            ASSERT_EQ(sched_setaffinity(0, sizeof kept, &kept), 0);
            // Without this the runs could all use the same number of workers, and equal files
            // would prove nothing.
            ASSERT_EQ(availableCores(), count);
            files = generatedFiles(384, 4321);
        });
        confined.join();
        return files;
    };
    const std::map<std::string, std::string> every = onCores(cores);
    // 384 / 128 = 3 sectors a side, plus meta.sav. Also catches a failed assertion in the confined
    // thread, which leaves the map empty.
    ASSERT_EQ(every.size(), size_t(3 * 3 + 1));
    for (size_t count : {size_t(1), size_t(3)}) {
        // A count equal to the cores would repeat the reference run, and a larger one cannot be
        // had.
        if (count >= cores) continue;
        SCOPED_TRACE(std::to_string(count) + " cores");
        const std::map<std::string, std::string> fewer = onCores(count);
        EXPECT_TRUE(fewer == every);
    }
}
