// A whole world generation (noise workers, then the generator thread) as the game runs it for
// a quick game, with the quick-game script's arguments: the wall time, the noise's share of it,
// the process's peak memory, and beside it a frame loop on the main thread that polls the
// progress as the generation screen does, with its longest frame. The 1024 x 1024 world runs
// by default, five times; `--large` adds the 4096 x 4096 world, once.
//
// Taken in turns with it, the floor: the same noise filled by the same four workers (only the
// octaves that can change a value), plus encoding the run's sector images on every core; the
// ratio is the generation's time over the floor. Both are taken after one untimed run of each,
// as the floor's fill is always warm; that first run's time is reported as cold_total_s.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchWorlds.h"
#include "core/persistence/CheckedFiles.h"
#include "core/random/Parallel.h"
#include "world/WorldInstance.h"
#include "world/generation/NoiseSlices.h"
#include "world/generation/PerlinNoise.h"

namespace {

using Clock = std::chrono::steady_clock;

double genBenchSeconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

using benchworlds::kQuickOctaves;
using benchworlds::kQuickAmplitude;
using benchworlds::kQuickFrequency;
using benchworlds::kQuickWorlds;
using benchworlds::QuickWorld;

// The floor's noise: the four workers' fill, as the world's noise workers run it.
double genBenchNoiseFloor(uint16_t size, int32_t seed) {
    std::vector<float> buffer(size_t(size) * size);
    const Clock::time_point start = Clock::now();
    std::thread workers[game::kNoiseWorkers];
    for (int part = 0; part < game::kNoiseWorkers; ++part)
        workers[part] = std::thread([&, part] {
            game::PerlinNoise noise;
            noise.setParameters(kQuickOctaves, kQuickFrequency, kQuickAmplitude, seed);
            game::fillNoiseSlice(noise, buffer.data(), size, game::noiseSlice(buffer.size(), part), [] { return true; });
        });
    for (std::thread& worker : workers) worker.join();
    const double seconds = genBenchSeconds(start, Clock::now());
    benchmark::DoNotOptimize(buffer.data());
    return seconds;
}

// The floor's images: the run's sector images encoded on every core.
double genBenchEncodeFloor(const std::vector<sf::Image>& images) {
    std::vector<size_t> sizes(images.size());
    const Clock::time_point start = Clock::now();
    game::forEachOnEveryCore(images.size(), [&](size_t i) {
        std::string png;
        game::encodePngRgba(images[i].getPixelsPtr(), images[i].getSize().x, images[i].getSize().y, png);
        sizes[i] = png.size();
    });
    const double seconds = genBenchSeconds(start, Clock::now());
    benchmark::DoNotOptimize(sizes.data());
    return seconds;
}

// One generation as the quick game runs it, with the frame loop beside it.
struct GenerationRun {
    double totalSeconds = 0.0, noiseSeconds = 0.0, longestFrameMs = 0.0;
    int temples = 0;
    int32_t noiseSeed = 0;
};

GenerationRun genBenchGenerate(const QuickWorld& quick, const std::filesystem::path& scratch) {
    GenerationRun run;
    game::WorldInstance world(nullptr);
    benchworlds::setQuickArguments(world, quick, DERORARIV_SOURCE_FOLDER, scratch);

    std::fflush(stdout);
    const Clock::time_point start = Clock::now();
    world.generateNoise(0);
    Clock::time_point noiseEnd{}, generated{};
    std::thread generator;
    // The frame loop: one poll per frame at about 60 frames a second. As in the game, a
    // frame's wait during the noise ends when the noise does, so the generator starts at
    // once; the run ends when the generator returns, not when the next frame sees it.
    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        const bool done = world.isNoiseDone();
        benchmark::DoNotOptimize(world.getNoiseProgress());
        if (done && !generator.joinable()) {
            noiseEnd = Clock::now();
            generator = std::thread([&] {
                world.generateWorld();
                generated = Clock::now();
            });
        }
        const bool complete = world.isGenerationComplete();
        run.longestFrameMs = std::max(run.longestFrameMs, genBenchSeconds(frameStart, Clock::now()) * 1e3);
        if (complete) break;
        if (generator.joinable())
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        else
            world.waitForNoise(16);
    }
    generator.join();
    run.totalSeconds = genBenchSeconds(start, generated);
    run.noiseSeconds = genBenchSeconds(start, noiseEnd);
    run.temples = world.generationArguments.numberOfTemples;
    run.noiseSeed = world.getNoiseSeed();
    return run;
}

// The floor of a run, in turn with it: its noise, then its images encoded again.
void genBenchFloor(const QuickWorld& quick, const std::filesystem::path& scratch, int32_t seed,
                   double* noiseSeconds, double* encodeSeconds) {
    *noiseSeconds = genBenchNoiseFloor(quick.size, seed);
    const int sectors = quick.size / 128;
    std::vector<sf::Image> images(size_t(sectors) * sectors);
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string name = "m_" + std::to_string(i % sectors) + "_" + std::to_string(i / sectors) + ".png";
        images[i].loadFromFile((scratch / name).string());
    }
    *encodeSeconds = genBenchEncodeFloor(images);
}

void BM_WorldGeneration(benchmark::State& state) {
    const uint16_t size = uint16_t(state.range(0));
    const QuickWorld* quick = std::find_if(std::begin(kQuickWorlds), std::end(kQuickWorlds),
                                           [&](const QuickWorld& w) { return w.size == size; });
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "derorariv-worldgen-bench";
    std::filesystem::create_directories(scratch);
    // A process's first generation also pays for its first threads, its first touch of the
    // buffers' pages and the libraries' first calls: its noise took up to two thirds longer
    // than the same fill right after it. The floor is always taken warm, so the generation is
    // too: one run and its floor first, untimed; its time is reported apart as cold_total_s.
    double warmNoise = 0.0, warmEncode = 0.0;
    const GenerationRun cold = genBenchGenerate(*quick, scratch);
    genBenchFloor(*quick, scratch, cold.noiseSeed, &warmNoise, &warmEncode);

    double total = 0.0, noise = 0.0, longestFrameMs = cold.longestFrameMs, floorNoise = 0.0, floorEncode = 0.0;
    int temples = 0;
    for (auto _ : state) {
        const GenerationRun run = genBenchGenerate(*quick, scratch);
        total += run.totalSeconds;
        noise += run.noiseSeconds;
        longestFrameMs = std::max(longestFrameMs, run.longestFrameMs);
        temples = run.temples;
        double runNoise = 0.0, runEncode = 0.0;
        genBenchFloor(*quick, scratch, run.noiseSeed, &runNoise, &runEncode);
        floorNoise += runNoise;
        floorEncode += runEncode;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double n = double(state.iterations());
    state.counters["total_s"] = total / n;
    state.counters["cold_total_s"] = cold.totalSeconds;
    state.counters["noise_share"] = noise / total;
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["temples"] = temples;
    state.counters["temples_asked"] = quick->temples;
    state.counters["floor_s"] = (floorNoise + floorEncode) / n;
    state.counters["floor_noise_s"] = floorNoise / n;
    state.counters["floor_encode_s"] = floorEncode / n;
    state.counters["ratio"] = total / (floorNoise + floorEncode);
    // Aim: the generation within twice its floor.
    state.counters["aim_ratio"] = 2.0;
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
        ->Iterations(5)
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
