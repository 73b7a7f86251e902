#pragma once
// A world with a handful of loose tiles, all counted as loaded, for the controller's tests.
#include <map>
#include <utility>

#include "map/MapTile.h"
#include "world/WorldInstance.h"

namespace testsupport {

class LooseTileWorld : public game::WorldInstance {
public:
    using WorldInstance::WorldInstance;
    ~LooseTileWorld() override { clearTiles(); }
    void clearTiles() {
        for (auto& entry : tiles) delete entry.second;
        tiles.clear();
    }
    game::SMapTile* getTile(int x, int y) const override {
        const auto at = tiles.find({x, y});
        return at == tiles.end() ? nullptr : at->second;
    }
    bool isTileInLoadedSector(int, int) const override { return true; }
    // A land tile at (x, y); one already there is kept and made land.
    game::SMapTile* add(int x, int y) {
        game::SMapTile*& tile = tiles[{x, y}];
        if (!tile) {
            tile = new game::SMapTile();
            tile->x = uint16_t(x);
            tile->y = uint16_t(y);
        }
        tile->land = 1;
        return tile;
    }
    std::map<std::pair<int, int>, game::SMapTile*> tiles;
};

} // namespace testsupport
