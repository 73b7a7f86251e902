/*
 * Draws a dividing line, either upright from sprite pieces joined by bars, or level between two
 * optional caps. A level line takes its length from width and an upright one from height, which
 * the constructor sets to 1, so an upright separator needs its height set afterwards.
 */
#include "gui/controls/Separator.h"

#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"

namespace gui {

// With h 100 and s 1 the middle piece covers y + 42 to y + 57, and the bars start at y + 9 and y +
// 57, each 50 - 17 = 33 long. Their length is positive only while h / 2 is above 17 * s.
VerticalSeparatorLayout verticalSeparatorLayout(int x, int y, int h, int s) {
    VerticalSeparatorLayout layout;
    layout.pieces.push_back(FramePiece{sf::IntRect(0, 0, 5, 9), x, y});
    layout.pieces.push_back(FramePiece{sf::IntRect(5, 0, 5, 9), x, y + h - 9 * s});
    layout.pieces.push_back(FramePiece{sf::IntRect(10, 0, 5, 15), x, y + h / 2 - 8 * s});
    layout.bars[0] = sf::IntRect(x + 2 * s, y + 9 * s, s, h / 2 - 17 * s);
    layout.bars[1] = sf::IntRect(x + 2 * s, y + h / 2 + 7 * s, s, h / 2 - 17 * s);
    return layout;
}

Separator::Separator(game::Game* game, int x, int y, int length, int styleValue)
    : Widget(game, x, y, length, 1), style(styleValue) {
    setType(WIDGET_SEPARATOR);
}

Separator::~Separator() = default;

namespace {

// Width of a cap on screen: its texture width times its own horizontal scale.
int capWidth(const SpriteRecord* cap) {
    // A missing cap counts as zero wide, so the line runs right to that end.
    if (!cap || !cap->sprite) return 0;
    return static_cast<int>(cap->sprite->getLocalBounds().width * cap->sprite->getScale().x);
}

void drawCap(sf::RenderTarget& target, const SpriteRecord* cap, int x, int y) {
    if (!spriteDrawable(cap)) return;
    sf::Sprite copy = *cap->sprite;
    copy.setPosition(static_cast<float>(x), static_cast<float>(y));
    target.draw(copy);
}

} // namespace

void Separator::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    if (vertical) {
        SpriteRecord* bar = services() ? services()->interfaceSprite(IMAGE_VERTICAL_SEPARATOR)
                                : nullptr;
        VerticalSeparatorLayout layout = verticalSeparatorLayout(p.x, p.y, height, s);
        drawFramePieces(target, bar, layout.pieces, s);
        for (const sf::IntRect& r : layout.bars) drawRectangle(target, r.left, r.top, r.width, r.height, paletteColor(3));
    } else {
        drawCap(target, leftCap, p.x, p.y);
        const int rightLeft = p.x + width - capWidth(rightCap);
        drawCap(target, rightCap, rightLeft, p.y);
        // At x 10 with width 100 and caps 8 wide, the right cap starts at 102 and the line fills
        // 18 to 102.
        const int x0 = p.x + capWidth(leftCap);
        drawRectangle(target, x0, p.y, rightLeft - x0, s, paletteColor(style == 0 ? 0 : 3));
    }
    drawChildren(target, dt);
}

} // namespace gui
