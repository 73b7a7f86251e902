// What is in sight this frame: lit areas around the party and the cave's light sources.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "map/MapTile.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// What a position of a lit area does to a tile that is still hidden.
enum LightMark : uint8_t { LIGHT_NONE = 0, LIGHT_RIM = 2, LIGHT_FULL = 3 };

// The lit area of radius 2, rows north to south, columns west to east, centred on the light.
constexpr uint8_t kLitDiamond[5][5] = {
    {0, 0, 2, 0, 0},
    {0, 2, 3, 2, 0},
    {2, 3, 3, 3, 2},
    {0, 2, 3, 2, 0},
    {0, 0, 2, 0, 0},
};

constexpr int kRayCount = 180; // one every 2 degrees

// Sine and cosine of the rays' angles. Values a hair off an exact one (sin 30, cos 90) are
// snapped to it, so a ray from a tile boundary does not fall into the tile before it by a
// rounding error and the rays stay symmetric.
struct RayDirections {
    std::array<double, kRayCount> sine{};
    std::array<double, kRayCount> cosine{};
    RayDirections() {
        const double degree = std::acos(-1.0) / 180.0;
        for (int i = 0; i < kRayCount; ++i) {
            sine[size_t(i)] = std::round(std::sin(2.0 * i * degree) * 1e12) / 1e12;
            cosine[size_t(i)] = std::round(std::cos(2.0 * i * degree) * 1e12) / 1e12;
        }
    }
};

const RayDirections& rayDirections() {
    static const RayDirections directions;
    return directions;
}

// Applies one position of a lit area to a tile: only a tile still hidden changes.
inline void markLit(SMapTile* tile, uint8_t mark) {
    if (!tile || !(tile->flags & TILE_HIDDEN)) return;
    tile->flags &= uint16_t(~TILE_HIDDEN);
    if (mark == LIGHT_RIM)
        tile->flags |= TILE_LIGHT_RIM;
    else
        tile->flags &= uint16_t(~TILE_LIGHT_RIM);
}

// The positions the rays have already passed, over the square the rays can reach. Reused
// from call to call (main thread only), so lighting allocates nothing once warm.
struct RaySquare {
    std::vector<uint8_t> passed;
    int side = 0;
    int originX = 0;
    int originY = 0;
    void reset(int centreX, int centreY, int radius) {
        // A ray ends within radius tiles of the light's pixel, which lies inside the centre tile.
        // Beyond any sight in play nothing is remembered and every position is fetched.
        constexpr int kLargestRemembered = 256;
        side = radius <= kLargestRemembered ? 2 * radius + 3 : 0;
        originX = centreX - radius - 1;
        originY = centreY - radius - 1;
        passed.assign(size_t(side) * size_t(side), 0);
    }
    // True the first time a position is seen.
    bool firstVisit(int x, int y) {
        const int column = x - originX;
        const int row = y - originY;
        if (column < 0 || row < 0 || column >= side || row >= side) return true;
        uint8_t& seen = passed[size_t(row) * size_t(side) + size_t(column)];
        if (seen) return false;
        seen = 1;
        return true;
    }
};

} // namespace

void WorldInstance::lightArea(int x, int y, int radius) {
    // Integer division truncates toward zero, as the tile look-up by pixel does.
    const int centreX = x / 32;
    const int centreY = y / 32;
    SMapTile* centre = getTile(centreX, centreY);
    if (!centre) return;
    centre->flags &= uint16_t(~(TILE_HIDDEN | TILE_LIGHT_RIM));
    if (radius < 0) return;

    const int lastX = std::max(int(width) - 1, 0);
    const int lastY = std::max(int(height) - 1, 0);
    auto lightPosition = [&](int tx, int ty, uint8_t mark) {
        markLit(getTile(std::clamp(tx, 0, lastX), std::clamp(ty, 0, lastY)), mark);
    };

    if (radius == 2) {
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 5; ++column)
                if (const uint8_t mark = kLitDiamond[row][column])
                    lightPosition(centreX + column - 2, centreY + row - 2, mark);
        return;
    }

    // Only the first visit of a position can change its tile: the visit clears TILE_HIDDEN
    // (or finds it cleared), and later visits leave unhidden tiles alone. So every position
    // is fetched once, with the mark of the ray that reached it first.
    static RaySquare square;
    square.reset(centreX, centreY, radius);
    const RayDirections& rays = rayDirections();
    for (int ray = 0; ray < kRayCount; ++ray) {
        const double stepX = 32.0 * rays.sine[size_t(ray)];
        const double stepY = 32.0 * rays.cosine[size_t(ray)];
        for (int j = 0; j <= radius; ++j) {
            const int tx = int((x + j * stepX) / 32.0);
            const int ty = int((y + j * stepY) / 32.0);
            if (!square.firstVisit(tx, ty)) continue;
            lightPosition(tx, ty, j == radius ? LIGHT_RIM : LIGHT_FULL);
        }
    }
}

void WorldInstance::updateCaveLighting() {
    if (level != LEVEL_CAVE) return;
    constexpr uint16_t kGlowMushrooms = 42;
    // By index and in order: a source lit by an earlier one shines when the walk reaches it.
    for (size_t i = 0; i < visibleTiles.size(); ++i) {
        const SMapTile* tile = visibleTiles[i];
        if (tile->flags & TILE_HIDDEN) continue;
        const int centreX = 32 * int(tile->x) + 16;
        const int centreY = 32 * int(tile->y) + 16;
        if (tile->flags & TILE_LIGHT_SHAFT)
            lightArea(centreX, centreY, 2);
        else if (tile->yields[0].itemType == kGlowMushrooms && tile->yields[0].available)
            lightArea(centreX, centreY, 1);
    }
}

} // namespace game
