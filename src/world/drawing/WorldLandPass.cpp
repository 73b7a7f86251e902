// The surface's land pass with the opaque bases drawn first: the bases of all land tiles go out
// in one call that replaces the pixels under them, and the other land pieces follow in their
// order, each without the parts lying on the square of a land tile later in the order (whose
// base, drawn after the piece, used to cover them). The pixels are those of the pass drawn tile
// by tile; the software rasterizer fills the replacing call for less than a blended one, and
// the ground detail of a tile with nothing else between it and its base comes painted into the
// base instead of being blended over it.
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/media/TextureAtlas.h"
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
    if (!landTiles || source != landTilesSource || palette != landTilesPalette) {
        TextureLock lock;
        const sf::Image pixels = source->copyToImage();
        if (pixels.getSize().x < unsigned(kLandDetailRect.left + kLandDetailRect.width) ||
            pixels.getSize().y < unsigned(kLandDetailRect.top + kLandDetailRect.height))
            return false;
        sf::Image tiles;
        tiles.create(2 * kLandBaseSize, kLandBaseSize);
        landTilesDetail = true;
        for (unsigned y = 0; y < unsigned(kLandBaseSize); ++y)
            for (unsigned x = 0; x < unsigned(kLandBaseSize); ++x) {
                const sf::Color base = pixels.getPixel(unsigned(kLandBaseX) + x, unsigned(kLandBaseY) + y);
                const sf::Color detail =
                    pixels.getPixel(unsigned(kLandDetailRect.left) + x, unsigned(kLandDetailRect.top) + y);
                tiles.setPixel(x, y, base);
                // Blending an opaque texel replaces, a clear one leaves: only then is painting
                // the detail in the same as blending it over.
                if (detail.a != 0 && detail.a != 255) landTilesDetail = false;
                tiles.setPixel(unsigned(kLandBaseSize) + x, y, detail.a == 255 ? detail : base);
            }
        // The colour most of the base shows is filled without the texture; the texels of
        // other colours go out as the few boxes that hold them.
        std::vector<std::pair<uint32_t, int>> counts;
        for (unsigned y = 0; y < unsigned(kLandBaseSize); ++y)
            for (unsigned x = 0; x < unsigned(kLandBaseSize); ++x) {
                const uint32_t texel = tiles.getPixel(x, y).toInteger();
                auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == texel; });
                if (found == counts.end())
                    counts.push_back({texel, 1});
                else
                    ++found->second;
            }
        landTilesGround = sf::Color(
            std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first);
        std::vector<uint8_t> marked(size_t(2 * kLandBaseSize) * size_t(kLandBaseSize));
        for (unsigned y = 0; y < unsigned(kLandBaseSize); ++y)
            for (unsigned x = 0; x < unsigned(2 * kLandBaseSize); ++x)
                marked[size_t(y) * size_t(2 * kLandBaseSize) + x] = tiles.getPixel(x, y) != landTilesGround;
        for (int variant = 0; variant < 2; ++variant) {
            const sf::IntRect square(variant * kLandBaseSize, 0, kLandBaseSize, kLandBaseSize);
            // The cheapest cover, as the atlas weighs a box against the texels it fills.
            long bestCost = -1;
            for (int boxCell : {4, 8, 16, 32}) {
                std::vector<sf::IntRect> parts = solidCover(marked.data(), unsigned(2 * kLandBaseSize), square, boxCell);
                long cost = 64 * long(parts.size());
                for (const sf::IntRect& part : parts) cost += long(part.width) * long(part.height);
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    landTileMarks[variant] = std::move(parts);
                }
            }
        }
        if (!landTiles) landTiles = std::make_unique<sf::Texture>();
        if (!landTiles->loadFromImage(tiles)) {
            landTiles.reset();
            return false;
        }
        landTilesSource = source;
        landTilesPalette = palette;
    }

    const int s = frame.s;
    const int cell = 32 * s;
    // The fill's colour is the texel's only where the sheet is drawn in its own colours.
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
    auto coveredLater = [&](int column, int row, size_t order) {
        const int c = column - minX, r = row - minY;
        if (c < 0 || r < 0 || c >= columns || r >= rows) return false;
        const int32_t later = landTileOrder[size_t(r) * size_t(columns) + size_t(c)];
        return later >= 0 && size_t(later) > order;
    };

    // A screen box cut to the target on pixel edges, where the picture is sampled as before;
    // (u, v) is the texel at the box's corner.
    auto addBox = [&](sf::VertexArray& into, int left, int top, int right, int bottom, float u, float v,
                      const sf::Color& colour) {
        const int x0 = std::max(left, 0), x1 = std::min(right, size.x);
        const int y0 = std::max(top, 0), y1 = std::min(bottom, size.y);
        if (x0 >= x1 || y0 >= y1) return;
        const float u0 = u + float(x0 - left) / float(s), u1 = u + float(x1 - left) / float(s);
        const float v0 = v + float(y0 - top) / float(s), v1 = v + float(y1 - top) / float(s);
        const sf::Vertex corners[4] = {
            {{float(x0), float(y0)}, colour, {u0, v0}},
            {{float(x0), float(y1)}, colour, {u0, v1}},
            {{float(x1), float(y0)}, colour, {u1, v0}},
            {{float(x1), float(y1)}, colour, {u1, v1}},
        };
        for (int k : {0, 1, 2, 2, 1, 3}) into.append(corners[k]);
    };
    // The ground colour over runs of land squares, row by row.
    sf::VertexArray ground(sf::Triangles);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns;) {
            if (landTileOrder[size_t(r) * size_t(columns) + size_t(c)] < 0) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && landTileOrder[size_t(r) * size_t(columns) + size_t(c)] >= 0) ++c;
            const int left = cell * (minX + first) - viewX, top = cell * (minY + r) - viewY;
            addBox(ground, left, top, cell * (minX + c) - viewX, top + cell, 0.0f, 0.0f, landTilesGround);
        }
    sf::VertexArray marks(sf::Triangles);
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

        // The base's texels of other colours than the ground's.
        const int variant = detailPainted ? 1 : 0;
        for (const sf::IntRect& part : landTileMarks[variant]) {
            const int left = tileFrame.px + (part.left - variant * kLandBaseSize) * s, top = tileFrame.py + part.top * s;
            addBox(marks, left, top, left + part.width * s, top + part.height * s, float(part.left), float(part.top),
                   sf::Color::White);
        }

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
    if (ground.getVertexCount() > 0) {
        target->draw(ground, sf::BlendNone);
        ++frameDrawCalls;
    }
    if (marks.getVertexCount() > 0) {
        sf::RenderStates states(sf::BlendNone);
        states.texture = landTiles.get();
        target->draw(marks, states);
        ++frameDrawCalls;
    }
    drawTerrainPieces(others);
    return true;
}

} // namespace game
