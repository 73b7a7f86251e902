// The surface terrain: four passes over the visible tiles (discovery, land base, edges and
// plants, trails), the draw delegate told after each.
#include <cstdint>
#include <vector>

#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "map/MapTile.h"
#include "world/MapDrawDelegate.h"
#include "world/drawing/TerrainPieces.h"
#include "world/drawing/ViewDrawing.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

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
    const int W = f.winter ? 128 : 0;
    const bool seaLevel = tile.height == 1;
    addPiece(out, kTerrainMergedSheet, {kLandBaseX, kLandBaseY, kLandBaseSize, kLandBaseSize}, px, py);
    if (tile.transitions & 0x1) {
        if (seaLevel) addPiece(out, kTerrainMergedSheet, {208, 96, 16, 32}, px - 12 * s, py + 4 * s);
        addPiece(out, kTerrainMergedSheet, seaLevel ? sf::IntRect(W + 64, W, 16, 32) : sf::IntRect(64, 128, 16, 32), px,
                 py);
    }
    if (tile.transitions & 0x4) {
        if (seaLevel) addPiece(out, kTerrainMergedSheet, {192, 96, 16, 32}, px + 28 * s, py + 4 * s);
        addPiece(out, kTerrainMergedSheet, seaLevel ? sf::IntRect(W + 96, W, 17, 32) : sf::IntRect(96, 128, 17, 32),
                 px + 16 * s, py);
    }
    const int v = int(tile.x) + 128 * int(tile.y);
    if ((tile.x % 2) == 1 || v % 3 == 0) addPiece(out, kTerrainMergedSheet, {32, 96, 32, 32}, px, py);
}

namespace {

// An edge or corner of the ten-row table: where it goes (texture pixels from the tile's corner)
// and its piece on sea-level ground (before the winter shift) and on raised ground.
struct SurfaceEdgeRow {
    uint32_t bit;
    int dx, dy;
    sf::IntRect seaLevel;
    sf::IntRect raised;
};

// Drawn in this order: the northern pieces, then the southern ones over the tile below.
const SurfaceEdgeRow kSurfaceEdgeRows[] = {
    {0x2, 0, -2, {32, 0, 32, 16}, {32, 128, 32, 16}},     // north edge
    {0x10, 0, -2, {64, 64, 16, 16}, {64, 192, 16, 16}},   // north-west outer corner
    {0x20, 16, -2, {0, 64, 17, 17}, {0, 192, 18, 18}},    // north-east outer corner
    {0x100, 0, -2, {96, 64, 16, 16}, {96, 192, 16, 16}},  // north-west inner corner
    {0x200, 16, -2, {32, 64, 16, 16}, {32, 192, 16, 16}}, // north-east inner corner
    {0x8, 0, 26, {0, 0, 32, 16}, {0, 128, 32, 16}},       // south edge
    {0x40, 0, 26, {64, 32, 16, 16}, {64, 160, 17, 15}},   // south-west outer corner
    {0x80, 16, 26, {0, 32, 16, 16}, {0, 160, 17, 15}},    // south-east outer corner
    {0x400, 0, 26, {96, 32, 16, 16}, {96, 160, 16, 16}},  // south-west inner corner
    {0x800, 16, 26, {32, 32, 16, 16}, {32, 160, 16, 16}}, // south-east inner corner
};

// Ramps cut into a cliff; the same steps in every season.
struct SurfaceRampRow {
    uint32_t bit;
    int dx, dy;
    sf::IntRect piece;
};

const SurfaceRampRow kSurfaceRampRows[] = {
    {TRANSITION_OPEN_NORTH, 8, -8, {96, 224, 16, 16}},
    {TRANSITION_OPEN_EAST, 24, 6, {32, 224, 16, 16}},
    {TRANSITION_OPEN_SOUTH, 8, 28, {0, 224, 16, 16}},
    {TRANSITION_OPEN_WEST, -8, 6, {64, 224, 16, 16}},
};

// A trail's cells: the link bit, the byte holding its fade stage, the sheet's column and the
// origin that puts the cell's end on the tile's centre.
struct TrailCellRow {
    uint8_t link;
    int stageByte;
    int column;
    sf::Vector2f origin;
};

const TrailCellRow kTrailCellRows[] = {
    {0x2, 1, 0, {0.0f, 16.0f}},   // east
    {0x1, 2, 32, {16.0f, 0.0f}},  // south
    {0x4, 3, 64, {32.0f, 0.0f}},  // south-west
    {0x8, 4, 96, {0.0f, 0.0f}},   // south-east
};

// The trail sheet has one row per fade stage.
constexpr int kTrailSheetStages = 5;

} // namespace

void edgePieces(const SMapTile& tile, const TerrainTileFrame& f, std::vector<TerrainPiece>& out) {
    const int s = f.s, px = f.px, py = f.py;
    const uint32_t bits = tile.transitions;
    const bool seaLevel = tile.height == 1;
    if (bits != 0) {
        const int W = f.winter ? 128 : 0;
        for (const SurfaceEdgeRow& row : kSurfaceEdgeRows) {
            if (!(bits & row.bit)) continue;
            sf::IntRect piece = row.raised;
            if (seaLevel) {
                piece = row.seaLevel;
                piece.left += W;
                piece.top += W;
            }
            addPiece(out, kTerrainMergedSheet, piece, px + row.dx * s, py + row.dy * s);
        }
        // The beach below a sea-level south edge, reaching under the corners it has.
        if (seaLevel && (bits & 0x8)) {
            const bool southWest = bits & 0x40, southEast = bits & 0x80;
            const int width = 29 + (southWest ? 10 : 0) + (southEast ? 9 : 0);
            addPiece(out, kTerrainMergedSheet, {southWest ? 192 : 204, 64, width, 16}, px + (southWest ? -8 * s : 0),
                     py + 32 * s);
        }
        for (const SurfaceRampRow& row : kSurfaceRampRows)
            if (bits & row.bit) addPiece(out, kTerrainMergedSheet, row.piece, px + row.dx * s, py + row.dy * s);
    }

    if (tile.flags & TILE_CAVE_FLOOR) {
        if (tile.flags & TILE_LIGHT_SHAFT)
            addPiece(out, kTerrainMergedSheet, {192, 0, 32, 32}, px, py);
        else if (tile.flags & TILE_SMALL_LIGHT_SHAFT)
            addPiece(out, kTerrainMergedSheet, {192, 32, 32, 32}, px, py);
    }

    if (tile.features == 0 || !(tile.flags & TILE_EXPLORED)) return;
    if (tile.features & (FEATURE_DECORATION_A | FEATURE_DECORATION_B))
        addPiece(out, kTerrainMergedSheet,
                 (tile.features & FEATURE_DECORATION_A) ? sf::IntRect(64, 96, 32, 32) : sf::IntRect(96, 96, 32, 32), px,
                 py);
    // A plant whose yield is used up shows its picked stalks.
    const int picked = tile.yields[0].amount > 0.0f ? 0 : 32;
    if (tile.features & FEATURE_HEALING_HERBS)
        addPiece(out, kTerrainMergedSheet, {128 + picked, 0, 32, 32}, px, py);
    else if (tile.features & FEATURE_SPICES)
        addPiece(out, kTerrainMergedSheet, {128 + picked, 32, 32, 32}, px, py);
}

void trailPieces(const SMapTile& tile, const TerrainTileFrame& f, std::vector<TerrainPiece>& out) {
    const int s = f.s, px = f.px, py = f.py;
    const uint8_t links = tile.paths[0];
    if (links != 0) {
        for (const TrailCellRow& row : kTrailCellRows) {
            if (!(links & row.link)) continue;
            // A stage outside the sheet's rows (old saves hold links with stage 0) draws
            // nothing rather than a cell from outside the sheet.
            const int stage = tile.paths[row.stageByte];
            if (stage < 1 || stage > kTrailSheetStages) continue;
            TerrainPiece piece;
            piece.image = kTerrainPathsSheet;
            piece.rect = {row.column, (stage - 1) * 32, 32, 32};
            piece.x = px + 16 * s;
            piece.y = py + 16 * s;
            piece.origin = row.origin;
            out.push_back(piece);
        }
    }
    // A hole cut into the winter ice.
    if (tile.land == 0 && (tile.flags & TILE_OBSTACLE)) addPiece(out, kTerrainMergedSheet, {224, 0, 32, 32}, px, py);
}

void WorldInstance::drawTerrainPieces(const std::vector<TerrainPiece>& pieces) {
    sf::RenderTarget* target = renderTarget();
    if (!target) return;
    // Consecutive pieces of one image, or of images that share a page of the sprite atlas (the
    // cave's many small images), go out in one call.
    SpriteBatch batch(*target, game ? game->sprites() : nullptr, &frameDrawCalls);
    SpriteRecord* record = nullptr;
    int recordImage = -1;
    for (const TerrainPiece& piece : pieces) {
        if (piece.image != recordImage) {
            recordImage = piece.image;
            record = viewSprite(game, SPRITES_MAP, piece.image);
        }
        if (!record) continue;
        sf::Sprite& sprite = *record->sprite;
        const sf::IntRect ownRect = sprite.getTextureRect();
        const sf::Vector2f ownOrigin = sprite.getOrigin();
        if (piece.rect.width != 0) sprite.setTextureRect(piece.rect);
        if (!piece.imageOrigin) sprite.setOrigin(piece.origin);
        sprite.setPosition(float(piece.x), float(piece.y));
        batch.add(sprite);
        // The sprite is shared with every other user of the image.
        sprite.setTextureRect(ownRect);
        sprite.setOrigin(ownOrigin);
    }
}

void WorldInstance::drawSurface() {
    const ViewFrame view = currentViewFrame(game);
    TerrainTileFrame frame;
    frame.s = view.s;
    frame.winter = game && game->situation().currentSeason() == kTerrainWinterSeason;
    // One buffer for every pass and frame: once warm, drawing the terrain allocates nothing.
    std::vector<TerrainPiece>& pieces = surfacePieces;
    for (int pass = 1; pass <= 4; ++pass) {
        if (!visibleTiles.empty()) {
            if (pass == 1) {
                discoveryPass();
            } else if (pass == 2 && drawLandBasesFirst(frame, view.vx, view.vy)) {
            } else {
                pieces.clear();
                for (const SMapTile* tile : visibleTiles) {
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
        if (mapDrawDelegate) mapDrawDelegate->drawMapLayer(pass);
    }
}

} // namespace game
