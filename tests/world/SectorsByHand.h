#pragma once
// Sectors listed without a loader, for tests of what the world does with its list.
#include <cstdint>

#include "map/Map.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace worldtest {

// A sector listed by hand with a grid of plain land tiles, as if its loader had finished.
inline game::SSector* loadedSectorByHand(game::WorldInstance& world, int32_t sx, int32_t sy) {
    using namespace game;
    auto* sector = new SSector(world.game, sx, sy);
    sector->map = new Map(world.game);
    sector->map->width = sector->map->height = kSectorSize;
    for (int y = 0; y < kSectorSize; ++y)
        for (int x = 0; x < kSectorSize; ++x) {
            auto* tile = new SMapTile();
            tile->land = 1;
            tile->x = uint16_t(sx * kSectorSize + x);
            tile->y = uint16_t(sy * kSectorSize + y);
            sector->map->tiles.push_back(tile);
        }
    sector->flags = SECTOR_LOADED;
    sector->finished = true;
    world.insertSector(sector);
    return sector;
}

} // namespace worldtest
