// The world's tile queries by world tile coordinates, discovery, the map memory's explored
// flags and the per-turn fading of trails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapTile.h"
#include "world/Weather.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {

// Neighbour offsets in the order the neighbour list gives them: the four sides first.
constexpr int kNeighbourSteps[8][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// The discovery rays' angles in degrees: dense near the first ray, every 5 degrees after it.
int nextRayAngle(int angle) { return angle + (angle <= 15 ? 2 : 5); }

// One turn of a trail's fading: the counter falls by the decrement (never below 0); only a
// counter already run out moves the stages on, and after the faint stage the trail is gone.
void fadeTrail(SMapTile& tile, int decrement) {
    uint8_t& counter = tile.paths[5];
    if (counter != 0) {
        counter = uint8_t(counter - std::min<int>(decrement, counter));
        return;
    }
    uint8_t* stages = tile.paths + 1;
    auto anyStage = [&](uint8_t stage) { return std::find(stages, stages + 4, stage) != stages + 4; };
    if (anyStage(1)) {
        std::fill(stages, stages + 4, uint8_t(2));
        counter = 7;
    } else if (anyStage(2)) {
        std::fill(stages, stages + 4, uint8_t(3));
        counter = 3;
    } else {
        std::fill(tile.paths, tile.paths + 5, uint8_t(0));
        tile.extraFlags &= uint8_t(~TILE_EXTRA_TRAIL);
    }
}

} // namespace

bool WorldInstance::hasPathBetween(int x1, int y1, int x2, int y2) const {
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return false;
    return trailJoins(getTile(x1, y1), getTile(x2, y2), dx, dy);
}

bool WorldInstance::hasRampToward(const SMapTile* tile, int direction) const {
    if (!tile) return false;
    static constexpr int kStep[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const SMapTile* neighbour = nullptr;
    if (direction >= RAMP_NORTH && direction <= RAMP_EAST)
        neighbour = getTile(tile->x + kStep[direction - 1][0], tile->y + kStep[direction - 1][1]);
    return rampLeadsToward(tile, neighbour, direction);
}

bool WorldInstance::rampBit(const SMapTile* tile, int direction) { return game::rampBit(tile, direction); }

MapObject* WorldInstance::getObjectOnTile(int x, int y) const {
    const SMapTile* tile = getTile(x, y);
    if (!tile) return nullptr;
    return tile->objects[level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE];
}

std::vector<SMapTile*> WorldInstance::neighbourTiles(const SMapTile* tile, bool fourOnly) const {
    std::vector<SMapTile*> found;
    if (!tile) return found;
    const int count = fourOnly ? 4 : 8;
    for (int i = 0; i < count; ++i)
        if (SMapTile* neighbour = getTile(int(tile->x) + kNeighbourSteps[i][0], int(tile->y) + kNeighbourSteps[i][1]))
            found.push_back(neighbour);
    return found;
}

bool WorldInstance::isNeighbourTile(const SMapTile* tile, const SMapTile* other, bool fourOnly) const {
    if (!other) return false;
    const std::vector<SMapTile*> around = neighbourTiles(tile, fourOnly);
    return std::find(around.begin(), around.end(), other) != around.end();
}

std::vector<sf::Vector2i> WorldInstance::pointsOnLine(int x0, int y0, int x1, int y1) {
    std::vector<sf::Vector2i> points;
    pointsOnLine(x0, y0, x1, y1, points);
    return points;
}

void WorldInstance::pointsOnLine(int x0, int y0, int x1, int y1, std::vector<sf::Vector2i>& points) {
    const float dx = float(x1) - float(x0);
    const float dy = float(y1) - float(y0);
    const float length = std::sqrt(dx * dx + dy * dy);
    const float angle = std::atan2(dy, dx);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    points.clear();
    const int last = int(std::floor(length));
    points.reserve(size_t(last) + 1);
    for (int i = 0; i <= last; ++i)
        points.emplace_back(int(float(x0) + float(i) * c), int(float(y0) + float(i) * s));
}

void WorldInstance::revealArea(int x, int y, int radius, bool throughLand) {
    int32_t discovered = 0;
    for (int angle = 0; angle <= 360; angle = nextRayAngle(angle)) {
        const double radians = angle * 0.0174532925;
        const double s = std::sin(radians);
        const double c = std::cos(radians);
        int reach = radius;
        for (int i = angle == 0 ? 0 : 1; i <= reach; ++i) {
            const int tx = int(x + i * s);
            const int ty = int(y + i * c);
            // Only this thread changes the list, so the sector stays valid after the lookup.
            SSector* sector = getSector(sectorOfTile(tx), sectorOfTile(ty));
            if (!sector) break;
            const unsigned lx = unsigned(tx - sector->sx * kSectorSize);
            const unsigned ly = unsigned(ty - sector->sy * kSectorSize);
            bool land;
            {
                std::lock_guard<std::mutex> lock(sector->mutex);
                // A loader that has not moved its image in yet would overwrite what is
                // discovered here: the ray ends, and a later reveal covers those tiles.
                const sf::Vector2u size = sector->image.getSize();
                if (!sector->finished || lx >= size.x || ly >= size.y) break;
                sf::Color pixel = sector->image.getPixel(lx, ly);
                if (pixel.a != 255) {
                    pixel.a = 255;
                    sector->image.setPixel(lx, ly, pixel);
                    sector->flags |= SECTOR_IMAGE_CHANGED;
                    ++discovered;
                }
                land = pixel.r != 0;
            }
            if (land && !throughLand) reach = int(reach * 0.66);
        }
    }
    if (discovered == 0) return;
    // The count is read and published under the generation's lock.
    std::lock_guard<std::mutex> lock(generationProgress.mutex);
    tilesDiscovered += discovered;
}

void WorldInstance::applyMapMemory(MapMemory* memory, bool onlyNew) {
    // Without a selected member there is no memory to follow: the flags stay as they are.
    if (!memory) return;
    for (SSector* sector : sectors) {
        const uint32_t flags = sector->readFlags();
        if (!(flags & SECTOR_LOADED) || !sector->map) continue;
        if (onlyNew && (flags & SECTOR_MEMORY_APPLIED)) continue;
        const int baseX = sector->sx * kSectorSize;
        const int baseY = sector->sy * kSectorSize;
        for (int y = 0; y < kSectorSize; ++y)
            for (int x = 0; x < kSectorSize; ++x) {
                SMapTile* tile = sector->map->getTile(x, y);
                if (!tile) continue;
                if (memory->get(baseX + x, baseY + y) != 0) tile->flags |= TILE_EXPLORED;
                else tile->flags &= uint16_t(~TILE_EXPLORED);
            }
        std::lock_guard<std::mutex> lock(sector->mutex);
        sector->flags |= SECTOR_MEMORY_APPLIED;
    }
}

void WorldInstance::updatePathCounters() {
    if (!allSectorsLoaded() || !game || !game->situation().exploring()) return;
    std::printf("updatePathCounters (%d)\n", int(sectors.size()));
    const bool shower = game->weatherSystem() && game->weatherSystem()->timer > 0;
    const bool winter = game->situation().currentSeason() == kSeasonWinter;
    for (SSector* sector : sectors) {
        if (!sector->map) continue;
        for (int y = 0; y < kSectorSize; ++y)
            for (int x = 0; x < kSectorSize; ++x) {
                SMapTile* tile = sector->map->getTile(x, y);
                if (!tile) {
                    std::printf("No tile for (%d, %d)\n", x, y);
                    continue;
                }
                if (tile->paths[0] == 0) continue;
                int decrement = 1;
                // A shower washes trails out faster; the draw is made only where it counts.
                if (shower && tile->paths[5] != 0) decrement = winter ? 10 : 5 + std::rand() % 2;
                fadeTrail(*tile, decrement);
            }
    }
}

} // namespace game
