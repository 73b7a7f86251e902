// Packing and unpacking a scratch folder of 64 sector-sized files, against plain zlib
// deflate and inflate of the same bytes in the same run. The counter "vs_zlib" is the ratio
// of the archive's time to zlib's; the aim is at most 1.3.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/core/SaveGames.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 64;
constexpr size_t kFileBytes = 96 * 1024;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A scratch folder like the world's: tile records with long runs and a few kinds of value.
struct Scratch {
    Scratch() {
        root = fs::temp_directory_path() / ("derorariv-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "current");
        fs::create_directories(root / "out");
        std::mt19937 rng(7);
        for (int i = 0; i < kFiles; ++i) {
            std::string bytes(kFileBytes, '\0');
            size_t at = 0;
            while (at < bytes.size()) {
                const char value = static_cast<char>(rng() % 12);
                const size_t run = 1 + rng() % 40;
                for (size_t k = 0; k < run && at < bytes.size(); ++k) bytes[at++] = value;
            }
            const std::string name = "sector_" + std::to_string(i % 8) + "_" + std::to_string(i / 8) + ".dat";
            std::ofstream(root / "current" / name, std::ios::binary).write(bytes.data(), bytes.size());
            files.push_back(std::move(bytes));
        }
        archive = (root / "a.sav").string();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // zlib alone: every file through compress2 at the archive's level, and back.
    double zlibDeflate(std::vector<std::vector<Bytef>>& packed) const {
        packed.assign(files.size(), {});
        auto start = Clock::now();
        for (size_t i = 0; i < files.size(); ++i) {
            uLongf size = compressBound(files[i].size());
            packed[i].resize(size);
            compress2(packed[i].data(), &size, reinterpret_cast<const Bytef*>(files[i].data()), files[i].size(),
                      Z_DEFAULT_COMPRESSION);
            packed[i].resize(size);
        }
        return seconds(start);
    }
    double zlibInflate(const std::vector<std::vector<Bytef>>& packed) const {
        std::vector<Bytef> out(kFileBytes);
        auto start = Clock::now();
        for (const auto& p : packed) {
            uLongf size = out.size();
            uncompress(out.data(), &size, p.data(), p.size());
            benchmark::DoNotOptimize(out.data());
        }
        return seconds(start);
    }

    fs::path root;
    std::string archive;
    std::vector<std::string> files;
};

void BM_PackScratchFolder(benchmark::State& state) {
    Scratch scratch;
    std::vector<std::vector<Bytef>> packed;
    double packTime = 0, zlibTime = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        game::packFolder((scratch.root / "current").string(), scratch.archive);
        const double t = seconds(start);
        state.SetIterationTime(t);
        packTime += t;
        zlibTime += scratch.zlibDeflate(packed);
    }
    state.counters["vs_zlib"] = packTime / zlibTime;
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
}

void BM_UnpackScratchFolder(benchmark::State& state) {
    Scratch scratch;
    game::packFolder((scratch.root / "current").string(), scratch.archive);
    std::vector<std::vector<Bytef>> packed;
    scratch.zlibDeflate(packed);
    double unpackTime = 0, zlibTime = 0;
    for (auto _ : state) {
        // A load unpacks into a fresh folder.
        fs::remove_all(scratch.root / "out");
        fs::create_directories(scratch.root / "out");
        auto start = Clock::now();
        game::unpackArchive(scratch.archive, (scratch.root / "out").string());
        const double t = seconds(start);
        state.SetIterationTime(t);
        unpackTime += t;
        zlibTime += scratch.zlibInflate(packed);
    }
    state.counters["vs_zlib"] = unpackTime / zlibTime;
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
}

} // namespace

BENCHMARK(BM_PackScratchFolder)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackScratchFolder)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
