#pragma once
// Builds a streamed sector's 128 x 128 tile grid from its image, one tile per pixel, with the
// objects the pixels call for. The choices the image leaves open come from generators seeded
// by the sector's and the tile's position, so a sector comes out the same every time it loads.
//
// Runs on a loader thread (and on the main thread for the tutorial's sector): it
// reads only what it is handed and writes only the given map. Animals are not created here;
// the builder lists them, and the main thread creates them and finds their free spots once
// the batch of loads completes.
#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Seasons.h"

namespace game {

class Map;
class MapObject;

// Everything a loader needs besides the image, copied when the sector is requested.
struct SectorBuildParams {
    int32_t sectorX = 0;
    int32_t sectorY = 0;
    uint32_t worldWidth = 0; // tiles
    int season = 0;
    // The tutorial's map: random tree sizes, and no rocks, bushes or spices.
    bool tutorial = false;
};

// An animal the sector wants: the main thread creates it and places it at a free spot of
// the tile.
struct SectorAnimalSpawn {
    int species = 0; // 0 bear, 1 wolf, up to 4
    int tileX = 0;   // world tile
    int tileY = 0;

    bool operator==(const SectorAnimalSpawn&) const = default;
};

struct SectorBuildResult {
    // The mossy rocks placed on the cave level, in building order, to be tested for support
    // once every sector has loaded. Not owned: their tiles own them.
    std::vector<MapObject*> pendingObjects;
    std::vector<SectorAnimalSpawn> animals;
};

// The sector image's size: the tile pixels at the left and the zoom levels at the right. The
// tutorial's map image has the tile pixels only.
constexpr int kSectorImageWidth = 192;
constexpr int kTutorialImageWidth = 128;
constexpr int kSectorImageHeight = 128;

// Fills `map` with the sector's 16,384 tile pointers in row-major order (null where the pixel
// says a stored record replaces the tile), sets its size to 128 x 128 and its sector
// coordinates. Tiles the map held before are deleted. An image that is not 128 or 192 pixels
// wide with at least 128 rows is built as open water, with one line.
SectorBuildResult buildSectorTiles(const sf::Image& image, const SectorBuildParams& params, Map& map);

// Builds a fresh tile, from its pixel as if no record stood for it, in every empty slot of a
// grid buildSectorTiles made from the same image: a tile whose stored record could not be read
// is never left a hole. Returns how many were built.
int rebuildMissingTiles(const sf::Image& image, const SectorBuildParams& params, Map& map, SectorBuildResult& result);

// Reads a sector image file. The PNG is decoded only when its header gives 192 x 128 pixels
// (128 x 128 for the tutorial); a missing, refused or undecodable file (or a folder in its
// place; nothing here throws) gives an image of open
// water, undiscovered (0, 0, 0, 128), of that size, with one line, and returns false.
bool readSectorImage(const std::string& path, bool tutorial, sf::Image& image);

// An image of open water, undiscovered, of the sector image's size (or the tutorial's).
void fillOpenWater(sf::Image& image, bool tutorial);

} // namespace game
