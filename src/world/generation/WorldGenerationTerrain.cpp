// Terrain of a generated world: land and water from the noise, trees, river sources and contour
// candidates (pass 0), the height classes that grow as plateaus (passes 1-4), and the cliffs
// the widened contours become once everything else is placed.
//
// Every threshold is a single-precision constant compared with single-precision noise, and
// every random draw comes from the generation thread's own rand() at a fixed point of the
// sequence: the same draws and the same noise always build the same world.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/random/Parallel.h"
#include "core/random/ThreadRandom.h"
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

// The margins the two lowest classes keep before they rise, each one tile wider on a coin:
// class 0 from the shore, class 1 from class 0.
constexpr int kTerrainShoreMargin = 5;
constexpr int kTerrainLowClassMargin = 6;
// How far the visit of a tile in a height pass reads from it: a margin's window reaches that
// far (the margin plus its coin) west and north, one less east and south.
constexpr int kTerrainRaiseReach = std::max(kTerrainShoreMargin, kTerrainLowClassMargin) + 1;
// A height pass looks for raises again as long as it finds new ones, this many rounds at most;
// a world that needs more (long chains of raises, each waiting on the one before) is finished
// tile by tile.
constexpr int kTerrainRaiseRounds = 32;

// (R − 4) / 4 truncated toward zero: water is −1, R 1 to 7 are class index 0.
int terrainClassIndex(uint8_t r) { return (int(r) - kTerrainClassStep) / kTerrainClassStep; }

// The tests of pass 0 are or-ed without short cuts: land and water alternate unpredictably, and
// a branch a test would cost more than the test. Without branches they also run on several
// tiles at once.
bool terrainInBand(float v) {
    bool in = false;
    for (const auto& band : kTerrainContourBands) in |= (v >= band[0]) & (v <= band[1]);
    return in;
}

// Pass 0's tests on a tile's value v and its coarse value w (the value at a quarter of its
// coordinates).
bool terrainContourFound(float v, float w) {
    const float gap = w - v;
    return ((gap < 0 ? -gap : gap) <= kTerrainContourSlack) & terrainInBand(v);
}

// Land in a scripted world: beyond the threshold either way; in a free one, in fixed bands.
template <bool Scripted>
bool terrainIsLandIn(float threshold, float v, float w) {
    const bool coarse = (w >= 14.0f) | (w < -11.9f);
    if constexpr (Scripted)
        return (v <= -threshold) | (v >= threshold) | coarse;
    else
        return (v < -14.3f) | ((v >= 3.7f) & (v < 13.2f)) | (v >= 17.7f) | coarse;
}

bool terrainIsLand(const GenerationArguments& arguments, float v, float w) {
    const float threshold = arguments.perlinAmplitude * arguments.perlinThreshold;
    return arguments.scripted == 1 ? terrainIsLandIn<true>(threshold, v, w) : terrainIsLandIn<false>(threshold, v, w);
}

#if defined(__SSE2__)
// The same tests on four tiles at once, which share one coarse value: a bit a tile of each
// result, the first tile in the lowest bit.
template <bool Scripted>
void terrainTestFour(float threshold, __m128 v, float coarse, int& land, int& found) {
    const __m128 w = _mm_set1_ps(coarse);
    const __m128 coarseLand = _mm_or_ps(_mm_cmpge_ps(w, _mm_set1_ps(14.0f)), _mm_cmplt_ps(w, _mm_set1_ps(-11.9f)));
    __m128 isLand;
    if constexpr (Scripted)
        isLand = _mm_or_ps(_mm_cmple_ps(v, _mm_set1_ps(-threshold)), _mm_cmpge_ps(v, _mm_set1_ps(threshold)));
    else
        isLand = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(v, _mm_set1_ps(-14.3f)), _mm_cmpge_ps(v, _mm_set1_ps(17.7f))),
                           _mm_and_ps(_mm_cmpge_ps(v, _mm_set1_ps(3.7f)), _mm_cmplt_ps(v, _mm_set1_ps(13.2f))));
    land = _mm_movemask_ps(_mm_or_ps(isLand, coarseLand));
    // |w − v| by clearing the sign bit, as exact as the negation.
    const __m128 gap = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(w, v));
    __m128 inBand = _mm_setzero_ps();
    for (const auto& band : kTerrainContourBands)
        inBand = _mm_or_ps(inBand,
                           _mm_and_ps(_mm_cmpge_ps(v, _mm_set1_ps(band[0])), _mm_cmple_ps(v, _mm_set1_ps(band[1]))));
    found = _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(gap, _mm_set1_ps(kTerrainContourSlack)), inBand));
}
#endif

// Pass 0's tests on up to 64 tiles (`count`) from the start of a word, into that word of each
// plane. A tile's coarse value is coarse[i / 4], so four tiles from a multiple of four share it.
template <bool Scripted>
void terrainTestWord(float threshold, const float* values, const float* coarse, int count, uint64_t& land,
                     uint64_t& found) {
    land = found = 0;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        int landBits, foundBits;
        terrainTestFour<Scripted>(threshold, _mm_loadu_ps(values + i), coarse[i >> 2], landBits, foundBits);
        land |= uint64_t(landBits) << i;
        found |= uint64_t(foundBits) << i;
    }
#endif
    for (; i < count; ++i) {
        land |= uint64_t(terrainIsLandIn<Scripted>(threshold, values[i], coarse[i >> 2])) << i;
        found |= uint64_t(terrainContourFound(values[i], coarse[i >> 2])) << i;
    }
}

// Pass 0's land and contour tests on the tiles of row `row` (coarse values in `coarseRow`),
// into a word of each plane per 64 tiles.
template <bool Scripted>
void terrainTestRow(float threshold, const float* row, const float* coarseRow, int width, uint64_t* land,
                    uint64_t* found) {
    for (int x0 = 0; x0 < width; x0 += 64)
        terrainTestWord<Scripted>(threshold, row + x0, coarseRow + x0 / 4, x0 + 64 < width ? 64 : width - x0,
                                  land[x0 >> 6], found[x0 >> 6]);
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
struct TerrainWindow {
    int x0, y0, x1, y1; // inclusive; empty when x1 < x0 or y1 < y0
};

TerrainWindow terrainWindow(const WorldGeneration& gen, int x, int y, int r) {
    return {x - r > 0 ? x - r : 0, y - r > 0 ? y - r : 0, (x + r < gen.width - 1 ? x + r : gen.width - 1) - 1,
            (y + r < gen.height - 1 ? y + r : gen.height - 1) - 1};
}

// Whether the window holds a tile that matches, rAt(tx, ty) telling a tile's R.
template <typename RAt, typename Predicate>
bool terrainWindowHas(const WorldGeneration& gen, int x, int y, int r, RAt rAt, Predicate matches) {
    const TerrainWindow window = terrainWindow(gen, x, y, r);
    for (int ty = window.y0; ty <= window.y1; ++ty)
        for (int tx = window.x0; tx <= window.x1; ++tx)
            if (matches(rAt(tx, ty))) return true;
    return false;
}

// The same window read from planes of a bit a tile, a row's span a word of 64 tiles at a
// time: whether wordHas(ty, w, span) holds for a word w of a row ty, `span` masking the
// window's tiles of that word.
template <typename WordHas>
bool terrainWindowWordsHave(const WorldGeneration& gen, int x, int y, int r, WordHas wordHas) {
    const TerrainWindow window = terrainWindow(gen, x, y, r);
    if (window.x1 < window.x0) return false;
    const int first = window.x0 >> 6, last = window.x1 >> 6;
    const uint64_t firstMask = ~uint64_t{0} << (window.x0 & 63);
    const uint64_t lastMask = ~uint64_t{0} >> (63 - (window.x1 & 63));
    for (int ty = window.y0; ty <= window.y1; ++ty)
        for (int w = first; w <= last; ++w) {
            const uint64_t span = (w == first ? firstMask : ~uint64_t{0}) & (w == last ? lastMask : ~uint64_t{0});
            if (wordHas(ty, size_t(w), span)) return true;
        }
    return false;
}

// The R of the world's tiles as they stand.
auto terrainWorldR(const WorldGeneration& gen) {
    return [&gen](int tx, int ty) { return gen.getWorldPixel(tx, ty).r; };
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

// A river source at (x, y), unless one already lies within the spacing.
void terrainAddRiverSource(WorldGeneration& gen, int x, int y) {
    for (const TilePoint& kept : gen.riverSources) {
        const int64_t dx = int64_t(kept.x) - x;
        const int64_t dy = int64_t(kept.y) - y;
        if (dx * dx + dy * dy <= kTerrainRiverSpacing * kTerrainRiverSpacing) return;
    }
    gen.riverSources.push_back({x, y});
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
    terrainAddRiverSource(gen, x, y);
}

// terrainPlant on every land tile of a row, with the same draws, into a row of the world
// image. The tree's coin comes up either way in no order a branch could learn, so the states
// one, two and three steps on are all worked out from the tile's first state and the coin
// picks among them; only the rare river draw takes a branch.
void terrainPlantRow(WorldGeneration& gen, uint32_t& state, int y, const uint64_t* landRow) {
    constexpr uint32_t a1 = 1103515245u, c1 = 12345u;
    constexpr uint32_t a2 = a1 * a1, c2 = a1 * c1 + c1;
    constexpr uint32_t a3 = a2 * a1, c3 = a1 * c2 + c1;
    auto value = [](uint32_t s) { return (s >> 16) & 0x7fffu; };
    sf::Color* row = gen.world.data() + size_t(y) * gen.width;
    uint32_t s = state;
    const size_t words = gen.rowWords();
    for (size_t word = 0; word < words; ++word)
        for (uint64_t bits = landRow[word]; bits != 0; bits &= bits - 1) {
            const int x = int(word * 64 + size_t(std::countr_zero(bits)));
            const uint32_t s1 = s * a1 + c1, s2 = s * a2 + c2, s3 = s * a3 + c3;
            const bool tree = value(s1) % 25 < 13;
            sf::Color tile = kLandColor;
            tile.g = tree ? uint8_t(value(s2) % 16 + 1) : kLandColor.g;
            row[x] = tile;
            // The river draw: the step after the tree's draws.
            s = tree ? s3 : s2;
            if (value(s) % 780 == 400 && standardRandStep(s) % 280 == 30) terrainAddRiverSource(gen, x, y);
        }
    state = s;
}

// One class up, and a tree on a coin: a water tile the cliff pass turns into shore.
void terrainRaiseShore(WorldGeneration& gen, int x, int y) {
    sf::Color p = gen.getWorldPixel(x, y);
    p.r = uint8_t(p.r + kTerrainClassStep);
    if (gen.coinFlip()) p.g = uint8_t(threadRand() % 16 + 1);
    gen.setWorldPixel(x, y, p);
}

// The lowest classes keep a margin from the shore and from the class below: the margin of a
// tile of R `own` whose coin (a draw's parity) came up `coin`; 0 for the higher classes.
int terrainMargin(uint8_t own, int coin) {
    const int cls = terrainClassIndex(own);
    if (cls == 0) return coin + kTerrainShoreMargin;
    if (cls == 1) return coin + kTerrainLowClassMargin;
    return 0;
}

// Whether a tile of R `own` draws its margin's coin (it is land of class 0 or 1).
bool terrainDrawsCoin(uint8_t own) { return own != 0 && terrainClassIndex(own) <= 1; }

// What the rule of canRaiseHeight says of a land tile: it rises, or it is blocked by something
// that raises around it may lift (a lower neighbour, class 0 nearby), or by water, which stays.
enum class TerrainRise { yes, blocked, never };

// The rule of canRaiseHeight for land tile (x, y) of R `own` with its margin, reading the R of
// its neighbours through rAt(tx, ty) and asking waterNear(margin) and zeroNear(margin) whether
// water or a tile of class 0 lies in its window. The tests have no effects, so the costly
// windows go last and are skipped whenever a neighbour already blocks. A raise around the tile
// only ever lifts a block (water stays water, and a neighbour's class or the classes in a
// window only grow), so the rule never turns from yes to no as tiles around it rise.
template <class RAt, class WaterNear, class ZeroNear>
TerrainRise terrainRiseVerdict(const WorldGeneration& gen, int x, int y, uint8_t own, int margin, RAt rAt,
                               WaterNear waterNear, ZeroNear zeroNear) {
    const int cls = terrainClassIndex(own);
    auto blocks = [&](int tx, int ty) {
        const uint8_t r = rAt(tx, ty);
        return r == 0 ? TerrainRise::never : r < own ? TerrainRise::blocked : TerrainRise::yes;
    };
    const int width = gen.width;
    const int height = gen.height;
    const bool hasNorth = y > 0;
    const bool hasSouth = y < height - 1;
    const bool hasWest = x > 0;
    const bool hasEast = x < width - 1;
    TerrainRise verdict = TerrainRise::yes;
    auto blocked = [&](bool there, int tx, int ty) {
        if (there) verdict = blocks(tx, ty);
        return verdict != TerrainRise::yes;
    };
    if (blocked(hasNorth, x, y - 1) || blocked(hasSouth, x, y + 1)) return verdict;
    // The world is continuous east-west, so the first and last columns are neighbours.
    if (blocked(true, hasWest ? x - 1 : width - 1, y) || blocked(true, hasEast ? x + 1 : 0, y)) return verdict;
    // The diagonals do not wrap.
    if (blocked(hasNorth && hasWest, x - 1, y - 1) || blocked(hasNorth && hasEast, x + 1, y - 1) ||
        blocked(hasSouth && hasWest, x - 1, y + 1) || blocked(hasSouth && hasEast, x + 1, y + 1))
        return verdict;

    if (cls == 0 && waterNear(margin)) return TerrainRise::never;
    if (cls == 1 && zeroNear(margin)) return TerrainRise::blocked;
    return TerrainRise::yes;
}

// canRaiseHeight drawing from `state`: the one draw (a class 0 or 1 tile's margin) comes first.
bool terrainCanRaise(const WorldGeneration& gen, int x, int y, uint32_t& state) {
    const uint8_t own = gen.getWorldPixel(x, y).r;
    if (own == 0) return false;
    const int coin = terrainDrawsCoin(own) ? standardRandStep(state) % 2 : 0;
    auto waterNear = [&](int margin) { return gen.isWaterNear(x, y, margin); };
    auto zeroNear = [&](int margin) { return gen.hasClassNear(x, y, 0, margin); };
    return terrainRiseVerdict(gen, x, y, own, terrainMargin(own, coin), terrainWorldR(gen), waterNear, zeroNear) ==
           TerrainRise::yes;
}

// Height pass k + 1 on one tile whose pass noise value is u, drawing from `state`.
inline void terrainRaiseWith(WorldGeneration& gen, int x, int y, int k, float u, uint32_t& state) {
    if (!(u > kTerrainRaiseAbove[k] || u < kTerrainRaiseBelow[k])) return;
    if (!terrainCanRaise(gen, x, y, state)) return;
    // In place: the tiles after this one in the pass see the raised class. Only land rises and
    // stays land, so the water bits, which other rows of the pass read, are left untouched.
    sf::Color& p = gen.world[size_t(y) * gen.width + size_t(x)];
    p.r = uint8_t(p.r + kTerrainClassStep);
}

// Height pass k + 1 on the candidates of word w of row y (a bit a tile), in order.
void terrainRaiseWord(WorldGeneration& gen, int y, int k, size_t w, uint64_t word, const int32_t* columns,
                      const float* noiseRow, uint32_t& state) {
    for (; word != 0; word &= word - 1) {
        const int x = int(w * 64) + std::countr_zero(word);
        terrainRaiseWith(gen, x, y, k, noiseRow[columns[x]], state);
    }
}

// A bit a tile of a row of pixels: the water tiles (R 0), and with `Features` also the tiles
// that hold a feature (G not 0).
template <bool Features>
void terrainMarkRow(const sf::Color* pixels, int width, uint64_t* row) {
    for (int x0 = 0; x0 < width; x0 += 64) {
        const int count = x0 + 64 < width ? 64 : width - x0;
        uint64_t word = 0;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= count; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x0 + x));
            __m128i marked = _mm_cmpeq_epi32(_mm_and_si128(p, _mm_set1_epi32(0xff)), _mm_setzero_si128());
            if constexpr (Features) {
                const __m128i bare = _mm_cmpeq_epi32(_mm_and_si128(p, _mm_set1_epi32(0xff00)), _mm_setzero_si128());
                marked = _mm_or_si128(marked, _mm_xor_si128(bare, _mm_set1_epi32(-1)));
            }
            word |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(marked))) << x;
        }
#endif
        for (; x < count; ++x) {
            const sf::Color p = pixels[x0 + x];
            word |= uint64_t(p.r == 0 || (Features && p.g != 0)) << x;
        }
        row[size_t(x0) >> 6] = word;
    }
}

// A row of a plane (a bit a tile) spread sideways: bit x tells whether any of columns x − r to
// x + r − 1 is set, leaving out the row's last column, as a tile's window does (terrainWindow).
void terrainSpreadRow(const uint64_t* row, size_t words, int width, int r, uint64_t* out) {
    const size_t last = size_t(width - 1) >> 6;
    const uint64_t lastBit = uint64_t{1} << ((width - 1) & 63);
    auto at = [&](size_t w) { return w == last ? row[w] & ~lastBit : row[w]; };
    for (size_t w = 0; w < words; ++w) {
        const uint64_t here = at(w), west = w > 0 ? at(w - 1) : 0, east = w + 1 < words ? at(w + 1) : 0;
        uint64_t spread = here;
        // Column x + k lands on x: shifted down by k for the columns east, up for those west.
        for (int k = 1; k <= r; ++k) {
            spread |= here << k | west >> (64 - k);
            if (k < r) spread |= here >> k | east << (64 - k);
        }
        out[w] = spread;
    }
}

// Row y of the windows of radius r over a plane spread sideways (terrainSpreadRow): rows y − r
// to y + r − 1, never the last row.
void terrainWindowRow(const uint64_t* spread, size_t words, int height, int y, int r, uint64_t* out) {
    const int first = y - r > 0 ? y - r : 0;
    const int last = (y + r < height - 1 ? y + r : height - 1) - 1;
    std::fill(out, out + words, 0);
    for (int ty = first; ty <= last; ++ty)
        for (size_t w = 0; w < words; ++w) out[w] |= spread[size_t(ty) * words + w];
}

// What a height pass needs to know of a row's tiles before it judges any, a bit a tile in a
// word per 64 tiles: the candidates (land whose pass noise, at noiseRow[columns[x]], lies past
// the pass's bounds), and, where the planes are given, the tiles of class 0 (R 1 to 7) and those
// a raise leaves in class 0 (R 1 to 3, and 253 to 255, which wrap round to 1 to 3). Returns how
// many candidates draw: those of classes 0 and 1, R up to 11.
int terrainScanRow(const sf::Color* row, int width, const int32_t* columns, const float* noiseRow, float above,
                   float below, uint64_t* candidates, uint64_t* zero, uint64_t* zeroKept) {
    int draws = 0;
    for (int x0 = 0; x0 < width; x0 += 64) {
        const int count = x0 + 64 < width ? 64 : width - x0;
        uint64_t candidateWord = 0, drawWord = 0, zeroWord = 0, keptWord = 0;
        int x = 0;
#if defined(__SSE2__)
        // Four tiles at once: half the tiles pass the noise test, in no order a branch could
        // learn, and a tile's R is the low byte of its pixel.
        const __m128 up = _mm_set1_ps(above), down = _mm_set1_ps(below);
        for (; x + 4 <= count; x += 4) {
            const int32_t* c = columns + x0 + x;
            const __m128 u = _mm_set_ps(noiseRow[c[3]], noiseRow[c[2]], noiseRow[c[1]], noiseRow[c[0]]);
            const __m128i r = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x0 + x)),
                                            _mm_set1_epi32(0xff));
            const __m128i land = _mm_cmpgt_epi32(r, _mm_setzero_si128());
            const __m128i candidate =
                _mm_and_si128(_mm_castps_si128(_mm_or_ps(_mm_cmpgt_ps(u, up), _mm_cmplt_ps(u, down))), land);
            const __m128i low = _mm_cmplt_epi32(r, _mm_set1_epi32(12));
            const __m128i classZero = _mm_and_si128(land, _mm_cmplt_epi32(r, _mm_set1_epi32(8)));
            const __m128i kept = _mm_or_si128(_mm_and_si128(land, _mm_cmplt_epi32(r, _mm_set1_epi32(4))),
                                              _mm_cmpgt_epi32(r, _mm_set1_epi32(252)));
            const int candidateBits = _mm_movemask_ps(_mm_castsi128_ps(candidate));
            drawWord |= uint64_t(candidateBits & _mm_movemask_ps(_mm_castsi128_ps(low))) << x;
            candidateWord |= uint64_t(candidateBits) << x;
            zeroWord |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(classZero))) << x;
            keptWord |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(kept))) << x;
        }
#endif
        for (; x < count; ++x) {
            const uint8_t r = row[x0 + x].r;
            const float u = noiseRow[columns[x0 + x]];
            const bool candidate = ((u > above) | (u < below)) & (r != 0);
            candidateWord |= uint64_t(candidate) << x;
            drawWord |= uint64_t(candidate & (terrainClassIndex(r) <= 1)) << x;
            zeroWord |= uint64_t((r != 0) & (terrainClassIndex(r) == 0)) << x;
            keptWord |= uint64_t((r != 0) & (terrainClassIndex(uint8_t(r + kTerrainClassStep)) == 0)) << x;
        }
        candidates[x0 >> 6] = candidateWord;
        draws += std::popcount(drawWord);
        if (zero) zero[x0 >> 6] = zeroWord;
        if (zeroKept) zeroKept[x0 >> 6] = keptWord;
    }
    return draws;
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
    const size_t words = rowWords();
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
    const float threshold = arguments.perlinAmplitude * arguments.perlinThreshold;
    const bool scripted = arguments.scripted == 1;
    onEveryCore(bands, [&](size_t band) {
        const auto [firstRow, endRow] = bandRows(band);
        for (int y = firstRow; y < endRow; ++y) {
            const float* row = noise + size_t(y) * width;
            const float* coarseRow = noise + size_t(y / 4) * width;
            uint64_t* landRow = land.data() + size_t(y) * words;
            uint64_t* foundRow = found.data() + size_t(y) * words;
            if (scripted)
                terrainTestRow<true>(threshold, row, coarseRow, width, landRow, foundRow);
            else
                terrainTestRow<false>(threshold, row, coarseRow, width, landRow, foundRow);
        }
    });
    // A row's flags come from the found tiles of three rows: its own mirrored east-west, the
    // mirrored row at the same columns, and the half-turned row shifted by half the width.
    // Found tiles are few, so they are visited rather than every tile asked.
    onEveryCore(bands, [&](size_t band) {
        const auto [firstRow, endRow] = bandRows(band);
        auto eachFound = [&](int y, auto flag) {
            const uint64_t* row = found.data() + size_t(y) * words;
            for (size_t w = 0; w < words; ++w)
                for (uint64_t bits = row[w]; bits != 0; bits &= bits - 1) flag(int(w * 64) + std::countr_zero(bits));
        };
        for (int y = firstRow; y < endRow; ++y) {
            eachFound(y, [&](int x) { setContour(width - 1 - x, y, true); });
            eachFound(height - 1 - y, [&](int x) { setContour(x, y, true); });
            const int half = width / 2;
            eachFound((y + height - height / 2) % height,
                      [&](int x) { setContour(x + half < width ? x + half : x + half - width, y, true); });
        }
    });
    return land;
}

void WorldGeneration::plantRow(int y, const uint64_t* landRow) {
    // Three draws a land tile, millions a world: they step a copy of the thread's state.
    uint32_t state = threadRandState();
    if (waterBits.empty()) {
        terrainPlantRow(*this, state, y, landRow);
    } else {
        const size_t words = rowWords();
        for (size_t word = 0; word < words; ++word)
            for (uint64_t bits = landRow[word]; bits != 0; bits &= bits - 1)
                terrainPlant(*this, state, int(word * 64 + size_t(std::countr_zero(bits))), y);
    }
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
    std::vector<uint64_t> candidates(rowWords());
    findRaiseCandidates(y, pass, columns, noiseRow, candidates.data());
    // A draw a candidate of the lowest classes: they step a copy of the thread's state.
    uint32_t state = threadRandState();
    for (size_t w = 0; w < candidates.size(); ++w)
        terrainRaiseWord(*this, y, pass - 1, w, candidates[w], columns, noiseRow, state);
    threadSrand(state);
}

int WorldGeneration::findRaiseCandidates(int y, int pass, const int32_t* columns, const float* noiseRow,
                                         uint64_t* candidates) const {
    if (pass < 1 || pass > 4) return 0;
    return terrainScanRow(world.data() + size_t(y) * width, width, columns, noiseRow, kTerrainRaiseAbove[pass - 1],
                          kTerrainRaiseBelow[pass - 1], candidates, nullptr, nullptr);
}

bool WorldGeneration::raisePass(int pass, size_t threads) {
    if (pass < 1 || pass > 4) return !stopRequested();
    const std::vector<int32_t> columns = passCoordinates(pass, width);
    const std::vector<int32_t> rows = passCoordinates(pass, height);
    const size_t words = rowWords();
    const size_t planeWords = words * height;
    auto bitAt = [words](const LargeBuffer<uint64_t>& plane, int x, int y) {
        return (plane[size_t(y) * words + (size_t(x) >> 6)] >> (x & 63)) & 1;
    };

    // The pass's raises are found in rounds, on all threads, while the world image stays as the
    // pass found it. Every tile is judged as the pass in order judges it: the tiles before it
    // (rows above, and the row's tiles to the west) raised as far as found so far, the tiles
    // after it as they were. Round 0 judges every candidate; each later round judges again the
    // candidates near a raise the round before found. A raise only ever lifts blocks, so what
    // a round finds the pass in order finds too, and once a round finds nothing new, every
    // tile stands as the pass in order would leave it.
    //
    // The planes are kept from one pass to the next: a fresh page costs a fault each.
    enum Plane {
        kCandidates, kCoins, kRaised, kFresh, kFound, kStuck, kZero, kZeroKept,
        kWaterSpread, kZeroSpread = kWaterSpread + 2, kWaterWindow = kZeroSpread + 2, // two each
        kOwnWater = kWaterWindow + 2, kPlanes
    };
    if (raisePlanes.size() != kPlanes || raisePlanes[0].size() != planeWords) {
        // Made untouched: their pages are first written row by row on the pass's threads.
        raisePlanes.clear();
        raisePlanes.reserve(kPlanes);
        for (int plane = 0; plane < kPlanes; ++plane) raisePlanes.emplace_back(planeWords);
    }
    LargeBuffer<uint64_t>& candidates = raisePlanes[kCandidates];
    LargeBuffer<uint64_t>& coins = raisePlanes[kCoins];
    LargeBuffer<uint64_t>& raised = raisePlanes[kRaised];
    LargeBuffer<uint64_t>& fresh = raisePlanes[kFresh];
    LargeBuffer<uint64_t>& found = raisePlanes[kFound];
    LargeBuffer<uint64_t>& stuck = raisePlanes[kStuck];
    LargeBuffer<uint64_t>& zero = raisePlanes[kZero];
    LargeBuffer<uint64_t>& zeroKept = raisePlanes[kZeroKept];
    // The windows are read for all tiles at once where they cannot change: the water and the
    // class-0 tiles spread sideways by the two margins each lowest class may draw (water for
    // class 0, class 0 for class 1), then gathered over each row's window rows as round 0
    // reaches it. The water stays for the whole pass; class 0 only as round 0 sees it.
    constexpr int kShoreMargins[2] = {kTerrainShoreMargin, kTerrainShoreMargin + 1};
    constexpr int kLowClassMargins[2] = {kTerrainLowClassMargin, kTerrainLowClassMargin + 1};
    LargeBuffer<uint64_t>* waterSpread = &raisePlanes[kWaterSpread];
    LargeBuffer<uint64_t>* zeroSpread = &raisePlanes[kZeroSpread];
    LargeBuffer<uint64_t>* waterWindow = &raisePlanes[kWaterWindow];
    // The kept water bits, or, without them, the pass's own.
    LargeBuffer<uint64_t>& ownWater = raisePlanes[kOwnWater];
    std::vector<int> draws(height);
    // The calling thread's draws: the rows' draws follow on from them.
    std::vector<uint32_t> firstState(size_t(height) + 1);
    firstState[0] = threadRandState();
    // A tile's view of the world: its neighbours' R, and whether class 0 lies in its window,
    // with the tiles before it raised where `lifted` says so.
    auto before = [](int x, int y, int tx, int ty) { return ty < y || (ty == y && tx < x); };
    auto rAtFrom = [&](const LargeBuffer<uint64_t>& lifted, int x, int y) {
        return [&, x, y](int tx, int ty) -> uint8_t {
            const uint8_t r = world[size_t(ty) * width + size_t(tx)].r;
            return before(x, y, tx, ty) && bitAt(lifted, tx, ty) ? uint8_t(r + kTerrainClassStep) : r;
        };
    };
    // The window of hasClassNear, a row's span a word at a time: the tiles of class 0, less
    // those before the tile that were lifted out of it.
    auto zeroNearFrom = [&](const LargeBuffer<uint64_t>& lifted, int x, int y) {
        return [&, x, y](int r) {
            return terrainWindowWordsHave(*this, x, y, r, [&](int ty, size_t w, uint64_t span) {
                const size_t i = size_t(ty) * words + w;
                uint64_t liftedOut = lifted[i] & ~zeroKept[i];
                if (ty == y) {
                    // The row's own tiles before x: the whole words west of x's, and part of x's.
                    const size_t own = size_t(x) >> 6;
                    liftedOut &= w < own ? ~uint64_t{0} : w == own ? (uint64_t{1} << (x & 63)) - 1 : 0;
                } else if (ty > y) {
                    liftedOut = 0;
                }
                return (zero[i] & ~liftedOut & span) != 0;
            });
        };
    };
    // Water within r of (x, y), from the water's window planes once round 0 has made them.
    auto waterNearAt = [&](int x, int y, int r) {
        for (int m = 0; m < 2; ++m)
            if (r == kShoreMargins[m]) return bitAt(waterWindow[m], x, y) != 0;
        return isWaterNear(x, y, r);
    };
    auto verdictFrom = [&](const LargeBuffer<uint64_t>& lifted, int x, int y, uint8_t own, int margin) {
        return terrainRiseVerdict(*this, x, y, own, margin, rAtFrom(lifted, x, y),
                                  [&](int r) { return waterNearAt(x, y, r); }, zeroNearFrom(lifted, x, y));
    };
    // The same with nothing lifted, as round 0 sees the world: neither the tiles' order nor a
    // lifted plane to ask, and class 0 read from the row's window planes (`windows`, by each
    // low-class margin).
    auto verdictAsFound = [&](int x, int y, uint8_t own, int margin, const uint64_t* windows) {
        auto zeroNear = [&](int r) {
            for (int m = 0; m < 2; ++m)
                if (r == kLowClassMargins[m])
                    return ((windows[size_t(m) * words + (size_t(x) >> 6)] >> (x & 63)) & 1) != 0;
            return terrainWindowWordsHave(*this, x, y, r, [&](int ty, size_t w, uint64_t span) {
                return (zero[size_t(ty) * words + w] & span) != 0;
            });
        };
        return terrainRiseVerdict(*this, x, y, own, margin, terrainWorldR(*this),
                                  [&](int r) { return waterNearAt(x, y, r); }, zeroNear);
    };
    auto rises = [&](int x, int y) {
        const uint8_t own = world[size_t(y) * width + size_t(x)].r;
        return verdictFrom(raised, x, y, own, terrainMargin(own, int(bitAt(coins, x, y)))) == TerrainRise::yes;
    };

    // Each row's candidates and how many of them draw; its tiles of class 0, and those of them
    // a raise leaves in class 0 (R 1 to 3).
    auto findRow = [&](size_t y) {
        std::fill(raised.data() + y * words, raised.data() + (y + 1) * words, 0);
        draws[y] = terrainScanRow(world.data() + y * width, width, columns.data(), noise + size_t(rows[y]) * width,
                                  kTerrainRaiseAbove[pass - 1], kTerrainRaiseBelow[pass - 1],
                                  candidates.data() + y * words, zero.data() + y * words, zeroKept.data() + y * words);
        const uint64_t* waterRow = waterBits.empty() ? ownWater.data() + y * words : waterBits.data() + y * words;
        if (waterBits.empty()) terrainMarkRow<false>(world.data() + y * width, width, ownWater.data() + y * words);
        for (int m = 0; m < 2; ++m) {
            terrainSpreadRow(waterRow, words, width, kShoreMargins[m], waterSpread[m].data() + y * words);
            terrainSpreadRow(zero.data() + y * words, words, width, kLowClassMargins[m],
                             zeroSpread[m].data() + y * words);
        }
    };
    // Round 0 on a row: its coins drawn in order from where the row's draws begin, and every
    // candidate judged as the pass found the world.
    auto firstRoundRow = [&](size_t y, std::vector<uint64_t>& windows) {
        for (int m = 0; m < 2; ++m) {
            terrainWindowRow(waterSpread[m].data(), words, height, int(y), kShoreMargins[m],
                             waterWindow[m].data() + y * words);
            terrainWindowRow(zeroSpread[m].data(), words, height, int(y), kLowClassMargins[m],
                             windows.data() + m * words);
        }
        uint32_t state = firstState[y];
        for (size_t w = 0; w < words; ++w) {
            uint64_t coinWord = 0, foundWord = 0, stuckWord = 0;
            for (uint64_t bits = candidates[y * words + w]; bits != 0; bits &= bits - 1) {
                const int b = std::countr_zero(bits);
                const int x = int(w * 64) + b;
                const uint8_t own = world[y * width + size_t(x)].r;
                const int coin = terrainDrawsCoin(own) ? standardRandStep(state) % 2 : 0;
                coinWord |= uint64_t(coin) << b;
                // A tile that water blocks is stuck: no raise lifts that block, so it is not
                // judged again. That holds for water within a class-0 tile's margin even where
                // a neighbour blocks first.
                const int margin = terrainMargin(own, coin);
                const TerrainRise verdict = verdictAsFound(x, int(y), own, margin, windows.data());
                if (verdict == TerrainRise::yes)
                    foundWord |= uint64_t{1} << b;
                else if (verdict == TerrainRise::never ||
                         (terrainClassIndex(own) == 0 && waterNearAt(x, int(y), margin)))
                    stuckWord |= uint64_t{1} << b;
            }
            coins[y * words + w] = coinWord;
            found[y * words + w] = foundWord;
            stuck[y * words + w] = stuckWord;
        }
        addRowProgress(int(y));
    };
    // A later round on a row: the candidates neither raised nor stuck yet that lie within the
    // reach of a raise the round before found, after it.
    auto laterRoundRow = [&](size_t y, std::vector<uint64_t>& above) {
        const size_t reach = size_t(kTerrainRaiseReach);
        std::fill(above.begin(), above.end(), 0);
        for (size_t ty = y >= reach ? y - reach : 0; ty < y; ++ty)
            for (size_t w = 0; w < words; ++w) above[w] |= fresh[ty * words + w];
        const uint64_t* freshRow = fresh.data() + y * words;
        for (size_t w = 0; w < words; ++w) {
            // The rows above within reach, spread as far both ways; the row's own raises
            // spread east only, to the tiles after them.
            uint64_t near = above[w];
            for (size_t shift = 1; shift <= reach; ++shift) {
                near |= above[w] << shift | above[w] >> shift | freshRow[w] << shift;
                if (w > 0) near |= (above[w - 1] | freshRow[w - 1]) >> (64 - shift);
                if (w + 1 < words) near |= above[w + 1] << (64 - shift);
            }
            // The row's last tile has the first for its east neighbour.
            if (w == words - 1 && (freshRow[0] & 1)) near |= uint64_t{1} << ((width - 1) & 63);
            const size_t i = y * words + w;
            uint64_t foundWord = 0;
            for (uint64_t judge = candidates[i] & ~raised[i] & ~stuck[i] & near; judge != 0; judge &= judge - 1) {
                const int b = std::countr_zero(judge);
                if (rises(int(w * 64) + b, int(y))) foundWord |= uint64_t{1} << b;
            }
            found[i] = foundWord;
        }
    };

    // The raises found, written into a row of the world image.
    auto applyRow = [&](size_t y) {
        for (size_t w = 0; w < words; ++w)
            for (uint64_t bits = raised[y * words + w]; bits != 0; bits &= bits - 1) {
                sf::Color& p = world[y * width + w * 64 + size_t(std::countr_zero(bits))];
                p.r = uint8_t(p.r + kTerrainClassStep);
            }
    };

    enum class Step { find, firstRound, laterRound, apply, end };
    Step step = Step::find;
    int round = 0;
    bool settled = false;
    std::atomic<size_t> nextRow{0};
    // Between steps, on one thread: where each row's draws begin, and a round's raises added.
    auto betweenSteps = [&] {
        nextRow.store(0, std::memory_order_relaxed);
        if (stopRequested()) {
            step = Step::end;
            return;
        }
        if (step == Step::find) {
            for (size_t y = 0; y < height; ++y) firstState[y + 1] = standardRandSkip(firstState[y], uint64_t(draws[y]));
            step = Step::firstRound;
            return;
        }
        if (step == Step::apply) {
            step = Step::end;
            return;
        }
        bool any = false;
        for (size_t i = 0; i < planeWords; ++i) {
            raised[i] |= found[i];
            any |= found[i] != 0;
        }
        fresh.swap(found);
        ++round;
        settled = !any;
        step = settled ? Step::apply : round >= kTerrainRaiseRounds ? Step::end : Step::laterRound;
    };
    const size_t workers = std::max<size_t>(1, std::min(threads, size_t(height)));
    StepBarrier sync(workers, betweenSteps);
    // Every worker waits for the others at each step's end, so each needs a thread of its own.
    auto worker = [&](size_t) {
        std::vector<uint64_t> above(words);       // the later rounds' scratch row
        std::vector<uint64_t> windows(2 * words); // round 0's class-0 window rows
        while (step != Step::end) {
            const Step now = step;
            for (size_t y = nextRow++; y < height; y = nextRow++) {
                if (now == Step::find)
                    findRow(y);
                else if (now == Step::firstRound)
                    firstRoundRow(y, windows);
                else if (now == Step::laterRound)
                    laterRoundRow(y, above);
                else
                    applyRow(y);
            }
            sync.arriveAndWait();
        }
    };
    if (team && team->size() >= workers)
        team->forEach(workers, worker);
    else
        forEachOnThreads(workers, workers, worker);
    threadSrand(firstState[height]);
    if (stopRequested()) return false;

    // A settled pass wrote its raises on every thread. Chains of raises longer than the rounds:
    // the rest judged in order, each tile seeing the raises found before it.
    if (settled) return true;
    for (int y = 0; y < height; ++y)
        for (size_t w = 0; w < words; ++w)
            for (uint64_t judge = candidates[size_t(y) * words + w] & ~raised[size_t(y) * words + w] &
                                  ~stuck[size_t(y) * words + w];
                 judge != 0; judge &= judge - 1) {
                const int b = std::countr_zero(judge);
                if (rises(int(w * 64) + b, y)) raised[size_t(y) * words + w] |= uint64_t{1} << b;
            }
    for (size_t y = 0; y < height; ++y) applyRow(y);
    return true;
}

bool WorldGeneration::canRaiseHeight(int x, int y) const {
    uint32_t state = threadRandState();
    const bool can = terrainCanRaise(*this, x, y, state);
    threadSrand(state);
    return can;
}

bool WorldGeneration::isWaterNear(int x, int y, int r) const {
    if (waterBits.empty())
        return terrainWindowHas(*this, x, y, r, terrainWorldR(*this), [](uint8_t tileR) { return tileR == 0; });
    return terrainWindowWordsHave(*this, x, y, r, [this](int ty, size_t w, uint64_t span) {
        return (waterBits[size_t(ty) * waterWords + w] & span) != 0;
    });
}

void WorldGeneration::keepWaterBits(bool keep, bool inParallel) {
    waterBits.clear();
    waterWords = 0;
    if (!keep) {
        waterBits.shrink_to_fit();
        return;
    }
    waterWords = rowWords();
    waterBits.assign(waterWords * height, 0);
    // Each row writes only its own words.
    auto findRow = [this](size_t y) {
        terrainMarkRow<false>(world.data() + y * width, width, waterBits.data() + y * waterWords);
    };
    if (inParallel)
        onEveryCore(height, findRow);
    else
        for (size_t y = 0; y < height; ++y) findRow(y);
}

void WorldGeneration::keepTakenBits(bool keep) {
    if (!keep) {
        std::vector<uint64_t>().swap(takenBits);
        return;
    }
    const size_t words = rowWords();
    takenBits.resize(words * height);
    onEveryCore(height,
                [&](size_t y) { terrainMarkRow<true>(world.data() + y * width, width, takenBits.data() + y * words); });
}

bool WorldGeneration::hasClassNear(int x, int y, int cls, int r) const {
    return terrainWindowHas(*this, x, y, r, terrainWorldR(*this),
                            [cls](uint8_t tileR) { return terrainClassIndex(tileR) == cls; });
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
