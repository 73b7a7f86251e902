// The animated sea, or the winter ice, behind the local map.
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "core/media/TextureLock.h"
#include "map/MapTile.h"
#include "map/view/Viewport.h"
#include "world/drawing/TerrainPieces.h"
#include "world/drawing/ViewDrawing.h"
#include "world/WorldHost.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr int kSeaWinter = 3;
// Positions in SPRITES_MAP.
constexpr float kSeaDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kShadowSwayX = 4.0f;
constexpr float kHighlightSwayX = 1.8f;
constexpr float kFirstAnglePerSecond = 100.0f;
constexpr float kSecondAnglePerSecond = 50.0f;

float sinDegrees(float degrees) { return std::sin(degrees * kSeaDegreesToRadians); }

} // namespace

std::vector<WorldInstance::SeaPiece> WorldInstance::seaPieces(const sf::IntRect& view, int scale, bool winter,
                                                              const float angles[2], const float factors[2]) {
    std::vector<SeaPiece> pieces;
    const int s = std::max(1, scale);
    const int k = winter ? 4 : 3;
    // The grid keeps its phase in the world, also left of and above it: the remainder takes
    // the sign of the column and row.
    const int t = (view.left / s) / 32;
    const int c0 = t - t % k;
    const int cLast = c0 + (view.width / s) / 32 + k;
    const int u = (view.top / s) / 32;
    const int r0 = u - u % k;
    const int rLast = r0 + (view.height / s) / 32 + k;
    for (int r = r0; r <= rLast; r += k)
        for (int c = c0; c <= cLast; c += k) {
            const int px = 32 * s * c - view.left;
            const int py = 32 * s * r - view.top;
            if (winter) {
                if ((c - c0) % 8 == 0)
                    pieces.push_back({MAP_IMAGE_ICE_FIRST, px + 16 * s, py + 48 * s, false});
                else if ((r - r0) % 8 == 0)
                    pieces.push_back({MAP_IMAGE_ICE_FIRST + 1, px + 16 * s, py + 16 * s, false});
                else
                    pieces.push_back({MAP_IMAGE_ICE_FIRST + 2, px + 16 * s, py + 16 * s, false});
                continue;
            }
            const float s1 = r % 2 == 1 ? sinDegrees(angles[0] + 75.0f) : sinDegrees(angles[0]);
            const float s2 = sinDegrees(angles[1]);
            const float s3 = sinDegrees(angles[0] + 125.0f);
            const float s4 = sinDegrees(angles[1] + 55.0f);
            pieces.push_back({MAP_IMAGE_WAVES_SHADOW, int(float(px) + kShadowSwayX * s3) + 16 * s,
                              int(float(py) + factors[1] * s4) + 16 * s, false});
            pieces.push_back({MAP_IMAGE_WAVES_HIGHLIGHT, int(float(px) + kHighlightSwayX * s2) + 16 * s,
                              int(float(py) + factors[0] * s1) + 16 * s, c % 3 == 0 && r % 2 == 0});
        }
    return pieces;
}

std::vector<sf::IntRect> WorldInstance::seaWaterRects(const sf::Vector2i& size, int scale,
                                                      const sf::Vector2i& origin,
                                                      const std::vector<sf::Vector2i>& covered) {
    std::vector<sf::IntRect> rects;
    if (size.x <= 0 || size.y <= 0) return rects;
    const int cell = 32 * std::max(1, scale);
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // The tile columns and rows the screen shows, whole or in part.
    const int c0 = floorDiv(-origin.x, cell), c1 = floorDiv(size.x - 1 - origin.x, cell);
    const int r0 = floorDiv(-origin.y, cell), r1 = floorDiv(size.y - 1 - origin.y, cell);
    const int columns = c1 - c0 + 1, rows = r1 - r0 + 1;
    std::vector<uint8_t> isCovered(size_t(columns) * size_t(rows), 0);
    for (const sf::Vector2i& tile : covered)
        if (tile.x >= c0 && tile.x <= c1 && tile.y >= r0 && tile.y <= r1)
            isCovered[size_t(tile.y - r0) * size_t(columns) + size_t(tile.x - c0)] = 1;
    auto columnX = [&](int c) { return std::clamp(origin.x + cell * c, 0, size.x); };
    auto rowY = [&](int r) { return std::clamp(origin.y + cell * r, 0, size.y); };
    // Runs of uncovered columns row by row; a run equal to one of the row above extends its
    // rectangle downwards.
    std::vector<std::pair<int, int>> open;  // runs of the row above (first, end column)
    std::vector<size_t> openRects;          // their rectangles
    for (int r = 0; r < rows; ++r) {
        std::vector<std::pair<int, int>> runs;
        for (int c = 0; c < columns;) {
            if (isCovered[size_t(r) * size_t(columns) + size_t(c)]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && !isCovered[size_t(r) * size_t(columns) + size_t(c)]) ++c;
            runs.push_back({first, c});
        }
        std::vector<size_t> runRects;
        const int top = rowY(r0 + r), bottom = rowY(r0 + r + 1);
        for (const auto& run : runs) {
            const auto found = std::find(open.begin(), open.end(), run);
            if (found != open.end()) {
                const size_t index = openRects[size_t(found - open.begin())];
                rects[index].height = bottom - rects[index].top;
                runRects.push_back(index);
            } else {
                const int left = columnX(c0 + run.first), right = columnX(c0 + run.second);
                rects.push_back({left, top, right - left, bottom - top});
                runRects.push_back(rects.size() - 1);
            }
        }
        open = std::move(runs);
        openRects = std::move(runRects);
    }
    return rects;
}

bool WorldInstance::landBaseOpaque() {
    const SpriteRecord* sheet = viewSprite(game, SPRITES_MAP, kTerrainMergedSheet);
    if (!sheet || !sheet->texture) return false;
    const sf::Sprite& sprite = *sheet->sprite;
    // The base is drawn with the sprite's own scale, colour and no turn: it covers exactly the
    // tile's square only at the view's scale.
    const float s = float(std::max(1, scaleFactor()));
    if (sprite.getScale() != sf::Vector2f(s, s) || sprite.getRotation() != 0.0f || sprite.getColor().a != 255 ||
        sprite.getTexture() != sheet->texture)
        return false;
    const int palette = game->sprites()->currentPalette();
    if (sheet->texture == landBaseCheckedTexture && palette == landBaseCheckedPalette) return landBaseCheckedOpaque;
    sf::Image pixels;
    {
        TextureLock lock;
        pixels = sheet->texture->copyToImage();
    }
    bool opaque = pixels.getSize().x >= unsigned(kLandBaseX + kLandBaseSize) &&
                  pixels.getSize().y >= unsigned(kLandBaseY + kLandBaseSize);
    for (int y = 0; opaque && y < kLandBaseSize; ++y)
        for (int x = 0; opaque && x < kLandBaseSize; ++x)
            opaque = pixels.getPixel(unsigned(kLandBaseX + x), unsigned(kLandBaseY + y)).a == 255;
    landBaseCheckedTexture = sheet->texture;
    landBaseCheckedPalette = palette;
    landBaseCheckedOpaque = opaque;
    return opaque;
}

void WorldInstance::drawSea() {
    sf::RenderTarget* target = renderTarget();
    if (!target || !game) return;
    const int s = std::max(1, scaleFactor());
    const sf::IntRect view = game->mapViewport() ? game->mapViewport()->view : sf::IntRect();
    const bool winter = game->situation().currentSeason() == kSeaWinter;

    const sf::Color waterColour =
        game->sprites() ? game->sprites()->paletteColor(winter ? 1 : 2) : sf::Color::Black;
    // The squares of visible land tiles, whose opaque base covers whatever the sea puts there.
    const int cell = 32 * s;
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int firstColumn = floorDiv(view.left, cell), firstRow = floorDiv(view.top, cell);
    const int columns = std::max(0, floorDiv(view.left + view.width - 1, cell) - firstColumn + 1);
    const int rows = std::max(0, floorDiv(view.top + view.height - 1, cell) - firstRow + 1);
    std::vector<uint8_t> landSquare;
    const bool spare = seaSparesLand && landBaseOpaque();
    if (spare) {
        std::vector<sf::Vector2i> covered;
        covered.reserve(visibleTiles.size());
        landSquare.assign(size_t(columns) * size_t(rows), 0);
        for (const SMapTile* tile : visibleTiles) {
            if (tile->land != 1) continue;
            covered.push_back({tile->x, tile->y});
            const int c = int(tile->x) - firstColumn, r = int(tile->y) - firstRow;
            if (c >= 0 && c < columns && r >= 0 && r < rows) landSquare[size_t(r) * size_t(columns) + size_t(c)] = 1;
        }
        // Water drawn there would never show, and on a large view it is most of the sea's pixels.
        const std::vector<sf::IntRect> rects =
            seaWaterRects({view.width, view.height}, s, {-view.left, -view.top}, covered);
        sf::VertexArray water(sf::Triangles);
        for (const sf::IntRect& r : rects) {
            const float l = float(r.left), t = float(r.top), rr = float(r.left + r.width), b = float(r.top + r.height);
            const sf::Vector2f corners[4] = {{l, t}, {rr, t}, {rr, b}, {l, b}};
            for (int c : {0, 1, 2, 0, 2, 3}) water.append(sf::Vertex(corners[c], waterColour));
        }
        // Opaque water replaces what lies under it, which the rasterizer fills for less than
        // it blends.
        if (water.getVertexCount() > 0) target->draw(water, waterColour.a == 255 ? sf::BlendNone : sf::BlendAlpha);
    } else {
        sf::RectangleShape water(sf::Vector2f(float(view.width), float(view.height)));
        water.setFillColor(waterColour);
        target->draw(water);
    }
    ++frameDrawCalls;
    // Whether the part of a piece's screen box inside the view lies wholly on land squares,
    // where nothing of it would show.
    auto underLand = [&](const sf::FloatRect& box) {
        if (!spare) return false;
        const int left = std::max(0, int(std::floor(box.left)));
        const int right = std::min(view.width, int(std::ceil(box.left + box.width)));
        const int top = std::max(0, int(std::floor(box.top)));
        const int bottom = std::min(view.height, int(std::ceil(box.top + box.height)));
        if (left >= right || top >= bottom) return true;
        const int c0 = floorDiv(left + view.left, cell) - firstColumn;
        const int c1 = floorDiv(right - 1 + view.left, cell) - firstColumn;
        const int r0 = floorDiv(top + view.top, cell) - firstRow;
        const int r1 = floorDiv(bottom - 1 + view.top, cell) - firstRow;
        if (c0 < 0 || r0 < 0 || c1 >= columns || r1 >= rows) return false;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (!landSquare[size_t(r) * size_t(columns) + size_t(c)]) return false;
        return true;
    };

    // The images in a fixed order, through one batch: images that share a page of the atlas
    // share a call. The pieces of two grid cells never overlap (cells lie three or four tiles
    // apart and the images are smaller), so drawing every shadow before every highlight looks
    // the same as drawing them cell by cell.
    const std::vector<SpriteRecord*>* sprites =
        game->sprites() ? &game->sprites()->groupSprites(SPRITES_MAP) : nullptr;
    const std::vector<SeaPiece> pieces = seaPieces(view, s, winter, seaAngles, seaFactors);
    const int images[] = {MAP_IMAGE_WAVES_SHADOW, MAP_IMAGE_WAVES_HIGHLIGHT, MAP_IMAGE_ICE_FIRST, MAP_IMAGE_ICE_FIRST + 1, MAP_IMAGE_ICE_FIRST + 2};
    SpriteBatch batch(*target, game->sprites(), &frameDrawCalls);
    for (int image : images) {
        SpriteRecord* record = sprites && size_t(image) < sprites->size() ? (*sprites)[size_t(image)] : nullptr;
        if (!record || !record->sprite || !record->sprite->getTexture()) continue;
        for (const SeaPiece& piece : pieces) {
            if (piece.image != image) continue;
            if (image == MAP_IMAGE_WAVES_HIGHLIGHT) record->sprite->setScale(piece.mirrored ? float(-s) : float(s), float(s));
            record->sprite->setPosition(float(piece.x), float(piece.y));
            if (underLand(record->sprite->getGlobalBounds())) continue;
            batch.add(*record->sprite);
        }
    }
    batch.flush();

    const float dt = game->situation().getFrameTime();
    seaAngles[0] += kFirstAnglePerSecond * dt;
    seaAngles[1] += kSecondAnglePerSecond * dt;
    for (float& angle : seaAngles)
        if (angle > 360.0f) angle -= 360.0f;
}

} // namespace game
