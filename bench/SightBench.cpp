// The per-frame sight work of the local map at 1920 x 1080, scale 1, over 2 x 2 loaded sectors
// of mixed heights, water, trees, ramps and cave floor, with a party of four near the view's
// centre on ground of height 4:
//   - Logic::revealAround for each member (radius 6);
//   - the lit area around each member (Logic::lightAround, which calls WorldInstance::lightArea);
//   - WorldInstance::updateCaveLighting;
//   - WorldInstance::computeTileTransitions;
// each and together reported in microseconds and as a ratio to one plain pass over the same
// visible tiles (reading and summing each tile's flags), measured in the same run. Run on the
// surface and in the cave (members on the cave layer, shafts and glow mushrooms in view).
// Aim: the four together under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "BenchSectors.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "exploration/Logic.h"
#include "exploration/view/Sight.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace {

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
constexpr int kSightRadius = 6;
constexpr int kViewerHeight = 4;

struct SightWorld {
    game::Game game;
    game::WorldInstance* world = nullptr;
    game::Logic* logic = nullptr;
    uint32_t plainSum = 0;

    explicit SightWorld(bool cave) {
        game::setScaleFactor(1);
        game.state = game::STATE_EXPLORATION;
        const int corner = 128 * 32; // the four sectors' common corner, in world pixels
        game.viewport = new game::Viewport(&game, float(corner - kViewWidth / 2), float(corner - kViewHeight / 2),
                                           kViewWidth, kViewHeight, 1);
        world = new game::WorldInstance(&game);
        world->setWorldSize(256, 256);
        world->level = cave ? game::LEVEL_CAVE : game::LEVEL_SURFACE;
        game.world = world;
        world->visibleTiles.reserve(8192);
        game.logic = logic = new game::Logic(&game);
        game.party = new game::Party(&game);

        std::mt19937 random(23);
        benchsectors::addLoadedSectors(game, *world, [&](game::Map& map, game::SMapTile& tile) {
            tile.land = random() % 5 ? 1 : 0;
            tile.height = uint8_t(tile.land ? 1 + random() % 4 : 0);
            tile.features = random() % 3 == 0 ? (0x10u << (random() % 4)) : 0u;
            if (random() % 3) tile.flags |= game::TILE_CAVE_FLOOR;
            if (random() % 150 == 0) tile.flags |= game::TILE_LIGHT_SHAFT;
            if (random() % 40 == 0) {
                tile.yields[0].itemType = 42;
                tile.yields[0].amount = 2.0f;
                tile.yields[0].available = 1;
            }
            if (tile.land && random() % 6 == 0) {
                game::MapObject* tree = map.createTree(int(random() % 16 + 1));
                tree->setPosition(float(tile.x * 32 + 16), float(tile.y * 32 + 24));
                tile.objects[game::LAYER_SURFACE] = tree;
            }
        });

        // Four members around the corner, each on ground of the viewer's height.
        const int spots[4][2] = {{126, 126}, {129, 127}, {127, 130}, {131, 131}};
        for (const auto& spot : spots) {
            auto* member = new game::Player();
            member->game = &game;
            member->id = 100 + int(game.party->members.size());
            member->params->attributes[game::ATTRIBUTE_PERCEPTION] = kSightRadius;
            member->layer = cave ? game::LAYER_CAVE : game::LAYER_SURFACE;
            member->setPosition(float(spot[0] * 32 + 16), float(spot[1] * 32 + 16));
            if (game::SMapTile* tile = world->getTile(spot[0], spot[1])) {
                tile->land = 1;
                tile->height = kViewerHeight;
                tile->setObject(game::LAYER_SURFACE, nullptr);
            }
            game.party->members.push_back(member);
        }
        world->update();
    }

    // What the visible-tile pass leaves before the lighting: every tile in view hidden.
    void hideAll() {
        for (game::SMapTile* tile : world->visibleTiles)
            tile->flags = uint16_t((tile->flags | game::TILE_HIDDEN) & ~game::TILE_LIGHT_RIM);
    }
    void reveal() {
        for (game::Player* member : game.party->members)
            logic->revealAround(int(member->x), int(member->y), kSightRadius, member);
    }
    void light() {
        for (game::Player* member : game.party->members) logic->sight.lightAround(*logic, member);
    }
    void plainPass() {
        uint32_t sum = 0;
        for (const game::SMapTile* tile : world->visibleTiles) sum += tile->flags;
        plainSum += sum;
        benchmark::DoNotOptimize(plainSum);
    }
};

void BM_SightFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    SightWorld sight(state.range(0) != 0);
    double seconds[5] = {}; // reveal, light, cave lighting, transitions, plain pass
    auto timed = [](double& total, auto&& work) {
        const Clock::time_point start = Clock::now();
        work();
        total += std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        state.PauseTiming();
        sight.hideAll();
        state.ResumeTiming();
        timed(seconds[0], [&] { sight.reveal(); });
        timed(seconds[1], [&] { sight.light(); });
        timed(seconds[2], [&] { sight.world->updateCaveLighting(); });
        timed(seconds[3], [&] { sight.world->computeTileTransitions(); });
        timed(seconds[4], [&] { sight.plainPass(); });
    }
    const double n = double(state.iterations());
    const double plain = seconds[4];
    const char* names[4] = {"reveal", "light", "cave_lighting", "transitions"};
    double together = 0.0;
    for (int i = 0; i < 4; ++i) {
        together += seconds[i];
        state.counters[std::string(names[i]) + "_us"] = seconds[i] / n * 1e6;
        state.counters[std::string(names[i]) + "_ratio"] = seconds[i] / plain;
    }
    state.counters["together_us"] = together / n * 1e6;
    state.counters["together_ratio"] = together / plain;
    state.counters["baseline_us"] = plain / n * 1e6;
    state.counters["tiles"] = double(sight.world->visibleTiles.size());
}
// Argument: 0 on the surface, 1 in the cave.
BENCHMARK(BM_SightFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
