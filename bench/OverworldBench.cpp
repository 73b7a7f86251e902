// The sailing map. One frame (onUpdate, then onDraw into a render texture) of a fleet sailing
// along a generated coast under clouds, at 1920 x 1080 scale 1 and 2560 x 1440 scale 2, timed as
// the main thread's processor time against a baseline measured in the same run: one vertex
// array holding as many quads as the frame's picture has items, drawn with one call. Reported:
// both times, their ratio, the frame's draw calls (runs of one image per layer, not one per
// tile), the slowest frame and the frames over 2 ms. Aims: a frame within 2 ms, no frame over
// 2 ms.
// The same frame with nowhere to paint shows what the rules and the picture cost alone.
// The same frame in the whole process's processor time (the driver's rasterizing threads
// included), finished by the driver, against one texture the size of the screen drawn over it:
// every pixel the frame paints twice shows here. Aim: within 1.3 x. For comparison, the frame
// with its water filled under the whole view, the overlay's frame over it (last argument 0).
// The wind field: generateWind against the same SFMT19937 draws alone, and the main thread's
// updateWind and streamSectors (the wind at the lead ship and the streaming request of its area).
// Aim: 0.1 ms.
// Run under a display that outlives its clients (xvfb-run -s -noreset).
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "BenchBaseline.h"
#include "BenchSectors.h"
#include "BenchTiming.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "core/random/Sfmt19937.h"
#include "core/text/Localization.h"
#include "map/view/Viewport.h"
#include "sea/Overworld.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace {

constexpr int kWorldTiles = 256;
constexpr int kStartTile = 128;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Frames sailed before the fleet is put back at its start, so that every run sails the same
// stretch of coast and stays inside the four listed sectors.
constexpr int kFramesPerLeg = 240;

// A smooth value noise in [0, 1) from a hash of the lattice corners.
double latticeValue(int x, int y, uint32_t salt) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFFFF) / double(0x1000000);
}

double smoothNoise(double x, double y, uint32_t salt) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = latticeValue(x0, y0, salt) * (1 - sx) + latticeValue(x0 + 1, y0, salt) * sx;
    const double bottom = latticeValue(x0, y0 + 1, salt) * (1 - sx) + latticeValue(x0 + 1, y0 + 1, salt) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Every key reads as itself: the town labels show "town1" and so on.
struct KeyWords : game::Localization {
    using Localization::Localization;
    std::string getTranslation(const std::string& key) override { return key; }
};

struct Sea {
    game::Game game;
    game::WorldInstance* world = nullptr;
    game::Overworld* overworld = nullptr;
    sf::RenderTexture canvas;
    sf::VertexArray baseline{sf::Triangles};
    const sf::Texture* baselineTexture = nullptr;
    int frames = 0;
    double slowest = 0.0;
    double slowestUpdate = 0.0;
    double updateSeconds = 0.0;
    int overAim = 0;

    Sea(int width, int height, int scale) {
        game::setScaleFactor(scale);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(DERORARIV_SOURCE_FOLDER);
        game.config = new ConfigStore();
        game.spriteManager = new SpriteManager(&game);
        game.spriteManager->loadAll(false);
        game.fonts = new game::FontManager(&game);
        game.fonts->reloadFonts();
        std::filesystem::current_path(previous);
        game.localization = new KeyWords(&game);
        game::setGlobalContext(&game);

        game.state = game::STATE_OVERWORLD;
        game.season = 1;
        game.difficulty = 0;
        game.frameTime = kFrameSeconds;
        game.viewport = new game::Viewport(&game, 0, 0, width, height, scale);
        game.viewport->view = sf::IntRect(0, 0, width, height);
        game.gui = new game::GUI(game.interfaceHost());
        game.gui->screenSizeWithoutWindow = sf::Vector2u(unsigned(width), unsigned(height));
        world = new game::WorldInstance(&game);
        world->setWorldSize(kWorldTiles, kWorldTiles);
        game.world = world;
        buildCoast();
        overworld = new game::Overworld(&game);
        game.overworld = overworld;
        canvas.create(unsigned(width), unsigned(height));
        overworld->drawTarget = &canvas;
        // Sails set the whole way; the helm is left alone.
        overworld->keyHeld = [](sf::Keyboard::Key key) { return key == sf::Keyboard::Up; };
        overworld->seed = 77;
        overworld->generateWind();
        startLeg();
        overworld->spawnClouds();
        overworld->spawnClouds();
        // Warm up: the atlas places the images, the buffers reach their size.
        for (int i = 0; i < 30; ++i) frame();

        const size_t quads = overworld->picture.items.size();
        const SpriteRecord* sheet = game.spriteManager->getSprite(36, SPRITES_GUI);
        baselineTexture = sheet ? sheet->texture : nullptr;
        for (size_t i = 0; i < quads; ++i) {
            const float x = float((i * 16) % unsigned(width)), y = float((i * 16) / unsigned(width) * 16 % unsigned(height));
            const sf::Vertex corners[4] = {{{x, y}, {0, 0}}, {{x + 16, y}, {16, 0}}, {{x + 16, y + 16}, {16, 16}},
                                           {{x, y + 16}, {0, 16}}};
            for (int c : {0, 1, 2, 0, 2, 3}) baseline.append(corners[c]);
        }
        frames = 0;
        slowest = 0.0;
        slowestUpdate = 0.0;
        updateSeconds = 0.0;
        overAim = 0;
    }
    ~Sea() {
        game::setGlobalContext(nullptr);
        game.overworld = nullptr;
        delete overworld;
    }

    // Islands of value noise over the four sectors, with stands of trees on a third of the
    // land, three towns on the shore and open water round the start.
    void buildCoast() {
        benchsectors::addImageSectors(game, *world, 2, 2, [](int x, int y) -> std::optional<sf::Color> {
            const double n = 0.65 * smoothNoise(x / 18.0, y / 18.0, 1) + 0.35 * smoothNoise(x / 6.0, y / 6.0, 2);
            const double d = std::hypot(x - kStartTile, y - kStartTile);
            if (n < 0.52 || d < 7.0) return std::nullopt;
            const uint8_t height = n > 0.7 ? 8 : 4;
            const uint8_t feature = latticeValue(x, y, 3) < 0.33 ? 1 : 0;
            return sf::Color(height, feature, 0, 255);
        });
        world->numberOfTowns = 3;
        const int towns[3][2] = {{kStartTile + 9, kStartTile - 4}, {kStartTile - 8, kStartTile + 6}, {kStartTile + 3, kStartTile + 10}};
        for (int t = 0; t < 3; ++t) {
            world->townX[t] = uint16_t(towns[t][0]);
            world->townY[t] = uint16_t(towns[t][1]);
        }
        for (int i = 0; i < 12; ++i) world->discoveryPoints.push_back({20 + 19 * i, 40 + 13 * (i % 5)});
        for (int i = 0; i < 4; ++i) world->addPOI("point" + std::to_string(i), kStartTile - 20 + 12 * i, kStartTile + 15);
    }

    void startLeg() {
        game::SShipRepresentation lead;
        lead.x = float(4 * kStartTile + 2);
        lead.y = float(4 * kStartTile + 2);
        lead.speed = 20.0f;
        lead.sail = 1;
        overworld->ships.assign(3, lead);
        overworld->ships[1].x -= 6.0f;
        overworld->ships[2].y += 6.0f;
        overworld->centreViewOn(overworld->ships[0]);
        overworld->updateWind();
        overworld->streamSectors();
        // Before the wind: the course is the wind's.
        overworld->windDirection = overworld->targetWindDirection;
        for (game::SShipRepresentation& ship : overworld->ships) ship.heading = overworld->windDirection;
    }

    // One frame; returns the main thread's processor seconds of onUpdate and onDraw.
    double frame() {
        if (++frames % kFramesPerLeg == 0) startLeg();
        canvas.clear();
        const double start = benchtiming::threadCpuSeconds();
        overworld->onUpdate(kFrameSeconds);
        const double updated = benchtiming::threadCpuSeconds();
        overworld->onDraw();
        const double seconds = benchtiming::threadCpuSeconds() - start;
        slowestUpdate = std::max(slowestUpdate, updated - start);
        updateSeconds += updated - start;
        canvas.display();
        slowest = std::max(slowest, seconds);
        if (seconds > 0.002) ++overAim;
        return seconds;
    }

    double baselineFrame() {
        canvas.clear();
        const double start = benchtiming::threadCpuSeconds();
        sf::RenderStates states;
        states.texture = baselineTexture;
        canvas.draw(baseline, states);
        const double seconds = benchtiming::threadCpuSeconds() - start;
        canvas.display();
        return seconds;
    }
};

void BM_SailingFrame(benchmark::State& state) {
    Sea sea(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    double frameSeconds = 0.0, baselineSeconds = 0.0;
    for (auto _ : state) {
        frameSeconds += sea.frame();
        baselineSeconds += sea.baselineFrame();
    }
    const double n = double(state.iterations());
    state.counters["frame_cpu_us"] = frameSeconds / n * 1e6;
    state.counters["baseline_cpu_us"] = baselineSeconds / n * 1e6;
    state.counters["ratio_to_one_vertex_array"] = frameSeconds / baselineSeconds;
    state.counters["draw_calls"] = double(sea.overworld->frameDrawCalls);
    state.counters["items"] = double(sea.overworld->picture.items.size());
    state.counters["update_cpu_us"] = sea.updateSeconds / n * 1e6;
    state.counters["slowest_frame_us"] = sea.slowest * 1e6;
    state.counters["slowest_update_us"] = sea.slowestUpdate * 1e6;
    state.counters["frames_over_2ms"] = double(sea.overAim);
}
BENCHMARK(BM_SailingFrame)->Args({1920, 1080, 1})->Args({2560, 1440, 2})->Unit(benchmark::kMicrosecond);

void BM_SailingFrameProcessCpu(benchmark::State& state) {
    Sea sea(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    sea.overworld->seaSparesOverlay = state.range(3) != 0;
    benchtiming::timeAgainstFullScreenTexture(state, sea.canvas, [&] { sea.frame(); }, [] { glFinish(); });
    state.SetLabel(state.range(3) ? "aim: ratio within 1.3" : "water under the whole view");
    state.counters["draw_calls"] = double(sea.overworld->frameDrawCalls);
}
BENCHMARK(BM_SailingFrameProcessCpu)
    ->ArgsProduct({{1920}, {1080}, {1}, {1, 0}})
    ->ArgsProduct({{2560}, {1440}, {2}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// The same frame with nowhere to paint: what the rules and the picture cost without the driver
// (the land pass, the sight rays, the sightings, the pointers and the list of items).
void BM_SailingFrameUnpainted(benchmark::State& state) {
    Sea sea(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    sea.overworld->drawTarget = nullptr;
    double frameSeconds = 0.0;
    for (auto _ : state) frameSeconds += sea.frame();
    state.counters["frame_cpu_us"] = frameSeconds / double(state.iterations()) * 1e6;
    state.counters["slowest_frame_us"] = sea.slowest * 1e6;
    state.counters["items"] = double(sea.overworld->picture.items.size());
}
BENCHMARK(BM_SailingFrameUnpainted)->Args({1920, 1080, 1})->Args({2560, 1440, 2})->Unit(benchmark::kMicrosecond);

// generateWind against the draws it makes: the same generator, seed and number of values.
void BM_GenerateWind(benchmark::State& state) {
    game::Game game;
    game.season = 2;
    game::Overworld overworld(&game);
    overworld.seed = 12345;
    // The draws the field takes: one per cell, and again for each value at or above the bound.
    int draws = 0;
    {
        game::Sfmt19937 random(overworld.seed);
        for (int cell = 0; cell < game::Overworld::kWindCells * game::Overworld::kWindCells; ++cell) {
            ++draws;
            while (random.next() >= 4294967040u) ++draws;
        }
    }
    uint32_t sink = 0;
    benchtiming::timeBoth(
        state, [&] { overworld.generateWind(); },
        [&] {
            game::Sfmt19937 random(overworld.seed);
            for (int i = 0; i < draws; ++i) sink += random.next() / 11930464u;
            benchmark::DoNotOptimize(sink);
        },
        "generate_us", "ratio_to_the_draws");
    state.counters["draws"] = double(draws);
}
BENCHMARK(BM_GenerateWind)->Unit(benchmark::kMicrosecond);

// updateWind and streamSectors on the main thread, the ship moving one tile each call over the
// listed sectors.
void BM_UpdateWind(benchmark::State& state) {
    Sea sea(640, 480, 1);
    game::SShipRepresentation& lead = sea.overworld->ships[0];
    int step = 0;
    double seconds = 0.0, slowest = 0.0;
    for (auto _ : state) {
        lead.x = float(4 * (kStartTile - 20 + step % 40) + 2);
        ++step;
        const double start = benchtiming::threadCpuSeconds();
        sea.overworld->updateWind();
        sea.overworld->streamSectors();
        const double spent = benchtiming::threadCpuSeconds() - start;
        seconds += spent;
        slowest = std::max(slowest, spent);
    }
    state.counters["update_wind_cpu_us"] = seconds / double(state.iterations()) * 1e6;
    state.counters["slowest_us"] = slowest * 1e6;
}
BENCHMARK(BM_UpdateWind)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
