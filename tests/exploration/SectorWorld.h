#pragma once
// A world whose tiles are those of one sector's map that the test builds and owns.
#include "map/Map.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"

namespace testsupport {

class SectorWorld : public game::WorldInstance {
public:
    using WorldInstance::WorldInstance;
    game::SMapTile* getTile(int x, int y) const override {
        if (!map || x < 0 || y < 0 || x >= game::Map::kSectorTiles || y >= game::Map::kSectorTiles) return nullptr;
        return map->getTile(x, y);
    }
    game::Map* map = nullptr; // not owned
};

} // namespace testsupport
