// Outputs of the world generator: the discovery points file, one image per 128×128-tile sector
// with its three zoomed-out copies, and the counts of villages and temples the images hold.
//
// Every file is written under a temporary name in the scratch folder and renamed into place,
// so a reader never meets a half-written file and a failed write leaves no broken one behind.
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/core/persistence/Serializable.h"
#include "world/generation/WorldGeneration.h"

namespace game {

namespace {

constexpr int outputsSectorTiles = 128;

// Moves a finished temporary file over the final name; on failure the temporary file goes and
// the failure is logged by the file's name.
bool outputsPublish(bool written, const std::string& folder, const std::string& temporary, const std::string& name) {
    std::error_code error;
    if (written) std::filesystem::rename(folder + temporary, folder + name, error);
    if (!written || error) {
        std::filesystem::remove(folder + temporary, error);
        std::printf("Couldnt write %s ...\n", name.c_str());
        return false;
    }
    return true;
}

} // namespace

void WorldGeneration::writeMeta() {
    if (stopRequested()) return;
    const std::string temporary = "meta.sav.tmp";
    bool written = false;
    {
        std::fstream file(scratchFolder + temporary, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
        if (!file.is_open()) {
            std::printf("Couldnt open meta.sav for writing ...\n");
            return;
        }
        SaveStream stream = SaveStream::create(file);
        stream.seek(0);
        std::printf("Write %d discovery points ...\n", int(discoveryPoints.size()));
        stream.writeInt32(int32_t(discoveryPoints.size()));
        for (const TilePoint& point : discoveryPoints) {
            const uint16_t x = uint16_t(point.x);
            const uint16_t y = uint16_t(point.y);
            stream.write(&x, 2);
            stream.write(&y, 2);
        }
        file.flush();
        written = stream.good() && bool(file);
    }
    outputsPublish(written, scratchFolder, temporary, "meta.sav");
}

void WorldGeneration::buildSectorMipLevels(sf::Image& image, int zoom) {
    const int offset = zoom == 2 ? 0 : zoom == 4 ? 64 : 96;
    const unsigned stride = image.getSize().x;
    for (int by = 0; by < outputsSectorTiles; by += zoom)
        for (int bx = 0; bx < outputsSectorTiles; bx += zoom) {
            // Read each block through the pointer: the writes of this level land right of the
            // tile area, never inside it.
            const sf::Uint8* pixels = image.getPixelsPtr();
            uint8_t largestR = 0;
            uint8_t smallestA = 255;
            for (int y = by; y < by + zoom; ++y)
                for (int x = bx; x < bx + zoom; ++x) {
                    const sf::Uint8* p = pixels + (size_t(y) * stride + size_t(x)) * 4;
                    largestR = std::max(largestR, p[0]);
                    smallestA = std::min(smallestA, p[3]);
                }
            image.setPixel(unsigned(outputsSectorTiles + bx / zoom), unsigned(offset + by / zoom),
                           sf::Color(largestR, 0, 0, smallestA));
        }
}

void WorldGeneration::writeSectorImages() {
    if (stopRequested()) return;
    sf::Image image;
    image.create(192, 128, kWaterColor);
    const int sectorsX = width / outputsSectorTiles;
    const int sectorsY = height / outputsSectorTiles;
    int villages = 0;
    int temples = 0;
    for (int s = 0; s < sectorsX * sectorsY; ++s) {
        if (stopRequested()) return;
        const int sx = s % sectorsX;
        const int sy = s / sectorsX;
        for (int ly = 0; ly < outputsSectorTiles; ++ly)
            for (int lx = 0; lx < outputsSectorTiles; ++lx) {
                const sf::Color p = getWorldPixel(sx * outputsSectorTiles + lx, sy * outputsSectorTiles + ly);
                if (p.g >= 254) ++villages;
                else if (p.g >= 240 && p.b == 0) ++temples; // guardian eyes carry B 128 + d
                image.setPixel(unsigned(lx), unsigned(ly), p);
            }
        buildSectorMipLevels(image, 2);
        buildSectorMipLevels(image, 4);
        buildSectorMipLevels(image, 8);

        char name[32];
        std::snprintf(name, sizeof name, "m_%d_%d.png", sx, sy);
        const std::string temporary = std::string("tmp_") + name;
        outputsPublish(image.saveToFile(scratchFolder + temporary), scratchFolder, temporary, name);
    }

    std::printf("Checks:\n");
    std::printf("\tvillages: %d\n", villages);
    std::printf("\ttemples:  %d\n", temples);
    arguments.numberOfTemples = uint16_t(temples);
    arguments.numberOfVillages = uint16_t(villages);
    std::printf("\nTiles discovered: %d\n", tilesDiscovered);
}

} // namespace game
