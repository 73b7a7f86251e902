// What the sea's rules know of the waters round the view, worked out by the update once a frame
// after the fleet has moved: the blocked grid the ships collide with on the next frame (and
// whether land lies in view), and the points of interest that came into view, whose script
// event is raised here; and the sectors the world is asked to stream in round the lead ship. The
// drawing only reads what this leaves.
#include "sea/Overworld.h"
#include "sea/OverworldSectorReader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "script/ScriptHost.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {

// The land window: 60 x 60 tiles round the view centre, of which the inner 49 x 49 are
// classified in detail.
constexpr int kLandWindow = 60;
constexpr int kInnerReach = 24;
// The streamed square of tiles around the lead ship.
constexpr int kStreamTiles = 180;

} // namespace

void Overworld::surveyWaters() {
    if (!host) return;
    classifyWindow();
    sightPlaces();
}

void Overworld::classifyWindow() {
    WorldInstance* world = host ? host->worldInstance() : nullptr;
    gridWindow(gridOrigin, gridSize);
    const int left = gridOrigin.x, top = gridOrigin.y, width = gridSize.x, height = gridSize.y;
    landInView = false;
    const int centreX = left + width / 2, centreY = top + height / 2;

    // A sector is looked up only when the next tile lies in another one. Its image is read
    // under its own mutex, held over the run of its tiles and let go before the next lookup
    // (the list's mutex comes first).
    OverworldSectorReader reader(world);
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            uint8_t& cell = blockedGrid[x - left][y - top];
            // A sector not loaded yet says nothing of its tiles: what the cell held belonged to
            // whatever tile it stood for when the window was elsewhere.
            if (!reader.select(x, y)) {
                cell = SEA_UNKNOWN;
                continue;
            }
            const int lx = reader.localX(x), ly = reader.localY(y);
            const sf::Color pixel = reader.pixel(lx, ly);
            const bool inner = std::abs(x - centreX) <= kInnerReach && std::abs(y - centreY) <= kInnerReach;
            if (!inner) {
                cell = pixel.r == 0 || pixel.r == 128 ? SEA_WATER : SEA_LAND_OUTER;
                continue;
            }
            int town = -1;
            for (int t = 0; t < 3 && t < int(world->numberOfTowns); ++t)
                if (int(world->townX[t]) == x && int(world->townY[t]) == y) {
                    town = t;
                    break;
                }
            if (town >= 0) {
                cell = uint8_t(SEA_TOWN_0 + town);
            } else if (pixel.g != 0 && x % 2 == 0 && y % 2 == 0) {
                const bool lastColumn = lx == kSectorSize - 1;
                const bool eastLand = !lastColumn && reader.pixel(lx + 1, ly).r != 0;
                cell = eastLand ? SEA_FEATURE : SEA_SHORE_FEATURE;
                landInView = true;
            } else if (pixel.g != 0 || (pixel.r != 0 && pixel.r != 1 && pixel.r != 128 && pixel.r != 129)) {
                cell = SEA_LAND;
                landInView = true;
            } else {
                cell = SEA_WATER;
            }
        }
    }
    reader.release();
}

void Overworld::sightPlaces() {
    WorldInstance* world = host ? host->worldInstance() : nullptr;
    if (!world) return;
    const int left = gridOrigin.x, top = gridOrigin.y, width = gridSize.x, height = gridSize.y;
    // A sighting's handler may add or delete points: the list is walked by index with its length
    // read afresh, and a point deleted by its own event is not touched.
    size_t i = 0;
    while (i < world->pois.size()) {
        SPOI* poi = world->pois[i];
        const bool inWindow = poi && poi->x >= left && poi->x < left + width && poi->y >= top && poi->y < top + height;
        if (!inWindow) {
            if (poi) poi->spare = 0;
            ++i;
            continue;
        }
        if (poi->spare == 0) {
            char id[sizeof poi->id];
            std::memcpy(id, poi->id, sizeof id);
            id[sizeof id - 1] = '\0';
            if (ScriptHost* scripts = host->scripts()) scripts->dispatchLocationDiscovered(id, poi->flag != 0);
            // Find the point again: the handler may have changed the list.
            auto found = std::find(world->pois.begin(), world->pois.end(), poi);
            if (found == world->pois.end() || std::strncmp((*found)->id, id, sizeof id) != 0) {
                continue; // deleted: whatever moved into its place is looked at next
            }
            i = size_t(found - world->pois.begin());
            if (poi->flag == 0) poi->flag = 1;
        }
        poi->spare = 1;
        ++i;
    }
}

void Overworld::streamSectors() {
    const SShipRepresentation* lead = leadShip();
    if (!lead || !host || !host->worldInstance()) return;
    const int tx = int(lead->x / 4.0f), ty = int(lead->y / 4.0f);
    host->worldInstance()->updateVisibleArea(tx - kStreamTiles / 2, ty - kStreamTiles / 2, kStreamTiles, kStreamTiles, false);
}

void Overworld::gridWindow(sf::Vector2i& origin, sf::Vector2i& size) const {
    const WorldInstance* world = host ? host->worldInstance() : nullptr;
    const int cx = overworldTrunc(viewCentre.x / 4.0), cy = overworldTrunc(viewCentre.y / 4.0);
    const int left = std::max(0, cx - kLandWindow / 2), top = std::max(0, cy - kLandWindow / 2);
    const int worldW = world ? int(world->width) : 0, worldH = world ? int(world->height) : 0;
    origin = sf::Vector2i(left, top);
    size = sf::Vector2i(std::max(0, std::min(kLandWindow, worldW - left)), std::max(0, std::min(kLandWindow, worldH - top)));
}

void Overworld::forgetGrid() {
    gridWindow(gridOrigin, gridSize);
    std::memset(blockedGrid, SEA_UNKNOWN, sizeof blockedGrid);
}

bool Overworld::isBlocked(int tileX, int tileY) const {
    const int cx = tileX - gridOrigin.x, cy = tileY - gridOrigin.y;
    if (cx < 0 || cy < 0 || cx >= gridSize.x || cy >= gridSize.y || cx >= kGridCells || cy >= kGridCells) return false;
    return blockedGrid[cx][cy] != SEA_WATER;
}

bool Overworld::isKnownLand(int tileX, int tileY) const {
    const int cx = tileX - gridOrigin.x, cy = tileY - gridOrigin.y;
    if (cx < 0 || cy < 0 || cx >= gridSize.x || cy >= gridSize.y || cx >= kGridCells || cy >= kGridCells) return false;
    return blockedGrid[cx][cy] != SEA_WATER && blockedGrid[cx][cy] != SEA_UNKNOWN;
}

} // namespace game
