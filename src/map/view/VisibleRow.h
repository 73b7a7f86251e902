#pragma once
// One row of the per-frame visible-tile pass: shared by a grid's own pass, which hands each tile
// and object to the world through its interface, and by the world's walk along the view's rows
// across every grid in view, which keeps them itself.
#include <cstddef>

#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"

namespace game {

// Columns [xFrom, xTo) of the grid's row y, in order: each tile is marked hidden until lit and
// handed over (pass.tile), counted as land or water (pass.count); its object on `layer` is
// destroyed if flagged for removal, else reset for drawing, a tree put in the list its stock
// decides and counted, and handed over (pass.object). `index` is the tile's place in the grid.
template <class Pass>
void passVisibleRow(const Map& grid, int y, int xFrom, int xTo, int layer, Pass& pass) {
    const size_t tileCount = grid.tiles.size();
    for (int x = xFrom; x < xTo; ++x) {
        const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * Map::kSectorTiles;
        if (index >= tileCount) return;
        SMapTile* tile = grid.tiles[index];
        if (!tile) continue;
        tile->flags = static_cast<uint16_t>((tile->flags | TILE_HIDDEN) & ~TILE_LIGHT_RIM);
        pass.tile(tile, index);
        pass.count(tile->land == 0 ? VIEW_WATER_TILES : VIEW_LAND_TILES);

        MapObject* object = tile->objects[layer];
        if (!object) continue;
        // Only a tile so flagged holds an object waiting to be destroyed.
        if ((tile->flags & TILE_REMOVE_OBJECT) && tile->destroyFlaggedObject(layer)) continue;
        object->onScreen = 0;
        if (object->kind == OBJECT_TREE) {
            object->drawList = object->stateWords[stateword::kTreeStock] >= 0 ? 1 : 0;
            pass.count(VIEW_TREES);
        }
        pass.object(object, index);
    }
}

} // namespace game
