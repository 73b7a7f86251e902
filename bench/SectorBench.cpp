// Sector streaming over a world made by the real generator (1024 x 1024 tiles, 8 x 8 sectors,
// written once into a scratch folder):
//   - BM_SectorLoad: one sector from the request until its loader has finished (waited for on
//     the sector's condition), on the local map (image, tile grid) and at sea (image only),
//     against its floor in turns in the same run: the same work on one thread, decoding the
//     same PNG with sf::Image::loadFromFile and, on the local map, building the same 16,384
//     tiles. The ratio is the price of the thread, the lock and the header check.
//   - BM_StreamingStalls: a view crossing sector borders at frame pace (the exploration
//     controller's 128-tile square walking, the overworld's 180-tile square sailing). Every
//     call the main thread makes is timed and sorted by what it did: a request, an unload
//     (with the leaving sectors' save), a batch completion (animals, path graph, map memory).
//     A leaving sector's files are gathered a few rows per unload or poll on the main thread
//     and written by the world's saver thread, so those calls hold the gathering and "poll"
//     and "idle" are watched too. Reported per kind: the longest call and the 99th
//     percentile, in milliseconds, against the 2 ms a frame can spare, as wall time and as the
//     main thread's CPU time (on a shared machine the wall time also holds waiting for a
//     core). save_max_ms and graph_max_ms are the longest save request (now only noting the
//     sector) and path graph request inside those calls; frame_cpu_max_ms the longest CPU time
//     of one frame's calls together (aim: under the 2 ms). The calls that load the first view
//     (the map's entry, behind a transition) are reported apart as "enter" and left out of
//     the longest stall.
#include <benchmark/benchmark.h>
#include <time.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "map/Map.h"
#include "map/PathFinder.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint16_t kWorldTiles = 1024;
constexpr int kSectorsPerSide = kWorldTiles / game::kSectorSize;
constexpr double kStallBoundMs = 2.0;
constexpr auto kFramePeriod = std::chrono::milliseconds(16);

double sectorBenchMs(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The calling thread's CPU time in milliseconds.
double threadCpuMs() { return benchtiming::threadCpuSeconds() * 1e3; }

std::filesystem::path scratchPath() { return std::filesystem::temp_directory_path() / "derorariv-sector-bench"; }

// Generates the world once per process with the noise workers and the generator, as a new
// game does; the sector images land in the scratch folder.
const std::string& generatedWorldFolder() {
    static const std::string folder = [] {
        const std::filesystem::path scratch = scratchPath();
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        game::WorldInstance world(nullptr);
        world.resourceFolder = std::string(DERORARIV_SOURCE_FOLDER) + "/";
        world.scratchFolder = scratch.string() + "/";
        world.generationArguments.width = kWorldTiles;
        world.generationArguments.height = kWorldTiles;
        world.generationArguments.numberOfTemples = kWorldTiles / 32;
        world.generationArguments.numberOfVillages = kWorldTiles / 11;
        world.generationArguments.perlinOctaves = 26;
        world.generationArguments.perlinFrequency = 10.0f;
        world.generationArguments.perlinAmplitude = 20.0f;
        world.generateNoise(0);
        while (!world.isNoiseDone()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        world.generateWorld();
        if (!world.isGenerationComplete()) std::printf("SectorBench: world generation failed\n");
        return world.scratchFolder;
    }();
    return folder;
}

// Times one main-thread call.
template <typename Call> std::pair<double, double> timeCall(Call call) {
    const double cpuStart = threadCpuMs();
    const Clock::time_point start = Clock::now();
    call();
    return {sectorBenchMs(start, Clock::now()), threadCpuMs() - cpuStart};
}

// A game with the path finder the batch completion builds.
struct StreamingGame {
    explicit StreamingGame(int state) {
        game.state = state;
        game.pathFinder = new PathFinder(&game); // the game deletes it
    }
    game::Game game;
};

// The world as the game streams it, with the save and the path graph build timed inside the
// calls that run them.
struct TimedWorld : game::WorldInstance {
    TimedWorld(game::Game* g, const std::string& folder) : WorldInstance(g) {
        setWorldSize(kWorldTiles, kWorldTiles);
        scratchFolder = folder;
    }
    bool saveSector(game::SSector* sector, bool force) override {
        bool saved = false;
        const auto [ms, cpuMs] = timeCall([&] { saved = WorldInstance::saveSector(sector, force); });
        saveMs = std::max(saveMs, ms);
        saveCpuMs = std::max(saveCpuMs, cpuMs);
        return saved;
    }
    void buildPathFinderGraph(const std::vector<game::Map*>& grids) override {
        const auto [ms, cpuMs] = timeCall([&] { WorldInstance::buildPathFinderGraph(grids); });
        graphMs = std::max(graphMs, ms);
        graphCpuMs = std::max(graphCpuMs, cpuMs);
        ++graphBuilds;
    }
    double saveMs = 0.0, saveCpuMs = 0.0;
    double graphMs = 0.0, graphCpuMs = 0.0;
    int graphBuilds = 0;
};

void BM_SectorLoad(benchmark::State& state) {
    const bool local = state.range(0) == 1;
    const std::string& folder = generatedWorldFolder();
    StreamingGame streaming(local ? game::STATE_EXPLORATION : game::STATE_OVERWORLD);
    TimedWorld world(&streaming.game, folder);
    double loadSeconds = 0.0, floorSeconds = 0.0, decodeSeconds = 0.0, readSeconds = 0.0;
    int next = 0;
    for (auto _ : state) {
        const int sx = next % kSectorsPerSide, sy = (next / kSectorsPerSide) % kSectorsPerSide;
        ++next;
        Clock::time_point start = Clock::now();
        world.requestSector(sx, sy);
        game::SSector* sector = world.sectors.front();
        sector->waitForLoader();
        loadSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        world.clearSectors();

        // The floor: the same work on this thread, with no thread, lock or header check:
        // decoding the PNG and, on the local map, building the same 16,384 tiles.
        char name[48];
        std::snprintf(name, sizeof name, "m_%d_%d.png", sx, sy);
        start = Clock::now();
        sf::Image image;
        benchmark::DoNotOptimize(image.loadFromFile(folder + name));
        decodeSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (local) {
            game::Map grid(&streaming.game);
            game::SectorBuildParams params;
            params.sectorX = sx;
            params.sectorY = sy;
            params.worldWidth = kWorldTiles;
            params.season = streaming.game.season;
            benchmark::DoNotOptimize(game::buildSectorTiles(image, params, grid));
            // The tiles go with the grid, outside the clock, as the world's go outside its.
            floorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        } else {
            floorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }

        start = Clock::now();
        game::readSectorImage(folder + name, false, image);
        readSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double n = double(state.iterations());
    state.counters["load_us"] = loadSeconds / n * 1e6;
    state.counters["baseline_us"] = floorSeconds / n * 1e6;
    state.counters["load_per_floor"] = loadSeconds / floorSeconds;
    // The PNG decode alone, and the loader's read (header check, then decoding) alone.
    state.counters["decode_us"] = decodeSeconds / n * 1e6;
    state.counters["read_us"] = readSeconds / n * 1e6;
}

// Call times by kind, in milliseconds: wall time and the main thread's CPU time.
struct StallLog {
    std::map<std::string, std::vector<double>> wall;
    std::map<std::string, std::vector<double>> cpu;

    void add(const std::string& kind, double wallMs, double cpuMs) {
        wall[kind].push_back(wallMs);
        cpu[kind].push_back(cpuMs);
    }

    static double percentile(std::vector<double>& times, double share) {
        std::sort(times.begin(), times.end());
        return times[std::min(times.size() - 1, size_t(std::ceil(share * double(times.size()))) - 1)];
    }

    void report(benchmark::State& state) {
        double longest = 0.0, longestCpu = 0.0;
        for (auto& [kind, times] : wall) {
            state.counters[kind + "_n"] = double(times.size());
            state.counters[kind + "_p99_ms"] = percentile(times, 0.99);
            state.counters[kind + "_max_ms"] = times.back();
            if (kind != "enter") longest = std::max(longest, times.back());
        }
        for (auto& [kind, times] : cpu) {
            // With a dozen calls of a kind the 99th percentile is the longest: the median
            // tells the first, cold call from the usual one.
            state.counters[kind + "_cpu_p50_ms"] = percentile(times, 0.5);
            state.counters[kind + "_cpu_p99_ms"] = percentile(times, 0.99);
            state.counters[kind + "_cpu_max_ms"] = times.back();
            if (kind != "enter") longestCpu = std::max(longestCpu, times.back());
        }
        state.counters["longest_ms"] = longest;
        state.counters["longest_cpu_ms"] = longestCpu;
        state.counters["bound_ms"] = kStallBoundMs;
        state.counters["longest_per_bound"] = longest / kStallBoundMs;
        state.counters["longest_cpu_per_bound"] = longestCpu / kStallBoundMs;
    }
};

// The view's centre, in tiles, along a closed route that crosses every sector border of the
// world's middle at least once: a diagonal, a row and a column.
std::vector<std::pair<int, int>> viewRoute(int margin, int step) {
    const int low = margin, high = kWorldTiles - margin;
    const std::pair<int, int> corners[] = {{low, low}, {high, high}, {high, low}, {low, low}, {low, high}};
    std::vector<std::pair<int, int>> route;
    for (size_t i = 0; i + 1 < std::size(corners); ++i) {
        const auto [ax, ay] = corners[i];
        const auto [bx, by] = corners[i + 1];
        const int steps = std::max(std::abs(bx - ax), std::abs(by - ay)) / step;
        for (int s = 0; s < steps; ++s) route.push_back({ax + (bx - ax) * s / steps, ay + (by - ay) * s / steps});
    }
    return route;
}

void BM_StreamingStalls(benchmark::State& state) {
    const bool local = state.range(0) == 1;
    const std::string& folder = generatedWorldFolder();
    StallLog log;
    double saveMs = 0.0, graphMs = 0.0, saveCpuMs = 0.0, graphCpuMs = 0.0;
    // The main thread's CPU time of the streaming calls of one frame together (the view's
    // update and the poll).
    double frameCpuMax = 0.0;
    size_t mostListed = 0;
    for (auto _ : state) {
        StreamingGame streaming(local ? game::STATE_EXPLORATION : game::STATE_OVERWORLD);
        TimedWorld world(&streaming.game, folder);
        // The view centre moves two tiles a frame, faster than walking or sailing, so that a
        // run crosses many borders.
        const int side = local ? 128 : 180;
        const std::vector<std::pair<int, int>> route = viewRoute(local ? 80 : 100, 2);
        // Entering the map: its first sectors load and complete behind the transition's
        // curtain, so those calls are kept apart from the streaming's.
        {
            const auto [cx, cy] = route.front();
            const auto [ms, cpuMs] =
                timeCall([&] { world.updateVisibleArea(cx - side / 2, cy - side / 2, side, side, false); });
            log.add("enter", ms, cpuMs);
            for (bool loaded = false; !loaded;) {
                std::this_thread::sleep_for(kFramePeriod);
                const int builds = world.graphBuilds;
                const auto [pollMs, pollCpuMs] = timeCall([&] { loaded = world.allSectorsLoaded(); });
                log.add("enter", pollMs, pollCpuMs);
                // At sea the sectors hold images only and are never loaded as grids.
                if (local) loaded = loaded && world.graphBuilds != builds;
                else
                    loaded = std::all_of(world.sectors.begin(), world.sectors.end(),
                                         [](game::SSector* sector) { return sector->loaderFinished(); });
            }
        }
        for (const auto& [cx, cy] : route) {
            const Clock::time_point frame = Clock::now();
            const std::vector<game::SSector*> before = world.sectors;
            int builds = world.graphBuilds;
            const auto [updateMs, updateCpuMs] =
                timeCall([&] { world.updateVisibleArea(cx - side / 2, cy - side / 2, side, side, false); });
            const bool unloaded = std::any_of(before.begin(), before.end(), [&](game::SSector* s) {
                return std::find(world.sectors.begin(), world.sectors.end(), s) == world.sectors.end();
            });
            const bool requested = std::any_of(world.sectors.begin(), world.sectors.end(), [&](game::SSector* s) {
                return std::find(before.begin(), before.end(), s) == before.end();
            });
            // With nothing to load, the call may complete the batch itself: an unload counts
            // as such, a batch completion without one as a batch.
            const char* kind = unloaded ? "unload" : world.graphBuilds != builds ? "batch" : requested ? "request" : "idle";
            log.add(kind, updateMs, updateCpuMs);
            mostListed = std::max(mostListed, world.sectors.size());

            double frameCpuMs = updateCpuMs;
            if (local) {
                // The exploration controller polls every frame.
                builds = world.graphBuilds;
                const auto [pollMs, pollCpuMs] = timeCall([&] { world.allSectorsLoaded(); });
                log.add(world.graphBuilds != builds ? "batch" : "poll", pollMs, pollCpuMs);
                frameCpuMs += pollCpuMs;
            }
            frameCpuMax = std::max(frameCpuMax, frameCpuMs);
            // Discovery changes the image of every sector the view passes, so each leaving
            // sector is saved: its image, and on the local map its changed tiles.
            for (game::SSector* sector : world.sectors) {
                std::lock_guard<std::mutex> lock(sector->mutex);
                if (sector->finished) sector->flags |= game::SECTOR_IMAGE_CHANGED;
            }
            std::this_thread::sleep_until(frame + kFramePeriod);
        }
        saveMs = std::max(saveMs, world.saveMs);
        graphMs = std::max(graphMs, world.graphMs);
        saveCpuMs = std::max(saveCpuMs, world.saveCpuMs);
        graphCpuMs = std::max(graphCpuMs, world.graphCpuMs);
        world.clearSectors();
    }
    log.report(state);
    state.counters["save_max_ms"] = saveMs;
    state.counters["graph_max_ms"] = graphMs;
    state.counters["save_cpu_max_ms"] = saveCpuMs;
    state.counters["graph_cpu_max_ms"] = graphCpuMs;
    state.counters["most_listed"] = double(mostListed);
    state.counters["frame_cpu_max_ms"] = frameCpuMax;
    state.counters["frame_cpu_per_bound"] = frameCpuMax / kStallBoundMs;
}

} // namespace

BENCHMARK(BM_SectorLoad)->ArgName("local")->Arg(1)->Arg(0)->Iterations(64)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamingStalls)->ArgName("local")->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratchPath());
    return 0;
}
