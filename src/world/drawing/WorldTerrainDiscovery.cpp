// Villages, temples and spice plants that come into sight while the surface is drawn.
#include <cstdio>
#include <string>

#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/persistence/VarStore.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int kStatVillagesDiscovered = 0;       // int16 counters of the statistics
constexpr int kStatTemplesDiscovered = 1;
constexpr int32_t kTipSpicesShown = 2;           // tip flag: the spice plant message was shown
constexpr uint16_t kSpicePlantParameter = 1;     // first yield's parameter on a spice plant
constexpr float kSpicesMessageDelay = 0.16f;

// What tells the player about one kind of sight.
struct SightDiscovery {
    int statistic;
    const char* textKey;
    int revealRadius;
    const char* name; // for the diagnostic line
};

constexpr SightDiscovery kVillageDiscovery = {kStatVillagesDiscovered, "new_village_discovered", 1, "village"};
constexpr SightDiscovery kTempleDiscovery = {kStatTemplesDiscovered, "new_temple_discovered", 2, "temple"};

// Marks the sight found (saved with its tile), counts it, announces it and lets the selected
// member look around it.
void announceSight(WorldHosts& game, SMapTile& tile, MapObject& sight, const SightDiscovery& what) {
    sight.stateWords[stateword::kSightState] |= SIGHT_DISCOVERED;
    tile.extraFlags |= TILE_EXTRA_CHANGED;
    game.records().countDiscovery(what.statistic);
    std::printf("Discovered a %s at tile (%d, %d)\n", what.name, int(tile.x), int(tile.y));
    if (game.mapNotices()) {
        SoundSlot* jingle =
            game.sounds() ? game.sounds()->getSound(SOUND_VILLAGE_DISCOVERED, SOUND_BANK_EFFECTS) : nullptr;
        game.mapNotices()->showNotification(translate(what.textKey), jingle, 0);
    }
    if (game.mapController()) {
        Player* selected = game.mapParty() ? game.mapParty()->getSelectedPlayer() : nullptr;
        game.mapController()->revealAround(32 * int(tile.x), 32 * int(tile.y), what.revealRadius, selected);
    }
}

bool spicePlantFound(WorldHosts& game, const SMapTile& tile) {
    if (!(tile.features & FEATURE_SPICES) || game.hints().hintShown(kTipSpicesShown)) return false;
    Player* member = game.mapParty() ? game.mapParty()->getSelectedPlayer() : nullptr;
    if (!member || !member->params) return false;
    if (!game.variables() || !game.variables()->getBool("q_spicerun_accepted")) return false;
    if (member->params->vesselID != -1 || member->params->campID != -1) return false;
    return tile.yields[0].parameter == kSpicePlantParameter;
}

} // namespace

void WorldInstance::discoveryPass() {
    if (!game || (!game->situation().exploring() && !game->situation().inTutorial())) return;
    // By position: a look around a new sight must not leave this loop on a stale iterator.
    for (size_t i = 0; i < visibleTiles.size(); ++i) {
        SMapTile* tile = visibleTiles[i];
        if (!(tile->flags & TILE_EXPLORED) || (tile->flags & TILE_HIDDEN)) continue;
        if (MapObject* sight = tile->objects[LAYER_SURFACE];
            sight && !(sight->stateWords[stateword::kSightState] & SIGHT_DISCOVERED)) {
            if (sight->kind == OBJECT_VILLAGE)
                announceSight(*game, *tile, *sight, kVillageDiscovery);
            else if (sight->kind == OBJECT_TEMPLE)
                announceSight(*game, *tile, *sight, kTempleDiscovery);
        }
        if (spicePlantFound(*game, *tile)) {
            game->hints().markHintShown(kTipSpicesShown);
            if (game->mapNotices()) game->mapNotices()->showInfoMessage(translate("spices_found_msg"), kSpicesMessageDelay);
        }
    }
}

} // namespace game
