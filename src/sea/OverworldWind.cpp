// The wind field of the sailing map and the clouds that drift with it. The field is 32 x 32
// cells of 128 tiles, each with a direction drawn from the game's wind seed and turned by 90
// degrees per season; the fleet sails by the weighted mean of the nine cells around the lead
// ship.
#include <cmath>
#include <cstdlib>

#include "core/random/Sfmt19937.h"
#include "sea/Overworld.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// World units along one side of a cell: 128 tiles of 4 units each.
constexpr int kCellUnits = 512;
// Draws at or above this bound are redrawn, so that dividing by kDirectionStep is uniform.
constexpr uint32_t kDirectionBound = 4294967040u; // 360 x 11930464
// Dividing an accepted draw by this gives a whole degree from 0 to 359, since the bound is exactly
// 360 times the step.
constexpr uint32_t kDirectionStep = 11930464u;
// Tiles squared beyond which a cell gives no wind (204.8 tiles).
constexpr float kWindReach2 = 41943.04f;
constexpr double kRadiansToDegrees = 57.29577957855229;
constexpr float kWindRadians = 3.14159265358979323846f / 180.0f;

// Rounds down rather than toward zero: -1 / 512 gives cell -1, where plain division would give 0
// and merge the two cells on either side of the origin.
int floorDiv(int value, int divisor) {
    int q = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
    return q;
}

// The remainder of a negative index is negative in C++, so it is lifted back into range: -1
// becomes 31, and 32 becomes 0.
int wrapCell(int index) {
    index %= Overworld::kWindCells;
    return index < 0 ? index + Overworld::kWindCells : index;
}

} // namespace

// The same seed and season give the same field. Cells take their draws column by column, so
// changing the loop order or adding a draw would change the wind of every existing seed.
void Overworld::generateWind() {
    Sfmt19937 random(seed);
    const int season = host ? int(host->situation().currentSeason()) : 0;
    for (int c = 0; c < kWindCells; ++c)
        for (int r = 0; r < kWindCells; ++r) {
            auto affector = std::make_unique<SWindAffector>();
            affector->x = kCellUnits * c + kCellUnits / 2;
            affector->y = kCellUnits * r + kCellUnits / 2;
            affector->strength = 1.0f;
            uint32_t value = random.next();
            while (value >= kDirectionBound) value = random.next();
            // May pass 360: season 3 with a draw of 359 gives 629. That does no harm, as
            // computeWindAt takes only its sine and cosine.
            affector->direction = float(90 * season + int(value / kDirectionStep));
            windAffectors[size_t(c * kWindCells + r)] = std::move(affector);
        }
}

// Adds the cells' directions as vectors, because averaging the angles would turn 350 and 10
// degrees into 180. Before generateWind has run, the old target direction stays.
void Overworld::computeWindAt(int x, int y) {
    if (!windAffectors[0]) return;
    const int cx = floorDiv(x, kCellUnits), cy = floorDiv(y, kCellUnits);
    float sinSum = 0.0f, cosSum = 0.0f;
    for (int column = cx - 1; column <= cx + 1; ++column)
        for (int row = cy - 1; row <= cy + 1; ++row) {
            const SWindAffector* affector = windAffectors[size_t(wrapCell(column) * kWindCells + wrapCell(row))].get();
            if (!affector) continue;
            // Brings world units down to whole tiles, the measure of kWindReach2; 64 bits keep the
            // squares from overflowing.
            const int64_t dx = std::llabs(int64_t(affector->x) - x) / 4;
            const int64_t dy = std::llabs(int64_t(affector->y) - y) / 4;
            const double d2 = double(dx * dx + dy * dy);
            if (d2 > double(kWindReach2)) continue;
            // Falls from 1 at the cell's centre to 0 at the reach: 128 tiles away it is 1 - 16384
            // / 41943.04, about 0.61.
            const float weight = 1.0f - float(d2) / kWindReach2;
            const float theta = affector->direction * kWindRadians;
            sinSum += weight * std::sin(theta);
            cosSum += weight * std::cos(theta);
        }
    // The cosine sum goes in as the first argument, so the result is 90 degrees minus the mean
    // cell angle: cells all at 0 give 90, cells all at 90 give 0.
    targetWindDirection = float(std::atan2(double(cosSum), double(sinSum)) * kRadiansToDegrees);
}

void Overworld::updateWind() {
    const SShipRepresentation* lead = leadShip();
    if (!lead) return;
    computeWindAt(int(lead->x), int(lead->y));
}

void Overworld::spawnClouds() {
    const int n = 4 + std::rand() % 4;
    // Taken before the loop, so the first cloud of an empty sky doesn't push the rest of its batch
    // out to the far ring.
    const bool any = !clouds.empty();
    for (int i = 0; i < n; ++i) {
        const int distance = any ? 350 + std::rand() % 60 : std::rand() % 280;
        const float angle = float(std::rand() % 360) * kWindRadians;
        const float x = viewCentre.x + std::sin(angle) * float(distance);
        const float y = viewCentre.y + std::cos(angle) * float(distance);
        // A crowded spot is given up without another try, so fewer than n clouds may appear.
        if (isCloudNear(x, y)) continue;
        OverworldCloud cloud;
        cloud.x = x;
        cloud.y = y;
        cloud.height = 60 + std::rand() % 40;
        cloud.variant = uint8_t(std::rand() % 5);
        cloud.age = 0.0f;
        clouds.push_back(cloud);
    }
    cloudSpawnTile = {int(viewCentre.x / 4.0f), int(viewCentre.y / 4.0f)};
}

bool Overworld::isCloudNear(float x, float y) const {
    for (auto it = clouds.rbegin(); it != clouds.rend(); ++it)
        if (std::fabs(it->x - x) < 50.0f || std::fabs(it->y - y) < 50.0f) return true;
    return false;
}

void Overworld::moveClouds(float dt) {
    const float phi = targetWindDirection * kWindRadians;
    // Walks from the back, so that erasing cloud k moves only clouds already handled.
    for (size_t k = clouds.size(); k-- > 0;) {
        OverworldCloud& cloud = clouds[k];
        // Higher clouds drift more slowly: 15 units a second at height 60, 7.2 at height 99.
        const float f = 15.0f - float(cloud.height - 60) * 0.2f;
        cloud.x += std::sin(phi) * f * dt;
        cloud.y -= std::cos(phi) * f * dt;
        cloud.age += dt;
        // New clouds can start up to 409 units out, beyond the 400 at which they are dropped; the
        // age gives them time to drift in.
        if (cloud.age > 10.0f) {
            const int ix = int(cloud.x - viewCentre.x), iy = int(cloud.y - viewCentre.y);
            if (std::sqrt(double(ix) * ix + double(iy) * iy) > 400.0) clouds.erase(clouds.begin() + long(k));
        }
    }
}

void Overworld::shiftClouds(float dx, float dy) {
    for (OverworldCloud& cloud : clouds) {
        cloud.x += dx;
        cloud.y += dy;
    }
}

} // namespace game
