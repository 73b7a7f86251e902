/*
 * Computes where the parts of a bar go, then draws them in one of two styles. The layout functions
 * are pure geometry: draw hands them the screen position, the width and the result of fraction(),
 * and paints what they return. Only the flat style uses the frame panel made by build, the blink
 * clock and the tip sprite; the segmented style returns before all three.
 */
#include "gui/controls/ValueBar.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"

namespace gui {

namespace {

// Truncates toward zero, held inside a range that keeps the pixel arithmetic in 32 bits.
int truncated(double value) {
    // NaN passes through std::clamp unchanged, and converting it to int is undefined, so it is
    // caught first.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -1.0e6, 1.0e6));
}

} // namespace

FlatBarLayout flatBarLayout(int x, int y, int w, double f, int s) {
    FlatBarLayout layout;
    // Half the inner width, since the fill grows in steps of two pixels. With w 100, s 2 and f
    // 0.5, half is 48 and filled 24: the fill is 48 pixels wide and the tip starts at x + 50.
    layout.half = w / 2 - s;
    layout.filled = truncated(f * layout.half);
    if (layout.filled > 0) layout.fill = sf::IntRect(x + s, y + s, 2 * layout.filled, 2 * s);
    const int rest = layout.half - layout.filled;
    if (rest > 0) {
        layout.tipTexels = std::min(rest, 4);
        layout.tipX = x + s + 2 * layout.filled;
        layout.tipY = y + s;
    }
    return layout;
}

std::vector<FramePiece> segmentedBarLayout(int x, int y, int w, double f, int s) {
    std::vector<FramePiece> pieces;
    for (int i = 0; i < (w - 6 * s) / s; ++i) pieces.push_back(FramePiece{sf::IntRect(3, 0, 1, 11), x + 3 * s + i * s, y});
    const int c = (w - 4 * s) / s;
    for (int i = 0; i < c; i += 2) pieces.push_back(FramePiece{sf::IntRect(11, 0, 2, 11), x + 2 * s + i * s, y});
    const int n = truncated(c * f);
    for (int i = 0; i < n; ++i) pieces.push_back(FramePiece{sf::IntRect(10, 0, 1, 11), x + 2 * s + i * s, y});
    // The end piece starts one column back, over the last filled one. The order of pieces matters,
    // because later ones cover earlier ones; the two caps come last.
    if (n > 0) pieces.push_back(FramePiece{sf::IntRect(7, 0, 3, 11), x + 2 * s + n * s - s, y});
    pieces.push_back(FramePiece{sf::IntRect(0, 0, 3, 11), x, y});
    pieces.push_back(FramePiece{sf::IntRect(4, 0, 3, 11), x + w - 3 * s, y});
    return pieces;
}

bool advanceBlink(float& blinkTime, float dt, double threshold, double value) {
    // Above the threshold the fill shows and the clock stands still. Otherwise it shows for the
    // first 0.175 of each 0.35 cycle.
    if (!(threshold >= value)) return true;
    blinkTime += dt;
    if (blinkTime >= 0.35f) {
        blinkTime = 0.0f;
        return true;
    }
    return blinkTime < 0.175f;
}

ValueBar::ValueBar(game::Game* game, int x, int y, int width, double minV, double maxV, double currentV)
    : Widget(game, x, y, width, 4 * game::scaleFactor()), minValue(minV), maxValue(maxV), currentValue(currentV) {
    setType(WIDGET_VALUE_BAR);
}

ValueBar::~ValueBar() = default;

void ValueBar::build(int option) {
    framePanel = new Panel(game, 0, 0, width, height);
    addWidget(framePanel);
}

double ValueBar::fraction() const {
    const double range = maxValue - minValue;
    if (range == 0.0) return 0.0;
    return (currentValue - minValue) / range;
}

void ValueBar::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    if (style == 1) {
        SpriteRecord* parts =
            services() ? services()->interfaceSprite(IMAGE_FANCY_BAR) : nullptr;
        drawFramePieces(target, parts, segmentedBarLayout(p.x, p.y, width, fraction(), s), s);
        return;
    }
    if (drawFrame) drawChildren(target, dt);
    // The tip belongs to the fill and blinks with it.
    if (!advanceBlink(blinkTime, dt, blinkThreshold, currentValue)) return;
    const sf::Color color = paletteColor(colorIndex);
    FlatBarLayout layout = flatBarLayout(p.x, p.y, width, fraction(), s);
    drawRectangle(target, layout.fill.left, layout.fill.top, layout.fill.width, layout.fill.height, color);
    if (layout.tipTexels > 0 && tipSprite)
        drawSpritePiece(target, tipSprite, sf::IntRect(0, 0, layout.tipTexels, 2), layout.tipX, layout.tipY, s, color);
}

} // namespace gui
