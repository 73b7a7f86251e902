#pragma once
// Worlds of made-up sectors listed without files or loader threads: 2 x 2 loaded sectors of tiles
// for benchmarks that need a full view of the local map, or sector images for the sailing map.
#include <optional>

#include <SFML/Graphics/Color.hpp>

#include "app/Game.h"
#include "map/Map.h"
#include "map/MapTile.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace benchsectors {

// `fill(map, tile)` gives each new tile (its world x and y already set) its terrain and
// objects, in row order within each sector, sectors row by row.
template <typename Fill>
void addLoadedSectors(game::Game& game, game::WorldInstance& world, Fill fill) {
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx) {
            auto* sector = new game::SSector(&game, sx, sy);
            auto* map = new game::Map(&game);
            map->width = map->height = game::Map::kSectorTiles;
            map->sectorX = sx;
            map->sectorY = sy;
            for (int y = 0; y < game::Map::kSectorTiles; ++y)
                for (int x = 0; x < game::Map::kSectorTiles; ++x) {
                    auto* tile = new game::SMapTile();
                    tile->x = uint16_t(game::Map::kSectorTiles * sx + x);
                    tile->y = uint16_t(game::Map::kSectorTiles * sy + y);
                    fill(*map, *tile);
                    map->tiles.push_back(tile);
                }
            sector->map = map;
            sector->flags = game::SECTOR_LOADED;
            world.insertSector(sector);
        }
}

// `sectorsX` x `sectorsY` finished sector images, all open water but where `pixel(x, y)` (world
// pixel coordinates) gives a colour.
template <typename Pixel>
void addImageSectors(game::Game& game, game::WorldInstance& world, int sectorsX, int sectorsY, Pixel pixel) {
    for (int sy = 0; sy < sectorsY; ++sy)
        for (int sx = 0; sx < sectorsX; ++sx) {
            auto* sector = new game::SSector(&game, sx, sy);
            sector->image.create(game::kSectorSize, game::kSectorSize, sf::Color(0, 0, 0, 255));
            for (int ly = 0; ly < game::kSectorSize; ++ly)
                for (int lx = 0; lx < game::kSectorSize; ++lx) {
                    const std::optional<sf::Color> colour =
                        pixel(sx * game::kSectorSize + lx, sy * game::kSectorSize + ly);
                    if (colour) sector->image.setPixel(unsigned(lx), unsigned(ly), *colour);
                }
            sector->finished = true;
            world.insertSector(sector);
        }
}

} // namespace benchsectors
