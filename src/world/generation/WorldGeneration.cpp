/*
 * Sets up a run's world image and contour flags and gives the phases their shared tile writes,
 * progress steps and random draws. A pixel's red and green values carry its class: red 0 is water,
 * and green other than 0 on land marks a feature. Tile writes keep the optional bit indexes in
 * step with the pixels, and the random land search reads whichever index is kept before falling
 * back to the image.
 */
#include "world/generation/WorldGeneration.h"

#include <cstdio>
#include <utility>

#include "core/random/ThreadRandom.h"
#include "world/generation/NoiseSlices.h"

namespace game {

WorldGeneration::WorldGeneration(const GenerationArguments& arguments, const float* noise, std::string resourceFolder,
                                 std::string scratchFolder, GenerationProgress* shared)
    : arguments(arguments), width(arguments.width), height(arguments.height), noise(noise),
      resourceFolder(std::move(resourceFolder)), scratchFolder(std::move(scratchFolder)), shared(shared),
      world(size_t(width) * height, kWaterColor), contour(size_t(width) * height, 0) {}

WorldGeneration::WorldGeneration(const GenerationArguments& arguments, const float* noise, std::string resourceFolder,
                                 std::string scratchFolder, GenerationProgress* shared,
                                 LargeBuffer<sf::Color>&& readyWorld, LargeBuffer<uint8_t>&& readyContour)
    : arguments(arguments), width(arguments.width), height(arguments.height), noise(noise),
      resourceFolder(std::move(resourceFolder)), scratchFolder(std::move(scratchFolder)), shared(shared),
      world(std::move(readyWorld)), contour(std::move(readyContour)) {
    // A buffer of the right size is kept with its contents unchecked. The width is widened first
    // because 16-bit operands multiply as int, which 65535 × 65535 would overflow.
    const size_t tiles = size_t(width) * height;
    if (world.size() != tiles) world.assign(tiles, kWaterColor);
    if (contour.size() != tiles) contour.assign(tiles, 0);
}

void WorldGeneration::setWorldPixel(int x, int y, sf::Color color) {
    const uint16_t ux = uint16_t(x);
    const uint16_t uy = uint16_t(y);
    if (ux >= width || uy >= height) return;
    world[size_t(uy) * width + ux] = color;
    const uint64_t bit = uint64_t{1} << (ux & 63);
    // An empty vector means that index is not being kept. The bit is cleared as well as set, since
    // a write can turn water back into land.
    if (!waterBits.empty()) {
        uint64_t& word = waterBits[size_t(uy) * waterWords + (ux >> 6)];
        word = color.r == 0 ? word | bit : word & ~bit;
    }
    if (!takenBits.empty()) {
        uint64_t& word = takenBits[size_t(uy) * rowWords() + (ux >> 6)];
        word = color.r == 0 || color.g != 0 ? word | bit : word & ~bit;
    }
}

void WorldGeneration::addRowProgress(int y) {
    const size_t step = size_t(kProgressStep);
    const size_t rowBegin = size_t(y) * width;
    const size_t rowEnd = rowBegin + width;
    // Counts the multiples of the step in [rowBegin, rowEnd) as a difference of two rounded-up
    // quotients. With width 100 and a step of 64, row 1 covers 100 to 199 and gives 4 - 2 = 2, for
    // tiles 128 and 192. Rows without a multiple never take the progress lock.
    const size_t multiples = (rowEnd + step - 1) / step - (rowBegin + step - 1) / step;
    if (multiples != 0) addProgress(int32_t(multiples * step));
}

bool WorldGeneration::coinFlip() { return threadRand() % 25 < 13; }

bool WorldGeneration::randomLandTile(int margin, int& x, int& y) {
    const int spanX = int(width) - 2 * margin;
    const int spanY = int(height) - 2 * margin;
    auto usable = [this](int tx, int ty) {
        // While the bits are kept, a tile is told from them, without reading a pixel of the
        // whole world image: the taken bits answer alone, the water bits for water.
        if (!takenBits.empty())
            return ((takenBits[size_t(ty) * rowWords() + size_t(tx) / 64] >> (tx % 64)) & 1) == 0;
        // A clear water bit only rules out water, so the pixel is still read to rule out a
        // feature.
        if (!waterBits.empty() && (waterBits[size_t(ty) * waterWords + size_t(tx) / 64] >> (tx % 64)) & 1) return false;
        const sf::Color p = getWorldPixel(tx, ty);
        return p.r != 0 && p.g == 0;
    };
    if (spanX > 0 && spanY > 0) {
        // Drawn as the game always drew them while land is plentiful; a world with little or no
        // free land ends the draws after a bound and looks the tiles over in order instead.
        const long area = long(spanX) * spanY;
        // The two bounds meet at 65536 tiles, where 64 draws a tile make 4194304; a 100 × 100 span
        // gets up to 640000 tries.
        const long tries = area < 65536 ? 64 * area : 4194304;
        for (long i = 0; i < tries; ++i) {
            const int tx = margin + threadRand() % spanX;
            const int ty = margin + threadRand() % spanY;
            if (usable(tx, ty)) {
                x = tx;
                y = ty;
                return true;
            }
        }
        // This scan uses no draws and takes the first usable tile in row order.
        for (int ty = margin; ty < margin + spanY; ++ty)
            for (int tx = margin; tx < margin + spanX; ++tx)
                if (usable(tx, ty)) {
                    x = tx;
                    y = ty;
                    return true;
                }
    }
    // Also reached without any draw when the margins leave no span; x and y are then unchanged.
    std::printf("No free land tile %d tiles from the borders; the placement is skipped\n", margin);
    return false;
}

} // namespace game
