#include "world/WorldInstance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/persistence/SaveGames.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/objects/Animal.h"
#include "world/WorldHost.h"

namespace game {

namespace {

constexpr int kSpring = 0;
// The animal sheets in the objects group, by species.
constexpr int kAnimalSprites[] = {OBJECT_IMAGE_BEAR, OBJECT_IMAGE_WOLF};

// The spring thaw of one tile: frozen water stops being an obstacle, and trails and paths
// trodden into the snow are gone.
void thawTile(SMapTile& tile) {
    if (tile.flags & TILE_OBSTACLE) {
        tile.flags &= uint16_t(~TILE_OBSTACLE);
        tile.extraFlags &= uint8_t(~TILE_EXTRA_ALTERED);
    }
    std::memset(tile.paths, 0, sizeof tile.paths);
    tile.extraFlags &= uint8_t(~TILE_EXTRA_TRAIL);
}

} // namespace

WorldInstance::WorldInstance(WorldHosts* game)
    : game(game), resourceFolder(resourcePath()), scratchFolder(getScratchDir() + "/") {}

WorldInstance::~WorldInstance() {
    requestGenerationStop();
    // No loader may outlive the world it reports to; the world owns its objects and animals.
    clear(true);
    clearPOIs();
}

void WorldInstance::clear(bool alsoObjects) {
    clearSectors();
    // A record without its widget closed would leave the widget stranded on screen.
    clearPinnedWidgets();
    if (!alsoObjects) return;
    // A write that failed before belongs to the world that is gone (its sectors waited for
    // their writes above).
    sectorSaver.forgetFailures();
    unreadableSectorsReported.clear();
    for (MapObject* object : staticObjects) delete object;
    staticObjects.clear();
    {
        std::lock_guard<std::mutex> lock(animalMutex);
        for (Animal* animal : animals) delete animal;
        animals.clear();
    }
    visibleStaticObjects.clear();
    for (std::vector<MapObject*>& list : drawLists) list.clear();
}

std::string WorldInstance::getDiscoveredPercentString() const {
    int32_t discovered = 0;
    {
        // A finishing generation publishes its count under this lock.
        std::lock_guard<std::mutex> lock(generationProgress.mutex);
        discovered = tilesDiscovered;
    }
    const double tiles = double(width) * double(height);
    const double percent = tiles > 0.0 ? double(discovered) / tiles * 100.0 : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    return text;
}

MapObject* WorldInstance::staticObjectForID(int32_t id, bool visibleOnly) const {
    for (MapObject* object : visibleOnly ? visibleStaticObjects : staticObjects)
        if (object && object->id == id) return object;
    return nullptr;
}

void WorldInstance::addVisibleStaticObject(MapObject* object) {
    if (!object) return;
    const sf::Vector2i tile = tileOfObject(*object);
    if (isTileInLoadedSector(tile.x, tile.y)) visibleStaticObjects.push_back(object);
}

void WorldInstance::rebuildVisibleStaticObjects() {
    visibleStaticObjects.clear();
    for (MapObject* object : staticObjects) addVisibleStaticObject(object);
}

void WorldInstance::removeStaticObjectAt(size_t index) {
    if (index >= staticObjects.size()) return;
    staticObjects.erase(staticObjects.begin() + std::ptrdiff_t(index));
    rebuildVisibleStaticObjects();
}

Animal* WorldInstance::createAnimal(int type) {
    if (type == ANIMAL_BEAR && game && game->situation().currentSeason() == kSeasonWinter) return nullptr;
    Animal* animal = new Animal(uint8_t(type));
    animal->game = game;
    MapController* logic = game ? game->mapController() : nullptr;
    animal->pathDelegate = logic ? logic->asPathDelegate() : nullptr;
    animal->id = logic ? logic->nextObjectId() : 0;
    if ((type == ANIMAL_BEAR || type == ANIMAL_WOLF) && game && game->sprites())
        animal->sprites[0] = game->sprites()->getSprite(kAnimalSprites[type], SPRITES_OBJECTS);
    return animal;
}

void WorldInstance::queueAnimal(Animal* animal) {
    if (!animal) return;
    std::lock_guard<std::mutex> lock(animalMutex);
    animals.push_back(animal);
}

int WorldInstance::getAnimalCount() {
    std::lock_guard<std::mutex> lock(animalMutex);
    return int(animals.size());
}

Animal* WorldInstance::getAnimal(int index) {
    std::lock_guard<std::mutex> lock(animalMutex);
    return index >= 0 && size_t(index) < animals.size() ? animals[size_t(index)] : nullptr;
}

bool WorldInstance::releaseAnimal(const MapObject* animal) {
    std::lock_guard<std::mutex> lock(animalMutex);
    const auto at = std::find(animals.begin(), animals.end(), animal);
    if (at == animals.end()) return false;
    animals.erase(at);
    return true;
}

void WorldInstance::onSeasonChanged(int season) {
    if (season == kSpring) forEachLoadedTile(thawTile);
    // From the last to the first, so that a removal never skips the entry behind it.
    for (size_t i = staticObjects.size(); i-- > 0;) {
        MapObject* object = staticObjects[i];
        if (!object || object->layer == LAYER_CAVE) continue;
        const sf::Vector2i at = tileOfObject(*object);
        SMapTile* tile = getTile(at.x, at.y);
        if (!tile || tile->land != 0) continue;
        tile->extraFlags &= uint8_t(~TILE_EXTRA_CAMP);
        // The list owns it: taken out and dropped, it would leak with a camp's smoke still
        // rising over the water. The controller's removal queue takes it out of the list at
        // its next update and lets go of every reference before deleting it; it stays listed
        // (and owned) until then.
        if (game && game->mapController()) {
            game->mapController()->queueObjectRemoval(object);
            continue;
        }
        removeStaticObjectAt(i);
        delete object;
    }
}

void WorldInstance::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(&width, 2);
    addField(&height, 2);
    addField(townX, sizeof townX);
    addField(townY, sizeof townY);
    addField(&numberOfTowns, 1);
    addField(&tilesDiscovered, 4);
    addField(&staticObjectCount, 2);
    addField(&poiCount, 2);
    addField(&level, 1);
}

bool WorldInstance::hasGeneratedFiles() const {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(scratchFolder + "meta.sav", error)) return false;
    const int sectorsX = generationArguments.width / Map::kSectorTiles;
    const int sectorsY = generationArguments.height / Map::kSectorTiles;
    for (int sy = 0; sy < sectorsY; ++sy)
        for (int sx = 0; sx < sectorsX; ++sx) {
            char name[32];
            std::snprintf(name, sizeof name, "m_%d_%d.png", sx, sy);
            if (!fs::is_regular_file(scratchFolder + name, error)) return false;
        }
    return true;
}

int32_t WorldInstance::tileIndex(const SMapTile& tile) const {
    return int32_t(tile.x) + int32_t(tile.y) * int32_t(width);
}

} // namespace game
