#include "map/Experience.h"

#include <cmath>

#include "app/Game.h"
#include "app/core/GameStateId.h"
#include "app/core/Helpers.h"
#include "exploration/Logic.h"
#include "map/Player.h"
#include "ui/GUI.h"

namespace game {

void addExperience(Player* member, double amount, double factor) {
    if (!member) return;
    Game* game = contextGame();
    if (game && game->state == STATE_TUTORIAL) return;
    SPlayerParameters* params = member->params;
    // A level below 1 only comes from a damaged save; ln would make the gain -inf or NaN.
    const double level = params->level < 1 ? 1.0 : static_cast<double>(params->level);
    const double gain = amount + std::log(level) * factor * amount;
    double upper = HUGE_VAL;
    getLevelXpBounds(member, nullptr, &upper);
    params->xp += gain;
    if (params->xp >= upper) {
        if (Logic* logic = contextLogic()) logic->queueLevelUp(member);
    }
    if (GUI* gui = contextGUI()) gui->updateExperienceBar(member);
}

} // namespace game
