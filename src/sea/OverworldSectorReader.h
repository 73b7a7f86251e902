#pragma once
// How the sailing map reads the world image tile by tile (the coast it draws, the binoculars'
// rays): a sector is looked up only when the next tile lies in another one, and its image is
// read under the sector's own mutex, held over the run of its tiles and let go before the next
// lookup (the world's list mutex comes first, as everywhere). A sector that is not listed or
// whose image is not complete counts as not loaded.
#include <cstdint>
#include <mutex>

#include <SFML/Graphics/Color.hpp>

#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

class OverworldSectorReader {
public:
    explicit OverworldSectorReader(WorldInstance* world) : world(world) {}

    // Moves to the sector holding tile (x, y), looking it up only when it differs from the last
    // one; false when that sector is not loaded. Negative tiles lie in negative sectors.
    bool select(int x, int y) {
        const int32_t sx = sectorOfTile(x), sy = sectorOfTile(y);
        if (sx != sectorX || sy != sectorY || !looked) {
            release();
            looked = true;
            sectorX = sx;
            sectorY = sy;
            ++lookups;
            sector = world ? world->getSector(sx, sy) : nullptr;
            hasImage = false;
            if (sector) {
                lock = std::unique_lock<std::mutex>(sector->mutex);
                const sf::Vector2u size = sector->image.getSize();
                hasImage = size.x >= unsigned(kSectorSize) && size.y >= unsigned(kSectorSize);
            }
        }
        return hasImage;
    }
    // The tile's place inside the selected sector.
    int localX(int x) const { return x - kSectorSize * sectorX; }
    int localY(int y) const { return y - kSectorSize * sectorY; }
    // A pixel of the selected sector's image, by its place inside the sector (0-127).
    sf::Color pixel(int lx, int ly) const { return sector->image.getPixel(unsigned(lx), unsigned(ly)); }
    // Lets the sector's mutex go; the next select looks the sector up again.
    void release() {
        if (lock.owns_lock()) lock.unlock();
        lock = std::unique_lock<std::mutex>();
        looked = false;
    }
    // How many times a sector was looked up in the world's list.
    int lookupCount() const { return lookups; }

private:
    WorldInstance* world;
    SSector* sector = nullptr;
    int32_t sectorX = 0, sectorY = 0;
    bool looked = false;
    bool hasImage = false;
    int lookups = 0;
    std::unique_lock<std::mutex> lock;
};

} // namespace game
