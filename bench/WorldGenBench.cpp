// A whole world generation (noise workers, then the generator thread) as the game runs it:
// the wall time, the noise's share of it, the process's peak memory, and beside it a frame
// loop on the main thread that polls the progress as the generation screen does, with its
// longest frame. The 1024 x 1024 world runs by default; `--large` adds a new game's
// 4096 x 4096 world.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "world/WorldInstance.h"

namespace {

using Clock = std::chrono::steady_clock;

double genBenchSeconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_WorldGeneration(benchmark::State& state) {
    const uint16_t size = uint16_t(state.range(0));
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "derorariv-worldgen-bench";
    std::filesystem::create_directories(scratch);
    double total = 0.0, noise = 0.0, longestFrameMs = 0.0;
    for (auto _ : state) {
        game::WorldInstance world(nullptr);
        world.resourceFolder = std::string(DERORARIV_SOURCE_FOLDER) + "/";
        world.scratchFolder = scratch.string() + "/";
        world.generationArguments.width = size;
        world.generationArguments.height = size;
        world.generationArguments.numberOfTemples = uint16_t(size / 32);
        world.generationArguments.numberOfVillages = uint16_t(size / 11);
        world.generationArguments.perlinOctaves = 26;
        world.generationArguments.perlinFrequency = 10.0f;
        world.generationArguments.perlinAmplitude = 20.0f;

        std::fflush(stdout);
        const Clock::time_point start = Clock::now();
        world.generateNoise(0);
        Clock::time_point noiseEnd{};
        std::thread generator;
        // The frame loop: one poll per frame at about 60 frames a second.
        for (;;) {
            const Clock::time_point frameStart = Clock::now();
            const bool done = world.isNoiseDone();
            benchmark::DoNotOptimize(world.getNoiseProgress());
            if (done && !generator.joinable()) {
                noiseEnd = Clock::now();
                generator = std::thread(&game::WorldInstance::generateWorld, &world);
            }
            const bool complete = world.isGenerationComplete();
            longestFrameMs = std::max(longestFrameMs, genBenchSeconds(frameStart, Clock::now()) * 1e3);
            if (complete) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        generator.join();
        const Clock::time_point end = Clock::now();
        total += genBenchSeconds(start, end);
        noise += genBenchSeconds(start, noiseEnd);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double n = double(state.iterations());
    state.counters["total_s"] = total / n;
    state.counters["noise_share"] = noise / total;
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["longest_frame_ms"] = longestFrameMs;
    std::filesystem::remove_all(scratch);
}

} // namespace

int main(int argc, char** argv) {
    bool large = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--large") == 0) large = true;
    benchmark::RegisterBenchmark("BM_WorldGeneration", BM_WorldGeneration)
        ->Arg(1024)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
    if (large)
        benchmark::RegisterBenchmark("BM_WorldGeneration", BM_WorldGeneration)
            ->Arg(4096)
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseRealTime();
    // Google Benchmark refuses flags it does not know.
    int kept = 0;
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--large") != 0) argv[kept++] = argv[i];
    benchmark::Initialize(&kept, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
