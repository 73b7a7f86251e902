// Sailing the overworld: entering the sea, one frame of sailing, turns at sea, the season at
// sea, landing and calling at a town.
#include "towns/Overworld.h"

#include <algorithm>
#include <cstring>

#include "app/Game.h"

namespace game {

Overworld::Overworld(Game* owner) {
    game = owner;
    tableName = "Overworld";
    clearGrid();
}

// The wind affector slots stay and are only emptied. The panel is not taken down here: its flag is
// cleared, and only when asked for.
void Overworld::clear(bool withPanel) {
    ships.clear();
    clouds.clear();
    for (auto& affector : windAffectors) affector.reset();
    if (withPanel) panelBuilt = false;
}

void Overworld::clearGrid() { std::memset(reservedGrid, 0, sizeof reservedGrid); }

// Stores the top left tile of a view centred on the given tile. With 20 tiles visible, tile 50
// gives 40, while tile 5 would give -5 and is held at 0. The far edges are not limited here.
void Overworld::setViewTile(int tileX, int tileY) {
    savedView.x = std::max(0, tileX - visibleTiles.x / 2);
    savedView.y = std::max(0, tileY - visibleTiles.y / 2);
}

// The grid covers a window of the sea that starts at gridOrigin: with origin (100, 50), tile (103,
// 52) is cell [3][2], x first. Tiles outside it count as open. The test against kGridCells keeps
// the index inside the array even when gridSize is larger.
bool Overworld::isBlocked(int tileX, int tileY) const {
    const int cx = tileX - gridOrigin.x, cy = tileY - gridOrigin.y;
    if (cx < 0 || cy < 0 || cx >= gridSize.x || cy >= gridSize.y || cx >= kGridCells || cy >= kGridCells) return false;
    return blockedGrid[cx][cy] != SEA_WATER;
}

void Overworld::enter(int, int) {}
void Overworld::onUpdate(float) {}
bool Overworld::onEventSystem(const sf::Event&) { return true; }
bool Overworld::onEventGUI(const gui::Event&) { return true; }
void Overworld::updateText(gui::Text*) {}
void Overworld::consumeSupplies() {}
void Overworld::passSeasonAtSea() {}
void Overworld::centreViewOn(const SShipRepresentation&) {}
int Overworld::findTownInReach() const { return -1; }
void Overworld::land() {}
void Overworld::callAtTown() {}
void Overworld::onLandButton() {}
void Overworld::generateWind() {}
void Overworld::computeWindAt(int, int) {}
void Overworld::updateWind() {}
void Overworld::spawnClouds() {}
void Overworld::moveClouds(float) {}
bool Overworld::isCloudNear(float, float) const { return false; }
void Overworld::shiftClouds(float, float) {}
void Overworld::handleSteeringKeys(float) {}
void Overworld::buildSailingPanel() {}
void Overworld::updateSupplyGauges() {}
void Overworld::drawBinocularsView(sf::RenderTarget&) {}

} // namespace game
