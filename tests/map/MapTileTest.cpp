/*
 * Checks how a map tile is written to and read from a byte record, and how an object on it is
 * removed at once or later. The record tests build a tile, save it, compare values at fixed byte
 * offsets and load the bytes into another tile, sometimes one that already holds terrain or
 * objects. The removal tests follow the flag that removeObject() leaves behind until
 * destroyFlaggedObject() or setObject() uses it up. Objects that count their own destruction show
 * when a slot lets go of what it held. The two halves meet in the rule that an object waiting for
 * removal is not saved.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordFile.h"
#include "map/MapTile.h"

using namespace game;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// A map object that tells when it is destroyed.
struct WatchedObject : MapObject {
    explicit WatchedObject(int* destroyed, uint8_t objectKind = OBJECT_ROCK) : destroyed(destroyed) { kind = objectKind; }
    ~WatchedObject() override { ++*destroyed; }
    int* destroyed;
};

// Gives the terrain fields values that differ from those of an empty tile, so that a field read
// from the wrong offset or not reset shows up. Yields 1 and 2 stay at their defaults, which leaves
// a gap between the two filled entries.
void fillLand(SMapTile& tile) {
    tile.land = 1;
    tile.flags = TILE_EXPLORED | TILE_CAVE_FLOOR;
    tile.extraFlags = TILE_EXTRA_CHANGED | TILE_EXTRA_TRAIL;
    tile.transitions = TRANSITION_OPEN_EAST | 0x5;
    tile.features = FEATURE_SPICES | FEATURE_RAMP_NORTH;
    for (int i = 0; i < 6; ++i) tile.paths[i] = uint8_t(10 + i);
    tile.yields[0] = ResourceYield{41, 3.0f, 1, 0, 1};
    tile.yields[3] = ResourceYield{42, 1.5f, 0, 1, 1};
    tile.height = 4;
}

MapObject* objectWithId(int32_t id, uint8_t kind, uint8_t layer) {
    auto* object = new MapObject();
    object->id = id;
    object->kind = kind;
    object->layer = layer;
    return object;
}

// Runs the tile's own save and load code through a RecordFile. load() returns false when the read
// fails, so a test can then look at what the tile still holds.
class MapTileRecord : public ::testing::Test {
protected:
    std::string save(SMapTile& tile) { return file.save(tile); }
    bool load(SMapTile& tile, const std::string& bytes) { return file.load(tile, SERIALIZE_MAP_TILE, bytes); }
    RecordFile file;
};

// The nine bytes are a four-byte tag, the land byte, the object mask, two bytes of flags and one
// of extra flags. With land 0 the record ends there.
TEST_F(MapTileRecord, WaterTileSavesNineBytesAndReadsBackWithoutTerrain) {
    SMapTile water;
    water.flags = TILE_EXPLORED | TILE_HIDDEN;
    water.extraFlags = TILE_EXTRA_ALTERED;
    water.height = 9; // a water tile has no terrain; none of it is saved
    const std::string bytes = save(water);
    ASSERT_EQ(bytes.size(), 9u);
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x1000E);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 4), 0);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 5), 0);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 6), TILE_EXPLORED | TILE_HIDDEN);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 8), TILE_EXTRA_ALTERED);

    // Loading over a tile full of land values shows which fields a water record resets and which
    // it leaves as they were.
    SMapTile built;
    fillLand(built);
    ASSERT_TRUE(load(built, bytes));
    EXPECT_EQ(built.land, 0);
    EXPECT_EQ(built.height, 0);
    EXPECT_EQ(built.transitions, 0u);
    EXPECT_EQ(built.features, 0u);
    EXPECT_EQ(built.flags, TILE_EXPLORED | TILE_HIDDEN);
    EXPECT_EQ(built.extraFlags, TILE_EXTRA_ALTERED);
    // The other land-only fields keep what they were.
    EXPECT_EQ(built.paths[5], 15);
    EXPECT_EQ(built.yields[0], (ResourceYield{41, 3.0f, 1, 0, 1}));
}

// The fixed part is 64 bytes: the nine that a water tile also has, transitions at 9, features at
// 13, six path bytes from 17, four yields from 23 and the height at 63. The object records follow
// without padding, the surface first.
TEST_F(MapTileRecord, LandTileLaysOutItsFixedPartThenEachObject) {
    SMapTile tile;
    fillLand(tile);
    tile.setObject(LAYER_SURFACE, objectWithId(11, OBJECT_TREE, LAYER_SURFACE));
    tile.setObject(LAYER_CAVE, objectWithId(12, OBJECT_STALAGMITE, LAYER_CAVE));
    const std::string bytes = save(tile);
    // One object record takes 168 bytes. It opens with its own four-byte tag, has the id 7 bytes
    // in and the layer as its last byte, so two objects bring the total to 64 + 336 = 400.
    const size_t object = 163 + 4 + 1;
    ASSERT_EQ(bytes.size(), 64 + 2 * object);
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x1000E);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 4), 1);
    // The byte is a mask of the object records that follow: 1 for the surface, 2 for the cave, so
    // 3 announces both.
    EXPECT_EQ(valueAt<uint8_t>(bytes, 5), 3);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 6), TILE_EXPLORED | TILE_CAVE_FLOOR);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 8), TILE_EXTRA_CHANGED | TILE_EXTRA_TRAIL);
    EXPECT_EQ(valueAt<uint32_t>(bytes, 9), TRANSITION_OPEN_EAST | 0x5u);
    EXPECT_EQ(valueAt<uint32_t>(bytes, 13), FEATURE_SPICES | FEATURE_RAMP_NORTH);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(valueAt<uint8_t>(bytes, 17 + i), 10 + i);
    // A yield takes ten bytes: two for its first field, four for the float, two for the third
    // field and one each for the last two. The fourth entry therefore starts at 23 + 3 * 10 = 53.
    EXPECT_EQ(valueAt<uint16_t>(bytes, 23), 41);
    EXPECT_EQ(valueAt<float>(bytes, 25), 3.0f);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 29), 1);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 32), 1);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 53), 42);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 61), 1);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 63), 4);
    // The surface record, then the cave record, each with its own tag.
    EXPECT_EQ(valueAt<int32_t>(bytes, 64), 0x10001);
    EXPECT_EQ(valueAt<int32_t>(bytes, 64 + 7), 11);
    EXPECT_EQ(valueAt<int32_t>(bytes, 64 + object), 0x10001);
    EXPECT_EQ(valueAt<int32_t>(bytes, 64 + object + 7), 12);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 64 + 2 * object - 1), LAYER_CAVE);

    SMapTile loaded;
    ASSERT_TRUE(load(loaded, bytes));
    EXPECT_EQ(loaded.land, 1);
    EXPECT_EQ(loaded.flags, tile.flags);
    EXPECT_EQ(loaded.transitions, tile.transitions);
    EXPECT_EQ(loaded.features, tile.features);
    EXPECT_EQ(std::memcmp(loaded.paths, tile.paths, 6), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.yields[i], tile.yields[i]) << i;
    EXPECT_EQ(loaded.height, 4);
    ASSERT_NE(loaded.objects[LAYER_SURFACE], nullptr);
    ASSERT_NE(loaded.objects[LAYER_CAVE], nullptr);
    EXPECT_EQ(loaded.objects[LAYER_SURFACE]->kind, OBJECT_TREE);
    EXPECT_EQ(loaded.objects[LAYER_CAVE]->id, 12);
}

// The record holds a surface object and no cave object, while the tile being loaded has both. The
// surface one is replaced and the cave one dropped, hence two destroyed.
TEST_F(MapTileRecord, ObjectsTheRecordReplacesOrLeavesOutAreDestroyed) {
    SMapTile source;
    fillLand(source);
    source.setObject(LAYER_SURFACE, objectWithId(21, OBJECT_BUSH, LAYER_SURFACE));
    const std::string bytes = save(source);

    int destroyed = 0;
    SMapTile built;
    built.setObject(LAYER_SURFACE, new WatchedObject(&destroyed));
    built.setObject(LAYER_CAVE, new WatchedObject(&destroyed, OBJECT_MOSSY_ROCK));
    ASSERT_TRUE(load(built, bytes));
    EXPECT_EQ(destroyed, 2);
    ASSERT_NE(built.objects[LAYER_SURFACE], nullptr);
    EXPECT_EQ(built.objects[LAYER_SURFACE]->id, 21);
    EXPECT_EQ(built.objects[LAYER_CAVE], nullptr);
}

// Each case changes a single value in a good record, within the object part that starts at 64: its
// tag, its yield count at 4 or its sound count at 6. The load must fail and print exactly one
// line, so newlines are counted in the captured output.
TEST_F(MapTileRecord, HostileRecordsEndTheReadWithOneLine) {
    SMapTile source;
    fillLand(source);
    source.setObject(LAYER_SURFACE, objectWithId(31, OBJECT_ROCK, LAYER_SURFACE));
    const std::string good = save(source);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"unknown surface tag", withValueAt<int32_t>(good, 64, 0x10002)},
        {"unknown tag of no object", withValueAt<int32_t>(good, 64, 0x7777)},
        {"object with too many yields", withValueAt<uint8_t>(good, 64 + 4, 9)},
        {"object with too many sounds", withValueAt<uint8_t>(good, 64 + 6, 200)},
    };
    for (const Case& c : cases) {
        int destroyed = 0;
        SMapTile tile;
        tile.setObject(LAYER_SURFACE, new WatchedObject(&destroyed));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(load(tile, c.bytes)) << c.what;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.what << ": " << out;
        // The slot keeps what the map built; nothing half-read enters it.
        EXPECT_EQ(destroyed, 0) << c.what;
    }
    // A record cut short fails without a word from the tile and leaves its objects.
    int destroyed = 0;
    SMapTile tile;
    tile.setObject(LAYER_SURFACE, new WatchedObject(&destroyed));
    // The first 100 bytes hold the whole fixed part and 36 of the object's 168, so the cut falls
    // inside the object record.
    EXPECT_FALSE(load(tile, good.substr(0, 100)));
    EXPECT_EQ(destroyed, 0);
}

// Both obstacle bits are set at the start. Removal clears the bit of its own layer and marks the
// tile as changed; a delayed one also sets TILE_REMOVE_OBJECT and keeps the object in its slot. An
// empty slot or an unknown layer changes nothing.
TEST(MapTileRemoval, RemoveObjectFlagsAndClearsOnlyItsLayer) {
    struct Case {
        const char* what;
        bool surface, cave;
        int layer;
        bool deleteNow;
        uint16_t flagsAfter;
        uint8_t extraAfter;
        int destroyed;
        bool stillInSlot;
    };
    const uint16_t blocked = TILE_OBSTACLE | TILE_CAVE_OBSTACLE | TILE_EXPLORED;
    const Case cases[] = {
        {"empty slot", false, true, LAYER_SURFACE, true, blocked, 0, 0, false},
        {"empty cave slot", true, false, LAYER_CAVE, false, blocked, 0, 0, false},
        {"surface now", true, true, LAYER_SURFACE, true, TILE_CAVE_OBSTACLE | TILE_EXPLORED, TILE_EXTRA_CHANGED, 1, false},
        {"surface later", true, true, LAYER_SURFACE, false,
         TILE_CAVE_OBSTACLE | TILE_EXPLORED | TILE_REMOVE_OBJECT, TILE_EXTRA_CHANGED, 0, true},
        {"cave now", true, true, LAYER_CAVE, true, TILE_OBSTACLE | TILE_EXPLORED, TILE_EXTRA_CHANGED, 1, false},
        {"cave later", true, true, LAYER_CAVE, false, TILE_OBSTACLE | TILE_EXPLORED | TILE_REMOVE_OBJECT,
         TILE_EXTRA_CHANGED, 0, true},
        {"no such layer", true, true, 2, true, blocked, 0, 0, false},
    };
    for (const Case& c : cases) {
        int destroyed = 0;
        {
            // The tile lives in an inner scope, so the counter outlives it. The counts are
            // compared before the scope ends, since the tile takes its remaining objects with it.
            SMapTile tile;
            tile.flags = blocked;
            if (c.surface) tile.setObject(LAYER_SURFACE, new WatchedObject(&destroyed));
            if (c.cave) tile.setObject(LAYER_CAVE, new WatchedObject(&destroyed));
            tile.removeObject(c.layer, c.deleteNow);
            EXPECT_EQ(tile.flags, c.flagsAfter) << c.what;
            EXPECT_EQ(tile.extraFlags, c.extraAfter) << c.what;
            EXPECT_EQ(destroyed, c.destroyed) << c.what;
            // Layer 2 has no slot that could be read.
            if (c.layer == LAYER_SURFACE || c.layer == LAYER_CAVE)
                EXPECT_EQ(tile.objects[c.layer] != nullptr, c.stillInSlot) << c.what;
        }
    }
}

TEST(MapTileRemoval, TheFlagDestroysOnlyTheFlaggedObjectOnItsLevel) {
    int destroyed = 0;
    SMapTile tile;
    auto* tree = new WatchedObject(&destroyed, OBJECT_TREE);
    auto* rock = new WatchedObject(&destroyed, OBJECT_MOSSY_ROCK);
    tile.setObject(LAYER_SURFACE, tree);
    tile.setObject(LAYER_CAVE, rock);
    tile.removeObject(LAYER_CAVE, false);

    // The surface in view: its object was not flagged.
    EXPECT_FALSE(tile.destroyFlaggedObject(LAYER_SURFACE));
    EXPECT_EQ(tile.objects[LAYER_SURFACE], tree);
    EXPECT_EQ(destroyed, 0);
    // The cave in view: the flagged object goes, and the flag with it.
    EXPECT_TRUE(tile.destroyFlaggedObject(LAYER_CAVE));
    EXPECT_EQ(tile.objects[LAYER_CAVE], nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(tile.flags & TILE_REMOVE_OBJECT);
    // The first call used up the flag, so a repeated call finds nothing to destroy.
    EXPECT_FALSE(tile.destroyFlaggedObject(LAYER_CAVE));
}

TEST(MapTileRemoval, AnObjectPlacedAfterTheFlagIsNeverDestroyedByIt) {
    int destroyed = 0;
    SMapTile tile;
    tile.setObject(LAYER_SURFACE, new WatchedObject(&destroyed, OBJECT_TREE));
    tile.removeObject(LAYER_SURFACE, false);
    ASSERT_TRUE(tile.flags & TILE_REMOVE_OBJECT);

    // A camp goes up on the tile before it comes into view again.
    auto* camp = new WatchedObject(&destroyed, OBJECT_CAMP);
    // setObject() destroys the old occupant at once and drops the pending flag with it; otherwise
    // the next pass would take the camp for the felled tree.
    tile.setObject(LAYER_SURFACE, camp);
    EXPECT_EQ(destroyed, 1); // the felled tree made way
    EXPECT_FALSE(tile.flags & TILE_REMOVE_OBJECT);
    EXPECT_FALSE(tile.destroyFlaggedObject(LAYER_SURFACE));
    EXPECT_EQ(tile.objects[LAYER_SURFACE], camp);

    // Even with the bit set by hand, only a flagged object goes.
    tile.flags |= TILE_REMOVE_OBJECT;
    // The bit on the tile is not enough: the tile also has to know that the object now in the slot
    // is the one that was flagged.
    EXPECT_FALSE(tile.destroyFlaggedObject(LAYER_SURFACE));
    EXPECT_EQ(tile.objects[LAYER_SURFACE], camp);
    EXPECT_EQ(destroyed, 1);
}

// Saving skips the flagged tree: the mask becomes 2, the removal bit is left out of the flags, and
// the cave record moves up to offset 64. Writing the tree would bring it back on loading, with no
// flag left to remove it.
TEST_F(MapTileRecord, AnObjectWaitingForRemovalIsSavedAsGone) {
    SMapTile tile;
    fillLand(tile);
    tile.setObject(LAYER_SURFACE, objectWithId(41, OBJECT_TREE, LAYER_SURFACE));
    tile.setObject(LAYER_CAVE, objectWithId(42, OBJECT_STALAGMITE, LAYER_CAVE));
    tile.removeObject(LAYER_SURFACE, false);
    const std::string bytes = save(tile);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 5), 2);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 6) & TILE_REMOVE_OBJECT, 0);
    EXPECT_EQ(valueAt<int32_t>(bytes, 64 + 7), 42);
    // The live tile still waits for its pass.
    EXPECT_TRUE(tile.flags & TILE_REMOVE_OBJECT);
    EXPECT_TRUE(tile.isFlaggedForRemoval(LAYER_SURFACE));

    SMapTile loaded;
    ASSERT_TRUE(load(loaded, bytes));
    EXPECT_EQ(loaded.objects[LAYER_SURFACE], nullptr);
    EXPECT_EQ(loaded.objects[LAYER_CAVE]->id, 42);
    EXPECT_FALSE(loaded.flags & TILE_REMOVE_OBJECT);
}

} // namespace
