// Packing and unpacking a scratch folder the size of a played game, against what this machine
// can do at best for the same work in the same run: streaming raw deflate (pack) and inflate
// (unpack) of the same files, with the archive writer's level, window, memory level and chunk
// size, reading and writing the same files through the same C stdio calls.
//
// Pack floor: every file read in chunks, deflated, the raw streams appended to one output file.
// Unpack floor: those raw streams read back from that file in chunks, inflated, and each written
// to its own new file in an empty folder, as a load does.
//
// Each round runs the archive operation and its floor back to back (alternating which goes
// first); the medians over the rounds are printed as figure, floor and ratio. The archive's
// entries are deflated on every core, so the pack's ratio to the one-core floor shows what the
// cores bring (the aim: a large world of 32 x 32 sectors packed in under 0.3 s on 8 cores);
// the unpack's aim is a ratio of at most 1.3. The figure is wall time, all of which the calling
// thread (the game's main thread) spends in the call. In a pack that thread lists the files,
// writes each entry as soon as a worker has deflated it and reads the archive back, and
// otherwise sleeps: the packs also print that thread's own processor time and all threads',
// which tell its own work apart from the waiting for cores on a loaded machine.
//
// A large world as the game generates it is saved too: the check of its sectors' files that a
// save runs before the pack, then the pack, each with the same three times.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "BenchWorlds.h"
#include "core/GameStateId.h"
#include "core/persistence/SaveGames.h"
#include "core/persistence/Serializable.h"
#include "core/random/Parallel.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace fs = std::filesystem;

namespace {

// What the archive writer uses; the floors must use the same.
constexpr int kLevel = Z_DEFAULT_COMPRESSION;
constexpr int kMemLevel = 8;
constexpr size_t kChunk = 1 << 16;

// A played game: the sectors the party has walked through (out of a world of up to 32 x 32),
// each with its image and its file of changed tiles, and the game's own section files.
constexpr int kSectorsX = 20;
constexpr int kSectorsY = 15;
// The largest world, every sector of it visited.
constexpr int kLargeSectors = 32;

constexpr int kRounds = 21;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void appendInt(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 192 x 128 RGBA sector image as a PNG holds it: terrain codes in patches with scattered
// detail, filtered rows, deflated (image writers compress about as hard as zlib's level 6).
std::string sectorImage(std::mt19937& rng) {
    const int w = 192, h = 128;
    std::string raw;
    raw.reserve(static_cast<size_t>(h) * (1 + w * 4));
    const unsigned char base = static_cast<unsigned char>(rng() % 16) << 3;
    std::vector<unsigned char> codes(w);
    for (int x = 0; x < w; ++x) codes[x] = base;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < w; ++x) {
            // Patches drift from row to row; a few tiles carry their own detail.
            if (rng() % 9 == 0) codes[x] = static_cast<unsigned char>((rng() % 16) << 3);
            unsigned char r = codes[x] | static_cast<unsigned char>(rng() % 8 == 0 ? rng() % 8 : 0);
            raw.push_back(static_cast<char>(r));
            raw.push_back(static_cast<char>(x >= 128 ? 0 : rng() % 4));
            raw.push_back(static_cast<char>(x >= 128 ? 0 : (r >> 1)));
            raw.push_back(static_cast<char>(x >= 128 ? 128 : 255));
        }
    }
    uLongf size = compressBound(raw.size());
    std::string idat(size, '\0');
    compress2(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 6);
    idat.resize(size);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendInt(png, 13, 4);
    png += "IHDR";
    appendInt(png, w, 4);
    appendInt(png, h, 4);
    png += std::string("\x08\x06\x00\x00\x00", 5);
    appendInt(png, 0, 4);
    appendInt(png, static_cast<uint32_t>(idat.size()), 4);
    png += "IDAT";
    png += idat;
    appendInt(png, 0, 4);
    appendInt(png, 0, 4);
    png += "IEND";
    appendInt(png, 0, 4);
    return png;
}

// Tagged records of the tiles the party changed: trails along its paths, some with objects.
std::string tileRecords(std::mt19937& rng, int records) {
    std::string out;
    int x = static_cast<int>(rng() % 128), y = static_cast<int>(rng() % 128);
    for (int i = 0; i < records; ++i) {
        appendInt(out, 0x1000E, 4);
        out.push_back(static_cast<char>(rng() % 6)); // land
        const bool objects = rng() % 5 == 0;
        out.push_back(static_cast<char>(objects));
        appendInt(out, rng() % 4, 2);    // flags
        appendInt(out, rng() % 64, 4);   // height and moisture
        appendInt(out, 1 + rng() % 3, 1); // extra flags
        if (objects) {
            appendInt(out, 0x10001, 4);
            appendInt(out, rng() % 40, 4);
            appendInt(out, rng(), 4);
            appendInt(out, rng() % 1000, 4);
        }
        out.push_back(static_cast<char>(x));
        out.push_back(static_cast<char>(y));
        x = (x + 1 + static_cast<int>(rng() % 2)) % 128;
        if (rng() % 3 == 0) y = (y + 1) % 128;
    }
    return out;
}

std::string sectionFile(std::mt19937& rng, uint32_t tag, size_t bytes) {
    std::string out;
    appendInt(out, tag, 4);
    while (out.size() < bytes) {
        appendInt(out, rng() % 3 == 0 ? rng() : rng() % 256, 4);
        out.append(static_cast<size_t>(rng() % 12), '\0');
    }
    return out;
}

struct Scratch {
    // A played game's folder of sectorsX x sectorsY sectors.
    Scratch(int sectorsX = kSectorsX, int sectorsY = kSectorsY) : Scratch(nullptr) {
        std::mt19937 rng(11);
        auto add = [&](const std::string& name, std::string bytes) { writeFile(root / "current" / name, bytes); };
        for (int sy = 0; sy < sectorsY; ++sy)
            for (int sx = 0; sx < sectorsX; ++sx) {
                const std::string name = "m_" + std::to_string(sx) + "_" + std::to_string(sy);
                add(name + ".png", sectorImage(rng));
                // Most sectors were crossed once; some were lived in.
                const int records = rng() % 6 == 0 ? 800 + static_cast<int>(rng() % 3000)
                                                   : 10 + static_cast<int>(rng() % 300);
                add(name + ".dat", tileRecords(rng, records));
            }
        add("game.sav", sectionFile(rng, 12, 24 * 1024));
        add("overworld.sav", sectionFile(rng, 0x10013, 12 * 1024));
        add("vars.sav", sectionFile(rng, 0x10025, 6 * 1024));
        add("symbols.sav", sectionFile(rng, 0x10027, 3 * 1024));
        add("objs.sav", sectionFile(rng, 0x10009, 180 * 1024));
        add("meta.sav", sectionFile(rng, 0, 16 * 1024));
        add("map_0_offsets", sectionFile(rng, 0, 2 * 1024));
        add("map_1_offsets", sectionFile(rng, 0, 2 * 1024));

        listFiles();
    }
    // An empty scratch folder ("current"), for files that something else writes: listFiles()
    // once they are there.
    explicit Scratch(std::nullptr_t) {
        root = fs::temp_directory_path() / ("derorariv-savebench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "current");
        archive = root / "game.sav.zip";
        streams = root / "streams.raw";
    }
    void listFiles() {
        files.clear();
        totalBytes = 0;
        for (const auto& entry : fs::directory_iterator(root / "current"))
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
                totalBytes += entry.file_size();
            }
        std::sort(files.begin(), files.end());
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void freshFolder(const fs::path& folder) const {
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder, ec);
    }

    // Streaming raw deflate of every file into one output file; remembers each stream's extent.
    void deflateFloor() {
        extents.clear();
        std::vector<unsigned char> in(kChunk), out(kChunk);
        std::FILE* sink = std::fopen(streams.c_str(), "wb");
        z_stream zs{};
        deflateInit2(&zs, kLevel, Z_DEFLATED, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY);
        uint64_t offset = 0;
        for (const fs::path& file : files) {
            std::FILE* source = std::fopen(file.c_str(), "rb");
            uint64_t size = 0, plain = 0;
            int flush = Z_NO_FLUSH;
            do {
                const size_t got = std::fread(in.data(), 1, in.size(), source);
                plain += got;
                flush = got < in.size() ? Z_FINISH : Z_NO_FLUSH;
                zs.next_in = in.data();
                zs.avail_in = static_cast<uInt>(got);
                do {
                    zs.next_out = out.data();
                    zs.avail_out = static_cast<uInt>(out.size());
                    deflate(&zs, flush);
                    const size_t produced = out.size() - zs.avail_out;
                    std::fwrite(out.data(), 1, produced, sink);
                    size += produced;
                } while (zs.avail_out == 0);
            } while (flush != Z_FINISH);
            std::fclose(source);
            deflateReset(&zs);
            extents.push_back({offset, size, plain});
            offset += size;
        }
        deflateEnd(&zs);
        std::fclose(sink);
    }

    // Streaming raw inflate of those streams, each into its own new file in `folder`.
    void inflateFloor(const fs::path& folder) const {
        std::vector<unsigned char> in(kChunk), out(kChunk);
        std::FILE* source = std::fopen(streams.c_str(), "rb");
        z_stream zs{};
        inflateInit2(&zs, -MAX_WBITS);
        for (size_t i = 0; i < files.size(); ++i) {
            std::FILE* sink = std::fopen((folder / files[i].filename()).c_str(), "wb");
            uint64_t left = extents[i].packed;
            int z = Z_OK;
            while (left > 0 && z != Z_STREAM_END) {
                const size_t got = std::fread(in.data(), 1, std::min<uint64_t>(left, in.size()), source);
                if (got == 0) break;
                left -= got;
                zs.next_in = in.data();
                zs.avail_in = static_cast<uInt>(got);
                do {
                    zs.next_out = out.data();
                    zs.avail_out = static_cast<uInt>(out.size());
                    z = inflate(&zs, Z_NO_FLUSH);
                    std::fwrite(out.data(), 1, out.size() - zs.avail_out, sink);
                } while (zs.avail_out == 0 && z == Z_OK);
            }
            std::fclose(sink);
            inflateReset(&zs);
        }
        inflateEnd(&zs);
        std::fclose(source);
    }

    struct Extent {
        uint64_t offset, packed, plain;
    };
    fs::path root, archive, streams;
    std::vector<fs::path> files;
    std::vector<Extent> extents;
    size_t totalBytes = 0;
};

// Where the operation's time went, medians over the rounds: the calling thread's own processor
// time, and the whole process's (the calling thread and every worker).
struct CpuShares {
    std::vector<double> callingThread, process;
};

void report(benchmark::State& state, const char* what, const std::vector<double>& figures,
            const std::vector<double>& floors, const Scratch& scratch, const char* aim, const CpuShares& cpu = {}) {
    const double figure = median(figures), floor = median(floors);
    state.counters["figure_ms"] = figure;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = figure / floor;
    std::printf("%s: %zu files, %.1f MB, %zu cores: figure %.2f ms, floor %.2f ms, ratio %.2f (%s)\n", what,
                scratch.files.size(), static_cast<double>(scratch.totalBytes) / 1e6, game::availableCores(), figure,
                floor, figure / floor, aim);
    if (!cpu.callingThread.empty()) {
        state.counters["calling_thread_cpu_ms"] = median(cpu.callingThread);
        state.counters["process_cpu_ms"] = median(cpu.process);
        std::printf("  of the figure's wall time: the calling thread's processor time %.2f ms, all threads' %.2f ms "
                    "(the calling thread waits for the rest while the machine's load keeps them from their cores)\n",
                    median(cpu.callingThread), median(cpu.process));
    }
}

// Times `work` into `wall`, with the calling thread's and all threads' processor time.
template <class Work>
void timeWithShares(Work work, std::vector<double>& wall, CpuShares& cpu) {
    const double threadStart = benchtiming::threadCpuSeconds(), processStart = benchtiming::processCpuSeconds();
    const auto start = Clock::now();
    work();
    wall.push_back(millisecondsSince(start));
    cpu.callingThread.push_back((benchtiming::threadCpuSeconds() - threadStart) * 1e3);
    cpu.process.push_back((benchtiming::processCpuSeconds() - processStart) * 1e3);
}

// Times the archive operation and its floor kRounds times back to back, alternating which goes
// first; `prepare` runs untimed before each.
template <class Prepare, class Figure, class Floor>
void timeRounds(Prepare prepare, Figure figure, Floor floor, std::vector<double>& figures, std::vector<double>& floors,
                CpuShares* cpu = nullptr) {
    auto timed = [&](auto& work, std::vector<double>& into, CpuShares* shares) {
        prepare();
        if (shares) {
            timeWithShares(work, into, *shares);
            return;
        }
        const auto start = Clock::now();
        work();
        into.push_back(millisecondsSince(start));
    };
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2) {
            timed(figure, figures, cpu);
            timed(floor, floors, nullptr);
        } else {
            timed(floor, floors, nullptr);
            timed(figure, figures, cpu);
        }
    }
}

void packAgainstOneCore(benchmark::State& state, Scratch& scratch, const char* what, const char* aim) {
    std::vector<double> figures, floors;
    CpuShares cpu;
    for (auto _ : state) {
        timeRounds([] {},
                   [&] {
                       if (!game::packFolder((scratch.root / "current").string(), scratch.archive.string()))
                           state.SkipWithError("packing failed");
                   },
                   [&] { scratch.deflateFloor(); }, figures, floors, &cpu);
    }
    report(state, what, figures, floors, scratch, aim, cpu);
}

void BM_PackScratchFolder(benchmark::State& state) {
    Scratch scratch;
    packAgainstOneCore(state, scratch, "pack, floor one-core deflate", "the cores' gain");
}

void BM_PackLargeWorld(benchmark::State& state) {
    Scratch scratch(kLargeSectors, kLargeSectors);
    packAgainstOneCore(state, scratch, "pack a large world, floor one-core deflate", "aim: figure under 300 ms on 8 cores");
}

void BM_UnpackScratchFolder(benchmark::State& state) {
    Scratch scratch;
    game::packFolder((scratch.root / "current").string(), scratch.archive.string());
    scratch.deflateFloor();
    const fs::path out = scratch.root / "out";
    std::vector<double> figures, floors;
    for (auto _ : state) {
        // A load unpacks into a new, empty folder; so does the floor.
        timeRounds([&] { scratch.freshFolder(out); },
                   [&] {
                       if (!game::unpackArchive(scratch.archive.string(), out.string()).complete)
                           state.SkipWithError("unpacking failed");
                   },
                   [&] { scratch.inflateFloor(out); }, figures, floors);
    }
    report(state, "unpack", figures, floors, scratch, "aim <= 1.3");
}

// The largest quick world as the game generates it (4096 x 4096 tiles, 1,024 sector images),
// saved: first the check that every sector's files would load as played (which decodes every
// image, on every core), then the pack, as a save runs them; the floor is the pack's one-core
// deflate. The world is fresh, so it has no tile records yet: the made-up folders above stand
// for a played one. What a save does before these (its section files, the sectors in memory
// written out) is not timed here.
void BM_SaveGeneratedLargeWorld(benchmark::State& state) {
    Scratch scratch(nullptr);
    const fs::path folder = scratch.root / "current";
    game::WorldInstance world(nullptr);
    benchworlds::setQuickArguments(world, benchworlds::kQuickWorlds[2], DERORARIV_SOURCE_FOLDER, folder);
    std::fflush(stdout);
    const auto generationStart = Clock::now();
    world.generateNoise(0);
    while (!world.waitForNoise(100)) {
    }
    world.generateWorld();
    if (!world.isGenerationComplete() || world.hasGenerationFailed()) {
        state.SkipWithError("the world was not generated");
        return;
    }
    std::printf("generated a %d x %d world in %.0f ms\n", int(world.width), int(world.height),
                millisecondsSince(generationStart));
    scratch.listFiles();
    const std::string checked = folder.string() + "/";
    std::vector<double> checks, packs, floors;
    CpuShares checkCpu, packCpu;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto floor = [&] {
                const auto start = Clock::now();
                scratch.deflateFloor();
                floors.push_back(millisecondsSince(start));
            };
            if (round % 2 == 0) floor();
            timeWithShares(
                [&] {
                    if (!world.savedSectorsAreWhole(checked, game::STATE_EXPLORATION, game::SAVE_VERSION))
                        state.SkipWithError("the sector check failed");
                },
                checks, checkCpu);
            timeWithShares(
                [&] {
                    if (!game::packFolder(folder.string(), scratch.archive.string()))
                        state.SkipWithError("packing failed");
                },
                packs, packCpu);
            if (round % 2) floor();
        }
    }
    report(state, "pack a generated large world, floor one-core deflate", packs, floors, scratch,
           "aim: figure under 300 ms on 8 cores", packCpu);
    const double check = median(checks);
    state.counters["check_ms"] = check;
    state.counters["check_calling_thread_cpu_ms"] = median(checkCpu.callingThread);
    state.counters["check_process_cpu_ms"] = median(checkCpu.process);
    std::printf("  before it, the check of its %d sectors' files: %.2f ms, the calling thread's processor time %.2f "
                "ms, all threads' %.2f ms\n",
                int(world.width / game::kSectorSize) * int(world.height / game::kSectorSize), check,
                median(checkCpu.callingThread), median(checkCpu.process));
    std::printf("  the save's check and pack together: %.2f ms, the calling thread's processor time %.2f ms\n",
                check + median(packs), median(checkCpu.callingThread) + median(packCpu.callingThread));
}

} // namespace

BENCHMARK(BM_PackScratchFolder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PackLargeWorld)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnpackScratchFolder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveGeneratedLargeWorld)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
