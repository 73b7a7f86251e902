#pragma once
// The rectangular background of the interface: a bevelled or bordered box in palette colours,
// or a nine-slice frame cut from a texture, with an optional drop shadow and corner ornaments.
#include <vector>

#include "gui/Widget.h"

namespace gui {

// Nine-slice description; every length is in texels of the texture, before the UI scale.
struct PanelFrame {
    bool on = false;
    SpriteRecord* texture = nullptr;
    int32_t topCornerWidth = 0;
    int32_t topCornerHeight = 0;
    int32_t bottomCornerWidth = 0;
    int32_t bottomCornerHeight = 0;
    int32_t sideWidth = 0;
    int32_t middleHeight = 0;
    int32_t middleWidth = 0;
    int32_t edgeHeight = 0;
    bool filled = false;
};

// One piece of a frame: a texture rectangle drawn at the UI scale at a screen position.
struct FramePiece {
    sf::IntRect textureRect;
    int x = 0;
    int y = 0;
};

// The pieces of a frame in drawing order, and the plain inside of a filled frame.
struct FrameLayout {
    std::vector<FramePiece> pieces;
    bool hasFill = false;
    sf::IntRect fill; // screen pixels, palette colour 0
};

// Where every piece of a nine-slice frame goes (screen pixels; x, y absolute). A shadow keeps
// only the upper-right, lower-left and lower-right corners and the lower and right edges.
// Given a visible area, only the pieces reaching into it are made and the fill is cut to it,
// so the work follows what can be seen, not the size of the frame.
FrameLayout frameLayout(const PanelFrame& frame, int x, int y, int width, int height, bool shadowOnly, int scale,
                        const sf::IntRect* visible = nullptr);
// The pieces of one picture (a frame's corners and edges, a bar's segments) in one draw call.
void drawFramePieces(sf::RenderTarget& target, const SpriteRecord* record, const std::vector<FramePiece>& pieces,
                     int scale);
// The rectangle of world pixels a target's view shows.
sf::IntRect visibleArea(const sf::RenderTarget& target);
void drawFrame(sf::RenderTarget& target, const PanelFrame& frame, int x, int y, int width, int height,
               bool shadowOnly, int scale, const sf::Color& fillColor);

class Panel : public Widget {
public:
    explicit Panel(game::Game* game);
    Panel(game::Game* game, int x, int y, int width, int height);

    void draw(sf::RenderTarget& target, float dt) override;

    void setFrame(bool on, SpriteRecord* texture, int border, bool filled);
    void setFrameBorders(bool on, int topCornerWidth, int topCornerHeight, int bottomCornerWidth,
                         int bottomCornerHeight, int middleWidth, int edgeHeight, int sideWidth, int middleHeight,
                         SpriteRecord* texture);
    // One corner size for both rows.
    void setFrameBorders(bool on, int cornerWidth, int cornerHeight, int middleWidth, int edgeHeight, int sideWidth,
                         int middleHeight, SpriteRecord* texture);

    int32_t style = 0; // 0, 1, 2 pictures; 3 and 4 none, without ornaments; 4 also without shadow
    bool shadowed = false;
    PanelFrame frame;
    SpriteRecord* cornerSprite = nullptr;
    SpriteRecord* shadowFrame = nullptr;

private:
    void drawStyle(sf::RenderTarget& target, int px, int py, int s);
    void drawCorners(sf::RenderTarget& target, int px, int py, int s);
};

} // namespace gui
