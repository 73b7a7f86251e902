// A palette switch over every loaded image (recolour the cached pixels in place, make a new
// texture for every sprite), against copying the same pixel bytes in the same run. The switch
// should fit in one frame (16 ms). Textures need a display: run under xvfb-run.
//
//   PaletteSwitchBench [--data=<folder holding data/>]
//
// Without --data every image of the sprite groups is made up: 128 x 128 pixels of the four
// grey levels and clear ones, a heavier load than the game's own pictures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <SFML/Window/Context.hpp>

#include "app/Game.h"
#include "app/core/ConfigStore.h"
#include "app/core/Helpers.h"
#include "app/core/SpriteManager.h"

namespace {

std::string g_dataFolder;

struct Fixture {
    // As in the game, where the window's context is active on the main thread: without one
    // every texture operation would activate a context of its own.
    sf::Context context;
    std::filesystem::path folder;
    bool madeUp = false;
    game::Game game;
    SpriteManager* sprites = nullptr;
    size_t pixelBytes = 0;

    Fixture() {
        if (g_dataFolder.empty()) {
            folder = std::filesystem::temp_directory_path() / "derorariv-palette-bench";
            madeUp = true;
            // Shapes of the four grey levels on a clear ground, mixed as drawings mix them.
            sf::Image image;
            image.create(128, 128, sf::Color::Transparent);
            const sf::Color greys[] = {sf::Color::White, sf::Color(128, 128, 128), sf::Color(64, 64, 64),
                                       sf::Color::Black};
            std::mt19937 random(5);
            for (unsigned y = 0; y < 128; ++y)
                for (unsigned x = 0; x < 128; ++x)
                    if (random() % 5) image.setPixel(x, y, greys[random() % 4]);
            for (int group = 0; group < kSpriteGroupCount; ++group)
                for (const SpriteFileEntry& entry : spriteGroupFiles(group)) {
                    std::filesystem::path file = folder / entry.file;
                    std::filesystem::create_directories(file.parent_path());
                    if (!std::filesystem::exists(file)) image.saveToFile(file.string());
                }
        } else {
            folder = g_dataFolder;
        }
        std::filesystem::current_path(folder);
        game.config = new ConfigStore();
        sprites = new SpriteManager(&game);
        game.spriteManager = sprites;
        sprites->applyPaletteSetting(1);
        sprites->loadAll(false);
        std::set<const sf::Image*> seen;
        for (int group = 0; group < kSpriteGroupCount; ++group)
            for (const SpriteFileEntry& entry : spriteGroupFiles(group)) {
                const sf::Image* image = sprites->getImage(entry.file);
                if (seen.insert(image).second) pixelBytes += size_t(image->getSize().x) * image->getSize().y * 4;
            }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double copyMilliseconds(size_t bytes, int rounds) {
    std::vector<char> from(bytes, 1), to(bytes);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_PaletteSwitch(benchmark::State& state) {
    Fixture& f = fixture();
    int next = 3;
    double total = 0;
    int64_t switches = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.sprites->switchPalette(next);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++switches;
        next = next == 3 ? 1 : 3;
    }
    const double copy = copyMilliseconds(f.pixelBytes, 20);
    const double perSwitch = total / static_cast<double>(switches);
    state.counters["pixel_MB"] = static_cast<double>(f.pixelBytes) / 1e6;
    state.counters["switch_ms"] = perSwitch;
    state.counters["copy_ms"] = copy;
    state.counters["ratio_to_copy"] = perSwitch / copy;
    state.counters["fits_16ms_frame"] = perSwitch <= 16.0 ? 1 : 0;
}
BENCHMARK(BM_PaletteSwitch)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CopySamePixelBytes(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<char> from(f.pixelBytes, 1), to(f.pixelBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), f.pixelBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopySamePixelBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--data=", 7) == 0)
            g_dataFolder = argv[i] + 7;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
