// The tutorial's island (one sector built on the main thread from its image) and the
// tutorial's section of game.sav.
#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "core/GameStateId.h"
#include "core/Helpers.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "story/StoryHost.h"
#include "story/TutorialIsland.h"
#include "story/Tutorial.h"
#include "ui/WindowKit.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"
#include "world/sectors/SectorTileBuilder.h"

namespace game {

namespace {

constexpr const char* kSourceImage = "data/intro/tutorialmap.png";
// Pixels of the bushes, as placed on their tiles.
constexpr float kBushPixels[2][2] = {{560.0f, 432.0f}, {272.0f, 592.0f}};
// Or-ed into the member's parameter flags when a new run places it on the island, so the other
// bits there stay as they are.
constexpr uint16_t kOnMapFlag = 0x04;
// The starting camp's supplies: type, amount.
constexpr double kSupplies[3][2] = {{Tutorial::kAxe, 0.0}, {Tutorial::kFlask, 19.0}, {Tutorial::kBiscuits, 17.0}};
constexpr double kSupplyCondition = 100.0;
// Used in two checks: the grid must hold exactly this many tiles before it is indexed, and a saved
// route may only name tiles from 0 up to one below it.
constexpr int kTileCount = kSectorSize * kSectorSize;

} // namespace

// --- The island -------------------------------------------------------------------------------

void Tutorial::buildTutorialMap(int loading) {
    if (!game || !game->storyWorld().worldInstance()) return;
    WorldInstance* world = game->storyWorld().worldInstance();
    world->clear(false);
    world->setMapDrawDelegate(game->islandDrawing());
    // One sector of tiles: streaming never asks for a second one.
    world->setWorldSize(kSectorSize, kSectorSize);
    // Bounds and positions are multiplied by the interface scale, which is held at 1 or more so
    // that a scale of 0 cannot collapse them.
    const int s = std::max(1, scaleFactor());
    if (Viewport* viewport = game->storyWorld().mapViewport()) {
        viewport->setPosition(0.0f, 0.0f);
        // At scale 1 the values are -1280, 0, 480 and 1280; at scale 2 they are -2560, 0, 960 and
        // 2560. placeFixedContent may later move the right bound further east.
        viewport->bounds = ViewportBounds{-1280 * s, 0, -1280 * s + 1760 * s, 1280 * s};
    }
    world->targetIndicatorShown = 0;

    sourceMissing = !buildSector(loading != 0);
    if (sourceMissing) {
        // Without its island the tutorial cannot run: the game goes on as after declining it.
        pendingLoad = PendingLoad::None;
        return;
    }
    // The order matters from here on. A new run puts its bushes and trails on the tiles before the
    // path graph is made from them, and a loaded section is applied last, when the guide's camp
    // can be looked up and the routes are ready.
    if (!loading) placeFixedContent();
    world->rebuildPathGraphFromSectors();
    // The routes are looked up at once: the one grid is linked here rather than on a worker.
    if (game->storyWorld().paths()) game->storyWorld().paths()->finishBackgroundBuilds();
    if (loading) applyLoadedSection();
}

// Builds the sector completely before the world's list receives it. An unreadable image deletes
// the sector and returns false, so the list never holds a sector without tiles. A new run starts
// from the shipped image, a loaded one from the copy in the scratch folder.
bool Tutorial::buildSector(bool loading) {
    WorldInstance* world = game->storyWorld().worldInstance();
    auto* sector = new SSector(&game->storyWorld(), 0, 0);
    SectorLoadContext& context = sector->context;
    context.tutorial = true;
    context.season = uint8_t(game->storyWorld().situation().currentSeason());
    context.saveVersion = game->storyWorld().situation().savedVersion();
    context.sprites = game->storyWorld().sprites();
    context.sounds = game->storyWorld().sounds();
    context.worldWidth = world->width;
    context.folder = world->scratchFolder;
    context.saver = &world->sectorSaver;

    const std::string path = loading ? world->scratchFolder + sector->imageName() + ".png" : resourcePath() + kSourceImage;
    sf::Image image;
    if (!readSectorImage(path, true, image)) {
        std::printf("Tutorial: the island's image %s cannot be read\n", path.c_str());
        delete sector;
        return false;
    }
    sector->image = image;
    sector->map = new Map(&game->storyWorld());
    SectorBuildParams params;
    params.worldWidth = world->width;
    params.season = game->storyWorld().situation().currentSeason();
    params.tutorial = true;
    // The same image and parameters serve again in rebuildMissingTiles, so a tile repaired after a
    // load comes from the same input as its neighbours.
    SectorBuildResult built = buildSectorTiles(image, params, *sector->map);
    if (loading) {
        // The tiles changed in play replace the built ones; a record that could not be read
        // leaves its tile built from the pixel rather than a hole.
        sector->loadTileRecords(*sector->map);
        rebuildMissingTiles(image, params, *sector->map, built);
    }
    {
        // The sector is marked loaded and finished under its own lock, and before insertSector, so
        // code that finds it in the list sees it complete.
        std::lock_guard<std::mutex> lock(sector->mutex);
        sector->flags = SECTOR_LOADED;
        sector->finished = true;
    }
    world->insertSector(sector);
    // A new run writes the image to the scratch folder under the name that the loading branch
    // above reads. A failed write is only reported: the island in memory is complete and this run
    // goes on.
    if (!loading) {
        std::error_code error;
        std::filesystem::create_directories(world->scratchFolder, error);
        const std::string copy = world->scratchFolder + sector->imageName() + ".png";
        if (!image.saveToFile(copy)) std::printf("Tutorial: could not write %s\n", copy.c_str());
    }
    return true;
}

// Runs for a new run only. It places the bushes and trails on the tiles first, then sets up the
// camp, its supplies, the member, the first turn and the view. A missing controller or camp ends
// it early, with the bushes and trails already in place.
void Tutorial::placeFixedContent() {
    WorldInstance* world = game->storyWorld().worldInstance();
    Map* grid = nullptr;
    {
        // The lock covers only fetching the map pointer from the shared sector list; the tiles are
        // worked on after it is released.
        std::lock_guard<std::mutex> lock(world->sectorListMutex);
        if (!world->sectors.empty()) grid = world->sectors.front()->map;
    }
    if (!grid || int(grid->tiles.size()) != kTileCount) return;
    // Tiles lie row by row: the tile at x 3, y 2 has index 3 + 2 * kSectorSize. The size check
    // above keeps this lookup inside the vector, provided the coordinates lie within the sector.
    auto tileAt = [&](TutorialTile at) { return grid->tiles[size_t(at.x + at.y * kSectorSize)]; };
    for (int i = 0; i < 2; ++i) {
        SMapTile* tile = tileAt(tutorialmap::kBushes[i]);
        if (!tile) continue;
        MapObject* bush = grid->createObject(OBJECT_BUSH, LAYER_SURFACE);
        if (!bush) continue;
        bush->setPosition(kBushPixels[i][0], kBushPixels[i][1]);
        tile->setObject(LAYER_SURFACE, bush);
        tile->extraFlags |= TILE_EXTRA_CHANGED;
    }
    for (const tutorialmap::TrailTile& trail : tutorialmap::kTrails)
        if (SMapTile* tile = tileAt(trail.tile)) {
            // The bits are added to those the tile already has: a tile with 1 that receives 4 ends
            // with 5.
            tile->transitions |= trail.bits;
            tile->extraFlags |= TILE_EXTRA_TRAIL;
        }

    Party* party = game->storyWorld().mapParty();
    Player* m = member();
    if (party) party->selectMember(0, false);
    if (m && m->params) m->params->flags |= kOnMapFlag;
    TutorialIsland* logic = game->islandController();
    if (!logic) return;
    // The reset has to come before the camp is made, because it drops the map state the controller
    // holds. The first turn follows once the camp is stocked and the member is inside.
    logic->reset();
    Camp* camp = logic->getOrCreateCampAt(tutorialmap::kStartCamp.x, tutorialmap::kStartCamp.y, m);
    if (!camp) return;
    camp->stateWords[stateword::kCampFire] = 1;
    for (const auto& supply : kSupplies)
        camp->inventory.addItem(createInventoryItem(int(supply[0]), 0, 0, supply[1], kSupplyCondition), false);
    if (m) {
        // The member stands where it will step out of the camp.
        m->setPosition(camp->x, camp->y);
        camp->enter(m);
    }
    logic->nextTurn(1);
    const int s = std::max(1, scaleFactor());
    if (Viewport* viewport = game->storyWorld().mapViewport()) {
        // The camp's position is in unscaled pixels and the view's in scaled ones. A camp at x 500
        // with scale 2 gives (500 - 44) * 2 = 912.
        const float x = (camp->x - 44.0f) * float(s), y = camp->y * float(s);
        // The start's bounds end a little east of the camp: a view wider than they allow for
        // (the tutorial's view is the whole window) would be pushed back west until the camp
        // stood against the side panel. They reach as far east as that view centred on the
        // camp needs.
        const int width = game->windows() ? int(game->windows()->getScreenSize().x) : viewport->view.width;
        // The part of the view right of its centre is width - width / 2, which rounds up for odd
        // widths: 1921 gives 961. The maximum means the bound only ever moves east. It must be
        // widened before centerTo, which would otherwise work with the old bound.
        viewport->bounds.right = std::max(viewport->bounds.right, int(x) + width - width / 2);
        viewport->centerTo(x, y);
    }
}

// --- The save section -------------------------------------------------------------------------

void Tutorial::registerRecord(Record& record) {
    fieldList.clear();
    addField(&record.guideCampId, 4);
    addField(flagBlock, 16);
    addField(&record.ticks, 4);
    addField(record.progress, 4);
    addField(record.length, 4);
    addField(&record.dialogOpen, 1);
    addField(&record.tickAccumulator, 4);
    addField(record.paths, int(sizeof record.paths));
    for (float& stamp : record.stamps) addField(&stamp, 4);
}

// Saving first copies the live values into a record, loading starts from a blank one; both then
// register through registerRecord, so the two directions share one byte layout. The field list
// keeps addresses, so the record and flagBlock must stay in place until the stream has been
// written or read.
void Tutorial::registerFields(bool saving, int version) {
    if (saving) {
        const Camp* camp = guideCamp();
        // Id 0 stands for no camp, and applyLoadedSection relies on that when it looks the camp up
        // again.
        saved.guideCampId = camp ? camp->id : 0;
        saved.flags = stepFlags;
        saved.ticks = ticks;
        std::copy(std::begin(pathProgress), std::end(pathProgress), saved.progress);
        std::copy(std::begin(pathLength), std::end(pathLength), saved.length);
        saved.dialogOpen = dialogOpen ? 1 : 0;
        saved.tickAccumulator = tickAccumulator;
        std::copy(&paths[0][0], &paths[0][0] + kRoutes * kRouteCapacity, &saved.paths[0][0]);
        // The order is part of the save layout and must match the indexes in takeRecord. Note that
        // waypoint 3 stands at index 5 and waypoint 2 at index 8.
        const float stamps[9] = {suppliesTime, leftCampTime, treeFelledTime, berriesTime, restedTime,
                                 waypoint3Time, goalTime, playTime, waypoint2Time};
        std::copy(std::begin(stamps), std::end(stamps), saved.stamps);
        std::fill(std::begin(flagBlock), std::end(flagBlock), uint8_t(0));
        // The flags take the first four bytes, lowest first: 0x105 becomes 05 01 00 00. The other
        // twelve bytes stay zero.
        for (int i = 0; i < 4; ++i) flagBlock[i] = uint8_t(stepFlags >> (8 * i));
        registerRecord(saved);
    } else {
        loaded = Record{};
        registerRecord(loaded);
    }
}

// The tag goes out directly, ahead of the registered fields. deserialize does not read it, so its
// stream must already stand behind the tag.
void Tutorial::serialize(SaveStream& stream, int version) {
    stream.writeInt32(kTag);
    registerFields(true, version);
    writeFields(stream);
}

// Checks a record before any of it reaches the running tutorial. Progress may equal the length but
// not pass it: a route of 12 steps accepts up to 12, and an empty route accepts 0 or 1.
bool Tutorial::recordIsSound(const Record& record) const {
    for (int i = 0; i < kRoutes; ++i) {
        if (record.length[i] > kRouteCapacity) {
            std::printf("Tutorial section refused: route %d has %d steps\n", i, record.length[i]);
            return false;
        }
        // A route not made yet keeps the progress 1 that every run starts with.
        if (record.progress[i] > std::max<int>(record.length[i], 1)) {
            std::printf("Tutorial section refused: route %d is %d steps along %d\n", i, record.progress[i],
                        record.length[i]);
            return false;
        }
        // Every slot is checked, including those past the route's length, so unused slots must
        // hold a valid index too; 0 passes.
        for (int32_t tile : record.paths[i])
            if (tile < 0 || tile >= kTileCount) {
                std::printf("Tutorial section refused: route %d names tile %d\n", i, tile);
                return false;
            }
    }
    if (record.dialogOpen > 1) {
        std::printf("Tutorial section refused: dialog state %d\n", record.dialogOpen);
        return false;
    }
    // Infinities are refused along with values that are not numbers.
    bool finite = std::isfinite(record.tickAccumulator);
    for (float stamp : record.stamps) finite = finite && std::isfinite(stamp);
    if (!finite) {
        std::printf("Tutorial section refused: a time is not a number\n");
        return false;
    }
    return true;
}

// Only parks the section in the loaded record; the running tutorial keeps its values until
// buildTutorialMap has made the island and calls applyLoadedSection. A failed read or a refused
// record returns before the section is marked as pending.
void Tutorial::deserialize(SaveStream& stream, int version) {
    std::printf("tutorial deserialize...\n");
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    loaded.flags = uint32_t(flagBlock[0]) | uint32_t(flagBlock[1]) << 8 | uint32_t(flagBlock[2]) << 16 |
                   uint32_t(flagBlock[3]) << 24;
    if (!recordIsSound(loaded)) {
        stream.fail();
        return;
    }
    pendingLoad = PendingLoad::Section;
}

// Mirrors the saving half of registerFields. The flags must already have been put together from
// flagBlock, which deserialize does.
void Tutorial::takeRecord(const Record& record) {
    guideCampId = record.guideCampId;
    stepFlags = record.flags;
    ticks = record.ticks;
    std::copy(std::begin(record.progress), std::end(record.progress), pathProgress);
    std::copy(std::begin(record.length), std::end(record.length), pathLength);
    dialogOpen = record.dialogOpen != 0;
    tickAccumulator = record.tickAccumulator;
    std::copy(&record.paths[0][0], &record.paths[0][0] + kRoutes * kRouteCapacity, &paths[0][0]);
    suppliesTime = record.stamps[0];
    leftCampTime = record.stamps[1];
    treeFelledTime = record.stamps[2];
    berriesTime = record.stamps[3];
    restedTime = record.stamps[4];
    waypoint3Time = record.stamps[5];
    goalTime = record.stamps[6];
    playTime = record.stamps[7];
    waypoint2Time = record.stamps[8];
}

// The pending state is copied and cleared before anything else, so a section is applied once and a
// second call does nothing. A pending state other than Section leaves the freshly started run as
// it is.
void Tutorial::applyLoadedSection() {
    const PendingLoad pending = pendingLoad;
    pendingLoad = PendingLoad::None;
    if (pending == PendingLoad::None) return;
    // The run restarts first, so nothing of an earlier run acts; the saved values then
    // replace what the start set.
    init();
    if (pending != PendingLoad::Section) return;
    takeRecord(loaded);
    if (guideCampId != 0 && !guideCamp()) {
        std::printf("Tutorial: the guide camp %d is gone\n", guideCampId);
        guideCampId = 0;
    }
    if (game->islandController()) game->islandController()->refreshAvailableActions(false);
    nextDialog();
}

} // namespace game
