// The world's files in the scratch folder and its section of game.sav: the sector images and
// their changed-tile files, the static objects (objs.sav), the discovery points (meta.sav) and
// the points of interest. Everything here runs on the main thread; the files of a sector that
// leaves the world are written by the sector saver from what is gathered here.
//
// Every file is written under a temporary name beside it and renamed into place, so a failed
// write leaves the last good file, and a failure reaches the caller (and through the world's
// section, the game's save).
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/GameStateId.h"
#include "core/persistence/CheckedFiles.h"
#include "core/random/Parallel.h"
#include "map/objects/Camp.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/objects/Rope.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"
#include "world/sectors/SectorSaver.h"

namespace game {

static_assert(4 + sizeof(SPOI::id) + sizeof(SPOI::x) + sizeof(SPOI::y) + sizeof(SPOI::flag) ==
                  WorldInstance::kSavedPoiBytes,
              "a point of interest is a 77-byte record with its tag");
static_assert(2 + 2 + 16 + 16 + 1 + 4 + 2 + 2 + 1 + sizeof(GenerationArguments) == WorldInstance::kSectionFieldBytes,
              "the world section is 75 bytes with its tag, before its points of interest");

namespace {

// The bytes a save stream writes, kept in memory: a sector's records are serialised on the
// main thread, which owns the tiles, and written to disk later by the sector saver.
bool filesSerializeToBytes(std::string& bytes, const std::function<void(SaveStream&)>& write) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    std::fstream file;
    // The stream never opens a file: every read and write goes to the buffer.
    static_cast<std::iostream&>(file).rdbuf(&buffer);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    write(stream);
    const bool good = stream.good() && bool(file);
    bytes = buffer.str();
    return good;
}

// Writes folder + name through a save stream: serialised in memory, then written under a
// temporary name with checked writes and renamed into place once whole.
bool filesWriteStream(const std::string& folder, const std::string& name, const std::function<void(SaveStream&)>& write) {
    std::string bytes;
    if (!filesSerializeToBytes(bytes, write) ||
        !replaceFileWhole(folder + "tmp_" + name, folder + name, bytes.data(), bytes.size())) {
        std::printf("Couldn't write %s ...\n", name.c_str());
        return false;
    }
    return true;
}

// Part of step one of saving a loaded sector, for rows [fromRow, toRow), under its mutex while
// it is listed: lists the tiles with extra flags in row order and sets R bit 0 of their pixels,
// clearing it on the others. The rest of R (the height class and the cliff value 128) stays. A
// missing tile keeps its pixel. Returns whether any pixel changed. With `handOver`, the tiles
// that may be deleted off the main thread are moved there from the grid.
bool filesMarkChangedTiles(SSector& sector, std::vector<SectorChangedTile>& changed, int fromRow, int toRow,
                           std::vector<SMapTile*>* handOver = nullptr) {
    Map& grid = *sector.map;
    const bool pixelsThere = sector.image.getSize().x >= unsigned(kSectorSize) &&
                             sector.image.getSize().y >= unsigned(kSectorSize);
    bool pixelsChanged = false;
    const size_t end = std::min(size_t(toRow) * kSectorSize, grid.tiles.size());
    for (size_t index = size_t(fromRow) * kSectorSize; index < end; ++index) {
        SMapTile* tile = grid.tiles[index];
        if (!tile) continue;
        const unsigned px = unsigned(index % kSectorSize), py = unsigned(index / kSectorSize);
        const bool isChanged = tile->extraFlags != 0;
        if (isChanged) changed.push_back({tile, uint8_t(px), uint8_t(py)});
        if (handOver && tileDeletableOffMainThread(*tile)) {
            handOver->push_back(tile);
            grid.tiles[index] = nullptr;
        }
        if (!pixelsThere) continue;
        sf::Color pixel = sector.image.getPixel(px, py);
        const uint8_t r = isChanged ? uint8_t(pixel.r | 1) : uint8_t(pixel.r & ~1);
        if (r == pixel.r) continue;
        pixel.r = r;
        sector.image.setPixel(px, py, pixel);
        pixelsChanged = true;
    }
    return pixelsChanged;
}

// The changed tiles' records, in the ".dat" layout: tile record, local x, local y.
void filesSerializeChangedTiles(const std::vector<SectorChangedTile>& changed, SectorSaveJob& job) {
    if (changed.empty()) {
        // No pixel announces a record any more: a file left behind would bring back tiles
        // that play has since restored.
        job.records = SectorRecordsAction::Remove;
        return;
    }
    job.records = SectorRecordsAction::Write;
    const bool serialized = filesSerializeToBytes(job.recordBytes, [&](SaveStream& stream) {
        for (const SectorChangedTile& entry : changed) {
            entry.tile->serialize(stream, SAVE_VERSION);
            stream.write(&entry.localX, 1);
            stream.write(&entry.localY, 1);
        }
    });
    if (!serialized) {
        // Half a record list must not replace the file on disk.
        job.records = SectorRecordsAction::Keep;
        job.recordsFailed = true;
    }
}

} // namespace

// --- Points of interest.

void SPOI::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(id, sizeof id);
    addField(&x, 4);
    addField(&y, 4);
    addField(&flag, 1);
}

void SPOI::serialize(SaveStream& stream, int version) {
    // The id is padded with zeros on disk, whatever the buffer held after its end.
    id[sizeof id - 1] = '\0';
    const size_t length = std::strlen(id);
    std::memset(id + length, 0, sizeof id - length);
    stream.writeInt32(SERIALIZE_POI);
    registerFields(true, version);
    writeFields(stream);
}

void SPOI::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
    // A shared save may hold 64 characters without a terminator.
    id[sizeof id - 1] = '\0';
}

// --- Writers.

bool WorldInstance::prepareSectorSave(SSector& sector, bool force, SectorSaveJob& job) {
    std::vector<SectorChangedTile> changed;
    bool hasGrid = false;
    bool pixelsChanged = false;
    bool imageChanged = false;
    bool unreadable = false;
    {
        std::lock_guard<std::mutex> lock(sector.mutex);
        // A loader still at work has not published its grid: that counts as none.
        hasGrid = sector.map && (sector.flags & SECTOR_LOADED);
        imageChanged = (sector.flags & SECTOR_IMAGE_CHANGED) != 0;
        if (hasGrid) pixelsChanged = filesMarkChangedTiles(sector, changed, 0, kSectorSize);
        // At sea discovery changes the image of a sector without a grid; that change is kept.
        if (!hasGrid && !force && !imageChanged) return false;
        // A pixel whose bit 0 was cleared must reach the disk too: otherwise the next load
        // would wait for a record that the removed ".dat" no longer holds.
        job.writeImage = !changed.empty() || pixelsChanged || imageChanged || force;
        if (job.writeImage) job.image = sector.image;
        unreadable = (sector.flags & SECTOR_IMAGE_UNREADABLE) != 0;
    }
    job.folder = scratchFolder;
    job.name = sector.imageName();
    if (hasGrid) filesSerializeChangedTiles(changed, job);
    if (unreadable) keepUnreadableSectorFiles(job);
    return true;
}

bool WorldInstance::saveSector(SSector* sector, bool force) {
    if (!sector) return true;
    if (savingLeavingSectors) {
        // The sector is about to leave the list: its files are gathered once nothing else
        // reaches it, and written by the saver (see unloadSectors).
        LeavingSector leaving;
        leaving.sector = sector;
        leaving.force = force;
        leaving.job.folder = scratchFolder;
        leaving.job.name = sector->imageName();
        leavingSaves.push_back(std::move(leaving));
        return true;
    }
    SectorSaveJob job;
    if (!prepareSectorSave(*sector, force, job)) return true;
    return finishSectorSave(*sector, job);
}

bool WorldInstance::gatherLeavingRows(LeavingSector& leaving, int rows) {
    SSector& sector = *leaving.sector;
    const int toRow = std::min(kSectorSize, leaving.nextRow + rows);
    leaving.pixelsChanged |=
        filesMarkChangedTiles(sector, leaving.changed, leaving.nextRow, toRow, &leaving.job.garbage);
    leaving.nextRow = toRow;
    if (toRow < kSectorSize) return false;
    SectorSaveJob& job = leaving.job;
    job.writeImage = !leaving.changed.empty() || leaving.pixelsChanged || leaving.imageChanged || leaving.force;
    if (job.writeImage) job.image = std::move(sector.image);
    // Serialised before the sector goes: the tiles kept in its grid go with it.
    filesSerializeChangedTiles(leaving.changed, job);
    if (sector.readFlags() & SECTOR_IMAGE_UNREADABLE) keepUnreadableSectorFiles(job);
    return true;
}

bool WorldInstance::finishSectorSave(SSector& sector, const SectorSaveJob& job) {
    const SectorSaveResult result = writeSectorFiles(job);
    // A failed image keeps the flag, so that the next save writes it again.
    if (result.imageWritten) {
        std::lock_guard<std::mutex> lock(sector.mutex);
        sector.flags &= ~SECTOR_IMAGE_CHANGED;
    }
    return result.ok;
}

bool WorldInstance::saveAllSectors() {
    // The files of sectors that have left are written first; a failed one fails this save,
    // which would otherwise pack the sector's older files.
    finishLeavingSectors();
    bool saved = sectorSaver.finishAndTakeResult();
    for (SSector* sector : sectors) saved &= saveSector(sector, false);
    return saved;
}

bool WorldInstance::saveSectorImages() {
    finishLeavingSectors();
    bool saved = sectorSaver.finishAndTakeResult();
    for (SSector* sector : sectors) {
        SectorSaveJob job;
        job.folder = scratchFolder;
        job.name = sector->imageName();
        job.writeImage = true;
        {
            std::lock_guard<std::mutex> lock(sector->mutex);
            // The open water shown for an unreadable image never replaces the file.
            if (sector->flags & SECTOR_IMAGE_UNREADABLE) continue;
            job.image = sector->image;
        }
        saved &= finishSectorSave(*sector, job);
    }
    return saved;
}

namespace {

// The static objects objs.sav keeps.
bool filesKeepsStaticObject(const MapObject* object) {
    return object && (object->kind == OBJECT_CAMP || object->kind == OBJECT_PLAIN);
}

} // namespace

void WorldInstance::countStaticObjects() {
    const size_t kept = size_t(std::count_if(staticObjects.begin(), staticObjects.end(), filesKeepsStaticObject));
    staticObjectCount = uint16_t(std::min<size_t>(kept, UINT16_MAX));
}

bool WorldInstance::writeStaticObjects() {
    std::printf("writeStaticObjects %d\n", int(staticObjects.size()));
    // The world section counts what the file holds; a reader checks the two against each other.
    countStaticObjects();
    return filesWriteStream(scratchFolder, "objs.sav", [this](SaveStream& stream) {
        for (MapObject* object : staticObjects)
            if (filesKeepsStaticObject(object)) object->serialize(stream, SAVE_VERSION);
    });
}

// --- Readers.

bool WorldInstance::readStaticObjects() {
    std::fstream file(scratchFolder + "objs.sav", std::ios::in | std::ios::binary);
    // The world section counts the objects objs.sav holds: a file missing or short of them
    // would lose campsites with members inside (a full count stands for that many or more).
    const auto countMatches = [this](int read) {
        if (read == staticObjectCount || (staticObjectCount == UINT16_MAX && read >= UINT16_MAX)) return true;
        std::printf("(World) objs.sav holds %d objects, the world section counts %d\n", read, int(staticObjectCount));
        return false;
    };
    if (!file.is_open()) return countMatches(0);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    const int version = game ? game->situation().savedVersion() : SAVE_VERSION;
    SpriteManager* sprites = game ? game->sprites() : nullptr;
    SoundManager* sounds = game ? game->sounds() : nullptr;
    int read = 0;
    while (stream.remaining() > 0) {
        const int32_t tag = stream.readInt32(0);
        if (!stream.good()) {
            std::printf("(World) objs.sav: object record %d is cut short\n", read);
            return false;
        }
        MapObject* object = nullptr;
        Camp* camp = nullptr;
        if (tag == SERIALIZE_OBJECT_CAMP) {
            object = camp = new Camp();
        } else if (tag == SERIALIZE_MAP_OBJECT) {
            object = new MapObject();
        } else {
            std::printf("(World) objs.sav: unknown object record 0x%X after %d objects\n", unsigned(tag), read);
            return false;
        }
        object->deserialize(stream, version);
        if (!stream.good()) {
            // A record the object refused has said so itself.
            if (stream.position > stream.size)
                std::printf("(World) objs.sav: object record %d is cut short\n", read);
            delete object;
            return false;
        }
        object->game = game;
        if (camp) camp->setupGraphics();
        object->relinkSprites(sprites, sounds);
        // A rope shows the view toward the lower tile it keeps, as when it was lowered.
        if (isRope(*object)) showRopeView(*object, int(width));
        staticObjects.push_back(object);
        ++read;
    }
    return countMatches(read);
}

bool WorldInstance::readMeta() {
    std::vector<TilePoint> points;
    bool good = true;
    std::fstream file(scratchFolder + "meta.sav", std::ios::in | std::ios::binary);
    if (file.is_open()) {
        SaveStream stream = SaveStream::create(file);
        stream.seek(0);
        const int32_t count = stream.readInt32(-1);
        if (!stream.good() || count < 0 || int64_t(count) * 4 > stream.remaining()) {
            std::printf("(World) meta.sav: %d discovery points do not fit its %d bytes\n", count, stream.size);
            good = false;
        } else {
            std::printf("Read %d discovery points ...\n", count);
            points.reserve(size_t(count));
            for (int32_t i = 0; i < count; ++i) {
                uint16_t xy[2] = {0, 0};
                stream.read(xy, 4);
                points.push_back({int32_t(xy[0]), int32_t(xy[1])});
            }
        }
    }
    // A finishing generation publishes its points under this lock.
    std::lock_guard<std::mutex> lock(generationProgress.mutex);
    discoveryPoints = std::move(points);
    return good;
}

bool WorldInstance::savedSectorsAreWhole(const std::string& folder, int state, int version) const {
    std::vector<std::string> names;
    const bool tutorial = state == STATE_TUTORIAL;
    if (tutorial) {
        // The tutorial's island is its one sector; the world beside it may still be unmade.
        names.push_back("tut_0_0");
    } else if (state == STATE_EXPLORATION || state == STATE_OVERWORLD) {
        // On the island and at sea every sector is shown from its image.
        for (int sy = 0; sy < height / kSectorSize; ++sy)
            for (int sx = 0; sx < width / kSectorSize; ++sx) names.push_back("m_" + std::to_string(sx) + "_" + std::to_string(sy));
    }
    std::vector<uint8_t> whole(names.size(), 0);
    // A large world holds thousands of images: they are decoded on every core.
    forEachOnEveryCore(names.size(), [&](size_t i) { whole[i] = savedSectorFilesAreWhole(folder, names[i], tutorial, version); });
    for (size_t i = 0; i < names.size(); ++i)
        if (!whole[i]) {
            std::printf("(World) the saved sector %s cannot be shown as it was played\n", names[i].c_str());
            return false;
        }
    return true;
}

// --- The world section.

void WorldInstance::serialize(SaveStream& stream, int version) {
    countStaticObjects();
    const size_t savedPois = std::min<size_t>(pois.size(), UINT16_MAX);
    poiCount = uint16_t(savedPois);
    stream.writeInt32(SERIALIZE_WORLD);
    {
        // A save during the tutorial may meet a generation publishing its results.
        std::lock_guard<std::mutex> lock(generationProgress.mutex);
        registerFields(true, version);
        writeFields(stream);
        writeGenerationArguments(stream, generationArguments);
    }
    std::printf("worldWidth = %d\n", width);
    std::printf("worldHeight = %d\n", height);
    std::printf("numberOfTowns = %d\n", numberOfTowns);
    for (size_t i = 0; i < savedPois; ++i) pois[i]->serialize(stream, version);

    bool filesWritten = saveAllSectors();
    filesWritten &= writeStaticObjects();
    if (!filesWritten) {
        // The section itself is complete, but the save would not bring the world back.
        std::printf("(World) the world's files could not be written\n");
        stream.fail();
    }
}

void WorldInstance::deserialize(SaveStream& stream, int version) {
    // The fields land in place; a section that cannot be a world puts the old ones back and
    // fails the stream: the load is refused as a whole.
    const uint16_t keptWidth = width, keptHeight = height;
    uint16_t keptTownX[8], keptTownY[8];
    std::memcpy(keptTownX, townX, sizeof townX);
    std::memcpy(keptTownY, townY, sizeof townY);
    const uint8_t keptTowns = numberOfTowns, keptLevel = level;
    const int32_t keptDiscovered = tilesDiscovered;
    const uint16_t keptStatics = staticObjectCount, keptPois = poiCount;

    registerFields(false, version);
    readFields(stream);
    GenerationArguments arguments = generationArguments;
    if (stream.good()) readGenerationArguments(stream, arguments);
    const int poiBytes = int(poiCount) * kSavedPoiBytes;
    const bool poisFit = stream.good() && poiBytes <= stream.remaining();
    const bool sized = width >= 1 && height >= 1 && width <= kMaxWorldTiles && height <= kMaxWorldTiles;
    if (!stream.good() || numberOfTowns > 8 || level > LEVEL_CAVE || !poisFit || !sized) {
        std::printf("(World) refusing the section (size %d x %d, towns %d, level %d, points of interest %d)\n",
                    width, height, numberOfTowns, level, poiCount);
        width = keptWidth;
        height = keptHeight;
        std::memcpy(townX, keptTownX, sizeof townX);
        std::memcpy(townY, keptTownY, sizeof townY);
        numberOfTowns = keptTowns;
        level = keptLevel;
        tilesDiscovered = keptDiscovered;
        staticObjectCount = keptStatics;
        poiCount = keptPois;
        stream.fail();
        return;
    }
    generationArguments = arguments;

    // The section describes a world: the one before goes, with everything placed in it.
    clear(true);
    clearPOIs();
    clearPinnedWidgets();
    std::fill(std::begin(lastVisibleArea), std::end(lastVisibleArea), 0);
    for (int i = 0; i < poiCount; ++i) {
        stream.readInt32(0); // the record's tag, not compared
        auto* poi = new SPOI();
        poi->deserialize(stream, version);
        pois.push_back(poi);
    }
    setWorldSize(width, height);
    // The world's own files belong to the section: a damaged one fails it.
    const bool objectsRead = readStaticObjects();
    const bool metaRead = readMeta();
    if (!objectsRead || !metaRead) stream.fail();
}

} // namespace game
