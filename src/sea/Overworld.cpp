// Sailing the overworld: entering the sea, one frame of sailing, turns at sea, the season at
// sea, landing and calling at a town.
#include "sea/Overworld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/persistence/VarStore.h"
#include "core/text/CheckedFormat.h"
#include "gui/text/Text.h"
#include "gui/windows/Window.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "ui/HudView.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/Weather.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Top speeds by the sail level of the first vessel: down the wind and on the reach.
constexpr float kTailwindSpeed[3] = {21.0f, 26.0f, 32.0f};
constexpr float kReachSpeed[3] = {36.5f, 41.5f, 49.6f};
constexpr float kAccelerate = 13.0f;
constexpr float kSlowToTarget = 0.9f;
constexpr float kNoWindLoss = 5.0f;
constexpr float kBrakeLoss = 10.0f;
constexpr float kDriftLoss = 0.92f;
constexpr float kBlockedLoss = 36.0f;
// Units per second are speed x 0.92; the log counts speed x 0.328 knots.
constexpr float kUnitsPerSpeed = 0.92f;
constexpr float kKnots = 0.328f;
constexpr float kCreakDistance = 180.0f;
constexpr float kCloudRespawnSeconds = 5.0f;
constexpr float kCloudRespawnTiles = 16.0f;
constexpr float kFoodPerCrew = 0.78f;
constexpr float kDrinkPerCrew = 0.84f;
constexpr int kFoodCategory = 0x40;
constexpr int kDrinkCategory = 0x80;
constexpr int kSpices = 1;
constexpr int kSailTipFlag = 0x100;
constexpr float kSailTipDelay = 1.25f;
constexpr float kNoticeDelay = 0.16f;
// Towns the town screen knows; a save may list more.
constexpr int kReachableTowns = 3;
// The facing a ship lands with, by compass sector (north first, clockwise).
constexpr int32_t kLandingFacing[8] = {FACING_UP,   FACING_UP_RIGHT,  FACING_RIGHT, FACING_DOWN_RIGHT,
                                       FACING_DOWN, FACING_DOWN_LEFT, FACING_LEFT,  FACING_UP_LEFT};

// The nearest of the eight compass sectors of a heading: 0 north ... 7 north-west.
int compassSector(float heading) {
    int s = int((normalizeAngle(heading) + 22.5f) / 45.0f);
    return s >= 8 ? 0 : s;
}

// The heading a vessel's facing on the local map points to.
float headingOfFacing(int32_t facing) {
    switch (facing) {
    case FACING_DOWN: return 180.0f;
    case FACING_UP: return 0.0f;
    case FACING_RIGHT: return 90.0f;
    case FACING_LEFT: return 270.0f;
    case FACING_UP_RIGHT: return 45.0f;
    case FACING_UP_LEFT: return 315.0f;
    case FACING_DOWN_RIGHT: return 135.0f;
    case FACING_DOWN_LEFT: return 225.0f;
    default: return 0.0f;
    }
}

} // namespace

Overworld::Overworld(SeaHost* owner) {
    host = owner;
    tableName = "Overworld";
    clearGrid();
}

void Overworld::clear(bool withPanel) {
    ships.clear();
    clouds.clear();
    for (auto& affector : windAffectors) affector.reset();
    calledTown = -1;
    if (!withPanel) return;
    // The GUI drops the panel's widgets with the roots.
    panelBuilt = false;
    speedText = speedUnitText = vesselNameText = seasonText = nullptr;
    landButton = mapButton = journalButton = nullptr;
    foodGauge = waterGauge = crewHealthGauge = moraleGauge = nullptr;
}

lua_State* Overworld::scriptState() const { return host ? host->currentScriptState() : nullptr; }

void Overworld::clearGrid() { std::memset(reservedGrid, 0, sizeof reservedGrid); }

void Overworld::setViewTile(int tileX, int tileY) {
    savedView.x = std::max(0, tileX - visibleTiles.x / 2);
    savedView.y = std::max(0, tileY - visibleTiles.y / 2);
}

Ship* Overworld::vesselOf(const SShipRepresentation& ship) const {
    Party* party = host ? host->mapParty() : nullptr;
    if (!party || ship.vessel < 0 || ship.vessel >= int(party->vessels.size())) return nullptr;
    return party->vessels[size_t(ship.vessel)];
}

Ship* Overworld::leadVessel() const {
    const SShipRepresentation* lead = leadShip();
    return lead ? vesselOf(*lead) : nullptr;
}

int Overworld::leadVesselSailLevel() const {
    const Ship* vessel = leadVessel();
    if (!vessel) return 0;
    const int level = vessel->stateWords[stateword::kShipSails];
    return level >= 0 && level <= 2 ? level : 0;
}

// --- Entering the sea.

void Overworld::enter(int kind, int townIndex) {
    const int scale = std::max(1, scaleFactor());
    if (const Viewport* viewport = host ? host->mapViewport() : nullptr)
        visibleTiles = {viewport->view.width / (4 * scale) + 1, viewport->view.height / (4 * scale) + 1};
    generateWind();

    WorldInstance* world = host ? host->worldInstance() : nullptr;
    if (kind == OVERWORLD_ENTER_FROM_TOWN) {
        const int towns = world ? std::min<int>(world->numberOfTowns, 8) : 0;
        if (townIndex < 0 || townIndex >= towns) {
            std::printf("Overworld: no town %d to sail out of\n", townIndex);
            kind = OVERWORLD_ENTER_LOADED;
        } else {
            ships.clear();
            clouds.clear();
            int tx = world->townX[townIndex], ty = world->townY[townIndex];
            float heading = 87.0f;
            if (townIndex == 0 || townIndex == 2) {
                tx += 1;
            } else if (townIndex == 1) {
                tx -= 6;
                heading = 267.0f;
            }
            // A vessel still in the yard stays in the harbour.
            Party* party = host->mapParty();
            const std::vector<int> seagoing = party ? party->seagoingVessels() : std::vector<int>{};
            for (int j : seagoing) {
                SShipRepresentation ship;
                ship.x = float(4 * tx + 13);
                ship.y = float(4 * ty + 2);
                ship.heading = heading;
                ship.vessel = j;
                ships.push_back(ship);
            }
            if (!ships.empty()) {
                centreViewOn(ships.front());
                updateWind();
                streamSectors();
                spawnClouds();
            }
            if (!host->hints().hintShown(kSailTipFlag)) {
                host->hints().markHintShown(kSailTipFlag);
                if (WindowKit* windows = host->windows()) {
                    host->mapNotices()->showInfoMessage(translate("sailing_tip_1"), kSailTipDelay);
                    if (windows->waitingInfoWindow()) windows->waitingInfoWindow()->id = hash("sail1");
                }
            }
        }
    }
    if (kind == OVERWORLD_ENTER_FROM_MAP && host && host->mapParty()) {
        // The k-th ship stands for the k-th vessel that can put to sea.
        Party* party = host->mapParty();
        const std::vector<int> seagoing = party->seagoingVessels();
        for (size_t k = 0; k < seagoing.size(); ++k) {
            if (k >= ships.size()) {
                SShipRepresentation ship;
                ship.vessel = int32_t(seagoing[k]);
                ships.push_back(ship);
            }
            const Ship* vessel = party->vessels[size_t(seagoing[k])];
            ships[k].x = vessel->x / 32.0f * 4.0f;
            ships[k].y = vessel->y / 32.0f * 4.0f;
            ships[k].heading = headingOfFacing(vessel->facing);
        }
    }
    if ((kind == OVERWORLD_ENTER_FROM_MAP || kind == OVERWORLD_ENTER_LOADED) && !ships.empty()) {
        centreViewOn(ships.front());
        updateWind();
        streamSectors();
        spawnClouds();
    }
    // What the grid held belongs to the place (or the world) left behind.
    if (kind == OVERWORLD_ENTER_HUD_REBUILT) panelBuilt = false;
    else forgetGrid();
    buildSailingPanel();
}

void Overworld::centreViewOn(const SShipRepresentation& ship) {
    const int ix = int(ship.x), iy = int(ship.y);
    if (host) host->centreWorldMapOn(ix / 4, iy / 4);
    viewCentre = {float(ix), float(iy)};
    const int scale = std::max(1, scaleFactor());
    const int screenWidth = host && host->windows() ? int(host->windows()->getScreenSize().x) : 0;
    const int viewHeight = host && host->mapViewport() ? host->mapViewport()->view.height : 0;
    // The ship stands where the porthole's middle is; where the porthole is raised off the
    // screen's foot, the view rises with it.
    const int raised = (viewHeight / 2 + 24 * scale - portholeMiddleY(viewHeight, scale)) / scale;
    viewOrigin = {float(ix - (screenWidth / scale) / 2), float(iy - (viewHeight / scale / 2 + 13 * scale - raised))};
}

// --- One frame.

void Overworld::updateShipSpeed(SShipRepresentation& ship, float dt, int sailLevel) const {
    if (ship.sail) {
        const float a = normalizeAngle(ship.heading - windDirection);
        float tail = 0.0f, reach = 0.0f;
        if (a <= 30.0f) tail = 1.0f - a / 30.0f;
        else if (a >= 330.0f && a <= 360.0f) tail = 1.0f - (360.0f - a) / 30.0f;
        if (std::fabs(218.0f - a) <= 20.0f) reach = 1.0f - std::fabs(218.0f - a) / 20.0f;
        else if (std::fabs(142.0f - a) <= 20.0f) reach = 1.0f - std::fabs(142.0f - a) / 20.0f;
        float target = 0.0f;
        if (tail > 0.0f) target = tail * kTailwindSpeed[sailLevel];
        else if (reach > 0.0f) target = reach * kReachSpeed[sailLevel];
        if (target > 0.0f) {
            if (ship.speed <= target) ship.speed = std::min(target, ship.speed + kAccelerate * dt);
            else ship.speed = std::max(target, ship.speed - kSlowToTarget * dt);
        } else {
            ship.speed = std::max(0.0f, ship.speed - kNoWindLoss * dt);
        }
    } else {
        ship.speed = std::max(0.0f, ship.speed - (ship.brake ? kBrakeLoss : kDriftLoss) * dt);
    }
}

void Overworld::onUpdate(float dt) {
    if (seasonTransitionRunning || (host && host->journalOpen())) {
        // Frozen: nothing sails, but the land streaming in round the view is still read.
        if (!binocularsMode) surveyWaters();
        return;
    }
    handleSteeringKeys(dt);
    if (SoundManager* sounds = host ? host->sounds() : nullptr) sounds->updateAmbience(dt, host->situation().currentSeason(), host->hostState());
    if (binocularsMode) return;

    const float step = std::fabs(normalizeAngle(windDirection) - normalizeAngle(targetWindDirection)) * 0.84f * dt;
    turnTowards(windDirection, targetWindDirection, step);

    const int sailLevel = leadVesselSailLevel();
    for (SShipRepresentation& ship : ships) updateShipSpeed(ship, dt, sailLevel);

    WorldInstance* world = host ? host->worldInstance() : nullptr;
    const int worldW = world ? int(world->width) : 0, worldH = world ? int(world->height) : 0;
    bool moved = false, tileChanged = false;
    sf::Vector2i reached{0, 0};
    for (size_t i = 0; i < ships.size(); ++i) {
        SShipRepresentation& ship = ships[i];
        if (!(ship.speed > 0.0f)) continue;
        moved = true;
        const float course = float(45 * compassSector(ship.heading)) * kDegrees;
        const float nx = ship.x + std::sin(course) * ship.speed * kUnitsPerSpeed * dt;
        const float ny = ship.y - std::cos(course) * ship.speed * kUnitsPerSpeed * dt;
        if (Ship* vessel = vesselOf(ship)) vessel->state.sailed += ship.speed * kKnots * 0.625f * dt * 0.036f;

        const int ox = int(ship.x / 4.0f), oy = int(ship.y / 4.0f);
        const int ntx = int(nx / 4.0f), nty = int(ny / 4.0f);
        // A ship that lies on land (an older save, or a shore the local map let it sail to) may
        // sail off it: otherwise it could never leave.
        const bool aground = isKnownLand(ox, oy);
        if ((ntx == ox && nty == oy) || aground) {
            ship.x = nx;
            ship.y = ny;
        } else {
            // Each axis is tested beside the old tile; where both move on, the diagonal tile
            // they reach together is tested too, or a ship would slip through a corner of land.
            // Land costs way; a tile not known yet only holds her while its sector loads.
            const bool xFree = !isBlocked(ntx, oy);
            const bool diagonalBlocked = xFree && ntx != ox && isBlocked(ntx, nty);
            const bool yFree = !isBlocked(ox, nty) && !diagonalBlocked;
            if (xFree) ship.x = nx;
            else if (isKnownLand(ntx, oy)) ship.speed = std::max(0.0f, ship.speed - kBlockedLoss * dt);
            if (yFree) ship.y = ny;
            else if (diagonalBlocked ? isKnownLand(ntx, nty) : isKnownLand(ox, nty))
                ship.speed = std::max(0.0f, ship.speed - kBlockedLoss * dt);
        }
        centreViewOn(ship);

        if (worldW <= 0 || worldH <= 0) continue;
        const float w4 = float(4 * worldW), h4 = float(4 * worldH);
        float shiftX = 0.0f, shiftY = 0.0f;
        if (ship.x >= w4) shiftX = -w4;
        else if (ship.x < 0.0f) shiftX = w4;
        if (ship.y >= h4) shiftY = -h4;
        else if (ship.y < 0.0f) shiftY = h4;
        if (shiftX != 0.0f || shiftY != 0.0f) {
            ship.x += shiftX;
            ship.y += shiftY;
            shiftClouds(shiftX, shiftY);
        }

        const int tx = int(ship.x / 4.0f), ty = int(ship.y / 4.0f);
        if (!edgeTurned && turnAtEdge(ship.heading, tx, ty, worldW, worldH)) {
            edgeTurned = true;
            showEdgeBox();
            continue;
        }
        edgeTurned = false;
        if (tx != ox || ty != oy) {
            world->revealArea(tx, ty, 26 + std::rand() % 5, false);
            reached = {tx, ty};
            tileChanged = true;
        }
        if (i == 0) creakMeter += dt * ship.speed;
    }

    if (moved) {
        turnClock += dt;
        if (turnClock >= kTurnSeconds) {
            consumeSupplies();
            turnClock = 0.0f;
        }
    }
    if (tileChanged) {
        updateWind();
        streamSectors();
        const float dx = float(reached.x - cloudSpawnTile.x), dy = float(reached.y - cloudSpawnTile.y);
        if (std::sqrt(dx * dx + dy * dy) >= kCloudRespawnTiles) {
            spawnClouds();
            cloudClock = 0.0f;
        }
    } else {
        cloudClock += dt;
        if (cloudClock >= kCloudRespawnSeconds) {
            cloudClock = 0.0f;
            spawnClouds();
        }
    }
    logLeadShip(dt);
    if (creakMeter >= kCreakDistance) {
        creakMeter = 0.0f;
        const int sound = 25 + std::rand() % 3;
        if (SoundManager* sounds = host ? host->sounds() : nullptr) sounds->playSound(sound, SOUND_BANK_EFFECTS);
    }
    if (const SShipRepresentation* lead = leadShip()) {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f", double(lead->speed * kKnots));
        if (speedText) speedText->setText(figure, 0);
        if (const Ship* vessel = leadVessel(); vesselNameText && vessel) vesselNameText->setText(vessel->state.name, 0);
        if (seasonText && host) {
            const uint8_t seasonNumber = host->situation().currentSeason();
            const char* seasonKey = seasonNumber < SEASON_COUNT ? SeasonKeys[seasonNumber] : "";
            const std::string season = translate(seasonKey);
            seasonText->setText(formatTranslated("format_season_turn", "sdd", season.c_str(), int(host->situation().currentTurn() + 1),
                                                 int(host->currentYear())),
                                0);
        }
    }
    moveClouds(dt);
    updateSupplyGauges();
    GameState::onUpdate(dt);
    // The next frame's ships collide with the waters round the view this frame ends at.
    surveyWaters();
}

bool Overworld::turnAtEdge(float& heading, int tx, int ty, int worldW, int worldH) {
    // The compass course a ship sails leads into an edge when it has a step toward it. A ship
    // on the edge row or column that already sails along it or away is left alone: turned
    // again, a ship on the first or last row would be flipped back into the edge.
    const int sector = compassSector(heading);
    const bool north = sector == 7 || sector <= 1, south = sector >= 3 && sector <= 5;
    const bool east = sector >= 1 && sector <= 3, west = sector >= 5;
    if (ty >= worldH - 1 && south) heading = 180.0f - normalizeAngle(heading);
    else if (ty <= 0 && north) heading = 180.0f - normalizeAngle(heading);
    else if (tx >= worldW - 1 && east) heading = normalizeAngle(heading) + 90.0f;
    else if (tx <= 0 && west) heading = normalizeAngle(heading) + 270.0f;
    else return false;
    return true;
}

void Overworld::showEdgeBox() {
    WindowKit* windows = host ? host->windows() : nullptr;
    gui::Widget* global = windows ? windows->getRootWidget(GUI_ROOT_GLOBAL) : nullptr;
    if (!global) return;
    // One box at a time: a second edge reached while it is open adds none.
    for (const gui::Widget* child : global->children)
        if (child && child->tag == kEdgeBoxTag && !child->pendingRemoval) return;
    if (gui::Window* box = host->mapNotices()->showMessageBox(translate("disaster_adverted_title"), translate("disaster_adverted_msg"), 0))
        box->tag = kEdgeBoxTag;
}

void Overworld::dropSailingTips() {
    WindowKit* windows = host ? host->windows() : nullptr;
    gui::Widget* global = windows ? windows->getRootWidget(GUI_ROOT_GLOBAL) : nullptr;
    if (!global) return;
    for (gui::Widget* child : global->children) {
        if (!child || (child->id != hash("sail1") && child->id != hash("sail2") && child->id != hash("sail3"))) continue;
        // A tip still waiting for its delay would show itself wherever the game is by then.
        if (child == windows->waitingInfoWindow()) windows->forgetWaitingInfoWindow();
        windows->scheduleForDeletion(child);
    }
}

bool Overworld::closeEdgeBox() {
    WindowKit* windows = host ? host->windows() : nullptr;
    gui::Widget* global = windows ? windows->getRootWidget(GUI_ROOT_GLOBAL) : nullptr;
    if (!global) return false;
    for (gui::Widget* child : global->children)
        if (child && child->tag == kEdgeBoxTag && !child->pendingRemoval) {
            windows->scheduleForDeletion(child);
            return true;
        }
    return false;
}

void Overworld::logLeadShip(float dt) {
    const SShipRepresentation* lead = leadShip();
    positionLogClock += dt;
    if (!lead || positionLogClock < kPositionLogSeconds) return;
    positionLogClock = 0.0f;
    const float now[4] = {lead->x, lead->y, lead->heading, lead->speed};
    if (std::equal(now, now + 4, lastLoggedLead)) return;
    std::copy(now, now + 4, lastLoggedLead);
    std::printf("Sea: lead ship at (%.1f, %.1f), tile (%d, %d), heading %.1f, speed %.1f, wind %.1f\n", double(lead->x),
                double(lead->y), int(lead->x / 4.0f), int(lead->y / 4.0f), double(normalizeAngle(lead->heading)),
                double(lead->speed), double(normalizeAngle(windDirection)));
}

// --- Turns and seasons at sea.

void Overworld::consumeSupplies() {
    if (!host) return;
    host->passTurn();
    Party* party = host->mapParty();
    for (SShipRepresentation& ship : ships) {
        Ship* vessel = vesselOf(ship);
        if (!vessel || !party) continue;
        const int crew = party->countAboard(vessel);
        const double foodNeed = crew * double(kFoodPerCrew);
        const double drinkNeed = crew * double(kDrinkPerCrew);
        Inventory& cargo = vessel->inventory;
        std::vector<InventoryItem*> food = cargo.getItemsWithCategory(kFoodCategory, 0);
        std::erase_if(food, [](const InventoryItem* item) { return item->type == ITEM_TYPE_HERBS && item->param1 == kSpices; });
        std::vector<InventoryItem*> emptied;
        if (!food.empty()) {
            const double share = foodNeed / double(food.size());
            // The list runs from the last item to the first.
            for (InventoryItem* item : food) {
                item->param3 = float(item->usableAmount() - std::min(share, item->usableAmount()));
                if (item->param3 <= 0.0f) emptied.push_back(item);
            }
        }
        std::vector<InventoryItem*> drink = cargo.getItemsWithCategory(kDrinkCategory, 0);
        if (!drink.empty()) {
            InventoryItem* item = drink[size_t(std::rand()) % drink.size()];
            item->param3 = float(item->usableAmount() - std::min(drinkNeed, item->usableAmount()));
            // An item of both categories may have run out as food already.
            if (item->param3 <= 0.0f && std::find(emptied.begin(), emptied.end(), item) == emptied.end())
                emptied.push_back(item);
        }
        for (InventoryItem* item : emptied)
            if (cargo.removeItem(item) >= 0) delete item;
    }
    if (host->situation().currentTurn() >= kTurnsPerSeason && !seasonTransitionRunning) {
        seasonTransitionRunning = true;
        if (host->screenFlow())
            host->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_SEASON_CHANGE, 0.5f, 0.5f);
    }
}

void Overworld::passSeasonAtSea() {
    seasonTransitionRunning = false;
    if (!host) return;
    host->stepSeason();
    // Winter stops the fleet and lowers its sails.
    if (host->situation().currentSeason() == kSeasonWinter)
        for (SShipRepresentation& ship : ships) {
            ship.speed = 0.0f;
            ship.sail = 0;
        }
    if (Weather* weather = host->weatherSystem()) weather->restart();
    host->announceSeason();
}

// --- Towns, landing.

int Overworld::findTownInReach() const {
    WorldInstance* world = host ? host->worldInstance() : nullptr;
    const SShipRepresentation* lead = leadShip();
    if (!world || !lead || world->generationArguments.scripted) return -1;
    const int lx = int(lead->x / 4.0f), ly = int(lead->y / 4.0f);
    const int towns = std::min<int>(world->numberOfTowns, kReachableTowns);
    for (int i = 0; i < towns; ++i) {
        const double dx = double(world->townX[i]) - lx, dy = double(world->townY[i]) - ly;
        if (std::sqrt(dx * dx + dy * dy) <= double(kTownReach)) return i;
    }
    return -1;
}

void Overworld::onLandButton() {
    if (!host || !host->windows()) return;
    if (!leadShip()) {
        std::printf("Overworld: no ship to land or call at a town with\n");
        return;
    }
    // The fleet sails on while the screen dissolves: the town is the one in reach now.
    const int town = findTownInReach();
    if (town >= 0) {
        calledTown = town;
        host->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_BACK_TO_TOWN, 0.5f, 0.5f);
        return;
    }
    VarStore* variables = host->variables();
    if (variables && variables->getBool("rs_campsite") && !variables->getBool("q_returnsafely_complete")) {
        host->mapNotices()->showInfoMessage(translate("return_castaways_text"), kNoticeDelay);
        return;
    }
    // A fleet with nobody aboard (a save from a crewless quick game) has no one to put ashore.
    if (const Party* party = host->mapParty(); !party || party->members.empty()) {
        std::printf("Overworld: nobody aboard to go ashore\n");
        return;
    }
    host->screenFlow()->doScreenTransition(TRANSITION_DISSOLVE_OUT_IN, 0.0f, TRANSITION_ID_LAND_ON_ISLAND, 0.5f, 0.5f);
}

std::vector<EntryPoint> Overworld::landingEntries() {
    std::vector<EntryPoint> entries;
    for (size_t i = 0; i < ships.size(); ++i) {
        SShipRepresentation& ship = ships[i];
        ship.speed = 0.0f;
        ship.sail = 0;
        EntryPoint entry;
        entry.x = int32_t(ship.x / 4.0f);
        entry.y = int32_t(ship.y / 4.0f);
        entry.direction = kLandingFacing[compassSector(ship.heading)];
        std::printf("entryPoint for ship %d = (%d, %d)\n", int(i), int(entry.x), int(entry.y));
        entries.push_back(entry);
    }
    return entries;
}

void Overworld::land() {
    const std::vector<EntryPoint> entries = landingEntries();
    if (!host) return;
    dropSailingTips();
    if (WorldInstance* world = host->worldInstance()) world->saveSectorImages();
    host->goIntoExplorationMode(entries);
}

void Overworld::callAtTown() {
    if (!host) return;
    // The town the land button chose; a call started elsewhere takes the one in reach now.
    const int town = calledTown >= 0 ? calledTown : findTownInReach();
    calledTown = -1;
    if (town < 0) {
        std::printf("Overworld: no town in reach to call at\n");
        return;
    }
    std::printf("Sea: called at town %d\n", town);
    dropSailingTips();
    Party* party = host->mapParty();
    if (party) {
        party->afterVoyage();
        const std::vector<int> seagoing = party->seagoingVessels();
        for (size_t k = 0; k < seagoing.size() && k < ships.size(); ++k)
            party->vessels[size_t(seagoing[k])]->setPosition(ships[k].x / 4.0f * 32.0f, ships[k].y / 4.0f * 32.0f);
    }
    host->callAtTownFromSea(town);
}

} // namespace game
