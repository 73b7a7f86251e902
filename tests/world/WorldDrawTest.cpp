// The local map's view and frame: visible tiles and resource indicators, the draw lists and
// their order, the sea grid, the per-kind sprite set-up, the overlays and the layer order.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Pictures.h"
#include "TestSupport.h"

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/ConfigStore.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/Viewport.h"
#include "world/MapDrawDelegate.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

using namespace game;
using testsupport::differingPixels;

namespace {

// Writes its name into a shared log when drawn; it draws itself, outside the runs of sprites.
class LoggingObject : public MapObject {
public:
    LoggingObject(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void draw(sf::RenderTarget&, float, int, int) override { log->push_back(name); }
    bool addToBatch(SpriteBatch&, float, int, int) override { return false; }
    void update(float dt) override { log->push_back(name + " update " + std::to_string(dt)); }
    std::string name;
    std::vector<std::string>* log;
};

class LoggingDelegate : public MapDrawDelegate {
public:
    explicit LoggingDelegate(std::vector<std::string>* log) : log(log) {}
    void drawMapLayer(int pass) override { log->push_back("layer " + std::to_string(pass)); }
    void onMapDrawn() override { log->push_back("drawn"); }
    std::vector<std::string>* log;
};

// A sprite record over a blank texture of a given size, for the frames objects choose.
struct BlankSheet {
    BlankSheet(unsigned w, unsigned h) {
        created = texture.create(w, h);
        sprite.setTexture(texture, true);
        record.sprite = &sprite;
    }
    bool created = false;
    sf::Texture texture;
    sf::Sprite sprite;
    SpriteRecord record;
};

class WorldDrawFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setScaleFactor(1);
        game.viewport = new Viewport(&game, 0, 0, 320, 192, 1);
        world = new WorldInstance(&game);
        world->setWorldSize(256, 256);
        game.world = world;
        game.state = STATE_EXPLORATION;
        ASSERT_TRUE(canvas.create(320, 240));
        world->drawTarget = &canvas;
    }
    void TearDown() override { setScaleFactor(2); }

    // A loaded 128 x 128 sector of land tiles at a sector position.
    SSector* loadedSector(int sx, int sy, bool loaded = true) {
        auto* sector = new SSector(&game, sx, sy);
        Map* map = new Map(&game);
        map->width = map->height = Map::kSectorTiles;
        map->sectorX = sx;
        map->sectorY = sy;
        for (int y = 0; y < Map::kSectorTiles; ++y)
            for (int x = 0; x < Map::kSectorTiles; ++x) {
                SMapTile* tile = new SMapTile();
                tile->land = 1;
                tile->x = uint16_t(Map::kSectorTiles * sx + x);
                tile->y = uint16_t(Map::kSectorTiles * sy + y);
                map->tiles.push_back(tile);
            }
        sector->map = map;
        if (loaded) sector->flags = SECTOR_LOADED;
        world->insertSector(sector);
        return sector;
    }

    static MapObject* objectAt(float y, int sortOffset = 0, int drawOffset = 0, uint8_t list = 1) {
        auto* object = new MapObject(nullptr, OBJECT_ROCK);
        object->y = y;
        object->sortOffsetY = int8_t(sortOffset);
        object->drawOffsetY = int8_t(drawOffset);
        object->drawList = list;
        return object;
    }

    // The game's own images, loaded (again) at the current scale.
    void loadGameImages() {
        testsupport::WorkingDirectory wd(DERORARIV_SOURCE_DIR);
        delete game.spriteManager;
        delete game.config;
        game.config = new ConfigStore();
        game.spriteManager = new SpriteManager(&game);
        testsupport::captureStdout([&] { game.spriteManager->loadAll(false); });
    }

    // The view rebuilt in a season over a place of the world; nobody lights the tiles in these
    // tests, so what is in view stays uncovered.
    void viewInSeason(int season, const sf::IntRect& view) {
        game.season = uint8_t(season);
        game.viewport->view = view;
        world->update();
        for (SMapTile* tile : world->visibleTiles) tile->flags &= uint16_t(~TILE_HIDDEN);
    }

    // One whole frame over red, with the sea's waves at fixed angles.
    sf::Image frame() {
        world->seaAngles[0] = 30.0f;
        world->seaAngles[1] = 60.0f;
        canvas.clear(sf::Color::Red);
        world->draw();
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

    Game game;
    WorldInstance* world = nullptr;
    sf::RenderTexture canvas;
};

// ---- Draw lists ----

using DrawLists = WorldDrawFixture;

TEST_F(DrawLists, LowerKeysFirstAndEqualKeysInTheOrderAdded) {
    // Keys: y + sortOffsetY + drawOffsetY, truncated toward zero.
    const struct {
        const char* name;
        float y;
        int sortOffset, drawOffset;
    } objects[] = {
        {"a 40", 40.0f, 0, 0},  {"b 10", 12.0f, -2, 0}, {"c 10.9", 10.9f, 0, 0}, {"d 50", 20.0f, 20, 10},
        {"e 0", 0.0f, 0, 0},    {"f 0", -0.5f, 0, 0},    {"g 40", 41.0f, 0, -1}, {"h -1", -1.5f, 0, 0},
    };
    std::vector<std::unique_ptr<MapObject>> owned;
    std::vector<std::string> names;
    for (const auto& o : objects) {
        owned.emplace_back(objectAt(o.y, o.sortOffset, o.drawOffset));
        names.push_back(o.name);
        world->addToDrawList(owned.back().get());
    }
    std::vector<std::string> order;
    for (MapObject* object : world->drawLists[1])
        for (size_t i = 0; i < owned.size(); ++i)
            if (owned[i].get() == object) order.push_back(names[i]);
    // -0.5 truncates to 0, so "f" ties with "e" and goes after it; -1.5 gives -1.
    EXPECT_EQ(order, (std::vector<std::string>{"h -1", "e 0", "f 0", "b 10", "c 10.9", "a 40", "g 40", "d 50"}));
}

TEST_F(DrawLists, SecondAddNullAndChosenList) {
    std::unique_ptr<MapObject> ground(objectAt(5.0f, 0, 0, 0)), standing(objectAt(5.0f)),
        above(objectAt(1.0f, 0, 0, 2)), unknownList(objectAt(9.0f, 0, 0, 7));
    world->addToDrawList(nullptr);
    for (MapObject* object : {ground.get(), standing.get(), above.get(), unknownList.get()})
        world->addToDrawList(object);
    // A second add in the same frame, even after the object moved, changes nothing.
    standing->y = -100.0f;
    world->addToDrawList(standing.get());
    world->addToDrawList(ground.get());

    EXPECT_EQ(world->drawLists[0], std::vector<MapObject*>{ground.get()});
    EXPECT_EQ(world->drawLists[1], (std::vector<MapObject*>{standing.get(), unknownList.get()}));
    EXPECT_EQ(world->drawLists[2], std::vector<MapObject*>{above.get()});
    EXPECT_EQ(standing->onScreen, 1);
}

TEST_F(DrawLists, DrawnListByListSkippingTheOtherLevel) {
    std::vector<std::string> log;
    LoggingObject ground("ground", &log), standing("standing", &log), bird("bird", &log), cave("cave", &log);
    ground.drawList = 0;
    bird.drawList = 2;
    bird.y = -50.0f; // a low key, still after the lists before it
    cave.layer = LAYER_CAVE;
    cave.drawList = 0;
    standing.y = 10.0f;
    for (MapObject* object : {static_cast<MapObject*>(&bird), static_cast<MapObject*>(&standing),
                              static_cast<MapObject*>(&cave), static_cast<MapObject*>(&ground)})
        world->addToDrawList(object);

    world->drawObjects();
    EXPECT_EQ(log, (std::vector<std::string>{"ground", "standing", "bird"}));

    log.clear();
    world->level = LEVEL_CAVE;
    world->drawObjects();
    EXPECT_EQ(log, std::vector<std::string>{"cave"});
}

// ---- Visible tiles and resource indicators ----

using VisibleTileList = WorldDrawFixture;

TEST_F(VisibleTileList, SortedByWorldIndexWhateverTheOrderHandedOver) {
    std::vector<std::unique_ptr<SMapTile>> tiles;
    // As two sector grids hand them over: the right-hand sector's rows first.
    const int coordinates[][2] = {{128, 0}, {129, 0}, {128, 1}, {0, 1}, {1, 0}, {0, 0}, {127, 1}, {1, 0}};
    for (const auto& c : coordinates) {
        tiles.push_back(std::make_unique<SMapTile>());
        tiles.back()->x = uint16_t(c[0]);
        tiles.back()->y = uint16_t(c[1]);
        world->addVisibleTile(tiles.back().get());
    }
    world->addVisibleTile(nullptr);
    std::vector<int> keys;
    for (const SMapTile* tile : world->visibleTiles) keys.push_back(tile->y * 256 + tile->x);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 1, 128, 129, 256, 383, 384}));
    // Equal keys keep the order handed over.
    EXPECT_EQ(world->visibleTiles[1], tiles[4].get());
    EXPECT_EQ(world->visibleTiles[2], tiles[7].get());
}

// The lists a frame's pass over `grids` gives, in each of `views`, against handing each grid's
// tiles and objects over one at a time: the grids in the order given, objects of equal draw keys
// across sectors in the order they came.
void expectWholePassListsAsOneAtATime(WorldInstance& world, game::Viewport& viewport, const std::vector<Map*>& grids,
                                      const std::vector<sf::IntRect>& views) {
    struct Listed {
        std::vector<SMapTile*> tiles;
        std::vector<MapObject*> lists[3];
        std::vector<std::pair<int, int>> records;
    };
    auto take = [&] {
        Listed listed;
        listed.tiles = world.visibleTiles;
        for (int i = 0; i < 3; ++i) listed.lists[i] = world.drawLists[i];
        for (const ResourceIndicator& r : world.resourceIndicators)
            listed.records.emplace_back(r.tileY * 384 + r.tileX, int(r.entries.size()));
        world.visibleTiles.clear();
        for (auto& list : world.drawLists) list.clear();
        world.resourceIndicators.clear();
        return listed;
    };
    world.setIndicatorsShown(true);
    for (const sf::IntRect& view : views) {
        viewport.view = view;
        for (Map* grid : grids) grid->updateVisibleTiles(); // one at a time, each in its place
        const Listed one = take();
        world.collectVisibleTiles(grids);
        const Listed whole = take();
        ASSERT_GT(one.tiles.size(), 100u);
        ASSERT_FALSE(one.records.empty());
        EXPECT_TRUE(one.tiles == whole.tiles) << view.left;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(one.lists[i] == whole.lists[i]) << view.left << " list " << i;
        EXPECT_EQ(one.records, whole.records) << view.left;
    }
}

// Objects on a third of the grid's tiles, their offsets making many keys equal across rows and
// sectors, a few in the other lists, some with a yield to pick.
void scatterObjects(Map& map, std::mt19937& random, MapObject* (*objectAt)(float, int, int, uint8_t)) {
    for (SMapTile* tile : map.tiles) {
        if (random() % 3) continue;
        MapObject* object = objectAt(float(tile->y * 32 + 16 + int(random() % 3)), int(random() % 5) * 16 - 32,
                                     int(random() % 3) * 16 - 16, uint8_t(random() % 7 == 0 ? 0 : 1));
        object->x = float(tile->x * 32 + 16);
        object->yields[0] = {uint16_t(1 + random() % 3), float(random() % 2), 0, 0, 1};
        tile->objects[LAYER_SURFACE] = object;
        if (random() % 11 == 0) tile->yields[1] = {4, 1.0f, 0, 0, 1};
    }
}

// A frame's pass over the loaded grids lists the tiles, the draw lists and the resource records
// exactly as handing each tile and object over one at a time does.
TEST_F(VisibleTileList, TheWholePassListsWhatOneAtATimeInsertionLists) {
    world->setWorldSize(3 * 128, 3 * 128);
    std::mt19937 random(5);
    std::vector<Map*> grids;
    // Sectors (0..2) x (0..2), the middle row's in reverse (the sector list's order is not the
    // world's).
    for (int sy = 0; sy < 3; ++sy)
        for (int i = 0; i < 3; ++i) {
            const int sx = sy == 1 ? 2 - i : i;
            Map* map = loadedSector(sx, sy)->map;
            scatterObjects(*map, random, objectAt);
            grids.push_back(map);
        }
    // Views on a sector's corner, inside one sector and over all nine.
    expectWholePassListsAsOneAtATime(*world, *game.viewport, grids,
                                     {{128 * 32 - 700, 128 * 32 - 400, 1400, 800},
                                      {128 * 32 + 900, 128 * 32 + 900, 640, 480},
                                      {128 * 32 - 200, 128 * 32 - 200, 128 * 32 + 400, 128 * 32 + 400}});
}

// Tiles whose coordinates do not follow their grid's place in the world (here the right-hand
// grid's tiles numbered as the sector below the left-hand one, then as the left-hand one)
// still list in index order, equal indexes in the order the grids came.
TEST_F(VisibleTileList, TilesNumberedApartFromTheirGridListAsOneAtATime) {
    world->setWorldSize(3 * 128, 3 * 128);
    std::mt19937 random(9);
    // Rows of sectors 0 and 2; the right-hand grid's tiles numbered one sector row lower, then
    // none.
    for (const int row : {0, 2}) {
        Map* left = loadedSector(0, row)->map;
        Map* right = loadedSector(1, row)->map;
        for (SMapTile* tile : right->tiles) {
            tile->x = uint16_t(tile->x - 128);
            if (row == 0) tile->y = uint16_t(tile->y + 128);
        }
        scatterObjects(*left, random, objectAt);
        scatterObjects(*right, random, objectAt);
        expectWholePassListsAsOneAtATime(*world, *game.viewport, {right, left},
                                         {{128 * 32 - 700, row * 128 * 32, 1400, 800}});
    }
}

TEST_F(VisibleTileList, RecordsWhileShownOnlyWhereAYieldCanBePickedInSlotOrder) {
    SMapTile bare, herbs, rocky, flagged, cave;
    bare.x = 1;
    herbs.x = 2;
    rocky.x = 3;
    flagged.x = 4;
    cave.x = 5;
    herbs.yields[0] = {7, 0.0f, 0, 0, 1};  // nothing left
    herbs.yields[1] = {8, 2.0f, 0, 0, 0};  // not available yet
    herbs.yields[2] = {9, 1.0f, 0, 0, 1};
    herbs.yields[3] = {10, 0.5f, 0, 0, 1};
    auto* rock = new MapObject(nullptr, OBJECT_ROCK);
    rock->yields[0] = {20, 3.0f, 0, 0, 1};
    rock->yields[5] = {21, 1.0f, 0, 0, 1};
    rocky.objects[LAYER_SURFACE] = rock;
    auto* doomed = new MapObject(nullptr, OBJECT_ROCK);
    doomed->yields[0] = {22, 3.0f, 0, 0, 1};
    flagged.objects[LAYER_SURFACE] = doomed;
    flagged.removeObject(LAYER_SURFACE, false);
    auto* moss = new MapObject(nullptr, OBJECT_MOSSY_ROCK);
    moss->yields[0] = {23, 2.0f, 0, 0, 1};
    cave.objects[LAYER_CAVE] = moss;

    // Nothing is listed while the indicators are hidden.
    world->addVisibleTile(&herbs);
    EXPECT_TRUE(world->resourceIndicators.empty());
    world->visibleTiles.clear();

    world->setIndicatorsShown(true);
    for (SMapTile* tile : {&bare, &herbs, &rocky, &flagged, &cave}) world->addVisibleTile(tile);

    auto summary = [&] {
        std::vector<std::string> lines;
        for (const ResourceIndicator& r : world->resourceIndicators) {
            std::string line = std::to_string(r.tileX) + ":";
            for (const ResourceYield* entry : r.entries) line += " " + std::to_string(entry->itemType);
            lines.push_back(line);
        }
        return lines;
    };
    // The object that waits for removal goes right after the tile is handed over, so its
    // yields are never listed; a tile or object with nothing to pick has no record.
    EXPECT_EQ(summary(), (std::vector<std::string>{"2: 9 10", "3: 20 21"}));
    EXPECT_EQ(world->resourceIndicators[1].entries[0], &rock->yields[0]);

    world->resourceIndicators.clear();
    world->level = LEVEL_CAVE;
    world->addVisibleTile(&cave);
    EXPECT_EQ(summary(), (std::vector<std::string>{"5: 23"}));
}

TEST_F(VisibleTileList, UpdateRebuildsFromLoadedSectorsOnly) {
    std::vector<std::string> log;
    loadedSector(0, 0);
    SSector* loading = loadedSector(1, 0, false);
    game.viewport->view = sf::IntRect(3968, 0, 320, 192); // columns 123 to 136 with the margin
    auto* statue = new LoggingObject("statue", &log);
    world->staticObjects.push_back(statue);
    world->visibleStaticObjects.push_back(statue);
    game.frameTime = 0.5f;
    world->viewCounters[5] = 3;
    world->resourceIndicators.push_back({});

    world->update();
    ASSERT_FALSE(world->visibleTiles.empty());
    for (const SMapTile* tile : world->visibleTiles) EXPECT_LT(tile->x, 128) << "a sector still loading is not drawn";
    EXPECT_EQ(world->visibleTiles.front()->x, 123);
    EXPECT_TRUE(world->resourceIndicators.empty()) << "no tile in view has anything to pick";
    EXPECT_EQ(world->viewCounters[VIEW_LAND_TILES], int(world->visibleTiles.size()));
    EXPECT_EQ(world->viewCounters[5], 0);
    EXPECT_EQ(log, std::vector<std::string>{"statue update 0.500000"});

    // Once loaded, the second sector's tiles join in index order.
    {
        std::lock_guard<std::mutex> lock(loading->mutex);
        loading->flags = SECTOR_LOADED;
    }
    world->update();
    for (size_t i = 1; i < world->visibleTiles.size(); ++i)
        EXPECT_LT(world->tileIndex(*world->visibleTiles[i - 1]), world->tileIndex(*world->visibleTiles[i]));
    EXPECT_EQ(world->visibleTiles.back()->x, 135);
}

TEST_F(VisibleTileList, NoSectorLeavesEverythingEmptyButTheFrameStillRuns) {
    std::vector<std::string> log;
    LoggingDelegate delegate(&log);
    world->setMapDrawDelegate(&delegate);
    MapObject stale;
    world->drawLists[1].push_back(&stale);
    world->update();
    EXPECT_TRUE(world->visibleTiles.empty());
    for (const auto& list : world->drawLists) EXPECT_TRUE(list.empty());
    EXPECT_TRUE(world->resourceIndicators.empty());

    world->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"layer 1", "layer 2", "layer 3", "layer 4", "layer 100", "drawn"}));
    log.clear();
    world->level = LEVEL_CAVE;
    world->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"layer 100", "drawn"}));
}

// ---- The sea ----

TEST(SeaGrid, StepsPhaseAndWaveOffsets) {
    const float still[2] = {0.0f, 0.0f};
    const float factors[2] = {2.7f, 1.5f};
    using Piece = WorldInstance::SeaPiece;
    const struct {
        const char* name;
        sf::IntRect view;
        int scale;
        bool winter;
        size_t count;
        std::vector<std::pair<size_t, Piece>> pieces; // index in the list, piece
    } cases[] = {
        // Summer: columns 0..12 and rows 0..9 by 3, a shadow and a highlight each.
        {"summer",
         {0, 0, 320, 192},
         1,
         false,
         5 * 4 * 2,
         {{0, {26, 19, 17, false}},
          {1, {15, 16, 16, true}},     // the grid's columns are multiples of 3: even rows mirror
          {3, {15, 112, 16, true}},    // column 3
          {9, {15, 400, 16, true}},    // column 12
          {11, {15, 16, 114, false}}}}, // row 3 (odd): 2.7 * sin 75 = 2.6
        // Winter: every fourth tile, ice only; the first column of eight shows ice1 lower.
        {"winter",
         {0, 0, 320, 192},
         1,
         true,
         4 * 3,
         {{0, {46, 16, 48, false}},
          {1, {47, 144, 16, false}},
          {4, {46, 16, 176, false}},
          {5, {48, 144, 144, false}},
          {6, {46, 272, 176, false}},
          {9, {47, 144, 272, false}}}},
        // Left of and above the world: the remainder keeps the sign, so the grid starts at
        // column -3 and row -3, and the odd negative row uses the plain first angle.
        {"negative view",
         {-130, -100, 320, 192},
         1,
         false,
         5 * 4 * 2,
         {{0, {26, 34 + 3 + 16, 4 + 1 + 16, false}}, {1, {15, 34 + 16, 4 + 16, false}}, {11, {15, 34 + 16, 100 + 16, true}}}},
        {"scaled",
         {200, 64, 1280, 720},
         2,
         false,
         8 * 5 * 2,
         // Offsets truncate toward zero: -8 + 3.28 gives -4, -64 + 1.23 gives -62.
         {{0, {26, -4 + 32, -62 + 32, false}}, {1, {15, -8 + 32, -64 + 32, true}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Piece> pieces = WorldInstance::seaPieces(c.view, c.scale, c.winter, still, factors);
        ASSERT_EQ(pieces.size(), c.count);
        for (const auto& [index, expected] : c.pieces) {
            ASSERT_LT(index, pieces.size());
            EXPECT_EQ(pieces[index].image, expected.image) << index;
            EXPECT_EQ(pieces[index].x, expected.x) << index;
            EXPECT_EQ(pieces[index].y, expected.y) << index;
            EXPECT_EQ(pieces[index].mirrored, expected.mirrored) << index;
        }
    }
}

TEST(SeaGrid, AnglesMoveTheWaves) {
    const float factors[2] = {2.7f, 1.5f};
    const float angles[2] = {90.0f, 90.0f};
    const auto pieces = WorldInstance::seaPieces({0, 0, 64, 64}, 1, false, angles, factors);
    // shadow: 4 sin 215 = -2.29, 1.5 sin 145 = 0.86; highlight: 1.8 sin 90 = 1.8, 2.7 sin 90 = 2.7.
    EXPECT_EQ(pieces[0], (WorldInstance::SeaPiece{26, -2 + 16, 0 + 16, false}));
    EXPECT_EQ(pieces[1], (WorldInstance::SeaPiece{15, 1 + 16, 2 + 16, true}));
}

using SeaAngles = WorldDrawFixture;

TEST_F(SeaAngles, AdvanceOnlyOnFramesThatDrawTheSea) {
    const struct {
        const char* name;
        int state;
        uint8_t level;
        float before0, before1, dt;
        float after0, after1;
    } cases[] = {
        {"exploration", STATE_EXPLORATION, LEVEL_SURFACE, 10.0f, 20.0f, 0.1f, 20.0f, 25.0f},
        {"tutorial", STATE_TUTORIAL, LEVEL_SURFACE, 0.0f, 0.0f, 0.02f, 2.0f, 1.0f},
        {"past a full turn", STATE_EXPLORATION, LEVEL_SURFACE, 359.0f, 359.5f, 0.02f, 1.0f, 0.5f},
        {"town", STATE_TOWN, LEVEL_SURFACE, 10.0f, 20.0f, 0.1f, 10.0f, 20.0f},
        {"cave", STATE_EXPLORATION, LEVEL_CAVE, 10.0f, 20.0f, 0.1f, 10.0f, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.state = c.state;
        world->level = c.level;
        game.frameTime = c.dt;
        world->seaAngles[0] = c.before0;
        world->seaAngles[1] = c.before1;
        world->draw();
        EXPECT_NEAR(world->seaAngles[0], c.after0, 1e-3);
        EXPECT_NEAR(world->seaAngles[1], c.after1, 1e-3);
    }
}

// ---- Per-kind sprite set-up ----

using ObjectSetUp = WorldDrawFixture;

TEST_F(ObjectSetUp, TreeFramesByStockAndSeason) {
    BlankSheet sheet(96, 40);
    ASSERT_TRUE(sheet.created);
    sf::Sprite& sprite = sheet.sprite;
    SpriteRecord& record = sheet.record;
    MapObject tree(&record, OBJECT_TREE);
    const struct {
        int32_t stock;
        uint8_t season;
        int left;
    } cases[] = {
        {-1, 0, 32}, {-1, 2, 32}, {-1, 3, 32}, {5, 0, 0}, {0, 1, 0}, {5, 2, 64}, {0, 3, 64},
    };
    for (const auto& c : cases) {
        tree.stateWords[stateword::kTreeStock] = c.stock;
        game.season = c.season;
        EXPECT_TRUE(world->prepareObjectSprite(tree));
        EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(c.left, 0, 32, 40)) << c.stock << " " << int(c.season);
        EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(16.0f, 35.0f));
    }
}

TEST_F(ObjectSetUp, StalagmiteFrameByTileParityAndMossByAmount) {
    BlankSheet sheet(64, 32);
    ASSERT_TRUE(sheet.created);
    sf::Sprite& sprite = sheet.sprite;
    SpriteRecord& record = sheet.record;
    MapObject stalagmite(&record, OBJECT_STALAGMITE);
    const struct {
        int tileX, tileY, left;
    } tiles[] = {{3, 5, 32}, {3, 4, 0}, {4, 4, 32}, {0, 1, 0}};
    for (const auto& t : tiles) {
        stalagmite.setPosition(float(t.tileX * 32 + 16), float(t.tileY * 32 + 31));
        EXPECT_TRUE(world->prepareObjectSprite(stalagmite));
        EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(t.left, 0, 32, 32)) << t.tileX << "," << t.tileY;
        EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(16.0f, 16.0f));
    }

    MapObject moss(&record, OBJECT_MOSSY_ROCK);
    const struct {
        float amount;
        int left;
    } amounts[] = {{3.0f, 0}, {2.0f, 0}, {1.9f, 24}, {0.0f, 24}};
    for (const auto& a : amounts) {
        moss.yields[0].amount = a.amount;
        EXPECT_TRUE(world->prepareObjectSprite(moss));
        EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(a.left, 0, 24, 24)) << a.amount;
        EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(12.0f, 12.0f));
    }
}

TEST_F(ObjectSetUp, SmallShaftHiddenUnderAStandingTree) {
    loadedSector(0, 0);
    MapObject shaft(nullptr, OBJECT_SMALL_LIGHT_SHAFT);
    shaft.layer = LAYER_CAVE;
    shaft.setPosition(5 * 32 + 16, 6 * 32 + 16);
    SMapTile* tile = world->getTile(5, 6);
    ASSERT_NE(tile, nullptr);
    const struct {
        const char* name;
        uint8_t kind;
        int32_t stock;
        bool drawn;
    } cases[] = {
        {"standing tree", OBJECT_TREE, 4, false},
        {"tree with nothing left", OBJECT_TREE, 0, false},
        {"felled tree", OBJECT_TREE, -1, true},
        {"rock", OBJECT_ROCK, 4, true},
    };
    EXPECT_TRUE(world->prepareObjectSprite(shaft)) << "open sky";
    for (const auto& c : cases) {
        auto* above = new MapObject(nullptr, c.kind);
        above->stateWords[stateword::kTreeStock] = c.stock;
        tile->setObject(LAYER_SURFACE, above);
        EXPECT_EQ(world->prepareObjectSprite(shaft), c.drawn) << c.name;
    }
}

// ---- Indicators, target arrow, pins, margins ----

using FrameOverlays = WorldDrawFixture;

TEST_F(FrameOverlays, ResourceIconsTakeTurnsWhileShown) {
    SpriteManager sprites(nullptr);
    game.spriteManager = &sprites;
    // Inventory icons 0-3, each a 4 x 4 square of its own grey.
    const sf::Color greys[] = {sf::Color::Black, sf::Color::White, {128, 128, 128}, {64, 64, 64}};
    for (const sf::Color& grey : greys) {
        sf::Image icon;
        icon.create(4, 4, grey);
        ASSERT_NE(sprites.addSprite(icon, SPRITES_INVENTORY), nullptr);
    }
    loadedSector(0, 0);
    SMapTile* tile = world->getTile(2, 2);
    for (int i = 0; i < 3; ++i) tile->yields[i] = {uint16_t(i + 1), 1.0f, 0, 0, 1};
    world->addVisibleTile(tile);
    EXPECT_TRUE(world->resourceIndicators.empty()) << "not listed while hidden";

    auto iconShown = [&] {
        canvas.clear(sf::Color::Red);
        world->drawResourceIndicators();
        canvas.display();
        return canvas.getTexture().copyToImage().getPixel(2 * 32 + 16 - 8 + 1, 2 * 32 + 16 - 8 + 1);
    };
    EXPECT_EQ(iconShown(), sf::Color::Red) << "hidden until a Control key is held";
    world->setIndicatorsShown(true);
    // The frame's view is rebuilt after the key is read.
    world->visibleTiles.clear();
    world->addVisibleTile(tile);
    game.frameTime = 0.5f;
    const sf::Color expected[] = {greys[1], greys[2], greys[2], greys[3], greys[3], greys[1]};
    for (const sf::Color& colour : expected) EXPECT_EQ(iconShown(), colour);
    // Releasing the key starts again from the first item.
    world->setIndicatorsShown(false);
    EXPECT_EQ(world->indicatorStep, 0);
    EXPECT_EQ(world->indicatorTimer, 0.0f);
    world->setIndicatorsShown(true);
    EXPECT_EQ(iconShown(), greys[1]);

    // A hidden tile shows none.
    tile->flags |= TILE_HIDDEN;
    EXPECT_EQ(iconShown(), sf::Color::Red);
    game.spriteManager = nullptr;
}

TEST_F(FrameOverlays, TargetArrowBobsOnlyWhileShownAndSteerable) {
    game.frameTime = 0.5f;
    world->targetIndicatorPhase = 300.0f;
    world->drawTargetIndicator();
    EXPECT_NEAR(world->targetIndicatorPhase, 55.0f, 1e-3);

    world->targetIndicatorShown = 0;
    world->drawTargetIndicator();
    EXPECT_NEAR(world->targetIndicatorPhase, 55.0f, 1e-3);

    world->targetIndicatorShown = 1;
    game.viewport->userControllable = false;
    world->drawTargetIndicator();
    EXPECT_NEAR(world->targetIndicatorPhase, 55.0f, 1e-3);
}

TEST_F(FrameOverlays, MarginsOutsideTheViewTakeTheBackgroundColour) {
    SpriteManager sprites(nullptr);
    game.spriteManager = &sprites;
    // The view starts left of the world and ends before the window's right and bottom edges.
    game.viewport->view = sf::IntRect(-20, 0, 200, 150);
    canvas.clear(sf::Color::Red);
    world->drawSurfaceOverlay();
    canvas.display();
    const sf::Image shot = canvas.getTexture().copyToImage();
    const sf::Color margin = sprites.paletteColor(3);
    ASSERT_NE(margin, sf::Color::Red);
    EXPECT_EQ(shot.getPixel(5, 50), margin) << "left of the world";
    EXPECT_EQ(shot.getPixel(250, 50), margin) << "right of the view";
    EXPECT_EQ(shot.getPixel(100, 200), margin) << "below the view";
    EXPECT_EQ(shot.getPixel(100, 50), sf::Color::Red) << "inside the view";
    game.spriteManager = nullptr;
}

// ---- A frame with the game's own images ----

TEST_F(FrameOverlays, IslandLandBaseShowsOverTheSea) {
    setScaleFactor(2);
    loadGameImages();
    SpriteRecord* sheet = game.spriteManager->getSprite(1, SPRITES_MAP); // data/map/mergedtiles.png
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->texture, nullptr);
    const sf::Image sheetPixels = sheet->texture->copyToImage();

    loadedSector(0, 0);
    world->forEachLoadedTile([](SMapTile& tile) {
        tile.land = 0;
        tile.flags = TILE_EXPLORED;
    });
    // Tile (2, 1): an even column where (x + 128 y) mod 3 is not 0, so no ground detail.
    world->getTile(2, 1)->land = 1;
    game.viewport->view = sf::IntRect(0, 0, 320, 240);
    world->update();
    // Nobody lights the tiles in this test: the covers of tiles out of sight stay off. The
    // shore pieces the lone tile's transition bits ask for would cover parts of the base
    // piece: this frame looks at the base alone.
    for (SMapTile* tile : world->visibleTiles) {
        tile->flags &= uint16_t(~TILE_HIDDEN);
        tile->transitions = 0;
    }
    canvas.clear(sf::Color::Red);
    world->draw();
    canvas.display();
    const sf::Image shot = canvas.getTexture().copyToImage();

    int matching = 0, differentOnWater = 0, compared = 0;
    for (int j = 0; j < 32; j += 3)
        for (int i = 0; i < 32; i += 3) {
            const sf::Color texel = sheetPixels.getPixel(unsigned(i), unsigned(96 + j));
            if (texel.a != 255) continue;
            ++compared;
            // Land tile at screen (128, 64); the water tile beside it at (192, 64).
            matching += shot.getPixel(unsigned(128 + 2 * i), unsigned(64 + 2 * j)) == texel ? 1 : 0;
            differentOnWater += shot.getPixel(unsigned(192 + 2 * i), unsigned(64 + 2 * j)) == texel ? 0 : 1;
        }
    ASSERT_GT(compared, 50);
    EXPECT_EQ(matching, compared) << "the land base piece (0, 96, 32, 32) at the tile's corner";
    EXPECT_GT(differentOnWater, compared / 4) << "the water beside it shows the sea";
    EXPECT_NE(shot.getPixel(300, 20), sf::Color::Red) << "the sea fills the view";
    // Sprites of one image, or of images on one page of the atlas, go out together: the sea's
    // fill, its shadows and highlights, the land bases (their ground colour, then the boxes
    // of their other colours) and the target arrow, whatever the number of tiles in view; with
    // land everywhere no wave would show, and none is drawn.
    EXPECT_EQ(world->frameDrawCalls, 5u);
    world->forEachLoadedTile([](SMapTile& tile) { tile.land = 1; });
    world->draw();
    EXPECT_EQ(world->frameDrawCalls, 4u);
}

// With the land's opaque base over its squares the sea draws its water only around them; the
// frame is the same pixel for pixel, in summer and winter, at scales 1 and 2, with the view
// between tiles.
TEST_F(FrameOverlays, TheSeaSparesTheLandWithoutChangingThePicture) {
    struct Case {
        int scale, season;
        sf::IntRect view;
    };
    const Case cases[] = {{2, 1, {100, 70, 320, 240}}, {1, 1, {37, 23, 320, 240}}, {2, 3, {-40, 13, 320, 240}}};
    for (const Case& c : cases) {
        setScaleFactor(c.scale);
        loadGameImages();
        ASSERT_TRUE(world->landBaseOpaque()) << "the game's land base is opaque at scale " << c.scale;
        world->clearSectors();
        loadedSector(0, 0);
        unsigned seed = 3;
        world->forEachLoadedTile([&](SMapTile& tile) {
            seed = seed * 1103515245u + 12345u;
            tile.land = (seed >> 16) % 3 ? 1 : 0;
            tile.height = 1;
            tile.flags = TILE_EXPLORED;
        });
        viewInSeason(c.season, c.view);
        world->seaSparesLand = false;
        const sf::Image whole = frame();
        world->seaSparesLand = true;
        const sf::Image spared = frame();
        EXPECT_EQ(differingPixels(whole, spared), 0) << "scale " << c.scale << " season " << c.season;
    }
    world->seaSparesLand = true;
}

// The land's bases drawn first in one call, with the ground detail painted into them and the
// other land pieces cut where a later base covered them, leave the frame the same pixel for
// pixel as the land drawn tile by tile: over shores, cliffs, corners, plants and decorations,
// in summer and winter, at scales 1, 2 and 3, with the view between tiles and past the world's
// edge.
TEST_F(FrameOverlays, LandBasesDrawnFirstLeaveThePictureAsItWas) {
    struct Case {
        int scale, season;
        sf::IntRect view;
    };
    const Case cases[] = {{2, 1, {100, 70, 320, 240}}, {1, 1, {37, 23, 320, 240}}, {2, 3, {-40, 13, 320, 240}},
                          {3, 1, {301, 205, 320, 240}}, {1, 3, {1000, 900, 320, 240}}};
    for (const Case& c : cases) {
        setScaleFactor(c.scale);
        loadGameImages();
        world->clearSectors();
        loadedSector(0, 0);
        unsigned seed = 7;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % 12;
        };
        world->forEachLoadedTile([&](SMapTile& tile) {
            tile.land = next() % 3 ? 1 : 0;
            tile.height = next() % 4 ? 1 : 2;
            tile.flags = TILE_EXPLORED;
            const unsigned feature = next();
            tile.features = feature == 0 ? FEATURE_DECORATION_A
                            : feature == 1 ? FEATURE_DECORATION_B
                            : feature == 2 ? FEATURE_HEALING_HERBS
                            : feature == 3 ? FEATURE_SPICES
                                           : 0;
            tile.yields[0].amount = next() % 2 ? 1.0f : 0.0f;
        });
        viewInSeason(c.season, c.view);
        world->landBasesFirst = false;
        const sf::Image byTile = frame();
        const uint32_t callsByTile = world->frameDrawCalls;
        world->landBasesFirst = true;
        const sf::Image basesFirst = frame();
        EXPECT_EQ(differingPixels(byTile, basesFirst), 0)
            << "scale " << c.scale << " season " << c.season << " view " << c.view.left;
        // The ground's fill and the boxes of its other colours: at most two calls more.
        EXPECT_LE(world->frameDrawCalls, callsByTile + 2) << "scale " << c.scale;
    }
    world->landBasesFirst = true;
}

// The water's rectangles cover the screen once, outside the covered tiles' squares.
TEST(SeaWaterRects, CoverTheScreenOnceOutsideTheCoveredSquares) {
    struct Case {
        const char* name;
        sf::Vector2i size;
        int scale;
        sf::Vector2i origin;
        std::vector<sf::Vector2i> covered;
        size_t mostRects;
    };
    const Case cases[] = {
        {"nothing covered", {200, 100}, 1, {-7, -5}, {}, 1},
        {"everything covered", {64, 64}, 1, {0, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0},
        {"a hole between tiles", {100, 90}, 1, {-16, -16}, {{1, 1}}, 4},
        {"a column of land, scale 2", {300, 200}, 2, {-20, -70}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}, 3},
        {"left of and above the world", {120, 120}, 1, {40, 40}, {{0, 0}, {-1, -1}}, 6},
        {"tiles off the screen", {50, 50}, 1, {0, 0}, {{5, 5}, {-3, 0}}, 1},
    };
    for (const Case& c : cases) {
        const std::vector<sf::IntRect> rects = WorldInstance::seaWaterRects(c.size, c.scale, c.origin, c.covered);
        EXPECT_LE(rects.size(), c.mostRects) << c.name;
        std::vector<int> hits(size_t(c.size.x * c.size.y), 0);
        for (const sf::IntRect& r : rects)
            for (int y = r.top; y < r.top + r.height; ++y)
                for (int x = r.left; x < r.left + r.width; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < c.size.x && y < c.size.y) << c.name;
                    ++hits[size_t(y * c.size.x + x)];
                }
        const int cell = 32 * c.scale;
        for (int y = 0; y < c.size.y; ++y)
            for (int x = 0; x < c.size.x; ++x) {
                const int tx = (x - c.origin.x) >= 0 ? (x - c.origin.x) / cell : -((c.origin.x - x + cell - 1) / cell);
                const int ty = (y - c.origin.y) >= 0 ? (y - c.origin.y) / cell : -((c.origin.y - y + cell - 1) / cell);
                const bool land = std::find(c.covered.begin(), c.covered.end(), sf::Vector2i(tx, ty)) != c.covered.end();
                ASSERT_EQ(hits[size_t(y * c.size.x + x)], land ? 0 : 1) << c.name << " at " << x << ", " << y;
            }
    }
}

} // namespace
