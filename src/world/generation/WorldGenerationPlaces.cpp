// Placements of the world generator: the towns and the ground that starts discovered (or the
// start area of a scripted world), then the animals, the villages, the temples with their
// guardian eyes, and the discovery points.
#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <cstdio>

#include "core/random/Sfmt19937.h"
#include "core/random/ThreadRandom.h"
#include "world/generation/WorldGeneration.h"

namespace game {

namespace {

// A missing or unreadable source image pastes nothing.
sf::Image placesLoadImage(const std::string& path) {
    sf::Image image;
    if (!image.loadFromFile(path)) image = sf::Image();
    return image;
}

// An unbiased integer in 0 ... 4: the one 32-bit value that would favour 0 is drawn again.
int placesStep(Sfmt19937& random) {
    constexpr uint32_t kBucket = 0xFFFFFFFFu / 5u; // 858993459; 5 buckets end at 0xFFFFFFFF
    uint32_t value = random.next();
    while (value >= 5u * kBucket) value = random.next();
    return int(value / kBucket);
}

bool placesWithin(const TilePoint* begin, const TilePoint* end, int x, int y, int64_t squaredDistance) {
    for (const TilePoint* p = begin; p != end; ++p) {
        const int64_t dx = int64_t(p->x) - x;
        const int64_t dy = int64_t(p->y) - y;
        if (dx * dx + dy * dy <= squaredDistance) return true;
    }
    return false;
}

bool placesWithin(const std::vector<TilePoint>& points, int x, int y, int64_t squaredDistance) {
    return placesWithin(points.data(), points.data() + points.size(), x, y, squaredDistance);
}

} // namespace

void WorldGeneration::pasteTownMap() {
    if (stopRequested()) return;
    const sf::Image map = placesLoadImage(resourceFolder + "data/map/world/townsmap.png");
    const int w = int(map.getSize().x);
    const int h = int(map.getSize().y);
    const int top = int(height) - 1 - h; // the map's last row lands one row above the bottom
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            const sf::Color c = map.getPixel(unsigned(tx), unsigned(ty));
            if (c.a == 0) continue;
            const int x = tx;
            const int y = top + ty;
            // A world smaller than the map gets only the part that fits: nothing off the world
            // is counted as discovered or taken for a town.
            if (x >= int(width) || y < 0 || y >= int(height)) continue;
            if (c.a > 128) ++tilesDiscovered;
            if (c.r == 0) {
                setWorldPixel(x, y, sf::Color(0, 0, 0, c.a));
                continue;
            }
            const uint8_t tree = coinFlip() ? uint8_t(threadRand() % 16 + 1) : 0;
            setWorldPixel(x, y, sf::Color(4, tree, 0, c.a));
            if (c.r >= 253 && c.g == 0 && c.b == 0) {
                const int town = 255 - c.r;
                townX[town] = uint16_t(x);
                townY[town] = uint16_t(y);
                ++numberOfTowns;
            }
        }
}

void WorldGeneration::pasteStartArea() {
    if (stopRequested()) return;
    const sf::Image area = placesLoadImage(resourceFolder + "data/map/world/quickgame_startarea.png");
    const int w = int(area.getSize().x);
    const int h = int(area.getSize().y);
    const int left = int(width) / 2 - w / 2;
    const int top = int(height) - h; // centred at the bottom: its last row is the world's last
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (area.getPixel(unsigned(x), unsigned(y)).r == 255) setWorldPixel(left + x, top + y, kWaterColor);
}

void WorldGeneration::populateAnimals() {
    if (stopRequested()) return;
    const int n = int(width) * int(height);
    const int r1 = threadRand();
    const int r2 = threadRand();

    const int b = n / 390;
    const int bearSpread = int(0.15 * b);
    const int bearModulus = 2 * bearSpread > 0 ? 2 * bearSpread : 1;
    const int bears = int(b + (r1 % bearModulus) - 0.15 * b);

    const int w = n / 320;
    const int wolfSpread = int(0.14 * w);
    const int wolfModulus = 2 * wolfSpread > 0 ? 2 * wolfSpread : 1;
    const int wolves = int(w + (r2 % wolfModulus) - 0.16 * w);

    std::printf("Animal populations:\n\tBears:\t%d\n\tWolves:\t%d\n", bears, wolves);

    const struct {
        int count;
        uint8_t code;
    } kinds[] = {{bears, 200}, {wolves, 201}};
    for (const auto& kind : kinds)
        for (int i = 0; i < kind.count && !stopRequested(); ++i) {
            int x = 0, y = 0;
            // No free land now means none for the rest of this kind either.
            if (!randomLandTile(0, x, y)) break;
            sf::Color p = getWorldPixel(x, y);
            p.g = kind.code;
            setWorldPixel(x, y, p);
        }
}

void WorldGeneration::populateVillages() {
    if (stopRequested()) return;
    std::printf("populateVillages () ... ");
    for (int i = 0; i < int(arguments.numberOfVillages) && !stopRequested(); ++i) {
        int x = 0, y = 0;
        if (!randomLandTile(1, x, y)) break;
        sf::Color p = getWorldPixel(x, y);
        p.g = i < 700 ? 255 : 254; // the first 700 are of type 1
        setWorldPixel(x, y, p);
        settlementSites.push_back({x, y});
    }
    std::printf("done!\n");
}

bool WorldGeneration::isNearSettlement(int x, int y) const { return placesWithin(settlementSites, x, y, 900); }

bool WorldGeneration::isNearDiscoveryPoint(int x, int y) const { return placesWithin(discoveryPoints, x, y, 11025); }

bool WorldGeneration::canPlaceTemple(int x, int y) const {
    if (isNearSettlement(x, y)) return false;
    if (isWaterNear(x, y, 6)) return false;
    const int cls = (int(getWorldPixel(x, y).r) - 4) / 4; // water -1, class 1 gives 0
    if (hasClassNear(x, y, cls - 1, 1) || hasClassNear(x, y, cls + 1, 1)) return false;
    for (int ty = y - 1; ty <= y + 1; ++ty)
        for (int tx = x - 1; tx <= x + 1; ++tx) {
            if (tx < 0 || ty < 0 || tx >= int(width) || ty >= int(height)) continue;
            if (getWorldPixel(tx, ty).g >= 240) return false; // temple, guardian eye or village
        }
    return true;
}

void WorldGeneration::populateTemples() {
    if (stopRequested()) return;
    std::printf("populateTemples (%d) ... ", int(arguments.numberOfTemples));
    constexpr int kTests = 301;
    auto clearFeature = [this](int x, int y) {
        if (x < 0 || y < 0 || x >= int(width) || y >= int(height)) return;
        sf::Color p = getWorldPixel(x, y);
        p.g = 0;
        setWorldPixel(x, y, p);
    };
    int created = 0;
    bool landLeft = true;
    for (int temple = 0; temple < int(arguments.numberOfTemples) && landLeft && !stopRequested(); ++temple) {
        int x = 0, y = 0;
        if (!randomLandTile(24, x, y)) break;
        bool found = false;
        for (int failures = 0; failures < kTests;) {
            if (canPlaceTemple(x, y)) {
                found = true;
                break;
            }
            ++failures;
            // The candidate after the last failed test is drawn but never tested.
            if (!randomLandTile(24, x, y)) {
                landLeft = false;
                break;
            }
        }
        if (!found) continue;

        sf::Color p = getWorldPixel(x, y);
        p.g = uint8_t(240 + threadRand() % 2);
        p.b = 0;
        setWorldPixel(x, y, p);
        clearFeature(x - 1, y);
        clearFeature(x + 1, y);
        if (threadRand() % 4 != 2) clearFeature(x - 1, y + 1);
        clearFeature(x, y + 1);
        if (threadRand() % 4 != 0) clearFeature(x + 1, y + 1);
        settlementSites.push_back({x, y});

        // Four guardian eyes, south, north, east and west, 17 to 23 tiles out; one on water
        // raises land of class 1 under it.
        for (int i = 0; i < 4; ++i) {
            const int d = threadRand() % 7 + 17;
            const int ex = i == 2 ? x + d : i == 3 ? x - d : x;
            const int ey = i == 0 ? y + d : i == 1 ? y - d : y;
            if (ex < 0 || ey < 0 || ex >= int(width) || ey >= int(height)) continue;
            sf::Color eye = getWorldPixel(ex, ey);
            if (eye.r == 0) eye.r = 4;
            eye.g = 240;
            eye.b = uint8_t(128 + i);
            setWorldPixel(ex, ey, eye);
        }
        ++created;
    }
    std::printf("done! (actualTemplesCreated = %d)\n", created);
}

void WorldGeneration::createDiscoveryPoints() {
    if (stopRequested()) return;
    std::printf("createDiscoveryPoints() ... ");
    Sfmt19937 random(timeSeed());
    discoveryPoints.clear();
    // The points come in row order, so those more than 105 rows up can no longer be near:
    // only the points from `firstNear` on are asked.
    size_t firstNear = 0;
    for (int y = 0; y < int(height); y += 3 + placesStep(random)) {
        if (stopRequested()) return;
        while (firstNear < discoveryPoints.size() && discoveryPoints[firstNear].y < y - 105) ++firstNear;
        for (int x = 0; x < int(width); x += 3 + placesStep(random)) {
            // The tests read the world only: the cheapest goes first.
            if (getWorldPixel(x, y).r == 0) continue;
            const TilePoint* points = discoveryPoints.data();
            if (!placesWithin(points + firstNear, points + discoveryPoints.size(), x, y, 11025) &&
                isWaterNear(x, y, 10))
                discoveryPoints.push_back({x, y});
        }
    }
    std::printf("done!\n");
}

} // namespace game
