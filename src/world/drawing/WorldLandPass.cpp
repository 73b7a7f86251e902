// The surface's land pass with the opaque bases drawn first: the bases of all land tiles go out
// in at most two calls that replace the pixels under them, and the other land pieces follow in
// their order, each without the parts lying on the square of a land tile later in the order
// (whose base, drawn after the piece, used to cover them). The pixels are those of the pass
// drawn tile by tile; the software rasterizer fills the replacing calls for less than blended
// ones, and the ground detail of a tile with nothing else between it and its base comes painted
// into the base instead of being blended over it. Each square's picture repeats along a run of
// squares that show it, so that every pixel of the land is painted once, in a few large boxes.
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/media/TextureLock.h"
#include "map/MapTile.h"
#include "world/drawing/TerrainPieces.h"
#include "world/drawing/ViewDrawing.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// The ground detail drawn over some land bases (landPieces): where it lies in the merged sheet.
const sf::IntRect kLandDetailRect(32, 96, 32, 32);
const sf::IntRect kLandBaseRect(kLandBaseX, kLandBaseY, kLandBaseSize, kLandBaseSize);

int landFloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool targetViewIsPixels(const sf::RenderTarget& target) {
    const sf::View& view = target.getView();
    const sf::Vector2f size(target.getSize());
    return view.getSize() == size && view.getCenter() == size / 2.0f && view.getRotation() == 0.0f &&
           view.getViewport() == sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
}

bool plainPieceAt(const TerrainPiece& piece, const sf::IntRect& rect, int x, int y) {
    return piece.image == kTerrainMergedSheet && piece.rect == rect && piece.x == x && piece.y == y &&
           !piece.imageOrigin && piece.origin == sf::Vector2f(0.0f, 0.0f);
}

} // namespace

bool WorldInstance::drawLandBasesFirst(const TerrainTileFrame& frame, int viewX, int viewY) {
    sf::RenderTarget* target = renderTarget();
    if (!target || !game || !game->sprites() || !landBasesFirst || !landBaseOpaque()) return false;
    // landBaseOpaque() found the sheet drawn at the view's scale, unturned and opaque.
    const SpriteRecord* sheet = viewSprite(game, SPRITES_MAP, kTerrainMergedSheet);
    const sf::Texture* source = sheet->texture;
    if (source->isSmooth() || !targetViewIsPixels(*target)) return false;
    const int palette = game->sprites()->currentPalette();
    if (!landTiles[0] || !landTiles[1] || source != landTilesSource || palette != landTilesPalette) {
        TextureLock lock;
        const sf::Image pixels = source->copyToImage();
        if (pixels.getSize().x < unsigned(kLandDetailRect.left + kLandDetailRect.width) ||
            pixels.getSize().y < unsigned(kLandDetailRect.top + kLandDetailRect.height))
            return false;
        sf::Image tiles[2];
        for (sf::Image& image : tiles) image.create(kLandBaseSize, kLandBaseSize);
        landTilesDetail = true;
        for (unsigned y = 0; y < unsigned(kLandBaseSize); ++y)
            for (unsigned x = 0; x < unsigned(kLandBaseSize); ++x) {
                const sf::Color base = pixels.getPixel(unsigned(kLandBaseX) + x, unsigned(kLandBaseY) + y);
                const sf::Color detail =
                    pixels.getPixel(unsigned(kLandDetailRect.left) + x, unsigned(kLandDetailRect.top) + y);
                tiles[0].setPixel(x, y, base);
                // Blending an opaque texel replaces, a clear one leaves: only then is painting
                // the detail in the same as blending it over.
                if (detail.a != 0 && detail.a != 255) landTilesDetail = false;
                tiles[1].setPixel(x, y, detail.a == 255 ? detail : base);
            }
        // Each square repeats across a whole run of squares that show it, so that a run is one
        // box however long.
        for (int variant = 0; variant < 2; ++variant) {
            if (!landTiles[variant]) landTiles[variant] = std::make_unique<sf::Texture>();
            if (!landTiles[variant]->loadFromImage(tiles[variant])) {
                landTiles[variant].reset();
                return false;
            }
            landTiles[variant]->setRepeated(true);
        }
        landTilesSource = source;
        landTilesPalette = palette;
    }

    const int s = frame.s;
    const int cell = 32 * s;
    // The squares are drawn in the sheet's own colours.
    if (sheet->sprite->getColor() != sf::Color::White) return false;
    const sf::Vector2i size(target->getSize());

    // The land squares' places in the drawing order.
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    for (const SMapTile* tile : visibleTiles) {
        if (tile->land != 1) continue;
        if (maxX < minX) {
            minX = maxX = tile->x;
            minY = maxY = tile->y;
        }
        minX = std::min(minX, int(tile->x));
        maxX = std::max(maxX, int(tile->x));
        minY = std::min(minY, int(tile->y));
        maxY = std::max(maxY, int(tile->y));
    }
    if (maxX < minX) return true; // no land: the pass draws nothing
    const int columns = maxX - minX + 1, rows = maxY - minY + 1;
    landTileOrder.assign(size_t(columns) * size_t(rows), -1);
    for (size_t i = 0; i < visibleTiles.size(); ++i) {
        const SMapTile* tile = visibleTiles[i];
        if (tile->land == 1)
            landTileOrder[size_t(tile->y - minY) * size_t(columns) + size_t(tile->x - minX)] = int32_t(i);
    }
    // Which square each land tile shows: 0 the base, 1 the base with the ground detail in it.
    landTileVariant.assign(landTileOrder.size(), 0);
    auto coveredLater = [&](int column, int row, size_t order) {
        const int c = column - minX, r = row - minY;
        if (c < 0 || r < 0 || c >= columns || r >= rows) return false;
        const int32_t later = landTileOrder[size_t(r) * size_t(columns) + size_t(c)];
        return later >= 0 && size_t(later) > order;
    };

    std::vector<TerrainPiece>& others = surfacePieces;
    others.clear();
    TerrainTileFrame tileFrame = frame;
    for (size_t i = 0; i < visibleTiles.size(); ++i) {
        const SMapTile& tile = *visibleTiles[i];
        if (tile.land != 1) continue;
        tileFrame.px = cell * tile.x - viewX;
        tileFrame.py = cell * tile.y - viewY;
        landTilePieces.clear();
        landPieces(tile, tileFrame, landTilePieces);
        if (landTilePieces.empty() || !plainPieceAt(landTilePieces[0], kLandBaseRect, tileFrame.px, tileFrame.py))
            return false;
        const bool detailPainted = landTilesDetail && landTilePieces.size() == 2 &&
                                   plainPieceAt(landTilePieces[1], kLandDetailRect, tileFrame.px, tileFrame.py);
        landTileVariant[size_t(tile.y - minY) * size_t(columns) + size_t(tile.x - minX)] = detailPainted ? 1 : 0;

        for (size_t k = detailPainted ? 2 : 1; k < landTilePieces.size(); ++k) {
            const TerrainPiece& piece = landTilePieces[k];
            if (piece.imageOrigin || piece.origin != sf::Vector2f(0.0f, 0.0f) || piece.rect.width <= 0 ||
                piece.rect.height <= 0)
                return false;
            const int left = piece.x, top = piece.y;
            const int right = left + piece.rect.width * s, bottom = top + piece.rect.height * s;
            const int c0 = landFloorDiv(left + viewX, cell), c1 = landFloorDiv(right - 1 + viewX, cell);
            const int r0 = landFloorDiv(top + viewY, cell), r1 = landFloorDiv(bottom - 1 + viewY, cell);
            bool cut = false;
            for (int r = r0; r <= r1 && !cut; ++r)
                for (int c = c0; c <= c1 && !cut; ++c) cut = coveredLater(c, r, i);
            if (!cut) {
                others.push_back(piece);
                continue;
            }
            // The piece square by square, leaving out the squares of later bases. Square edges
            // and the piece's corner lie a whole number of texels apart.
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    if (coveredLater(c, r, i)) continue;
                    const int px0 = std::max(left, c * cell - viewX), px1 = std::min(right, (c + 1) * cell - viewX);
                    const int py0 = std::max(top, r * cell - viewY), py1 = std::min(bottom, (r + 1) * cell - viewY);
                    TerrainPiece part = piece;
                    part.rect = {piece.rect.left + (px0 - left) / s, piece.rect.top + (py0 - top) / s, (px1 - px0) / s,
                                 (py1 - py0) / s};
                    part.x = px0;
                    part.y = py0;
                    others.push_back(part);
                }
        }
    }

    // Runs of squares of one kind, row by row; a run equal to one of the row above (same
    // columns, same kind) makes its box taller. Each box is cut to the target on pixel edges,
    // where its square is sampled as the piece drawn alone samples it.
    struct Box {
        int first, end, top, bottom, variant;
    };
    std::vector<Box> boxes;
    std::vector<size_t> open, nextOpen; // the boxes that reach the row above, then this row
    for (int r = 0; r < rows; ++r) {
        nextOpen.clear();
        const size_t row = size_t(r) * size_t(columns);
        for (int c = 0; c < columns;) {
            if (landTileOrder[row + size_t(c)] < 0) {
                ++c;
                continue;
            }
            const int variant = landTileVariant[row + size_t(c)], first = c;
            while (c < columns && landTileOrder[row + size_t(c)] >= 0 && landTileVariant[row + size_t(c)] == variant) ++c;
            const auto above = std::find_if(open.begin(), open.end(), [&](size_t b) {
                return boxes[b].first == first && boxes[b].end == c && boxes[b].variant == variant;
            });
            if (above != open.end()) {
                boxes[*above].bottom = r + 1;
                nextOpen.push_back(*above);
            } else {
                boxes.push_back({first, c, r, r + 1, variant});
                nextOpen.push_back(boxes.size() - 1);
            }
        }
        std::swap(open, nextOpen);
    }
    sf::VertexArray squares[2] = {sf::VertexArray(sf::Triangles), sf::VertexArray(sf::Triangles)};
    for (const Box& box : boxes) {
        const int left = cell * (minX + box.first) - viewX, top = cell * (minY + box.top) - viewY;
        const int right = cell * (minX + box.end) - viewX, bottom = cell * (minY + box.bottom) - viewY;
        const int x0 = std::max(left, 0), x1 = std::min(right, size.x);
        const int y0 = std::max(top, 0), y1 = std::min(bottom, size.y);
        if (x0 >= x1 || y0 >= y1) continue;
        const float u0 = float(x0 - left) / float(s), u1 = float(x1 - left) / float(s);
        const float v0 = float(y0 - top) / float(s), v1 = float(y1 - top) / float(s);
        const sf::Vertex corners[4] = {
            {{float(x0), float(y0)}, sf::Color::White, {u0, v0}},
            {{float(x0), float(y1)}, sf::Color::White, {u0, v1}},
            {{float(x1), float(y0)}, sf::Color::White, {u1, v0}},
            {{float(x1), float(y1)}, sf::Color::White, {u1, v1}},
        };
        for (int k : {0, 1, 2, 2, 1, 3}) squares[box.variant].append(corners[k]);
    }
    for (int variant = 0; variant < 2; ++variant) {
        if (squares[variant].getVertexCount() == 0) continue;
        sf::RenderStates states(sf::BlendNone);
        states.texture = landTiles[variant].get();
        target->draw(squares[variant], states);
        ++frameDrawCalls;
    }
    drawTerrainPieces(others);
    return true;
}

} // namespace game
