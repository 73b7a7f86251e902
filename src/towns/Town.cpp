// The town's data outside the save: construction, the static tables of the three towns and the
// start of a new game.
#include "towns/Town.h"

#include <cstdio>
#include <cstdlib>

#include "core/media/SpriteManager.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"

namespace game {

SpriteRecord* townSprite(TownHost* host, int index, int group) {
    return host && host->townModel().sprites() ? host->townModel().sprites()->getSprite(index, group) : nullptr;
}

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

Town::Town(TownHost* host) : host(host), model(host ? &host->townModel() : nullptr) {
    tableName = "Town";
    // The saved values start from the record's defaults: no characters for hire and no rats
    // countdown, so a game that never started in town 2 inherits nothing undefined.
}

Town::~Town() {
    for (std::vector<ParticleEmitter*>& list : townEffects) ParticleSystem::freePointerList(list);
}

void Town::resetForNewGame() {
    shownTips = 0;
    hireCount = 0;
    hireCursor = 0;
    ratsCountdown = int16_t(1 + std::rand() % 2);
    for (int t = 0; t < kTownCount; ++t) {
        unlockedLocations[t] = kTownStartLocations[t];
        supplies[t].clear();
    }
    docksVesselIndex = 0;
    // The schedule of the last game leads nowhere in this one.
    departures.clear();
    setInitialStoreStock();
}

void Town::unlockLocation(uint32_t mask) {
    if (!inTown()) {
        std::printf("Town: no location %u to unlock between towns\n", mask);
        return;
    }
    if (unlockedLocations[townIndex] & mask) return;
    unlockedLocations[townIndex] |= mask;
    showLocationUnlockedWindow(mask);
}

namespace {

// The current town's share (0 between towns), then each vessel's cargo in list order.
template <class Count>
int countSupplies(const Town& town, Count count) {
    int total = town.inTown() ? int(count(town.supplies[town.townIndex])) : 0;
    const Party* party = town.model ? town.model->mapParty() : nullptr;
    if (!party) return total;
    for (const Ship* vessel : party->vessels)
        if (vessel) total = int(count(vessel->inventory) + double(total));
    return total;
}

} // namespace

int Town::countSupplyTypeTotal(int32_t itemCode) const {
    return countSupplies(*this, [itemCode](const Inventory& inventory) { return inventory.countItemOfType(itemCode); });
}

int Town::countSupplyCategoryTotal(int categoryMask) const {
    return countSupplies(*this,
                         [categoryMask](const Inventory& inventory) { return inventory.countItemsWithCategory(categoryMask); });
}

bool Town::isLocationAvailable(uint32_t mask) const {
    return inTown() && (unlockedLocations[townIndex] & mask) != 0;
}

} // namespace game
