// Building a sector's tiles from its image: the pixel codes, the seeded draws that make a sector
// repeat, the cave level, the animals left for the main thread, and reading the image file.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

#include "core/random/Sfmt19937.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "world/sectors/SectorTileBuilder.h"

using namespace game;

namespace {

// Result and map are kept together because the entries of result.pendingObjects point at objects
// that also stand on the map's tiles. Reading them requires the map to be alive.
struct Built {
    std::unique_ptr<Map> map;
    SectorBuildResult result;
    // Tiles lie row by row, so tile(9, 4) is index 4 * 128 + 9 = 521. The arguments are
    // sector-local, 0 to 127. Nothing checks them, and a px of 128 would give the first tile of
    // the next row.
    SMapTile* tile(int px, int py) const { return map->tiles[static_cast<size_t>(py) * 128 + px]; }
};

// Sector coordinates count whole sectors, while worldWidth counts tiles. The width matters even
// for a single sector, because it enters the seed of the sector's draws.
SectorBuildParams sectorAt(int sx, int sy, uint32_t worldWidth = 4096) {
    SectorBuildParams params;
    params.sectorX = sx;
    params.sectorY = sy;
    params.worldWidth = worldWidth;
    return params;
}

// The Map gets a null game, so these tests show that building tiles from an image needs no running
// game. The caller receives ownership of the map through Built.
Built build(const sf::Image& image, const SectorBuildParams& params) {
    Built built{std::make_unique<Map>(nullptr), {}};
    built.result = buildSectorTiles(image, params, *built.map);
    return built;
}

// The default width is that of a normal sector image. Tutorial tests must pass
// kTutorialImageWidth, because an image of the wrong width is built as open water whatever its
// colour.
sf::Image filled(sf::Color colour, unsigned width = kSectorImageWidth) {
    sf::Image image;
    image.create(width, kSectorImageHeight, colour);
    return image;
}

// The sector generator's two draws for one pixel, after the published bounds of the unbiased
// draw: values at or above the bound are drawn again.
struct PixelDraws {
    // Ranges over 0 to 13. The value 9 is the one that places a small light shaft.
    uint32_t r14;
    // Ranges over 0 to 10. rampOf turns four of these values into a ramp.
    uint32_t r11;
};

// The bound must be a multiple of n, so that value / (bound / n) splits the range into n equal
// parts and stays below n. With n = 14 and bound 4294967292 each part is 306783378 wide, so a
// value of 3000000000 gives 9. A rejected value still advances the generator, which shifts the
// draws that follow it.
uint32_t referenceUniform(Sfmt19937& generator, uint32_t n, uint32_t bound) {
    for (;;) {
        const uint32_t value = generator.next();
        if (value < bound) return value / (bound / n);
    }
}

// Replays the sequence for a whole sector, row by row, so that entry y * 128 + x belongs to that
// pixel. All 16384 pixels share one generator, so one draw too many or too few would change the
// results of the pixels after it.
std::vector<PixelDraws> referenceSectorDraws(uint32_t seed) {
    Sfmt19937 generator(seed);
    std::vector<PixelDraws> draws(128 * 128);
    for (PixelDraws& draw : draws) {
        // The draw of 14 has to come before the draw of 11. Swapping the two lines would divide
        // each raw value by the other range and no longer match the builder.
        draw.r14 = referenceUniform(generator, 14, 4294967292u);
        draw.r11 = referenceUniform(generator, 11, 4294967292u);
    }
    return draws;
}

// Returns at most one ramp bit, or 0 for the other seven of the eleven values. The result can
// therefore be compared directly with a tile's features masked by kRampBits.
uint32_t rampOf(uint32_t r11) {
    switch (r11) {
    case 1: return FEATURE_RAMP_EAST;
    case 4: return FEATURE_RAMP_WEST;
    case 8: return FEATURE_RAMP_SOUTH;
    case 10: return FEATURE_RAMP_NORTH;
    default: return 0;
    }
}

constexpr uint32_t kRampBits = FEATURE_RAMP_EAST | FEATURE_RAMP_WEST | FEATURE_RAMP_SOUTH | FEATURE_RAMP_NORTH;

// Gives -1 both for a missing tile and for an empty layer, so callers can compare tiles without
// checking for null first. A caller that must tell the two apart has to test the tile itself.
int objectKind(const SMapTile* tile, int layer) {
    return tile && tile->objects[layer] ? tile->objects[layer]->kind : -1;
}

// Everything the image and the seeds fix about a tile. The objects' own sprite variants and
// the glow mushrooms' amounts are left out: they are not meant to repeat.
void expectSameTile(const SMapTile* a, const SMapTile* b, int index) {
    // A failed ASSERT leaves this helper only, and the calling loop goes on with the next tile. It
    // stops here when just one tile is null, so the return below handles the case where both are.
    ASSERT_EQ(a == nullptr, b == nullptr) << index;
    if (!a) return;
    EXPECT_EQ(a->land, b->land) << index;
    EXPECT_EQ(a->height, b->height) << index;
    EXPECT_EQ(a->flags, b->flags) << index;
    EXPECT_EQ(a->features, b->features) << index;
    EXPECT_EQ(a->x, b->x) << index;
    EXPECT_EQ(a->y, b->y) << index;
    // The yields are copied so that the amount can be evened out without touching the tiles. For
    // item type 42 the amount is overwritten, and the comparison then covers the remaining fields
    // alone.
    ResourceYield yieldA = a->yields[0];
    ResourceYield yieldB = b->yields[0];
    if (yieldA.itemType == 42) yieldA.amount = yieldB.amount;
    EXPECT_EQ(yieldA, yieldB) << index;
    for (int layer = 0; layer < 2; ++layer) {
        // Once the kinds agree, either both layers hold an object or neither does. That is why
        // testing a's object below is enough before reading b's.
        ASSERT_EQ(objectKind(a, layer), objectKind(b, layer)) << index << " layer " << layer;
        if (!a->objects[layer]) continue;
        EXPECT_EQ(a->objects[layer]->x, b->objects[layer]->x) << index;
        EXPECT_EQ(a->objects[layer]->y, b->objects[layer]->y) << index;
        EXPECT_EQ(a->objects[layer]->stateWords[0], b->objects[layer]->stateWords[0]) << index;
    }
}

// Herbs of a kind, ready to gather, in an amount from least to most.
void expectHerbYield(const ResourceYield& yield, uint16_t kind, float least, float most) {
    // The unary plus makes a temporary of the promoted value. A byte-sized field then prints as a
    // number rather than a character, and the macro binds no reference to the field itself. Both
    // amount limits below are inclusive.
    EXPECT_EQ(+yield.itemType, 41);
    EXPECT_EQ(+yield.parameter, kind);
    EXPECT_EQ(+yield.available, 1);
    EXPECT_GE(+yield.amount, least);
    EXPECT_LE(+yield.amount, most);
}

// Land, water, cliffs, caves and every object code, spread over the sector in a fixed pattern.
sf::Image mixedImage() {
    // The pixel at (x, y) takes entry (7x + 13y + xy) % 18: (0, 0) takes entry 0, (1, 0) entry 7
    // and (0, 1) entry 13. Within a row the step is 7 + y, so neighbouring rows run through the
    // codes differently. Every red value here is even, which the test with skipped pixels relies
    // on, since it marks its pixels by setting red's lowest bit.
    const sf::Color codes[] = {
        {4, 0, 0, 255},   {8, 0, 0, 128},   {0, 0, 0, 128},     {132, 0, 0, 255}, {128, 0, 0, 255},
        {12, 3, 0, 255},  {4, 0, 0, 255},   {136, 230, 0, 255}, {4, 240, 0, 255}, {4, 240, 130, 255},
        {4, 254, 0, 255}, {4, 201, 0, 255}, {16, 0, 0, 255},    {20, 16, 0, 255}, {128, 128, 128, 255},
        {4, 0, 0, 255},   {140, 0, 0, 255}, {4, 0, 0, 255},
    };
    constexpr unsigned kCodes = sizeof(codes) / sizeof(codes[0]);
    // The pattern covers the left 128 x 128 pixels, one per tile. Any column past 127 keeps this
    // fill.
    sf::Image image = filled(sf::Color(0, 0, 0, 128));
    for (unsigned y = 0; y < 128; ++y)
        for (unsigned x = 0; x < 128; ++x) image.setPixel(x, y, codes[(x * 7 + y * 13 + x * y) % kCodes]);
    return image;
}

} // namespace

// The two builds share no map, so equal tiles must come from the image and the parameters alone.
TEST(SectorTileBuilderRepeat, TheSameImageBuiltTwiceGivesEqualTiles) {
    const sf::Image image = mixedImage();
    const Built first = build(image, sectorAt(3, 5));
    const Built second = build(image, sectorAt(3, 5));
    ASSERT_EQ(first.map->tiles.size(), 128u * 128u);
    ASSERT_EQ(second.map->tiles.size(), 128u * 128u);
    for (int i = 0; i < 128 * 128; ++i) expectSameTile(first.map->tiles[i], second.map->tiles[i], i);
    EXPECT_EQ(first.result.animals, second.result.animals);
    // The lists hold pointers into two different maps, so their sizes are compared rather than
    // their contents. The next check keeps two empty lists from passing as equal.
    EXPECT_EQ(first.result.pendingObjects.size(), second.result.pendingObjects.size());
    EXPECT_GT(first.result.pendingObjects.size(), 0u);
    EXPECT_EQ(first.map->width, 128);
    EXPECT_EQ(first.map->height, 128);
    EXPECT_EQ(first.map->sectorX, 3);
    EXPECT_EQ(first.map->sectorY, 5);
}

// The first build leaves land tiles with objects of their own. Were the second to append, the map
// would hold 32768 tiles; were it to keep old tiles or objects, the comparison with a fresh build
// would show it.
TEST(SectorTileBuilderRepeat, BuildingIntoAMapAgainReplacesItsTiles) {
    const sf::Image image = mixedImage();
    Map map(nullptr);
    buildSectorTiles(filled(sf::Color(4, 0, 0, 255)), sectorAt(3, 5), map);
    buildSectorTiles(image, sectorAt(3, 5), map);
    const Built fresh = build(image, sectorAt(3, 5));
    ASSERT_EQ(map.tiles.size(), 128u * 128u);
    for (int i = 0; i < 128 * 128; ++i) expectSameTile(map.tiles[i], fresh.map->tiles[i], i);
}

// Ramps and small light shafts come from the sector generator alone: two draws per pixel from
// a generator seeded with the world index of the sector's first tile.
TEST(SectorTileBuilderDraws, RampsAndSmallShaftsFollowTheSectorSequence) {
    struct Case {
        int sx;
        int sy;
        uint32_t worldWidth;
        // Equals (worldWidth * sy + sx) * 128. Sector (3, 2) in a world 4096 tiles wide gives
        // (8192 + 3) * 128 = 1048960, and sector (1, 1) in one 256 wide gives 257 * 128 = 32896.
        uint32_t seed;
    };
    const Case cases[] = {
        {0, 0, 4096, 0},
        {3, 2, 4096, (4096u * 2 + 3) * 128},
        {1, 1, 256, (256u + 1) * 128},
        {0, 1, 128, 16384}, // the same first tile index as column 128 of row 0
    };
    // Red 132 is 128 for the cave floor plus 4 for height 1. Land is needed because water gets no
    // ramps, and the cave floor because the small shafts stand on it. With one colour everywhere,
    // differences between these bits can come only from the draws.
    const sf::Image cliffs = filled(sf::Color(132, 0, 0, 255));
    for (const Case& c : cases) {
        const std::vector<PixelDraws> draws = referenceSectorDraws(c.seed);
        const Built built = build(cliffs, sectorAt(c.sx, c.sy, c.worldWidth));
        int smallShafts = 0;
        for (int i = 0; i < 128 * 128; ++i) {
            const SMapTile* tile = built.map->tiles[i];
            ASSERT_NE(tile, nullptr);
            // ASSERT stops at the first mismatch. If the sequence slips by one draw, the pixels
            // after it differ as well, and thousands of failures would bury the one that matters.
            ASSERT_EQ(tile->features & kRampBits, rampOf(draws[i].r11)) << "sector " << c.sx << "," << c.sy << " pixel " << i;
            const uint16_t expectedFlags = draws[i].r14 == 9 ? TILE_CAVE_FLOOR | TILE_SMALL_LIGHT_SHAFT : TILE_CAVE_FLOOR;
            // TILE_CAVE_OBSTACLE is masked out because it goes with stalagmites, which the
            // reference draws do not predict.
            ASSERT_EQ(tile->flags & ~TILE_CAVE_OBSTACLE, expectedFlags) << "pixel " << i;
            if (draws[i].r14 == 9) {
                ++smallShafts;
                EXPECT_EQ(objectKind(tile, LAYER_CAVE), OBJECT_SMALL_LIGHT_SHAFT) << "pixel " << i;
            }
        }
        // About one pixel in 14 should carry a shaft, some 1170 per sector. A count of zero would
        // mean that the object check above never ran.
        EXPECT_GT(smallShafts, 0);
    }
}

TEST(SectorTileBuilderDraws, SkippedPixelsStillDrawSoTheTilesAfterThemAreUnchanged) {
    const sf::Image built = mixedImage();
    sf::Image skipping = built;
    // Every fifth pixel carries a stored record instead.
    for (unsigned y = 0; y < 128; ++y)
        for (unsigned x = (y % 5); x < 128; x += 5) {
            sf::Color colour = skipping.getPixel(x, y);
            // A set lowest bit in red marks a stored record, for which the builder leaves a null
            // tile: 4 becomes 5, for example. The image is a copy, so the unmarked one remains for
            // the build it is compared with.
            colour.r |= 1;
            skipping.setPixel(x, y, colour);
        }
    const Built whole = build(built, sectorAt(2, 7));
    const Built holes = build(skipping, sectorAt(2, 7));
    // Skipped pixels still take up a slot in the list. Without those null entries the index y *
    // 128 + x would point at the wrong tile after the first hole.
    ASSERT_EQ(holes.map->tiles.size(), 128u * 128u);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int index = y * 128 + x;
            // Selects the same pixels as the marking loop: row 0 has holes at columns 0, 5, 10 and
            // so on, and row 3 at 3, 8, 13, since (8 - 3) % 5 is 0.
            if ((x - y % 5) % 5 == 0 && x >= y % 5) {
                EXPECT_EQ(holes.tile(x, y), nullptr) << index;
                continue;
            }
            // What the sector generator decides; rocks and bushes also depend on their
            // neighbours, some of which are missing here.
            const SMapTile* hole = holes.tile(x, y);
            const SMapTile* full = whole.tile(x, y);
            ASSERT_NE(hole, nullptr) << index;
            EXPECT_EQ(hole->features & kRampBits, full->features & kRampBits) << index;
            EXPECT_EQ(hole->flags, full->flags) << index;
            EXPECT_EQ(objectKind(hole, LAYER_CAVE), objectKind(full, LAYER_CAVE)) << index;
        }
}

TEST(SectorTileBuilderCodes, PixelCodesGiveTheirTileFieldsAndObjects) {
    struct Case {
        sf::Color pixel;
        uint8_t land;
        uint8_t height;
        uint16_t flags; // compared without the small shaft and stalagmite bits, which draws decide
        // -1 stands for no surface object. It is checked only where groundDetail is false, because
        // elsewhere a rock or bush may have been drawn.
        int surfaceKind;
        int stateWord0;    // of the surface object, when there is one
        bool groundDetail; // may have decoration, herbs or a rock or bush
    };
    const uint16_t obstacle = TILE_OBSTACLE;
    // In these rows red carries 128 for the cave floor, and what is left divided by 4 is the
    // height: 148 - 128 = 20 gives 5, and 2 gives 0. Green picks the surface object, and blue 128
    // to 131 turns green 240 from a temple into a guardian eye whose state word is blue - 128, so
    // 131 gives 3. Grey (128, 128, 128) comes out as water on a cave floor although its green and
    // blue are not zero.
    const Case cases[] = {
        {{0, 0, 0, 128}, 0, 0, 0, -1, 0, false},
        {{128, 0, 0, 128}, 0, 0, TILE_CAVE_FLOOR, -1, 0, false},
        {{128, 128, 128, 255}, 0, 0, TILE_CAVE_FLOOR, -1, 0, false},
        {{128, 5, 0, 255}, 1, 0, TILE_CAVE_FLOOR | TILE_OBSTACLE, OBJECT_TREE, 0, false},
        {{128, 0, 5, 255}, 1, 0, TILE_CAVE_FLOOR, -1, 0, true},
        {{2, 0, 0, 255}, 1, 0, 0, -1, 0, true},
        {{4, 0, 0, 255}, 1, 1, 0, -1, 0, true},
        {{20, 0, 0, 128}, 1, 5, 0, -1, 0, true},
        {{148, 0, 0, 255}, 1, 5, TILE_CAVE_FLOOR, -1, 0, true},
        {{140, 230, 0, 255}, 1, 3, TILE_CAVE_FLOOR | TILE_LIGHT_SHAFT, -1, 0, false},
        {{12, 230, 0, 255}, 1, 3, 0, -1, 0, true}, // the shaft tag means nothing off a cliff
        {{4, 7, 0, 255}, 1, 1, obstacle, OBJECT_TREE, 0, false},
        {{4, 16, 0, 255}, 1, 1, obstacle, OBJECT_TREE, 0, false},
        {{4, 240, 0, 255}, 1, 1, obstacle, OBJECT_TEMPLE, 0, false},
        {{4, 241, 0, 255}, 1, 1, obstacle, OBJECT_TEMPLE, 1, false},
        {{4, 240, 128, 255}, 1, 1, 0, OBJECT_GUARDIAN_EYE, 0, false},
        {{4, 240, 131, 255}, 1, 1, 0, OBJECT_GUARDIAN_EYE, 3, false},
        {{4, 240, 132, 255}, 1, 1, 0, -1, 0, false},
        {{4, 245, 9, 255}, 1, 1, 0, -1, 0, false},
        {{4, 254, 0, 255}, 1, 1, obstacle, OBJECT_VILLAGE, 0, false},
        {{4, 255, 0, 255}, 1, 1, obstacle, OBJECT_VILLAGE, 1, false},
        {{4, 201, 0, 255}, 1, 1, 0, -1, 0, false},
    };
    // Each case on its own pixel of row 40, with water between them, in sector (2, 1).
    sf::Image image = filled(sf::Color(0, 0, 0, 128));
    // The checking loop below must step through the columns in the same way, or cases and tiles no
    // longer match. The 22 cases end at column 63; with a step of 3, one row has room for 43.
    int column = 0;
    for (const Case& c : cases) {
        image.setPixel(column, 40, c.pixel);
        column += 3;
    }
    const Built built = build(image, sectorAt(2, 1));
    column = 0;
    for (const Case& c : cases) {
        const SMapTile* tile = built.tile(column, 40);
        const std::string label = "pixel (" + std::to_string(c.pixel.r) + ", " + std::to_string(c.pixel.g) + ", " +
                                  std::to_string(c.pixel.b) + ")";
        ASSERT_NE(tile, nullptr) << label;
        // Sector (2, 1) begins at tile (256, 128), and tiles store world coordinates: column 9 of
        // row 40 is tile (265, 168).
        EXPECT_EQ(tile->x, 256 + column) << label;
        EXPECT_EQ(tile->y, 128 + 40) << label;
        EXPECT_EQ(tile->land, c.land) << label;
        EXPECT_EQ(tile->height, c.height) << label;
        EXPECT_EQ(tile->flags & ~(TILE_SMALL_LIGHT_SHAFT | TILE_CAVE_OBSTACLE), c.flags) << label;
        if (!c.groundDetail) {
            EXPECT_EQ(tile->features & 0x0F, 0u) << label;
            // 41 is the item type that expectHerbYield checks for, so a tile without ground detail
            // must offer no herbs.
            EXPECT_NE(+tile->yields[0].itemType, 41) << label;
        }
        if (c.land == 0) EXPECT_EQ(tile->features & kRampBits, 0u) << label;
        if (c.surfaceKind >= 0 || !c.groundDetail) {
            EXPECT_EQ(objectKind(tile, LAYER_SURFACE), c.surfaceKind) << label;
        }
        // The kind check above is an EXPECT and does not stop the test, so the object may still be
        // missing here. Without the second condition a plain failure would become a null
        // dereference.
        if (c.surfaceKind >= 0 && tile->objects[LAYER_SURFACE]) {
            const MapObject* object = tile->objects[LAYER_SURFACE];
            // Objects are placed in pixels at the centre of their 32-pixel tile: tile column 265
            // gives 265 * 32 + 16 = 8496.
            EXPECT_EQ(object->x, tile->x * 32 + 16) << label;
            EXPECT_EQ(object->y, tile->y * 32 + 16) << label;
            // Outside the tutorial a tree takes its size straight from green, so green 7 gives
            // size 7 and green 16 gives size 16. The size has its own state word, hence the
            // separate branch.
            if (c.surfaceKind == OBJECT_TREE)
                EXPECT_EQ(object->stateWords[stateword::kTreeSize], c.pixel.g) << label;
            else
                EXPECT_EQ(object->stateWords[0], c.stateWord0) << label;
        }
        if (c.flags & TILE_LIGHT_SHAFT) EXPECT_EQ(objectKind(tile, LAYER_CAVE), OBJECT_LIGHT_SHAFT) << label;
        if (!(c.flags & TILE_CAVE_FLOOR)) EXPECT_EQ(objectKind(tile, LAYER_CAVE), -1) << label;
        column += 3;
    }
}

TEST(SectorTileBuilderCodes, AnimalsAreListedForTheMainThreadAndBearsSleepInWinter) {
    struct Case {
        int season;
        uint8_t green;
        std::vector<SectorAnimalSpawn> expected;
    };
    // Green 200 + n lists animal n at its world tile, so 204 in sector (1, 2) at pixel (9, 4)
    // gives {4, 137, 260}. Green 205 lists nothing. Winter drops animal 0 but still lists animal
    // 1, which shows that the season does not simply empty the list.
    const Case cases[] = {
        {0, 200, {{0, 128 + 9, 256 + 4}}},
        {kSeasonWinter, 200, {}},
        {kSeasonWinter, 201, {{1, 128 + 9, 256 + 4}}},
        {1, 204, {{4, 128 + 9, 256 + 4}}},
        {2, 205, {}},
    };
    for (const Case& c : cases) {
        sf::Image image = filled(sf::Color(0, 0, 0, 128));
        image.setPixel(9, 4, sf::Color(4, c.green, 0, 255));
        SectorBuildParams params = sectorAt(1, 2);
        params.season = c.season;
        const Built built = build(image, params);
        EXPECT_EQ(built.result.animals, c.expected) << "season " << c.season << " green " << int(c.green);
        // The builder must not put the animal on the tile as well, since the spawn list is where
        // it is handed over. An object here would make it exist twice once the list is carried
        // out.
        EXPECT_EQ(objectKind(built.tile(9, 4), LAYER_SURFACE) == OBJECT_ANIMAL, false);
    }
}

TEST(SectorTileBuilderGround, RocksAndBushesKeepApartAndHerbsHaveTheirYields) {
    // A sector away from the world's first row and column, so that the spacing is tested
    // within the sector being built.
    const Built built = build(filled(sf::Color(4, 0, 0, 255)), sectorAt(5, 3));
    int rocks = 0, bushes = 0, herbs = 0, spices = 0, decorations = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const SMapTile* tile = built.tile(x, y);
            const int kind = objectKind(tile, LAYER_SURFACE);
            if (kind == OBJECT_ROCK || kind == OBJECT_BUSH) {
                kind == OBJECT_ROCK ? ++rocks : ++bushes;
                EXPECT_EQ(tile->flags & TILE_OBSTACLE, 0);
                // The spacing rule is per kind: a rock may stand beside a bush but not beside
                // another rock. The neighbours to the west, north and north-west are tested, with
                // guards for the sector's own first row and column, where build has no
                // neighbouring sector to look at.
                if (x > 0) EXPECT_NE(objectKind(built.tile(x - 1, y), LAYER_SURFACE), kind) << x << "," << y;
                if (y > 0) EXPECT_NE(objectKind(built.tile(x, y - 1), LAYER_SURFACE), kind) << x << "," << y;
                if (x > 0 && y > 0) EXPECT_NE(objectKind(built.tile(x - 1, y - 1), LAYER_SURFACE), kind) << x << "," << y;
                EXPECT_EQ(tile->features & 0x0F, 0u);
            }
            if (tile->features & FEATURE_HEALING_HERBS) {
                ++herbs;
                expectHerbYield(tile->yields[0], 2, 4, 6);
            }
            if (tile->features & FEATURE_SPICES) {
                ++spices;
                expectHerbYield(tile->yields[0], 1, 5, 8);
            }
            if (tile->features & (FEATURE_DECORATION_A | FEATURE_DECORATION_B)) ++decorations;
            // Both herbs describe themselves in yields[0], so a tile with both features could
            // satisfy only one of the two yield checks above.
            EXPECT_FALSE((tile->features & FEATURE_HEALING_HERBS) && (tile->features & FEATURE_SPICES));
        }
    // Each kind has to occur at least once, or the checks inside the loop would pass without
    // having tested anything.
    EXPECT_GT(rocks, 0);
    EXPECT_GT(bushes, 0);
    EXPECT_GT(herbs, 0);
    EXPECT_GT(spices, 0);
    EXPECT_GT(decorations, 0);
}

TEST(SectorTileBuilderGround, TheTutorialHasRandomTreesAndNoRocksBushesOrSpices) {
    // The narrower image and params.tutorial belong together. With one changed and not the other
    // the size would not fit, and the sector would become open water without trees or herbs.
    sf::Image image = filled(sf::Color(4, 0, 0, 255), kTutorialImageWidth);
    for (unsigned x = 0; x < 128; x += 2) image.setPixel(x, 0, sf::Color(4, 16, 0, 255));
    SectorBuildParams params = sectorAt(0, 0);
    params.tutorial = true;
    const Built built = build(image, params);
    int herbs = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const SMapTile* tile = built.tile(x, y);
            const int kind = objectKind(tile, LAYER_SURFACE);
            // Row 0 has a tree on every even column. Green 16 would mean size 16 in a normal
            // sector, but here the size is drawn from 1 to 15, so a 16 would show that the code
            // had been taken literally. ASSERT guards the read of the tree's state word.
            if (y == 0 && x % 2 == 0) {
                ASSERT_EQ(kind, OBJECT_TREE);
                const int size = tile->objects[LAYER_SURFACE]->stateWords[stateword::kTreeSize];
                EXPECT_GE(size, 1);
                EXPECT_LE(size, 15);
                continue;
            }
            EXPECT_EQ(kind, -1) << x << "," << y;
            EXPECT_EQ(tile->features & FEATURE_SPICES, 0u);
            if (tile->features & FEATURE_HEALING_HERBS) ++herbs;
        }
    EXPECT_GT(herbs, 0);
}

TEST(SectorTileBuilderCave, CaveObjectsAndThePendingMossyRocks) {
    // Red 128 with alpha 128 gives cave floor under water, so the surface stays empty and what is
    // found must belong to the cave level.
    const Built built = build(filled(sf::Color(128, 0, 0, 128)), sectorAt(1, 1));
    std::vector<MapObject*> mossy;
    int stalagmites = 0, puddles = 0, mushrooms = 0;
    for (SMapTile* tile : built.map->tiles) {
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->land, 0);
        EXPECT_EQ(tile->flags & TILE_CAVE_FLOOR, TILE_CAVE_FLOOR);
        EXPECT_EQ(tile->objects[LAYER_SURFACE], nullptr);
        const MapObject* object = tile->objects[LAYER_CAVE];
        const int kind = objectKind(tile, LAYER_CAVE);
        // Checks both directions: a stalagmite always blocks the cave floor, and no other cave
        // object sets that bit.
        EXPECT_EQ(kind == OBJECT_STALAGMITE, (tile->flags & TILE_CAVE_OBSTACLE) != 0);
        if (kind == OBJECT_MOSSY_ROCK) {
            mossy.push_back(tile->objects[LAYER_CAVE]);
            EXPECT_EQ(object->x, tile->x * 32 + 16);
            // A mossy rock sits 8 pixels below the tile's upper edge, not at the centre as the
            // other cave objects do.
            EXPECT_EQ(object->y, tile->y * 32 + 8);
        } else if (object) {
            ++stalagmites;
            EXPECT_EQ(object->x, tile->x * 32 + 16);
            EXPECT_EQ(object->y, tile->y * 32 + 16);
        }
        if (tile->features & FEATURE_CAVE_WATER) ++puddles;
        if (tile->yields[0].itemType == 42) {
            ++mushrooms;
            EXPECT_EQ(+tile->yields[0].flags & 0x01, 0x01);
            EXPECT_EQ(+tile->yields[0].available, 1);
            EXPECT_GE(+tile->yields[0].amount, 1.0f);
            EXPECT_LE(+tile->yields[0].amount, 3.0f);
            // Mushrooms and puddles exclude each other. Only this direction needs testing, since a
            // tile with both would fail here.
            EXPECT_EQ(tile->features & FEATURE_CAVE_WATER, 0u);
        }
    }
    // Compares pointers and order: the pending list names the very objects on the tiles, row by
    // row. Every mossy rock is left pending, even though no tile here has solid rock to its north.
    // The builder does not judge that itself; the streaming tests show unsupported rocks being
    // taken off later, in allSectorsLoaded.
    EXPECT_EQ(built.result.pendingObjects, mossy);
    EXPECT_GT(mossy.size(), 0u);
    EXPECT_GT(stalagmites, 0);
    EXPECT_GT(puddles, 0);
    EXPECT_GT(mushrooms, 0);
}

TEST(SectorTileBuilderImage, AnImageOfAnotherSizeBuildsOpenWater) {
    // One image is too narrow and one too wide. Both are filled with a tree code, so a single
    // pixel read despite the wrong size would show up as land.
    const sf::Image sizes[] = {filled(sf::Color(4, 7, 0, 255), 100), filled(sf::Color(4, 7, 0, 255), 256)};
    for (const sf::Image& image : sizes) {
        // Output is captured separately for each image, so a message from the first build cannot
        // be counted for the second.
        testing::internal::CaptureStdout();
        const Built built = build(image, sectorAt(0, 0));
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testsupport::linesContaining(output, ""), 1) << output;
        ASSERT_EQ(built.map->tiles.size(), 128u * 128u);
        for (const SMapTile* tile : built.map->tiles) {
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->land, 0);
            EXPECT_EQ(tile->flags, 0);
        }
    }
}

TEST(SectorTileBuilderImage, ReadingASectorImageChecksItsSizeBeforeDecoding) {
    testsupport::TempDir dir;
    sf::Image wide = mixedImage();
    sf::Image narrow;
    narrow.create(kTutorialImageWidth, kSectorImageHeight, sf::Color(4, 3, 0, 255));
    ASSERT_TRUE(wide.saveToFile(dir.file("wide.png")));
    ASSERT_TRUE(narrow.saveToFile(dir.file("narrow.png")));
    sf::Image tall;
    // A single row too many must be enough for refusal, so 129 tests the height limit exactly.
    tall.create(kSectorImageWidth, 129, sf::Color(4, 3, 0, 255));
    ASSERT_TRUE(tall.saveToFile(dir.file("tall.png")));
    dir.write("text.png", "this is not an image at all, though it is long enough");
    {
        // A PNG whose header promises the right size but whose data is cut short.
        std::ifstream in(dir.file("wide.png"), std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration. Binary mode above matters because newline translation would alter
        // the PNG's bytes.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The PNG signature takes 8 bytes and the IHDR chunk 25, so 60 bytes keep the complete
        // size information and cut the file somewhere after it. The size check passes, and the
        // failure has to come from decoding.
        dir.write("cut.png", bytes.substr(0, 60));
    }

    struct Case {
        const char* file;
        bool tutorial;
        bool read;
        const sf::Image* expected; // when read
    };
    // wide.png and narrow.png each appear in both modes: the size must match the requested mode
    // exactly, so a valid image for one mode is refused in the other.
    const Case cases[] = {
        {"wide.png", false, true, &wide},     {"narrow.png", true, true, &narrow},
        {"narrow.png", false, false, nullptr}, {"wide.png", true, false, nullptr},
        {"tall.png", false, false, nullptr},  {"text.png", false, false, nullptr},
        {"cut.png", false, false, nullptr},   {"missing.png", false, false, nullptr},
    };
    for (const Case& c : cases) {
        // A new image for each case, so pixels left by an earlier successful read cannot hide a
        // failed one.
        sf::Image image;
        testing::internal::CaptureStdout();
        const bool read = readSectorImage(dir.file(c.file), c.tutorial, image);
        const std::string output = testing::internal::GetCapturedStdout();
        const std::string label = std::string(c.file) + (c.tutorial ? " (tutorial)" : "");
        EXPECT_EQ(read, c.read) << label;
        const unsigned width = c.tutorial ? kTutorialImageWidth : kSectorImageWidth;
        // Even a failed read must leave an image of the requested mode's size, so the caller can
        // build from it without a special case. ASSERT is needed because getPixel does not check
        // its coordinates.
        ASSERT_EQ(image.getSize(), sf::Vector2u(width, kSectorImageHeight)) << label;
        if (c.read) {
            // A successful read stays silent, while a refused file is reported in one line.
            EXPECT_EQ(output, "") << label;
            for (unsigned y = 0; y < kSectorImageHeight; ++y)
                for (unsigned x = 0; x < width; ++x)
                    ASSERT_EQ(image.getPixel(x, y), c.expected->getPixel(x, y)) << label << " " << x << "," << y;
            continue;
        }
        EXPECT_EQ(testsupport::linesContaining(output, ""), 1) << label << ": " << output;
        // After a failure every pixel is (0, 0, 0, 128), the code that the table of pixel codes
        // lists as water without flags. For cut.png this also shows that no partly decoded rows
        // remain.
        for (unsigned y = 0; y < kSectorImageHeight; ++y)
            for (unsigned x = 0; x < width; ++x)
                ASSERT_EQ(image.getPixel(x, y), sf::Color(0, 0, 0, 128)) << label;
    }
}
