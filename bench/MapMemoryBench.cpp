// Map memory lookups over a memory of 1,000 chunks (40 x 25 chunks, 1280 x 800 tiles), as
// ratios to a flat byte array over the same tiles, measured in the same run:
//   - get and set of 65,536 tiles in scattered order (the sight pass and the path finder ask
//     tiles all over the remembered area);
//   - get along the list as a plain scan of the chunk list would find it, for comparison.
// Aim: get and set within 3x of the flat array; the plain scan is far behind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchTiming.h"
#include "map/view/MapMemory.h"

namespace {

constexpr int kChunksX = 40, kChunksY = 25;
constexpr int kWidth = kChunksX * 32, kHeight = kChunksY * 32;
constexpr int kQueries = 1 << 16;

struct Tiles {
    std::vector<int> x, y;
    Tiles() {
        std::mt19937 random(11);
        for (int i = 0; i < kQueries; ++i) {
            x.push_back(static_cast<int>(random() % kWidth));
            y.push_back(static_cast<int>(random() % kHeight));
        }
    }
};

// A memory with every chunk of the area, made in scattered order as play would make them.
void fillMemory(game::MapMemory& memory, std::vector<uint8_t>& flat) {
    std::vector<int> order(kChunksX * kChunksY);
    for (int i = 0; i < kChunksX * kChunksY; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    for (int c : order) memory.set(c % kChunksX * 32, c / kChunksX * 32, 1);
    flat.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    flat[0] = 1;
}

// The chunk a plain scan of the list finds: the Part's own lookup.
uint8_t scanGet(const game::MapMemory& memory, int x, int y) {
    for (const game::SMemoryChunk* chunk : memory.chunks)
        if (chunk->chunkX == x / 32 && chunk->chunkY == y / 32) return chunk->cells[game::MapMemory::cellIndex(x, y)];
    return 0;
}

// The same tiles read from the flat array.
unsigned flatSum(const std::vector<uint8_t>& flat, const Tiles& t) {
    unsigned sum = 0;
    for (int i = 0; i < kQueries; ++i) sum += flat[static_cast<size_t>(t.x[i] * kHeight + t.y[i])];
    return sum;
}

void BM_MemoryGet(benchmark::State& state) {
    game::MapMemory memory;
    std::vector<uint8_t> flat;
    fillMemory(memory, flat);
    const Tiles t;
    benchtiming::timeBoth(
        state,
        [&] {
            unsigned sum = 0;
            for (int i = 0; i < kQueries; ++i) sum += memory.get(t.x[i], t.y[i]);
            benchmark::DoNotOptimize(sum);
        },
        [&] { benchmark::DoNotOptimize(flatSum(flat, t)); },
        "memory_us", "ratio_to_flat");
    state.counters["chunks"] = static_cast<double>(memory.chunks.size());
}
BENCHMARK(BM_MemoryGet)->Unit(benchmark::kMicrosecond);

void BM_MemorySet(benchmark::State& state) {
    game::MapMemory memory;
    std::vector<uint8_t> flat;
    fillMemory(memory, flat);
    const Tiles t;
    benchtiming::timeBoth(
        state,
        [&] {
            for (int i = 0; i < kQueries; ++i) memory.set(t.x[i], t.y[i], static_cast<uint8_t>((i & 0x7F) + 1));
            benchmark::ClobberMemory();
        },
        [&] {
            for (int i = 0; i < kQueries; ++i)
                flat[static_cast<size_t>(t.x[i] * kHeight + t.y[i])] = static_cast<uint8_t>((i & 0x7F) + 1);
            benchmark::ClobberMemory();
        },
        "memory_us", "ratio_to_flat");
}
BENCHMARK(BM_MemorySet)->Unit(benchmark::kMicrosecond);

void BM_ListScanGet(benchmark::State& state) {
    game::MapMemory memory;
    std::vector<uint8_t> flat;
    fillMemory(memory, flat);
    const Tiles t;
    benchtiming::timeBoth(
        state,
        [&] {
            unsigned sum = 0;
            for (int i = 0; i < kQueries; ++i) sum += scanGet(memory, t.x[i], t.y[i]);
            benchmark::DoNotOptimize(sum);
        },
        [&] { benchmark::DoNotOptimize(flatSum(flat, t)); },
        "memory_us", "ratio_to_flat");
}
BENCHMARK(BM_ListScanGet)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
