/*
 * Draws one sprite record, whole or cut to a part, and takes the widget's size from what is shown.
 * That size uses the UI scale, while the drawn scale is the one the record's sprite carries
 * itself. Without a drawable sprite nothing is drawn, the children included.
 */
#include "gui/controls/Image.h"

#include "core/Helpers.h"
#include "core/media/SpriteManager.h"

namespace gui {

Image::Image(game::Game* game, int x, int y, SpriteRecord* value) : Widget(game) {
    setType(WIDGET_IMAGE);
    setX(x, true);
    setY(y, true);
    setSprite(value);
}

Image::~Image() = default;

void Image::setSprite(SpriteRecord* value) {
    sprite = value;
    if (!sprite || !sprite->sprite) return;
    const sf::FloatRect local = sprite->sprite->getLocalBounds();
    const float s = static_cast<float>(game::scaleFactor());
    width = static_cast<int>(local.width * s);
    height = static_cast<int>(local.height * s);
}

void Image::setSourceRect(const sf::IntRect& part) {
    sourceRect = part;
    if (part.width == 0) {
        setSprite(sprite);
        return;
    }
    const int s = game::scaleFactor();
    width = part.width * s;
    height = part.height * s;
}

void Image::draw(sf::RenderTarget& target, float dt) {
    if (!visible || !spriteDrawable(sprite)) return;
    const int s = game::scaleFactor();
    sf::Vector2i p = getAbsolutePosition();
    // The record's sprite is shared; a copy takes this image's rectangle and position.
    sf::Sprite picture = *sprite->sprite;
    // SFML places a sprite by its origin, which would shift the picture up and left. Adding the
    // scaled origin cancels that: an origin of 8 at scale 2 moves the point by 16.
    if (centerOrigin) {
        const sf::Vector2f origin = picture.getOrigin();
        p.x += static_cast<int>(origin.x * s);
        p.y += static_cast<int>(origin.y * s);
    }
    if (sourceRect.width != 0) {
        picture.setTextureRect(sourceRect);
    } else {
        // The copy keeps the size of the shared sprite's current rectangle but starts at the
        // texture's top left corner.
        const sf::FloatRect local = picture.getLocalBounds();
        picture.setTextureRect(sf::IntRect(0, 0, static_cast<int>(local.width), static_cast<int>(local.height)));
    }
    picture.setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    target.draw(picture);
    drawChildren(target, dt);
}

} // namespace gui
