#pragma once
// One sector's map as the whole local world, for the controller's tests on hand-built ground:
// the world, the controller, the party and the path finder go into a bare game.
#include <functional>
#include <memory>

#include "app/Game.h"
#include "exploration/Logic.h"
#include "map/Map.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "world/WorldInstance.h"

namespace testsupport {

// A world whose tiles are those of the test's one sector.
class SectorIslandWorld : public game::WorldInstance {
public:
    using WorldInstance::WorldInstance;
    game::SMapTile* getTile(int x, int y) const override {
        using game::Map;
        if (!map || x < 0 || y < 0 || x >= Map::kSectorTiles || y >= Map::kSectorTiles) return nullptr;
        return map->getTile(x, y);
    }
    game::Map* map = nullptr;
};

// A full sector of tiles; `shape` fills in each one after its coordinates are set.
inline std::unique_ptr<game::Map> makeSectorMap(game::Game& game, const std::function<void(game::SMapTile&)>& shape) {
    auto map = std::make_unique<game::Map>(&game);
    map->width = map->height = game::Map::kSectorTiles;
    for (int y = 0; y < game::Map::kSectorTiles; ++y)
        for (int x = 0; x < game::Map::kSectorTiles; ++x) {
            auto* tile = new game::SMapTile();
            tile->x = uint16_t(x);
            tile->y = uint16_t(y);
            shape(*tile);
            map->tiles.push_back(tile);
        }
    return map;
}

// Gives the game the world, the controller, a party and a path finder, and the world a fresh
// sector map whose tiles `terrain` shapes; the caller keeps the map while the world lives.
inline std::unique_ptr<game::Map> buildSectorIsland(game::Game& game, SectorIslandWorld* world, game::Logic* logic,
                                                    const std::function<void(game::SMapTile&)>& terrain) {
    using namespace game;
    world->setWorldSize(Map::kSectorTiles, Map::kSectorTiles);
    game.world = world;
    game.season = 1;
    game.logic = logic;
    game.party = new Party(&game);
    game.pathFinder = new PathFinder(&game);
    auto map = makeSectorMap(game, terrain);
    world->map = map.get();
    return map;
}

} // namespace testsupport
