// The cave level: floor, walls, puddles and glow mushrooms of the visible cave tiles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "map/MapTile.h"
#include "map/items/Inventory.h"
#include "world/drawing/TerrainPieces.h"
#include "world/drawing/ViewDrawing.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Cave transition bits: walls on the four sides, then the corner pieces.
constexpr uint32_t kCaveWallNorth = 0x1;
constexpr uint32_t kCaveWallSouth = 0x2;
constexpr uint32_t kCaveWallWest = 0x4;
constexpr uint32_t kCaveWallEast = 0x8;
constexpr uint32_t kCaveCornerTopRight = 0x10;
constexpr uint32_t kCaveCornerTopLeft = 0x20;
constexpr uint32_t kCaveCornerBottomRight = 0x40;
constexpr uint32_t kCaveCornerBottomLeft = 0x80;

// A cave image at a screen point with the anchor it was loaded with; a zero-width rectangle
// keeps the whole image.
void addCavePiece(std::vector<TerrainPiece>& out, int image, int x, int y, const sf::IntRect& rect = {}) {
    out.push_back({.image = image, .rect = rect, .x = x, .y = y, .origin = {}, .imageOrigin = true});
}

} // namespace

void cavePieces(const SMapTile& tile, const TerrainTileFrame& f, std::vector<TerrainPiece>& out) {
    if (!(tile.flags & TILE_CAVE_FLOOR)) return;
    const int s = f.s, px = f.px, py = f.py;
    const uint32_t walls = tile.transitions;
    addCavePiece(out, CAVE_IMAGE_FLOOR, px, py);

    if (walls & kCaveWallNorth)
        addCavePiece(out, CAVE_IMAGE_TOP, px, py - 24 * s, {tile.x % 2 == 1 ? 32 : 0, 0, 32, 32});
    if (walls & kCaveWallSouth) addCavePiece(out, CAVE_IMAGE_BOTTOM, px, py + 16 * s);
    if (walls & kCaveWallWest) addCavePiece(out, CAVE_IMAGE_LEFT, px - 16 * s, py);
    if (walls & kCaveWallEast) addCavePiece(out, CAVE_IMAGE_RIGHT, px + 24 * s, py);
    if (walls & kCaveCornerTopRight) addCavePiece(out, CAVE_IMAGE_TOP_RIGHT_CORNER, px + 43 * s, py - 25 * s);
    if (walls & kCaveCornerTopLeft) addCavePiece(out, CAVE_IMAGE_TOP_LEFT_CORNER, px - 11 * s, py - 25 * s);
    if (walls & kCaveCornerBottomRight) addCavePiece(out, CAVE_IMAGE_BOTTOM_RIGHT_CORNER, px + 8 * s, py + 7 * s);
    if (walls & kCaveCornerBottomLeft) addCavePiece(out, CAVE_IMAGE_BOTTOM_LEFT_CORNER, px - 10 * s, py + 7 * s);

    if (tile.features & FEATURE_CAVE_WATER) {
        out.push_back({.image = CAVE_IMAGE_PUDDLES,
                       .rect = {(tile.x + tile.y) % 2 == 0 ? 32 : 0, 0, 32, 32},
                       .x = px + 16 * s,
                       .y = py + 16 * s,
                       .origin = {16.0f, 16.0f},
                       .imageOrigin = false});
        // Water running down the north wall into the puddle.
        if (walls & kCaveWallNorth) addCavePiece(out, CAVE_IMAGE_WATERFALL, px + 16 * s, py + s);
    }

    const ResourceYield& yield = tile.yields[0];
    if (yield.itemType == ITEM_TYPE_GLOW_MUSHROOM && yield.amount > 0.0f && yield.available) {
        // Amounts 1, 2 and 3 or more show one, two or three mushrooms; a fraction below 1
        // still shows the first.
        const int frame = std::clamp(int(std::trunc(yield.amount)) - 1, 0, 2);
        addCavePiece(out, CAVE_IMAGE_GLOW_MUSHROOM, px + 8 * s, py + 8 * s, {16 * frame, 0, 16, 16});
    }
}

void WorldInstance::drawCaveLevel() {
    const ViewFrame view = currentViewFrame(game);
    TerrainTileFrame frame;
    frame.s = view.s;
    std::vector<TerrainPiece>& pieces = surfacePieces;
    pieces.clear();
    for (const SMapTile* tile : visibleTiles) {
        frame.px = 32 * view.s * tile->x - view.vx;
        frame.py = 32 * view.s * tile->y - view.vy;
        cavePieces(*tile, frame, pieces);
    }
    drawTerrainPieces(pieces);
}

} // namespace game
