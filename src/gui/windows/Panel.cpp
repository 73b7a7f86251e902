/*
 * Draws the background of a box in one of two ways: as a nine-slice frame cut from a texture, or
 * as a few flat rectangles chosen by a style number. frameLayout works out a frame as plain
 * geometry without touching a render target, summing screen positions in 64 bits and narrowing
 * them to int at the end. drawFrame hands it the area the target's view shows, then draws the
 * resulting pieces and, over them, the fill. Panel::draw picks between the two ways, and drawFrame
 * can also be called on its own with shadowOnly set.
 */
#include "gui/windows/Panel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Helpers.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"

namespace gui {

namespace {

using Span = long long;

// The part of the screen a frame is cut to, in pixels; "on" false keeps every piece.
struct FrameClip {
    bool on = false;
    Span left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

// The left and top edges are widened before the size is added, so a rectangle near the limits of
// int cannot overflow its right or bottom edge.
FrameClip frameClipOf(const sf::IntRect* visible) {
    FrameClip clip;
    if (!visible) return clip;
    clip.on = true;
    clip.left = visible->left;
    clip.top = visible->top;
    clip.right = Span(visible->left) + visible->width;
    clip.bottom = Span(visible->top) + visible->height;
    return clip;
}

// Division in C++ rounds toward zero, which would misplace tiles that begin beyond the clip's
// edge; this rounds down, for b above zero. floorDivide(-7, 32) is -((7 + 31) / 32) = -1, while -7
// / 32 gives 0.
Span floorDivide(Span a, Span b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The indices [first, end) of the tiles origin + i * step, each extent long, i in [0, count),
// that reach into [low, high). Without a clip, all of them: the loops over tiles then stay
// as long as the part of the frame that can be seen, however long the frame is.
struct TileRange {
    Span first = 0, end = 0;
};

// Solves for the indices instead of testing each tile. With origin 10, step and extent 20, count
// 10 and the clip [50, 100), first is floor(20 / 20) + 1 = 2, the tile beginning at 50, and end is
// floor(89 / 20) + 1 = 5, so tiles 2, 3 and 4 remain. Tile 1 ends exactly at 50 and is left out.
TileRange tilesWithin(Span origin, Span step, Span extent, Span count, bool clipped, Span low, Span high) {
    TileRange range{0, count};
    if (!clipped || step <= 0) return range;
    range.first = std::max<Span>(0, floorDivide(low - extent - origin, step) + 1);
    range.end = std::min<Span>(count, floorDivide(high - 1 - origin, step) + 1);
    // When the tiles lie wholly outside the clip the two bounds can cross; the range is then made
    // empty rather than negative.
    if (range.end < range.first) range.end = range.first;
    return range;
}

// Mixes two units: left, top, w and h are texels, x and y are screen pixels, so the size is
// multiplied by s before it meets the clip. Empty sizes are dropped here, which lets callers pass
// a partial tile without checking for a remainder of zero. A piece that only touches the clip's
// edge is dropped too.
void addPiece(FrameLayout& layout, const FrameClip& clip, int s, int left, int top, Span w, Span h, Span x, Span y) {
    if (w <= 0 || h <= 0) return;
    if (clip.on && (x >= clip.right || y >= clip.bottom || x + w * s <= clip.left || y + h * s <= clip.top)) return;
    layout.pieces.push_back(FramePiece{sf::IntRect(left, top, static_cast<int>(w), static_cast<int>(h)),
                                       static_cast<int>(x), static_cast<int>(y)});
}

} // namespace

FrameLayout frameLayout(const PanelFrame& f, int xi, int yi, int widthi, int heighti, bool shadowOnly, int s,
                        const sf::IntRect* visible) {
    FrameLayout layout;
    const FrameClip clip = frameClipOf(visible);
    const Span x = xi, y = yi, width = widthi, height = heighti;
    const int TW = f.topCornerWidth, TH = f.topCornerHeight;
    const int BW = f.bottomCornerWidth, BH = f.bottomCornerHeight;
    const int SW = f.sideWidth, MH = f.middleHeight, MW = f.middleWidth, EH = f.edgeHeight;

    if (!shadowOnly) addPiece(layout, clip, s, 0, 0, TW, TH, x, y);
    // The upper-right corner has the width of the upper-left one.
    addPiece(layout, clip, s, TW + MW, 0, TW, TH, x + width - Span(s) * TW, y);
    addPiece(layout, clip, s, 0, BH + MH, BW, BH, x, y + height - Span(s) * BH);
    addPiece(layout, clip, s, BW + MW, BH + MH, BW, BH, x + width - Span(s) * BW, y + height - Span(s) * BH);

    // Horizontal edges: whole tiles, then one partial tile for the remainder.
    const Span innerWidth = width - 2 * Span(s) * TW;
    const Span tileWidth = Span(s) * MW;
    if (tileWidth > 0 && innerWidth > 0) {
        // With width 100, scale 2, TW 8 and MW 10, the inner width is 100 - 32 = 68 and a tile is
        // 20 pixels, so n is 3 and the partial tile is (68 - 60) / 2 = 4 texels wide. The division
        // by s keeps whole texels only.
        const Span n = innerWidth / tileWidth;
        const Span partial = (innerWidth - n * tileWidth) / s;
        const Span x0 = x + Span(s) * TW;
        const TileRange shown = tilesWithin(x0, tileWidth, tileWidth, n, clip.on, clip.left, clip.right);
        // A shadow starts at row 1 and so gets the lower edge alone.
        for (int row = shadowOnly ? 1 : 0; row < 2; ++row) {
            // Each row's tiles begin in the texture right of that row's own corner.
            const int left = row == 0 ? TW : BW;
            const int top = row == 0 ? 0 : MH + BH;
            const Span py = row == 0 ? y : y + height - Span(s) * BH;
            for (Span i = shown.first; i < shown.end; ++i)
                addPiece(layout, clip, s, left, top, MW, EH, x0 + i * tileWidth, py);
            addPiece(layout, clip, s, left, top, partial, EH, x0 + n * tileWidth, py);
        }
    }

    // Vertical edges.
    const Span innerHeight = height - 2 * Span(s) * TH;
    const Span tileHeight = Span(s) * MH;
    // Guards the division by tileHeight and skips the side edges when the two corner heights
    // already use up the frame.
    if (tileHeight > 0 && innerHeight > 0) {
        const Span m = innerHeight / tileHeight;
        const Span partial = (innerHeight - m * tileHeight) / s;
        const Span y0 = y + Span(s) * TH;
        const TileRange shown = tilesWithin(y0, tileHeight, tileHeight, m, clip.on, clip.top, clip.bottom);
        for (int side = shadowOnly ? 1 : 0; side < 2; ++side) {
            const int left = side == 0 ? 0 : TW + MW;
            // The right edge is set back by its own width, SW, so it ends flush with the frame
            // even where the corners are wider than the sides.
            const Span px = side == 0 ? x : x + width - Span(s) * SW;
            for (Span j = shown.first; j < shown.end; ++j)
                addPiece(layout, clip, s, left, TH, SW, MH, px, y0 + j * tileHeight);
            addPiece(layout, clip, s, left, TH, SW, partial, px, y0 + m * tileHeight);
        }
    }

    if (shadowOnly) return layout;
    if (f.filled) {
        // The inside is bounded by the upper corner's size on all four sides; the lower corner's
        // size plays no part in it.
        Span left = x + Span(s) * TW, top = y + Span(s) * TH;
        Span right = x + width - Span(s) * TW, bottom = y + height - Span(s) * TH;
        if (clip.on) {
            left = std::max(left, clip.left);
            top = std::max(top, clip.top);
            right = std::min(right, clip.right);
            bottom = std::min(bottom, clip.bottom);
        }
        // An inside cut away wholly by the clip is not drawn; an unclipped one is kept as it is.
        if (!clip.on || (right > left && bottom > top)) {
            layout.hasFill = true;
            layout.fill = sf::IntRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                                      static_cast<int>(bottom - top));
        }
    } else if (TW != 1 && TW > 0 && TH > 0) {
        // The middle tile steps by the corner size and may reach past the inside.
        const Span stepX = Span(s) * TW, stepY = Span(s) * TH;
        // One tile more than the whole steps is laid, to cover the remainder. With width 100,
        // scale 2 and TW 8, stepX is 16 and columns is 68 / 16 = 4, so five tiles begin at offsets
        // 0 to 64 of an inside 68 wide. With SW 8 the last one ends at 80, over the right edge,
        // whose pieces come earlier in the list.
        const Span columns = (width - 2 * stepX) / stepX;
        const Span rows = (height - 2 * stepY) / stepY;
        const Span x0 = x + stepX, y0 = y + stepY;
        const TileRange shownX = tilesWithin(x0, stepX, Span(s) * SW, columns + 1, clip.on, clip.left, clip.right);
        const TileRange shownY = tilesWithin(y0, stepY, Span(s) * MH, rows + 1, clip.on, clip.top, clip.bottom);
        for (Span j = shownX.first; j < shownX.end; ++j)
            for (Span k = shownY.first; k < shownY.end; ++k)
                addPiece(layout, clip, s, TW, TH, SW, MH, x0 + j * stepX, y0 + k * stepY);
    }
    return layout;
}

sf::IntRect visibleArea(const sf::RenderTarget& target) {
    const sf::View& view = target.getView();
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f corner = view.getCenter() - size / 2.0f;
    // A rotated view shows more than its own rectangle: nothing is cut away then.
    if (view.getRotation() != 0.0f) return sf::IntRect(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX);
    // Rounds outward so that a pixel shown only in part still counts: a corner at 10.4 with a size
    // of 100 gives 10 to 111.
    const int left = static_cast<int>(std::floor(corner.x)), top = static_cast<int>(std::floor(corner.y));
    const int right = static_cast<int>(std::ceil(corner.x + std::fabs(size.x)));
    const int bottom = static_cast<int>(std::ceil(corner.y + std::fabs(size.y)));
    return sf::IntRect(left, top, right - left, bottom - top);
}

void drawFramePieces(sf::RenderTarget& target, const SpriteRecord* record, const std::vector<FramePiece>& pieces,
                     int scale) {
    game::SpriteBatch batch(target, nullptr, nullptr);
    for (const FramePiece& piece : pieces) addSpritePiece(batch, record, piece.textureRect, piece.x, piece.y, scale);
}

// Reads the view the target has at this moment, so the view must be set before the call. The
// position is absolute, and fillColor matters only for a filled frame that is not a shadow, since
// the layout reports no fill otherwise.
void drawFrame(sf::RenderTarget& target, const PanelFrame& frame, int x, int y, int width, int height,
               bool shadowOnly, int scale, const sf::Color& fillColor) {
    const sf::IntRect visible = visibleArea(target);
    FrameLayout layout = frameLayout(frame, x, y, width, height, shadowOnly, scale, &visible);
    drawFramePieces(target, frame.texture, layout.pieces, scale);
    if (layout.hasFill)
        drawRectangle(target, layout.fill.left, layout.fill.top, layout.fill.width, layout.fill.height, fillColor);
}

Panel::Panel(game::Game* game) : Panel(game, 0, 0, 10, 10) {}

Panel::Panel(game::Game* game, int x, int y, int width, int height) : Widget(game, x, y, width, height) {
    setType(WIDGET_PANEL);
}

// Without a texture only the switch changes, and the earlier texture and measures stay for the
// next time the frame is turned on. One border serves all eight measures, so a border of 8 takes
// the pieces from a 24 x 24 area of the texture.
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
    // This form makes the frame filled in every case, unlike setFrame, which lets the caller
    // choose a tiled middle.
    frame.filled = true;
}

void Panel::setFrameBorders(bool on, int cornerWidth, int cornerHeight, int middleWidth, int edgeHeight,
                            int sideWidth, int middleHeight, SpriteRecord* texture) {
    setFrameBorders(on, cornerWidth, cornerHeight, cornerWidth, cornerHeight, middleWidth, edgeHeight, sideWidth,
                    middleHeight, texture);
}

void Panel::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    if (frame.on)
        drawFrame(target, frame, p.x, p.y, width, height, false, s, paletteColor(0));
    else
        drawStyle(target, p.x, p.y, s);
    drawChildren(target, dt);
    // The ornaments come after the children and so lie on top of them; a textured frame has none.
    if (!frame.on && cornerSprite && style != 3 && style != 4) drawCorners(target, p.x, p.y, s);
}

void Panel::drawStyle(sf::RenderTarget& target, int px, int py, int s) {
    // The shadow has the panel's own size, moved by one scaled pixel to the right and down. Styles
    // 0 to 2 then cover all but a strip at the right and bottom, while style 3 paints nothing over
    // it.
    if (shadowed) {
        if (style == 4) return;
        drawRectangle(target, px + s, py + s, width, height, paletteColor(3));
    }
    switch (style) {
    case 0:
        // Later strips win where two meet: the lower and right ones run the full length, so the
        // upper-right and lower-left corners take colour 2.
        drawRectangle(target, px, py, width, height, paletteColor(3));
        drawRectangle(target, px, py, width, s, paletteColor(1));
        drawRectangle(target, px, py, s, height, paletteColor(1));
        drawRectangle(target, px, py + height - s, width, s, paletteColor(2));
        drawRectangle(target, px + width - s, py, s, height, paletteColor(2));
        break;
    case 1:
        drawRectangle(target, px, py, width, height, paletteColor(3));
        drawRectangle(target, px, py, width, s, paletteColor(0));
        drawRectangle(target, px, py, s, height, paletteColor(0));
        // Here the lower and right strips start one scaled pixel in, so those same two corners
        // keep colour 0.
        drawRectangle(target, px + s, py + height - s, width - s, s, paletteColor(2));
        drawRectangle(target, px + width - s, py + s, s, height - s, paletteColor(2));
        break;
    case 2:
        drawRectangle(target, px, py, width, height, paletteColor(0));
        // The border is what this smaller rectangle leaves uncovered, one scaled pixel on each
        // side.
        drawRectangle(target, px + s, py + s, width - 2 * s, height - 2 * s, paletteColor(3));
        break;
    default:
        break;
    }
}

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
    // A negative scale mirrors the sprite about its origin, so the mirrored copies are placed on
    // the panel's far edges and extend back inward.
    for (const auto& place : placements) {
        corner.setScale(place.sx, place.sy);
        corner.setPosition(static_cast<float>(place.x), static_cast<float>(place.y));
        target.draw(corner);
    }
}

} // namespace gui
