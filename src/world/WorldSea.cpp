// The animated sea, or the winter ice, behind the local map.
#include <SFML/Graphics.hpp>

#include <cmath>

#include "app/Game.h"
#include "app/core/Helpers.h"
#include "app/core/media/SpriteIds.h"
#include "app/core/media/SpriteManager.h"
#include "map/Viewport.h"
#include "world/QuadBatch.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Works out where the wave or ice images stand for a view rectangle, then paints them over a flat
// water colour. drawSea hands the view, scale, season and swing angles to seaPieces, which draws
// nothing and only returns screen positions; the pieces then go into one batch per image. The
// angles move on at the end of drawSea, so a frame shows them as they stood before its own time
// step.
constexpr int kSeaWinter = 3;
// Positions in SPRITES_MAP.
constexpr float kSeaDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kShadowSwayX = 4.0f;
constexpr float kHighlightSwayX = 1.8f;
// In degrees: the first angle completes a swing in 3.6 seconds, the second in 7.2.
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
    // Rounds toward zero to a multiple of k, which ties the cells to world tiles while the view
    // scrolls. With scale 2, view.left 320 and k 3, t is 5 and c0 is 3; the k added to cLast makes
    // up for that step back.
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
                // Columns lie 4 apart, so c - c0 runs 0, 4, 8 and every second column takes the
                // first ice image; in the columns between, rows alternate the other two.
                if ((c - c0) % 8 == 0)
                    pieces.push_back({MAP_IMAGE_ICE_FIRST, px + 16 * s, py + 48 * s, false});
                else if ((r - r0) % 8 == 0)
                    pieces.push_back({MAP_IMAGE_ICE_FIRST + 1, px + 16 * s, py + 16 * s, false});
                else
                    pieces.push_back({MAP_IMAGE_ICE_FIRST + 2, px + 16 * s, py + 16 * s, false});
                continue;
            }
            // Rows lie 3 apart, so from row 0 on odd and even ones alternate, and the 75 degree
            // lead keeps neighbouring rows from bobbing together.
            const float s1 = r % 2 == 1 ? sinDegrees(angles[0] + 75.0f) : sinDegrees(angles[0]);
            const float s2 = sinDegrees(angles[1]);
            const float s3 = sinDegrees(angles[0] + 125.0f);
            const float s4 = sinDegrees(angles[1] + 55.0f);
            // The sway is in screen pixels and does not grow with the scale, unlike the offset of
            // half a tile.
            pieces.push_back({MAP_IMAGE_WAVES_SHADOW, int(float(px) + kShadowSwayX * s3) + 16 * s,
                              int(float(py) + factors[1] * s4) + 16 * s, false});
            // c is a multiple of 3 here, so the row alone decides the mirroring.
            pieces.push_back({MAP_IMAGE_WAVES_HIGHLIGHT, int(float(px) + kHighlightSwayX * s2) + 16 * s,
                              int(float(py) + factors[0] * s1) + 16 * s, c % 3 == 0 && r % 2 == 0});
        }
    return pieces;
}

void WorldInstance::drawSea() {
    sf::RenderTarget* target = renderTarget();
    if (!target || !game) return;
    const int s = std::max(1, scaleFactor());
    const sf::IntRect view = game->viewport ? game->viewport->view : sf::IntRect();
    const bool winter = game->season == kSeaWinter;

    sf::RectangleShape water(sf::Vector2f(float(view.width), float(view.height)));
    water.setFillColor(game->spriteManager ? game->spriteManager->paletteColor(winter ? 1 : 2) : sf::Color::Black);
    target->draw(water);
    ++frameDrawCalls;

    // One batch per image. The pieces of two grid cells never overlap (cells lie three or four
    // tiles apart and the images are smaller), so drawing every shadow before every highlight
    // looks the same as drawing them cell by cell.
    const std::vector<SpriteRecord*>* sprites =
        game->spriteManager ? &game->spriteManager->groupSprites(SPRITES_MAP) : nullptr;
    const std::vector<SeaPiece> pieces = seaPieces(view, s, winter, seaAngles, seaFactors);
    const int images[] = {MAP_IMAGE_WAVES_SHADOW, MAP_IMAGE_WAVES_HIGHLIGHT, MAP_IMAGE_ICE_FIRST, MAP_IMAGE_ICE_FIRST + 1, MAP_IMAGE_ICE_FIRST + 2};
    for (int image : images) {
        SpriteRecord* record = sprites && size_t(image) < sprites->size() ? (*sprites)[size_t(image)] : nullptr;
        if (!record || !record->sprite || !record->sprite->getTexture()) continue;
        QuadBatch batch;
        batch.begin(record->sprite->getTexture());
        for (const SeaPiece& piece : pieces) {
            if (piece.image != image) continue;
            // Set for unmirrored pieces too, because the sprite keeps the flip of the piece
            // before.
            if (image == MAP_IMAGE_WAVES_HIGHLIGHT) record->sprite->setScale(piece.mirrored ? float(-s) : float(s), float(s));
            record->sprite->setPosition(float(piece.x), float(piece.y));
            batch.add(*record->sprite);
        }
        batch.draw(*target, &frameDrawCalls);
    }

    const float dt = game->getFrameTime();
    seaAngles[0] += kFirstAnglePerSecond * dt;
    seaAngles[1] += kSecondAnglePerSecond * dt;
    // Sine repeats every 360 degrees, so the wrap does not show, and small values keep their float
    // precision: 359.5 plus 1.6 becomes 1.1.
    for (float& angle : seaAngles)
        if (angle > 360.0f) angle -= 360.0f;
}

} // namespace game
