#pragma once
// A world of one hand-built sector at (0, 0) for the controller's tests: its tiles are those of
// the test's map, every one counted as loaded.
#include <functional>
#include <memory>

#include "app/Game.h"
#include "map/Map.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"

namespace testsupport {

class OneSectorWorld : public game::WorldInstance {
public:
    using WorldInstance::WorldInstance;
    game::SMapTile* getTile(int x, int y) const override {
        if (!map || x < 0 || y < 0 || x >= game::Map::kSectorTiles || y >= game::Map::kSectorTiles) return nullptr;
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

} // namespace testsupport
