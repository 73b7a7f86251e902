// The town's data outside the save: construction, the static tables of the three towns and the
// start of a new game.
#include "towns/Town.h"

#include <cstdlib>

namespace game {

const TownPicture kTownPictures[kTownCount] = {
    {"data/town/background2.png", 960, 640},
    {"data/town/background3.png", 960, 640},
    {"data/town/background.png", 960, 540},
};

// Where the camera centres for each location. The harbour is also where it starts on arrival;
// town 1 has no store and looks at the picture's corner.
const TownPoint kTownHarbourViews[kTownCount] = {{686, 323}, {693, 353}, {150, 300}};
const TownPoint kTownTavernViews[kTownCount] = {{270, 412}, {118, 578}, {262, 409}};
const TownPoint kTownStoreViews[kTownCount] = {{913, 320}, {0, 0}, {790, 465}};

const float kTownEffectPositions[kTownCount][kTownEffectPoints][2] = {
    {{63, 444}, {302, 532}, {624, 466}, {814, 232}},
    {{127, 558}, {754, 462}, {238, 374}, {64, 465}},
    {{275, 380}, {82, 454}, {819, 356}, {896, 419}},
};

namespace {

// The locations each town starts a game with.
constexpr uint32_t kStartLocations[kTownCount] = {3, 11, 7};

} // namespace

Town::Town(Game* owner) {
    game = owner;
    tableName = "Town";
    // The saved values start from the record's defaults: no characters for hire and no rats
    // countdown, so a game that never started in town 2 inherits nothing undefined.
}

Town::~Town() = default;

void Town::resetForNewGame() {
    shownTips = 0;
    hireCount = 0;
    hireCursor = 0;
    ratsCountdown = int16_t(1 + std::rand() % 2);
    for (int t = 0; t < kTownCount; ++t) {
        unlockedLocations[t] = kStartLocations[t];
        supplies[t].clear();
    }
    docksVesselIndex = 0;
    // The schedule of the last game leads nowhere in this one.
    departures.clear();
}

bool Town::isLocationAvailable(uint32_t mask) const {
    return inTown() && (unlockedLocations[townIndex] & mask) != 0;
}

} // namespace game
