// Scripted changes to the world image: an editing run clears tiles (sectors not in memory are
// loaded for it and written back at its end) and places objects.
#include <algorithm>
#include <cstdio>

#include "map/MapHost.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

void WorldInstance::beginEditing() {
    if (editing) return;
    std::printf("--- Begin editing world ---\n");
    editing = 1;
}

void WorldInstance::placeObject(int kind, int x, int y) {
    std::printf("\tPlace object (%d) at (%d, %d)\n", kind, x, y);
    if (game && game->mapController()) game->mapController()->spawnObject(kind, x, y);
}

void WorldInstance::clearTile(int x, int y) {
    if (!editing) return;
    if (x < 0 || y < 0 || x >= int(width) || y >= int(height)) return;
    std::printf("\tClear tile at (%d, %d)\n", x, y);
    const int32_t sx = x / kSectorSize, sy = y / kSectorSize;
    SSector* sector = getSector(sx, sy);
    if (!sector) {
        std::printf("\t\tChunk needs to be loaded ..\n");
        sector = loadSectorNow(sx, sy);
        {
            std::lock_guard<std::mutex> lock(sector->mutex);
            sector->flags |= SECTOR_EDITING;
        }
        std::printf("\t\tDone!\n");
    } else {
        // A loader that has not yet moved its image in would overwrite the edit: it finishes
        // first, after the files of an unload of this sector it waits for are gathered. Only
        // the main thread deletes sectors, so the pointer stays valid meanwhile.
        finishLeavingSector(sx, sy);
        sector->joinLoader();
    }

    std::lock_guard<std::mutex> lock(sector->mutex);
    const unsigned px = unsigned(x % kSectorSize), py = unsigned(y % kSectorSize);
    const sf::Vector2u size = sector->image.getSize();
    if (px >= size.x || py >= size.y) return;
    sf::Color pixel = sector->image.getPixel(px, py);
    pixel.g = 0;
    sector->image.setPixel(px, py, pixel);
    sector->flags |= SECTOR_IMAGE_CHANGED;
}

void WorldInstance::endEditing() {
    if (!editing) return;
    std::printf("--- End editing world ---\n");
    editing = 0;

    // The main thread alone changes the list, so it reads it here without the mutex.
    std::vector<SSector*> leaving;
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it) {
        SSector* sector = *it;
        if (!(sector->readFlags() & SECTOR_EDITING)) continue;
        std::printf("Piece at (%d, %d) is loaded for editing. Unloading ..\n", sector->sx, sector->sy);
        leaving.push_back(sector);
    }
    unloadSectors(leaving, true);
}

} // namespace game
