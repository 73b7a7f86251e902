// The frames of a dissolve (the screen closing in 32-pixel cells, as a load or a state switch
// shows them) drawn at 1280x720 and 1920x1080: the frame's cover in one draw call against one
// shape per cell, in the same run, and against the floor of filling the window once. The
// thread's processor time is what the main thread spends; each frame is finished by the
// graphics driver before its clock stops.
// Run under a display that outlives its clients (xvfb-run -s -noreset).
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <vector>

#include "BenchTiming.h"
#include "gui/Widget.h"

namespace {

constexpr int kCell = 32;

// The covers of a dissolve's frames: the cells closed so far, in a fixed scattered order, the
// same number a frame as the game closes (one per 12,000 window pixels).
std::vector<std::vector<sf::IntRect>> dissolveFrames(int width, int height) {
    const int columns = width / kCell + 1, rows = height / kCell + 1, total = columns * rows;
    const int perFrame = width * height / 12000;
    std::vector<int> order(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) order[static_cast<size_t>(i)] = (i * 7919) % total;
    std::vector<std::vector<sf::IntRect>> frames;
    std::vector<sf::IntRect> closed;
    for (int done = 0; done < total;) {
        for (int n = 0; n < perFrame && done < total; ++n, ++done) {
            const int cell = order[static_cast<size_t>(done)];
            closed.emplace_back(cell % columns * kCell, cell / columns * kCell, kCell, kCell);
        }
        frames.push_back(closed);
    }
    return frames;
}

double cpuMicroseconds(const auto& work) {
    const double start = benchtiming::threadCpuSeconds();
    work();
    glFinish();
    return (benchtiming::threadCpuSeconds() - start) * 1e6;
}

void BM_DissolveFrames(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    sf::RenderTexture canvas;
    canvas.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
    const auto frames = dissolveFrames(width, height);
    const sf::Color colour(64, 64, 64);
    double batched = 0.0, perCell = 0.0, floor = 0.0;
    size_t drawn = 0;
    for (auto _ : state) {
        for (const auto& cover : frames) {
            batched += cpuMicroseconds([&] {
                canvas.clear();
                gui::drawRectangles(canvas, cover, colour);
                canvas.display();
            });
            perCell += cpuMicroseconds([&] {
                canvas.clear();
                for (const sf::IntRect& r : cover) gui::drawRectangle(canvas, r.left, r.top, r.width, r.height, colour);
                canvas.display();
            });
            floor += cpuMicroseconds([&] {
                canvas.clear();
                gui::drawRectangle(canvas, 0, 0, width, height, colour);
                canvas.display();
            });
            ++drawn;
        }
    }
    const double n = static_cast<double>(drawn);
    state.counters["frame_us"] = batched / n;
    state.counters["shape_per_cell_us"] = perCell / n;
    state.counters["floor_us"] = floor / n;
    state.counters["ratio_to_floor"] = batched / floor;
    state.counters["ratio_to_shape_per_cell"] = batched / perCell;
    state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_DissolveFrames)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
