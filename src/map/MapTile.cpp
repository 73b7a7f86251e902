/*
 * Keeps the state of one map tile, saves and loads it, and answers ramp and trail questions
 * between neighbouring tiles. A tile owns up to two objects, one per layer, and setObject is where
 * a slot changes hands and the old object is deleted. Removal can take two steps: removeObject
 * notes the object as pending, and destroyFlaggedObject deletes it later. A record holds the land
 * and presence bytes, then the fields, then the surface object before the cave object, and reading
 * follows the same order.
 */
#include "map/MapTile.h"

#include <cstdio>

#include "map/objects/Temple.h"
#include "map/objects/Village.h"

namespace game {

namespace {

// Presence bits of a tile record: 3 means both objects follow, 2 a cave object alone.
constexpr uint8_t kTileSurfacePresent = 0x1;
constexpr uint8_t kTileCavePresent = 0x2;

bool isTileLayer(int layer) { return layer == LAYER_SURFACE || layer == LAYER_CAVE; }

// The object a record tag names, or null for a tag no object has.
MapObject* tileObjectForTag(int32_t tag) {
    switch (tag) {
    case SERIALIZE_MAP_OBJECT:
        return new MapObject();
    case SERIALIZE_OBJECT_VILLAGE:
        return new Village();
    case SERIALIZE_OBJECT_TEMPLE:
        return new Temple();
    default:
        return nullptr;
    }
}

} // namespace

SMapTile::~SMapTile() {
    delete objects[LAYER_SURFACE];
    delete objects[LAYER_CAVE];
}

void SMapTile::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(&flags, 2);
    addField(&extraFlags, 1);
    // A tile with land 0 registers just 3 bytes, flags and extraFlags. land therefore has to hold
    // its final value before this runs, which is why it is written and read ahead of the fields.
    if (land != 0) {
        addField(&transitions, 4);
        addField(&features, 4);
        addField(paths, sizeof paths);
        addField(yields, sizeof yields);
        addField(&height, 1);
    }
}

void SMapTile::serialize(SaveStream& stream, int version) {
    // A flagged object is as good as gone: the tile is saved as it will be once the pass
    // has destroyed it, so a reloaded tile neither keeps the object nor a flag without one.
    const bool saveSurface = objects[LAYER_SURFACE] && !isFlaggedForRemoval(LAYER_SURFACE);
    const bool saveCave = objects[LAYER_CAVE] && !isFlaggedForRemoval(LAYER_CAVE);
    const uint8_t presence = (saveSurface ? kTileSurfacePresent : 0) | (saveCave ? kTileCavePresent : 0);
    // The field list points at the member itself, so the bit is cleared in place for writing and
    // the live value put back afterwards. The running game still has its pending removal.
    const uint16_t liveFlags = flags;
    flags = uint16_t(flags & ~TILE_REMOVE_OBJECT);

    stream.writeInt32(SERIALIZE_MAP_TILE);
    stream.write(&land, 1);
    stream.write(&presence, 1);
    registerFields(true, version);
    writeFields(stream);
    flags = liveFlags;
    if (saveSurface) objects[LAYER_SURFACE]->serialize(stream, version);
    if (saveCave) objects[LAYER_CAVE]->serialize(stream, version);
}

void SMapTile::deserialize(SaveStream& stream, int version) {
    uint8_t presence = 0;
    stream.read(&land, 1);
    stream.read(&presence, 1);
    if (!stream.good()) return;
    // The record of such a tile carries none of these three, so values from before the read would
    // otherwise stay.
    if (land == 0) {
        height = 0;
        transitions = 0;
        features = 0;
    }
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    // The flag belongs to objects of this run; a record never carries one.
    pendingRemoval[LAYER_SURFACE] = pendingRemoval[LAYER_CAVE] = nullptr;
    flags = uint16_t(flags & ~TILE_REMOVE_OBJECT);

    for (int layer : {int(LAYER_SURFACE), int(LAYER_CAVE)}) {
        const uint8_t bit = layer == LAYER_SURFACE ? kTileSurfacePresent : kTileCavePresent;
        if (presence & bit) {
            if (!readObject(stream, version, layer)) return;
        } else {
            // Deletes an object the tile held before the read.
            setObject(layer, nullptr);
        }
    }
}

// False means the stream has failed; the slot then still holds what it held before. A dropped cave
// object still counts as success.
bool SMapTile::readObject(SaveStream& stream, int version, int layer) {
    const int32_t tag = stream.readInt32(0);
    if (!stream.good()) return false;
    MapObject* object = tileObjectForTag(tag);
    if (!object) {
        std::printf("(MapTile) unknown object record 0x%X on tile %u, %u\n", unsigned(tag), unsigned(x), unsigned(y));
        stream.fail();
        return false;
    }
    object->deserialize(stream, version);
    if (!stream.good()) {
        // No slot owns the object yet, so it has to be freed here.
        delete object;
        return false;
    }
    // The cave takes plain map objects only; a village or temple there is dropped.
    if (layer == LAYER_CAVE && tag != SERIALIZE_MAP_OBJECT) {
        // Dropped after its record was read, not before, so the stream stands at the start of
        // whatever follows.
        delete object;
        object = nullptr;
    }
    setObject(layer, object);
    return true;
}

void SMapTile::removeObject(int layer, bool deleteNow) {
    if (!isTileLayer(layer) || !objects[layer]) return;
    extraFlags |= TILE_EXTRA_CHANGED;
    // The way is free at once, even when the object itself stays in its slot until
    // destroyFlaggedObject runs.
    flags = uint16_t(flags & ~(layer == LAYER_SURFACE ? TILE_OBSTACLE : TILE_CAVE_OBSTACLE));
    if (deleteNow) {
        setObject(layer, nullptr);
        return;
    }
    // The flag bit is shared by both layers; this pointer tells which object it is for.
    pendingRemoval[layer] = objects[layer];
    refreshRemovalFlag();
}

bool SMapTile::destroyFlaggedObject(int layer) {
    if (!isTileLayer(layer) || !(flags & TILE_REMOVE_OBJECT)) return false;
    if (!isFlaggedForRemoval(layer)) return false;
    setObject(layer, nullptr);
    return true;
}

// Takes ownership of the object, except for an invalid layer, where it stays with the caller.
// Passing the object already in the slot deletes nothing and keeps its pending removal.
void SMapTile::setObject(int layer, MapObject* object) {
    if (!isTileLayer(layer)) return;
    if (objects[layer] != object) {
        delete objects[layer];
        objects[layer] = object;
    }
    // Whatever was flagged in this slot has left it.
    if (pendingRemoval[layer] && pendingRemoval[layer] != objects[layer]) pendingRemoval[layer] = nullptr;
    if (objects[layer] == nullptr) pendingRemoval[layer] = nullptr;
    refreshRemovalFlag();
}

bool SMapTile::isFlaggedForRemoval(int layer) const {
    // Without the null test, an empty slot with nothing pending would compare equal and count as
    // flagged.
    return isTileLayer(layer) && pendingRemoval[layer] && pendingRemoval[layer] == objects[layer];
}

// Derives the bit from both layers, so destroying the surface object leaves it set while the cave
// object still waits.
void SMapTile::refreshRemovalFlag() {
    const bool waiting = isFlaggedForRemoval(LAYER_SURFACE) || isFlaggedForRemoval(LAYER_CAVE);
    flags = uint16_t(waiting ? (flags | TILE_REMOVE_OBJECT) : (flags & ~TILE_REMOVE_OBJECT));
}

bool rampBit(const SMapTile* tile, int direction) {
    if (!tile || direction < RAMP_NORTH || direction > RAMP_EAST) return false;
    return (tile->features & kRampFeature[direction - 1]) != 0;
}

// An open side decides alone, even without a neighbour. Otherwise the neighbour must be strictly
// lower and this tile higher than 1: heights 2 and 1 go on to the ramp bit, while 2 and 2 or 1 and
// 0 give false.
bool rampLeadsToward(const SMapTile* tile, const SMapTile* neighbour, int direction) {
    if (!tile || direction < RAMP_NORTH || direction > RAMP_EAST) return false;
    if (tile->transitions & kRampOpenSide[direction - 1]) return true;
    if (!neighbour || neighbour->height >= tile->height || tile->height <= 1) return false;
    return rampBit(tile, direction);
}

bool trailJoins(const SMapTile* a, const SMapTile* b, int dx, int dy) {
    // (dx, dy) -> the link bit, and whether it is stored on b (the northern/western end).
    static constexpr struct { int dx, dy; uint8_t bit; bool onB; } kTrailLinks[] = {
        {1, 0, 0x2, false}, {-1, 0, 0x2, true},  {0, 1, 0x1, false}, {0, -1, 0x1, true},
        {1, 1, 0x8, false}, {-1, -1, 0x8, true}, {-1, 1, 0x4, false}, {1, -1, 0x4, true},
    };
    // Each link is stored on one tile, so both directions read the same bit: (1, 0) tests 0x2 on
    // a, and with the tiles swapped (-1, 0) tests 0x2 on b. A step that is not to one of the eight
    // neighbours, (0, 0) included, matches nothing.
    for (const auto& link : kTrailLinks) {
        if (link.dx != dx || link.dy != dy) continue;
        const SMapTile* holder = link.onB ? b : a;
        return holder && (holder->paths[0] & link.bit) != 0;
    }
    return false;
}

} // namespace game
