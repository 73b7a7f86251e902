// One frame of a full shower at 2560 x 1440, scale 2: full rain (about 1,500 drops in their
// steady state) and full snow (about 10,000 flakes), each `Weather::update` with its drawing,
// against a baseline measured in the same run: one vertex array holding the same quads, drawn
// with one call. Each frame is finished by the graphics driver before its clock stops.
// Reported: both times, their ratio, the update's own share and the particle count. Aim: a frame within 0.5 ms.
// Run under a display as large as the frame: xvfb-run -a -s '-screen 0 2560x1440x24'.
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "BenchBaseline.h"
#include "BenchTiming.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/view/Viewport.h"
#include "world/Weather.h"

namespace {

constexpr int kWidth = 2560, kHeight = 1440, kScale = 2;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRaindrop = 10, kSnowflake = 17; // positions in SPRITES_EFFECTS
constexpr int kWinter = 3, kSummer = 1;

struct Sky {
    game::Game host;
    game::Weather* weather = nullptr;
    sf::RenderTexture canvas;
    sf::VertexArray baseline{sf::Triangles};
    const sf::Texture* baselineTexture = nullptr;
    size_t particleCount = 0;
    double updateSeconds = 0.0;
    double updateCpuSeconds = 0.0;

    explicit Sky(bool snow) {
        std::srand(5);
        game::setScaleFactor(kScale);
        host.config = new ConfigStore();
        host.spriteManager = new SpriteManager(&host);
        // The effect sprites up to the snowflake, the two particle pictures at their game sizes
        // and anchors (their centres).
        for (int i = 0; i <= kSnowflake; ++i) {
            sf::Image image;
            if (i == kRaindrop) image.create(1, 6, sf::Color::White);
            else if (i == kSnowflake) image.create(2, 1, sf::Color::White);
            else image.create(1, 1, sf::Color::White);
            SpriteRecord* record = host.spriteManager->addSprite(image, SPRITES_EFFECTS);
            if (i == kRaindrop) record->sprite->setOrigin(0.0f, 3.0f);
            if (i == kSnowflake) record->sprite->setOrigin(1.0f, 0.0f);
        }
        host.viewport = new game::Viewport(&host, 0.0f, 0.0f, kWidth, kHeight, kScale);
        host.state = game::STATE_EXPLORATION;
        host.season = snow ? kWinter : kSummer;
        host.frameTime = kFrame;
        canvas.create(kWidth, kHeight);

        weather = new game::Weather(&host);
        host.weather = weather;
        weather->drawTarget = &canvas;
        weather->timer = 5;
        weather->state = game::WEATHER_FALLING;
        weather->intensity = 1.0f;
        // Long enough for the first burst to reach the bottom: the steady state.
        for (int step = 0; step < 60 * 14; ++step) weather->update();

        const SpriteRecord* record = host.spriteManager->getSprite(snow ? kSnowflake : kRaindrop, SPRITES_EFFECTS);
        baselineTexture = record->texture;
        // The picture's size in texels and on screen.
        const float texelsHigh = snow ? 1.0f : 6.0f;
        for (const game::WeatherParticle* p : weather->particles) {
            const float scale = snow ? p->size : float(kScale);
            const float w = scale, h = texelsHigh * scale;
            const float x = p->x + (snow ? std::sin(p->swayPhase * 0.0174533f) * p->swayAmplitude : 0.0f);
            const float y = p->y;
            const sf::Vertex corners[4] = {sf::Vertex({x, y}, {0, 0}), sf::Vertex({x + w, y}, {1, 0}),
                                           sf::Vertex({x + w, y + h}, {1, texelsHigh}),
                                           sf::Vertex({x, y + h}, {0, texelsHigh})};
            for (int i : {0, 1, 2, 0, 2, 3}) baseline.append(corners[i]);
            ++particleCount;
        }
    }

    void frame() {
        canvas.clear();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = benchtiming::threadCpuSeconds();
        weather->update();
        updateCpuSeconds += benchtiming::threadCpuSeconds() - cpuStart;
        updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        canvas.display();
        glFinish();
    }

    void baselineFrame() {
        benchtiming::drawBaselineFrame(canvas, baseline, baselineTexture);
        glFinish();
    }
};

void runShower(benchmark::State& state, bool snow) {
    Sky sky(snow);
    benchtiming::timeBoth(state, [&] { sky.frame(); }, [&] { sky.baselineFrame(); }, "frame_us",
                          "ratio_to_one_vertex_array");
    state.counters["particles"] = double(sky.particleCount);
    // The update's own time on the processor, up to handing the quads to the driver.
    state.counters["update_us"] = sky.updateSeconds / double(state.iterations()) * 1e6;
    state.counters["update_cpu_us"] = sky.updateCpuSeconds / double(state.iterations()) * 1e6;
}

void BM_FullRainFrame(benchmark::State& state) { runShower(state, false); }
void BM_FullSnowFrame(benchmark::State& state) { runShower(state, true); }
BENCHMARK(BM_FullRainFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullSnowFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
