#pragma once
// One 32 x 32-pixel tile of the local map: the terrain facts the world builder derives from
// the world image, the state play changes, and at most one map object per layer, which the
// tile owns. Changed tiles are saved as tagged records into the sectors' tile files.
#include <cstdint>

#include "core/persistence/Serializable.h"
#include "map/MapObject.h"

namespace game {

// A tile's side in map pixels, at scale 1.
constexpr int kTileSize = 32;

enum TileFlags : uint16_t {
    TILE_CAVE_OBSTACLE = 0x0001,     // the cave layer is blocked (a stalagmite)
    TILE_OBSTACLE = 0x0002,          // walking onto the tile is blocked
    TILE_EXPLORED = 0x0004,          // seen by the selected member at least once
    TILE_HIDDEN = 0x0008,            // in nobody's sight this frame
    TILE_REMOVE_OBJECT = 0x0010,     // an object waits to be destroyed when next in view
    TILE_CAVE_FLOOR = 0x0020,        // the cave beneath can be walked
    TILE_LIGHT_SHAFT = 0x0040,
    TILE_SMALL_LIGHT_SHAFT = 0x0080,
    TILE_LIGHT_RIM = 0x0100,         // on the rim of a lit cave area
};

enum TileExtraFlags : uint8_t {
    TILE_EXTRA_TRAIL = 0x01,
    TILE_EXTRA_CHANGED = 0x02,         // differs from what the world image rebuilds
    TILE_EXTRA_CAMP = 0x04,
    TILE_EXTRA_YIELDS_CHANGED = 0x08,
    TILE_EXTRA_ALTERED = 0x10,         // play changed its walkability
};

// Terrain feature bits, set when the tile is built.
enum TileFeature : uint32_t {
    FEATURE_DECORATION_A = 0x1,
    FEATURE_DECORATION_B = 0x2,
    FEATURE_HEALING_HERBS = 0x4,
    FEATURE_SPICES = 0x8,
    FEATURE_RAMP_EAST = 0x10,
    FEATURE_RAMP_WEST = 0x20,
    FEATURE_RAMP_SOUTH = 0x40,
    FEATURE_RAMP_NORTH = 0x80,
    FEATURE_CAVE_WATER = 0x100, // a puddle on the cave floor
};

// Transition bits that stand for an open side (a ramp).
enum TileTransition : uint32_t {
    TRANSITION_OPEN_NORTH = 0x2000,
    TRANSITION_OPEN_SOUTH = 0x4000,
    TRANSITION_OPEN_WEST = 0x8000,
    TRANSITION_OPEN_EAST = 0x10000,
};

struct SMapTile : public Serializable {
    static constexpr int kYields = 4;
    static constexpr int kWaterFixedSize = 9; // with the tag
    static constexpr int kLandFixedSize = 64;

    SMapTile() = default;
    // Destroys both objects.
    ~SMapTile() override;
    SMapTile(const SMapTile&) = delete;
    SMapTile& operator=(const SMapTile&) = delete;

    void registerFields(bool saving, int version) override;
    // The tile record; an object waiting for removal is saved as gone (see removeObject).
    void serialize(SaveStream& stream, int version) override;
    // Replaces the tile's saved state and its objects with the record's: an object the
    // record replaces, or whose slot it leaves empty, is destroyed. A record of an unknown
    // kind stops the read with one line and a failed stream; a known record in a slot that
    // does not take it is read and dropped, so the file stays in step.
    void deserialize(SaveStream& stream, int version) override;

    // Takes the object of one layer off the tile: the tile is marked changed and that layer's
    // obstacle flag cleared. With deleteNow the object is destroyed at once; otherwise it
    // stays in its slot, flagged, until destroyFlaggedObject runs for its layer.
    void removeObject(int layer, bool deleteNow);
    // The visible-tile pass for the level in view: destroys the object of that layer when it
    // is the one removeObject flagged, and returns whether it did. Another object, also one
    // placed after the flag was set, is never destroyed.
    bool destroyFlaggedObject(int layer);
    // Puts an object into a layer's slot; the object there before is destroyed.
    void setObject(int layer, MapObject* object);
    // Whether the object in the layer's slot waits for removal.
    bool isFlaggedForRemoval(int layer) const;

    uint8_t land = 0; // 0 water, 1 land
    uint32_t transitions = 0;
    uint32_t features = 0;
    uint8_t paths[6] = {};
    uint8_t height = 0;
    uint16_t flags = 0;
    uint8_t extraFlags = 0;
    ResourceYield yields[kYields] = {};
    MapObject* objects[2] = {}; // by MapLayer; owned
    uint16_t x = 0;
    uint16_t y = 0;

private:
    // Reads one slot's object record after its presence bit; false stops the tile's read.
    bool readObject(SaveStream& stream, int version, int layer);
    void refreshRemovalFlag();

    // The object removeObject flagged on each layer; it is destroyed only while it is still
    // the one in the slot.
    MapObject* pendingRemoval[2] = {};
};

// Ramp and trail directions: 1 north, 2 south, 3 west, 4 east.
enum RampDirection : int {
    RAMP_NORTH = 1,
    RAMP_SOUTH = 2,
    RAMP_WEST = 3,
    RAMP_EAST = 4,
};

// Per ramp direction (index direction - 1): the transition bit of an open side that way and
// the tile's ramp feature bit for it.
inline constexpr uint32_t kRampOpenSide[4] = {TRANSITION_OPEN_NORTH, TRANSITION_OPEN_SOUTH, TRANSITION_OPEN_WEST,
                                              TRANSITION_OPEN_EAST};
inline constexpr uint32_t kRampFeature[4] = {FEATURE_RAMP_NORTH, FEATURE_RAMP_SOUTH, FEATURE_RAMP_WEST,
                                             FEATURE_RAMP_EAST};

// The tile's ramp feature bit for a direction 1-4; false for a null tile or another direction.
bool rampBit(const SMapTile* tile, int direction);
// Whether `tile` may be left toward its neighbour in `direction` although the neighbour lies
// lower: an open transition on that side always allows it; otherwise the ramp bit counts when
// the neighbour exists, lies lower, and the tile's height class is above 1.
bool rampLeadsToward(const SMapTile* tile, const SMapTile* neighbour, int direction);
// Whether a trodden trail joins tile a and its neighbour b at (dx, dy) from it. A link is
// stored only on the tile at the northern or western end, so half the cases read b.
bool trailJoins(const SMapTile* a, const SMapTile* b, int dx, int dy);

} // namespace game
