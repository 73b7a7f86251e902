#pragma once
// Sectors listed by hand and waiting for loaders, shared by the world's sector tests.
#include <SFML/Graphics/Color.hpp>

#include <chrono>
#include <cstdint>
#include <thread>

#include "map/Map.h"
#include "map/MapTile.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace {

// Pixel colours of the world image before discovery.
const sf::Color kUnseenWater(0, 0, 0, 128);
const sf::Color kUnseenLand(4, 0, 0, 128);

// A sector listed by hand as its finished loader leaves it: an image of one colour and, on
// the local map, a grid of tiles of that ground (land unless the colour's red is 0).
inline game::SSector* loadedSectorByHand(game::WorldInstance& world, int32_t sx, int32_t sy,
                                         sf::Color fill = kUnseenLand, bool withGrid = true) {
    using namespace game;
    auto* sector = new SSector(world.game, sx, sy);
    sector->image.create(192, kSectorSize, fill);
    if (withGrid) {
        sector->map = new Map(world.game);
        sector->map->width = sector->map->height = kSectorSize;
        for (int y = 0; y < kSectorSize; ++y)
            for (int x = 0; x < kSectorSize; ++x) {
                auto* tile = new SMapTile();
                tile->land = fill.r != 0;
                tile->x = uint16_t(sx * kSectorSize + x);
                tile->y = uint16_t(sy * kSectorSize + y);
                sector->map->tiles.push_back(tile);
            }
        sector->flags = SECTOR_LOADED;
    }
    sector->finished = true;
    world.insertSector(sector);
    return sector;
}

// Polls as the frame does until every listed sector has loaded.
inline bool waitUntilAllLoaded(game::WorldInstance& world) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!world.allSectorsLoaded()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace
