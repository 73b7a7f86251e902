// The sailing panel's supply gauges with their labels, and the texts the overworld supplies to
// the HUD's texts that name it as their source (heading, compass point, distance, cargo, crew,
// date). The food and water gauges follow the lead vessel every frame; crew health and morale
// are fixed.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/text/CheckedFormat.h"
#include "gui/text/Text.h"
#include "gui/controls/ValueBar.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "sea/Overworld.h"
#include "ui/WindowKit.h"

namespace game {

namespace {

constexpr int kGaugeLabelFont = 5;
// Unscaled: the upper pair clear of the letters of the labels at 38 (at scale 1 a bar at 46
// touches them), the lower pair under the labels at 54, inside the gauges' frame.
constexpr int kUpperGaugeY = 48, kLowerGaugeY = 63;
constexpr int kGaugeFoodCategory = 0x40;
constexpr int kGaugeDrinkCategory = 0x80;

// The ids of the HUD texts the overworld fills.
enum OverworldTextId {
    OVERWORLD_TEXT_HEADING = 67,
    OVERWORLD_TEXT_COMPASS = 68,
    OVERWORLD_TEXT_DISTANCE = 69,
    OVERWORLD_TEXT_CARGO = 70,
    OVERWORLD_TEXT_ABOARD = 71,
    OVERWORLD_TEXT_DATE = 98,
};

const char* const kCompassKeys[8] = {
    "cardinal_north_short", "ordinal_north_east_short", "cardinal_east_short", "ordinal_south_east_short",
    "cardinal_south_short", "ordinal_south_west_short", "cardinal_west_short", "ordinal_north_west_short",
};

void setGaugeLimited(gui::ValueBar* bar, double value) {
    bar->currentValue = std::max(std::min(value, bar->maxValue), bar->minValue);
}

// Adds or subtracts 360 until the angle lies in [0, 360]; the steps are taken at once, so a
// huge heading costs no loop.
double headingIntoCircle(double angle) {
    if (!std::isfinite(angle)) return 0.0;
    if (angle < 0.0) angle += 360.0 * std::ceil(-angle / 360.0);
    if (angle > 360.0) angle -= 360.0 * std::ceil((angle - 360.0) / 360.0);
    return angle;
}

std::string overworldHeadingText(double heading) {
    const double shown = headingIntoCircle(heading + 3.0);
    const int degrees = int(shown);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, degrees < 10 ? "00%d" : degrees < 100 ? "0%d" : "%d", degrees);
    return buffer;
}

const char* overworldCompassKey(double heading) {
    int sector = int((headingIntoCircle(heading) + 22.5) / 45.0);
    if (sector >= 8) sector = 0;
    return kCompassKeys[sector];
}

} // namespace

void Overworld::buildSupplyGauges(gui::Widget* root, int screenWidth) {
    WindowKit* windows = host ? host->windows() : nullptr;
    if (!windows || !root) return;
    const int s = std::max(1, scaleFactor()), C = screenWidth / 2;

    struct Label {
        const char* text;
        int x, y, align;
    };
    const Label labels[4] = {
        {"Food", C - 140 * s, 38 * s, gui::TEXT_ALIGN_LEFT},
        {"Crew health", C - 140 * s, 54 * s, gui::TEXT_ALIGN_LEFT},
        {"Water", C + 112 * s, 38 * s, gui::TEXT_ALIGN_RIGHT},
        {"Morale", C + 112 * s, 54 * s, gui::TEXT_ALIGN_RIGHT},
    };
    for (const Label& label : labels) {
        gui::Text* text = windows->createStyledText(0, 0, sf::IntRect(label.x, label.y, 30 * s, 12 * s), label.text, -1, 0);
        if (!text) continue;
        text->setFont(kGaugeLabelFont);
        text->hAlign = label.align;
        root->addWidget(text);
    }

    struct Gauge {
        gui::WidgetRef<gui::ValueBar>* member;
        int x, y;
        double initial;
        int colour;
    };
    // Each bar stands under its own label: the upper pair under "Food" and "Water", the lower
    // pair under "Crew health" and "Morale".
    const Gauge gauges[4] = {
        {&foodGauge, C - 142 * s, kUpperGaugeY * s, 65.0, 1},
        {&waterGauge, C, kUpperGaugeY * s, 45.0, 2},
        {&crewHealthGauge, C - 142 * s, kLowerGaugeY * s, 90.0, 1},
        {&moraleGauge, C, kLowerGaugeY * s, 85.0, 2},
    };
    for (const Gauge& gauge : gauges) {
        gui::ValueBar* bar = windows->createValueBar(gauge.x, gauge.y, 143 * s);
        *gauge.member = bar;
        if (!bar) continue;
        bar->maxValue = 100.0;
        setGaugeLimited(bar, gauge.initial);
        bar->colorIndex = uint16_t(gauge.colour);
        bar->drawFrame = false;
        root->addWidget(bar);
    }
}

void Overworld::updateSupplyGauges() {
    Ship* vessel = leadVessel();
    // A type outside the table (never set up, or a saved value) has no capacities to show.
    if (!vessel || vessel->vesselType < 0 || size_t(vessel->vesselType) >= VESSEL_TYPE_COUNT) return;
    const SVesselType& type = VesselTypes[size_t(vessel->vesselType)];
    if (waterGauge) {
        waterGauge->maxValue = type.drinkCapacity;
        setGaugeLimited(waterGauge, vessel->inventory.countItemsWithCategory(kGaugeDrinkCategory));
    }
    if (foodGauge) {
        foodGauge->maxValue = type.foodCapacity;
        setGaugeLimited(foodGauge, vessel->inventory.countItemsWithCategory(kGaugeFoodCategory));
    }
}

void Overworld::updateText(gui::Text* text) {
    if (!text) return;
    const SShipRepresentation* lead = leadShip();
    Ship* vessel = leadVessel();
    char buffer[256];
    switch (text->getID()) {
    case OVERWORLD_TEXT_HEADING:
        if (lead) text->setText(overworldHeadingText(lead->heading), 0);
        break;
    case OVERWORLD_TEXT_COMPASS:
        if (lead) text->setText(translate(overworldCompassKey(lead->heading)), 0);
        break;
    case OVERWORLD_TEXT_DISTANCE:
        if (vessel) {
            std::snprintf(buffer, sizeof buffer, "%.1f", double(vessel->state.sailed));
            text->setText(buffer, 0);
        }
        break;
    case OVERWORLD_TEXT_CARGO:
        if (vessel) {
            const double weight = vessel->inventory.getTotalWeight();
            const int whole = std::isfinite(weight) ? int(std::clamp(weight, -2.0e9, 2.0e9)) : 0;
            text->setText(formatTranslated("format_fleet_cargo", "d", whole), 0);
        }
        break;
    case OVERWORLD_TEXT_ABOARD:
        if (vessel && host && host->mapParty()) {
            std::snprintf(buffer, sizeof buffer, "%d", host->mapParty()->countAboard(vessel));
            text->setText(buffer, 0);
        }
        break;
    case OVERWORLD_TEXT_DATE:
        if (host) {
            const char* seasonKey = host->situation().currentSeason() < SEASON_COUNT ? SeasonKeys[host->situation().currentSeason()] : "";
            const std::string season = translate(seasonKey);
            std::snprintf(buffer, sizeof buffer, "%s, t. %d, %d", season.c_str(), int(host->situation().currentTurn() + 1), int(host->currentYear()));
            text->setText(buffer, 0);
        }
        break;
    default:
        break;
    }
}

} // namespace game
