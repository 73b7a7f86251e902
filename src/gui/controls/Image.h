#pragma once
// Shows one sprite, whole or a part of it.
#include "gui/Widget.h"

namespace gui {

class Image : public Widget {
public:
    Image(game::Game* game, int x, int y, SpriteRecord* sprite);
    ~Image() override;

    void draw(sf::RenderTarget& target, float dt) override;
    // A sprite gives the widget its size at the UI scale; null keeps the old size.
    void setSprite(SpriteRecord* value);
    SpriteRecord* getSprite() const { return sprite; }
    // Shows only this part of the sprite (texels; width 0: the whole) and takes its size.
    void setSourceRect(const sf::IntRect& part);

    sf::IntRect sourceRect{0, 0, 0, 0}; // texels; width 0 shows the whole sprite
    SpriteRecord* sprite = nullptr;
    bool centerOrigin = false;
};

} // namespace gui
