// A whole sector saved the way the world saves it, one tile record after another into one
// file, and read back into a fresh map: every field of every tile, object and stock of goods
// must come back.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "LoadedSpritesGame.h"
#include "RecordFile.h"

#include "app/Game.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/objects/Temple.h"
#include "map/objects/Village.h"

using namespace game;

namespace {

// One side of the sector in tiles. makeEmptySector and buildSector both count to it, so the sweep
// runs i from 0 to 128 * 128 - 1 = 16383.
constexpr int kSide = Map::kSectorTiles;

// Collects the fields that differ between a saved thing and the one read back, by name, with
// the first few places where each differs.
class FieldDiff {
public:
    // Both values must be of one type T, so callers cast where the two sides differ. Floats are
    // compared with == and no tolerance: a record must bring back the exact value.
    template <typename T>
    void check(const char* field, const T& saved, const T& loaded, const std::string& where) {
        if (saved == loaded) return;
        // Looking the field up creates its entry, so it happens only after a difference is found.
        // That is what lets empty() mean that nothing differed.
        Entry& entry = entries[field];
        // The count is raised on each difference, but only the first three add a place: a field
        // that is wrong on 16384 tiles still gives a short report.
        if (entry.count++ < 3) entry.places << "\n    " << where;
    }
    // Folds the memory comparison into one yes or no. A difference anywhere in the n bytes counts
    // once for the whole array, and the report does not say which element it was.
    void checkBytes(const char* field, const void* saved, const void* loaded, size_t n, const std::string& where) {
        check(field, std::memcmp(saved, loaded, n) == 0, true, where);
    }
    std::string report() const {
        std::ostringstream out;
        for (const auto& [field, entry] : entries) out << "\n" << field << " differs " << entry.count << " times:" << entry.places.str();
        return out.str();
    }
    bool empty() const { return entries.empty(); }

private:
    struct Entry {
        int count = 0;
        std::ostringstream places;
    };
    // Keyed by field name and kept sorted, so the report lists fields alphabetically, whatever
    // order the tiles showed them in.
    std::map<std::string, Entry> entries;
};

std::string place(const SMapTile& tile, const char* part = "tile") {
    return std::string(part) + " at " + std::to_string(tile.x) + ", " + std::to_string(tile.y);
}

// The id of an object a saved link names, -1 for none.
int32_t linkedId(const MapObject* object) { return object ? object->id : -1; }

// The item lists are compared pairwise up to the shorter one. A length that differs is reported as
// goods.count and never leads to reading past the end of either list.
void compareGoods(FieldDiff& diff, const Inventory& saved, const Inventory& loaded, const std::string& where) {
    diff.check("goods.selectedIndex", saved.selectedIndex, loaded.selectedIndex, where);
    diff.check("goods.count", saved.items.size(), loaded.items.size(), where);
    for (size_t k = 0; k < saved.items.size() && k < loaded.items.size(); ++k) {
        const InventoryItem& a = *saved.items[k];
        const InventoryItem& b = *loaded.items[k];
        diff.check("item.type", a.type, b.type, where);
        diff.check("item.condition", a.condition, b.condition, where);
        diff.check("item.param1", a.param1, b.param1, where);
        diff.check("item.param2", a.param2, b.param2, where);
        diff.check("item.param3", a.param3, b.param3, where);
        diff.check("item.ownerId", a.ownerId, b.ownerId, where);
        // The owner is not compared with the saved item's, which names the other inventory. The
        // rule is that a loaded item points at the inventory it was loaded into. The cast gives
        // both sides the same pointer type.
        diff.check("item.owner", static_cast<const Inventory*>(b.owner), &loaded, where);
    }
}

// Two missing objects agree and end the comparison. One missing object is reported once as "object
// present" and its fields are skipped, as there is nothing to read them from.
void compareObjects(FieldDiff& diff, const MapObject* saved, const MapObject* loaded, const std::string& where) {
    diff.check("object present", saved != nullptr, loaded != nullptr, where);
    if (!saved || !loaded) return;
    diff.check("object.id", saved->id, loaded->id, where);
    diff.check("object.kind", saved->kind, loaded->kind, where);
    diff.check("object.x", saved->x, loaded->x, where);
    diff.check("object.y", saved->y, loaded->y, where);
    diff.check("object.sortOffsetY", saved->sortOffsetY, loaded->sortOffsetY, where);
    diff.check("object.drawOffsetX", saved->drawOffsetX, loaded->drawOffsetX, where);
    diff.check("object.drawOffsetY", saved->drawOffsetY, loaded->drawOffsetY, where);
    diff.check("object.layer", saved->layer, loaded->layer, where);
    diff.check("object.attackTimer", saved->attackTimer, loaded->attackTimer, where);
    diff.checkBytes("object.stateWords", saved->stateWords, loaded->stateWords, sizeof saved->stateWords, where);
    for (int k = 0; k < MapObject::kMaxYields; ++k) diff.check("object.yields", saved->yields[k], loaded->yields[k], where);
    // Sprites and sounds are compared by pointer. This works because both maps take them from the
    // same managers, and because the test calls relinkSprites before comparing.
    for (int k = 0; k < MapObject::kMaxSprites; ++k) diff.check("object.sprites", saved->sprites[k], loaded->sprites[k], where);
    for (int k = 0; k < MapObject::kMaxSounds; ++k) diff.check("object.sounds", saved->sounds[k], loaded->sounds[k], where);
    // The combat links come back as ids, relinked once the whole game is loaded.
    diff.check("object.targetId", linkedId(saved->target), loaded->links.targetId, where);
    // The saved side still holds pointers and the loaded side only ids, so linkedId turns the
    // pointer into the number the record should carry, -1 when there was no link.
    diff.check("object.previousTargetId", linkedId(saved->previousTarget), loaded->links.previousTargetId, where);
    for (int k = 0; k < MapObject::kMaxSavedOpponents; ++k) {
        // Slots past the end of the opponent list must read -1. With three opponents, slots 0 to 2
        // hold their ids and the later ones -1. Opponents beyond kMaxSavedOpponents are not looked
        // at.
        const int32_t expected = k < int(saved->opponents.size()) ? saved->opponents[k]->id : -1;
        diff.check("object.opponentIds", expected, loaded->links.opponentIds[k], where);
    }

    const auto* savedTemple = dynamic_cast<const Temple*>(saved);
    const auto* loadedTemple = dynamic_cast<const Temple*>(loaded);
    // The casts give null for any other class, so comparing the two null tests catches an object
    // that came back as the wrong class even if its kind matches. The goods are compared only when
    // both casts succeed.
    diff.check("object is a temple", savedTemple != nullptr, loadedTemple != nullptr, where);
    if (savedTemple && loadedTemple) compareGoods(diff, *savedTemple->goods, *loadedTemple->goods, where);
    const auto* savedVillage = dynamic_cast<const Village*>(saved);
    const auto* loadedVillage = dynamic_cast<const Village*>(loaded);
    diff.check("object is a village", savedVillage != nullptr, loadedVillage != nullptr, where);
    if (savedVillage && loadedVillage) {
        diff.check("village.ids", savedVillage->ids, loadedVillage->ids, where);
        compareGoods(diff, *savedVillage->goods, *loadedVillage->goods, where);
    }
}

// Position is not compared, since makeEmptySector sets x and y on both maps. The saved tile gives
// the place in each report line.
void compareTiles(FieldDiff& diff, const SMapTile& saved, const SMapTile& loaded) {
    const std::string where = place(saved);
    diff.check("tile.land", saved.land, loaded.land, where);
    diff.check("tile.flags", saved.flags, loaded.flags, where);
    diff.check("tile.extraFlags", saved.extraFlags, loaded.extraFlags, where);
    diff.check("tile.transitions", saved.transitions, loaded.transitions, where);
    diff.check("tile.features", saved.features, loaded.features, where);
    diff.checkBytes("tile.paths", saved.paths, loaded.paths, sizeof saved.paths, where);
    diff.check("tile.height", saved.height, loaded.height, where);
    for (int k = 0; k < SMapTile::kYields; ++k) diff.check("tile.yields", saved.yields[k], loaded.yields[k], where);
    // Both layers go through the same comparison. The part name in the place tells a surface
    // object from a cave object on the same tile.
    compareObjects(diff, saved.objects[LAYER_SURFACE], loaded.objects[LAYER_SURFACE], place(saved, "surface object"));
    compareObjects(diff, saved.objects[LAYER_CAVE], loaded.objects[LAYER_CAVE], place(saved, "cave object"));
}

// An empty 128 x 128 grid, each tile knowing its place.
void makeEmptySector(Map& map) {
    map.clear();
    map.width = kSide;
    map.height = kSide;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Rows are filled from left to right, so the tile at x, y has index y * 128 + x.
            // Writing and reading both walk this order, and the final comparison pairs tiles by
            // index.
            auto* tile = new SMapTile();
            tile->x = uint16_t(x);
            tile->y = uint16_t(y);
            map.tiles.push_back(tile);
        }
}

// Terrain that differs from tile to tile in every field a record carries. Water tiles keep only
// their flags: the rest of the terrain is rebuilt from the world image.
void fillTerrain(SMapTile& tile, int i) {
    // Every seventh tile, 0 included, is water. Object placement reads this value later, so the
    // terrain has to be filled first.
    tile.land = i % 7 == 0 ? 0 : 1;
    // TILE_REMOVE_OBJECT is masked out whatever the formula gives, so no tile of the sector
    // carries that flag.
    tile.flags = uint16_t((i * 37 + 1) & ~TILE_REMOVE_OBJECT);
    // Wraps at 256: tile 20 gives 20 * 13 + 1 = 261, stored as 5.
    tile.extraFlags = uint8_t(i * 13 + 1);
    if (tile.land == 0) return;
    // The product wraps modulo 2 to the 32nd. As the factor is odd, no two tiles get the same
    // value, so a record read into the wrong tile shows up.
    tile.transitions = uint32_t(i) * 2654435761u;
    tile.features = uint32_t(i) ^ 0x5A5Au;
    for (int k = 0; k < 6; ++k) tile.paths[k] = uint8_t(i + 31 * k);
    tile.height = uint8_t(i % 9 + 1);
    // A yield goes on every fifth land tile, into a slot that moves with i. The amounts are
    // eighths, which a float holds exactly, so the strict comparison is fair.
    if (i % 5 == 0)
        tile.yields[i % SMapTile::kYields] =
            ResourceYield{uint16_t(30 + i % 10), float(i) / 8.0f, uint16_t(i % 3), uint8_t(i % 2), 1};
}

// Goods of every kind a sight keeps: single pieces, food and drink stacks, a tent with its owner.
void stockGoods(Inventory& goods, int i) {
    // Both callers pass an odd number, a temple its odd tile index and a village its even index
    // plus one, so each sight is stocked with one, three or five items.
    const int count = i % 6;
    for (int k = 0; k < count; ++k) {
        // Types run from 1 to 48 and the third argument from -2 upwards, so a negative value is
        // stored too. The fractions are halves, exact in binary.
        InventoryItem* item = createInventoryItem(1 + (i + 7 * k) % 48, k % 3, k * 3 - 2, 0.5 * k + i % 4,
                                                  100.0 - 7.5 * k);
        // Only the third piece has an owner id, so it appears in stocks of three or more. The rest
        // keep 0.
        item->ownerId = k == 2 ? 100000 + i : 0;
        goods.addItem(item);
    }
    // Set after the items are in, and kept below the count: tile 83 stocks five items and selects
    // 83 % 5 = 3. The test for zero keeps the remainder from dividing by zero.
    goods.selectedIndex = count > 0 ? (i % count) : 0;
}

// The game and the sound manager are built once and shared by the suite, so sprite and sound
// pointers stay the same for every map made here. The record file belongs to each test.
class SectorRecord : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loaded = new testsupport::LoadedSpritesGame();
        // A failed assertion returns from here with owner and sounds still null. Tear-down copes
        // with that, as deleting null does nothing.
        ASSERT_TRUE(loaded->filesWritten);
        owner = &loaded->game;
        sounds = new SoundManager(nullptr, std::make_unique<testsupport::FakeDevice>());
        // The same file is loaded twice so that group 3 has two entries: placeObject asks for
        // index 0 or 1.
        sounds->loadSound(3, "data/sounds/none.wav", 50.0f);
        sounds->loadSound(3, "data/sounds/none.wav", 50.0f);
    }
    static void TearDownTestSuite() {
        // The owner is only a pointer into the loaded game, so it is cleared but not deleted.
        delete sounds;
        delete loaded;
        sounds = nullptr;
        loaded = nullptr;
        owner = nullptr;
    }

    // One object of the sector's mix for tile i, made by the map's factories; null for none.
    static MapObject* surfaceObjectFor(Map& map, const SMapTile& tile, int i) {
        // Water tiles are the multiples of seven, so a rock stands on every multiple of 21.
        if (tile.land == 0) return i % 3 == 0 ? map.createObject(OBJECT_WATER_ROCK, LAYER_SURFACE) : nullptr;
        switch (i % 13) {
        // Within this case i grows by 13 each time, so i / 13 goes up by one and the trees step
        // through the sizes 1 to kTreeSizes in turn.
        case 0: return map.createTree(i / 13 % Map::kTreeSizes + 1);
        case 1: {
            MapObject* felled = map.createTree(i / 13 % Map::kTreeSizes + 1);
            // Gives the stock word -1, -2 or -3, so negative numbers have to survive the record as
            // well.
            felled->stateWords[stateword::kTreeStock] = -1 - i % 3;
            return felled;
        }
        case 2: return map.createObject(OBJECT_BUSH, LAYER_SURFACE);
        case 3: return map.createObject(OBJECT_ROCK, LAYER_SURFACE);
        case 4: return map.createObject(OBJECT_GUARDIAN_EYE, LAYER_SURFACE);
        case 5:
            // Odd tiles of this case get a temple, even ones a village. Tile 5 gives temple 0,
            // discovered and looted; tile 31 gives temple 1, only discovered.
            if (i % 2) {
                Temple* temple = map.createTemple(i / 26 % 2);
                temple->stateWords[stateword::kSightState] = SIGHT_DISCOVERED | (i % 4 == 1 ? SIGHT_LOOTED : 0);
                stockGoods(*temple->goods, i);
                return temple;
            } else {
                Village* village = map.createVillage(i % 4 / 2);
                // The list length runs from empty up to kSavedIds and never past it, so no id is
                // expected back beyond that number.
                for (int k = 0; k < i % (Village::kSavedIds + 1); ++k) village->ids.push_back(i * 40 + k);
                stockGoods(*village->goods, i + 1);
                return village;
            }
        // Seven of the thirteen remainders leave the land tile without a surface object, so empty
        // tiles are saved between full ones.
        default: return nullptr;
        }
    }

    static MapObject* caveObjectFor(Map& map, const SMapTile& tile, int i) {
        if (tile.land == 0) return nullptr;
        static const int kinds[] = {OBJECT_STALAGMITE, OBJECT_LIGHT_SHAFT, OBJECT_SMALL_LIGHT_SHAFT, OBJECT_MOSSY_ROCK};
        // Four of every five tiles get a cave object, and the kind changes with each group of
        // five: tiles 1 to 3 get a stalagmite, tiles 5, 6 and 8 a light shaft.
        return i % 5 < 4 ? map.createObject(kinds[(i / 5) % 4], LAYER_CAVE) : nullptr;
    }

    // What play adds to a placed object: its id and place, combat state, further yields,
    // sprites and sounds, links to objects placed before it.
    static void placeObject(MapObject& object, const SMapTile& tile, int i, std::vector<MapObject*>& placed) {
        // The two layers are 0 and 1, so ids are unique and never zero: tile 10 gives 21 and 22.
        object.id = int32_t(2 * i + object.layer + 1);
        // Tiles are 32 units wide. The offsets are whole or quarter units, which keeps the
        // position exact as a float.
        object.setPosition(float(tile.x) * 32.0f + 16.0f, float(tile.y) * 32.0f + 0.25f * float(i % 4));
        object.drawOffsetX = int8_t(i % 7 - 3);
        object.attackTimer = 0.125f * float(i % 9);
        object.stateWords[5] = i;
        object.stateWords[stateword::kCombat] = i % 8;
        object.stateWords[15] = -i;
        if (i % 4 == 0) {
            // Looks for the first slot without an item type, so yields the factory gave the object
            // are kept. An object with all slots taken gets no further one.
            int free = 0;
            while (free < MapObject::kMaxYields && object.yields[free].itemType != 0) ++free;
            if (free < MapObject::kMaxYields)
                object.yields[free] = ResourceYield{uint16_t(1 + i % 48), float(i % 50) + 0.5f, uint16_t(i % 5), uint8_t(i % 3), uint8_t(i % 2)};
        }
        if (i % 6 == 1) object.sprites[1] = owner->spriteManager->getSprite(i % 3, SPRITES_MAP);
        if (i % 10 == 3) object.sounds[0] = sounds->getSound(i % 2, 3);
        // Links need three earlier objects to point at. The previous target is left empty on even
        // tiles, so both an id and -1 are saved for it.
        if (i % 9 == 4 && placed.size() >= 3) {
            const size_t n = placed.size();
            object.opponents = {placed[n - 1], placed[n - 2], placed[n - 3]};
            object.target = placed[n - 1];
            object.previousTarget = i % 2 ? placed[n - 3] : nullptr;
        }
        // Added only after its links are set, so an object never becomes its own target or
        // opponent.
        placed.push_back(&object);
    }

    // A sector holding every kind of object the sector loaders place, on both layers.
    static void buildSector(Map& map) {
        makeEmptySector(map);
        std::vector<MapObject*> placed;
        for (int i = 0; i < kSide * kSide; ++i) {
            SMapTile& tile = *map.tiles[size_t(i)];
            fillTerrain(tile, i);
            // Either call may give null for an empty layer. The surface object comes first, so the
            // cave object of the same tile can take it as its target.
            for (MapObject* object : {surfaceObjectFor(map, tile, i), caveObjectFor(map, tile, i)}) {
                if (!object) continue;
                placeObject(*object, tile, i, placed);
                tile.setObject(object->layer, object);
            }
        }
    }

    static testsupport::LoadedSpritesGame* loaded;
    static Game* owner;
    static SoundManager* sounds;
    testsupport::RecordFile file;
};

testsupport::LoadedSpritesGame* SectorRecord::loaded = nullptr;
Game* SectorRecord::owner = nullptr;
SoundManager* SectorRecord::sounds = nullptr;

TEST_F(SectorRecord, WholeSectorComesBackFieldByField) {
    Map built(owner);
    buildSector(built);

    // The mix really holds every kind, on the layer it belongs to.
    std::map<int, int> kinds[2];
    // These totals guard the test itself: a sector without goods, village ids or links would come
    // back unharmed and prove nothing about them.
    int goods = 0, villageIds = 0, links = 0;
    for (const SMapTile* tile : built.tiles)
        for (const MapObject* object : tile->objects) {
            if (!object) continue;
            ++kinds[object->layer][object->kind];
            links += object->target ? 1 : 0;
            if (auto* temple = dynamic_cast<const Temple*>(object)) goods += int(temple->goods->items.size());
            if (auto* village = dynamic_cast<const Village*>(object)) villageIds += int(village->ids.size());
        }
    for (int kind : {OBJECT_TREE, OBJECT_BUSH, OBJECT_ROCK, OBJECT_WATER_ROCK, OBJECT_GUARDIAN_EYE, OBJECT_TEMPLE, OBJECT_VILLAGE})
        EXPECT_GT(kinds[LAYER_SURFACE][kind], 0) << "surface kind " << kind;
    for (int kind : {OBJECT_STALAGMITE, OBJECT_LIGHT_SHAFT, OBJECT_SMALL_LIGHT_SHAFT, OBJECT_MOSSY_ROCK})
        EXPECT_GT(kinds[LAYER_CAVE][kind], 0) << "cave kind " << kind;
    EXPECT_GT(goods, 0);
    EXPECT_GT(villageIds, 0);
    EXPECT_GT(links, 0);

    // Records follow one another with no count or index in front, so the reader must know the
    // number of tiles and their order.
    const std::string bytes = file.write([&](SaveStream& stream) {
        for (SMapTile* tile : built.tiles) tile->serialize(stream, SAVE_VERSION);
    });

    Map loaded(owner);
    makeEmptySector(loaded);
    SaveStream& stream = file.open(bytes);
    for (SMapTile* tile : loaded.tiles) {
        // The tag is read here, because deserialize starts behind it. The assertion stops the test
        // at the first bad record: once the position is off, every later tile would fail as well.
        ASSERT_EQ(stream.readInt32(), SERIALIZE_MAP_TILE) << place(*tile);
        tile->deserialize(stream, SAVE_VERSION);
        ASSERT_TRUE(stream.good()) << place(*tile);
        for (MapObject* object : tile->objects)
            if (object) object->relinkSprites(owner->spriteManager, sounds);
    }
    // Each record may read well and the file still hold bytes nobody asked for. The end position
    // shows that nothing was left over.
    EXPECT_EQ(stream.position, int(bytes.size())) << "every record was read to its end";

    FieldDiff diff;
    for (size_t i = 0; i < built.tiles.size(); ++i) compareTiles(diff, *built.tiles[i], *loaded.tiles[i]);
    EXPECT_TRUE(diff.empty()) << diff.report();
}

} // namespace
