// A whole world generation (noise workers, then the generator thread) as the game runs it for
// a quick game, with the quick-game script's arguments: the wall time, the noise's share of it,
// the process's peak memory, and beside it a frame loop on the main thread that polls the
// progress as the generation screen does, with its longest frame. The 1024 x 1024 world runs
// by default, five times; `--large` adds the 4096 x 4096 world, once.
//
// Taken in turns with it, the floor: the same noise filled by the same workers, one a core (only the
// octaves that can change a value), plus encoding the run's sector images on every core; the
// ratio is the generation's time over the floor. Both are taken after one untimed run of each,
// as the floor's fill is always warm; that first run's time is reported as cold_total_s.
//
// Printed beside the counters: each stage's wall time (the noise, then the generator's own
// stages), and the noise's samples per second per core, both in the run (points over the
// noise's wall time and its workers) and on one thread in its processor time, beside the
// published figures of one-octave 2D gradient noise.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchTiming.h"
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

// The floor's noise: the workers' fill, as the world's noise workers run it.
double genBenchNoiseFloor(uint16_t size, int32_t seed) {
    std::vector<float> buffer(size_t(size) * size);
    const Clock::time_point start = Clock::now();
    const int parts = game::noiseWorkerCount();
    std::vector<std::thread> workers;
    for (int part = 0; part < parts; ++part)
        workers.emplace_back([&, part] {
            game::PerlinNoise noise;
            noise.setParameters(kQuickOctaves, kQuickFrequency, kQuickAmplitude, seed);
            game::fillNoiseSlice(noise, buffer.data(), size, game::noiseSlice(buffer.size(), part, parts),
                                 [] { return true; });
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

// One thread's noise over `rows` rows of the world from its middle, as a worker fills them: its
// processor time, the least of five fills (on a shared machine a fill's processor time also
// holds other programs' use of the caches), and how many octaves it evaluated (those not on a
// lattice point).
struct NoiseOnOneThread {
    double samples = 0.0, octaves = 0.0, seconds = 0.0;
};

NoiseOnOneThread genBenchNoiseOnOneThread(uint16_t size, int32_t seed, int rows) {
    game::PerlinNoise noise;
    noise.setParameters(kQuickOctaves, kQuickFrequency, kQuickAmplitude, seed);
    const size_t begin = size_t(size / 2) * size;
    const game::NoiseSlice slice{begin, begin + size_t(rows) * size};
    std::vector<float> buffer(size_t(size) * size);
    game::fillNoiseSlice(noise, buffer.data(), size, slice, [] { return true; }); // tables and pages
    NoiseOnOneThread measured;
    for (int fill = 0; fill < 5; ++fill) {
        const double start = benchtiming::threadCpuSeconds();
        game::fillNoiseSlice(noise, buffer.data(), size, slice, [] { return true; });
        const double seconds = benchtiming::threadCpuSeconds() - start;
        if (fill == 0 || seconds < measured.seconds) measured.seconds = seconds;
    }
    benchmark::DoNotOptimize(buffer.data());
    const uint64_t all = (uint64_t{1} << kQuickOctaves) - 1;
    for (int y = size / 2; y < size / 2 + rows; ++y) {
        const uint64_t row = noise.latticeOctaves(float(y) / float(size));
        for (int x = 0; x < size; ++x)
            measured.octaves += double(__builtin_popcountll(all & ~(noise.latticeOctaves(float(x) / float(size)) & row)));
    }
    measured.samples = double(rows) * size;
    return measured;
}

// One generation as the quick game runs it, with the frame loop beside it.
struct GenerationRun {
    double totalSeconds = 0.0, noiseSeconds = 0.0, longestFrameMs = 0.0;
    int temples = 0;
    int32_t noiseSeed = 0;
    std::vector<game::GenerationStage> stages;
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
    {
        std::lock_guard<std::mutex> lock(world.generationProgress.mutex);
        run.stages = world.generationStages;
    }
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
    std::vector<game::GenerationStage> stages;
    for (auto _ : state) {
        const GenerationRun run = genBenchGenerate(*quick, scratch);
        total += run.totalSeconds;
        noise += run.noiseSeconds;
        if (stages.empty()) stages = run.stages;
        else
            for (size_t i = 0; i < stages.size() && i < run.stages.size(); ++i) stages[i].seconds += run.stages[i].seconds;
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

    const double points = double(size) * size;
    const NoiseOnOneThread one = genBenchNoiseOnOneThread(size, cold.noiseSeed, 128);
    state.counters["noise_Msamples_per_s_per_core"] = points / (noise / n) / game::noiseWorkerCount() / 1e6;
    state.counters["noise_one_thread_Msamples_per_s"] = one.samples / one.seconds / 1e6;
    std::printf("World %u x %u, mean of %d warm runs, wall time by stage:\n", unsigned(size), unsigned(size), int(n));
    std::printf("  %-24s %7.3f s  %5.1f%%\n", "noise", noise / n, 100.0 * noise / total);
    for (const game::GenerationStage& stage : stages)
        std::printf("  %-24s %7.3f s  %5.1f%%\n", stage.name, stage.seconds / n, 100.0 * stage.seconds / total);
    std::printf("  %-24s %7.3f s\n", "total", total / n);
    std::printf("Noise: %.1f M samples/s/core in the run (%d workers, wall time); on one thread %.1f M samples/s "
                "(%d octaves a sample, %.1f evaluated: %.0f M octaves/s). Published one-octave 2D gradient noise "
                "on one core: 93 M points/s scalar, 624 M points/s with AVX2\n",
                points / (noise / n) / game::noiseWorkerCount() / 1e6, game::noiseWorkerCount(), one.samples / one.seconds / 1e6,
                kQuickOctaves, one.octaves / one.samples, one.octaves / one.seconds / 1e6);
    std::fflush(stdout);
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
