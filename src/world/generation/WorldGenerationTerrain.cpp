// Terrain of a generated world: land and water from the noise, trees, river sources and contour
// candidates (pass 0), the height classes that grow as plateaus (passes 1-4), and the cliffs
// the widened contours become once everything else is placed.
//
// Every threshold is a single-precision constant compared with single-precision noise, and
// every random draw comes from the generation thread's own rand() at a fixed point of the
// sequence: the same draws and the same noise always build the same world.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "app/core/random/Parallel.h"
#include "app/core/random/ThreadRandom.h"
#include "world/generation/WorldGeneration.h"

namespace game {

namespace {

// Closed bands of the tile value that trace the contour lines, tried in this order.
constexpr float kTerrainContourBands[][2] = {
    {9.0f, 9.2f},     {7.0f, 7.2f},     {11.7f, 11.9f},   {15.0f, 15.22f},  {5.0f, 5.2f},      {2.2f, 2.4f},
    {0.0f, 0.2f},     {-2.8f, -2.6f},   {-6.8f, -6.6f},   {-9.7f, -9.5f},   {-12.7f, -12.5f},  {-16.5f, -16.25f},
};
// The tile value and the coarse value must lie this close for a contour line to pass.
constexpr float kTerrainContourSlack = 0.7f;

// A height pass scales the position by 1 + 0.45·pass, with the factor in single precision:
// the product then falls just short of the whole numbers an exact factor would give.
constexpr float kTerrainPassScale = 0.45f;
// Bounds of the folded noise value that raise a tile in passes 1-4 (2.1·k + 0.8 above,
// −(0.5·k + 3.2) below, k = pass − 1).
constexpr float kTerrainRaiseAbove[4] = {0.8f, 2.9f, 5.0f, 7.1f};
constexpr float kTerrainRaiseBelow[4] = {-3.2f, -3.7f, -4.2f, -4.7f};

// River sources keep at least this distance (in tiles) between each other.
constexpr int64_t kTerrainRiverSpacing = 240;

// A height class raises R by this much; contour tiles add 128 on top.
constexpr int kTerrainClassStep = 4;

// (R − 4) / 4 truncated toward zero: water is −1, R 1 to 7 are class index 0.
int terrainClassIndex(uint8_t r) { return (int(r) - kTerrainClassStep) / kTerrainClassStep; }

bool terrainInBand(float v) {
    for (const auto& band : kTerrainContourBands)
        if (v >= band[0] && v <= band[1]) return true;
    return false;
}

// Pass 0's tests on a tile's value v and its coarse value w (the value at a quarter of its
// coordinates).
bool terrainContourFound(float v, float w) {
    const float gap = w - v;
    return (gap < 0 ? -gap : gap) <= kTerrainContourSlack && terrainInBand(v);
}

// The tests are or-ed without short cuts: land and water alternate unpredictably, and a branch
// a test would cost more than the test.
bool terrainIsLand(const GenerationArguments& arguments, float v, float w) {
    const bool coarse = (w >= 14.0f) | (w < -11.9f);
    if (arguments.scripted == 1) {
        const float t = arguments.perlinAmplitude * arguments.perlinThreshold;
        return (v <= -t) | (v >= t) | coarse;
    }
    return (v < -14.3f) | ((v >= 3.7f) & (v < 13.2f)) | (v >= 17.7f) | coarse;
}

// Folds a scaled coordinate back into [0, size) by mirroring at each edge it crosses.
int64_t terrainFold(int64_t s, int64_t size) {
    bool flip = false;
    while (s >= size) {
        s -= size;
        flip = !flip;
    }
    return flip ? size - 1 - s : s;
}

// The neighbourhood window around (x, y): columns max(0, x − r) to min(x + r, width − 1) − 1
// and rows likewise. It reaches one tile further west and north than east and south, and never
// covers the last column or row of the world.
template <typename Predicate>
bool terrainWindowHas(const WorldGeneration& gen, int x, int y, int r, Predicate matches) {
    const int x0 = x - r > 0 ? x - r : 0;
    const int y0 = y - r > 0 ? y - r : 0;
    const int x1 = (x + r < gen.width - 1 ? x + r : gen.width - 1) - 1;
    const int y1 = (y + r < gen.height - 1 ? y + r : gen.height - 1) - 1;
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
            if (matches(gen.getWorldPixel(tx, ty))) return true;
    return false;
}

// The first contour flag of the row at or after x, or width when none is left. The flags are
// few and far between, so eight are passed over at a time; each call reads the row afresh, so a
// flag painted ahead of the caller is found.
int terrainNextContour(const uint8_t* row, int x, int width) {
    while (x < width) {
        if ((x & 7) == 0 && x + 8 <= width) {
            uint64_t eight;
            std::memcpy(&eight, row + x, sizeof eight);
            if (eight == 0) {
                x += 8;
                continue;
            }
        }
        if (row[x] != 0) return x;
        ++x;
    }
    return width;
}

// Pass 0 on land tile (x, y), drawing from `state`: a tree on a coin (coinFlip's test), then a
// rare river source that keeps its distance from the others.
void terrainPlant(WorldGeneration& gen, uint32_t& state, int x, int y) {
    sf::Color tile = kLandColor;
    if (standardRandStep(state) % 25 < 13) tile.g = uint8_t(standardRandStep(state) % 16 + 1);
    if (gen.waterBits.empty())
        gen.world[size_t(y) * gen.width + size_t(x)] = tile;
    else
        gen.setWorldPixel(x, y, tile);

    if (standardRandStep(state) % 780 != 400 || standardRandStep(state) % 280 != 30) return;
    for (const TilePoint& kept : gen.riverSources) {
        const int64_t dx = int64_t(kept.x) - x;
        const int64_t dy = int64_t(kept.y) - y;
        if (dx * dx + dy * dy <= kTerrainRiverSpacing * kTerrainRiverSpacing) return;
    }
    gen.riverSources.push_back({x, y});
}

// One class up, and a tree on a coin: a water tile the cliff pass turns into shore.
void terrainRaiseShore(WorldGeneration& gen, int x, int y) {
    sf::Color p = gen.getWorldPixel(x, y);
    p.r = uint8_t(p.r + kTerrainClassStep);
    if (gen.coinFlip()) p.g = uint8_t(threadRand() % 16 + 1);
    gen.setWorldPixel(x, y, p);
}

// canRaiseHeight drawing from `state`. The one draw (a class 0 or 1 tile's margin) comes first;
// the tests that follow have no effects, so the costly windows go last and are skipped
// whenever a neighbour already blocks.
bool terrainCanRaise(const WorldGeneration& gen, int x, int y, uint32_t& state) {
    const uint8_t own = gen.getWorldPixel(x, y).r;
    if (own == 0) return false;

    // The lowest classes keep a margin from the shore and from the class below.
    const int cls = terrainClassIndex(own);
    int margin = 0;
    if (cls == 0)
        margin = standardRandStep(state) % 2 + 5;
    else if (cls == 1)
        margin = standardRandStep(state) % 2 + 6;

    auto blocks = [&](int tx, int ty) {
        const uint8_t r = gen.getWorldPixel(tx, ty).r;
        return r == 0 || r < own;
    };
    const int width = gen.width;
    const int height = gen.height;
    const bool hasNorth = y > 0;
    const bool hasSouth = y < height - 1;
    const bool hasWest = x > 0;
    const bool hasEast = x < width - 1;
    if (hasNorth && blocks(x, y - 1)) return false;
    if (hasSouth && blocks(x, y + 1)) return false;
    // The world is continuous east-west, so the first and last columns are neighbours.
    if (blocks(hasWest ? x - 1 : width - 1, y)) return false;
    if (blocks(hasEast ? x + 1 : 0, y)) return false;
    // The diagonals do not wrap.
    if (hasNorth && hasWest && blocks(x - 1, y - 1)) return false;
    if (hasNorth && hasEast && blocks(x + 1, y - 1)) return false;
    if (hasSouth && hasWest && blocks(x - 1, y + 1)) return false;
    if (hasSouth && hasEast && blocks(x + 1, y + 1)) return false;

    if (cls == 0 && gen.isWaterNear(x, y, margin)) return false;
    if (cls == 1 && gen.hasClassNear(x, y, 0, margin)) return false;
    return true;
}

// Height pass k + 1 on one tile whose pass noise value is u, drawing from `state`.
inline void terrainRaiseWith(WorldGeneration& gen, int x, int y, int k, float u, uint32_t& state) {
    if (!(u > kTerrainRaiseAbove[k] || u < kTerrainRaiseBelow[k])) return;
    if (!terrainCanRaise(gen, x, y, state)) return;
    // In place: the tiles after this one in the pass see the raised class.
    sf::Color p = gen.getWorldPixel(x, y);
    p.r = uint8_t(p.r + kTerrainClassStep);
    gen.setWorldPixel(x, y, p);
}

} // namespace

void WorldGeneration::classifyTile(int x, int y) {
    const float v = noiseAt(x, y);
    const float w = noiseAt(x / 4, y / 4);

    // A contour line is flagged at the tile's three mirror images (east-west, north-south and
    // the half-turned one), never where it was found.
    if (terrainContourFound(v, w)) {
        setContour(width - 1 - x, y, true);
        setContour(x, height - 1 - y, true);
        setContour((x + width / 2) % width, (y + height / 2) % height, true);
    }

    if (terrainIsLand(arguments, v, w)) plantTile(x, y); // water keeps waterColor and draws nothing
}

LargeBuffer<uint64_t> WorldGeneration::classifyLand() {
    const size_t words = (size_t(width) + 63) / 64;
    LargeBuffer<uint64_t> land(words * height, 0), found(words * height, 0);
    // Bands of rows, each writing only its own rows: first every tile's land and contour tests,
    // then each tile's flag, set when any of the three tiles whose mirror images it is found a
    // contour.
    constexpr int kBandRows = 64;
    const size_t bands = (size_t(height) + kBandRows - 1) / kBandRows;
    auto bandRows = [this](size_t band) {
        const int firstRow = int(band) * kBandRows;
        return std::pair<int, int>(firstRow, std::min(int(height), firstRow + kBandRows));
    };
    forEachOnEveryCore(bands, [&](size_t band) {
        const auto [firstRow, endRow] = bandRows(band);
        for (int y = firstRow; y < endRow; ++y) {
            const float* row = noise + size_t(y) * width;
            const float* coarseRow = noise + size_t(y / 4) * width;
            // A word of each plane is gathered in a register and stored once.
            for (int x0 = 0; x0 < width; x0 += 64) {
                const int x1 = x0 + 64 < width ? x0 + 64 : width;
                uint64_t landWord = 0, foundWord = 0;
                for (int x = x0; x < x1; ++x) {
                    const float v = row[x];
                    const float w = coarseRow[x / 4];
                    landWord |= uint64_t(terrainIsLand(arguments, v, w)) << (x - x0);
                    foundWord |= uint64_t(terrainContourFound(v, w)) << (x - x0);
                }
                land[size_t(y) * words + (size_t(x0) >> 6)] = landWord;
                found[size_t(y) * words + (size_t(x0) >> 6)] = foundWord;
            }
        }
    });
    auto isFound = [&](int x, int y) { return (found[size_t(y) * words + (size_t(x) >> 6)] >> (x & 63)) & 1; };
    forEachOnEveryCore(bands, [&](size_t band) {
        const auto [firstRow, endRow] = bandRows(band);
        for (int y = firstRow; y < endRow; ++y) {
            const int mirroredY = height - 1 - y;
            const int turnedY = (y + height - height / 2) % height;
            // The half-turned source column runs from width − width / 2 and wraps once, counted
            // along instead of divided out a tile.
            int turnedX = int(width) - int(width) / 2;
            for (int x = 0; x < width; ++x) {
                if (turnedX >= width) turnedX -= width;
                if (isFound(width - 1 - x, y) | isFound(x, mirroredY) | isFound(turnedX, turnedY)) setContour(x, y, true);
                ++turnedX;
            }
        }
    });
    return land;
}

void WorldGeneration::plantRow(int y, const uint64_t* landRow) {
    // Three draws a land tile, millions a world: they step a copy of the thread's state.
    uint32_t state = threadRandState();
    const size_t words = (size_t(width) + 63) / 64;
    for (size_t word = 0; word < words; ++word)
        for (uint64_t bits = landRow[word]; bits != 0; bits &= bits - 1)
            terrainPlant(*this, state, int(word * 64 + size_t(std::countr_zero(bits))), y);
    threadSrand(state);
}

void WorldGeneration::plantTile(int x, int y) {
    uint32_t state = threadRandState();
    terrainPlant(*this, state, x, y);
    threadSrand(state);
}

std::vector<int32_t> WorldGeneration::passCoordinates(int pass, int size) {
    std::vector<int32_t> folded(size_t(size > 0 ? size : 0));
    const double scale = 1.0 + double(kTerrainPassScale) * pass;
    for (int i = 0; i < size; ++i) folded[size_t(i)] = int32_t(terrainFold(int64_t(scale * i), size));
    return folded;
}

void WorldGeneration::raiseTile(int x, int y, int pass) {
    if (pass < 1 || pass > 4) return;
    const double scale = 1.0 + double(kTerrainPassScale) * pass;
    const int64_t sx = terrainFold(int64_t(scale * x), width);
    const int64_t sy = terrainFold(int64_t(scale * y), height);
    uint32_t state = threadRandState();
    terrainRaiseWith(*this, x, y, pass - 1, noise[size_t(sy) * width + size_t(sx)], state);
    threadSrand(state);
}

void WorldGeneration::raiseRow(int y, int pass, const int32_t* columns, const float* noiseRow) {
    if (pass < 1 || pass > 4) return;
    std::vector<uint64_t> candidates((size_t(width) + 63) / 64);
    findRaiseCandidates(y, pass, columns, noiseRow, candidates.data());
    raiseCandidates(y, pass, columns, noiseRow, candidates.data());
}

void WorldGeneration::findRaiseCandidates(int y, int pass, const int32_t* columns, const float* noiseRow,
                                          uint64_t* candidates) const {
    if (pass < 1 || pass > 4) return;
    const float above = kTerrainRaiseAbove[pass - 1];
    const float below = kTerrainRaiseBelow[pass - 1];
    const sf::Color* row = world.data() + size_t(y) * width;
    // Without a branch: half the tiles of a row pass the noise test, in no order a branch
    // could learn. Water never rises.
    for (int x0 = 0; x0 < width; x0 += 64) {
        const int x1 = x0 + 64 < width ? x0 + 64 : width;
        uint64_t word = 0;
        for (int x = x0; x < x1; ++x) {
            const float u = noiseRow[columns[x]];
            word |= uint64_t(((u > above) | (u < below)) & (row[x].r != 0)) << (x - x0);
        }
        candidates[size_t(x0) >> 6] = word;
    }
}

void WorldGeneration::raiseCandidates(int y, int pass, const int32_t* columns, const float* noiseRow,
                                      const uint64_t* candidates) {
    if (pass < 1 || pass > 4) return;
    const size_t words = (size_t(width) + 63) / 64;
    // A draw a candidate of the lowest classes: they step a copy of the thread's state.
    uint32_t state = threadRandState();
    for (size_t w = 0; w < words; ++w)
        for (uint64_t word = candidates[w]; word != 0; word &= word - 1) {
            const int x = int(w * 64) + std::countr_zero(word);
            terrainRaiseWith(*this, x, y, pass - 1, noiseRow[columns[x]], state);
        }
    threadSrand(state);
}

bool WorldGeneration::canRaiseHeight(int x, int y) const {
    uint32_t state = threadRandState();
    const bool can = terrainCanRaise(*this, x, y, state);
    threadSrand(state);
    return can;
}

bool WorldGeneration::isWaterNear(int x, int y, int r) const {
    if (waterBits.empty()) return terrainWindowHas(*this, x, y, r, [](sf::Color p) { return p.r == 0; });
    // The same window as terrainWindowHas, a row's span tested a word of 64 tiles at a time.
    const int x0 = x - r > 0 ? x - r : 0;
    const int y0 = y - r > 0 ? y - r : 0;
    const int x1 = (x + r < width - 1 ? x + r : width - 1) - 1;
    const int y1 = (y + r < height - 1 ? y + r : height - 1) - 1;
    if (x1 < x0) return false;
    const size_t first = size_t(x0) >> 6, last = size_t(x1) >> 6;
    const uint64_t firstMask = ~uint64_t{0} << (x0 & 63);
    const uint64_t lastMask = ~uint64_t{0} >> (63 - (x1 & 63));
    for (int ty = y0; ty <= y1; ++ty) {
        const uint64_t* row = waterBits.data() + size_t(ty) * waterWords;
        if (first == last) {
            if (row[first] & firstMask & lastMask) return true;
            continue;
        }
        if ((row[first] & firstMask) || (row[last] & lastMask)) return true;
        for (size_t w = first + 1; w < last; ++w)
            if (row[w]) return true;
    }
    return false;
}

void WorldGeneration::keepWaterBits(bool keep, bool onEveryCore) {
    waterBits.clear();
    waterWords = 0;
    if (!keep) {
        waterBits.shrink_to_fit();
        return;
    }
    waterWords = (size_t(width) + 63) / 64;
    waterBits.assign(waterWords * height, 0);
    // Each row writes only its own words.
    auto findRow = [this](size_t y) {
        uint64_t* row = waterBits.data() + y * waterWords;
        const sf::Color* pixels = world.data() + y * width;
        for (int x0 = 0; x0 < width; x0 += 64) {
            const int x1 = x0 + 64 < width ? x0 + 64 : width;
            uint64_t word = 0;
            for (int x = x0; x < x1; ++x) word |= uint64_t(pixels[x].r == 0) << (x - x0);
            row[size_t(x0) >> 6] = word;
        }
    };
    if (onEveryCore)
        forEachOnEveryCore(height, findRow);
    else
        for (size_t y = 0; y < height; ++y) findRow(y);
}

bool WorldGeneration::hasClassNear(int x, int y, int cls, int r) const {
    return terrainWindowHas(*this, x, y, r, [cls](sf::Color p) { return terrainClassIndex(p.r) == cls; });
}

void WorldGeneration::widenContours() {
    // Diagonal steps of a contour mostly become edge-connected, so the cliffs they turn into
    // leave no diagonal gaps. Painting is in place: a pixel painted ahead is widened in turn.
    for (int y = 0; y < height; ++y) {
        if (stopRequested()) return;
        const uint8_t* row = contour.data() + size_t(y) * width;
        for (int x = terrainNextContour(row, 0, width); x < width; x = terrainNextContour(row, x + 1, width)) {
            const bool lastRow = y >= height - 1;
            const bool lowerLeft = x > 0 && !lastRow && isContour(x - 1, y + 1);
            const bool lowerRight = x < width - 1 && !lastRow && isContour(x + 1, y + 1);
            if (lowerLeft && threadRand() % 10 <= 7) {
                if (threadRand() % 2 == 0)
                    setContour(x - 1, y, true);
                else
                    setContour(x, y + 1, true);
            }
            if (lowerRight && threadRand() % 10 <= 8) {
                if (threadRand() % 2 == 0)
                    setContour(x + 1, y, true);
                else
                    setContour(x, y + 1, true);
            }
        }
    }
}

void WorldGeneration::applyCliffs() {
    for (int y = 0; y < height; ++y) {
        if (stopRequested()) return;
        const int a = y % 21;
        const int b = y % 59;
        const uint8_t* row = contour.data() + size_t(y) * width;
        for (int x = terrainNextContour(row, 0, width); x < width; x = terrainNextContour(row, x + 1, width)) {
            sf::Color p = getWorldPixel(x, y);
            const bool wasWater = p.r == 0;
            p.r = uint8_t((p.r + 128) % 256);

            // Two fixed lattices of light shafts into the cave level below the cliffs.
            const bool shaft = (x % 29 == 0 && a == 0) || (x % 46 == 23 && b == 11);
            if (shaft) {
                p.g = 230;
                p.b = 0;
                if (wasWater) {
                    // A shaft needs ground: the tile becomes a class-1 cliff and the water
                    // around it may turn to shore, each side on its own coin.
                    p.r = 128 + kTerrainClassStep;
                    if (x > 0 && x < width - 1 && y > 0 && y < height - 1) {
                        struct Side {
                            int dx, dy, raisedOn; // raised when rand() % 2 equals raisedOn
                        };
                        static constexpr Side kSides[4] = {{0, -1, 0}, {0, 1, 1}, {-1, 0, 0}, {1, 0, 1}};
                        for (const Side& side : kSides) {
                            const uint8_t r = getWorldPixel(x + side.dx, y + side.dy).r;
                            if (r != 0 && r != 128) continue;
                            if (threadRand() % 2 == side.raisedOn) terrainRaiseShore(*this, x + side.dx, y + side.dy);
                        }
                    }
                }
            }
            setWorldPixel(x, y, p);
        }
    }
}

} // namespace game
