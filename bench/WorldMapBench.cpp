// One frame of the world map's land and icons (`drawTerrain` and `drawIcons`) at 1920 x 1080,
// scale 1, zoom 1, over discovered land filling the view (about 33,000 cells of coast,
// lowland and highland codes), with the game's own images, against a baseline measured in the
// same run: one vertex array holding as many quads as the frame drew, drawn with one call.
// Each frame is finished by the graphics driver before its clock stops.
// Reported: both times (frame_us, baseline_us), their ratio, the cells, the draw calls and the
// two calls' own processor time (draw_cpu_us).
// Aim: a frame within 4 ms.
// Run under a display that outlives its clients (xvfb-run -a -s '-screen 0 1920x1080x24 -noreset').
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <ctime>
#include <filesystem>
#include <random>

#include "BenchBaseline.h"
#include "BenchTiming.h"
#include "app/Game.h"
#include "app/core/GameStateId.h"
#include "app/core/Helpers.h"
#include "app/core/media/SpriteIds.h"
#include "app/core/media/SpriteManager.h"
#include "app/core/persistence/ConfigStore.h"
#include "ui/FontManager.h"
#include "ui/WorldMap.h"
#include "world/WorldInstance.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Chart {
    game::Game game;
    game::WorldMap* map = nullptr;
    sf::RenderTexture canvas;
    sf::VertexArray baseline{sf::Triangles};
    const sf::Texture* baselineTexture = nullptr;
    size_t cells = 0;
    double drawCpuSeconds = 0.0;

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
        map = new game::WorldMap(&game);
        game.worldMap = map;
        canvas.create(kWidth, kHeight);
        map->drawTarget = &canvas;
        map->centerOn(1000, 1000);

        // Every sector around the view as discovered land: lowland with coasts, highland with
        // contours, the odd lake.
        std::mt19937 random(7);
        const uint8_t codes[] = {0x01, 0x11, 0x02, 0x02, 0x03, 0x23, 0x04, 0x01,
                                 0x11, 0x02, 0x02, 0x03, 0x23, 0x04, 0x02, 0x00};
        for (int sy = 6; sy <= 9; ++sy)
            for (int sx = 5; sx <= 9; ++sx) {
                auto* grid = new game::WorldMapGrid();
                grid->sectorX = sx;
                grid->sectorY = sy;
                for (auto& row : grid->cells)
                    for (uint8_t& cell : row) cell = codes[random() % 16];
                map->grids.push_back(grid);
            }

        // The quads one frame draws: one per piece of each pass over the cells it touches.
        const int x0 = map->firstColumn(), y0 = map->firstRow();
        const int x1 = x0 + map->cellsWide(), y1 = y0 + map->cellsHigh();
        size_t quads = 0;
        for (const game::WorldMapGrid* grid : map->grids)
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    const int column = 128 * grid->sectorX + x, row = 128 * grid->sectorY + y;
                    if (column < x0 - 2 || column >= x1 + 4 || row < y0 - 2 || row >= y1 + 4) continue;
                    const uint8_t code = grid->cells[y][x];
                    if (!(code & game::kMapCellClassMask)) continue;
                    ++cells;
                    for (int pass = 0; pass < game::kWorldMapTerrainPasses; ++pass)
                        if (game::worldMapPiece(pass, code, x, y, column, row, 128).image >= 0) ++quads;
                }
        const SpriteRecord* clear = game.spriteManager->getSprite(WORLDMAP_IMAGE_CLEAR, SPRITES_WORLDMAP);
        baselineTexture = clear ? clear->texture : nullptr;
        for (size_t i = 0; i < quads; ++i) {
            const float x = float((i * 8) % kWidth), y = float((i * 8) / kWidth * 8 % kHeight);
            const sf::Vertex corners[4] = {{{x, y}, {0, 0}}, {{x + 10, y}, {10, 0}}, {{x + 10, y + 10}, {10, 10}},
                                           {{x, y + 10}, {0, 10}}};
            for (int c : {0, 1, 2, 0, 2, 3}) baseline.append(corners[c]);
        }
    }

    void frame() {
        canvas.clear();
        const double start = benchtiming::threadCpuSeconds();
        map->drawTerrain();
        map->drawIcons();
        drawCpuSeconds += benchtiming::threadCpuSeconds() - start;
        canvas.display();
        glFinish();
    }

    void baselineFrame() {
        benchtiming::drawBaselineFrame(canvas, baseline, baselineTexture);
        glFinish();
    }
};

void BM_WorldMapFrame(benchmark::State& state) {
    Chart chart;
    benchtiming::timeBoth(state, [&] { chart.frame(); }, [&] { chart.baselineFrame(); }, "frame_us",
                          "ratio_to_one_vertex_array");
    state.counters["cells"] = double(chart.cells);
    state.counters["draw_calls"] = double(chart.map->terrainDrawCalls);
    // The two calls' own time on the processor, up to handing the quads to the driver.
    state.counters["draw_cpu_us"] = chart.drawCpuSeconds / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
