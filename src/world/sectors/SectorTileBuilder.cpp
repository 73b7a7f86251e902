#include "world/sectors/SectorTileBuilder.h"

#include <cstdio>
#include <filesystem>

#include "core/Helpers.h"
#include "core/random/Sfmt19937.h"
#include "core/random/ThreadRandom.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/items/Inventory.h"
#include "map/objects/Temple.h"
#include "map/objects/Village.h"

namespace game {

namespace {

constexpr int kTiles = Map::kSectorTiles;

// The herb kinds of the yields the builder fills.
constexpr uint16_t kHerbHealing = 2;
constexpr uint16_t kHerbSpices = 1;

// Pixel codes of the green channel.
constexpr int kGreenTreeLast = 16;
constexpr int kGreenAnimalFirst = 200;
constexpr int kGreenAnimalLast = 204;
constexpr int kGreenLightShaft = 230;
constexpr int kGreenTempleFirst = 240;
constexpr int kGreenTempleLast = 253;
constexpr int kGreenVillageFirst = 254;
constexpr int kBlueEyeFirst = 128;
constexpr int kBlueEyeLast = 131;

constexpr int kSpeciesBear = 0;

// An unbiased integer in 0 ... n - 1: values at or above the largest multiple of
// floor(2^32 / n) are drawn again, so every result is equally likely.
uint32_t drawUniform(Sfmt19937& generator, uint32_t n) {
    const uint32_t step = static_cast<uint32_t>((uint64_t{1} << 32) / n);
    const uint64_t bound = uint64_t{n} * step;
    for (;;) {
        const uint32_t value = generator.next();
        if (value < bound) return value / step;
    }
}

uint32_t drawTopTwoBits(Sfmt19937& generator) { return generator.next() >> 30; }

void placeAtCentre(MapObject* object, int x, int y) {
    object->setPosition(static_cast<float>(x * 32 + 16), static_cast<float>(y * 32 + 16));
}

void setYield(SMapTile& tile, uint16_t itemType, uint16_t parameter, float amount, uint8_t flags) {
    ResourceYield& yield = tile.yields[0];
    yield.itemType = itemType;
    yield.parameter = parameter;
    yield.amount = amount;
    yield.flags = flags;
    yield.available = 1;
}

// Rocks, bushes, decoration and herbs of a plain land tile. (lx, ly) is the tile's place in
// the sector: the radius searches look at this sector's tiles built so far. Returns the rock
// or bush to stand on the tile, or null.
MapObject* buildGroundDetail(SMapTile& tile, Map& map, int lx, int ly, bool tutorial) {
    Sfmt19937 generator(static_cast<uint32_t>(tile.x) * static_cast<uint32_t>(tile.y));
    const uint32_t a = drawUniform(generator, 11);
    if (a != 7) {
        const uint32_t b = drawUniform(generator, 25);
        const float cornerX = static_cast<float>(lx * 32);
        const float cornerY = static_cast<float>(ly * 32);
        if (!tutorial) {
            if (b == 13 && !map.findObjectInRadius(cornerX, cornerY, OBJECT_ROCK, 3))
                return map.createObject(OBJECT_ROCK, LAYER_SURFACE);
            if ((b == 9 || b == 10) && !map.findObjectInRadius(cornerX, cornerY, OBJECT_BUSH, 4))
                return map.createObject(OBJECT_BUSH, LAYER_SURFACE);
        }
        const uint32_t c = drawUniform(generator, 19);
        if (c == 6) tile.features |= FEATURE_DECORATION_A;
        if (c == 13) tile.features |= FEATURE_DECORATION_B;
        return nullptr;
    }
    const uint32_t d = drawUniform(generator, 23);
    if (d >= 10) {
        tile.features |= FEATURE_HEALING_HERBS;
        setYield(tile, ITEM_TYPE_HERBS, kHerbHealing, static_cast<float>(drawUniform(generator, 3) + 4), 0);
    } else if (!tutorial) {
        tile.features |= FEATURE_SPICES;
        setYield(tile, ITEM_TYPE_HERBS, kHerbSpices, static_cast<float>(drawTopTwoBits(generator) + 5), 0);
    }
    return nullptr;
}

// Puddles, glow mushrooms, light shafts, stalagmites and mossy rocks beneath a cave-floor tile.
void buildCaveLevel(SMapTile& tile, Map& map, SectorBuildResult& result) {
    Sfmt19937 generator(static_cast<uint32_t>(tile.x) * static_cast<uint32_t>(tile.y));
    const uint32_t e = drawUniform(generator, 11);
    const uint32_t f = drawUniform(generator, 15);
    if (e > 4 && f == 5) {
        tile.features |= FEATURE_CAVE_WATER;
    } else if (e % 2 == 0 && f == 10) {
        // The amount is not part of what makes a sector repeat.
        setYield(tile, ITEM_TYPE_GLOW_MUSHROOM, 0, static_cast<float>(threadRand() % 3 + 1), 0x01);
    }

    MapObject* object = nullptr;
    if (tile.flags & TILE_LIGHT_SHAFT)
        object = map.createObject(OBJECT_LIGHT_SHAFT, LAYER_CAVE);
    else if (tile.flags & TILE_SMALL_LIGHT_SHAFT)
        object = map.createObject(OBJECT_SMALL_LIGHT_SHAFT, LAYER_CAVE);
    if (!object && (e == 3 || e == 10)) {
        object = map.createObject(OBJECT_STALAGMITE, LAYER_CAVE);
        tile.flags |= TILE_CAVE_OBSTACLE;
    }
    if (object) {
        placeAtCentre(object, tile.x, tile.y);
        tile.setObject(LAYER_CAVE, object);
        return;
    }
    if (e <= 4) {
        // Hangs from the northern wall, so it sits in the upper half of the tile.
        object = map.createObject(OBJECT_MOSSY_ROCK, LAYER_CAVE);
        object->setPosition(static_cast<float>(tile.x * 32 + 16), static_cast<float>(tile.y * 32 + 8));
        tile.setObject(LAYER_CAVE, object);
        result.pendingObjects.push_back(object);
    }
}

// The land part of one tile: height, cave flags, ramp, and the object or detail its green
// channel calls for.
void buildLand(SMapTile& tile, Map& map, int lx, int ly, const uint8_t* pixel, uint32_t r14, uint32_t r11,
               const SectorBuildParams& params, SectorBuildResult& result) {
    const int r = pixel[0];
    const int g = pixel[1];
    const int b = pixel[2];
    if (r < 128) {
        tile.height = static_cast<uint8_t>(r / 4);
    } else {
        tile.height = static_cast<uint8_t>((r - 128) / 4);
        if (g == kGreenLightShaft && b == 0)
            tile.flags = TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT;
        else if (r14 == 9)
            tile.flags = TILE_CAVE_FLOOR | TILE_SMALL_LIGHT_SHAFT;
        else
            tile.flags = TILE_CAVE_FLOOR;
    }

    switch (r11) {
    case 1: tile.features |= FEATURE_RAMP_EAST; break;
    case 4: tile.features |= FEATURE_RAMP_WEST; break;
    case 8: tile.features |= FEATURE_RAMP_SOUTH; break;
    case 10: tile.features |= FEATURE_RAMP_NORTH; break;
    default: break;
    }

    MapObject* object = nullptr;
    if (g >= 1 && g <= kGreenTreeLast) {
        const int size = params.tutorial ? threadRand() % 15 + 1 : g;
        object = map.createTree(size);
        tile.flags |= TILE_OBSTACLE;
    } else if (g >= kGreenTempleFirst && g <= kGreenTempleLast && b == 0) {
        object = map.createTemple(g - kGreenTempleFirst);
        tile.flags |= TILE_OBSTACLE;
    } else if (g == kGreenTempleFirst && b >= kBlueEyeFirst && b <= kBlueEyeLast) {
        object = map.createObject(OBJECT_GUARDIAN_EYE, LAYER_SURFACE);
        object->stateWords[stateword::kEyeDirection] = b - kBlueEyeFirst;
    } else if (g >= kGreenTempleFirst && g <= kGreenTempleLast) {
        // A temple code with a blue value of no meaning: nothing stands here.
    } else if (g >= kGreenVillageFirst) {
        object = map.createVillage(g - kGreenVillageFirst);
        tile.flags |= TILE_OBSTACLE;
    } else if (g >= kGreenAnimalFirst && g <= kGreenAnimalLast) {
        const int species = g - kGreenAnimalFirst;
        if (!(species == kSpeciesBear && params.season == kSeasonWinter))
            result.animals.push_back({species, tile.x, tile.y});
    } else if (!(tile.flags & (TILE_LIGHT_SHAFT | TILE_SMALL_LIGHT_SHAFT))) {
        object = buildGroundDetail(tile, map, lx, ly, params.tutorial);
    }
    if (object) {
        placeAtCentre(object, tile.x, tile.y);
        tile.setObject(LAYER_SURFACE, object);
    }
}

bool buildableImage(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    return (size.x == kSectorImageWidth || size.x == kTutorialImageWidth) && size.y >= kSectorImageHeight;
}

// Whether the bytes begin with a PNG signature and an image header of the given size.
bool pngHeaderHasSize(const std::vector<char>& bytes, uint32_t width, uint32_t height) {
    uint32_t w = 0, h = 0;
    return game::readPngSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h) &&
           w == width && h == height;
}

} // namespace

namespace {

// The source image the builder reads: the given one, or open water when it cannot be built.
const sf::Image& builderSource(const sf::Image& image, const SectorBuildParams& params, sf::Image& water) {
    if (buildableImage(image)) return image;
    std::printf("(Sector) image of sector (%d, %d) is %ux%u; building open water\n", params.sectorX,
                params.sectorY, image.getSize().x, image.getSize().y);
    fillOpenWater(water, false);
    return water;
}

// Walks the sector's pixels in order with the sector's generator, drawing for every pixel so
// that each tile sees the same draws whichever tiles are built, and calls
// visit(px, py, pixel, r14, r11).
template <class Visit>
void forEachSectorPixel(const sf::Image& source, const SectorBuildParams& params, Visit&& visit) {
    const uint8_t* pixels = source.getPixelsPtr();
    const size_t rowBytes = static_cast<size_t>(source.getSize().x) * 4;
    // The world index of the sector's first tile; wrapping past 2^32 is part of the seed.
    const uint32_t seed = (params.worldWidth * static_cast<uint32_t>(params.sectorY) +
                           static_cast<uint32_t>(params.sectorX)) * static_cast<uint32_t>(kTiles);
    Sfmt19937 sectorGenerator(seed);
    for (int py = 0; py < kTiles; ++py)
        for (int px = 0; px < kTiles; ++px) {
            const uint8_t* pixel = pixels + static_cast<size_t>(py) * rowBytes + static_cast<size_t>(px) * 4;
            const uint32_t r14 = drawUniform(sectorGenerator, 14);
            const uint32_t r11 = drawUniform(sectorGenerator, 11);
            visit(px, py, pixel, r14, r11);
        }
}

// The fresh tile of one pixel, as if no record stood for it (R bit 0 is ignored).
SMapTile* buildPixelTile(Map& map, int px, int py, const uint8_t* pixel, uint32_t r14, uint32_t r11,
                         const SectorBuildParams& params, SectorBuildResult& result) {
    uint8_t own[4] = {static_cast<uint8_t>(pixel[0] & ~1), pixel[1], pixel[2], pixel[3]};
    const int r = own[0];
    const int g = own[1];
    const int b = own[2];
    const bool water = r == 0 || (r == 128 && g == b && (g == 0 || g == 128));

    SMapTile* tile = new SMapTile();
    tile->land = water ? 0 : 1;
    tile->x = static_cast<uint16_t>(params.sectorX * kTiles + px);
    tile->y = static_cast<uint16_t>(params.sectorY * kTiles + py);
    if (water) {
        if (r >= 128) tile->flags = TILE_CAVE_FLOOR;
    } else {
        buildLand(*tile, map, px, py, own, r14, r11, params, result);
    }
    if (tile->flags & TILE_CAVE_FLOOR) buildCaveLevel(*tile, map, result);
    return tile;
}

} // namespace

SectorBuildResult buildSectorTiles(const sf::Image& image, const SectorBuildParams& params, Map& map) {
    SectorBuildResult result;
    sf::Image water;
    const sf::Image& source = builderSource(image, params, water);

    for (SMapTile* tile : map.tiles) delete tile;
    map.tiles.clear();
    map.tiles.reserve(static_cast<size_t>(kTiles) * kTiles);
    map.width = kTiles;
    map.height = kTiles;
    map.sectorX = params.sectorX;
    map.sectorY = params.sectorY;

    forEachSectorPixel(source, params, [&](int px, int py, const uint8_t* pixel, uint32_t r14, uint32_t r11) {
        // A stored record replaces this tile.
        if (pixel[0] & 1) {
            map.tiles.push_back(nullptr);
            return;
        }
        map.tiles.push_back(buildPixelTile(map, px, py, pixel, r14, r11, params, result));
    });
    return result;
}

int rebuildMissingTiles(const sf::Image& image, const SectorBuildParams& params, Map& map,
                        SectorBuildResult& result) {
    const size_t gridTiles = static_cast<size_t>(kTiles) * kTiles;
    if (map.tiles.size() != gridTiles) return 0;
    sf::Image water;
    const sf::Image& source = builderSource(image, params, water);
    int rebuilt = 0;
    forEachSectorPixel(source, params, [&](int px, int py, const uint8_t* pixel, uint32_t r14, uint32_t r11) {
        SMapTile*& slot = map.tiles[static_cast<size_t>(py) * kTiles + static_cast<size_t>(px)];
        if (slot) return;
        slot = buildPixelTile(map, px, py, pixel, r14, r11, params, result);
        ++rebuilt;
    });
    return rebuilt;
}

void fillOpenWater(sf::Image& image, bool tutorial) {
    image.create(tutorial ? kTutorialImageWidth : kSectorImageWidth, kSectorImageHeight, sf::Color(0, 0, 0, 128));
}

namespace {

// The whole file at `path`, read without exceptions; false when it is missing, a folder, or a
// read fails.
bool readWholeFile(const std::string& path, std::vector<char>& bytes) {
    std::error_code error;
    // A folder opens for reading and then fails every read.
    if (std::filesystem::is_directory(path, error)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    char block[1 << 16];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, file);
        bytes.insert(bytes.end(), block, block + got);
        if (got < sizeof block) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
}

} // namespace

bool readSectorImage(const std::string& path, bool tutorial, sf::Image& image) {
    const uint32_t width = tutorial ? kTutorialImageWidth : kSectorImageWidth;
    std::vector<char> bytes;
    if (!readWholeFile(path, bytes)) {
        std::printf("(Sector) no readable image %s; building open water\n", path.c_str());
        fillOpenWater(image, tutorial);
        return false;
    }
    if (!pngHeaderHasSize(bytes, width, kSectorImageHeight)) {
        std::printf("(Sector) image %s is not a %ux%d PNG; building open water\n", path.c_str(), width,
                    kSectorImageHeight);
        fillOpenWater(image, tutorial);
        return false;
    }
    if (!image.loadFromMemory(bytes.data(), bytes.size()) || image.getSize() != sf::Vector2u(width, kSectorImageHeight)) {
        std::printf("(Sector) image %s could not be decoded; building open water\n", path.c_str());
        fillOpenWater(image, tutorial);
        return false;
    }
    return true;
}

} // namespace game
