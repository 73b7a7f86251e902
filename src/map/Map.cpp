/*
 * Builds the objects of a sector from tables of looks and yields, and answers questions about its
 * tiles. The factories set up an object completely but put it on no tile, and they use only
 * sprites the manager already has. Each frame the camera's pixel rectangle is cut down to a window
 * of local tiles, whose rows then go to the world one by one. Both radius searches walk one shared
 * table of ray directions and read tiles through the clamping lookup.
 */
#include "map/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/random/ThreadRandom.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/view/Viewport.h"
#include "map/view/VisibleRow.h"
#include "map/objects/Temple.h"
#include "map/objects/Village.h"

namespace game {

namespace {

// Item types the factories put into yield slots.
constexpr uint16_t kItemWood = 35;
constexpr uint16_t kItemBark = 39;
constexpr uint16_t kItemBerries = 40;
constexpr uint16_t kItemCaveMoss = 44;

// The stock goes into a state word of the tree, while wood and bark become the amounts of yield
// slots 0 and 1.
struct TreeClass {
    int sprite; // position in SPRITES_MAP
    int32_t stock;
    float wood;
    float bark;
    int8_t drawOffsetY;
};

// Size classes 1-16 in order.
constexpr TreeClass kTreeClasses[Map::kTreeSizes] = {
    {MAP_IMAGE_TREE_SINGLE, 1, 20, 4, 18},
    {MAP_IMAGE_TREE_MULTIPLE_1, 2, 40, 8, 18},
    {MAP_IMAGE_TREE_MULTIPLE_2, 2, 40, 8, 18},
    {MAP_IMAGE_TREE_5, 3, 60, 12, 18},
    {MAP_IMAGE_PINETREES_1, 2, 40, 8, 20},
    {MAP_IMAGE_PINETREES_1 + 1, 3, 60, 12, 20},
    {MAP_IMAGE_PINETREES_1 + 2, 3, 80, 16, 20},
    {MAP_IMAGE_FIRTREES_1, 2, 60, 8, 18},
    {MAP_IMAGE_FIRTREES_1 + 1, 3, 80, 10, 24},
    {MAP_IMAGE_FIRTREES_1 + 2, 4, 100, 12, 24},
    {MAP_IMAGE_MIXEDTREES_1, 3, 60, 12, 18},
    {MAP_IMAGE_MIXEDTREES_1 + 1, 2, 50, 10, 18},
    {MAP_IMAGE_MIXEDTREES_1 + 2, 2, 50, 10, 18},
    {MAP_IMAGE_MIXEDTREES_1 + 3, 2, 50, 10, 18},
    {MAP_IMAGE_MIXEDTREES_1 + 4, 2, 50, 4, 18},
    {MAP_IMAGE_PINETREE_SINGLE, 1, 20, 0, 18},
};

struct PlainObjectLook {
    int sprite; // position in SPRITES_MAP, -1 for none
    int8_t sortOffsetY;
    int8_t drawOffsetY;
};

// A kind without a case, the bush among them, gets sprite -1, which ends as a null picture;
// createObject fills in the bush's look afterwards.
PlainObjectLook plainObjectLook(int kind) {
    switch (kind) {
    case OBJECT_ROCK: return {MAP_IMAGE_STONE_GRASS, 6, 0};
    case OBJECT_WATER_ROCK: return {MAP_IMAGE_STONE_WATER, 0, 0};
    case OBJECT_GUARDIAN_EYE: return {MAP_IMAGE_GUARDIAN_EYE, 0, 6};
    case OBJECT_STALAGMITE: return {MAP_IMAGE_STALAGMITE, 12, -11};
    case OBJECT_LIGHT_SHAFT: return {MAP_IMAGE_LIGHT_SHAFT, -30, 32};
    case OBJECT_SMALL_LIGHT_SHAFT: return {MAP_IMAGE_SMALL_LIGHT_SHAFT, -30, 32};
    case OBJECT_MOSSY_ROCK: return {MAP_IMAGE_MOSS_ROCK, 0, -13};
    default: return {-1, 0, 0};
    }
}

// The sprite manager's existing record; nothing is loaded or made here, so the factories may
// run on a loader thread.
SpriteRecord* existingSprite(MapHosts* game, int index, int group) {
    if (!game || !game->sprites() || index < 0) return nullptr;
    return game->sprites()->getSprite(index, group);
}

// One ray every 4 degrees, as sine and cosine.
struct RayDirections {
    float sine[90];
    float cosine[90];
    RayDirections() {
        for (int i = 0; i < 90; ++i) {
            const float radians = static_cast<float>(i * 4) * 0.0174532925f;
            sine[i] = std::sin(radians);
            cosine[i] = std::cos(radians);
        }
    }
};

// Filled on the first call and shared by both searches; C++ initialises a local static once even
// when several threads arrive together.
const RayDirections& rayDirections() {
    static const RayDirections directions;
    return directions;
}

} // namespace

Map::Map(MapHosts* game) : game(game), random(timeSeed()) {}

Map::~Map() { clear(); }

// A coordinate outside gives the nearest edge tile, not null: in a 128 x 128 map (-3, 200) becomes
// (0, 127), index 127 * 128 = 16256. The inner max keeps the upper bound at 0 for an empty map,
// because std::clamp needs bounds in order.
SMapTile* Map::getTile(int x, int y) const {
    x = std::clamp(x, 0, std::max(0, static_cast<int>(width) - 1));
    y = std::clamp(y, 0, std::max(0, static_cast<int>(height) - 1));
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * width;
    return index < tiles.size() ? tiles[index] : nullptr;
}

bool Map::visibleWindow(ViewWindow& window) const {
    MapSurroundings* world = game ? game->surroundings() : nullptr;
    if (!game || !game->mapViewport() || !world) return false;
    const Viewport& view = *game->mapViewport();
    // At least 1, since the scale divides every view measure below.
    const int scale = std::max(1, scaleFactor());
    // Pixels over scale over 32 give world tiles. With scale 2, left 6400 and width 1280, column0
    // is 99 and columns is 20, so sector 0 gets columns 99 to 121, while sector 1, starting at
    // 128, lies past 99 + 20 + 3 and is rejected.
    const int column0 = std::max(0, view.view.left / scale / 32 - 1);
    const int row0 = std::max(0, view.view.top / scale / 32 - 1);
    const int columns = view.view.width / scale / 32;
    const int rows = view.view.height / scale / 32;
    const int firstColumn = kSectorTiles * sectorX;
    const int firstRow = kSectorTiles * sectorY;
    if (firstColumn > column0 + columns + 3 || firstRow > row0 + rows + 3 ||
        column0 >= firstColumn + kSectorTiles || row0 >= firstRow + kSectorTiles)
        return false;
    // From world to local columns: the start is negative when the view begins left of this sector,
    // hence the limit at 0.
    window.xFrom = std::max(0, column0 - firstColumn);
    window.xTo = std::min(kSectorTiles, column0 - firstColumn + columns + 3);
    window.yFrom = std::max(0, row0 - firstRow);
    window.yTo = std::min(kSectorTiles, row0 - firstRow + rows + 3);
    window.layer = world->currentLevel() == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE;
    return true;
}

void Map::updateVisibleTiles() {
    ViewWindow window;
    // Success also proves that the game and its surroundings exist, which the handover
    // dereferences without a check of its own.
    if (!visibleWindow(window)) return;
    // Each tile and object goes to the world one at a time, through its interface.
    struct Handover {
        MapSurroundings& world;
        void tile(SMapTile* tile, size_t) { world.addVisibleTile(tile); }
        void count(ViewCounter counter) { world.countInView(counter); }
        void object(MapObject* object, size_t) { world.addToDrawList(object); }
    } handover{*game->surroundings()};
    for (int y = window.yFrom; y < window.yTo; ++y) passVisibleRow(*this, y, window.xFrom, window.xTo, window.layer, handover);
}

Village* Map::createVillage(int index) {
    Village* village = new Village();
    village->sprites[0] = existingSprite(game, OBJECT_IMAGE_VILLAGE_FIRST + index, SPRITES_OBJECTS);
    village->game = game;
    village->drawOffsetY = -6;
    village->sortOffsetY = -8;
    village->stateWords[stateword::kSightType] = index;
    village->layer = LAYER_SURFACE;
    // Called after the layer is assigned, so that the object finds its new layer in place; the
    // other factories keep this order.
    village->layerChanged();
    return village;
}

Temple* Map::createTemple(int index) {
    Temple* temple = new Temple();
    temple->sprites[0] = existingSprite(game, OBJECT_IMAGE_TEMPLE_FIRST + index, SPRITES_OBJECTS);
    temple->game = game;
    temple->stateWords[stateword::kSightType] = index;
    temple->layer = LAYER_SURFACE;
    temple->layerChanged();
    if (index == 0 || index == 1) {
        temple->drawOffsetY = 42;
        temple->sortOffsetY = -28;
    }
    return temple;
}

// Size 4, for example, reads row 3: stock 3, 60 wood and 12 bark. The range check must come before
// the table is indexed.
MapObject* Map::createTree(int size) {
    if (size < 1 || size > kTreeSizes) {
        std::printf("(Map) no tree of size %d\n", size);
        return nullptr;
    }
    const TreeClass& tree = kTreeClasses[size - 1];
    MapObject* object = new MapObject(existingSprite(game, tree.sprite, SPRITES_MAP), OBJECT_TREE);
    object->game = game;
    object->sortOffsetY = -10;
    object->drawOffsetY = tree.drawOffsetY;
    object->stateWords[stateword::kTreeStock] = tree.stock;
    object->stateWords[stateword::kTreeSize] = size;
    object->yields[0].itemType = kItemWood;
    object->yields[0].amount = tree.wood;
    object->yields[1].itemType = kItemBark;
    object->yields[1].amount = tree.bark;
    object->layer = LAYER_SURFACE;
    object->layerChanged();
    return object;
}

MapObject* Map::createObject(int kind, int layer) {
    // Drawn before the kind is looked at, so the generator advances for every object, though only
    // a bush uses the value.
    const int variant = static_cast<int>(random() & 1u);
    PlainObjectLook look = plainObjectLook(kind);
    if (kind == OBJECT_BUSH) {
        look.sprite = variant ? MAP_IMAGE_BUSH_2 : MAP_IMAGE_BUSH_1;
        look.sortOffsetY = -5;
        // One of 10, 12, 14 or 16.
        look.drawOffsetY = static_cast<int8_t>(10 + 2 * static_cast<int>(random() & 3u));
    }
    MapObject* object =
        new MapObject(existingSprite(game, look.sprite, SPRITES_MAP), static_cast<uint8_t>(kind));
    object->game = game;
    object->sortOffsetY = look.sortOffsetY;
    object->drawOffsetY = look.drawOffsetY;
    object->layer = static_cast<uint8_t>(layer);
    object->layerChanged();
    if (kind == OBJECT_BUSH) {
        object->yields[0].itemType = kItemBerries;
        // The first bush picture carries 15 to 20 berries, the second 10 to 15.
        object->yields[0].amount = static_cast<float>(threadRand() % 6 + 15 - 5 * variant);
        object->yields[0].available = 1;
    } else if (kind == OBJECT_MOSSY_ROCK) {
        object->yields[0].itemType = kItemCaveMoss;
        object->yields[0].amount = static_cast<float>(threadRand() % 7 + 9);
        object->yields[0].available = 1;
    }
    return object;
}

// Ray 0 runs along +y, as sine goes with x and cosine with y. Step 0 tests the tile under the
// point itself, and the first match ends the search.
bool Map::findObjectInRadius(float px, float py, int kind, int radius) const {
    const RayDirections& rays = rayDirections();
    for (int ray = 0; ray < 90; ++ray) {
        for (int i = 0; i <= radius; ++i) {
            const float step = 32.0f * static_cast<float>(i);
            const int tx = static_cast<int>((px + step * rays.sine[ray]) / 32.0f);
            const int ty = static_cast<int>((py + step * rays.cosine[ray]) / 32.0f);
            const SMapTile* tile = getTile(tx, ty);
            if (tile && tile->objects[LAYER_SURFACE] && tile->objects[LAYER_SURFACE]->kind == kind) return true;
        }
    }
    return false;
}

// Fractions are cut off when a point becomes a tile: from (10, 10), ray 5 at 20 degrees reaches
// (11.03, 12.82) on its third step and tests tile (11, 12).
bool Map::findLandInRadius(int tx, int ty, int land, int radius) const {
    const RayDirections& rays = rayDirections();
    for (int ray = 0; ray < 90; ++ray) {
        for (int i = 0; i <= radius; ++i) {
            const int x = static_cast<int>(static_cast<float>(tx) + static_cast<float>(i) * rays.sine[ray]);
            const int y = static_cast<int>(static_cast<float>(ty) + static_cast<float>(i) * rays.cosine[ray]);
            const SMapTile* tile = getTile(x, y);
            if (tile && tile->land == land) return true;
        }
    }
    return false;
}

// The destructor runs this too, so the hosts must still be alive when a map goes. Emptying the
// list leaves no freed tile for getTile to return.
void Map::clear() {
    for (SMapTile* tile : tiles) delete tile;
    tiles.clear();
    if (MapWeather* weather = game ? game->mapWeather() : nullptr) weather->clearParticles();
}

void Map::registerFields(bool saving, int version) {
    // Without this a second call would list every field twice. The numbers below are the fields'
    // sizes in bytes.
    fieldList.clear();
    addField(&width, 2);
    addField(&height, 2);
    addField(&sectorX, 4);
    addField(&sectorY, 4);
    addField(reserved, 8);
}

} // namespace game
