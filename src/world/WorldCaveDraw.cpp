// The cave level: floor, walls, puddles and glow mushrooms of the visible cave tiles.
#include <vector>

#include "map/MapTile.h"
#include "world/TerrainPieces.h"
#include "world/WorldInstance.h"

namespace game {

void cavePieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out) {}

void WorldInstance::drawCaveLevel() {}

} // namespace game
