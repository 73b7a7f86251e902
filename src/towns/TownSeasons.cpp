// Seasons in town: the calendar, the season's work in town and the rats in the water.
#include <cstdlib>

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

// Moves the town from one season to the next and runs the work a new season brings. passSeason
// sets the host's calendar, recolours the town and then tells the scripts. onSeasonPassed works in
// a fixed order: construction, schedule, hires, rats, travel button, wages. The rats take fresh
// water from the town's stock, or failing that from the first vessel that holds some.
constexpr int kFreshWater = 24;
constexpr int kTravelReady = 2;
constexpr float kTravelReadyDelay = 0.16f;

} // namespace

void Town::passSeason() {
    if (!host) return;
    int season = model->situation().currentSeason();
    int32_t year = host->currentYear();
    // Seasons run from 0 to 3: season 3 of year 10 is followed by season 0 of year 11.
    if (++season > 3) {
        season = 0;
        ++year;
    }
    host->setCalendar(uint8_t(season), year, 0);
    model->setPalette(season);
    if (host->scripts()) host->scripts()->dispatchSeasonChanged(season, year);
}

void Town::onSeasonPassed() {
    const bool shipCompleted = advanceConstruction();
    updateSchedule();
    rollHires();
    // With a ship completed the rats wait for its window to close.
    if (!shipCompleted) ratsEvent();
    // The button's update stands first in the condition, so it runs even when no notice can be
    // shown.
    if (updateTravelButton() == kTravelReady && host && model->mapNotices())
        model->mapNotices()->showInfoMessage(translate("travel_ready"), kTravelReadyDelay);
    if (host && model->mapParty()) model->mapParty()->payWages();
}

void Town::ratsEvent() {
    if (--ratsCountdown != 0) return;
    // A countdown of 2 skips one call and acts on the second. It restarts at 2 or 3 before the
    // draw, so a spared season still costs a full wait.
    ratsCountdown = int16_t(2 + std::rand() % 2);
    const int draw = std::rand();
    // Remainders 0 to 7 of 30 let the rats in, about 8 draws in 30.
    if (draw % 30 > 7) return;

    Inventory* water = inTown() ? &supplies[townIndex] : nullptr;
    double amount = water ? water->countItemOfTypeAndParam(kFreshWater, 0) : 0.0;
    if (amount < 1.0) {
        water = nullptr;
        amount = 0.0;
        if (host && model->mapParty()) {
            for (Ship* vessel : model->mapParty()->vessels) {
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
    if (!host || !model->mapNotices()) return;
    if (gui::Window* box = model->mapNotices()->showMessageBox(translate("title_rats_event"), message, 0))
        box->setY((int(host->windows()->getScreenSize().y) - box->height) / 2, true);
}

} // namespace game
