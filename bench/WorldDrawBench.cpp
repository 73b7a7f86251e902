// One exploration frame of the local map (the world's update and draw) at scale 2 over 2 x 2
// sectors of land, water and trees with the game's own images, against a baseline measured in
// the same run: one vertex array holding as many quads as the frame's tiles and trees, drawn
// with one call. Both are finished by the graphics driver (glFinish) before their clocks stop,
// so that no render work spills from one into the other. Reported: both times, their ratio,
// and the frame's draw calls, which should stay flat between a 1280 x 720 and a 2560 x 1440
// view. Aims: a frame within 4 ms and within 1.5 x the floor.
// Another times the frame in the process's processor time against one full-screen texture.
// A second benchmark times the frame's parts one at a time (the update; the sea, the terrain,
// the objects, the covers and margins, the rest), each finished by the graphics driver before
// its clock stops, so that the parts' times add up to the whole.
// Run under a display that outlives its clients (xvfb-run -s -noreset: SFML closes and reopens
// its connection, and a resetting server refuses the reopening): the frame is drawn into a
// render texture.
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "BenchBaseline.h"
#include "BenchPixels.h"
#include "BenchSectors.h"
#include "BenchTiming.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/Viewport.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace {

struct Island {
    game::Game game;
    game::WorldInstance* world = nullptr;
    sf::RenderTexture canvas;
    sf::VertexArray baseline{sf::Triangles};
    const sf::Texture* baselineTexture = nullptr;

    explicit Island(int width, int height, unsigned stencilBits = 0) {
        game::setScaleFactor(2);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(DERORARIV_SOURCE_FOLDER);
        game.config = new ConfigStore();
        game.spriteManager = new SpriteManager(&game);
        game.spriteManager->loadAll(false);
        std::filesystem::current_path(previous);

        game.state = game::STATE_EXPLORATION;
        // The view's centre on the corner the four sectors share.
        game.viewport = new game::Viewport(&game, 0, 0, width, height, 2);
        game.viewport->view = sf::IntRect(2 * 128 * 32 - width / 2, 2 * 128 * 32 - height / 2, width, height);
        world = new game::WorldInstance(&game);
        world->setWorldSize(256, 256);
        game.world = world;
        sf::ContextSettings settings;
        settings.stencilBits = stencilBits;
        canvas.create(unsigned(width), unsigned(height), settings);
        world->drawTarget = &canvas;
        game.frameTime = 0.016f;

        std::mt19937 random(11);
        benchsectors::addLoadedSectors(game, *world, [&](game::Map& map, game::SMapTile& tile) {
            tile.land = random() % 4 ? 1 : 0;
            tile.height = 1;
            tile.flags = game::TILE_EXPLORED;
            if (tile.land && random() % 4 == 0) {
                game::MapObject* tree = map.createTree(int(random() % 16 + 1));
                tree->setPosition(float(tile.x * 32 + 16), float(tile.y * 32 + 24));
                tile.objects[game::LAYER_SURFACE] = tree;
            }
        });

        world->update();
        const size_t quads = world->visibleTiles.size() + world->drawLists[0].size() + world->drawLists[1].size();
        const SpriteRecord* sheet = game.spriteManager->getSprite(1, SPRITES_MAP);
        baselineTexture = sheet ? sheet->texture : nullptr;
        for (size_t i = 0; i < quads; ++i) {
            const float x = float((i * 64) % unsigned(width)), y = float((i * 64) / unsigned(width) * 64 % unsigned(height));
            const sf::Vertex corners[4] = {{{x, y}, {0, 96}}, {{x + 64, y}, {32, 96}}, {{x + 64, y + 64}, {32, 128}},
                                           {{x, y + 64}, {0, 128}}};
            for (int c : {0, 1, 2, 0, 2, 3}) baseline.append(corners[c]);
        }
    }

    void frame() {
        world->update();
        // Nobody lights the tiles here: what the party sees stays uncovered.
        for (game::SMapTile* tile : world->visibleTiles) tile->flags &= uint16_t(~game::TILE_HIDDEN);
        canvas.clear();
        world->draw();
        canvas.display();
        glFinish();
    }

    void baselineFrame() {
        benchtiming::drawBaselineFrame(canvas, baseline, baselineTexture);
        glFinish();
    }
};

void BM_ExplorationFrame(benchmark::State& state) {
    Island island(int(state.range(0)), int(state.range(1)));
    glFinish();
    benchtiming::timeBoth(state, [&] { island.frame(); }, [&] { island.baselineFrame(); }, "frame_us",
                          "ratio_to_one_vertex_array");
    state.SetLabel("aim: ratio within 1.5");
    state.counters["draw_calls"] = double(island.world->frameDrawCalls);
    state.counters["tiles"] = double(island.world->visibleTiles.size());
    state.counters["objects"] = double(island.world->drawLists[0].size() + island.world->drawLists[1].size());
}
BENCHMARK(BM_ExplorationFrame)->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMicrosecond);

// The frame in the whole process's processor time (the driver's rasterizing threads included)
// against one texture the size of the view drawn over it: every pixel the frame paints twice
// shows here. Aim: within 1.3 x. For comparison, the frame with its water filled under the land
// too (last argument 0).
void BM_ExplorationFrameProcessCpu(benchmark::State& state) {
    Island island(int(state.range(0)), int(state.range(1)));
    island.world->seaSparesLand = state.range(2) != 0;
    benchtiming::timeAgainstFullScreenTexture(state, island.canvas, [&] { island.frame(); }, [] { glFinish(); });
    state.SetLabel(state.range(2) ? "aim: ratio within 1.3" : "water under the land too");
    state.counters["draw_calls"] = double(island.world->frameDrawCalls);
    benchpixels::PaintedPixels painted(island.canvas);
    state.counters["painted_per_pixel"] = painted.perPixel([&] { island.frame(); });
    const benchtiming::FullScreenTexture floor(island.canvas.getSize());
    state.counters["floor_painted_per_pixel"] = painted.perPixel([&] { floor.draw(island.canvas); });
}
BENCHMARK(BM_ExplorationFrameProcessCpu)
    ->ArgsProduct({{1280}, {720}, {1, 0}})
    ->ArgsProduct({{2560}, {1440}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// The pixels each part of the frame paints, per pixel of the view (see BenchPixels.h); the
// floor, one texture the size of the view, paints 1.0.
void BM_FramePainted(benchmark::State& state) {
    Island island(int(state.range(0)), int(state.range(1)));
    island.world->seaSparesLand = state.range(2) != 0;
    game::WorldInstance& world = *island.world;
    benchpixels::PaintedPixels painted(island.canvas);
    double sea = 0, terrain = 0, objects = 0, covers = 0, rest = 0;
    double triangles[5] = {};
    for (auto _ : state) {
        world.update();
        for (game::SMapTile* tile : world.visibleTiles) tile->flags &= uint16_t(~game::TILE_HIDDEN);
        island.canvas.clear();
        sea = painted.perPixel([&] { world.drawSea(); });
        triangles[0] = double(painted.triangles());
        terrain = painted.perPixel([&] { world.drawSurface(); });
        triangles[1] = double(painted.triangles());
        objects = painted.perPixel([&] { world.drawObjects(); });
        triangles[2] = double(painted.triangles());
        rest = painted.perPixel([&] { world.drawResourceIndicators(); });
        triangles[4] = double(painted.triangles());
        covers = painted.perPixel([&] { world.drawSurfaceOverlay(); });
        triangles[3] = double(painted.triangles());
        rest += painted.perPixel([&] {
            world.drawTargetIndicator();
            world.drawPinnedWidgets();
        });
        triangles[4] += double(painted.triangles());
        island.canvas.display();
    }
    state.SetLabel(state.range(2) ? "painted per view pixel" : "water under the land too");
    state.counters["sea"] = sea;
    state.counters["terrain"] = terrain;
    state.counters["objects"] = objects;
    state.counters["covers"] = covers;
    state.counters["rest"] = rest;
    state.counters["whole"] = sea + terrain + objects + covers + rest;
    state.counters["sea_triangles"] = triangles[0];
    state.counters["terrain_triangles"] = triangles[1];
    state.counters["objects_triangles"] = triangles[2];
    state.counters["covers_triangles"] = triangles[3];
    state.counters["rest_triangles"] = triangles[4];
}
BENCHMARK(BM_FramePainted)
    ->ArgsProduct({{1280}, {720}, {1, 0}})
    ->ArgsProduct({{2560}, {1440}, {1, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

// How many times each pixel of the view is painted, counted in the stencil buffer: the shares
// of the view painted once, twice, three and four or more times. With OVERDRAW_IMAGE set to a
// file name, the counts are also written there as a picture (black: none, each step brighter).
void BM_FrameOverdraw(benchmark::State& state) {
    Island island(int(state.range(0)), int(state.range(1)), 8);
    game::WorldInstance& world = *island.world;
    const unsigned width = island.canvas.getSize().x, height = island.canvas.getSize().y;
    std::vector<uint8_t> counts(size_t(width) * height);
    for (auto _ : state) {
        world.update();
        for (game::SMapTile* tile : world.visibleTiles) tile->flags &= uint16_t(~game::TILE_HIDDEN);
        island.canvas.setActive(true);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        glStencilOp(GL_INCR, GL_INCR, GL_INCR);
        island.canvas.clear();
        world.draw();
        island.canvas.setActive(true);
        glDisable(GL_STENCIL_TEST);
        glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, counts.data());
        island.canvas.display();
    }
    double shares[5] = {};
    for (uint8_t c : counts) shares[std::min<int>(c, 4)] += 1.0 / double(counts.size());
    state.counters["none"] = shares[0];
    state.counters["once"] = shares[1];
    state.counters["twice"] = shares[2];
    state.counters["thrice"] = shares[3];
    state.counters["more"] = shares[4];
    if (const char* path = std::getenv("OVERDRAW_IMAGE")) {
        sf::Image image;
        image.create(width, height);
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) {
                const uint8_t level = uint8_t(std::min(255, 60 * counts[size_t(height - 1 - y) * width + x]));
                image.setPixel(x, y, sf::Color(level, level, level));
            }
        image.saveToFile(path);
        island.canvas.getTexture().copyToImage().saveToFile(std::string(path) + ".frame.png");
    }
}
BENCHMARK(BM_FrameOverdraw)->Args({1280, 720})->Iterations(3)->Unit(benchmark::kMicrosecond);

enum FramePart { PART_UPDATE, PART_SEA, PART_TERRAIN, PART_OBJECTS, PART_COVERS, PART_REST, PART_COUNT };
const char* const kFramePartNames[PART_COUNT] = {"update", "sea", "terrain", "objects", "covers", "rest"};

// The whole frame every iteration, in the order draw() keeps; only the chosen part is timed.
void BM_FramePart(benchmark::State& state) {
    Island island(int(state.range(0)), int(state.range(1)));
    const int part = int(state.range(2));
    state.SetLabel(kFramePartNames[part]);
    game::WorldInstance& world = *island.world;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        double seconds = 0.0;
        auto timed = [&](int which, auto&& work) {
            if (which != part) {
                work();
                return;
            }
            glFinish();
            const Clock::time_point start = Clock::now();
            work();
            glFinish();
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        };
        timed(PART_UPDATE, [&] {
            world.update();
            for (game::SMapTile* tile : world.visibleTiles) tile->flags &= uint16_t(~game::TILE_HIDDEN);
        });
        island.canvas.clear();
        timed(PART_SEA, [&] { world.drawSea(); });
        timed(PART_TERRAIN, [&] { world.drawSurface(); });
        timed(PART_OBJECTS, [&] { world.drawObjects(); });
        timed(PART_REST, [&] { world.drawResourceIndicators(); });
        timed(PART_COVERS, [&] { world.drawSurfaceOverlay(); });
        timed(PART_REST, [&] {
            world.drawTargetIndicator();
            world.drawPinnedWidgets();
        });
        island.canvas.display();
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FramePart)
    ->ArgsProduct({{1280}, {720}, benchmark::CreateDenseRange(0, PART_COUNT - 1, 1)})
    ->ArgsProduct({{2560}, {1440}, benchmark::CreateDenseRange(0, PART_COUNT - 1, 1)})
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

} // namespace


BENCHMARK_MAIN();
