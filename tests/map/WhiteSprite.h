#pragma once
// A sprite record over a small white texture, for drawing map objects onto a canvas.
#include <SFML/Graphics.hpp>

#include "core/media/SpriteManager.h"

namespace testsupport {

struct WhiteSprite {
    explicit WhiteSprite(unsigned size) {
        sf::Image pixels;
        pixels.create(size, size, sf::Color::White);
        loaded = texture.loadFromImage(pixels);
        sprite.setTexture(texture, true);
        record.sprite = &sprite;
    }
    WhiteSprite(const WhiteSprite&) = delete;
    WhiteSprite& operator=(const WhiteSprite&) = delete;

    bool loaded = false;
    sf::Texture texture;
    sf::Sprite sprite;
    SpriteRecord record;
};

} // namespace testsupport
