// The binoculars view at sea: drawBinocularsView at 1920 x 1080, scale 2, with land on every ray
// (a ragged coast 15 to 30 tiles ahead and hills behind it), timed as the main thread's
// processor time against a baseline measured in the same run: one vertex array holding the same
// rectangles (every item of the view's picture as a quad of its bounds), drawn with one call.
// Reported: both times, their ratio, the view's draw calls and items, and the cost of the rays,
// smoothing and shadows alone. Aim: 2 ms.
// Run under a display that outlives its clients (xvfb-run -s -noreset).
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "BenchSectors.h"
#include "BenchTiming.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/view/Viewport.h"
#include "sea/Overworld.h"
#include "sea/OverworldBinoculars.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace {

constexpr int kShipX = 100, kShipY = 128;

uint32_t mix(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

struct Lookout {
    game::Game game;
    game::WorldInstance* world = nullptr;
    game::Overworld* overworld = nullptr;
    sf::RenderTexture canvas;
    sf::VertexArray baseline{sf::Triangles};

    Lookout(int width, int height, int scale) {
        game::setScaleFactor(scale);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(DERORARIV_SOURCE_FOLDER);
        game.config = new ConfigStore();
        game.spriteManager = new SpriteManager(&game);
        game.spriteManager->loadAll(false);
        game.fonts = new game::FontManager(&game);
        game.fonts->reloadFonts();
        std::filesystem::current_path(previous);
        game::setGlobalContext(&game);
        game.state = game::STATE_OVERWORLD;
        game.season = 1;
        game.frameTime = 1.0f / 60.0f;
        game.viewport = new game::Viewport(&game, 0, 0, width, height, scale);
        game.viewport->view = sf::IntRect(0, 0, width, height);
        game.gui = new game::GUI(game.interfaceHost());
        game.gui->screenSizeWithoutWindow = sf::Vector2u(unsigned(width), unsigned(height));
        world = new game::WorldInstance(&game);
        world->setWorldSize(512, 256);
        game.world = world;
        buildCoast();
        overworld = new game::Overworld(&game);
        game.overworld = overworld;
        overworld->binocularsMode = true;
        game::SShipRepresentation lead;
        lead.x = float(4 * kShipX + 2);
        lead.y = float(4 * kShipY + 2);
        lead.heading = 90.0f;
        overworld->ships.assign(1, lead);
        overworld->viewCentre = sf::Vector2f(lead.x, lead.y);
        canvas.create(unsigned(width), unsigned(height));
        overworld->drawTarget = &canvas;
        for (int i = 0; i < 20; ++i) frame();

        // The baseline: the same rectangles, untextured, in one array.
        for (const game::OverworldDrawItem& item : overworld->picture.items) {
            const sf::FloatRect r = item.kind == game::OVERWORLD_FILL
                                        ? sf::FloatRect(item.rect)
                                        : sf::FloatRect(item.position.x, item.position.y, float(2 * scale), float(12 * scale));
            const sf::Color c = game.spriteManager->paletteColor(item.colour);
            const sf::Vertex corners[4] = {{{r.left, r.top}, c},
                                           {{r.left + r.width, r.top}, c},
                                           {{r.left + r.width, r.top + r.height}, c},
                                           {{r.left, r.top + r.height}, c}};
            for (int i : {0, 1, 2, 0, 2, 3}) baseline.append(corners[i]);
        }
    }
    ~Lookout() {
        game::setGlobalContext(nullptr);
        game.overworld = nullptr;
        delete overworld;
    }

    void buildCoast() {
        benchsectors::addImageSectors(game, *world, 4, 2, [](int x, int y) -> std::optional<sf::Color> {
            const int coast = kShipX + 15 + int(mix(0, y / 3) % 16);
            if (x < coast) return std::nullopt;
            return sf::Color(uint8_t(4 * (1 + mix(x, y) % 3)), 0, 0, 255);
        });
    }

    double frame() {
        canvas.clear();
        overworld->picture.clear();
        overworld->frameDrawCalls = 0;
        const double start = benchtiming::threadCpuSeconds();
        overworld->drawBinocularsView(canvas);
        const double seconds = benchtiming::threadCpuSeconds() - start;
        canvas.display();
        return seconds;
    }

    double baselineFrame() {
        canvas.clear();
        const double start = benchtiming::threadCpuSeconds();
        canvas.draw(baseline);
        const double seconds = benchtiming::threadCpuSeconds() - start;
        canvas.display();
        return seconds;
    }
};

void BM_BinocularsView(benchmark::State& state) {
    Lookout lookout(1920, 1080, 2);
    double viewSeconds = 0.0, baselineSeconds = 0.0;
    for (auto _ : state) {
        viewSeconds += lookout.frame();
        baselineSeconds += lookout.baselineFrame();
    }
    const double n = double(state.iterations());
    state.counters["view_cpu_us"] = viewSeconds / n * 1e6;
    state.counters["baseline_cpu_us"] = baselineSeconds / n * 1e6;
    state.counters["ratio_to_one_vertex_array"] = viewSeconds / baselineSeconds;
    state.counters["draw_calls"] = double(lookout.overworld->frameDrawCalls);
    state.counters["items"] = double(lookout.overworld->picture.items.size());
}
BENCHMARK(BM_BinocularsView)->Unit(benchmark::kMicrosecond);

// The rays, the smoothing and the shadows alone, with the one reused point buffer.
void BM_BinocularsRays(benchmark::State& state) {
    Lookout lookout(1920, 1080, 2);
    std::vector<sf::Vector2i> points;
    game::BinocularsColumns columns;
    int landColumns = 0;
    for (auto _ : state) {
        game::castBinocularsRays(lookout.world, kShipX, kShipY, 90.0, columns, points);
        game::smoothBinocularsHeights(columns.heights);
        game::computeBinocularsShadows(columns, 90, 2);
        benchmark::DoNotOptimize(columns);
    }
    for (int h : columns.heights) landColumns += h != 0;
    state.counters["columns_with_land"] = double(landColumns);
}
BENCHMARK(BM_BinocularsRays)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
