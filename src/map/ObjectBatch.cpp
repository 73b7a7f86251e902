#include "map/ObjectBatch.h"

#include <algorithm>
#include <cmath>

#include "app/core/media/SpriteManager.h"

namespace game {

ObjectBatch::ObjectBatch(sf::RenderTarget& target, SpriteManager* sprites, uint32_t* drawCalls)
    : target(target), sprites(sprites), drawCalls(drawCalls), vertices(sf::Triangles) {}

void ObjectBatch::add(const sf::Sprite& sprite) {
    const sf::Texture* own = sprite.getTexture();
    if (!own) return;
    const sf::IntRect r = sprite.getTextureRect();
    // A rectangle reaching past its texture samples the texture's clamped edge; on a page the
    // neighbouring copy would show instead, so such a sprite keeps its own texture.
    const sf::Vector2u size = own->getSize();
    const int x0 = std::min(r.left, r.left + r.width), x1 = std::max(r.left, r.left + r.width);
    const int y0 = std::min(r.top, r.top + r.height), y1 = std::max(r.top, r.top + r.height);
    const bool inside = x0 >= 0 && y0 >= 0 && x1 <= int(size.x) && y1 <= int(size.y);
    const AtlasPlace place = sprites && inside ? sprites->atlasPlace(own) : AtlasPlace{};
    const sf::Texture* shown = place.page ? place.page : own;
    if (shown != texture) {
        flush();
        texture = shown;
    }

    // The sprite's own four corners, transformed as the render target transforms a sprite,
    // and its two triangles split along the same diagonal.
    const float w = float(std::abs(r.width));
    const float h = float(std::abs(r.height));
    const float left = float(r.left + place.offset.x), right = left + float(r.width);
    const float top = float(r.top + place.offset.y), bottom = top + float(r.height);
    const sf::Transform& transform = sprite.getTransform();
    const sf::Color color = sprite.getColor();
    const sf::Vertex corners[4] = {
        {transform.transformPoint(0, 0), color, {left, top}},
        {transform.transformPoint(0, h), color, {left, bottom}},
        {transform.transformPoint(w, 0), color, {right, top}},
        {transform.transformPoint(w, h), color, {right, bottom}},
    };
    for (int i : {0, 1, 2, 2, 1, 3}) vertices.append(corners[i]);
}

void ObjectBatch::flush() {
    if (vertices.getVertexCount() > 0 && texture) {
        sf::RenderStates states;
        states.texture = texture;
        target.draw(vertices, states);
        if (drawCalls) ++*drawCalls;
    }
    vertices.clear();
}

} // namespace game
