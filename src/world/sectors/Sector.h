#pragma once
// One streamed 128 x 128-tile piece of the world: its image (the tile pixels and the zoom
// levels beside them), on the local map its tile grid, and the flags that carry it from
// requested to loaded. A loader (one of the world's SectorLoaders threads) reads the image
// file and builds the grid into buffers of its own and only then moves them in under the sector's mutex, so the main
// thread never waits on file or PNG work when it takes that mutex.
#include <SFML/Graphics/Image.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "world/sectors/SectorTileBuilder.h"

class SpriteManager;
class SoundManager;

namespace game {

class MapHosts;
class Map;
class SectorLoaders;
class SectorSaver;
class MapObject;

enum SectorFlags : uint32_t {
    SECTOR_LOADING = 0x01,        // the tile grid is being built
    SECTOR_LOADED = 0x02,         // grid and stored records ready; never cleared
    SECTOR_IMAGE_CHANGED = 0x04,  // discovery or editing changed the image since it was saved
    SECTOR_MEMORY_APPLIED = 0x08, // the selected member's map memory has been applied
    SECTOR_EDITING = 0x10,        // loaded without a thread for scripted editing
    // The image file of a world sector could not be read (missing, damaged, a folder): the
    // sector is open water in play, its files are never written over, and the player is told
    // once. (The tutorial's sectors have no image files; they never carry it.)
    SECTOR_IMAGE_UNREADABLE = 0x20,
};

// Tiles per sector side.
constexpr int kSectorSize = 128;

// The sector holding a tile coordinate: floor division, so that tiles left of or above the
// world fall in sector -1, which is never listed.
constexpr int32_t sectorOfTile(int32_t tile) {
    return int32_t(tile >= 0 ? tile / kSectorSize : -((-int64_t(tile) + kSectorSize - 1) / kSectorSize));
}

// What a loader is given when its sector is requested; it reads nothing else of the game,
// which may change state while the loader runs.
struct SectorLoadContext {
    bool tutorial = false;   // the tutorial's island was shown at the request
    bool exploring = false;  // the local map of a running game was shown at the request
    uint8_t season = 0;
    int saveVersion = 0;
    uint16_t worldWidth = 0; // tiles
    std::string folder;      // the scratch folder, ending with '/'
    // The managers the stored tiles' objects find their sprites and sounds in; may be null.
    SpriteManager* sprites = nullptr;
    SoundManager* sounds = nullptr;
    // Counted up once the load has finished; the main thread completes the batch.
    std::atomic<uint32_t>* finishedLoads = nullptr;
    // The world's saver: the loader first waits for the sector's files still being written.
    SectorSaver* saver = nullptr;
};

struct SaveStream;
struct SMapTile;

// Takes a tile record read from a sector's ".dat" with its local position; false stops the walk.
using TileRecordTaker = std::function<bool(std::unique_ptr<SMapTile>& tile, uint8_t localX, uint8_t localY)>;

// Walks the records of a sector's ".dat" (`name` in the lines): tile record, local x, local y.
// Each record is handed to `take`. The walk ends at the end of the stream (true), or with one
// line at a record tag other than SERIALIZE_MAP_TILE ("BAD HEADER AT %d (%s)"), at a record cut
// short or at a local position outside the sector (false; also when `take` stops it).
bool walkTileRecords(SaveStream& stream, int version, const std::string& name, const TileRecordTaker& take);

// Whether the files of a saved sector (`name` without extension, in `folder`) would load
// whole: its image reads and decodes at its size, and its ".dat", when there is one, reads to
// its end with a record for every tile its pixels announce. One line when not. Safe on any
// thread: what it reads touches no game.
bool savedSectorFilesAreWhole(const std::string& folder, const std::string& name, bool tutorial, int version);

struct SSector {
    SSector(MapHosts* game, int32_t sx, int32_t sy);
    // Joins the loader if there is one, then deletes the grid with its tiles and objects.
    ~SSector();
    SSector(const SSector&) = delete;
    SSector& operator=(const SSector&) = delete;

    // The loader's body; loadSectorNow runs it on the calling thread. Nothing leaves it as an
    // exception: a library failure is logged and the sector finishes as open water.
    void load();
    // load()'s work, which a library may interrupt with an exception.
    void loadUnguarded();
    // Marks the sector finished as unreadable open water after loadUnguarded was interrupted.
    void finishAfterFailure();
    // Queues load() on the loader threads.
    void startLoader(SectorLoaders& loaders);
    // Returns once the queued load has returned; no-op for a sector loaded on its own thread.
    void joinLoader();

    // Puts the tiles stored in the sector's ".dat" file into `grid` (a freshly built 128 x 128
    // grid not yet shown to any other thread): each record replaces the tile at its local
    // position, deleting one the builder made there. Reading ends where walkTileRecords ends;
    // the records before stay, and the loader builds the tiles whose records were not read
    // from their pixels. A ".dat" that is a folder is not read. The objects of replaced tiles are listed in `replacedObjects` (addresses
    // only: they are gone). Returns whether the file opened.
    bool loadTileRecords(Map& grid, std::vector<const MapObject*>* replacedObjects = nullptr) const;
    // The same on the sector's own grid, then marks it loaded under the mutex. On the main
    // thread only (the tutorial's map, which is built there): in STATE_TUTORIAL the flags are
    // set only when the file was read, and no batch completion is asked for.
    bool loadTileRecords();

    // The flags read under the sector's mutex.
    uint32_t readFlags();
    // The loader has moved its results in (also for image-only sectors, which never become
    // SECTOR_LOADED). Read under the sector's mutex.
    bool loaderFinished();
    // Sleeps until the loader has moved its results in (at once when it has).
    void waitForLoader();
    // Whether the sector's square has a tile in the rectangle (tiles, width and height > 0).
    bool intersects(int32_t x, int32_t y, int32_t width, int32_t height) const;
    bool containsTile(int32_t x, int32_t y) const;
    // The image's file name without folder and extension: "tut_%d_%d" or "m_%d_%d".
    std::string imageName() const;

    int32_t sx;
    int32_t sy;
    sf::Image image;        // under mutex once the loader has started
    uint32_t flags = 0;     // under mutex
    Map* map = nullptr;     // owned; set under mutex when the loader finishes
    MapHosts* game;
    std::vector<MapObject*> pendingObjects; // kind-19 cave objects not yet tested; not owned
    SectorLoaders* loader = nullptr; // running the load; null when loaded synchronously or joined
    std::mutex mutex;

    SectorLoadContext context;
    // Animals the build asks for, taken by the main thread at batch completion (under mutex).
    std::vector<SectorAnimalSpawn> animalSpawns;
    bool finished = false; // under mutex; see loaderFinished()
    std::condition_variable finishedSignal; // told when `finished` is set
};

} // namespace game
