// The auto-tile transition bits of the visible tiles, recomputed every frame.
#include <cstddef>
#include <cstdint>

#include "map/MapTile.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// The ramp bits the tutorial map stores with its tiles.
constexpr uint32_t kStoredRampBits = TRANSITION_OPEN_NORTH | TRANSITION_OPEN_SOUTH | TRANSITION_OPEN_WEST |
                                     TRANSITION_OPEN_EAST;

// Row-major order of the visible list: by y, then by x.
inline bool tileBefore(const SMapTile* tile, int y, int x) {
    return tile->y < y || (tile->y == y && tile->x < x);
}

// Walks one neighbouring row of the visible list alongside the walk over the tiles. The list
// is sorted, so the tiles north (or south) of consecutive tiles lie at positions that only
// grow: the cursor moves forward once over the whole list and each look-up costs a few steps.
class RowCursor {
public:
    explicit RowCursor(const std::vector<SMapTile*>& tiles) : tiles(tiles) {}

    // The west, middle and east tiles of row y around column x (null where not in the list).
    // Calls must come with (y, x) increasing.
    void find(int y, int x, SMapTile* found[3]) {
        found[0] = found[1] = found[2] = nullptr;
        if (y < 0) return;
        while (at < tiles.size() && tileBefore(tiles[at], y, x - 1)) ++at;
        for (size_t i = at; i < tiles.size() && i < at + 3; ++i) {
            SMapTile* tile = tiles[i];
            if (tile->y != y) break;
            const int column = int(tile->x) - x + 1;
            if (column > 2) break;
            if (column >= 0) found[column] = tile;
        }
    }

private:
    const std::vector<SMapTile*>& tiles;
    size_t at = 0;
};

// A surface neighbour's value: -1 missing, else its land byte; lower ground counts as water
// for a raised tile, so cliffs get edges as shores do.
inline int surfaceValue(const SMapTile* tile, const SMapTile* neighbour) {
    if (!neighbour) return -1;
    if (tile->height >= 2 && neighbour->height < tile->height) return 0;
    return neighbour->land;
}

// Neighbour slots: the rows north, level and south, each west, middle and east.
enum Around { AT_NW, AT_N, AT_NE, AT_W, AT_E, AT_SW, AT_S, AT_SE, AROUND_COUNT };

uint32_t surfaceBits(const SMapTile* tile, SMapTile* const around[AROUND_COUNT], bool addRamps) {
    int v[AROUND_COUNT];
    for (int i = 0; i < AROUND_COUNT; ++i) v[i] = surfaceValue(tile, around[i]);
    uint32_t bits = 0;
    if (v[AT_W] == 0) bits |= 0x1;
    if (v[AT_N] == 0) bits |= 0x2;
    if (v[AT_E] == 0) bits |= 0x4;
    if (v[AT_S] == 0) bits |= 0x8;
    if (v[AT_N] == 0 && v[AT_W] == 0) bits |= 0x10;
    if (v[AT_N] == 0 && v[AT_E] == 0) bits |= 0x20;
    if (v[AT_S] == 0 && v[AT_W] == 0) bits |= 0x40;
    if (v[AT_S] == 0 && v[AT_E] == 0) bits |= 0x80;
    if (v[AT_N] == 1 && v[AT_W] == 1 && v[AT_NW] == 0) bits |= 0x100;
    if (v[AT_N] == 1 && v[AT_E] == 1 && v[AT_NE] == 0) bits |= 0x200;
    if (v[AT_S] == 1 && v[AT_W] == 1 && v[AT_SW] == 0) bits |= 0x400;
    if (v[AT_S] == 1 && v[AT_E] == 1 && v[AT_SE] == 0) bits |= 0x800;
    if (addRamps && tile->height >= 2) {
        if ((bits & 0x2) && WorldInstance::rampBit(tile, RAMP_NORTH)) bits |= TRANSITION_OPEN_NORTH;
        if ((bits & 0x8) && WorldInstance::rampBit(tile, RAMP_SOUTH)) bits |= TRANSITION_OPEN_SOUTH;
        if ((bits & 0x1) && WorldInstance::rampBit(tile, RAMP_WEST)) bits |= TRANSITION_OPEN_WEST;
        if ((bits & 0x4) && WorldInstance::rampBit(tile, RAMP_EAST)) bits |= TRANSITION_OPEN_EAST;
    }
    return bits;
}

// In the cave a present neighbour without floor is a wall; a missing one is not.
inline bool isCaveWall(const SMapTile* neighbour) { return neighbour && !(neighbour->flags & TILE_CAVE_FLOOR); }

uint32_t caveBits(SMapTile* const around[AROUND_COUNT]) {
    bool wall[AROUND_COUNT];
    for (int i = 0; i < AROUND_COUNT; ++i) wall[i] = isCaveWall(around[i]);
    uint32_t bits = 0;
    if (wall[AT_N]) bits |= 0x1;
    if (wall[AT_S]) bits |= 0x2;
    if (wall[AT_W]) bits |= 0x4;
    if (wall[AT_E]) bits |= 0x8;
    if (wall[AT_N] && wall[AT_E] && wall[AT_NE]) bits |= 0x10;
    if (wall[AT_N] && wall[AT_W] && wall[AT_NW]) bits |= 0x20;
    if (wall[AT_S] && wall[AT_E]) bits |= 0x40;
    if (wall[AT_S] && wall[AT_W]) bits |= 0x80;
    return bits;
}

} // namespace

void WorldInstance::computeTileTransitions() {
    const bool tutorial = game && game->situation().inTutorial();
    const bool cave = level == LEVEL_CAVE;
    const std::vector<SMapTile*>& tiles = visibleTiles;
    RowCursor north(tiles), south(tiles);
    SMapTile* around[AROUND_COUNT];
    for (size_t i = 0; i < tiles.size(); ++i) {
        SMapTile* tile = tiles[i];
        tile->transitions = tutorial ? (tile->transitions & kStoredRampBits) : 0;
        if (!cave && tile->land == 0) continue;

        const int x = tile->x;
        const int y = tile->y;
        SMapTile* row[3];
        north.find(y - 1, x, row);
        around[AT_NW] = row[0];
        around[AT_N] = row[1];
        around[AT_NE] = row[2];
        south.find(y + 1, x, row);
        around[AT_SW] = row[0];
        around[AT_S] = row[1];
        around[AT_SE] = row[2];
        // The level row's neighbours sit right beside the tile in the list when present.
        around[AT_W] = (i > 0 && tiles[i - 1]->y == y && tiles[i - 1]->x + 1 == x) ? tiles[i - 1] : nullptr;
        around[AT_E] = (i + 1 < tiles.size() && tiles[i + 1]->y == y && tiles[i + 1]->x == x + 1) ? tiles[i + 1] : nullptr;

        tile->transitions |= cave ? caveBits(around) : surfaceBits(tile, around, !tutorial);
    }
}

} // namespace game
