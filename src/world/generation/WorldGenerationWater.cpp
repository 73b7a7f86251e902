// Water cut into the land after the first pass: lakes stamped from small images and scattered
// single tiles, the edge strips that make the east-west seam continuous, and the rivers.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/random/ThreadRandom.h"
#include "world/generation/WorldGeneration.h"

namespace game {

namespace {

// The stamp files behind slots 0-13; the later files are repeated so that they come up more
// often. The last two of the 16 slots stay empty and are never chosen.
constexpr int kWaterStampFiles[] = {1, 2, 7, 3, 4, 5, 9, 6, 7, 8, 9, 8, 9, 8};
constexpr int kWaterStampsUsed = int(std::size(kWaterStampFiles));
constexpr int kWaterStampSide = 32;

constexpr int kWaterRiverLength = 2200;
constexpr int kWaterMainRiverLength = 1000; // shorter rivers are branches
constexpr double kWaterRadiansPerDegree = 0.0174532925;

// The water pixels of a stamp read as 32 × 32: anything outside the image (a smaller stamp, or
// one that did not load) is transparent, and every non-zero alpha is water.
using WaterStampMask = std::array<bool, kWaterStampSide * kWaterStampSide>;

WaterStampMask waterStampMask(const sf::Image& image) {
    WaterStampMask mask{};
    const sf::Vector2u size = image.getSize();
    for (unsigned r = 0; r < kWaterStampSide && r < size.y; ++r)
        for (unsigned c = 0; c < kWaterStampSide && c < size.x; ++c)
            mask[r * kWaterStampSide + c] = image.getPixel(c, r).a != 0;
    return mask;
}

float waterRiverHeading(int direction) {
    switch (direction) {
    case 1: return 180.0f;
    case 2: return 90.0f;
    case 3: return 270.0f;
    default: return 0.0f;
    }
}

} // namespace

void WorldGeneration::loadWaterStamps() {
    for (sf::Image& stamp : waterStamps)
        stamp = sf::Image();
    // Each slot its own file, decoded side by side.
    onEveryCore(size_t(kWaterStampsUsed), [this](size_t slot) {
        const std::string path =
            resourceFolder + "data/map/waterstamps/" + std::to_string(kWaterStampFiles[slot]) + ".png";
        // A stamp that does not load contributes no water: its slot stays an empty image.
        if (!waterStamps[slot].loadFromFile(path))
            waterStamps[slot] = sf::Image();
    });
}

int WorldGeneration::waterBodyCount(int64_t tiles, double perTile, double spreadShare) {
    const int base = int(double(tiles) * perTile);
    const int spread = int(spreadShare * base);
    return spread > 0 ? base + threadRand() % spread : base;
}

void WorldGeneration::addWater() {
    if (stopRequested())
        return;
    const int64_t tiles = int64_t(width) * height;
    const int groups = waterBodyCount(tiles, 0.000131, 0.2);
    const int singles = waterBodyCount(tiles, 0.000572, 0.23);
    addBodiesOfWater(waterStamps.data(), kWaterStampsUsed, groups, singles);
    if (stopRequested())
        return;
    addEdgeStrips();
    for (const TilePoint& source : riverSources) {
        if (stopRequested())
            return;
        drawRiver(source.x, source.y, threadRand() % 4, kWaterRiverLength);
    }
    riverSources.clear();
}

void WorldGeneration::addBodiesOfWater(const sf::Image* stamps, int stampCount, int groups, int singles) {
    std::printf("Add bodies of water (%d + %d) ... ", groups, singles);
    for (int group = 0; group < groups && !stopRequested(); ++group) {
        const int count = threadRand() % 3 + 1;
        int cx = 0;
        int cy = 0;
        // Lakes only ever take land away, so once no free tile is left none comes back: the
        // remaining groups would all be skipped, each after a long fruitless search.
        if (!randomLandTile(32, cx, cy))
            break;
        const WaterStampMask mask =
            stamps && stampCount > 0 ? waterStampMask(stamps[threadRand() % stampCount]) : WaterStampMask{};
        for (int i = 0; i < count; ++i) {
            const int dx = threadRand() % 40 - 20;
            const int dy = threadRand() % 40 - 20;
            const bool flipRows = threadRand() % 2 == 1;
            const bool flipColumns = threadRand() % 2 == 1;
            for (int r = 0; r < kWaterStampSide; ++r)
                for (int c = 0; c < kWaterStampSide; ++c) {
                    const int sc = flipColumns ? kWaterStampSide - 1 - c : c;
                    const int sr = flipRows ? kWaterStampSide - 1 - r : r;
                    if (mask[sr * kWaterStampSide + sc])
                        setWorldPixel(cx + dx + c, cy + dy + r, kWaterColor);
                }
        }
    }
    for (int i = 0; i < singles && !stopRequested(); ++i) {
        int x = 0;
        int y = 0;
        if (!randomLandTile(2, x, y))
            break; // as above: no free tile will appear later
        setWorldPixel(x, y, kWaterColor);
    }
    std::printf("done!\n");
}

void WorldGeneration::addEdgeStrips() {
    const int strip = int(0.15 * width);
    // The band's width wanders from row to row and carries on from the first sweep into the
    // second, so both sides of the seam end up matching where the band reached.
    int span = strip;
    for (int sweep = 0; sweep < 2; ++sweep)
        for (int y = 0; y < height; ++y) {
            if (stopRequested())
                return;
            for (int x = 0; x < span; ++x) {
                const int east = width - 1 - x;
                const sf::Color p = sweep == 0 ? getWorldPixel(east, y) : getWorldPixel(x, y);
                if (p.r == 0) { // water in the source cuts the band short
                    span = x;
                    break;
                }
                if (sweep == 0)
                    setWorldPixel(x, y, p);
                else
                    setWorldPixel(east, y, p);
            }
            if (threadRand() % 2 == 1 && span < strip)
                ++span;
            else if (span > 0)
                --span;
        }
}

void WorldGeneration::drawRiver(int x, int y, int direction, int length) {
    const bool mainRiver = length >= kWaterMainRiverLength;
    float heading = waterRiverHeading(direction);
    float fx = float(x);
    float fy = float(y);
    int steps = 0;
    for (;;) {
        const int segmentSteps = threadRand() % 4 + 3;
        const float turn = float(threadRand() % 220 - 110) / 6.0f;
        for (int i = 0; i < segmentSteps; ++i) {
            const float nx = float(fx + std::sin(heading * kWaterRadiansPerDegree));
            const float ny = float(fy + std::cos(heading * kWaterRadiansPerDegree));
            int ix = int(nx);
            int iy = int(ny);
            // The river wraps around the east-west seam; only the tile is wrapped, never the
            // position, and the west side lands one column short of the last.
            if (ix < 0)
                ix += width - 1;
            else if (ix >= width)
                ix -= width;
            if (iy < 0 || iy >= height)
                return;
            if (++steps > length)
                return;
            bool widen = threadRand() % 4 == 0;
            // A diagonal next step would leave a gap at the corner: widen to close it.
            const double nextHeading = double(heading + turn) * kWaterRadiansPerDegree;
            if (int(nx + std::sin(nextHeading)) != ix && int(ny + std::cos(nextHeading)) != iy)
                widen = true;
            if (mainRiver) {
                setWorldPixel(ix, iy, kWaterColor);
                if (widen) {
                    if (ix > 0)
                        setWorldPixel(ix - 1, iy, kWaterColor);
                    if (ix + 1 < width - 1)
                        setWorldPixel(ix + 1, iy, kWaterColor);
                    if (iy > 0)
                        setWorldPixel(ix, iy - 1, kWaterColor);
                    if (iy + 1 < height - 1)
                        setWorldPixel(ix, iy + 1, kWaterColor);
                }
                if (threadRand() % 160 == 70) {
                    // Branches leave at right angles to the river's first heading.
                    int branchDirection = direction;
                    if (direction == 2 || direction == 3)
                        branchDirection = threadRand() % 2 == 0 ? 1 : 0;
                    else if (direction == 0 || direction == 1)
                        branchDirection = threadRand() % 2 == 0 ? 3 : 2;
                    const int branchLength = threadRand() % 75 + 28;
                    drawRiver(ix, iy, branchDirection, branchLength);
                }
            } else {
                if (ix >= 1)
                    setWorldPixel(ix - 1, iy, kWaterColor);
                setWorldPixel(ix, iy, kWaterColor);
            }
            fx = nx;
            fy = ny;
        }
        heading += turn;
    }
}

} // namespace game
