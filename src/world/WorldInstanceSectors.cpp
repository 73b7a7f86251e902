// The world's sector list: requesting, loading, unloading and the completion of a batch of
// loads. Only the main thread changes the list, always under sectorListMutex, and never joins
// a loader while holding it (a loader may be waiting for it in getTile).
#include <algorithm>
#include <cstdio>

#include "core/Seasons.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/objects/Rope.h"
#include "map/objects/Animal.h"
#include "world/Weather.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {

constexpr float kUnreadableSectorMessageDelay = 0.16f;

// The selected member's map memory, which the loaded tiles' explored flags follow.
MapMemory* selectedMemberMemory(WorldHosts* game) {
    Player* member = game && game->mapParty() ? game->mapParty()->getSelectedPlayer() : nullptr;
    return member ? member->mapMemory : nullptr;
}

// A party member's tile lies in the sector's square.
bool memberStandsIn(const WorldHosts* game, const SSector& sector) {
    if (!game || !game->mapParty()) return false;
    for (const Player* member : game->mapParty()->members) {
        if (!member) continue;
        const sf::Vector2i at = tileOfObject(*member);
        if (sector.containsTile(at.x, at.y)) return true;
    }
    return false;
}

} // namespace

SSector* WorldInstance::getSector(int32_t sx, int32_t sy) {
    std::lock_guard<std::mutex> lock(sectorListMutex);
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it)
        if ((*it)->sx == sx && (*it)->sy == sy) return *it;
    return nullptr;
}

SSector* WorldInstance::getSectorAtTile(int32_t x, int32_t y) {
    std::lock_guard<std::mutex> lock(sectorListMutex);
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it)
        if ((*it)->containsTile(x, y)) return *it;
    return nullptr;
}

void WorldInstance::buildPathFinderGraph(const std::vector<Map*>& grids) {
    // Linking the grid takes longer than a frame can spare: a worker does it, and the finder
    // switches to the new grid on a later frame (see allSectorsLoaded).
    if (!game || !game->paths()) return;
    game->paths()->buildInBackground(grids);
    // A lowered rope's climb is a link of the graph alone: every new graph gets the links of
    // the ropes hanging now (links made while it builds are carried into it).
    for (const MapObject* object : staticObjects) {
        if (!object || !isRope(*object) || width == 0) continue;
        if (object->stateWords[stateword::kRopeLowerTile] < 0) continue;
        const sf::Vector2i from = tileOfObject(*object), to = ropeLowerTile(*object, int(width));
        game->paths()->linkTiles(getTile(from.x, from.y), getTile(to.x, to.y));
    }
}

SMapTile* WorldInstance::getTile(int32_t x, int32_t y) const {
    // Both locks are held until the tile pointer is read, so the sector cannot leave the list
    // in between; list before sector, as everywhere.
    std::lock_guard<std::mutex> listLock(sectorListMutex);
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it) {
        SSector* sector = *it;
        if (!sector->containsTile(x, y)) continue;
        std::lock_guard<std::mutex> sectorLock(sector->mutex);
        if (!(sector->flags & SECTOR_LOADED) || !sector->map) return nullptr;
        return sector->map->getTile(x - sector->sx * kSectorSize, y - sector->sy * kSectorSize);
    }
    return nullptr;
}

void WorldInstance::removeObjectFromTile(MapObject* object) {
    if (!object) return;
    const sf::Vector2i at = tileOfObject(*object);
    SMapTile* tile = getTile(at.x, at.y);
    if (!tile) return;
    if (tile->objects[0] == object) {
        tile->objects[0] = nullptr;
        tile->flags &= ~TILE_OBSTACLE;
    } else if (tile->objects[1] == object) {
        tile->objects[1] = nullptr;
        tile->flags &= ~TILE_CAVE_OBSTACLE;
    }
}

void WorldInstance::insertSector(SSector* sector) {
    std::lock_guard<std::mutex> lock(sectorListMutex);
    auto place = std::find_if(sectors.begin(), sectors.end(), [&](const SSector* s) { return s->sy > sector->sy; });
    sectors.insert(place, sector);
}

namespace {

SSector* makeSector(WorldInstance& world, int32_t sx, int32_t sy) {
    auto* sector = new SSector(world.game, sx, sy);
    SectorLoadContext& context = sector->context;
    if (world.game) {
        context.tutorial = world.game->situation().inTutorial();
        context.exploring = world.game->situation().exploring();
        context.season = world.game->situation().currentSeason();
        context.saveVersion = world.game->situation().savedVersion();
        context.sprites = world.game->sprites();
        context.sounds = world.game->sounds();
    }
    context.worldWidth = world.width;
    context.folder = world.scratchFolder;
    context.finishedLoads = &world.finishedLoads;
    context.saver = &world.sectorSaver;
    return sector;
}

} // namespace

SSector* WorldInstance::loadPiece(int32_t sx, int32_t sy) {
    std::printf("loadPiece (%d, %d)\n", sx, sy);
    // A sector coming back whose files are still being gathered: its loader waits for the
    // saver to have written them, and the frames gather them first, a few rows each, instead
    // of this frame gathering them all.
    hurryLeavingSector(sx, sy);
    SSector* sector = makeSector(*this, sx, sy);
    insertSector(sector);
    sector->startLoader(sectorLoaders);
    return sector;
}

SSector* WorldInstance::loadSectorNow(int32_t sx, int32_t sy) {
    // Loaded on this thread: the files of its unload are gathered now, or it would wait for
    // frames that cannot come.
    finishLeavingSector(sx, sy);
    SSector* sector = makeSector(*this, sx, sy);
    insertSector(sector);
    sector->load();
    return sector;
}

bool WorldInstance::requestSector(int32_t sx, int32_t sy) {
    if (uint32_t(sx) >= uint32_t(width / kSectorSize) || uint32_t(sy) >= uint32_t(height / kSectorSize)) return false;
    // The main thread alone changes the list, so it reads it here without the mutex.
    for (const SSector* sector : sectors)
        if (sector->sx == sx && sector->sy == sy) return false;
    allLoaded = 0;
    loadPiece(sx, sy);
    return true;
}

bool WorldInstance::requestSectorAtTile(int32_t x, int32_t y) {
    return requestSector(int32_t(uint32_t(x) / kSectorSize), int32_t(uint32_t(y) / kSectorSize));
}

void WorldInstance::updateVisibleArea(int32_t x, int32_t y, int32_t areaWidth, int32_t areaHeight, bool force) {
    const int32_t area[4] = {x, y, areaWidth, areaHeight};
    if (!force && std::equal(area, area + 4, lastVisibleArea)) return;
    std::copy(area, area + 4, lastVisibleArea);

    updatingView = true;
    viewUpdateWorkDone = false;
    bool changed = unloadDistantSectors(x, y, areaWidth, areaHeight);
    const int32_t right = int32_t(std::clamp<int64_t>(int64_t(x) + areaWidth, INT32_MIN, INT32_MAX));
    const int32_t bottom = int32_t(std::clamp<int64_t>(int64_t(y) + areaHeight, INT32_MIN, INT32_MAX));
    for (int32_t sy = sectorOfTile(y); sy <= sectorOfTile(bottom); ++sy)
        for (int32_t sx = sectorOfTile(x); sx <= sectorOfTile(right); ++sx)
            if (requestSector(sx, sy)) changed = true;

    if ((changed || force) && allSectorsLoaded()) applyMapMemory(selectedMemberMemory(game), true);
    updatingView = false;
}

bool WorldInstance::unloadDistantSectors(int32_t x, int32_t y, int32_t areaWidth, int32_t areaHeight) {
    const bool everyLoaded = allSectorsLoaded();
    const int32_t gx = x - 1, gy = y - 1, gw = areaWidth + 2, gh = areaHeight + 2;
    const bool exploring = game && game->situation().exploring();

    std::vector<SSector*> leaving;
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it) {
        SSector* sector = *it;
        if (sector->intersects(gx, gy, gw, gh)) continue;
        uint32_t flags;
        bool imageOnlyDone;
        {
            std::lock_guard<std::mutex> lock(sector->mutex);
            flags = sector->flags;
            imageOnlyDone = sector->finished && !sector->map;
        }
        if (flags & SECTOR_EDITING) continue;
        if (flags & SECTOR_LOADED) {
            if (!everyLoaded || (exploring && memberStandsIn(game, *sector))) continue;
        } else if (!imageOnlyDone) {
            // A sector still loading stays. An image-only sector (at sea) whose loader has
            // finished may go: otherwise sailing would keep every sector ever passed.
            continue;
        }
        leaving.push_back(sector);
    }

    unloadSectors(leaving, false);

    if (everyLoaded) removeAnimalsOutside(gx, gy, gw, gh);
    return !leaving.empty();
}

void WorldInstance::unloadSectors(const std::vector<SSector*>& leaving, bool force) {
    // The saves only note what to write; the files are gathered below and over the next
    // frames, and the sector saver writes them.
    savingLeavingSectors = true;
    for (SSector* sector : leaving) saveSector(sector, force);
    savingLeavingSectors = false;
    std::vector<LeavingSector> saves;
    saves.swap(leavingSaves);
    if (!leaving.empty()) {
        std::lock_guard<std::mutex> lock(sectorListMutex);
        for (SSector* sector : leaving) {
            sectors.erase(std::find(sectors.begin(), sectors.end(), sector));
            if (sector->map) std::erase(pathGraphGrids, sector->map);
            if (game && game->paths()) game->paths()->forgetMap(sector->map);
        }
    }
    // Joined with the list mutex released.
    for (SSector* sector : leaving) {
        unpinAboutSectorTiles(*sector);
        sector->joinLoader();
        auto save = std::find_if(saves.begin(), saves.end(), [&](const LeavingSector& s) { return s.sector == sector; });
        if (save == saves.end()) {
            delete sector;
            continue;
        }
        LeavingSector entry = std::move(*save);
        saves.erase(save);
        const bool hasGrid = sector->map && (sector->flags & SECTOR_LOADED);
        if (!hasGrid) {
            // An image-only sector: its image is all there is to gather.
            SectorSaveJob job;
            if (prepareSectorSave(*sector, entry.force, job)) {
                job.folder = entry.job.folder;
                sectorSaver.submit(std::move(job));
            }
            delete sector;
            continue;
        }
        entry.imageChanged = (sector->flags & SECTOR_IMAGE_CHANGED) != 0;
        // Deleting the grid clears the weather's particles: that happens now, as the sector
        // leaves, not when its tiles are gathered.
        if (game && game->weatherSystem()) game->weatherSystem()->clearParticles();
        // The controller may still hold objects of these tiles (a queued removal, a context
        // menu, a target): it lets go of them before they are deleted off this thread.
        if (game && game->mapController()) {
            const Map* grid = sector->map;
            game->mapController()->forgetObjectsWhere([&](const MapObject* object) {
                const sf::Vector2i at = tileOfObject(*object);
                if (!sector->containsTile(at.x, at.y)) return false;
                const SMapTile* tile = grid->getTile(at.x - sector->sx * kSectorSize, at.y - sector->sy * kSectorSize);
                return tile && (tile->objects[0] == object || tile->objects[1] == object);
            });
        }
        sector->map->game = nullptr;
        // A loader of this sector coming back waits until the gathered job is written.
        if (!entry.job.name.empty()) sectorSaver.expect(entry.job.folder, entry.job.name);
        leavingSectors.push_back(std::move(entry));
    }
    if (!(updatingView && viewUpdateWorkDone)) gatherLeavingSectors(kLeavingTilesPerCall);
}

void WorldInstance::gatherLeavingSectors(int tileBudget) {
    while (!leavingSectors.empty() && tileBudget > 0) {
        LeavingSector& leaving = leavingSectors.front();
        const int rows = std::max(1, tileBudget / kSectorSize);
        tileBudget -= rows * kSectorSize;
        if (!gatherLeavingRows(leaving, rows)) continue;
        // The tiles still in the grid (villages, temples) go with the sector, here.
        delete leaving.sector;
        sectorSaver.submit(std::move(leaving.job));
        leavingSectors.pop_front();
    }
}

std::deque<LeavingSector>::iterator WorldInstance::findLeavingSector(int32_t sx, int32_t sy) {
    return std::find_if(leavingSectors.begin(), leavingSectors.end(), [&](const LeavingSector& leaving) {
        return leaving.sector->sx == sx && leaving.sector->sy == sy;
    });
}

void WorldInstance::hurryLeavingSector(int32_t sx, int32_t sy) {
    auto it = findLeavingSector(sx, sy);
    if (it == leavingSectors.end() || it == leavingSectors.begin()) return;
    LeavingSector leaving = std::move(*it);
    leavingSectors.erase(it);
    leavingSectors.push_front(std::move(leaving));
}

void WorldInstance::finishLeavingSector(int32_t sx, int32_t sy) {
    auto it = findLeavingSector(sx, sy);
    if (it == leavingSectors.end()) return;
    LeavingSector leaving = std::move(*it);
    leavingSectors.erase(it);
    gatherLeavingRows(leaving, kSectorSize);
    delete leaving.sector;
    sectorSaver.submit(std::move(leaving.job));
}

void WorldInstance::finishLeavingSectors() {
    while (!leavingSectors.empty()) gatherLeavingSectors(kSectorSize * kSectorSize);
}

bool WorldInstance::allSectorsLoaded() {
    // Called every frame on the local map: the path graph built in the background is taken
    // in as soon as it is ready.
    if (!(updatingView && viewUpdateWorkDone)) {
        if (game && game->paths()) game->paths()->adoptBuiltGraph();
        gatherLeavingSectors(kLeavingTilesPerCall);
        viewUpdateWorkDone = updatingView;
    }
    if (!allLoaded) {
        std::lock_guard<std::mutex> lock(sectorListMutex);
        for (auto it = sectors.rbegin(); it != sectors.rend(); ++it)
            if (!((*it)->readFlags() & SECTOR_LOADED)) return false;
    }
    if (!allLoaded) {
        allLoaded = 1;
        removeUnsupportedObjects();
    }
    // A load counted after this exchange starts the next batch instead of being lost.
    if (finishedLoads.exchange(0, std::memory_order_acq_rel) != 0) completeLoadBatch();
    return true;
}

void WorldInstance::completeLoadBatch() {
    // Animals need the free-spot search, which reads neighbouring sectors: placed here.
    for (SSector* sector : sectors) {
        std::vector<SectorAnimalSpawn> spawns;
        {
            std::lock_guard<std::mutex> lock(sector->mutex);
            spawns.swap(sector->animalSpawns);
        }
        for (const SectorAnimalSpawn& spawn : spawns) spawnSectorAnimal(spawn);
    }
    reportUnreadableSectors();
    if (game && game->situation().inTutorial()) return;
    rebuildPathGraphFromSectors();
    applyMapMemory(selectedMemberMemory(game), false);
}

void WorldInstance::reportUnreadableSectors() {
    for (SSector* sector : sectors) {
        if (!(sector->readFlags() & SECTOR_IMAGE_UNREADABLE)) continue;
        const std::string name = sector->imageName();
        if (std::find(unreadableSectorsReported.begin(), unreadableSectorsReported.end(), name) !=
            unreadableSectorsReported.end())
            continue;
        unreadableSectorsReported.push_back(name);
        std::printf("(World) the image of sector %s could not be read: open water, never saved over\n", name.c_str());
        if (MapNotices* notices = game ? game->mapNotices() : nullptr)
            notices->showInfoMessage("The map file of sector " + name +
                                           " could not be read. It is shown as open sea, and saving will not replace "
                                           "the file.",
                                       kUnreadableSectorMessageDelay);
    }
}

void WorldInstance::removeUnsupportedObjects() {
    for (SSector* sector : sectors) {
        for (MapObject* object : sector->pendingObjects) {
            if (!object || object->kind != OBJECT_MOSSY_ROCK) continue;
            const sf::Vector2i at = tileOfObject(*object);
            const SMapTile* north = getTile(at.x, at.y - 1);
            if (north && !(north->flags & TILE_CAVE_FLOOR)) continue;
            SMapTile* own = getTile(at.x, at.y);
            if (!own || (own->objects[0] != object && own->objects[1] != object)) continue;
            removeObjectFromTile(object);
            // The tile owned it; this frame's lists may already hold it (the view was gathered
            // before the last sector came in).
            forgetDrawnObject(object);
            delete object;
        }
        sector->pendingObjects.clear();
    }
}

void WorldInstance::forgetDrawnObject(const MapObject* object) {
    for (std::vector<MapObject*>& list : drawLists) std::erase(list, object);
    std::erase(visibleStaticObjects, object);
}

void WorldInstance::rebuildPathGraphFromSectors() {
    rebuildVisibleStaticObjects();
    std::vector<Map*> grids;
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it)
        if ((*it)->map && ((*it)->readFlags() & SECTOR_LOADED)) grids.push_back((*it)->map);
    buildPathFinderGraph(grids);
    pathGraphGrids = std::move(grids);
}

void WorldInstance::rebuildPathGraph() {
    const int season = game ? game->situation().currentSeason() : 0;
    if (season != kSeasonWinter && season != 0 && level != LEVEL_CAVE) return;
    // A copy: the build reads the grids while the list may change on this thread.
    const std::vector<Map*> grids = pathGraphGrids;
    buildPathFinderGraph(grids);
}

void WorldInstance::clearSectors() {
    // Sectors that left before are saved: they left the world in play.
    finishLeavingSectors();
    std::vector<SSector*> leaving;
    {
        std::lock_guard<std::mutex> lock(sectorListMutex);
        leaving.swap(sectors);
        pathGraphGrids.clear();
    }
    // This frame's view lists point into the sectors' tiles and objects: a clear between the
    // frame's update and its drawing (a tutorial ending, a load) must leave nothing to draw.
    visibleTiles.clear();
    for (std::vector<MapObject*>& list : drawLists) list.clear();
    resourceIndicators.clear();
    for (SSector* sector : leaving) {
        unpinAboutSectorTiles(*sector);
        if (game && game->paths()) game->paths()->forgetMap(sector->map);
        delete sector;
    }
    // Every loader has been joined: nothing of theirs is left to complete. The files of
    // sectors that left earlier are in place before the folder is read or replaced.
    finishedLoads.store(0);
    allLoaded = 0;
    sectorSaver.waitAll();
}

bool WorldInstance::isTileInLoadedSector(int x, int y) const {
    // Main thread: it alone changes the list, so it reads it without the mutex.
    for (const SSector* sector : sectors)
        if (sector->containsTile(x, y)) return true;
    return false;
}

void WorldInstance::forEachLoadedTile(const std::function<void(SMapTile&)>& visit) {
    for (SSector* sector : sectors) {
        if (!(sector->readFlags() & SECTOR_LOADED) || !sector->map) continue;
        for (SMapTile* tile : sector->map->tiles)
            if (tile) visit(*tile);
    }
}

void WorldInstance::spawnSectorAnimal(const SectorAnimalSpawn& spawn) {
    Animal* animal = createAnimal(spawn.species);
    if (!animal) return;
    // Main thread: the free-spot search reads the party's and the spiders' lists.
    if (game && game->mapController()) {
        const sf::Vector2f spot = game->mapController()->findFreeSpotInTile(spawn.tileX, spawn.tileY);
        animal->setPosition(spot.x, spot.y);
    } else {
        animal->setPosition(float(spawn.tileX * 32 + 16), float(spawn.tileY * 32 + 16));
    }
    queueAnimal(animal);
}

void WorldInstance::removeAnimalsOutside(int32_t x, int32_t y, int32_t areaWidth, int32_t areaHeight) {
    auto outside = [&](const Animal* animal) {
        const int64_t tx = int64_t(animal->x) / 32, ty = int64_t(animal->y) / 32;
        return tx < x || ty < y || tx >= int64_t(x) + areaWidth || ty >= int64_t(y) + areaHeight;
    };
    std::vector<Animal*> leaving;
    {
        std::lock_guard<std::mutex> lock(animalMutex);
        auto firstLeaving = std::stable_partition(animals.begin(), animals.end(),
                                                  [&](const Animal* animal) { return !outside(animal); });
        leaving.assign(firstLeaving, animals.end());
        animals.erase(firstLeaving, animals.end());
    }
    // The controller and the pins let go of each before it is deleted, outside the mutex.
    for (Animal* animal : leaving) discardAnimal(animal);
}

} // namespace game
