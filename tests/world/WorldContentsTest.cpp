// The world's own objects: static objects and which of them are visible, the animals the
// sector loaders make and queue, what a season change does to tiles and objects, and what
// clearing the world keeps. Creating sprites needs a GL context: runs under Xvfb.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "exploration/Logic.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/objects/Animal.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;

namespace {

// A world with a hand-made set of loaded tiles in place of sectors.
class TiledWorld : public WorldInstance {
public:
    using WorldInstance::WorldInstance;
    ~TiledWorld() override {
        for (auto& [at, tile] : tiles) delete tile;
    }

    // Creates the tile on the first call for a place. The reference to the map's slot lets a later
    // call for that place reuse the tile and change its land. Land 0 is water in the tests below,
    // 1 is dry.
    SMapTile* addTile(int x, int y, uint8_t land) {
        SMapTile*& tile = tiles[{x, y}];
        if (!tile) tile = new SMapTile();
        tile->x = uint16_t(x);
        tile->y = uint16_t(y);
        tile->land = land;
        return tile;
    }
    SMapTile* getTile(int x, int y) const override {
        auto found = tiles.find({x, y});
        return found == tiles.end() ? nullptr : found->second;
    }
    bool isTileInLoadedSector(int x, int y) const override { return loadedTiles.count({x, y}) > 0; }
    // Visits what is in tiles without asking loadedTiles, so a season change also reaches a tile
    // that a test did not list there.
    void forEachLoadedTile(const std::function<void(SMapTile&)>& visit) override {
        for (auto& [at, tile] : tiles) visit(*tile);
    }

    std::map<std::pair<int, int>, SMapTile*> tiles; // owned
    // Kept apart from tiles so that a place can count as loaded with no tile behind it: this set
    // answers isTileInLoadedSector, the map answers getTile.
    std::set<std::pair<int, int>> loadedTiles;
};

// A map object standing on a tile, that says when it is destroyed.
class TrackedObject : public MapObject {
public:
    // Stands at the middle of its tile: tile 2 gives 2 * 32 + 16 = 80. The log is borrowed and has
    // to outlive the object, whose destructor writes to it; with a null log nothing is recorded.
    TrackedObject(int32_t objectId, int tileX, int tileY, std::vector<std::string>* log = nullptr)
        : log(log) {
        id = objectId;
        x = float(tileX * 32 + 16);
        y = float(tileY * 32 + 16);
    }
    ~TrackedObject() override {
        if (log) log->push_back("object " + std::to_string(id));
    }
    std::vector<std::string>* log;
};

// Unlike TrackedObject, it writes to its log without a null check, so a log has to be given.
class TrackedAnimal : public Animal {
public:
    TrackedAnimal(int32_t animalId, std::vector<std::string>* log) : Animal(ANIMAL_WOLF), log(log) { id = animalId; }
    ~TrackedAnimal() override { log->push_back("animal " + std::to_string(id)); }
    std::vector<std::string>* log;
};

} // namespace

TEST(WorldVisibleStaticObjects, OnlyObjectsInLoadedSectorsAreVisible) {
    Game game;
    TiledWorld world(&game);
    TrackedObject near(1, 2, 3), far(2, 200, 3), edge(3, 0, 0);
    world.staticObjects = {&near, &far, &edge};
    world.loadedTiles = {{2, 3}, {0, 0}};

    world.rebuildVisibleStaticObjects();
    EXPECT_EQ(world.visibleStaticObjects, (std::vector<MapObject*>{&near, &edge}));
    // Visible only when the object's tile is loaded; the lookup of all objects still finds it.
    EXPECT_EQ(world.staticObjectForID(2, false), &far);
    EXPECT_EQ(world.staticObjectForID(2, true), nullptr);

    // Rebuilding starts afresh: a sector that went takes its objects out of view.
    world.loadedTiles = {{200, 3}};
    world.rebuildVisibleStaticObjects();
    EXPECT_EQ(world.visibleStaticObjects, (std::vector<MapObject*>{&far}));
    // The objects are locals of the test, while the world owns what its list holds, so they are
    // taken out before the world goes.
    world.staticObjects.clear();
}

TEST(WorldVisibleStaticObjects, TheStreamedWorldShowsObjectsOfListedSectorsOnly) {
    Game game;
    WorldInstance world(&game);
    world.insertSector(new SSector(&game, 0, 0));
    // Sector (0, 0) reaches from tile 0 to tile 127 both ways: (127, 127) is the last tile inside
    // and column 128 the first outside. The plain WorldInstance answers here from its sectors, not
    // from a hand-made set.
    TrackedObject a(1, 5, 5), b(2, 4000, 4000), edge(3, 127, 127), past(4, 128, 5);
    world.staticObjects = {&a, &b, &edge, &past};
    world.rebuildVisibleStaticObjects();
    EXPECT_EQ(world.visibleStaticObjects, (std::vector<MapObject*>{&a, &edge}));
    world.staticObjects.clear();
}

TEST(WorldVisibleStaticObjects, RemovingAnEntryKeepsTheObjectAndRebuildsTheVisibleOnes) {
    struct Case {
        const char* name;
        size_t index;
        std::vector<int32_t> left;
    };
    const Case cases[] = {
        {"first", 0, {2, 3}},
        {"middle", 1, {1, 3}},
        {"last", 2, {1, 2}},
        {"past the end", 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> destroyed;
        Game game;
        TiledWorld world(&game);
        TrackedObject a(1, 1, 1, &destroyed), b(2, 2, 2, &destroyed), d(3, 3, 3, &destroyed);
        world.staticObjects = {&a, &b, &d};
        world.loadedTiles = {{1, 1}, {2, 2}, {3, 3}};
        world.visibleStaticObjects = {&a}; // stale on purpose: the removal rebuilds it

        // Takes the entry out of the list without deleting the object, which stays with the
        // caller. An index past the end leaves the list as it was.
        world.removeStaticObjectAt(c.index);
        std::vector<int32_t> left, visible;
        for (MapObject* object : world.staticObjects) left.push_back(object->id);
        for (MapObject* object : world.visibleStaticObjects) visible.push_back(object->id);
        EXPECT_EQ(left, c.left) << c.name;
        // Index 3 removes nothing, so the stale visible list is not expected to have been rebuilt.
        if (c.index < 3) EXPECT_EQ(visible, c.left) << c.name;
        EXPECT_TRUE(destroyed.empty()) << c.name;
        world.staticObjects.clear();
    }
}

TEST(WorldAnimals, SpeciesSpriteAndNoBearInWinter) {
    Game game;
    game.spriteManager = new SpriteManager(&game);
    sf::Image pixel;
    pixel.create(1, 1, sf::Color::White);
    std::vector<SpriteRecord*> objects;
    // Filling the group from 0 up to the wolf's id makes a record's place in this vector equal to
    // its image id. One pixel serves them all, because the test compares record pointers, not
    // pictures.
    for (int i = 0; i <= OBJECT_IMAGE_WOLF; ++i) objects.push_back(game.spriteManager->addSprite(pixel, SPRITES_OBJECTS));
    game.logic = new Logic(&game);
    WorldInstance world(&game);

    struct Case {
        int season;
        int type;
        bool made;
        SpriteRecord* sprite;
    };
    // Season 3 is winter, when a bear is refused with a null result but a wolf is still made.
    // Species 2 is made too, with its first sprite left null.
    const Case cases[] = {
        {0, ANIMAL_BEAR, true, objects[OBJECT_IMAGE_BEAR]}, {1, ANIMAL_BEAR, true, objects[OBJECT_IMAGE_BEAR]},
        {2, ANIMAL_BEAR, true, objects[OBJECT_IMAGE_BEAR]}, {3, ANIMAL_BEAR, false, nullptr},
        {3, ANIMAL_WOLF, true, objects[OBJECT_IMAGE_WOLF]}, {0, ANIMAL_WOLF, true, objects[OBJECT_IMAGE_WOLF]},
        {3, 2, true, nullptr}, // species without a sheet of their own show nothing yet
    };
    for (const Case& c : cases) {
        game.season = uint8_t(c.season);
        std::unique_ptr<Animal> animal(world.createAnimal(c.type));
        ASSERT_EQ(animal != nullptr, c.made) << "season " << c.season << " type " << c.type;
        if (!animal) continue;
        EXPECT_EQ(animal->kind, OBJECT_ANIMAL);
        EXPECT_EQ(animal->species, c.type);
        EXPECT_EQ(animal->game, &game);
        EXPECT_EQ(animal->pathDelegate, game.logic);
        EXPECT_EQ(animal->sprites[0], c.sprite) << "season " << c.season << " type " << c.type;
    }
}

TEST(WorldAnimals, IdsComeFromTheControllersCounter) {
    Game game;
    WorldInstance world(&game);
    std::unique_ptr<Animal> loose(world.createAnimal(ANIMAL_WOLF));
    EXPECT_EQ(loose->id, 0); // no controller: no id and no delegate
    EXPECT_EQ(loose->pathDelegate, nullptr);

    game.logic = new Logic(&game);
    // This call itself takes id 1, so the wolves get 2 and 3. The bear has to be refused before an
    // id is drawn, or the second wolf would get 4.
    EXPECT_EQ(game.logic->nextObjectId(), 1);
    std::unique_ptr<Animal> first(world.createAnimal(ANIMAL_WOLF));
    std::unique_ptr<Animal> winterBear;
    game.season = 3;
    winterBear.reset(world.createAnimal(ANIMAL_BEAR)); // refused: takes no id
    std::unique_ptr<Animal> second(world.createAnimal(ANIMAL_WOLF));
    EXPECT_EQ(first->id, 2);
    EXPECT_EQ(winterBear, nullptr);
    EXPECT_EQ(second->id, 3);
}

// Four loaders make and queue 200 animals apiece while also reading the count, so drawing an id,
// appending and counting all have to work across threads. A lost append would leave fewer than 800
// animals; an id given twice would leave the set smaller than the list.
TEST(WorldAnimals, LoaderThreadsQueueAnimalsWithDistinctIds) {
    Game game;
    game.logic = new Logic(&game);
    WorldInstance world(&game);
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> loaders;
    for (int t = 0; t < kThreads; ++t)
        loaders.emplace_back([&world] {
            for (int i = 0; i < kEach; ++i) {
                world.queueAnimal(world.createAnimal(ANIMAL_WOLF));
                world.getAnimalCount();
            }
        });
    for (std::thread& loader : loaders) loader.join();

    ASSERT_EQ(world.getAnimalCount(), kThreads * kEach);
    std::set<int32_t> ids;
    for (int i = 0; i < world.getAnimalCount(); ++i) ids.insert(world.getAnimal(i)->id);
    EXPECT_EQ(ids.size(), size_t(kThreads * kEach));
    EXPECT_EQ(world.getAnimal(-1), nullptr);
    EXPECT_EQ(world.getAnimal(kThreads * kEach), nullptr);
    world.queueAnimal(nullptr); // a refused bear is never listed
    EXPECT_EQ(world.getAnimalCount(), kThreads * kEach);
}

TEST(WorldClear, KeepsObjectsWithoutTheFlagAndDeletesThemInOrderWithIt) {
    // Declared first so that it is destroyed last: objects deleted by the world still write to it.
    std::vector<std::string> destroyed;
    Game game;
    auto world = std::make_unique<WorldInstance>(&game);
    world->insertSector(new SSector(&game, 0, 0)); // the objects' tiles are in a listed sector
    world->staticObjects = {new TrackedObject(1, 1, 1, &destroyed), new TrackedObject(2, 2, 2, &destroyed)};
    world->rebuildVisibleStaticObjects();
    world->queueAnimal(new TrackedAnimal(7, &destroyed));
    // The draw lists now hold a pointer to object 1, so clearing with the flag has to empty them
    // too, or they would point at a deleted object.
    world->addToDrawList(world->staticObjects[0]);

    world->clear(false);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(world->staticObjects.size(), 2u);
    EXPECT_EQ(world->visibleStaticObjects.size(), 2u);
    EXPECT_EQ(world->getAnimalCount(), 1);

    world->clear(true);
    // Deletion runs through the static objects from the front of their list and turns to the
    // animals afterwards.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"object 1", "object 2", "animal 7"}));
    EXPECT_TRUE(world->staticObjects.empty());
    EXPECT_TRUE(world->visibleStaticObjects.empty());
    for (const auto& list : world->drawLists) EXPECT_TRUE(list.empty());
    EXPECT_EQ(world->getAnimalCount(), 0);

    // The world owns what is left in its animal list when it goes.
    world->queueAnimal(new TrackedAnimal(8, &destroyed));
    world.reset();
    EXPECT_EQ(destroyed.back(), "animal 8");
}

// Season 0 is spring. It clears the trail mark and the path bytes with or without an obstacle, and
// keeps the camp and changed marks and the cave obstacle flag. An obstacle that is also explored,
// with all four marks set, ends as explored with camp and changed.
TEST(WorldSeasons, SpringThawsLoadedTilesAndOtherSeasonsLeaveThemAlone) {
    struct Case {
        int season;
        uint16_t flags;
        uint8_t extra;
        uint16_t flagsAfter;
        uint8_t extraAfter;
        bool pathsCleared;
    };
    const uint8_t allExtra = TILE_EXTRA_TRAIL | TILE_EXTRA_ALTERED | TILE_EXTRA_CAMP | TILE_EXTRA_CHANGED;
    const Case cases[] = {
        {0, TILE_OBSTACLE | TILE_EXPLORED, allExtra, TILE_EXPLORED, TILE_EXTRA_CAMP | TILE_EXTRA_CHANGED, true},
        // Without an obstacle the altered mark stays: only a thawed obstacle loses it.
        {0, TILE_EXPLORED, allExtra, TILE_EXPLORED, TILE_EXTRA_ALTERED | TILE_EXTRA_CAMP | TILE_EXTRA_CHANGED, true},
        {0, TILE_CAVE_OBSTACLE, 0, TILE_CAVE_OBSTACLE, 0, true},
        {1, TILE_OBSTACLE, allExtra, TILE_OBSTACLE, allExtra, false},
        {2, TILE_OBSTACLE, allExtra, TILE_OBSTACLE, allExtra, false},
        {3, TILE_OBSTACLE, allExtra, TILE_OBSTACLE, allExtra, false},
    };
    for (const Case& c : cases) {
        Game game;
        TiledWorld world(&game);
        SMapTile* tile = world.addTile(4, 4, 1);
        tile->flags = c.flags;
        tile->extraFlags = c.extra;
        // A non-zero filler tells cleared paths from untouched ones.
        for (uint8_t& path : tile->paths) path = 9;

        world.onSeasonChanged(c.season);
        EXPECT_EQ(tile->flags, c.flagsAfter) << "season " << c.season;
        EXPECT_EQ(tile->extraFlags, c.extraAfter) << "season " << c.season;
        for (uint8_t path : tile->paths) EXPECT_EQ(path, c.pathsCleared ? 0 : 9) << "season " << c.season;
    }
}

// In each season a surface object goes when its tile is present and is water, which fits 10 and
// 13. Object 11 stands on land, 12 is in the cave layer, and 14 stays because getTile gives null
// for its column, so there is no land to judge by.
TEST(WorldSeasons, SurfaceObjectsOnWaterAreWashedAway) {
    struct Placed {
        int32_t id;
        int tileX;
        uint8_t layer;
    };
    // Tiles: 1 water, 2 land, 3 water; column 9 has no tile (not loaded).
    const Placed placed[] = {
        {10, 1, LAYER_SURFACE}, {11, 2, LAYER_SURFACE}, {12, 1, LAYER_CAVE},
        {13, 3, LAYER_SURFACE}, {14, 9, LAYER_SURFACE},
    };
    for (int season = 0; season < 4; ++season) {
        std::vector<std::string> destroyed;
        Game game;
        TiledWorld world(&game);
        SMapTile* water = world.addTile(1, 0, 0);
        world.addTile(2, 0, 1)->extraFlags = TILE_EXTRA_CAMP;
        SMapTile* otherWater = world.addTile(3, 0, 0);
        water->extraFlags = TILE_EXTRA_CAMP | TILE_EXTRA_CHANGED;
        otherWater->extraFlags = TILE_EXTRA_CAMP;
        // The world owns its static objects.
        for (const Placed& p : placed) {
            auto* object = new TrackedObject(p.id, p.tileX, 0, &destroyed);
            object->layer = p.layer;
            world.staticObjects.push_back(object);
            // Column 9 is listed here as well although it has no tile, which is why object 14 is
            // still visible after the change.
            world.loadedTiles.insert({p.tileX, 0});
        }

        // Object 13 is destroyed before 10, so removal works from the back of the list. Taking an
        // entry out then shifts just those entries that have already been dealt with.
        world.onSeasonChanged(season);
        std::vector<int32_t> left, visible;
        for (MapObject* object : world.staticObjects) left.push_back(object->id);
        for (MapObject* object : world.visibleStaticObjects) visible.push_back(object->id);
        EXPECT_EQ(left, (std::vector<int32_t>{11, 12, 14})) << "season " << season;
        EXPECT_EQ(visible, left) << "season " << season;
        // A tile whose object was washed away loses its camp mark and keeps its other marks: camp
        // plus changed ends as changed alone.
        EXPECT_EQ(water->extraFlags, TILE_EXTRA_CHANGED) << "season " << season;
        EXPECT_EQ(otherWater->extraFlags, 0) << "season " << season;
        EXPECT_EQ(world.getTile(2, 0)->extraFlags, TILE_EXTRA_CAMP) << "season " << season;
        // Those that left the list are gone, not lost.
        EXPECT_EQ(destroyed, (std::vector<std::string>{"object 13", "object 10"})) << "season " << season;
        destroyed.clear();
        // The survivors are deleted by hand and the list is emptied right after, so that the world
        // does not find dead pointers in it. These deletions write to destroyed again, but it is
        // not read after this.
        for (MapObject* object : world.staticObjects) delete object;
        world.staticObjects.clear();
    }
}

TEST(WorldTiles, IndexRunsAlongTheRows) {
    Game game;
    WorldInstance world(&game);
    world.setWorldSize(4096, 2048);
    struct Case {
        uint16_t x, y;
        int32_t index;
    };
    // The index is x + y * width: (7, 3) in a world 4096 wide gives 7 + 12288 = 12295. The last
    // tile gives 8388607, far more than a 16-bit coordinate can hold, so the sum has to be done in
    // a wider type.
    const Case cases[] = {{0, 0, 0}, {4095, 0, 4095}, {0, 1, 4096}, {4095, 2047, 4096 * 2048 - 1}, {7, 3, 7 + 3 * 4096}};
    for (const Case& c : cases) {
        SMapTile tile;
        tile.x = c.x;
        tile.y = c.y;
        EXPECT_EQ(world.tileIndex(tile), c.index) << c.x << "," << c.y;
    }
}
