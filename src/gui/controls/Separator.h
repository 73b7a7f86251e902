#pragma once
// A horizontal rule between two end caps, or a vertical ornamented bar.
#include <vector>

#include "gui/windows/Panel.h"

namespace gui {

// The pieces of a vertical separator of height h at (x, y): sprite pieces of gui sprite 197,
// then the two bars in palette colour 3.
struct VerticalSeparatorLayout {
    std::vector<FramePiece> pieces;
    sf::IntRect bars[2];
};
VerticalSeparatorLayout verticalSeparatorLayout(int x, int y, int height, int scale);

class Separator : public Widget {
public:
    Separator(game::Game* game, int x, int y, int length, int style);
    ~Separator() override;

    void draw(sf::RenderTarget& target, float dt) override;

    int32_t style;
    SpriteRecord* leftCap = nullptr;
    SpriteRecord* rightCap = nullptr;
    bool vertical = false;
};

} // namespace gui
