#include "world/sectors/Sector.h"

#include <cstdio>

#include "app/core/GameStateId.h"
#include "map/Map.h"

namespace game {


SSector::SSector(Game* game, int32_t sx, int32_t sy) : sx(sx), sy(sy), game(game) {}

SSector::~SSector() {
    joinLoader();
    delete map;
}

void SSector::startLoader() { loader = new std::thread([this] { load(); }); }

void SSector::joinLoader() {
    if (!loader) return;
    if (loader->joinable()) loader->join();
    delete loader;
    loader = nullptr;
}

std::string SSector::imageName() const {
    char name[48];
    std::snprintf(name, sizeof name, context.state == STATE_TUTORIAL ? "tut_%d_%d" : "m_%d_%d", sx, sy);
    return name;
}

void SSector::load() {
    // Everything slow happens on buffers of this call's own; the sector's fields are touched
    // only in the short locked sections.
    const bool tutorial = context.state == STATE_TUTORIAL;
    sf::Image decoded;
    readSectorImage(context.folder + imageName() + ".png", tutorial, decoded);

    const bool buildGrid = context.state == STATE_EXPLORATION;
    Map* built = nullptr;
    SectorBuildResult result;
    if (buildGrid) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            flags |= SECTOR_LOADING;
        }
        built = new Map(game);
        SectorBuildParams params;
        params.sectorX = sx;
        params.sectorY = sy;
        params.worldWidth = context.worldWidth;
        params.season = context.season;
        params.tutorial = tutorial;
        result = buildSectorTiles(decoded, params, *built);
        // The tiles changed in play are read by the tile-record reader, which lands with the
        // world's files.
    }

    {
        std::lock_guard<std::mutex> lock(mutex);
        image = decoded;
        if (buildGrid) {
            delete map;
            map = built;
            pendingObjects.insert(pendingObjects.end(), result.pendingObjects.begin(), result.pendingObjects.end());
            animalSpawns.insert(animalSpawns.end(), result.animals.begin(), result.animals.end());
            flags = (flags & ~SECTOR_LOADING) | SECTOR_LOADED;
        }
        finished = true;
    }
    if (context.finishedLoads) context.finishedLoads->fetch_add(1, std::memory_order_release);
}

uint32_t SSector::readFlags() {
    std::lock_guard<std::mutex> lock(mutex);
    return flags;
}

bool SSector::loaderFinished() {
    std::lock_guard<std::mutex> lock(mutex);
    return finished;
}

bool SSector::intersects(int32_t x, int32_t y, int32_t width, int32_t height) const {
    const int64_t left = int64_t(sx) * kSectorSize, top = int64_t(sy) * kSectorSize;
    return left < int64_t(x) + width && int64_t(x) < left + kSectorSize && top < int64_t(y) + height &&
           int64_t(y) < top + kSectorSize;
}

bool SSector::containsTile(int32_t x, int32_t y) const { return intersects(x, y, 1, 1); }

} // namespace game
