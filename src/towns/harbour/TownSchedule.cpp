// The harbour's departure schedule: the season step that makes departures, the window that
// lists them with their price, booking, the trip's start and the town screen's travel button.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/CheckedFormat.h"
#include "gui/controls/Button.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/party/Party.h"
#include "towns/Town.h"
#include "towns/harbour/TownHarbourParts.h"
#include "towns/harbour/Travel.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"

namespace game {

using namespace harbour;

namespace {

// Keeps a town's list of departures and carries one of them from the schedule window to the trip
// screen. The season step ages and refills the list, and redrawing the window copies it into the
// table, so row n stands for departures[n]. The booked flag is the shared state: the table redraw
// and the booking step set it, while the cost check, the travel button and the trip's start read
// it. Much of the code looks the window up by name and does nothing to it when it is not open.
constexpr uint32_t kTravelTipFlag = 0x800;
constexpr int kTravelButtonId = GUI_ID_TOWN_TRAVEL;
constexpr int kTravelButtonImage = 52;  // data/town/travel_button.png
constexpr int kSailOutButtonImage = 15; // data/town/sailout_button.png
constexpr int kEmptyButtonImage = 134;  // data/gui/emptybutton.png
constexpr double kCargoUnitWeight = 50.0;

// Gives 0 to n - 1, so n must be above zero.
int r(int n) { return std::rand() % n; }

// Null when the window is not open or holds no table of that name, so callers must check the
// result.
gui::Table* scheduleTable(TownHost* host) {
    gui::Widget* window = openWindow(host, "scheduleWnd");
    return dynamic_cast<gui::Table*>(child(window, "scheduleTable", true));
}

int tableRows(const gui::Table* table) {
    const gui::List* column = table ? table->getColumn(0) : nullptr;
    return column && column->getDataSource() ? column->getDataSource()->countItems() : 0;
}

} // namespace

bool Town::hasDepartureTo(int town) const {
    for (const SDeparture& d : departures)
        if (d.destination == town) return true;
    return false;
}

// Relies on at most one departure being booked; with several, the first in the list would win.
SDeparture* Town::getSelectedDeparture() {
    for (SDeparture& d : departures)
        if (d.booked) return &d;
    return nullptr;
}

// Cargo is charged per started unit of 50. Four members at 25 with a weight of 120 and a cargo
// fare of 6 pay 100 + 3 * 6 = 118. Without a party, or outside a town, that part of the cost is
// zero.
double Town::tripCost(const SDeparture& d) const {
    const double members = host && model->mapParty() ? double(model->mapParty()->members.size()) : 0.0;
    const double weight = inTown() ? supplies[townIndex].getTotalWeight() : 0.0;
    return members * d.farePerMember + std::ceil(weight / kCargoUnitWeight) * d.cargoFare;
}

void Town::updateSchedule() {
    // Departures at zero have had their season and are dropped; the rest move one season closer.
    // Going backwards lets erase shift only entries already visited.
    for (size_t i = departures.size(); i-- > 0;) {
        if (departures[i].seasonsUntilDeparture == 0) departures.erase(departures.begin() + long(i));
        else --departures[i].seasonsUntilDeparture;
    }
    // This town gets a fresh departure to town 0 at every step. It starts at zero seasons, so the
    // next step removes it before adding another.
    if (townIndex == 2) {
        SDeparture d;
        d.destination = 0;
        d.seasonsUntilDeparture = 0;
        d.farePerMember = 20 + r(16);
        d.cargoFare = 5 + r(11);
        departures.push_back(d);
    } else if (departures.empty() || r(3) == 1) {
        static const std::vector<int> kNone;
        static const std::vector<int> kFromTown0 = {2};
        static const std::vector<int> kFromTown1 = {2, 0};
        const std::vector<int>& candidates = townIndex == 0 ? kFromTown0 : townIndex == 1 ? kFromTown1 : kNone;
        for (int candidate : candidates) {
            // A destination already on the list is skipped, so these towns never offer the same
            // one twice. The next roll lets three out of five through.
            if (hasDepartureTo(candidate)) continue;
            if (r(5) > 2) continue;
            SDeparture d;
            d.destination = uint8_t(candidate);
            // r(10) / 5 is 0 or 1, so the ship leaves in one or two seasons.
            d.seasonsUntilDeparture = uint8_t(r(10) / 5 + 1);
            d.farePerMember = 20 + r(16);
            d.cargoFare = 3 + r(13);
            departures.push_back(d);
        }
    }
    updateScheduleTable();
}

void Town::updateScheduleTable() {
    gui::Widget* window = openWindow(host, "scheduleWnd");
    gui::Table* table = scheduleTable(host);
    // Returning here leaves the booked flags untouched, so a season step with the window closed
    // keeps the booking.
    if (!window || !table) return;
    gui::Widget* costs = child(window, "tblCont");
    gui::Widget* none = child(window, "noTrvlCont");
    if (departures.empty()) {
        table->setSelectedRow(-1);
        show(costs, false);
        show(none, true);
        return;
    }
    show(costs, true);
    show(none, false);
    table->removeAllRows();
    for (SDeparture& d : departures) {
        // Every flag is cleared while the rows are rebuilt, then only the selected row's departure
        // gets it back, which keeps the booking unique.
        d.booked = 0;
        table->addItem(0, translate(TownKeys[d.destination < kTownCount ? d.destination : 0]), 0);
        std::string when;
        if (d.seasonsUntilDeparture == 0) when = translate("this_season");
        else if (d.seasonsUntilDeparture == 1) when = translate("next_season");
        else when = formatTranslated("format_departure_several_seasons", "d", int(d.seasonsUntilDeparture));
        table->addItem(1, when, 0);
    }
    const int count = int(departures.size());
    // The list may have shrunk since the row was picked. With row 2 selected and one departure
    // left, the selection falls back to row 0, which keeps the index below in range.
    if (table->getSelectedRow() < 0 || table->getSelectedRow() >= count) table->setSelectedRow(0);
    std::printf("scheduleTable->getSelectedRow() = %d\n", table->getSelectedRow());
    std::printf("scheduleItems.size() = %d\n", count);
    SDeparture& chosen = departures[size_t(table->getSelectedRow())];
    chosen.booked = 1;

    // The same formula as tripCost, split so that fare and cargo show separately; a change to one
    // must be made in both.
    const double members = host && model->mapParty() ? double(model->mapParty()->members.size()) : 0.0;
    const double weight = inTown() ? supplies[townIndex].getTotalWeight() : 0.0;
    const std::string gold = translate("price_suffix_gold_lc");
    if (auto* party = dynamic_cast<gui::Text*>(child(costs, "costParty")))
        party->setText(formatChecked("%d %s", "", "ds", int(members * chosen.farePerMember), gold.c_str()), 0);
    if (auto* cargo = dynamic_cast<gui::Text*>(child(costs, "costCargo")))
        cargo->setText(formatChecked("%d %s", "", "ds", int(std::ceil(weight / kCargoUnitWeight) * chosen.cargoFare),
                                     gold.c_str()),
                       0);
}

void Town::toggleDepartureBooking() {
    if (!host || !model->mapParty()) return;
    if (model->mapParty()->hasCharteredShip(nullptr)) {
        info(host, "skip_travel_party_has_chartered_ships");
        return;
    }
    if (!model->mapParty()->vessels.empty()) {
        info(host, "skip_travel_party_has_owned_ships");
        return;
    }
    gui::Table* table = scheduleTable(host);
    const int row = table ? table->getSelectedRow() : -1;
    // The row must exist both in the departure list and in the table, since it is used as an index
    // into departures.
    if (row < 0 || row >= int(departures.size()) || row >= tableRows(table)) return;
    SDeparture& d = departures[size_t(row)];
    if (d.booked) {
        for (SDeparture& each : departures) each.booked = 0;
    } else {
        for (SDeparture& each : departures) each.booked = 0;
        d.booked = 1;
        // The tip is shown once, and only for a ship leaving this season, the case in which the
        // travel button becomes active.
        if (d.seasonsUntilDeparture == 0 && !model->hints().hintShown(kTravelTipFlag)) {
            model->hints().markHintShown(kTravelTipFlag);
            info(host, "travel_tip");
        }
    }
    updateTravelButton();
    updateScheduleTable();
}

bool Town::checkTravelCost() {
    const SDeparture* d = getSelectedDeparture();
    if (!d || !host || !model->mapParty()) return false;
    if (model->mapParty()->hasCharteredShip(nullptr)) {
        info(host, "skip_travel_party_has_chartered_ships");
        return false;
    }
    // A treasure exactly equal to the cost is enough. Nothing is deducted here.
    if (tripCost(*d) > model->mapParty()->treasure) {
        info(host, "not_enough_gold_for_travel");
        return false;
    }
    return true;
}

void Town::prepareTravel(int destination, int departure, double cost) {
    if (!host || !host->tripScreen()) return;
    Travel& travel = *host->tripScreen();
    travel.setDestinationId(destination);
    // The cast turns a negative destination into a large number, so a single comparison catches
    // both ends and falls back to the first town's name.
    travel.setDestinationName(translate(TownKeys[unsigned(destination) < unsigned(kTownCount) ? destination : 0]));
    travel.setDepartureId(departure);
    travel.setTravelCost(cost);
}

void Town::startTownTravel() {
    closeTownWindows();
    if (!checkTravelCost()) return;
    // Cannot be null here, because checkTravelCost has already failed when nothing is booked. The
    // trip data is filled in before the transition starts.
    const SDeparture* d = getSelectedDeparture();
    prepareTravel(d->destination, townIndex, tripCost(*d));
    if (host && host->screenFlow()) host->screenFlow()->doScreenTransition(1, 0.0f, hash("transBeginTravelToTown"), 0.5f, 0.5f);
}

// A booked ship leaving this season comes before the party's own vessels. The two codes differ:
// travel stores 1 in userInts[0] and returns 2, sailing out stores 2 and returns 1. userInts[1] is
// written only for travel.
int Town::updateTravelButton() {
    gui::Widget* root = stateRoot(host);
    auto* button = dynamic_cast<gui::Button*>(root ? root->getWidgetWithID(kTravelButtonId, true) : nullptr);
    if (!button) return 0;
    for (const SDeparture& d : departures) {
        if (!d.booked || d.seasonsUntilDeparture != 0) continue;
        button->setIsEnabled(true);
        button->userInts[0] = 1;
        button->userInts[1] = d.destination;
        button->setImage(townSprite(host, kTravelButtonImage));
        return 2;
    }
    if (host && model->mapParty() && !model->mapParty()->vessels.empty()) {
        button->setIsEnabled(true);
        button->userInts[0] = 2;
        button->setImage(townSprite(host, kSailOutButtonImage));
        return 1;
    }
    button->setIsEnabled(false);
    button->userInts[0] = 0;
    button->setImage(guiSprite(host, kEmptyButtonImage));
    return 0;
}

void Town::showScheduleAndCharterWindow() {
    if (!host || !host->windows()) return;
    gui::Window* window = host->windows()->loadInterface("harbour_schedule");
    if (!window) return;
    const int s = scaleFactor();
    // The button is centred, 90 units wide, and starts 13 above the bottom edge with a height of
    // 18, so it hangs 5 units over it.
    window->addWidget(host->windows()->createButton(translate("close_button"),
                                              sf::IntRect(window->width / 2 - 45 * s, window->height - 13 * s, 90 * s, 18 * s),
                                              hash("closeScheduleWnd"), 3));
    host->windows()->addBinding(BINDING_CLOSE, window, hash("closeScheduleWnd"));
    // Fills the table only now, because it needs the loaded window.
    updateScheduleTable();
}

} // namespace game
