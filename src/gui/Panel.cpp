/*
 * Paints a panel's background either as a textured frame cut from a sprite or as flat palette
 * rectangles chosen by a style number, then its children on top. For the frame, frameLayout does
 * the arithmetic alone and returns a list of pieces with an optional fill, and drawFrame paints
 * that result. Measures in PanelFrame and in the pieces' rectangles are texture pixels, while
 * positions, the panel's size and the fill are screen pixels; the scale factor s converts between
 * them. Panel::draw takes the frame when it is switched on and otherwise falls back to drawStyle,
 * with mirrored corner sprites as a last layer.
 */
#include "gui/Panel.h"

#include "app/core/Helpers.h"
#include "app/core/SpriteManager.h"

namespace gui {

namespace {

// Empty pieces are dropped here, so the tiling code can pass a remainder of zero without testing
// for it.
void addPiece(FrameLayout& layout, int left, int top, int w, int h, int x, int y) {
    if (w <= 0 || h <= 0) return;
    layout.pieces.push_back(FramePiece{sf::IntRect(left, top, w, h), x, y});
}

} // namespace

// With shadowOnly the upper-left corner, the top edge, the left edge and the inside are left out,
// so only the parts on the right and bottom remain.
FrameLayout frameLayout(const PanelFrame& f, int x, int y, int width, int height, bool shadowOnly, int s) {
    FrameLayout layout;
    const int TW = f.topCornerWidth, TH = f.topCornerHeight;
    const int BW = f.bottomCornerWidth, BH = f.bottomCornerHeight;
    const int SW = f.sideWidth, MH = f.middleHeight, MW = f.middleWidth, EH = f.edgeHeight;

    // Texture columns run corner, middle, corner: with TW 8 and MW 8 the right corner is cut at
    // 16. On the screen it ends flush with the panel, s * TW before the right side.
    if (!shadowOnly) addPiece(layout, 0, 0, TW, TH, x, y);
    // The upper-right corner has the width of the upper-left one.
    addPiece(layout, TW + MW, 0, TW, TH, x + width - s * TW, y);
    addPiece(layout, 0, BH + MH, BW, BH, x, y + height - s * BH);
    addPiece(layout, BW + MW, BH + MH, BW, BH, x + width - s * BW, y + height - s * BH);

    // Horizontal edges: whole tiles, then one partial tile for the remainder.
    const int innerWidth = width - 2 * s * TW;
    // The test for a positive tile width also keeps the division below from dividing by zero. For
    // example width 100, corners and tiles of 8 and s 2 give an inner width of 68 and tiles of 16
    // on the screen: four whole tiles, then (68 - 64) / 2 = 2 texture pixels for the partial one.
    const int tileWidth = s * MW;
    if (tileWidth > 0 && innerWidth > 0) {
        const int n = innerWidth / tileWidth;
        const int partial = (innerWidth - n * tileWidth) / s;
        for (int row = shadowOnly ? 1 : 0; row < 2; ++row) {
            // Each row's tiles begin in the texture right of that row's own corner.
            const int left = row == 0 ? TW : BW;
            const int top = row == 0 ? 0 : MH + BH;
            const int py = row == 0 ? y : y + height - s * BH;
            for (int i = 0; i < n; ++i) addPiece(layout, left, top, MW, EH, x + s * TW + i * tileWidth, py);
            addPiece(layout, left, top, partial, EH, x + s * TW + n * tileWidth, py);
        }
    }

    // Vertical edges.
    const int innerHeight = height - 2 * s * TH;
    // The same split downwards: height 50, TH and MH 8 and s 1 leave 34, which is four whole tiles
    // and a partial of 2 placed at y + 40.
    const int tileHeight = s * MH;
    if (tileHeight > 0 && innerHeight > 0) {
        const int m = innerHeight / tileHeight;
        const int partial = (innerHeight - m * tileHeight) / s;
        for (int side = shadowOnly ? 1 : 0; side < 2; ++side) {
            const int left = side == 0 ? 0 : TW + MW;
            const int px = side == 0 ? x : x + width - s * SW;
            for (int j = 0; j < m; ++j) addPiece(layout, left, TH, SW, MH, px, y + s * TH + j * tileHeight);
            addPiece(layout, left, TH, SW, partial, px, y + s * TH + m * tileHeight);
        }
    }

    if (shadowOnly) return layout;
    if (f.filled) {
        layout.hasFill = true;
        // The fill is a screen rectangle, not a texture one. It can come out empty or negative on
        // a panel smaller than its corners, which drawRectangle ignores.
        layout.fill = sf::IntRect(x + s * TW, y + s * TH, width - 2 * s * TW, height - 2 * s * TH);
    } else if (TW != 1 && TW > 0 && TH > 0) {
        // The middle tile steps by the corner size and may reach past the inside.
        const int columns = (width - 2 * s * TW) / (s * TW);
        const int rows = (height - 2 * s * TH) / (s * TH);
        // Both loops include their upper bound, so one more tile is laid than fits whole: an
        // inside of 34 with steps of 8 gives columns 0 to 4. An inside slightly below zero still
        // divides to 0 and lays one tile.
        for (int j = 0; j <= columns; ++j)
            for (int k = 0; k <= rows; ++k)
                addPiece(layout, TW, TH, SW, MH, x + s * TW + j * s * TW, y + s * TH + k * s * TH);
    }
    return layout;
}

void drawFrame(sf::RenderTarget& target, const PanelFrame& frame, int x, int y, int width, int height,
               bool shadowOnly, int scale, const sf::Color& fillColor) {
    // Pieces are painted in the order they were listed, so later ones cover earlier ones, and the
    // fill comes after them all.
    FrameLayout layout = frameLayout(frame, x, y, width, height, shadowOnly, scale);
    for (const FramePiece& piece : layout.pieces)
        drawSpritePiece(target, frame.texture, piece.textureRect, piece.x, piece.y, scale);
    if (layout.hasFill)
        drawRectangle(target, layout.fill.left, layout.fill.top, layout.fill.width, layout.fill.height, fillColor);
}

Panel::Panel(game::Game* game) : Panel(game, 0, 0, 10, 10) {}

// The type code is what tree walkers such as collectWidget switch on before they cast, so it has
// to agree with the class.
Panel::Panel(game::Game* game, int x, int y, int width, int height) : Widget(game, x, y, width, height) {
    setType(WIDGET_PANEL);
}

// Without a texture only the on flag changes and the earlier measures stay, so a frame can be
// switched off and on again. One border value describes a grid of equal cells: border 8 puts the
// cells at 0, 8 and 16 in the texture.
void Panel::setFrame(bool on, SpriteRecord* texture, int border, bool filled) {
    frame.on = on;
    if (!texture) return;
    frame.texture = texture;
    frame.topCornerWidth = frame.topCornerHeight = border;
    frame.bottomCornerWidth = frame.bottomCornerHeight = border;
    frame.sideWidth = frame.middleHeight = border;
    frame.middleWidth = frame.edgeHeight = border;
    frame.filled = filled;
}

// Gives each measure separately and always asks for a filled inside. As in setFrame, a null
// texture changes the on flag alone.
void Panel::setFrameBorders(bool on, int topCornerWidth, int topCornerHeight, int bottomCornerWidth,
                            int bottomCornerHeight, int middleWidth, int edgeHeight, int sideWidth, int middleHeight,
                            SpriteRecord* texture) {
    frame.on = on;
    if (!texture) return;
    frame.texture = texture;
    frame.topCornerWidth = topCornerWidth;
    frame.topCornerHeight = topCornerHeight;
    frame.bottomCornerWidth = bottomCornerWidth;
    frame.bottomCornerHeight = bottomCornerHeight;
    frame.middleWidth = middleWidth;
    frame.edgeHeight = edgeHeight;
    frame.sideWidth = sideWidth;
    frame.middleHeight = middleHeight;
    frame.filled = true;
}

// The lower corners take the size of the upper ones.
void Panel::setFrameBorders(bool on, int cornerWidth, int cornerHeight, int middleWidth, int edgeHeight,
                            int sideWidth, int middleHeight, SpriteRecord* texture) {
    setFrameBorders(on, cornerWidth, cornerHeight, cornerWidth, cornerHeight, middleWidth, edgeHeight, sideWidth,
                    middleHeight, texture);
}

// A hidden panel returns before drawChildren, so children marked for removal also stay until it is
// drawn again. The corner sprites come after the children and lie over them; they are left out
// when a frame is on and for styles 3 and 4.
void Panel::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    if (frame.on)
        drawFrame(target, frame, p.x, p.y, width, height, false, s, paletteColor(0));
    else
        drawStyle(target, p.x, p.y, s);
    drawChildren(target, dt);
    if (!frame.on && cornerSprite && style != 3 && style != 4) drawCorners(target, p.x, p.y, s);
}

void Panel::drawStyle(sf::RenderTarget& target, int px, int py, int s) {
    // The shadow is the panel's own rectangle moved one scaled pixel right and down. Styles 0 to 2
    // then cover it except for a strip at the right and bottom, whereas style 3 paints nothing
    // over it.
    if (shadowed) {
        if (style == 4) return;
        drawRectangle(target, px + s, py + s, width, height, paletteColor(3));
    }
    switch (style) {
    // The order decides the shared corners: the bottom and right lines come last, so the
    // lower-left and upper-right corners end up in colour 2.
    case 0:
        drawRectangle(target, px, py, width, height, paletteColor(3));
        drawRectangle(target, px, py, width, s, paletteColor(1));
        drawRectangle(target, px, py, s, height, paletteColor(1));
        drawRectangle(target, px, py + height - s, width, s, paletteColor(2));
        drawRectangle(target, px + width - s, py, s, height, paletteColor(2));
        break;
    // Here the bottom and right lines start one scaled pixel in, which leaves the lower-left and
    // upper-right corners in colour 0.
    case 1:
        drawRectangle(target, px, py, width, height, paletteColor(3));
        drawRectangle(target, px, py, width, s, paletteColor(0));
        drawRectangle(target, px, py, s, height, paletteColor(0));
        drawRectangle(target, px + s, py + height - s, width - s, s, paletteColor(2));
        drawRectangle(target, px + width - s, py + s, s, height - s, paletteColor(2));
        break;
    // The border is what the inset rectangle leaves uncovered: a width of 10 at scale 1 keeps an
    // inside of 8.
    case 2:
        drawRectangle(target, px, py, width, height, paletteColor(0));
        drawRectangle(target, px + s, py + s, width - 2 * s, height - 2 * s, paletteColor(3));
        break;
    default:
        break;
    }
}

// One sprite serves all four corners. A negative scale mirrors it about its origin, so with the
// origin at its upper left, a sprite 6 wide at scale 2 placed at px + width covers the last 12
// pixels inside the panel.
void Panel::drawCorners(sf::RenderTarget& target, int px, int py, int s) {
    if (!spriteDrawable(cornerSprite)) return;
    // A copy of the shared sprite is mirrored, so the record keeps its own scale.
    sf::Sprite corner = *cornerSprite->sprite;
    const float fs = static_cast<float>(s);
    const struct {
        float sx, sy;
        int x, y;
    } placements[4] = {{fs, fs, px, py}, {-fs, fs, px + width, py}, {fs, -fs, px, py + height},
                       {-fs, -fs, px + width, py + height}};
    for (const auto& place : placements) {
        corner.setScale(place.sx, place.sy);
        corner.setPosition(static_cast<float>(place.x), static_cast<float>(place.y));
        target.draw(corner);
    }
}

} // namespace gui
