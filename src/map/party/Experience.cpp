/*
 * Adds earned experience to a party member and derives the bounds of each level from one closed
 * formula. A gain goes into the member's parameters first and is then compared with the end of its
 * current level. The level is not raised here: passing the end only queues a level-up with the map
 * controller.
 */
#include "map/party/Experience.h"

#include <cmath>

#include "core/Helpers.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/MapHost.h"

namespace game {

void addExperience(Player* member, double amount, double factor) {
    if (!member) return;
    MapHosts* game = contextHosts();
    if (game && game->situation().inTutorial()) return;
    SPlayerParameters* params = member->params;
    // A level below 1 only comes from a damaged save; ln would make the gain -inf or NaN.
    const double level = params->level < 1 ? 1.0 : static_cast<double>(params->level);
    const double gain = amount + std::log(level) * factor * amount;
    double upper = HUGE_VAL;
    getLevelXpBounds(member, nullptr, &upper);
    params->xp += gain;
    if (params->xp >= upper) {
        if (MapController* controller = game ? game->mapController() : nullptr) controller->queueLevelUp(member);
    }
    if (MapNotices* notices = game ? game->mapNotices() : nullptr) notices->updateExperienceBar(member);
}

int32_t xpForLevel(int level) {
    if (level <= 0) return 0;
    const double n = level;
    const double xp = n * (std::log(n) * (1.333 * n + 60.0) + 100.0);
    // The cap comes before the cast, since converting a double beyond the int32_t range is
    // undefined.
    if (!(xp < 2147483647.0)) return 2147483640;
    const auto whole = static_cast<int32_t>(xp);
    // Level 2 works out at 286.87, is cut to 286 and ends as 280.
    return whole - whole % 10;
}

void getLevelXpBounds(Player* member, double* lower, double* upper) {
    if (!member || !member->params) return;
    const int level = member->params->level;
    if (lower) *lower = xpForLevel(level - 1);
    if (upper) *upper = xpForLevel(level);
}

} // namespace game
