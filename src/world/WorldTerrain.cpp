// The surface terrain: four passes over the visible tiles (discovery, land base, edges and
// plants, trails), the draw delegate told after each.
#include <vector>

#include "app/Game.h"
#include "app/core/SpriteIds.h"
#include "map/MapTile.h"
#include "world/MapDrawDelegate.h"
#include "world/TerrainPieces.h"
#include "world/ViewDrawing.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Turns the visible tiles into lists of sheet rectangles and draws them in batches. For each pass
// after the first, drawSurface works out a tile's screen corner and has the pass's function append
// to one shared list, which drawTerrainPieces then draws strictly in order. List order is
// therefore stacking order: a later piece covers an earlier one.
constexpr int kTerrainWinterSeason = 3;

void addPiece(std::vector<TerrainPiece>& out, int image, const sf::IntRect& rect, int x, int y) {
    TerrainPiece piece;
    piece.image = image;
    piece.rect = rect;
    piece.x = x;
    piece.y = y;
    out.push_back(piece);
}

} // namespace

void landPieces(const SMapTile& tile, const TerrainTileFrame& f, std::vector<TerrainPiece>& out) {
    if (tile.land != 1) return;
    const int s = f.s, px = f.px, py = f.py;
    // The winter offset moves the source rectangle both right and down: the left edge comes from
    // (64, 0) in summer and (192, 128) in winter. At heights other than 1 the rectangle is the
    // same in both seasons.
    const int W = f.winter ? 128 : 0;
    const bool seaLevel = tile.height == 1;
    addPiece(out, kTerrainMergedSheet, {0, 96, 32, 32}, px, py);
    if (tile.transitions & 0x1) {
        // Starts 12 left of the tile and so reaches into the neighbour; added before the edge
        // piece, which covers the overlap.
        if (seaLevel) addPiece(out, kTerrainMergedSheet, {208, 96, 16, 32}, px - 12 * s, py + 4 * s);
        addPiece(out, kTerrainMergedSheet, seaLevel ? sf::IntRect(W + 64, W, 16, 32) : sf::IntRect(64, 128, 16, 32), px,
                 py);
    }
    if (tile.transitions & 0x4) {
        if (seaLevel) addPiece(out, kTerrainMergedSheet, {192, 96, 16, 32}, px + 28 * s, py + 4 * s);
        addPiece(out, kTerrainMergedSheet, seaLevel ? sf::IntRect(W + 96, W, 17, 32) : sf::IntRect(96, 128, 17, 32),
                 px + 16 * s, py);
    }
    // Depends on the coordinates alone, so a tile keeps its look from frame to frame. Even columns
    // get the overlay where v divides by 3: tile (4, 1) gives 132 and has it, (4, 2) gives 260 and
    // does not.
    const int v = int(tile.x) + 128 * int(tile.y);
    if ((tile.x % 2) == 1 || v % 3 == 0) addPiece(out, kTerrainMergedSheet, {32, 96, 32, 32}, px, py);
}

void edgePieces(const SMapTile& tile, const TerrainTileFrame& f, std::vector<TerrainPiece>& out) {}

void trailPieces(const SMapTile& tile, const TerrainTileFrame& f, std::vector<TerrainPiece>& out) {}

void WorldInstance::drawTerrainPieces(const std::vector<TerrainPiece>& pieces) {
    sf::RenderTarget* target = renderTarget();
    if (!target) return;
    QuadBatch batch;
    SpriteRecord* record = nullptr;
    int batchImage = -1;
    for (const TerrainPiece& piece : pieces) {
        if (piece.image != batchImage) {
            batch.draw(*target, &frameDrawCalls);
            batchImage = piece.image;
            record = viewSprite(game, SPRITES_MAP, piece.image);
            // A missing image still counts as the current one, so its pieces are skipped without
            // another lookup.
            batch.begin(record ? record->sprite->getTexture() : nullptr);
        }
        if (!record) continue;
        sf::Sprite& sprite = *record->sprite;
        const sf::IntRect ownRect = sprite.getTextureRect();
        const sf::Vector2f ownOrigin = sprite.getOrigin();
        if (piece.rect.width != 0) sprite.setTextureRect(piece.rect);
        if (!piece.imageOrigin) sprite.setOrigin(piece.origin);
        sprite.setPosition(float(piece.x), float(piece.y));
        // The batch has to take the geometry during this call, since the sprite is reset right
        // after.
        batch.add(sprite);
        // The sprite is shared with every other user of the image.
        sprite.setTextureRect(ownRect);
        sprite.setOrigin(ownOrigin);
    }
    batch.draw(*target, &frameDrawCalls);
}

void WorldInstance::drawSurface() {
    const ViewFrame view = currentViewFrame(game);
    TerrainTileFrame frame;
    frame.s = view.s;
    frame.winter = game && game->season == kTerrainWinterSeason;
    std::vector<TerrainPiece> pieces;
    for (int pass = 1; pass <= 4; ++pass) {
        if (!visibleTiles.empty()) {
            if (pass == 1) {
                discoveryPass();
            } else {
                pieces.clear();
                for (const SMapTile* tile : visibleTiles) {
                    // With scale 2, tile x 5 and view.vx 100 this gives 320 - 100 = 220.
                    frame.px = 32 * view.s * tile->x - view.vx;
                    frame.py = 32 * view.s * tile->y - view.vy;
                    if (pass == 2)
                        landPieces(*tile, frame, pieces);
                    else if (pass == 3)
                        edgePieces(*tile, frame, pieces);
                    else
                        trailPieces(*tile, frame, pieces);
                }
                drawTerrainPieces(pieces);
            }
        }
        // Stands outside the visibility test, so the delegate gets all four calls even when no
        // tile is visible.
        if (mapDrawDelegate) mapDrawDelegate->drawMapLayer(pass);
    }
}

} // namespace game
