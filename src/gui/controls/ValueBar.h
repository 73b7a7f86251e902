#pragma once
// A value between a minimum and a maximum shown as a filled bar, flat or segmented; the fill
// blinks while the value is at or below a threshold.
#include <vector>

#include "gui/windows/Panel.h"

namespace gui {

// Geometry of the flat style for a bar of width w at (x, y).
struct FlatBarLayout {
    int half = 0;       // w / 2 - s
    int filled = 0;     // fraction × half, truncated
    sf::IntRect fill;   // empty when nothing is filled
    int tipTexels = 0;  // width of the tip's texture rectangle; 0 draws no tip
    int tipX = 0, tipY = 0;
};
FlatBarLayout flatBarLayout(int x, int y, int width, double fraction, int scale);

// The pieces of gui sprite 182 for the segmented style, in drawing order.
std::vector<FramePiece> segmentedBarLayout(int x, int y, int width, double fraction, int scale);

// Advances the blink phase by dt; returns whether the fill shows in this frame.
bool advanceBlink(float& blinkTime, float dt, double threshold, double value);

class ValueBar : public Widget {
public:
    ValueBar(game::Game* game, int x, int y, int width, double minValue, double maxValue, double currentValue);
    ~ValueBar() override;

    void draw(sf::RenderTarget& target, float dt) override;
    void build(int option) override;

    // (current - min) / (max - min), not clamped; 0 when the range is empty.
    double fraction() const;

    Panel* framePanel = nullptr;
    double minValue;
    double maxValue;
    double currentValue;
    double blinkThreshold = -1.0;
    float blinkTime = 0.0f;
    bool drawFrame = true;
    int32_t style = 0;
    uint16_t colorIndex = 0;
    // The palette entry that stands behind the fill, or -1 when the bar names none: the GUI
    // gives such a bar the entry that stands out most against it whenever the palette changes.
    int32_t backdropIndex = -1;
    SpriteRecord* tipSprite = nullptr;
};

} // namespace gui
