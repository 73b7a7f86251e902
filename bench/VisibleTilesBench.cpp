// The per-frame visible-tile pass of the sector maps, as ratios measured in the same run:
//   - over 2 x 2 sectors with a 1920 x 1080 view on their common corner, against a plain loop
//     that does the same work on the same tiles (mark, hand over, count, collect objects);
//   - over the 9 sectors around a view inside the middle one, against that sector alone.
// Aim for both: within 1.5x.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "BenchTiming.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/Viewport.h"
#include "world/WorldInstance.h"

namespace {

// What the world does with the pass's output at the start of each frame.
void restartFrame(game::WorldInstance& world) {
    world.visibleTiles.clear();
    for (auto& list : world.drawLists) list.clear();
    world.resourceIndicators.clear();
    for (int32_t& counter : world.viewCounters) counter = 0;
}

struct Sectors {
    game::Game game;
    game::WorldInstance* world;
    std::vector<std::unique_ptr<game::Map>> maps;

    // Sectors (x0 .. x0 + n - 1) x (y0 .. y0 + n - 1), a quarter of their tiles water and
    // every fifth land tile with a tree or a rock; the view at (viewX, viewY), 1920 x 1080.
    Sectors(int x0, int y0, int n, float viewX, float viewY) {
        game::setScaleFactor(1);
        game.viewport = new game::Viewport(&game, viewX, viewY, 1920, 1080, 1);
        world = new game::WorldInstance(&game);
        world->setWorldSize(static_cast<uint16_t>(128 * (x0 + n)), static_cast<uint16_t>(128 * (y0 + n)));
        game.world = world;
        world->visibleTiles.reserve(8192);
        world->drawLists[1].reserve(8192);
        std::mt19937 random(7);
        for (int sy = y0; sy < y0 + n; ++sy)
            for (int sx = x0; sx < x0 + n; ++sx) {
                auto map = std::make_unique<game::Map>(&game);
                map->width = map->height = game::Map::kSectorTiles;
                map->sectorX = sx;
                map->sectorY = sy;
                for (int i = 0; i < game::Map::kSectorTiles * game::Map::kSectorTiles; ++i) {
                    auto* tile = new game::SMapTile();
                    tile->land = random() % 4 ? 1 : 0;
                    if (tile->land && random() % 5 == 0) {
                        game::MapObject* object = random() % 2 ? map->createTree(random() % 16 + 1)
                                                               : map->createObject(game::OBJECT_ROCK, 0);
                        tile->objects[game::LAYER_SURFACE] = object;
                    }
                    map->tiles.push_back(tile);
                }
                maps.push_back(std::move(map));
            }
    }
    ~Sectors() { maps.clear(); }

    std::vector<game::Map*> grids;

    void pass() {
        restartFrame(*world);
        if (grids.empty())
            for (auto& map : maps) grids.push_back(map.get());
        world->collectVisibleTiles(grids);
    }
};

// The same tiles as the pass visits, in a loop with the window worked out beforehand.
struct PlainLoop {
    struct Window {
        game::Map* map;
        int x0, x1, y0, y1;
    };
    std::vector<Window> windows;

    explicit PlainLoop(Sectors& s) {
        // The pass's window, taken from what it handed over.
        s.pass();
        for (auto& map : s.maps) {
            int x0 = 128, x1 = -1, y0 = 128, y1 = -1;
            for (game::SMapTile* tile : s.world->visibleTiles) {
                const int lx = tile->x - 128 * map->sectorX, ly = tile->y - 128 * map->sectorY;
                if (lx < 0 || ly < 0 || lx >= 128 || ly >= 128) continue;
                if (map->getTile(lx, ly) != tile) continue;
                x0 = std::min(x0, lx);
                x1 = std::max(x1, lx + 1);
                y0 = std::min(y0, ly);
                y1 = std::max(y1, ly + 1);
            }
            if (x1 > 0) windows.push_back({map.get(), x0, x1, y0, y1});
        }
    }

    void run(game::WorldInstance& world) {
        restartFrame(world);
        for (const Window& w : windows)
            for (int y = w.y0; y < w.y1; ++y)
                for (int x = w.x0; x < w.x1; ++x) {
                    game::SMapTile* tile = w.map->tiles[static_cast<size_t>(x + y * 128)];
                    tile->flags = static_cast<uint16_t>((tile->flags | game::TILE_HIDDEN) & ~game::TILE_LIGHT_RIM);
                    world.visibleTiles.push_back(tile);
                    if (tile->land)
                        ++world.viewCounters[game::VIEW_LAND_TILES];
                    else
                        ++world.viewCounters[game::VIEW_WATER_TILES];
                    if (game::MapObject* object = tile->objects[0]) {
                        object->onScreen = 0;
                        if (object->kind == game::OBJECT_TREE) {
                            object->drawList = object->stateWords[0] >= 0 ? 1 : 0;
                            ++world.viewCounters[game::VIEW_TREES];
                        }
                        world.drawLists[1].push_back(object);
                    }
                }
    }
};

// Numbers the tiles and stands their objects on them, as a sector loader does.
void numberTiles(Sectors& s) {
    for (auto& map : s.maps)
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                game::SMapTile* tile = map->getTile(x, y);
                tile->x = static_cast<uint16_t>(128 * map->sectorX + x);
                tile->y = static_cast<uint16_t>(128 * map->sectorY + y);
                if (game::MapObject* object = tile->objects[game::LAYER_SURFACE])
                    object->setPosition(static_cast<float>(tile->x * 32 + 16), static_cast<float>(tile->y * 32 + 16));
            }
}

void BM_VisiblePassTwoByTwo(benchmark::State& state) {
    // The view's centre on the corner the four sectors share.
    Sectors sectors(0, 0, 2, 128 * 32 - 960, 128 * 32 - 540);
    numberTiles(sectors);
    PlainLoop plain(sectors);
    benchtiming::timeBoth(state, [&] { sectors.pass(); }, [&] { plain.run(*sectors.world); }, "pass_us", "ratio_to_plain_loop");
    state.counters["tiles"] = static_cast<double>(sectors.world->visibleTiles.size());
}
BENCHMARK(BM_VisiblePassTwoByTwo)->Unit(benchmark::kMicrosecond);

void BM_VisiblePassNineAgainstOne(benchmark::State& state) {
    // A view well inside sector (1, 1).
    const float viewX = 128 * 32 + 1000, viewY = 128 * 32 + 1000;
    Sectors nine(0, 0, 3, viewX, viewY);
    Sectors one(1, 1, 1, viewX, viewY);
    numberTiles(nine);
    numberTiles(one);
    benchtiming::timeBoth(state, [&] { nine.pass(); }, [&] { one.pass(); }, "pass_us", "ratio_9_to_1");
    state.counters["tiles"] = static_cast<double>(nine.world->visibleTiles.size());
}
BENCHMARK(BM_VisiblePassNineAgainstOne)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
