#include "world/sectors/Sector.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/persistence/Serializable.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "world/sectors/SectorLoaders.h"
#include "world/sectors/SectorSaver.h"

namespace game {

SSector::SSector(MapHosts* game, int32_t sx, int32_t sy) : sx(sx), sy(sy), game(game) {}

SSector::~SSector() {
    joinLoader();
    delete map;
}

void SSector::startLoader(SectorLoaders& loaders) {
    loader = &loaders;
    loaders.submit(this);
}

void SSector::load() {
    try {
        loadUnguarded();
    } catch (const std::exception& error) {
        // A library failure (memory, a file the streams refused) must not end the game from
        // this thread: the sector finishes as unreadable open water and is never saved over.
        std::printf("(Sector) loading %s failed: %s\n", imageName().c_str(), error.what());
        finishAfterFailure();
    } catch (...) {
        std::printf("(Sector) loading %s failed\n", imageName().c_str());
        finishAfterFailure();
    }
    // Finished either way; a waiter checks `finished` under the mutex, so none misses this.
    finishedSignal.notify_all();
}

void SSector::finishAfterFailure() {
    const bool tutorial = context.tutorial;
    sf::Image water;
    fillOpenWater(water, tutorial);
    Map* built = nullptr;
    if (context.exploring) {
        // The world waits for every listed sector's grid: it gets one of open water.
        try {
            built = new Map(game);
            SectorBuildParams params;
            params.sectorX = sx;
            params.sectorY = sy;
            params.worldWidth = context.worldWidth;
            params.season = context.season;
            params.tutorial = tutorial;
            buildSectorTiles(water, params, *built);
        } catch (...) {
            delete built;
            built = nullptr;
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (finished) {
        delete built;
        return;
    }
    image = water;
    flags &= ~SECTOR_LOADING;
    if (!tutorial) flags |= SECTOR_IMAGE_UNREADABLE;
    if (built) {
        delete map;
        map = built;
        flags |= SECTOR_LOADED;
    }
    finished = true;
    if (context.finishedLoads) context.finishedLoads->fetch_add(1, std::memory_order_release);
}

void SSector::joinLoader() {
    if (!loader) return;
    loader->wait(this);
    loader = nullptr;
}

std::string SSector::imageName() const {
    char name[48];
    std::snprintf(name, sizeof name, context.tutorial ? "tut_%d_%d" : "m_%d_%d", sx, sy);
    return name;
}

void SSector::loadUnguarded() {
    // Everything slow happens on buffers of this call's own; the sector's fields are touched
    // only in the short locked sections.
    // A sector requested again while its files from the last unload are being written reads
    // the new files.
    if (context.saver) context.saver->waitFor(context.folder, imageName());
    const bool tutorial = context.tutorial;
    sf::Image decoded;
    const bool imageRead = readSectorImage(context.folder + imageName() + ".png", tutorial, decoded);

    const bool buildGrid = context.exploring;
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
        // The tiles changed in play replace the built ones before anyone sees the grid. A
        // mossy rock on a replaced tile went with it and is no longer pending.
        std::vector<const MapObject*> replaced;
        loadTileRecords(*built, &replaced);
        std::erase_if(result.pendingObjects, [&](const MapObject* object) {
            return std::find(replaced.begin(), replaced.end(), object) != replaced.end();
        });
        // A tile whose record could not be read (cut short, misplaced, missing) is built fresh
        // from its pixel rather than left a hole nobody can stand on.
        if (const int rebuilt = rebuildMissingTiles(decoded, params, *built, result); rebuilt > 0)
            std::printf("(Sector) %d tiles of %s built again from the image\n", rebuilt, imageName().c_str());
    }

    {
        std::lock_guard<std::mutex> lock(mutex);
        image = decoded;
        // The tutorial's sectors have no image files of their own: their open water is theirs.
        if (!imageRead && !tutorial) flags |= SECTOR_IMAGE_UNREADABLE;
        if (buildGrid) {
            delete map;
            map = built;
            pendingObjects.insert(pendingObjects.end(), result.pendingObjects.begin(), result.pendingObjects.end());
            animalSpawns.insert(animalSpawns.end(), result.animals.begin(), result.animals.end());
            flags = (flags & ~SECTOR_LOADING) | SECTOR_LOADED;
        }
        finished = true;
        // Counted under the same lock as the flags: whoever sees the sector loaded also sees
        // its load counted, so the batch that takes its animals is never skipped.
        if (context.finishedLoads) context.finishedLoads->fetch_add(1, std::memory_order_release);
    }
}

bool walkTileRecords(SaveStream& stream, int version, const std::string& name, const TileRecordTaker& take) {
    int records = 0;
    while (stream.remaining() > 0) {
        const int32_t tag = stream.readInt32(0);
        if (!stream.good() || tag != SERIALIZE_MAP_TILE) {
            std::printf("BAD HEADER AT %d (%s)\n", records, name.c_str());
            return false;
        }
        auto tile = std::make_unique<SMapTile>();
        tile->deserialize(stream, version);
        uint8_t local[2] = {0, 0};
        if (stream.good()) stream.read(local, 2);
        if (!stream.good()) {
            // A record that ran past the end; one the tile refused has said so itself.
            if (stream.position > stream.size)
                std::printf("(Sector) tile record %d of %s is cut short\n", records, name.c_str());
            return false;
        }
        if (local[0] >= kSectorSize || local[1] >= kSectorSize) {
            std::printf("(Sector) tile record %d of %s lies outside the sector (%u, %u)\n", records, name.c_str(),
                        unsigned(local[0]), unsigned(local[1]));
            return false;
        }
        if (!take(tile, local[0], local[1])) return false;
        ++records;
    }
    return true;
}

bool SSector::loadTileRecords(Map& grid, std::vector<const MapObject*>* replacedObjects) const {
    const std::string name = imageName();
    const std::string path = context.folder + name + ".dat";
    std::error_code typeError;
    // A folder in the file's place would open and then fail every read.
    if (std::filesystem::is_directory(path, typeError)) return false;
    std::fstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) return false;
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);

    const size_t gridTiles = size_t(kSectorSize) * kSectorSize;
    walkTileRecords(stream, context.saveVersion, name, [&](std::unique_ptr<SMapTile>& tile, uint8_t lx, uint8_t ly) {
        if (grid.tiles.size() != gridTiles) {
            std::printf("(Sector) tile record of %s lies outside the sector (%u, %u)\n", name.c_str(), unsigned(lx),
                        unsigned(ly));
            return false;
        }
        tile->x = uint16_t(sx * kSectorSize + lx);
        tile->y = uint16_t(sy * kSectorSize + ly);
        for (MapObject* object : tile->objects)
            if (object) object->relinkSprites(context.sprites, context.sounds);
        // The builder leaves the slot empty when the pixel announces a record; a record whose
        // pixel did not (an older image) replaces the built tile, which goes with its objects.
        SMapTile*& slot = grid.tiles[size_t(lx) + size_t(ly) * kSectorSize];
        if (slot && replacedObjects)
            for (const MapObject* object : slot->objects)
                if (object) replacedObjects->push_back(object);
        delete slot;
        slot = tile.release();
        return true;
    });
    return true;
}

bool savedSectorFilesAreWhole(const std::string& folder, const std::string& name, bool tutorial, int version) {
    // The objects the records hold are read for the check only: they note no ids with a game.
    SaveCheckScope checking;
    sf::Image image;
    if (!readSectorImage(folder + name + ".png", tutorial, image)) return false;
    std::vector<bool> recorded(size_t(kSectorSize) * kSectorSize, false);
    const std::string recordsPath = folder + name + ".dat";
    std::error_code error;
    if (std::filesystem::exists(recordsPath, error)) {
        std::fstream file(recordsPath, std::ios::in | std::ios::binary);
        if (std::filesystem::is_directory(recordsPath, error) || !file.is_open()) {
            std::printf("(Sector) the tile records %s.dat cannot be read\n", name.c_str());
            return false;
        }
        SaveStream stream = SaveStream::create(file);
        stream.seek(0);
        const bool whole = walkTileRecords(stream, version, name, [&](std::unique_ptr<SMapTile>&, uint8_t lx, uint8_t ly) {
            recorded[size_t(lx) + size_t(ly) * kSectorSize] = true;
            return true;
        });
        if (!whole) return false;
    }
    // A pixel with bit 0 of its red set stands for a tile kept in the records.
    for (int ly = 0; ly < kSectorSize; ++ly)
        for (int lx = 0; lx < kSectorSize; ++lx)
            if ((image.getPixel(unsigned(lx), unsigned(ly)).r & 1) && !recorded[size_t(lx) + size_t(ly) * kSectorSize]) {
                std::printf("(Sector) tile (%d, %d) of %s has no record\n", lx, ly, name.c_str());
                return false;
            }
    return true;
}

bool SSector::loadTileRecords() {
    if (!map) return false;
    const bool read = loadTileRecords(*map);
    const bool tutorial = context.tutorial;
    if (!tutorial || read) {
        std::lock_guard<std::mutex> lock(mutex);
        flags = (flags & ~SECTOR_LOADING) | SECTOR_LOADED;
        if (!tutorial && context.finishedLoads) context.finishedLoads->fetch_add(1, std::memory_order_release);
    }
    return read;
}

uint32_t SSector::readFlags() {
    std::lock_guard<std::mutex> lock(mutex);
    return flags;
}

bool SSector::loaderFinished() {
    std::lock_guard<std::mutex> lock(mutex);
    return finished;
}

void SSector::waitForLoader() {
    std::unique_lock<std::mutex> lock(mutex);
    finishedSignal.wait(lock, [this] { return finished; });
}

bool SSector::intersects(int32_t x, int32_t y, int32_t width, int32_t height) const {
    const int64_t left = int64_t(sx) * kSectorSize, top = int64_t(sy) * kSectorSize;
    return left < int64_t(x) + width && int64_t(x) < left + kSectorSize && top < int64_t(y) + height &&
           int64_t(y) < top + kSectorSize;
}

bool SSector::containsTile(int32_t x, int32_t y) const { return intersects(x, y, 1, 1); }

} // namespace game
