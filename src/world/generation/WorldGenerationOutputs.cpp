// Outputs of the world generator: the discovery points file, one image per 128×128-tile sector
// with its three zoomed-out copies, and the counts of villages and temples the images hold.
//
// Every file is encoded in memory, written under a temporary name in the scratch folder with
// checked writes and renamed into place once its size on disk is right, so a reader never
// meets a half-written file, and a full disk fails the generation instead of leaving empty
// images behind. The sector images are built, encoded and written on every core.
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/persistence/CheckedFiles.h"
#include "core/persistence/Serializable.h"
#include "core/random/Parallel.h"
#include "world/generation/WorldGeneration.h"

namespace game {

namespace {

constexpr int outputsSectorTiles = 128;

// Writes the bytes under a temporary name and renames them over the final name; a failure is
// logged by the file's name and leaves no file behind.
bool outputsWrite(const std::string& folder, const std::string& name, const void* bytes, size_t size) {
    if (replaceFileWhole(folder + "tmp_" + name, folder + name, bytes, size)) return true;
    std::printf("Couldnt write %s ...\n", name.c_str());
    return false;
}

} // namespace

bool WorldGeneration::writeMeta() {
    if (stopRequested()) return false;
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    std::fstream file;
    // The stream never opens a file: the record is built in the buffer.
    static_cast<std::iostream&>(file).rdbuf(&buffer);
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
    const std::string bytes = buffer.str();
    if (!stream.good() || !file) {
        std::printf("Couldnt write meta.sav ...\n");
        return false;
    }
    return outputsWrite(scratchFolder, "meta.sav", bytes.data(), bytes.size());
}

void WorldGeneration::buildSectorMipLevels(uint8_t* pixels, unsigned stride, int zoom) {
    const int offset = zoom == 2 ? 0 : zoom == 4 ? 64 : 96;
    // Each block row down its columns first (each pixel's bytes at their largest and smallest
    // over the block's rows, four pixels at a time where the processor allows), then across
    // each block: the largest R and the smallest A. The writes of a level land right of the
    // tile area, never inside it.
    uint32_t largest[outputsSectorTiles], smallest[outputsSectorTiles];
    for (int by = 0; by < outputsSectorTiles; by += zoom) {
        const uint8_t* top = pixels + size_t(by) * stride * 4;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= outputsSectorTiles; x += 4) {
            __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + size_t(x) * 4));
            __m128i low = high;
            for (int y = 1; y < zoom; ++y) {
                const __m128i next =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + (size_t(y) * stride + size_t(x)) * 4));
                high = _mm_max_epu8(high, next);
                low = _mm_min_epu8(low, next);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(largest + x), high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(smallest + x), low);
        }
#endif
        for (; x < outputsSectorTiles; ++x) {
            uint8_t r = 0, a = 255;
            for (int y = 0; y < zoom; ++y) {
                const uint8_t* p = top + (size_t(y) * stride + size_t(x)) * 4;
                r = std::max(r, p[0]);
                a = std::min(a, p[3]);
            }
            largest[x] = r;
            smallest[x] = uint32_t(a) << 24;
        }
        uint8_t* out = pixels + (size_t(offset + by / zoom) * stride + size_t(outputsSectorTiles)) * 4;
        for (int bx = 0; bx < outputsSectorTiles; bx += zoom, out += 4) {
            uint8_t largestR = 0;
            uint8_t smallestA = 255;
            for (int x = bx; x < bx + zoom; ++x) {
                largestR = std::max(largestR, uint8_t(largest[x] & 0xff));
                smallestA = std::min(smallestA, uint8_t(smallest[x] >> 24));
            }
            out[0] = largestR;
            out[1] = 0;
            out[2] = 0;
            out[3] = smallestA;
        }
    }
}

void WorldGeneration::buildSectorMipLevels(sf::Image& image, int zoom) {
    const sf::Vector2u size = image.getSize();
    std::vector<uint8_t> pixels(image.getPixelsPtr(), image.getPixelsPtr() + size_t(size.x) * size.y * 4);
    buildSectorMipLevels(pixels.data(), size.x, zoom);
    image.create(size.x, size.y, pixels.data());
}

void WorldGeneration::buildSectorImage(int sx, int sy, std::vector<uint8_t>& pixels, int& villages,
                                       int& temples) const {
    static_assert(sizeof(sf::Color) == 4, "a world pixel is copied as its four RGBA bytes");
    constexpr size_t kRowBytes = size_t(kSectorImageWidth) * 4;
    pixels.resize(kRowBytes * kSectorImageHeight);
    villages = 0;
    temples = 0;
    for (int ly = 0; ly < outputsSectorTiles; ++ly) {
        const sf::Color* tiles = &world[size_t(sy * outputsSectorTiles + ly) * width + size_t(sx) * outputsSectorTiles];
        uint8_t* row = pixels.data() + size_t(ly) * kRowBytes;
        std::memcpy(row, tiles, size_t(outputsSectorTiles) * 4);
        for (int lx = 0; lx < outputsSectorTiles; ++lx) {
            const sf::Color p = tiles[lx];
            if (p.g >= 254) ++villages;
            else if (p.g >= 240 && p.b == 0) ++temples; // guardian eyes carry B 128 + d
        }
        // Right of the tiles is water until the zoomed-out copies are drawn there.
        for (int x = outputsSectorTiles; x < kSectorImageWidth; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            p[0] = kWaterColor.r;
            p[1] = kWaterColor.g;
            p[2] = kWaterColor.b;
            p[3] = kWaterColor.a;
        }
    }
    buildSectorMipLevels(pixels.data(), kSectorImageWidth, 2);
    buildSectorMipLevels(pixels.data(), kSectorImageWidth, 4);
    buildSectorMipLevels(pixels.data(), kSectorImageWidth, 8);
}

bool WorldGeneration::writeSectorImages() {
    if (stopRequested()) return false;
    const int sectorsX = width / outputsSectorTiles;
    const int sectorsY = height / outputsSectorTiles;
    const size_t count = size_t(sectorsX) * size_t(sectorsY);
    // Each sector's counts in its own slot, summed in order afterwards: the same totals
    // whichever worker took which sector.
    std::vector<int> villageCounts(count, 0), templeCounts(count, 0);
    std::atomic<bool> failed{false};
    onEveryCore(count, [&](size_t s) {
        // After the first failure or a stop nothing more is written.
        if (failed.load(std::memory_order_relaxed) || stopRequested()) return;
        const int sx = int(s) % sectorsX;
        const int sy = int(s) / sectorsX;
        std::vector<uint8_t> pixels;
        buildSectorImage(sx, sy, pixels, villageCounts[s], templeCounts[s]);
        char name[32];
        std::snprintf(name, sizeof name, "m_%d_%d.png", sx, sy);
        std::string png;
        const bool encoded = encodePngRgba(pixels.data(), kSectorImageWidth, kSectorImageHeight, png);
        if (!encoded || !outputsWrite(scratchFolder, name, png.data(), png.size()))
            failed.store(true, std::memory_order_relaxed);
    });
    if (failed.load() || stopRequested()) return false;

    int villages = 0;
    int temples = 0;
    for (size_t s = 0; s < count; ++s) {
        villages += villageCounts[s];
        temples += templeCounts[s];
    }
    std::printf("Checks:\n");
    std::printf("\tvillages: %d\n", villages);
    std::printf("\ttemples:  %d\n", temples);
    arguments.numberOfTemples = uint16_t(temples);
    arguments.numberOfVillages = uint16_t(villages);
    std::printf("\nTiles discovered: %d\n", tilesDiscovered);
    return true;
}

} // namespace game
