#include "world/sectors/SectorTileBuilder.h"

#include "map/Map.h"

namespace game {

SectorBuildResult buildSectorTiles(const sf::Image& image, const SectorBuildParams& params, Map& map) {
    (void)image;
    (void)params;
    (void)map;
    return {};
}

bool readSectorImage(const std::string& path, bool tutorial, sf::Image& image) {
    (void)path;
    fillOpenWater(image, tutorial);
    return false;
}

void fillOpenWater(sf::Image& image, bool tutorial) {
    image.create(tutorial ? kTutorialImageWidth : kSectorImageWidth, kSectorImageHeight,
                 sf::Color(0, 0, 0, 128));
}

} // namespace game
