// Painting the sailing map. Empty until the drawing code lands: the sea shows nothing yet.
#include "towns/Overworld.h"

namespace game {

int Overworld::onDraw() { return 0; }
void Overworld::drawSea(sf::RenderTarget&) {}
void Overworld::drawLand(sf::RenderTarget&) {}
void Overworld::drawCloudShadows(sf::RenderTarget&) {}
void Overworld::drawShips(sf::RenderTarget&) {}
void Overworld::drawClouds(sf::RenderTarget&) {}
void Overworld::drawOverlay(sf::RenderTarget&) {}
std::vector<int> Overworld::findDiscoveryPointsNear(int, int, int) const { return {}; }

} // namespace game
