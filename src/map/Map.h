#pragma once
// The tiles of one streamed 128 x 128 sector, row-major, with the sector's place in the world.
// A sector loader builds the map and fills it through the object factories on its own thread;
// afterwards the main thread looks tiles up, hands the tiles in view and their objects to the
// world's drawing each frame and answers the two radius searches.
#include <cstdint>
#include <random>
#include <vector>

#include "core/persistence/Serializable.h"

namespace game {

class MapHosts;
class MapObject;
class Temple;
class Village;
struct SMapTile;

class Map : public Serializable {
public:
    // Tiles per row and rows of a sector.
    static constexpr int kSectorTiles = 128;
    // The tree size classes of createTree.
    static constexpr int kTreeSizes = 16;

    // Empty: no tiles, size 0 x 0, the generator seeded with the time.
    explicit Map(MapHosts* game);
    // Drops every tile (and so its objects) and the weather's particles.
    ~Map() override;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // The tile at local (x, y), both clamped into the map; null when the list holds no tile
    // at that index (an empty map).
    SMapTile* getTile(int x, int y) const;

    // Per frame, on the main thread: every tile in view (plus a margin of three tiles and one
    // tile before the first visible row and column) is marked hidden, handed to the world with
    // its object on the current level, and counted in the world's view counters. An object
    // flagged for removal is destroyed here instead.
    void updateVisibleTiles();
    // The part of the grid that pass covers, in grid tiles: rows [yFrom, yTo), columns
    // [xFrom, xTo), and the layer whose objects it hands over; false when the view misses the
    // grid or there is no view.
    struct ViewWindow {
        int xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;
        int layer = 0;
    };
    bool visibleWindow(ViewWindow& window) const;

    // The factories only make and configure objects; the caller places and positions them.
    // A village or temple of type `index` (0 or 1), surface layer.
    Village* createVillage(int index);
    Temple* createTemple(int index);
    // A tree of size class 1-16; null (with one line) for any other size.
    MapObject* createTree(int size);
    // A plain object of a MapObjectKind on a MapLayer. Draws once from the map's generator
    // for every kind (a bush twice); amounts come from the thread's own rand().
    MapObject* createObject(int kind, int layer);

    // 90 rays, one every 4 degrees, of radius + 1 points each, 32 pixels apart from (px, py):
    // whether a tile met has a surface object of the kind. False for a negative radius.
    bool findObjectInRadius(float px, float py, int kind, int radius) const;
    // The same rays in tile units from (tx, ty): whether a tile met has that land byte.
    bool findLandInRadius(int tx, int ty, int land, int radius) const;

    // Destroys every tile with its objects, then tells the weather to drop its particles.
    // Main thread only.
    void clear();

    // No save section holds a whole map (the world saves its sectors tile by tile); the
    // fields are listed for completeness, and the record reads and writes nothing.
    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override {}
    void deserialize(SaveStream& stream, int version) override {}

    std::vector<SMapTile*> tiles; // row-major, owned
    MapHosts* game;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t sectorX = 0;
    int32_t sectorY = 0;
    uint32_t reserved[2] = {0, 0};
    // Used only by the factories on the loader thread that builds the map.
    std::mt19937 random;
};

} // namespace game
