// The sector tile grid: tile look-ups, the visible-tile pass, the object factories and the
// radius searches.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SpriteFiles.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/random/ThreadRandom.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/Viewport.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

using namespace game;

namespace {

// The override counts calls and does not call the base. Since fillSector() clears the map, and
// with it the weather's particles, a test sets clears back to 0 before the step it measures.
class CountingWeather : public Weather {
public:
    using Weather::Weather;
    void clearParticles() override { ++clears; }
    int clears = 0;
};

// An object that reports its own destruction.
class CountedGridObject : public MapObject {
public:
    // The parameter hides the inherited kind, so the member is set through this->. The counter is
    // borrowed and must outlive the object, because the destructor writes to it.
    CountedGridObject(uint8_t kind, int* destroyed) : destroyed(destroyed) { this->kind = kind; }
    ~CountedGridObject() override { ++*destroyed; }
    int* destroyed;
};

// A 128 x 128 sector of land tiles at a sector position, tiles carrying their world coordinates.
void fillSector(Map& map, int sectorX = 0, int sectorY = 0) {
    map.clear();
    map.width = Map::kSectorTiles;
    map.height = Map::kSectorTiles;
    map.sectorX = sectorX;
    map.sectorY = sectorY;
    // Rows are the outer loop, so tile (x, y) sits at index y * 128 + x, the order in which
    // getTile() looks it up; (5, 6) lands at 773. Swapping the loops would make look-ups return
    // tiles with their coordinates exchanged.
    for (int y = 0; y < Map::kSectorTiles; ++y)
        for (int x = 0; x < Map::kSectorTiles; ++x) {
            SMapTile* tile = new SMapTile();
            tile->land = 1;
            // Column 5 of sector 2 gets world x 128 * 2 + 5 = 261. getTile() takes the local
            // column and row instead, so these values tell a test which tile it was handed.
            tile->x = static_cast<uint16_t>(Map::kSectorTiles * sectorX + x);
            tile->y = static_cast<uint16_t>(Map::kSectorTiles * sectorY + y);
            map.tiles.push_back(tile);
        }
}

class MapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setScaleFactor(1);
        game.viewport = new Viewport(&game, 0, 0, 703, 600, 1);
        world = new WorldInstance(&game);
        world->setWorldSize(512, 512); // the visible tiles are kept in world index order
        game.world = world;
        weather = new CountingWeather(&game);
        game.weather = weather;
        map = std::make_unique<Map>(&game);
    }
    void TearDown() override {
        // Destroying the map clears the weather's particles, so it has to happen while the game
        // and its weather still exist.
        map.reset();
        setScaleFactor(2);
    }

    // Takes screen pixels: with scale factor 2 a tile is 64 units wide here. The whole rectangle
    // is replaced, and fractions are cut off.
    void view(float x, float y, float w, float h) {
        game.viewport->view = sf::IntRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    }

    // Counts the test objects destroyed; it outlives the map, whose tiles still hold some.
    int destroyed = 0;
    Game game;
    WorldInstance* world = nullptr;
    CountingWeather* weather = nullptr;
    std::unique_ptr<Map> map;
};

using MapTiles = MapFixture;

// Coordinates are local to the sector, and each axis is clamped by itself. (-5, 200) becomes
// column 0, row 127, which in sector (2, 3) carries the world position (256, 511).
TEST_F(MapTiles, GetTileClampsIntoTheMap) {
    fillSector(*map, 2, 3);
    const struct {
        int x, y, expectX, expectY;
    } cases[] = {
        {-5, 200, 0, 127}, {0, 0, 0, 0}, {127, 127, 127, 127}, {200, -1, 127, 0}, {5, 6, 5, 6}, {128, 64, 127, 64},
    };
    for (const auto& c : cases) {
        SMapTile* tile = map->getTile(c.x, c.y);
        ASSERT_NE(tile, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(tile->x, 256 + c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(tile->y, 384 + c.expectY) << c.x << "," << c.y;
    }
}

// The map's size alone does not decide whether a tile exists. With 128 x 128 set and a single tile
// stored, (50, 50) is within the map, but its index 50 * 128 + 50 = 6450 lies far past the end of
// the list.
TEST_F(MapTiles, EmptyOrShortListGivesNoTile) {
    EXPECT_EQ(map->getTile(-5, 200), nullptr);
    EXPECT_EQ(map->getTile(0, 0), nullptr);
    // Sized but only partly filled: the missing tiles are null, the present ones found.
    map->width = Map::kSectorTiles;
    map->height = Map::kSectorTiles;
    map->tiles.push_back(new SMapTile());
    EXPECT_EQ(map->getTile(0, 0), map->tiles[0]);
    EXPECT_EQ(map->getTile(50, 50), nullptr);
}

TEST_F(MapTiles, ClearDestroysTilesWithTheirObjectsAndDropsParticles) {
    fillSector(*map);
    map->getTile(3, 3)->objects[LAYER_SURFACE] = new CountedGridObject(OBJECT_ROCK, &destroyed);
    map->getTile(3, 3)->objects[LAYER_CAVE] = new CountedGridObject(OBJECT_STALAGMITE, &destroyed);
    // fillSector() has already caused a clear, which must not count.
    weather->clears = 0;
    map->clear();
    EXPECT_TRUE(map->tiles.empty());
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(weather->clears, 1);
    EXPECT_EQ(map->getTile(3, 3), nullptr);

    // Unloading a sector clears too.
    fillSector(*map);
    map->getTile(0, 0)->objects[LAYER_SURFACE] = new CountedGridObject(OBJECT_ROCK, &destroyed);
    weather->clears = 0;
    map.reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(weather->clears, 1);
}

// ---- The visible-tile pass ----

using VisibleTiles = MapFixture;

// The expected windows follow one rule for each axis. The first tile is the view position divided
// by 32 * scale, less one and not below 0; the number of tiles is the view size divided the same
// way, plus 3; the range is then cut to the sector. For x = 320 and w = 703 that is 10 - 1 = 9 and
// 21 + 3 = 24, so columns 9 to 32. For x = 3840 the world columns are 119 to 142, which leaves
// columns 0 to 14 of sector 1.
TEST_F(VisibleTiles, WindowFollowsTheViewWithMarginAndOneTileBefore) {
    const struct {
        const char* name;
        int scale;
        float x, y, w, h;
        int sectorX, sectorY;
        int x0, x1, y0, y1; // local window, end excluded; x1 == x0 for none
    } cases[] = {
        {"left edge at column 0 starts at 0", 1, 0, 0, 703, 600, 0, 0, 0, 24, 0, 21},
        {"one tile early", 1, 320, 64, 703, 600, 0, 0, 9, 33, 1, 22},
        {"scaled view", 2, 640, 128, 1280, 640, 0, 0, 9, 32, 1, 14},
        {"view left of the map", 1, -100, -70, 703, 600, 0, 0, 0, 24, 0, 21},
        {"next sector's first columns", 1, 3840, 0, 703, 600, 1, 0, 0, 15, 0, 21},
        {"next sector out of reach", 1, 0, 0, 703, 600, 1, 0, 0, 0, 0, 0},
        {"view past the sector", 1, 131 * 32, 0, 703, 600, 0, 0, 0, 0, 0, 0},
        {"bottom rows clipped", 1, 0, 120 * 32, 703, 600, 0, 0, 0, 24, 119, 128},
        {"lower sector reached by the margin", 1, 0, 110 * 32, 703, 600, 0, 1, 0, 24, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillSector(*map, c.sectorX, c.sectorY);
        setScaleFactor(c.scale);
        view(c.x, c.y, c.w, c.h);
        // Entries left over from the previous case would point at tiles that fillSector() has
        // destroyed.
        world->visibleTiles.clear();
        map->updateVisibleTiles();

        std::vector<SMapTile*> expected;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) expected.push_back(map->getTile(x, y));
        EXPECT_EQ(world->visibleTiles.size(), expected.size());
        EXPECT_TRUE(world->visibleTiles == expected) << "tiles or their row-by-row order differ";

        // Goes through the whole sector, not just the window, to catch a tile marked outside it.
        // Whatever its name suggests, TILE_HIDDEN is the bit the pass sets on tiles it finds in
        // view.
        int hidden = 0;
        for (SMapTile* tile : map->tiles) hidden += (tile->flags & TILE_HIDDEN) ? 1 : 0;
        EXPECT_EQ(hidden, static_cast<int>(expected.size())) << "only the tiles in the window are marked";
    }
}

TEST_F(VisibleTiles, MarksTilesAndCountsWaterLandAndTrees) {
    fillSector(*map);
    view(0, 0, 320, 320); // columns and rows 0 to 12
    // One bit the pass must take away, the light rim, and one it must leave alone.
    map->getTile(1, 1)->flags = TILE_LIGHT_RIM | TILE_EXPLORED;
    map->getTile(2, 1)->land = 0;
    map->getTile(3, 1)->land = 0;
    map->getTile(4, 4)->objects[LAYER_SURFACE] = new CountedGridObject(OBJECT_TREE, &destroyed);
    map->getTile(5, 4)->objects[LAYER_SURFACE] = new CountedGridObject(OBJECT_ROCK, &destroyed);
    map->getTile(6, 4)->objects[LAYER_CAVE] = new CountedGridObject(OBJECT_TREE, &destroyed);
    map->getTile(50, 50)->objects[LAYER_SURFACE] = new CountedGridObject(OBJECT_TREE, &destroyed);
    

    map->updateVisibleTiles();
    EXPECT_EQ(map->getTile(1, 1)->flags, TILE_HIDDEN | TILE_EXPLORED);
    EXPECT_EQ(world->viewCounters[VIEW_WATER_TILES], 2);
    // The window is 320 / 32 + 3 = 13 tiles each way, 169 in all, and two of them are water.
    EXPECT_EQ(world->viewCounters[VIEW_LAND_TILES], 13 * 13 - 2);
    EXPECT_EQ(world->viewCounters[VIEW_TREES], 1);
    EXPECT_EQ(world->drawLists[1], (std::vector<MapObject*>{map->getTile(4, 4)->objects[LAYER_SURFACE],
                                                     map->getTile(5, 4)->objects[LAYER_SURFACE]}));

    // In the caves the other layer is drawn.
    world->drawLists[1].clear();
    world->level = LEVEL_CAVE;
    world->viewCounters[VIEW_TREES] = 0;
    map->updateVisibleTiles();
    EXPECT_EQ(world->drawLists[1], (std::vector<MapObject*>{map->getTile(6, 4)->objects[LAYER_CAVE]}));
    EXPECT_EQ(world->viewCounters[VIEW_TREES], 1);
    EXPECT_EQ(destroyed, 0);
}

// A tree goes on draw list 1 while its stock is 0 or more and on list 0 once it is negative,
// whatever list it had before. Other kinds keep their list even with a negative number in the same
// state word, as the bush shows.
TEST_F(VisibleTiles, TreeDrawListFollowsItsStockAndOnScreenIsCleared) {
    fillSector(*map);
    const struct {
        uint8_t kind;
        int32_t stock;
        uint8_t drawListBefore, drawListAfter;
    } cases[] = {
        {OBJECT_TREE, 3, 0, 1},  {OBJECT_TREE, 0, 0, 1},   {OBJECT_TREE, -1, 1, 0},
        {OBJECT_TREE, -7, 2, 0}, {OBJECT_BUSH, -1, 2, 2}, {OBJECT_ROCK, 5, 0, 0},
    };
    std::vector<MapObject*> objects;
    int x = 0;
    for (const auto& c : cases) {
        MapObject* object = new MapObject(nullptr, c.kind);
        object->stateWords[stateword::kTreeStock] = c.stock;
        object->drawList = c.drawListBefore;
        object->onScreen = 1;
        map->getTile(x++, 2)->objects[LAYER_SURFACE] = object;
        objects.push_back(object);
    }
    map->updateVisibleTiles();
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->drawList, cases[i].drawListAfter) << "case " << i;
        // Cleared before the hand-over, so the world lists it again and marks it on screen.
        const auto& list = world->drawLists[cases[i].drawListAfter];
        EXPECT_NE(std::find(list.begin(), list.end(), objects[i]), list.end()) << "case " << i;
        EXPECT_EQ(objects[i]->onScreen, 1) << "case " << i;
    }
}

TEST_F(VisibleTiles, RemovalFlagDestroysTheFlaggedObjectOnlyWhenInViewOnItsLevel) {
    fillSector(*map);
    SMapTile* tile = map->getTile(60, 60);
    tile->objects[LAYER_SURFACE] = new CountedGridObject(OBJECT_ROCK, &destroyed);
    // With false the object is flagged and stays in its slot; the pass over the visible tiles
    // destroys it later.
    tile->removeObject(LAYER_SURFACE, false);

    view(0, 0, 703, 600); // the tile is out of view
    map->updateVisibleTiles();
    EXPECT_EQ(destroyed, 0);

    view(50 * 32, 50 * 32, 703, 600);
    world->level = LEVEL_CAVE; // in view, but on the other level
    map->updateVisibleTiles();
    EXPECT_EQ(destroyed, 0);
    ASSERT_NE(tile->objects[LAYER_SURFACE], nullptr);

    world->level = LEVEL_SURFACE;
    world->drawLists[1].clear();
    map->updateVisibleTiles();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(tile->objects[LAYER_SURFACE], nullptr);
    // The object has to go before the tile's objects are handed over for drawing, or the list
    // would keep a pointer to freed memory.
    EXPECT_TRUE(world->drawLists[1].empty());

    // An object placed there afterwards stays and is drawn.
    MapObject* later = new CountedGridObject(OBJECT_ROCK, &destroyed);
    tile->objects[LAYER_SURFACE] = later;
    map->updateVisibleTiles();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(tile->objects[LAYER_SURFACE], later);
    EXPECT_EQ(world->drawLists[1], std::vector<MapObject*>{later});
}

// ---- Radius searches ----

using RadiusSearch = MapFixture;

// Positions are in pixels, the radius in tiles, and the start tile itself is tested, so radius 0
// can succeed. The bush lies ten rows from the centre, well within radius 12, so that miss comes
// from its layer alone. A negative radius tests nothing, not even the start tile.
TEST_F(RadiusSearch, FindsSurfaceObjectsOfTheKindWithinTheRays) {
    fillSector(*map);
    map->getTile(23, 20)->objects[LAYER_SURFACE] = new CountedGridObject(OBJECT_ROCK, &destroyed);
    map->getTile(20, 30)->objects[LAYER_CAVE] = new CountedGridObject(OBJECT_BUSH, &destroyed);
    map->getTile(0, 10)->objects[LAYER_SURFACE] = new CountedGridObject(OBJECT_STALAGMITE, &destroyed);
    const float centre = 20 * 32 + 16;
    const struct {
        const char* name;
        float px, py;
        int kind, radius;
        bool found;
    } cases[] = {
        {"three tiles east, radius 2", centre, centre, OBJECT_ROCK, 2, false},
        {"three tiles east, radius 3", centre, centre, OBJECT_ROCK, 3, true},
        {"other kind", centre, centre, OBJECT_BUSH, 3, false},
        {"cave objects do not count", centre, centre, OBJECT_BUSH, 12, false},
        {"radius 0 tests the start tile", 23 * 32 + 5, 20 * 32 + 30, OBJECT_ROCK, 0, true},
        {"radius 0 beside it", 24 * 32 + 5, 20 * 32 + 30, OBJECT_ROCK, 0, false},
        {"radius 1 beside it", 24 * 32 + 5, 20 * 32 + 30, OBJECT_ROCK, 1, true},
        {"negative radius", 23 * 32 + 5, 20 * 32 + 30, OBJECT_ROCK, -1, false},
        {"points off the map are clamped onto it", -500, 10 * 32 + 8, OBJECT_STALAGMITE, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map->findObjectInRadius(c.px, c.py, c.kind, c.radius), c.found) << c.name;
}

// The ray nearest the x axis is 2 degrees off it and reaches 4 * cos 2° = 3.998 tiles at radius 4.
// From column 20 that is 23.998, cut to 23, one short of the water in column 24. Radius 5 gives
// 24.997 and hits it. Along y the ray is exact, so radius 4 is enough there.
TEST_F(RadiusSearch, FindsLandBytesInTileUnits) {
    fillSector(*map);
    map->getTile(24, 20)->land = 0;
    const struct {
        const char* name;
        int tx, ty, land, radius;
        bool found;
    } cases[] = {
        // Rays lie every 4 degrees from the y axis, y by cosine: one runs straight along y,
        // none straight along x.
        {"water four tiles south, radius 3", 24, 16, 0, 3, false},
        {"water four tiles south, radius 4", 24, 16, 0, 4, true},
        {"water four tiles east, radius 4", 20, 20, 0, 4, false},
        {"water four tiles east, radius 5", 20, 20, 0, 5, true},
        {"water four tiles north, radius 4", 24, 24, 0, 4, true},
        {"radius 0 on the water tile", 24, 20, 0, 0, true},
        {"radius 0 on land", 25, 20, 0, 0, false},
        {"negative radius", 24, 20, 0, -2, false},
        {"land all around", 24, 20, 1, 1, true},
        {"beyond the map edge clamps", 300, 20, 1, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map->findLandInRadius(c.tx, c.ty, c.land, c.radius), c.found) << c.name;
}

} // namespace
