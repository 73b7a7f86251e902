/*
 * Pins the byte layout of a map object's saved record and what loading, relinking, drawing and
 * combat do with the object. The record tests save an object to bytes, check or patch values at
 * known offsets, and load the result into a fresh object. Loading fills the plain fields but
 * leaves links to other objects as saved ids; relinkReferences turns those into pointers through
 * the game's logic, and relinkSprites does the same for sprite and sound numbers. Both relinking
 * steps need the other objects or the media to be there already. The drawing and combat tests work
 * on objects built in memory.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <map>
#include <memory>

#include "FakeAudio.h"
#include "RecordFile.h"
#include "WhiteSprite.h"
#include "app/Game.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "map/objects/Camp.h"
#include "map/MapObject.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "map/objects/Animal.h"
#include "map/objects/Temple.h"
#include "map/objects/Village.h"

using namespace game;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// The controller's object lookup over a fixed set of objects.
struct LookupLogic : Logic {
    using Logic::Logic;
    // An id that is not in the map gives nullptr, so a test makes an object "gone" by erasing its
    // entry.
    MapObject* findObjectById(int32_t id) override {
        auto found = objects.find(id);
        return found == objects.end() ? nullptr : found->second;
    }
    // Plain pointers without ownership: the test that fills the map keeps the objects alive.
    std::map<int32_t, MapObject*> objects;
};

// Positions are in pixels, 32 to a tile. Everything but the id and the position stays as the
// constructor left it.
std::unique_ptr<MapObject> objectAt(int32_t id, float x, float y) {
    auto object = std::make_unique<MapObject>();
    object->id = id;
    object->setPosition(x, y);
    return object;
}

// Saving and loading go through one RecordFile. The load helper expects the plain object's tag, so
// the test over the derived classes calls file.load with a tag of its own.
class MapObjectRecord : public ::testing::Test {
protected:
    std::string save(MapObject& object) { return file.save(object); }
    bool load(MapObject& object, const std::string& bytes) { return file.load(object, SERIALIZE_MAP_OBJECT, bytes); }
    RecordFile file;
};

// Nearly every field gets a value of its own, so two fields written in the wrong order show up as
// a mismatch at their offsets.
TEST_F(MapObjectRecord, EveryFieldLiesAtItsOffset) {
    SpriteRecord sheetA, sheetB;
    sheetA.group = 2;
    // 300 does not fit in one byte, so the check at offset 184 fails if the sprite number is cut
    // to eight bits.
    sheetA.index = 300;
    sheetB.group = 3;
    sheetB.index = 7;
    SoundSlot sound;
    sound.bank = 1;
    sound.number = 9;

    auto a = objectAt(501, 0, 0), b = objectAt(502, 0, 0), c = objectAt(503, 0, 0);
    MapObject object;
    object.id = 77;
    object.opponents = {a.get(), b.get(), c.get()};
    object.target = b.get();
    object.previousTarget = c.get();
    object.x = 1234.5f;
    object.y = -8.25f;
    object.sortOffsetY = -3;
    object.drawOffsetX = 5;
    object.drawOffsetY = -7;
    // Saving writes the kind as it stands, even one that belongs to another class. The check
    // against the class is made on loading, and this record is not loaded.
    object.kind = OBJECT_TEMPLE;
    for (int i = 0; i < 16; ++i) object.stateWords[i] = 1000 + i;
    object.yields[0] = ResourceYield{41, 2.5f, 2, 1, 1};
    object.yields[1] = ResourceYield{13, 6.0f, 0, 0, 0};
    object.sprites[0] = &sheetA;
    object.sprites[1] = &sheetB;
    object.sounds[0] = &sound;
    object.attackTimer = 0.75f;
    object.layer = LAYER_CAVE;

    const std::string bytes = save(object);
    // 163 fixed bytes, two yields of 10, two sprites of 3, one sound of 3, the attack timer of 4
    // and the layer of 1 make 197.
    ASSERT_EQ(bytes.size(), size_t(163 + 2 * 10 + 2 * 3 + 3 + 4 + 1));
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x10001);
    // Three count bytes follow the tag: yields, sprites, sounds. They come before the id because
    // they decide how long the variable part after offset 163 is.
    EXPECT_EQ(valueAt<uint8_t>(bytes, 4), 2);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 5), 2);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 6), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, 7), 77);
    // The opponent block has room for 16 ids whatever the list holds, and unused places are -1. It
    // runs from 11 to 74, which keeps the offsets after it fixed.
    const int32_t opponentIds[16] = {501, 502, 503, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(valueAt<int32_t>(bytes, 11 + 4 * i), opponentIds[i]) << i;
    EXPECT_EQ(valueAt<uint8_t>(bytes, 75), 3);
    // Three zero bytes follow the opponent count and bring the target id to offset 79.
    EXPECT_EQ(bytes.substr(76, 3), std::string(3, '\0'));
    EXPECT_EQ(valueAt<int32_t>(bytes, 79), 502);
    EXPECT_EQ(valueAt<int32_t>(bytes, 83), 503);
    EXPECT_EQ(valueAt<float>(bytes, 87), 1234.5f);
    EXPECT_EQ(valueAt<float>(bytes, 91), -8.25f);
    // The sort and draw offsets are single signed bytes, so they hold -128 to 127.
    EXPECT_EQ(valueAt<int8_t>(bytes, 95), -3);
    EXPECT_EQ(valueAt<int8_t>(bytes, 96), 5);
    EXPECT_EQ(valueAt<int8_t>(bytes, 97), -7);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 98), 12);
    // Sixteen words of four bytes from 99 end at 163, where the fixed part stops and the counted
    // slots begin.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(valueAt<int32_t>(bytes, 99 + 4 * i), 1000 + i) << i;
    // Yields: u16 type, f32 amount, u16 parameter, u8 flags, u8 available.
    EXPECT_EQ(valueAt<uint16_t>(bytes, 163), 41);
    // The fields are packed without padding: the amount starts two bytes after the type, at 165,
    // and the next yield ten bytes on, at 173.
    EXPECT_EQ(valueAt<float>(bytes, 165), 2.5f);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 169), 2);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 171), 1);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 172), 1);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 173), 13);
    EXPECT_EQ(valueAt<float>(bytes, 175), 6.0f);
    // Sprites then sounds: u8 group, u16 number.
    EXPECT_EQ(valueAt<uint8_t>(bytes, 183), 2);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 184), 300);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 186), 3);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 187), 7);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 189), 1);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 190), 9);
    // The timer's offset depends on the counts: 163 + 20 + 6 + 3 = 192 here, but 163 for an object
    // with no yields, sprites or sounds.
    EXPECT_EQ(valueAt<float>(bytes, 192), 0.75f);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 196), 1);
}

TEST_F(MapObjectRecord, AnObjectWithoutLinksWritesEmptyIds) {
    MapObject object;
    const std::string bytes = save(object);
    ASSERT_EQ(bytes.size(), size_t(163 + 4 + 1));
    // Empty places must not be 0, because 0 is the id a newly constructed object carries.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(valueAt<int32_t>(bytes, 11 + 4 * i), -1) << i;
    EXPECT_EQ(valueAt<uint8_t>(bytes, 75), 0);
    EXPECT_EQ(valueAt<int32_t>(bytes, 79), -1);
    EXPECT_EQ(valueAt<int32_t>(bytes, 83), -1);
}

// The record holds a count and then the yields in order, with no slot numbers, so a gap cannot be
// expressed. Whoever fills the yields must pack them from slot 0, or the later ones are lost on
// saving.
TEST_F(MapObjectRecord, AnEmptyYieldSlotEndsTheSavedYields) {
    MapObject object;
    object.yields[0] = ResourceYield{5, 1.0f, 0, 0, 1};
    object.yields[2] = ResourceYield{6, 1.0f, 0, 0, 1}; // after a gap: not saved
    const std::string bytes = save(object);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 4), 1);
    EXPECT_EQ(bytes.size(), size_t(163 + 10 + 4 + 1));
}

TEST_F(MapObjectRecord, ReadsBackEveryFieldAndRelinksObjectsInSavedOrder) {
    Game game;
    auto* logic = new LookupLogic(&game);
    game.logic = logic;
    std::vector<std::unique_ptr<MapObject>> others;
    // Ids 100 to 119: four more opponents than the record has places for.
    for (int i = 0; i < 20; ++i) others.push_back(objectAt(100 + i, 32.0f * float(i), 0));
    for (auto& other : others) logic->objects[other->id] = other.get();

    MapObject object;
    object.id = 9;
    object.x = 64.0f;
    object.y = 96.5f;
    object.kind = OBJECT_TREE;
    object.layer = LAYER_CAVE;
    object.stateWords[7] = 5;
    object.yields[0] = ResourceYield{37, 4.0f, 1, 2, 0};
    object.attackTimer = 1.5f;
    for (auto& other : others) object.opponents.push_back(other.get());
    // Id 119 is past the sixteen saved opponents. The target has its own field in the record, so
    // it must come back even though it will not be in the loaded list.
    object.target = others[19].get();
    object.previousTarget = nullptr;

    const std::string bytes = save(object);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 75), 20); // the whole list is counted ...
    // Place 15 is the last one and holds 100 + 15. The count byte says 20 all the same, so a
    // reader must stop at 16 ids and not trust the count for the length of the block.
    EXPECT_EQ(valueAt<int32_t>(bytes, 11 + 4 * 15), 115); // ... its first 16 are saved

    // The opponent that has gone since is skipped; the others keep their order.
    logic->objects.erase(103);
    MapObject loaded;
    // relinkReferences reaches the lookup through the object's game, so this has to be set before
    // relinking.
    loaded.game = &game;
    ASSERT_TRUE(load(loaded, bytes));
    EXPECT_EQ(loaded.id, 9);
    EXPECT_EQ(loaded.x, 64.0f);
    EXPECT_EQ(loaded.y, 96.5f);
    EXPECT_EQ(loaded.kind, OBJECT_TREE);
    EXPECT_EQ(loaded.layer, LAYER_CAVE);
    EXPECT_EQ(loaded.stateWords[7], 5);
    EXPECT_EQ(loaded.yields[0], (ResourceYield{37, 4.0f, 1, 2, 0}));
    EXPECT_EQ(loaded.yields[1], ResourceYield{});
    EXPECT_EQ(loaded.attackTimer, 1.5f);
    // Loading alone makes no pointers. The saved ids wait until relinkReferences is called, when
    // the objects they name can be looked up.
    EXPECT_TRUE(loaded.opponents.empty());

    loaded.relinkReferences();
    std::vector<int32_t> ids;
    for (MapObject* opponent : loaded.opponents) ids.push_back(opponent->id);
    // Ids 100 to 115 were saved and 103 is gone, which leaves 15. The list closes up and no null
    // entry stays in the gap.
    EXPECT_EQ(ids, (std::vector<int32_t>{100, 101, 102, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115}));
    EXPECT_EQ(loaded.target, others[19].get());
    EXPECT_EQ(loaded.previousTarget, nullptr);
}

// The class decides what an object is: a record whose kind byte names another class (or no
// kind at all) is refused with one line, and the object keeps the kind it was made with.
TEST_F(MapObjectRecord, AnObjectKeepsTheKindOfItsClass) {
    // One row for each class: how to make an object, the tag its record starts with, and the kind
    // bytes its loading must refuse or accept. Only the plain object accepts more than one kind.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<MapObject>()> make;
        int32_t tag;
        std::vector<uint8_t> refused;
        std::vector<uint8_t> accepted;
    };
    const Case cases[] = {
        {"ship", [] { return std::make_unique<Ship>(7); }, SERIALIZE_OBJECT_SHIP,
         {OBJECT_PLAYER, OBJECT_PLAIN, OBJECT_ANIMAL, 3, 200}, {OBJECT_SHIP}},
        {"member", [] { return std::make_unique<Player>(); }, SERIALIZE_OBJECT_PLAYER,
         {OBJECT_ANIMAL, OBJECT_SHIP, OBJECT_TREE}, {OBJECT_PLAYER}},
        {"campsite", [] { return std::make_unique<Camp>(); }, SERIALIZE_OBJECT_CAMP, {OBJECT_PLAIN, OBJECT_SHIP},
         {OBJECT_CAMP}},
        {"animal", [] { return std::make_unique<Animal>(0); }, SERIALIZE_OBJECT_ANIMAL, {OBJECT_PLAYER},
         {OBJECT_ANIMAL}},
        {"village", [] { return std::make_unique<Village>(); }, SERIALIZE_OBJECT_VILLAGE, {OBJECT_TEMPLE},
         {OBJECT_VILLAGE}},
        {"temple", [] { return std::make_unique<Temple>(); }, SERIALIZE_OBJECT_TEMPLE, {OBJECT_VILLAGE},
         {OBJECT_TEMPLE}},
        {"plain object", [] { return std::make_unique<MapObject>(); }, SERIALIZE_MAP_OBJECT,
         {OBJECT_SHIP, OBJECT_PLAYER, OBJECT_CAMP, OBJECT_ANIMAL, OBJECT_VILLAGE, OBJECT_TEMPLE, OBJECT_CAVE_SPIDER, 3,
          15, 20, 255},
         {OBJECT_PLAIN, OBJECT_TREE, OBJECT_BUSH, OBJECT_ROCK, OBJECT_DESTINATION_FLAG, OBJECT_GUARDIAN_EYE,
          OBJECT_MOSSY_ROCK}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MapObject> source = c.make();
        const uint8_t own = source->kind;
        // The slots are emptied because a constructor may have filled some, and their bytes would
        // shift the kind byte away from the place worked out below.
        std::fill(std::begin(source->yields), std::end(source->yields), ResourceYield{});
        std::fill(std::begin(source->sprites), std::end(source->sprites), nullptr);
        std::fill(std::begin(source->sounds), std::end(source->sounds), nullptr);
        // Without sprites, sounds or yields the kind byte is the 70th from the end of every
        // record: the map object's part comes last.
        testing::internal::CaptureStdout();
        const std::string bytes = save(*source);
        testing::internal::GetCapturedStdout();
        // Counted from the end: the kind 1, the state words 64, the timer 4 and the layer 1 make
        // 70. For the plain object that is 168 - 70 = 98, the offset checked in the layout test.
        // Counting from the end works for the derived classes too, whose own data comes earlier
        // and differs in length.
        const size_t at = bytes.size() - 70;
        ASSERT_EQ(valueAt<uint8_t>(bytes, at), own) << c.what;
        for (uint8_t saved : c.refused) {
            std::unique_ptr<MapObject> object = c.make();
            testing::internal::CaptureStdout();
            // The unary plus makes the message show the kind as a number; a uint8_t would be
            // printed as a character.
            EXPECT_FALSE(file.load(*object, c.tag, withValueAt<uint8_t>(bytes, at, saved))) << c.what << " " << +saved;
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_NE(out.find("(MapObject) a record of kind " + std::to_string(saved)), std::string::npos) << out;
            // A refused kind must not reach the object, not even for a moment that outlasts the
            // failed load.
            EXPECT_EQ(object->kind, own) << c.what << " " << +saved;
        }
        for (uint8_t saved : c.accepted) {
            std::unique_ptr<MapObject> object = c.make();
            testing::internal::CaptureStdout();
            EXPECT_TRUE(file.load(*object, c.tag, withValueAt<uint8_t>(bytes, at, saved))) << c.what << " " << +saved;
            testing::internal::GetCapturedStdout();
            // An accepted byte is taken over: a plain object made as OBJECT_PLAIN is a tree after
            // loading a tree's record.
            EXPECT_EQ(object->kind, saved) << c.what;
        }
    }
}

// A yield is what an item is made of when it is taken: a type no item can have is refused.
TEST_F(MapObjectRecord, AYieldOfNoItemTypeIsRefused) {
    for (uint16_t type : {uint16_t(49), uint16_t(60), uint16_t(255), uint16_t(1000)}) {
        MapObject source;
        source.yields[0] = ResourceYield{5, 1.0f, 0, 0, 1};
        const std::string good = save(source);
        // The yield slots follow the sixteen state words, after the kind byte at 98.
        ASSERT_EQ(valueAt<uint16_t>(good, 163), 5);
        MapObject object;
        testing::internal::CaptureStdout();
        // Only the two bytes of the type differ from the saved record, so the refusal comes from
        // the type and not from the counts or the length.
        EXPECT_FALSE(load(object, withValueAt<uint16_t>(good, 163, type))) << type;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("which no item has"), std::string::npos) << out;
    }
}

TEST_F(MapObjectRecord, ALoadedCombatWordKeepsOnlyTheCombatBits) {
    struct Case {
        int32_t saved;
        int32_t loaded;
    };
    // -5 has every bit but "targeted": it loads as engaged and acted, with nothing else stuck.
    const Case cases[] = {{0, 0}, {0x7, 0x7}, {0x2, 0x2}, {-5, 0x3}, {0x12, 0x2}, {-1, 0x7}};
    for (const Case& c : cases) {
        MapObject source;
        source.stateWords[stateword::kCombat] = c.saved;
        // The same values that lose bits in the combat word must come back whole here, which shows
        // that the mask is applied to one word and not to the array.
        source.stateWords[6] = -5; // the neighbouring words are not the combat word's
        source.stateWords[8] = 0x12;
        MapObject loaded;
        ASSERT_TRUE(load(loaded, save(source)));
        EXPECT_EQ(loaded.stateWords[stateword::kCombat], c.loaded) << c.saved;
        EXPECT_EQ(loaded.stateWords[6], -5);
        EXPECT_EQ(loaded.stateWords[8], 0x12);
    }
}

TEST_F(MapObjectRecord, CountsPastTheirSlotsEndTheReadWithOneLine) {
    MapObject source;
    const std::string good = save(source);
    struct Case {
        size_t offset;
        uint8_t count;
    };
    // Offset 4 counts yields, with 8 slots; 5 and 6 count sprites and sounds, with 16 each. The
    // first three rows are one past the limit, which catches a check that is off by one.
    const Case cases[] = {{4, 9}, {5, 17}, {6, 17}, {4, 255}};
    for (const Case& c : cases) {
        MapObject object;
        // The saved id is 0, so 42 survives only if reading stops at the counts, before the id at
        // offset 7.
        object.id = 42;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(load(object, withValueAt<uint8_t>(good, c.offset, c.count))) << c.offset;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(object.id, 42) << "nothing is read after a bad count";
    }
    // The largest counts are accepted (the record is then cut short, which fails the stream too).
    MapObject full;
    // Eight yields and sixteen sprites would need 80 + 48 bytes, but just the timer and layer
    // follow offset 163. The load therefore fails, while the counts themselves have already been
    // stored in the object.
    EXPECT_FALSE(load(full, withValueAt<uint8_t>(withValueAt<uint8_t>(good, 4, 8), 5, 16)));
    EXPECT_EQ(full.yieldCount, 8);
    EXPECT_EQ(full.spriteCount, 16);
}

// Sprites and sounds by their saved numbers: group 255 and unknown numbers leave the slot empty.
TEST(MapObjectMedia, RelinkFindsRecordsAndLeavesUnknownSlotsEmpty) {
    SpriteManager sprites(nullptr);
    sf::Image image;
    image.create(4, 4, sf::Color::White);
    SpriteRecord* first = sprites.addSprite(image, SPRITES_OBJECTS);
    SpriteRecord* second = sprites.addSprite(image, SPRITES_OBJECTS);
    SoundManager sounds(nullptr, std::make_unique<testsupport::FakeDevice>());
    sounds.loadSound(3, "data/sounds/none.wav", 50.0f);
    // getSound takes the number first and then the bank, whereas a saved sound is the bank
    // followed by the number: {3, 0} below names this same slot.
    SoundSlot* sound = sounds.getSound(0, 3);
    ASSERT_NE(sound, nullptr);

    MapObject object;
    // The counts and saved numbers are set by hand, as a load would leave them. Slots from the
    // count onward are not looked up, so slot 4 stays empty.
    object.spriteCount = 4;
    object.savedSprites[0] = {SPRITES_OBJECTS, uint16_t(second->index)};
    object.savedSprites[1] = {255, 0};
    object.savedSprites[2] = {SPRITES_OBJECTS, 999};
    object.savedSprites[3] = {SPRITES_OBJECTS, uint16_t(first->index)};
    object.soundCount = 2;
    object.savedSounds[0] = {3, 0};
    object.savedSounds[1] = {3, 40};

    testing::internal::CaptureStdout();
    object.relinkSprites(&sprites, &sounds);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(object.sprites[0], second);
    EXPECT_EQ(object.sprites[1], nullptr);
    EXPECT_EQ(object.sprites[2], nullptr);
    // The slot number is kept although slots 1 and 2 found nothing. Sprites do not close up the
    // way a relinked opponent list does.
    EXPECT_EQ(object.sprites[3], first);
    EXPECT_EQ(object.sprites[4], nullptr);
    EXPECT_EQ(object.sounds[0], sound);
    EXPECT_EQ(object.sounds[1], nullptr);
    // One line for each unknown number; none for the empty marker.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
}

TEST(MapObjectDraw, DrawsSlotZeroAtItsOffsetsOrNothing) {
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(64, 64));
    testsupport::WhiteSprite white(2);
    ASSERT_TRUE(white.loaded);
    sf::Sprite& sprite = white.sprite;

    MapObject empty;
    canvas.clear(sf::Color::Black);
    empty.draw(canvas, 2.0f, 0, 0); // no sprite: nothing drawn, nothing crashes

    MapObject object(&white.record, OBJECT_ROCK);
    object.setPosition(10.0f, 12.0f);
    object.drawOffsetX = 3;
    object.drawOffsetY = -4;
    object.draw(canvas, 2.0f, 5, 6);
    // The position is scaled first, then the view's shift is taken off and the draw offset added,
    // both unscaled: 20 - 5 + 3 = 18 and 24 - 6 - 4 = 14. Drawing moves the record's own sprite,
    // which is why its position can be read here.
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(2 * 10 - 5 + 3, 2 * 12 - 6 - 4));
    // An SFML render texture has to be finished with display before its contents are read back.
    canvas.display();
    const sf::Image shot = canvas.getTexture().copyToImage();
    EXPECT_EQ(shot.getPixel(18, 14), sf::Color::White);
    EXPECT_EQ(shot.getPixel(17, 14), sf::Color::Black);
}

TEST(MapObjectDefaults, ConstructedStateAndKind) {
    SpriteRecord record;
    MapObject plain;
    MapObject rock(&record, OBJECT_ROCK);
    // Both constructors must leave the same defaults; they differ in the kind and in sprite slot
    // 0, checked after the loop.
    for (MapObject* o : {&plain, &rock}) {
        EXPECT_EQ(o->id, 0);
        EXPECT_EQ(o->drawList, 1);
        EXPECT_EQ(o->layer, LAYER_SURFACE);
        EXPECT_EQ(o->target, nullptr);
        EXPECT_EQ(o->yields[7], ResourceYield{});
        EXPECT_EQ(o->attackTimer, 0.0f);
    }
    EXPECT_EQ(plain.kind, OBJECT_PLAIN);
    EXPECT_EQ(plain.sprites[0], nullptr);
    EXPECT_EQ(rock.kind, OBJECT_ROCK);
    EXPECT_EQ(rock.sprites[0], &record);
    // An object that was never loaded relinks to nothing, even with a lookup that knows id 0.
    Game game;
    auto* logic = new LookupLogic(&game);
    game.logic = logic;
    // With id 0 known to the lookup, a reference that started out as 0 instead of empty would make
    // rock the target.
    logic->objects[0] = &rock;
    plain.game = &game;
    plain.relinkReferences();
    EXPECT_EQ(plain.target, nullptr);
    EXPECT_TRUE(plain.opponents.empty());
}

TEST(MapObjectCombat, DistanceIsInWholeTilesTruncated) {
    struct Case {
        float ax, ay, bx, by;
        int tiles;
    };
    // Each coordinate is first cut to a whole tile, then the straight-line distance between the
    // tiles is cut too. In the last row 16 and -16 both fall in tile 0; rounding down would put
    // -16 in tile -1 and give 1.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {31.9f, 0, 32.0f, 0, 1},      // neighbouring tiles, a tenth of a pixel apart
        {0, 0, 63.9f, 0, 1},          // same pixels further off, still tile 1
        {0, 0, 32 * 3, 32 * 4, 5},
        {0, 0, 32, 32, 1},            // 1.41 truncated
        {0, 0, 32 * 2, 32 * 2, 2},    // 2.83 truncated
        {16, 16, -16, -16, 0},        // -0.5 truncates to tile 0
    };
    for (const Case& c : cases) {
        auto a = objectAt(1, c.ax, c.ay), b = objectAt(2, c.bx, c.by);
        EXPECT_EQ(a->distanceTo(*b), c.tiles) << c.bx << "," << c.by;
        EXPECT_EQ(b->distanceTo(*a), c.tiles);
    }
}

TEST(MapObjectCombat, AddOpponentTakesANearerOneAsTargetComparedBeforeTruncation) {
    auto self = objectAt(1, 0, 0);
    auto diagonal = objectAt(2, 32, 32); // 1.41 tiles, truncated 1
    auto straight = objectAt(3, 32, 0);  // 1 tile
    auto far = objectAt(4, 32 * 5, 0);
    auto previous = objectAt(5, 0, 0);

    // No target: nothing is chosen.
    EXPECT_TRUE(self->addOpponent(diagonal.get()));
    EXPECT_EQ(self->target, nullptr);
    // An opponent already in the list is refused, as is null below; false means the list did not
    // change.
    EXPECT_FALSE(self->addOpponent(diagonal.get()));
    EXPECT_EQ(self->opponents.size(), 1u);
    EXPECT_FALSE(self->addOpponent(nullptr));

    // The target is set by hand because adding an opponent replaces a target but does not supply a
    // first one.
    self->target = diagonal.get();
    self->previousTarget = previous.get();
    EXPECT_TRUE(self->addOpponent(far.get())); // farther: the target stays
    EXPECT_EQ(self->target, diagonal.get());
    EXPECT_EQ(self->previousTarget, previous.get());
    EXPECT_TRUE(self->addOpponent(straight.get())); // both truncate to 1, yet 1 < 1.41
    EXPECT_EQ(self->target, straight.get());
    // Switching to a nearer target empties previousTarget; the target that was given up is not
    // kept there.
    EXPECT_EQ(self->previousTarget, nullptr);

    auto same = objectAt(6, 0, 32); // equally near: not strictly nearer
    EXPECT_TRUE(self->addOpponent(same.get()));
    EXPECT_EQ(self->target, straight.get());
    EXPECT_EQ(self->opponents.size(), 4u);
}

TEST(MapObjectCombat, RemovingTheLastOpponentSettlesTheCombatWord) {
    struct Case {
        int opponents;
        bool withTarget;
        int32_t before;
        int32_t after;
        int left;
    };
    const Case cases[] = {
        {1, true, 0x7, 0x3, 0},   // a target remains: only "targeted" goes
        {1, true, 0x4, 0x0, 0},
        {1, false, 0x7, 0x0, 0},  // no target: the whole word clears
        {2, true, 0x7, 0x7, 1},   // opponents left: unchanged
        {2, false, 0x5, 0x5, 1},
    };
    for (const Case& c : cases) {
        auto self = objectAt(1, 0, 0), a = objectAt(2, 0, 0), b = objectAt(3, 0, 0);
        self->addOpponent(a.get());
        if (c.opponents == 2) self->addOpponent(b.get());
        // The target is the very opponent that is removed next, and it still counts as a target
        // when the word is settled.
        if (c.withTarget) self->target = a.get();
        // Set after the opponents are added, so that removal starts from exactly this value
        // whatever adding did to the word.
        self->stateWords[stateword::kCombat] = c.before;
        EXPECT_EQ(self->removeOpponent(a.get()), c.left);
        EXPECT_EQ(self->stateWords[stateword::kCombat], c.after) << c.before << " " << c.withTarget;
    }
    // Only the first occurrence goes; clearing drops all without touching the word.
    auto self = objectAt(1, 0, 0), a = objectAt(2, 0, 0), b = objectAt(3, 0, 0);
    // The list is assigned directly because addOpponent would refuse the second a.
    self->opponents = {a.get(), b.get(), a.get()};
    self->stateWords[stateword::kCombat] = 3;
    EXPECT_EQ(self->removeOpponent(a.get()), 2);
    EXPECT_EQ(self->opponents, (std::vector<MapObject*>{b.get(), a.get()}));
    self->clearOpponents();
    EXPECT_TRUE(self->opponents.empty());
    // Removing the last opponent with no target would have set the word to 0; clearing the list
    // leaves it at 3, so a caller who wants it reset must do that too.
    EXPECT_EQ(self->stateWords[stateword::kCombat], 3);
}

TEST(MapObjectCombat, AttackTimerIsSetAndSaid) {
    MapObject object;
    testing::internal::CaptureStdout();
    object.setAttackTimer(0.5f);
    // The whole output is compared, so the six decimals and the single line end are part of what
    // is expected.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "attackTimer = 0.500000\n");
    EXPECT_EQ(object.attackTimer, 0.5f);
}

} // namespace
