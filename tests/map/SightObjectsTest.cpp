// Temples and villages: their records, alone and inside tile records, and their drawing.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include "RecordFile.h"
#include "WhiteSprite.h"
#include "core/media/SpriteManager.h"
#include "map/items/Inventory.h"
#include "map/MapTile.h"
#include "map/objects/Temple.h"
#include "map/objects/Village.h"

using namespace game;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// Pins down the byte layout of temple and village records, then what a tile does with them and
// where they are drawn. The record tests save an object to a byte string, check fields at computed
// offsets, and load the bytes, sometimes patched with withValueAt, into another object. Both kinds
// of record end with a goods block followed by a map object part, so most offsets are sums of the
// two sizes below. The drawing test stands apart and works on a small canvas with a white sprite.
constexpr size_t kGoods = Inventory::kRecordSize;
// One size serves twice: for the part that closes a temple or village record, and for the
// stalagmite's whole record inside a tile.
constexpr size_t kPlainObject = 163 + 4 + 1;

class SightRecord : public ::testing::Test {
protected:
    std::string save(Serializable& object) { return file.save(object); }
    bool load(Serializable& object, int32_t tag, const std::string& bytes) { return file.load(object, tag, bytes); }
    RecordFile file;
};

TEST_F(SightRecord, TempleWritesItsGoodsThenItsMapObjectPart) {
    Temple temple;
    temple.id = 70;
    temple.x = 320.0f;
    temple.stateWords[stateword::kSightType] = Temple::kOwlTemple;
    temple.stateWords[stateword::kSightState] = SIGHT_DISCOVERED;
    temple.goods->addItem(createInventoryItem(13, 0, 0, 0.0, 80.0));
    temple.goods->addItem(createInventoryItem(26, 0, 0, 4.0, 100.0));

    const std::string bytes = save(temple);
    // ASSERT stops the test here, because the offsets below mean nothing in a record of another
    // size.
    ASSERT_EQ(bytes.size(), 4 + kGoods + kPlainObject);
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x10021);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 0x1000B);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4 + 8), 2); // the goods' item count
    const size_t part = 4 + kGoods;
    EXPECT_EQ(valueAt<int32_t>(bytes, part), 0x10001);
    EXPECT_EQ(valueAt<int32_t>(bytes, part + 7), 70);
    EXPECT_EQ(valueAt<uint8_t>(bytes, part + 98), OBJECT_TEMPLE);
    // The kind takes the single byte at 98, so 32-bit words follow from 99 on; 12 bytes further is
    // three words later.
    EXPECT_EQ(valueAt<int32_t>(bytes, part + 99), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, part + 99 + 12), 1);

    Temple loaded;
    ASSERT_TRUE(load(loaded, SERIALIZE_OBJECT_TEMPLE, bytes));
    EXPECT_EQ(loaded.id, 70);
    EXPECT_EQ(loaded.x, 320.0f);
    EXPECT_EQ(loaded.kind, OBJECT_TEMPLE);
    EXPECT_EQ(loaded.stateWords[stateword::kSightType], Temple::kOwlTemple);
    EXPECT_EQ(loaded.stateWords[stateword::kSightState], SIGHT_DISCOVERED);
    ASSERT_EQ(loaded.goods->items.size(), 2u);
    EXPECT_EQ(loaded.goods->items[0]->type, 13);
    // The fourth argument of createInventoryItem comes back as param3, and the items keep the
    // order in which they were added.
    EXPECT_EQ(loaded.goods->items[1]->param3, 4.0f);
}

TEST_F(SightRecord, VillageWithoutIdsWritesCountZeroAndEmptySlots) {
    Village village;
    village.id = 80;
    const std::string bytes = save(village);
    // Tag, count, then 32 slots of 4 bytes: 4 + 4 + 128 puts the goods at 136 however few ids the
    // village has.
    ASSERT_EQ(bytes.size(), 4 + 4 + 128 + kGoods + kPlainObject);
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x10010);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 0);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(valueAt<int32_t>(bytes, 8 + 4 * i), -1) << i;
    EXPECT_EQ(valueAt<int32_t>(bytes, 136), 0x1000B);
    EXPECT_EQ(valueAt<int32_t>(bytes, 136 + kGoods), 0x10001);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 136 + kGoods + 98), OBJECT_VILLAGE);

    Village loaded;
    // Ids left over from before must vanish: loading replaces the list and does not append to it.
    loaded.ids = {5, 6};
    ASSERT_TRUE(load(loaded, SERIALIZE_OBJECT_VILLAGE, bytes));
    EXPECT_TRUE(loaded.ids.empty());
    EXPECT_EQ(loaded.id, 80);
}

TEST_F(SightRecord, VillageSavesAtMostThirtyTwoIdsAndReadsUpToTheFirstEmptySlot) {
    Village village;
    // Ids 1000 to 1039, so the last eight find no slot and slot 31 holds 1031.
    for (int i = 0; i < 40; ++i) village.ids.push_back(1000 + i);
    const std::string bytes = save(village);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 32); // what a reader accepts, not the whole list
    EXPECT_EQ(valueAt<int32_t>(bytes, 8 + 4 * 31), 1031);

    Village loaded;
    ASSERT_TRUE(load(loaded, SERIALIZE_OBJECT_VILLAGE, bytes));
    ASSERT_EQ(loaded.ids.size(), 32u);
    EXPECT_EQ(loaded.ids.back(), 1031);

    Village cut;
    // The count still says 32 here; the -1 in slot 3 alone ends the list after three ids.
    ASSERT_TRUE(load(cut, SERIALIZE_OBJECT_VILLAGE, withValueAt<int32_t>(bytes, 8 + 4 * 3, -1)));
    EXPECT_EQ(cut.ids, (std::vector<int32_t>{1000, 1001, 1002}));
}

// Each case spoils one field of an otherwise good record. The load must return false and print
// exactly one line, so a failure deep inside is not reported again by the outer object.
TEST_F(SightRecord, HostileVillageAndTempleRecordsEndTheReadWithOneLine) {
    Village village;
    const std::string villageBytes = save(village);
    Temple temple;
    const std::string templeBytes = save(temple);
    struct Case {
        const char* what;
        bool isVillage;
        std::string bytes;
    };
    // 33 and -1 lie just outside the 0 to 32 ids a village can hold. Most wrong tags are real tags
    // of other blocks, which shows that a reader wants the one tag due at that place and not just
    // a known one.
    const Case cases[] = {
        {"33 ids", true, withValueAt<int32_t>(villageBytes, 4, 33)},
        {"negative id count", true, withValueAt<int32_t>(villageBytes, 4, -1)},
        {"village goods under another tag", true, withValueAt<int32_t>(villageBytes, 136, 0x10001)},
        {"village part under another tag", true, withValueAt<int32_t>(villageBytes, 136 + kGoods, 0x10021)},
        {"temple goods under another tag", false, withValueAt<int32_t>(templeBytes, 4, 0)},
        {"temple part under another tag", false, withValueAt<int32_t>(templeBytes, 4 + kGoods, 0x1000B)},
        {"temple goods with 129 items", false, withValueAt<int32_t>(templeBytes, 4 + 8, 129)},
    };
    for (const Case& c : cases) {
        // New objects for each case keep a half-read record from influencing the next one.
        Village v;
        Temple t;
        testing::internal::CaptureStdout();
        const bool read = c.isVillage ? load(v, SERIALIZE_OBJECT_VILLAGE, c.bytes) : load(t, SERIALIZE_OBJECT_TEMPLE, c.bytes);
        // Capturing ends before the checks, so their failure messages reach the real output.
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.what << ": " << out;
    }
}

TEST_F(SightRecord, TileWithATempleAndAStalagmiteRoundTrips) {
    SMapTile tile;
    tile.land = 1;
    tile.height = 2;
    auto* temple = new Temple();
    temple->id = 90;
    temple->stateWords[stateword::kSightType] = Temple::kOwlTemple;
    temple->stateWords[stateword::kSightState] = SIGHT_DISCOVERED;
    temple->goods->addItem(createInventoryItem(20, 0, 0, 0.0, 100.0));
    tile.setObject(LAYER_SURFACE, temple);
    auto* stalagmite = new MapObject();
    stalagmite->kind = OBJECT_STALAGMITE;
    stalagmite->layer = LAYER_CAVE;
    tile.setObject(LAYER_CAVE, stalagmite);

    const std::string bytes = save(tile);
    // 64 bytes of the tile itself come first, then the surface object's record, then the cave
    // object's.
    ASSERT_EQ(bytes.size(), 64 + (4 + kGoods + kPlainObject) + kPlainObject);
    // Two filled slots give 3, so this byte is not a plain count of the objects.
    EXPECT_EQ(valueAt<uint8_t>(bytes, 5), 3);
    EXPECT_EQ(valueAt<int32_t>(bytes, 64), 0x10021);
    EXPECT_EQ(valueAt<int32_t>(bytes, 64 + 4 + kGoods + kPlainObject), 0x10001);

    SMapTile loaded;
    ASSERT_TRUE(load(loaded, SERIALIZE_MAP_TILE, bytes));
    // The cast succeeds only if the loader built a real Temple from the tag, not a plain
    // MapObject.
    auto* readTemple = dynamic_cast<Temple*>(loaded.objects[LAYER_SURFACE]);
    ASSERT_NE(readTemple, nullptr);
    EXPECT_EQ(readTemple->id, 90);
    EXPECT_EQ(readTemple->stateWords[stateword::kSightType], Temple::kOwlTemple);
    EXPECT_EQ(readTemple->stateWords[stateword::kSightState], SIGHT_DISCOVERED);
    ASSERT_EQ(readTemple->goods->items.size(), 1u);
    EXPECT_EQ(readTemple->goods->items[0]->type, 20);
    ASSERT_NE(loaded.objects[LAYER_CAVE], nullptr);
    EXPECT_EQ(loaded.objects[LAYER_CAVE]->kind, OBJECT_STALAGMITE);
}

// The loader must consume the village's bytes even though it does not keep the object, or whatever
// is read next would start at the wrong offset.
TEST_F(SightRecord, AVillageInTheCaveSlotIsReadAndDroppedInStep) {
    SMapTile tile;
    tile.land = 1;
    auto* village = new Village();
    village->ids = {1, 2};
    tile.setObject(LAYER_SURFACE, new Village());
    tile.setObject(LAYER_CAVE, village); // only a record from outside puts one there
    const std::string bytes = save(tile);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 5), 3);

    SMapTile loaded;
    // With the slot filled beforehand, the null checked below shows that loading empties it.
    loaded.setObject(LAYER_CAVE, new MapObject());
    ASSERT_TRUE(load(loaded, SERIALIZE_MAP_TILE, bytes)); // the whole record was read
    EXPECT_NE(dynamic_cast<Village*>(loaded.objects[LAYER_SURFACE]), nullptr);
    EXPECT_EQ(loaded.objects[LAYER_CAVE], nullptr);
}

TEST(SightDrawing, TemplesAndVillagesIgnoreTheHorizontalOffset) {
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(32, 32));
    testsupport::WhiteSprite white(1);
    ASSERT_TRUE(white.loaded);
    sf::Sprite& sprite = white.sprite;

    Temple temple;
    Village village;
    for (MapObject* sight : {static_cast<MapObject*>(&temple), static_cast<MapObject*>(&village)}) {
        sight->sprites[0] = &white.record;
        sight->setPosition(10.0f, 20.0f);
        sight->drawOffsetX = 7;
        sight->drawOffsetY = -3;
        // Both sights share this sprite and expect the same position, so without the reset the
        // temple's result could pass for the village's.
        sprite.setPosition(0, 0);
        sight->draw(canvas, 2.0f, 4, 5);
        // Gives (16, 32). Using drawOffsetX would make x 23, and scaling drawOffsetY would make y
        // 29.
        EXPECT_EQ(sprite.getPosition(), sf::Vector2f(2 * 10 - 4, 2 * 20 - 5 - 3)) << int(sight->kind);
    }
}

} // namespace
