// One frame of 64 chimney smokes (two emitters each, about 5,000 particles in their steady
// state) at scale 2: the particle system's update and the drawing of its layer, against a
// baseline measured in the same run: one vertex array holding as many quads of the same sizes,
// drawn with one call. Each frame is finished by the graphics driver before its clock stops.
// Reported: both times, their ratio, the update's share and the particle count. Aim: a frame
// within 1 ms.
// Run under a display that outlives its clients (xvfb-run -s -noreset: SFML closes and reopens
// its connection, and a resetting server refuses the reopening): the frame is drawn into a
// render texture.
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "BenchBaseline.h"
#include "BenchTiming.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/view/ParticleSystem.h"
#include "map/view/Viewport.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kScale = 2;
constexpr int kChimneys = 64;
constexpr float kFrame = 1.0f / 60.0f;

struct Town {
    game::Game host;
    sf::RenderTexture canvas;
    sf::VertexArray baseline{sf::Quads};
    const sf::Texture* baselineTexture = nullptr;
    size_t particleCount = 0;
    double updateSeconds = 0.0;

    Town() {
        std::srand(3);
        game::setScaleFactor(kScale);
        host.config = new ConfigStore();
        host.spriteManager = new SpriteManager(&host);
        // The effect sprites with the sizes of the game's particle pictures.
        for (int i = 0; i <= game::PARTICLE_SPRITE_BLUE; ++i) {
            sf::Image image;
            if (i == game::PARTICLE_SPRITE_BLACK) image.create(3, 3, sf::Color(64, 64, 64));
            else if (i == game::PARTICLE_SPRITE_BLUE) image.create(4, 2, sf::Color(128, 128, 128));
            else image.create(2, 2, sf::Color::White);
            host.spriteManager->addSprite(image, SPRITES_EFFECTS);
        }
        host.viewport = new game::Viewport(&host, 0.0f, 0.0f, kWidth, kHeight, kScale);
        host.particles = new game::ParticleSystem(&host);
        canvas.create(kWidth, kHeight);

        // Eight rows of eight chimneys over the view, each smoking long enough to be full.
        for (int i = 0; i < kChimneys; ++i) {
            const float x = 40.0f + float(i % 8) * 75.0f, y = 60.0f + float(i / 8) * 40.0f;
            for (game::ParticleEmitter* emitter :
                 host.particles->createPreset(game::PARTICLES_CHIMNEY_SMOKE, x, y))
                host.particles->hold(emitter, 0);
        }
        for (int step = 0; step < 600; ++step) host.particles->update(kFrame);

        const sf::Texture* texture = host.spriteManager->getSprite(game::PARTICLE_SPRITE_BLUE, SPRITES_EFFECTS)->texture;
        baselineTexture = texture;
        for (const auto& emitter : host.particles->layers[0])
            for (const game::Particle& p : emitter->particles) {
                const float x = p.x * kScale, y = p.y * kScale, w = 4.0f * p.size, h = 2.0f * p.size;
                baseline.append(sf::Vertex({x, y}, {0, 0}));
                baseline.append(sf::Vertex({x + w, y}, {4, 0}));
                baseline.append(sf::Vertex({x + w, y + h}, {4, 2}));
                baseline.append(sf::Vertex({x, y + h}, {0, 2}));
                ++particleCount;
            }
    }

    void frame() {
        const auto start = std::chrono::steady_clock::now();
        host.particles->update(kFrame);
        updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        canvas.clear();
        host.particles->drawLayer(canvas, 0);
        canvas.display();
        glFinish();
    }

    void baselineFrame() {
        benchtiming::drawBaselineFrame(canvas, baseline, baselineTexture);
        glFinish();
    }
};

void BM_ChimneySmokeFrame(benchmark::State& state) {
    Town town;
    benchtiming::timeBoth(state, [&] { town.frame(); }, [&] { town.baselineFrame(); }, "frame_us",
                          "ratio_to_one_vertex_array");
    state.counters["particles"] = double(town.particleCount);
    state.counters["update_us"] = town.updateSeconds / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_ChimneySmokeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
