// The world map screen (`draw`: the land, the icons and labels, the compass and the borders) at
// 1920 x 1080, scale 1, over discovered land filling the view (about 33,000 cells of coast,
// lowland and highland codes read from sector images in a scratch folder), with the game's own
// images and fonts, drawn into a window of that size as the game draws into its own. Each
// benchmark times its frame and the floor in turns in the same run; the floor is what any frame
// must do: draw one full-screen texture into the cleared window.
// Every frame and floor is finished by the graphics driver (glFinish) before its clock stops.
//   - BM_WorldMapStill: a frame with nothing changed (the land comes from its texture).
//     Aim: within 2 x the floor.
//   - BM_WorldMapZoom: a change of zoom (1x and 2x in turns: the grids read again from the
//     sector images, the land drawn anew) and the frame that shows it. Aim: within one 16 ms
//     frame.
//   - BM_WorldMapLandRedraw: the frame with its land drawn anew (what every frame cost before
//     the land was kept in a texture), for comparison.
// Reported: frame_us, baseline_us (the floor), the ratio, the main thread's own processor time
// for the frame and, on a zoom, the change itself (frame_cpu_us), the cells and the land's draw
// calls.
// Run under a display of at least that size that outlives its clients
// (xvfb-run -a -s '-screen 0 1920x1080x24 -noreset').
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <filesystem>
#include <random>

#include "BenchTiming.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "ui/layouts/FontManager.h"
#include "ui/worldmap/WorldMap.h"
#include "world/WorldInstance.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

std::filesystem::path scratchPath() { return std::filesystem::temp_directory_path() / "derorariv-worldmap-bench"; }

// Sector images around the view as discovered land: lowland with coasts, highland with
// contours, the odd lake; each zoom's area holds its own random heights.
void writeSectorImages(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::mt19937 random(7);
    const int classes[] = {1, 1, 2, 2, 2, 3, 3, 4, 1, 2, 2, 3, 4, 2, 1, 0};
    for (int sy = 5; sy <= 9; ++sy)
        for (int sx = 4; sx <= 10; ++sx) {
            sf::Image image;
            image.create(192, 128, sf::Color(0, 0, 0, 255));
            for (unsigned y = 0; y < 128; ++y)
                for (unsigned x = 0; x < 192; ++x)
                    image.setPixel(x, y, sf::Color(sf::Uint8(4 * classes[random() % 16]), 0, 0, 255));
            char name[48];
            std::snprintf(name, sizeof name, "m_%d_%d.png", sx, sy);
            image.saveToFile((folder / name).string());
        }
}

struct Chart {
    game::Game game;
    game::WorldMap* map = nullptr;
    // A window, as the game draws the map into its own.
    sf::RenderWindow canvas;
    sf::Texture floorTexture;
    size_t cells = 0;
    double frameCpuSeconds = 0.0;

    Chart() {
        game::setScaleFactor(1);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(DERORARIV_SOURCE_FOLDER);
        game.config = new ConfigStore();
        game.spriteManager = new SpriteManager(&game);
        game.spriteManager->loadAll(false);
        game.fonts = new game::FontManager(&game);
        game.fonts->reloadFonts();
        std::filesystem::current_path(previous);

        game.state = game::STATE_WORLD_MAP;
        game.world = new game::WorldInstance(&game);
        game.world->width = 4096;
        game.world->height = 4096;
        game.world->numberOfTowns = 3;
        for (int i = 0; i < 3; ++i) {
            game.world->townX[i] = uint16_t(960 + 40 * i);
            game.world->townY[i] = uint16_t(980 + 20 * i);
        }
        writeSectorImages(scratchPath());
        map = new game::WorldMap(game.interfaceHost());
        game.worldMap = map;
        map->imageFolder = scratchPath().string() + "/";
        map->savedState = game::STATE_EXPLORATION;
        canvas.create(sf::VideoMode(kWidth, kHeight), "WorldMapBench", sf::Style::None);
        map->drawTarget = &canvas;
        map->centerOn(1000, 1000);
        map->buildSectorImages();

        const int x0 = map->firstColumn(), y0 = map->firstRow();
        const int x1 = x0 + map->cellsWide(), y1 = y0 + map->cellsHigh();
        for (const game::WorldMapGrid* grid : map->grids)
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    const int column = 128 * grid->sectorX + x, row = 128 * grid->sectorY + y;
                    if (column < x0 - 2 || column >= x1 + 4 || row < y0 - 2 || row >= y1 + 4) continue;
                    if (grid->cells[y][x] & game::kMapCellClassMask) ++cells;
                }

        sf::Image noise;
        noise.create(kWidth, kHeight);
        std::mt19937 random(3);
        for (unsigned y = 0; y < unsigned(kHeight); ++y)
            for (unsigned x = 0; x < unsigned(kWidth); ++x)
                noise.setPixel(x, y, sf::Color(sf::Uint8(random()), sf::Uint8(random()), sf::Uint8(random())));
        floorTexture.loadFromImage(noise);
        frame(); // the land's texture made and drawn once
        frameCpuSeconds = 0.0;
    }
    ~Chart() { std::filesystem::remove_all(scratchPath()); }

    void frame() {
        const double start = benchtiming::threadCpuSeconds();
        canvas.clear();
        map->draw();
        canvas.display();
        frameCpuSeconds += benchtiming::threadCpuSeconds() - start;
        glFinish();
    }

    void floorFrame() {
        canvas.clear();
        canvas.draw(sf::Sprite(floorTexture), sf::RenderStates(sf::BlendNone));
        canvas.display();
        glFinish();
    }
};

void report(benchmark::State& state, Chart& chart, const char* aim) {
    state.counters["cells"] = double(chart.cells);
    state.counters["draw_calls"] = double(chart.map->terrainDrawCalls);
    state.counters["frame_cpu_us"] = chart.frameCpuSeconds / double(state.iterations()) * 1e6;
    state.SetLabel(aim);
}

void BM_WorldMapStill(benchmark::State& state) {
    Chart chart;
    glFinish();
    benchtiming::timeBoth(state, [&] { chart.frame(); }, [&] { chart.floorFrame(); }, "frame_us",
                          "ratio_to_one_texture");
    report(state, chart, "aim: ratio within 2");
}
BENCHMARK(BM_WorldMapStill)->Unit(benchmark::kMicrosecond);

void BM_WorldMapZoom(benchmark::State& state) {
    Chart chart;
    glFinish();
    int next = 2;
    benchtiming::timeBoth(
        state,
        [&] {
            const double start = benchtiming::threadCpuSeconds();
            chart.map->setZoom(next);
            chart.frameCpuSeconds += benchtiming::threadCpuSeconds() - start;
            chart.frame();
            next = next == 2 ? 1 : 2;
        },
        [&] { chart.floorFrame(); }, "frame_us", "ratio_to_one_texture");
    report(state, chart, "aim: frame_us within 16000");
}
BENCHMARK(BM_WorldMapZoom)->Unit(benchmark::kMicrosecond);

void BM_WorldMapLandRedraw(benchmark::State& state) {
    Chart chart;
    glFinish();
    benchtiming::timeBoth(
        state,
        [&] {
            chart.map->invalidateLand();
            chart.frame();
        },
        [&] { chart.floorFrame(); }, "frame_us", "ratio_to_one_texture");
    report(state, chart, "for comparison: the land drawn anew");
}
BENCHMARK(BM_WorldMapLandRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
