// Seasons in town: the calendar, the season's work in town and the rats in the water.
#include <cstdlib>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/text/CheckedFormat.h"
#include "gui/windows/Window.h"
#include "map/MapHost.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "script/ScriptHost.h"
#include "towns/Town.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

constexpr int kFreshWater = 24;
constexpr int kTravelReady = 2;
constexpr float kTravelReadyDelay = 0.16f;

} // namespace

void Town::passSeason() {
    if (!game) return;
    if (++game->season > 3) {
        game->season = 0;
        ++game->year;
    }
    game->turn = 0;
    game->setPalette(game->season);
    if (game->luaHandler) game->luaHandler->dispatchSeasonChanged(game->season, game->year);
}

void Town::onSeasonPassed() {
    const bool shipCompleted = advanceConstruction();
    updateSchedule();
    rollHires();
    // With a ship completed the rats wait for its window to close.
    if (!shipCompleted) ratsEvent();
    if (updateTravelButton() == kTravelReady && game && game->mapNotices())
        game->mapNotices()->showInfoMessage(translate("travel_ready"), kTravelReadyDelay);
    if (game && game->party) game->party->payWages();
}

void Town::ratsEvent() {
    if (--ratsCountdown != 0) return;
    ratsCountdown = int16_t(2 + std::rand() % 2);
    const int draw = std::rand();
    if (draw % 30 > 7) return;

    Inventory* water = inTown() ? &supplies[townIndex] : nullptr;
    double amount = water ? water->countItemOfTypeAndParam(kFreshWater, 0) : 0.0;
    if (amount < 1.0) {
        water = nullptr;
        amount = 0.0;
        if (game && game->party) {
            for (Ship* vessel : game->party->vessels) {
                const double held = vessel ? vessel->inventory.countItemOfTypeAndParam(kFreshWater, 0) : 0.0;
                if (held > 0.0) {
                    water = &vessel->inventory;
                    amount = held;
                    break;
                }
            }
        }
    }
    if (!water) return;
    std::string message;
    if (amount > 50.0) {
        const int lost = 60 + 10 * (std::rand() % 5);
        message = formatTranslated("format_rats_in_water_1", "d", lost);
        water->removeAmount(kFreshWater, lost);
    } else {
        const int lost = int(amount);
        message = formatTranslated("format_rats_in_water_2", "d", lost);
        water->removeAmount(kFreshWater, lost);
    }
    if (!game || !game->mapNotices()) return;
    if (gui::Window* box = game->mapNotices()->showMessageBox(translate("title_rats_event"), message, 0))
        box->setY((int(game->windows()->getScreenSize().y) - box->height) / 2, true);
}

} // namespace game
