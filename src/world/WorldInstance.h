#pragma once
// The world the party explores: its generation, its sectors streamed in and saved round the
// view, the tiles and objects they hold, what has been discovered and pinned, and the local
// map's frame drawn over them (world/drawing/); saved as the game's world section.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/LargeBuffers.h"
#include "core/SystemEventReceiver.h"
#include "core/persistence/Serializable.h"
#include "gui/Event.h"
#include "gui/WidgetRef.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "world/drawing/TerrainPieces.h"
#include "world/generation/GenerationArguments.h"
#include "world/generation/NoiseSlices.h"
#include "world/generation/WorldGeneration.h"
#include "world/sectors/SectorLoaders.h"
#include "world/sectors/SectorSaver.h"

namespace game {

class Animal;
class WorldHosts;
class Map;
class MapMemory;
class MapDrawDelegate;
class MapObject;
struct ResourceYield;
struct SMapTile;
struct SSector;
struct SectorAnimalSpawn;

} // namespace game
namespace gui {
class Widget;
}
namespace sf {
class RenderTarget;
class Texture;
}
namespace game {

// A named world position that scripts keep; saved with the world, 77 bytes with its tag.
struct SPOI : public Serializable {
    char id[64] = {}; // NUL-terminated, at most 63 characters
    int32_t x = 0;
    int32_t y = 0;
    uint8_t flag = 0;  // saved, never set
    uint8_t spare = 0; // not saved

    void registerFields(bool saving, int version) override;
    // The tag, then the fields.
    void serialize(SaveStream& stream, int version) override;
    // The fields only; the world reads the tag.
    void deserialize(SaveStream& stream, int version) override;
};

// A widget attached to a world position on the local map; it moves with the view.
struct PinnedWidget {
    gui::WidgetRef<gui::Widget> widget; // owned by the GUI; null once gone
    int32_t x = 0;                 // world pixels, unscaled
    int32_t y = 0;
    int32_t origin = 0; // 7: bottom centre at the position; otherwise the top-left corner
    MapObject* subjectObject = nullptr; // not owned
    SMapTile* subjectTile = nullptr;    // not owned
    int32_t id = 0;
};

// What can be picked up on one tile: the tile's own yields or those of the object on it.
// Lists only entries that are available and hold an amount above 0, in slot order.
struct ResourceIndicator {
    // The qualifying yields of a tile or of its object: a frame lists two records for every
    // visible tile, so they are held in place, as slots of the one array they come from.
    class Entries {
    public:
        static constexpr size_t kCapacity = 8;
        class Iterator {
        public:
            Iterator(const Entries* list, size_t at) : list(list), at(at) {}
            const ResourceYield* operator*() const { return (*list)[at]; }
            Iterator& operator++() {
                ++at;
                return *this;
            }
            bool operator==(const Iterator& other) const { return at == other.at; }

        private:
            const Entries* list;
            size_t at;
        };
        // `yield` lies in the array `from`; every entry of a record comes from one array.
        void add(const ResourceYield* from, const ResourceYield* yield) {
            base = from;
            if (count < kCapacity) slots[count++] = uint8_t(yield - from);
        }
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        const ResourceYield* operator[](size_t i) const { return base + slots[i]; }
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, count); }

    private:
        const ResourceYield* base = nullptr;
        uint8_t slots[kCapacity] = {};
        uint8_t count = 0;
    };
    int32_t tileX = 0;
    int32_t tileY = 0;
    Entries entries; // not owned
};

class WorldInstance : public SystemEventReceiver,
                      public gui::EventReceiver,
                      public Serializable,
                      public MapSurroundings {
public:
    // Bytes of the world section after its tag, before its points of interest.
    static constexpr int kSectionFieldBytes = 71;
    // Bytes of one saved point of interest, with its tag.
    static constexpr int kSavedPoiBytes = 77;
    // The widest and tallest world the game makes (a new game's and the tutorial's); a saved
    // world of no size or beyond this is a damaged save.
    static constexpr uint16_t kMaxWorldTiles = 4096;

    explicit WorldInstance(WorldHosts* game);
    // Stops and joins any noise worker still running; the generation thread is the game's.
    // Deletes the animals still listed, the points of interest and the pin records.
    virtual ~WorldInstance();

    // The frame's drawing of the local map: the sea, then drawWorld (WorldInstanceDraw.cpp).
    virtual void draw();

    // The world section: size, towns, discovery count, the static-object and point-of-interest
    // counts, the level and the generation arguments, field by field.
    void registerFields(bool saving, int version) override;
    // Tag, the fields (the counts taken from the lists), then the points of interest; then
    // saves every listed sector and writes objs.sav (WorldInstanceFiles.cpp). A failed file
    // write fails the stream, so the game's save reports it.
    void serialize(SaveStream& stream, int version) override;
    // Entered after the tag. A short section, more than eight towns, an unknown level or more
    // points of interest than bytes left keeps the world as it was, with one line. Otherwise
    // the world is cleared (sectors, objects, animals, points of interest, pins), the points of
    // interest are read, then objs.sav and meta.sav.
    void deserialize(SaveStream& stream, int version) override;
    // Whether the scratch folder holds what a finished generation of this size writes:
    // meta.sav and every sector image.
    bool hasGeneratedFiles() const;
    // Sets the world size the generator and the tile lookups read.
    void setWorldSize(uint16_t newWidth, uint16_t newHeight);
    // Main thread: starts the noise workers of a new world from generationArguments, one for
    // each core the process may use (noiseWorkerCount). The kind is unused; a request always
    // starts the same way.
    virtual void generateNoise(int kind);
    // The body of noise worker `part` of `parts`: its contiguous slice of the noise buffer.
    void noiseWorker(int part, int parts);
    // The body of clearing worker `part` of `parts`: the same slice of the world image and contours.
    void clearWorker(int part, int parts);
    // Main thread, polled every frame: true once every launched worker has finished (they are
    // then joined), and from then on. False while no generation has been requested.
    virtual bool isNoiseDone();
    // Main thread: waits up to `ms` milliseconds for the launched workers to finish, waking as
    // the last one does; then as isNoiseDone.
    virtual bool waitForNoise(int ms);
    // Work units done so far: the noise and each of the five passes add about width·height.
    virtual unsigned getNoiseProgress();
    // Body of the generation thread: one WorldGeneration run from a copy of the arguments,
    // whose results are published under the progress mutex once it has completed.
    virtual void generateWorld();
    // The height passes, and the whole generation, have finished.
    virtual bool isFirstPhaseDone();
    virtual bool isGenerationComplete();
    // The generation ended because its files could not be written whole (a full disk).
    virtual bool hasGenerationFailed();
    // Asks the noise workers and the generator to end at their next progress step and joins
    // the noise workers. The caller joins the generation thread it started.
    void requestGenerationStop();
    // The share of the world's tiles discovered, as "%.2f%%"; a world without tiles has 0.00%.
    std::string getDiscoveredPercentString() const;
    // The noise seed, the time in seconds when the noise started.
    int32_t getNoiseSeed() const { return noiseSeed; }
    // Drops the world's contents: first every sector (taken out of the list, then deleted
    // with their loaders joined) and the path-graph grids, then closes the pinned widgets.
    // With alsoObjects, in this order: deletes every static object, deletes every animal under
    // the animal mutex, then empties the visible static objects and the draw list. Without it
    // the objects and animals stay (entering a local map keeps them).
    virtual void clear(bool alsoObjects);

    // --- World files and the world section (WorldInstanceFiles.cpp). Main thread.

    // Saves every listed sector (not forced). False when any write failed.
    bool saveAllSectors();
    // Saves every listed sector's image (no tile records) and clears SECTOR_IMAGE_CHANGED.
    // False when any write failed; an image its loader has not read yet is not written.
    bool saveSectorImages();
    // Writes objs.sav: the static campsites and plain objects in list order, and counts them
    // in staticObjectCount. False on failure.
    bool writeStaticObjects();
    // staticObjectCount: the static objects objs.sav keeps (at most 65535).
    void countStaticObjects();
    // Reads objs.sav into the static objects; reads meta.sav into the discovery points. False,
    // with one line, when a file is there but damaged (a missing file holds nothing), or when
    // objs.sav does not hold the staticObjectCount objects the world section counted.
    bool readStaticObjects();
    bool readMeta();
    // Whether the sector files a game saved in `state` shows (at sea and on the island every
    // sector of this world's size, in the tutorial its island) are in `folder` whole
    // (savedSectorFilesAreWhole); one line for the first that is not.
    bool savedSectorsAreWhole(const std::string& folder, int state, int version) const;

    // --- Tiles and discovery (WorldInstanceTiles.cpp).

    // The object of the current level on the tile, or null.
    MapObject* getObjectOnTile(int x, int y) const;
    // The tile's ramp bit for a direction 1 north, 2 south, 3 west, 4 east.
    static bool rampBit(const SMapTile* tile, int direction);
    // The existing neighbours: N, W, E, S, then (unless fourOnly) NW, NE, SW, SE.
    std::vector<SMapTile*> neighbourTiles(const SMapTile* tile, bool fourOnly) const override;
    bool isNeighbourTile(const SMapTile* tile, const SMapTile* other, bool fourOnly) const;
    // The integer points from (x0, y0) toward (x1, y1), one per unit of length.
    static std::vector<sf::Vector2i> pointsOnLine(int x0, int y0, int x1, int y1);
    // The same points into a buffer the caller keeps between lines (cleared first).
    static void pointsOnLine(int x0, int y0, int x1, int y1, std::vector<sf::Vector2i>& points);
    // Discovery around a tile: 77 rays, shortened over land unless throughLand. A ray ends at
    // a sector that is not listed or whose loader has not yet moved its image in.
    void revealArea(int x, int y, int radius, bool throughLand);
    // Copies the member's map memory into TILE_EXPLORED of the listed sectors (with onlyNew,
    // only those without SECTOR_MEMORY_APPLIED). A null memory changes nothing.
    virtual void applyMapMemory(MapMemory* memory, bool onlyNew);
    // The per-turn trail fading.
    void updatePathCounters();

    // --- Points of interest and pinned widgets (WorldInstancePins.cpp). Main thread.

    SPOI* addPOI(const std::string& id, int32_t x, int32_t y);
    void deletePOI(const std::string& id);
    virtual void clearPOIs();
    PinnedWidget* pinWidgetToPosition(gui::Widget* widget, int32_t x, int32_t y, int32_t origin,
                                      MapObject* subjectObject, SMapTile* subjectTile);
    PinnedWidget* pinnedWidgetForID(int32_t id) const;
    void unpinWidget(gui::Widget* widget);
    void clearPinnedWidgets();
    // Moves the pinned widget to its place on screen for the UI scale and the view's top-left
    // world pixel: (s·x − vx, s·y − vy − 16·s), its bottom centre there for origin 7.
    static void placePinnedWidget(const PinnedWidget& pin, int scale, int viewX, int viewY);
    // Pinned widgets take mouse presses and releases before the map; a right release closes
    // them all. False consumes the event.
    bool onEventSystem(const sf::Event& event) override;
    // The world has no interface events of its own: each passes on.
    bool onEventGUI(const gui::Event& event) override { return true; }
    // The GUI's deletion pass: records whose widget lies inside the doomed one (or has gone by
    // other means) are dropped without closing anything more.
    void forgetPinnedWidgetsInside(const gui::Widget* doomed);
    // Closes the pinned widgets about the object, or about a tile of the sector's grid.
    void unpinAboutObject(const MapObject* object);
    void unpinAboutSectorTiles(const SSector& sector);

    // --- Scripted editing (WorldInstanceEditing.cpp). Main thread.

    void beginEditing();
    void placeObject(int kind, int x, int y);
    void clearTile(int x, int y);
    void endEditing();

    virtual void setMapDrawDelegate(MapDrawDelegate* delegate) { mapDrawDelegate = delegate; }

    // A sector grid's visible-tile pass hands over every tile in view: it is inserted in
    // ascending y * width + x order; while the indicators are shown, resource-indicator
    // records follow it for the tile's yields, then for those of the object of the current
    // level, each only where it lists one.
    void addVisibleTile(SMapTile* tile) override;
    // The records of one tile handed over, on the object layer `layer`.
    void listResourceIndicators(const SMapTile& tile, int layer);
    // Lists an object in the draw list its drawList byte names, after every object with a key
    // (sortOffsetY + y + drawOffsetY, truncated) not above its own. Null objects and objects
    // already on screen this frame are left out.
    void addToDrawList(MapObject* object) override;

    // Whether a trodden trail joins tile (x1, y1) and its neighbour (x2, y2).
    bool hasPathBetween(int x1, int y1, int x2, int y2) const override;
    // Whether the tile may be left toward its neighbour in `direction` (1 north, 2 south,
    // 3 west, 4 east) although the neighbour lies lower.
    bool hasRampToward(const SMapTile* tile, int direction) const;

    // The static object with this map-object id among the visible static objects (those of
    // loaded sectors) or among all of them; null when none has it.
    MapObject* staticObjectForID(int32_t id, bool visibleOnly) const override;
    // Lists the object among the visible static objects when its tile lies in a loaded
    // sector; otherwise does nothing.
    void addVisibleStaticObject(MapObject* object);
    // Empties the visible static objects and offers every static object again.
    void rebuildVisibleStaticObjects();
    // Takes the entry at index out of the static objects without deleting the object, then
    // rebuilds the visible ones. An index outside the list changes nothing.
    void removeStaticObjectAt(size_t index);

    // A new animal of a species (0 bear, 1 wolf) with the game, the exploration controller
    // as its path delegate and a fresh id from the controller's counter (none and 0 without
    // a controller). Bears and wolves show their sheet of the objects group. In winter no
    // bear is made: null. Sector loaders call it on their threads.
    Animal* createAnimal(int type);
    // Appends an animal to the list the world owns; a null animal is not listed. Any thread.
    void queueAnimal(Animal* animal);
    int getAnimalCount();
    // The animal at index, or null outside the list.
    Animal* getAnimal(int index);
    // Takes the animal out of the list without deleting it; false when it is not listed.
    bool releaseAnimal(const MapObject* animal);

    // The season's effect on the loaded world: a thaw in spring (season 0) clears every
    // loaded tile's obstacles, trails and paths; in every season, surface static objects
    // whose tile is water leave the static objects and their tile loses its camp bit.
    void onSeasonChanged(int season);
    // The tile's x + y * width.
    int32_t tileIndex(const SMapTile& tile) const;

    // Whether a listed sector holds the tile (main thread).
    virtual bool isTileInLoadedSector(int x, int y) const;
    // Calls `visit` for every tile of every SECTOR_LOADED sector (main thread).
    virtual void forEachLoadedTile(const std::function<void(SMapTile&)>& visit);

    // --- Sectors and streaming (WorldInstanceSectors.cpp). Only the main thread changes the
    // sector list, always under sectorListMutex; lock order: the list's mutex, then a sector's.

    // The listed sector with these coordinates, or the one whose square holds the tile; null
    // when none. Both under the list mutex.
    SSector* getSector(int32_t sx, int32_t sy);
    SSector* getSectorAtTile(int32_t x, int32_t y);
    // The tile at world (x, y) of a SECTOR_LOADED sector, else null. Any thread.
    SMapTile* getTile(int x, int y) const override;
    uint8_t currentLevel() const override { return level; }
    void setCurrentLevel(uint8_t value) override { level = value; }
    void countInView(ViewCounter counter) override { ++viewCounters[counter]; }
    // Empties the slot of the tile under the object that holds it and clears that layer's
    // obstacle flag. The object is not deleted.
    void removeObjectFromTile(MapObject* object);
    // Puts the sector before the first listed one with a larger sy.
    void insertSector(SSector* sector);
    // Lists a new sector and queues its load; loadSectorNow loads it on this thread.
    SSector* loadPiece(int32_t sx, int32_t sy);
    SSector* loadSectorNow(int32_t sx, int32_t sy);
    // False for a sector outside the world (negative coordinates included) or already listed.
    bool requestSector(int32_t sx, int32_t sy);
    bool requestSectorAtTile(int32_t x, int32_t y);
    // Told just before the controller moves the loaded region with updateVisibleArea;
    // nothing needs the notice yet.
    virtual void beforeVisibleAreaUpdate() {}
    // The streaming entry point, in tiles: unloads what lies far from the rectangle and
    // requests every sector it touches, its right and bottom edges included.
    void updateVisibleArea(int32_t x, int32_t y, int32_t areaWidth, int32_t areaHeight, bool force);
    // Saves and unloads the sectors outside the rectangle grown by one tile (true when any
    // went). On the local map it waits until every sector has loaded; an image-only sector is
    // unloaded as soon as its loader has finished.
    bool unloadDistantSectors(int32_t x, int32_t y, int32_t areaWidth, int32_t areaHeight);
    // Whether every listed sector is SECTOR_LOADED; cached until the next request. Completes
    // a batch of finished loads on the calling (main) thread. Each call also takes in a path
    // graph built in the background and gathers a few rows of leaving sectors, except the
    // second and later calls inside one updateVisibleArea.
    bool allSectorsLoaded();
    // Takes the pending cave wall objects without support north of them off their tiles.
    void removeUnsupportedObjects();
    // Rebuilds the visible static objects and hands the listed, loaded grids to the path finder.
    void rebuildPathGraphFromSectors();
    // After a season change or an opened cave tile: in winter (ice to walk on), in spring (the
    // ice gone again) or on the cave level, the stored grids go to the path finder's build
    // again; otherwise nothing changes.
    void rebuildPathGraph();
    // Saves the sectors (with force, even without changes), takes them and their path-graph
    // grids out of the list, then closes the pins about their tiles and deletes them outside
    // the list mutex.
    void unloadSectors(const std::vector<SSector*>& leaving, bool force);
    // Takes every sector out of the list, then deletes them (joining their loaders).
    void clearSectors();
    // A sector's files (WorldInstanceFiles.cpp). With a loaded grid, every tile whose extra
    // flags are set is saved to the ".dat" file in row order and its pixel gets R bit 0; an
    // unchanged tile's pixel loses it (the height class stays). The image is written when a
    // tile was saved, a pixel changed, SECTOR_IMAGE_CHANGED is set or `force`; a sector without
    // a loaded grid writes its image only when forced or SECTOR_IMAGE_CHANGED is set (at sea,
    // discovery changes the image of sectors without a grid). A ".dat" left with no changed tile is
    // removed. False when a write failed; the failed image keeps SECTOR_IMAGE_CHANGED.
    // Called by unloadSectors for leaving sectors, it only gathers the files (leavingSaves)
    // and the sector saver writes them.
    virtual bool saveSector(SSector* sector, bool force);
    // What saving the sector writes, gathered on the main thread: marks the changed tiles'
    // pixels and copies the image under the sector's mutex, serialises the changed tiles.
    // False when there is nothing to write.
    bool prepareSectorSave(SSector& sector, bool force, SectorSaveJob& job);
    // Writes the job's files now; clears SECTOR_IMAGE_CHANGED once the image is in place.
    bool finishSectorSave(SSector& sector, const SectorSaveJob& job);
    // Gathers the next rows of a leaving sector: marks the changed tiles' pixels and hands the
    // tiles that may go off the main thread to its job. True once the last row is done, with
    // the job complete (image, records).
    bool gatherLeavingRows(LeavingSector& leaving, int rows);
    // Gathers up to about `tileBudget` tiles of the leaving sectors, oldest first; a finished
    // sector is deleted and its job goes to the saver. Called by every unload and poll.
    void gatherLeavingSectors(int tileBudget);
    // Gathers every leaving sector to the end (before its files are read or the folder goes).
    void finishLeavingSectors();
    // The same for the leaving sector (sx, sy) alone, if it is one (it is loaded again on
    // this thread, or edited).
    void finishLeavingSector(int32_t sx, int32_t sy);
    // Puts the leaving sector (sx, sy), if it is one, first in line for the frames' gathering
    // (it is requested again; its loader waits for its files).
    void hurryLeavingSector(int32_t sx, int32_t sy);
    std::deque<LeavingSector>::iterator findLeavingSector(int32_t sx, int32_t sy);
    // Creates an animal a sector build asked for and lists it, on the main thread, at a free
    // spot of its tile (the tile's centre without an exploration controller).
    virtual void spawnSectorAnimal(const SectorAnimalSpawn& spawn);
    // Takes the animals whose tile lies outside the rectangle out of the list (under the
    // animal mutex), then discards each with the mutex released.
    void removeAnimalsOutside(int32_t x, int32_t y, int32_t areaWidth, int32_t areaHeight);
    // The one way an animal leaves the world: the controller forgets it, the widgets pinned
    // about it close, then it is deleted. Main thread, animal mutex not held.
    void discardAnimal(Animal* animal);
    // Hands the grids to the game's path finder (none in a game without one).
    virtual void buildPathFinderGraph(const std::vector<Map*>& grids);

    // The main thread's work after a batch of loads: the builds' animals, the path graph, the
    // map memory.
    void completeLoadBatch();
    // Tells the player, once per sector, that a sector's image could not be read (a message
    // window naming it).
    void reportUnreadableSectors();
    std::vector<std::string> unreadableSectorsReported; // names already told, until clear()

    std::vector<SSector*> sectors; // ordered by sy; owned
    mutable std::mutex sectorListMutex;
    uint8_t allLoaded = 0; // cached answer of allSectorsLoaded
    // Loads finished since the last batch completion; loaders count up, the main thread down.
    std::atomic<uint32_t> finishedLoads{0};
    int32_t lastVisibleArea[4] = {0, 0, 0, 0}; // x, y, width, height in tiles
    std::vector<Map*> pathGraphGrids;          // the grids last handed to the path finder; not owned
    // Run the listed sectors' loads; every sector is joined before the world goes.
    SectorLoaders sectorLoaders;
    // Writes the files of leaving sectors and deletes their tiles off the main thread. Loaders
    // wait for their sector's files; the game's save and clearSectors wait for all of them.
    SectorSaver sectorSaver;
    bool savingLeavingSectors = false;        // inside unloadSectors' saves
    std::vector<LeavingSector> leavingSaves;  // the sectors those saves were asked for
    std::deque<LeavingSector> leavingSectors; // out of the list, their files still being gathered
    // Tiles of leaving sectors gathered per call on the main thread: a few hundred microseconds.
    // A frame may make two calls (the view's update and the poll), next to an unload's own work.
    static constexpr int kLeavingTilesPerCall = 8 * 128;
    // Inside updateVisibleArea, whose calls to allSectorsLoaded and unloadSectors do that share
    // of work (the graph's terrain copy, the gathering) once: nested, they made one frame pay
    // for it three times.
    bool updatingView = false;
    bool viewUpdateWorkDone = false;

    WorldHosts* game;
    uint16_t width = 0;  // tiles
    uint16_t height = 0; // tiles
    uint8_t level = LEVEL_SURFACE;
    // What lies in the current view plus a three-tile margin, indexed by ViewCounter: water
    // tiles, land tiles and trees on the current level. The sector grids count them.
    int32_t viewCounters[16] = {};
    std::vector<SMapTile*> visibleTiles; // not owned; sorted by y * width + x
    GenerationArguments generationArguments;
    // Where the generator reads its images ("data/..." under it) and writes its files.
    std::string resourceFolder;
    std::string scratchFolder; // ends with '/'
    // Results of the last completed generation, published under the progress mutex.
    uint16_t townX[8] = {};
    uint16_t townY[8] = {};
    uint8_t numberOfTowns = 0;
    std::vector<TilePoint> discoveryPoints;
    std::vector<TilePoint> settlementSites;
    int32_t tilesDiscovered = 0;
    // The stages of the last completed generation with their wall times; under the progress mutex.
    std::vector<GenerationStage> generationStages;
    // Filled just before saving.
    uint16_t staticObjectCount = 0;
    uint16_t poiCount = 0;
    MapDrawDelegate* mapDrawDelegate = nullptr;
    std::vector<SPOI*> pois;                   // owned
    std::vector<PinnedWidget*> pinnedWidgets;  // owned records; the widgets are the GUI's
    int32_t nextPinId = 1;                     // only grows
    uint8_t editing = 0;                       // an editing run is open
    // Objects placed in play that belong to no sector's tiles: campsites and plain objects.
    // Owned: clear(true) deletes them. Main thread only; not saved yet.
    std::vector<MapObject*> staticObjects;
    std::vector<MapObject*> visibleStaticObjects; // not owned

    // --- Drawing the local map (WorldInstanceDraw.cpp, WorldSea.cpp). Main thread.

    // A sea or ice piece of the background: the map-group image, its screen point (the
    // image's centre) and whether it is mirrored.
    struct SeaPiece {
        int image = 0;
        int x = 0;
        int y = 0;
        bool mirrored = false;
        bool operator==(const SeaPiece&) const = default;
    };
    // The background's pieces for a view (screen pixels), scale and season, row by row.
    static std::vector<SeaPiece> seaPieces(const sf::IntRect& view, int scale, bool winter, const float angles[2],
                                           const float factors[2]);

    // The sea's water as rectangles of a screen `size` pixels large: together they cover the
    // screen once, leaving out the squares (32 x scale pixels, the world's tile (0, 0) at
    // `origin`) of the tiles in `covered` (world tile coordinates); equal runs of successive
    // rows make one rectangle.
    static std::vector<sf::IntRect> seaWaterRects(const sf::Vector2i& size, int scale, const sf::Vector2i& origin,
                                                  const std::vector<sf::Vector2i>& covered);

    // The per-frame rebuild of the view: lists emptied, the loaded sector grids' visible-tile
    // passes from the last sector to the first, the transition bits, the visible static
    // objects' updates.
    void update();
    // The visible-tile passes of the grids, in this order, with the tiles kept in index order:
    // the same lists as the grids' own passes one after the other.
    void collectVisibleTiles(const std::vector<Map*>& grids);
    // The visible tiles from `first` on (those of visibleParts) in index order; among equal
    // indexes in the order the grids' own passes hand them over.
    void orderVisibleTiles(size_t first);
    // Sorts `keyed` (the draw key above, the place in the grids' order below) and appends the
    // objects to the list, after what it held before among equal keys.
    void appendInDrawOrder(std::vector<MapObject*>& list, std::vector<std::pair<int64_t, MapObject*>>& keyed);
    // The auto-tile transition bits of every visible tile from its neighbours in the visible
    // list (WorldTransitions.cpp): edges, corners and ramps on the surface, walls in the cave.
    virtual void computeTileTransitions();
    // Lights the area around a world pixel (x, y) with a radius in tiles: radius 2 lays the
    // fixed diamond, other radii cast rays every 2 degrees, a negative one lights only the
    // centre tile. Only tiles still hidden this frame change (WorldLighting.cpp).
    void lightArea(int x, int y, int radius);
    // On the cave level, the visible light sources (shafts, glow mushrooms) whose own tile is
    // lit light their surroundings, in list order.
    void updateCaveLighting();
    // What draw() does, for callers that need the map drawn at once.
    void drawNow() { draw(); }
    void drawWorld();
    // The terrain of each level, layer by layer; the surface's four passes tell the draw
    // delegate after each.
    virtual void drawSurface();
    virtual void drawCaveLevel();
    // The surface's first pass: villages and temples that come into sight are discovered, the
    // spice plant's message is shown once (WorldTerrainDiscovery.cpp). Draws nothing.
    void discoveryPass();
    // Draws terrain pieces in their order, consecutive pieces of one image in one call.
    void drawTerrainPieces(const std::vector<TerrainPiece>& pieces);
    void drawSea();
    void drawObjects();
    void drawSurfaceOverlay();
    void drawCaveOverlay();
    void drawTargetIndicator();
    void drawResourceIndicators();
    void drawPinnedWidgets();
    // Sets up the sprite of kinds that show a frame of their image by their state (trees,
    // stalagmites, mossy rocks); false for an object that is not drawn this frame.
    bool prepareObjectSprite(MapObject& object);
    // Shows or hides the resource indicators; hiding starts their cycle again from the first
    // entry.
    void setIndicatorsShown(bool shown);
    // Where the world draws: the test's target when set, else the game window (may be null).
    sf::RenderTarget* renderTarget() const;

    std::vector<MapObject*> drawLists[3]; // 0 on the ground, 1 standing, 2 above all; not owned
    std::vector<ResourceIndicator> resourceIndicators;
    uint8_t indicatorsShown = 0;
    int32_t indicatorStep = 0;
    float indicatorTimer = 0.0f;
    // Whether the sea leaves out the squares of visible land tiles, whose base piece covers
    // them with opaque pixels (the picture is the same: tests compare with it off).
    bool seaSparesLand = true;
    // Whether the land base covers its square with opaque pixels, for the texture and palette
    // it was checked on.
    bool landBaseOpaque();
    const sf::Texture* landBaseCheckedTexture = nullptr;
    int landBaseCheckedPalette = -1;
    bool landBaseCheckedOpaque = false;
    // Whether the surface's land pass draws every land base first, in one call that replaces
    // the pixels under them (with the tile's ground detail painted into its base where nothing
    // else of the tile lies between them), and the land's other pieces after them without the
    // parts that a base drawn later would have covered. The picture is the same (tests compare
    // with it off); the fill costs the software rasterizer less than blending does.
    bool landBasesFirst = true;
    // Draws the land pass that way (WorldLandPass.cpp); false, having drawn nothing, where the
    // pictures or the target do not allow it.
    bool drawLandBasesFirst(const TerrainTileFrame& frame, int viewX, int viewY);
    // The land base and, beside it, the base under the ground detail, in the sheet's colours;
    // made again when the sheet's texture or the palette changes.
    std::unique_ptr<sf::Texture> landTiles;
    const sf::Texture* landTilesSource = nullptr;
    int landTilesPalette = -1;
    bool landTilesDetail = false; // the detail's texels are opaque or clear: it can be painted in
    sf::Color landTilesGround;    // the colour most of the base shows
    std::vector<sf::IntRect> landTileMarks[2]; // boxes of the two squares holding the other colours
    std::vector<int32_t> landTileOrder;          // a land square's place in the visible tiles, -1 for none
    std::vector<TerrainPiece> landTilePieces;    // one tile's land pieces
    float seaAngles[2] = {0.0f, 0.0f}; // degrees
    float seaFactors[2] = {2.7f, 1.5f};
    int32_t targetIndicatorX = 0; // world pixels
    int32_t targetIndicatorY = 0;
    float targetIndicatorPhase = 0.0f; // degrees
    uint8_t targetIndicatorShown = 1;
    sf::RenderTarget* drawTarget = nullptr; // not owned; tests draw into a texture
    uint32_t frameDrawCalls = 0;            // draw calls of the last draw(), sprites batched by texture
    std::vector<TerrainPiece> surfacePieces; // the surface pass being drawn; kept to reuse its storage
    // collectVisibleTiles's working lists, kept for their storage: the grids in view, each
    // record's place in the grids' order, the keyed tiles and records of a sort, each draw
    // list's new objects by draw key and place, and the counting sort's lists.
    struct VisiblePart {
        Map* grid;
        Map::ViewWindow window;
        size_t place;
    };
    std::vector<VisiblePart> visibleParts;
    std::vector<int64_t> recordTags;
    std::vector<std::pair<int64_t, SMapTile*>> keyedTiles;
    std::vector<std::pair<int64_t, ResourceIndicator>> keyedRecords;
    std::vector<std::pair<int64_t, MapObject*>> keyedObjects[3];
    std::vector<std::pair<int64_t, MapObject*>> scratchObjects;
    std::vector<uint32_t> drawKeyCounts;

    // Shared with the workers: progress, the phase flags and the stop request.
    GenerationProgress generationProgress;

private:
    // An object about to be deleted leaves this frame's draw lists and visible statics.
    void forgetDrawnObject(const MapObject* object);

    void joinNoiseWorkers();
    // Thread `index` of noiseThreads has finished: its bit is set and waiters are woken.
    void noiseThreadDone(int index);

    std::vector<Animal*> animals; // owned; under animalMutex
    std::mutex animalMutex;

    LargeBuffer<float> noiseBuffer; // width·height, row-major; freed after the height passes
    // The generator's world image and contour flags, cleared slice by slice by threads of
    // their own while the noise is made: their pages fault in beside the noise, instead of on
    // the generator's one core.
    LargeBuffer<sf::Color> generationWorld;
    LargeBuffer<uint8_t> generationContour;
    int32_t noiseSeed = 0;
    // The noise workers, then as many clearing workers; all of them are done before the noise
    // is. Empty when none run.
    std::vector<std::thread> noiseThreads;
    std::mutex noiseMutex;
    uint32_t noiseDoneBits = 0;     // under noiseMutex
    std::condition_variable noiseFinished; // a worker set its bit
    uint32_t noiseLaunchedBits = 0; // main thread only
    int64_t noiseStartMs = 0;       // steady clock, when the noise started
};

} // namespace game
