// The sector map's object factories: what each kind looks like and yields, which generator
// each choice comes from, and that building maps on loader threads leaves the main thread's
// random sequences alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "LoadedSpritesGame.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/media/SpriteManager.h"
#include "core/random/Random.h"
#include "core/random/ThreadRandom.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/objects/Temple.h"
#include "map/objects/Village.h"

using namespace game;

namespace {

// A game whose sprite manager has every sprite of every group loaded from stand-in files.
class MapFactories : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one set of loaded sprites and can compare
    // records by address. If the picture files could not be written, the assertion returns early
    // and owner stays null.
    static void SetUpTestSuite() {
        loaded = new testsupport::LoadedSpritesGame();
        ASSERT_TRUE(loaded->filesWritten);
        owner = &loaded->game;
    }
    static void TearDownTestSuite() {
        delete loaded;
        loaded = nullptr;
        // owner points into the object just deleted, so it has to be cleared together with it.
        owner = nullptr;
    }

    // The loaded record of an image file, found through the group's file table.
    static SpriteRecord* spriteOfFile(int group, const char* file) {
        for (const SpriteFileEntry& entry : spriteGroupFiles(group))
            if (std::strcmp(entry.file, file) == 0) return owner->spriteManager->getSprite(entry.index, group);
        return nullptr;
    }

    static testsupport::LoadedSpritesGame* loaded;
    static Game* owner;
};

testsupport::LoadedSpritesGame* MapFactories::loaded = nullptr;
Game* MapFactories::owner = nullptr;

THREAD_SUITE(MapFactories);

TEST_F(MapFactories, TreesOfEverySizeClass) {
    const struct {
        const char* file;
        int32_t stock;
        float wood, bark;
        int8_t drawOffsetY;
    } classes[] = {
        {"data/map/tree-single.png", 1, 20, 4, 18},       {"data/map/tree-multiple-1.png", 2, 40, 8, 18},
        {"data/map/tree-multiple-2.png", 2, 40, 8, 18},   {"data/map/tree_5.png", 3, 60, 12, 18},
        {"data/map/pinetrees1.png", 2, 40, 8, 20},        {"data/map/pinetrees2.png", 3, 60, 12, 20},
        {"data/map/pinetrees3.png", 3, 80, 16, 20},       {"data/map/firtrees1.png", 2, 60, 8, 18},
        {"data/map/firtrees2.png", 3, 80, 10, 24},        {"data/map/firtrees3.png", 4, 100, 12, 24},
        {"data/map/mixedtrees1.png", 3, 60, 12, 18},      {"data/map/mixedtrees2.png", 2, 50, 10, 18},
        {"data/map/mixedtrees3.png", 2, 50, 10, 18},      {"data/map/mixedtrees4.png", 2, 50, 10, 18},
        {"data/map/mixedtrees5.png", 2, 50, 4, 18},       {"data/map/pinetree_1.png", 1, 20, 0, 18},
    };
    Map map(owner);
    for (int size = 1; size <= Map::kTreeSizes; ++size) {
        // Sizes start at 1 and rows at 0, so size 1 reads row 0. The table needs a row for each
        // size up to kTreeSizes; raising that constant without adding rows would read past the
        // end.
        const auto& c = classes[size - 1];
        SCOPED_TRACE(size);
        // Comparing a full copy of the engine's state detects even a single draw, which comparing
        // a few later numbers would do less directly.
        const std::mt19937 before = map.random;
        std::unique_ptr<MapObject> tree(map.createTree(size));
        ASSERT_NE(tree, nullptr);
        SpriteRecord* expected = spriteOfFile(SPRITES_MAP, c.file);
        ASSERT_NE(expected, nullptr) << c.file;
        EXPECT_EQ(tree->sprites[0], expected);
        EXPECT_EQ(tree->kind, OBJECT_TREE);
        EXPECT_EQ(tree->game, owner);
        EXPECT_EQ(tree->sortOffsetY, -10);
        EXPECT_EQ(tree->drawOffsetY, c.drawOffsetY);
        EXPECT_EQ(tree->layer, LAYER_SURFACE);
        EXPECT_EQ(tree->stateWords[stateword::kTreeStock], c.stock);
        EXPECT_EQ(tree->stateWords[stateword::kTreeSize], size);
        // The last value of a tree's yields is 0, while bushes and mossy rocks start with 1 there.
        EXPECT_EQ(tree->yields[0], (ResourceYield{35, c.wood, 0, 0, 0}));
        EXPECT_EQ(tree->yields[1], (ResourceYield{39, c.bark, 0, 0, 0}));
        EXPECT_EQ(tree->yields[2].itemType, 0);
        EXPECT_EQ(tree->x, 0.0f);
        EXPECT_EQ(tree->y, 0.0f);
        EXPECT_TRUE(map.random == before) << "trees take nothing from the map's generator";
    }
    // Sizes just outside the range and negative ones give null, so callers must check the result
    // before using it.
    for (int size : {0, 17, -3}) EXPECT_EQ(map.createTree(size), nullptr) << size;
}

TEST_F(MapFactories, PlainObjectsOfEveryKind) {
    const struct {
        int kind, layer;
        const char* file; // null: no sprite
        int8_t sortOffsetY, drawOffsetY;
        uint16_t yieldType;
        int least, most;
    } kinds[] = {
        {OBJECT_ROCK, 0, "data/map/stone-grass.png", 6, 0, 0, 0, 0},
        {OBJECT_WATER_ROCK, 0, "data/map/stone-water.png", 0, 0, 0, 0, 0},
        {OBJECT_GUARDIAN_EYE, 0, "data/map/guardian_eye.png", 0, 6, 0, 0, 0},
        {OBJECT_STALAGMITE, 1, "data/map/caves/staglamite.png", 12, -11, 0, 0, 0},
        {OBJECT_LIGHT_SHAFT, 1, "data/map/caves/lightshaft.png", -30, 32, 0, 0, 0},
        {OBJECT_SMALL_LIGHT_SHAFT, 1, "data/map/caves/lightshaftsmall.png", -30, 32, 0, 0, 0},
        {OBJECT_MOSSY_ROCK, 1, "data/map/caves/mossrock.png", 0, -13, 44, 9, 15},
        {OBJECT_TREE, 0, nullptr, 0, 0, 0, 0, 0},
        {OBJECT_PLAIN, 0, nullptr, 0, 0, 0, 0, 0},
        {OBJECT_CAMP, 0, nullptr, 0, 0, 0, 0, 0},
        {25, 1, nullptr, 0, 0, 0, 0, 0},
    };
    Map map(owner);
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.kind);
        std::mt19937 expectedGenerator = map.random;
        // Advancing the copy by one step gives the state the map's generator must reach. The draw
        // happens for kinds that make no use of it too, so skipping it for them would shift the
        // sequence for later objects.
        expectedGenerator.discard(1);
        std::unique_ptr<MapObject> object(map.createObject(c.kind, c.layer));
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(map.random == expectedGenerator) << "one draw from the map's generator";
        // The kind is stored as given, even for 25, which has no sprite and no offsets in the
        // table: a kind without its own setup still yields an object and not null.
        EXPECT_EQ(object->kind, c.kind);
        EXPECT_EQ(object->layer, c.layer);
        EXPECT_EQ(object->game, owner);
        EXPECT_EQ(object->sortOffsetY, c.sortOffsetY);
        EXPECT_EQ(object->drawOffsetY, c.drawOffsetY);
        if (c.file) {
            SpriteRecord* expected = spriteOfFile(SPRITES_MAP, c.file);
            ASSERT_NE(expected, nullptr) << c.file;
            EXPECT_EQ(object->sprites[0], expected);
        } else {
            EXPECT_EQ(object->sprites[0], nullptr);
        }
        EXPECT_EQ(object->yields[0].itemType, c.yieldType);
        if (c.yieldType) {
            const float amount = object->yields[0].amount; // a packed field: read by value
            // The table's 9 to 15 is the range of a remainder by 7 plus 9. The exact amount
            // depends on the thread's rand(), which this test does not seed.
            EXPECT_GE(amount, c.least);
            EXPECT_LE(amount, c.most);
            EXPECT_EQ(object->yields[0].available, 1);
        }
        EXPECT_EQ(object->yields[1].itemType, 0);
    }
}

// The variant bit and the bush's height come from the map's generator, the amounts from the
// thread's own rand().
TEST_F(MapFactories, BushesAndMossChooseFromTheirTwoGenerators) {
    Map map(owner);
    SpriteRecord* bushes[2] = {spriteOfFile(SPRITES_MAP, "data/map/bush1.png"),
                               spriteOfFile(SPRITES_MAP, "data/map/bush2.png")};
    ASSERT_NE(bushes[0], nullptr);
    ASSERT_NE(bushes[1], nullptr);
    bool seen[2] = {false, false};
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        map.random.seed(seed);
        std::mt19937 copy = map.random;
        // Order matters: the first draw gives the variant from its lowest bit, the second the
        // height from its lowest two. Swapping them would change the bushes that a given seed
        // produces.
        const int variant = static_cast<int>(copy() & 1u);
        const int height = static_cast<int>(copy() & 3u);
        threadSrand(seed * 7);
        // Looks ahead at the number the factory will get, then the same seed is set again so that
        // createObject draws it afresh.
        const int draw = threadRand();
        threadSrand(seed * 7);
        std::unique_ptr<MapObject> bush(map.createObject(OBJECT_BUSH, LAYER_SURFACE));
        seen[variant] = true;
        EXPECT_TRUE(map.random == copy) << "a bush draws twice";
        EXPECT_EQ(bush->sprites[0], bushes[variant]);
        EXPECT_EQ(bush->sortOffsetY, -5);
        // Height runs from 0 to 3, so the offset is 10, 12, 14 or 16.
        EXPECT_EQ(bush->drawOffsetY, 10 + 2 * height);
        // Variant 0 yields 15 to 20 and variant 1 yields 10 to 15. If draw % 6 is 4, the amounts
        // are 19 and 14.
        EXPECT_EQ(bush->yields[0], (ResourceYield{40, static_cast<float>(draw % 6 + 15 - 5 * variant), 0, 0, 1}));

        threadSrand(seed * 11);
        const int mossDraw = threadRand();
        threadSrand(seed * 11);
        std::unique_ptr<MapObject> moss(map.createObject(OBJECT_MOSSY_ROCK, LAYER_CAVE));
        EXPECT_EQ(moss->yields[0], (ResourceYield{44, static_cast<float>(mossDraw % 7 + 9), 0, 0, 1}));
    }
    // Guards the test itself: if the 24 seeds gave a single variant, the other sprite and its
    // smaller yield would go unchecked.
    EXPECT_TRUE(seen[0] && seen[1]) << "both variants were tried";
}

TEST_F(MapFactories, VillagesAndTemplesOfBothTypes) {
    const struct {
        bool temple;
        int index;
        const char* file;
        int8_t drawOffsetY, sortOffsetY;
    } sights[] = {
        {false, 0, "data/objects/village1.png", -6, -8},
        {false, 1, "data/objects/village2.png", -6, -8},
        {true, 0, "data/temples/stonetemple.png", 42, -28},
        {true, 1, "data/temples/owltemple.png", 42, -28},
    };
    Map map(owner);
    const std::mt19937 before = map.random;
    for (const auto& c : sights) {
        SCOPED_TRACE(c.file);
        // Both branches are cast to MapObject because pointers to two sibling classes have no
        // common type for the conditional operator. The unique_ptr then owns the result.
        std::unique_ptr<MapObject> sight(c.temple ? static_cast<MapObject*>(map.createTemple(c.index))
                                                  : static_cast<MapObject*>(map.createVillage(c.index)));
        ASSERT_NE(sight, nullptr);
        SpriteRecord* expected = spriteOfFile(SPRITES_OBJECTS, c.file);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(sight->sprites[0], expected);
        EXPECT_EQ(sight->kind, c.temple ? OBJECT_TEMPLE : OBJECT_VILLAGE);
        EXPECT_EQ(sight->game, owner);
        EXPECT_EQ(sight->drawOffsetY, c.drawOffsetY);
        EXPECT_EQ(sight->sortOffsetY, c.sortOffsetY);
        EXPECT_EQ(sight->stateWords[stateword::kSightType], c.index);
        EXPECT_EQ(sight->layer, LAYER_SURFACE);
    }
    // Other temple types keep the plain offsets.
    std::unique_ptr<Temple> other(map.createTemple(2));
    EXPECT_EQ(other->drawOffsetY, 0);
    EXPECT_EQ(other->sortOffsetY, 0);
    EXPECT_EQ(other->stateWords[stateword::kSightType], 2);
    EXPECT_TRUE(map.random == before) << "villages and temples take nothing from the map's generator";
}

// What a loader thread made, compared across threads.
using ObjectSummary = std::tuple<int, const SpriteRecord*, int, int, int, float, int32_t>;

std::unique_ptr<Map> buildMapOnThisThread(Game* owner, std::vector<ObjectSummary>& made) {
    auto map = std::make_unique<Map>(owner);
    // Both sources of chance are seeded on the calling thread: the map's own engine and the
    // thread's rand(). Without either seed, two runs could not be expected to match.
    map->random.seed(4242);
    threadSrand(99);
    const int kinds[] = {OBJECT_BUSH, OBJECT_ROCK, OBJECT_MOSSY_ROCK, OBJECT_STALAGMITE, OBJECT_WATER_ROCK};
    for (int i = 0; i < 3000; ++i) {
        // Every third object is a tree. As 3 shares no factor with 16, 5 or 2, the 3000 rounds
        // reach all tree sizes and pair each listed kind with both layers.
        std::unique_ptr<MapObject> object(i % 3 == 0 ? map->createTree(i % Map::kTreeSizes + 1)
                                                     : map->createObject(kinds[i % 5], i % 2));
        // The object is deleted at the end of the round, so its values are copied out now. The
        // sprite pointer stays usable because the manager holds the record.
        made.emplace_back(object->kind, object->sprites[0], object->sortOffsetY, object->drawOffsetY,
                          // Packed fields go by value.
                          static_cast<int>(object->yields[0].itemType), static_cast<float>(object->yields[0].amount),
                          object->stateWords[stateword::kTreeStock]);
    }
    return map;
}

TEST_F(MapFactories, MapsBuiltOnTwoThreadsLeaveTheMainSequencesAlone) {
    std::srand(2024);
    MTRand_int32 shared(31337u);
    std::vector<int> mainRand;
    std::vector<uint32_t> mainEngine;
    // Records the expected eight numbers of both sequences. After reseeding, four are drawn before
    // the threads run and four after, so a draw by a loader would show as a shifted second half.
    for (int i = 0; i < 8; ++i) {
        mainRand.push_back(std::rand());
        mainEngine.push_back(shared());
    }
    std::srand(2024);
    shared.seed(31337u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::rand(), mainRand[i]);
        EXPECT_EQ(shared(), mainEngine[i]);
    }

    std::vector<ObjectSummary> madeA, madeB;
    std::unique_ptr<Map> mapA, mapB;
    // Each thread writes to its own vector and map pointer, and the main thread reads them after
    // both joins, so the results need no lock.
    std::thread loaderA([&] { mapA = buildMapOnThisThread(owner, madeA); });
    std::thread loaderB([&] { mapB = buildMapOnThisThread(owner, madeB); });
    loaderA.join();
    loaderB.join();
    // Same seeds give the same objects: neither thread drew from the other's sources.
    EXPECT_EQ(madeA.size(), 3000u);
    EXPECT_TRUE(madeA == madeB);
    mapA.reset(); // maps go on the main thread
    mapB.reset();

    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(std::rand(), mainRand[i]) << "the main thread's rand() moved";
        EXPECT_EQ(shared(), mainEngine[i]) << "the shared engine moved";
    }
}

} // namespace
