#include "core/media/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "core/media/SpriteManager.h"

namespace game {

namespace {

bool whole(float value) { return std::floor(value) == value; }

// A transform that neither turns nor shears, scales by whole numbers and moves by whole
// pixels: every texel's edges land on pixel edges and every pixel's centre lies inside one
// texel's square, so a pixel shows the same texel whichever quad of the sprite draws it.
bool onPixelGrid(const sf::Transform& transform) {
    const float* m = transform.getMatrix();
    return m[1] == 0.0f && m[4] == 0.0f && m[0] != 0.0f && m[5] != 0.0f && whole(m[0]) && whole(m[5]) &&
           whole(m[12]) && whole(m[13]);
}

bool viewIsPixels(const sf::RenderTarget& target) {
    const sf::View& view = target.getView();
    const sf::Vector2f size(target.getSize());
    return view.getSize() == size && view.getCenter() == size / 2.0f && view.getRotation() == 0.0f &&
           view.getViewport() == sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
}

} // namespace

void appendSpriteQuad(sf::VertexArray& vertices, const sf::IntRect& textureRect, const sf::Transform& transform,
                      const sf::Color& color, sf::Vector2i offset) {
    const sf::IntRect& r = textureRect;
    const float w = float(std::abs(r.width));
    const float h = float(std::abs(r.height));
    const float left = float(r.left + offset.x), right = left + float(r.width);
    const float top = float(r.top + offset.y), bottom = top + float(r.height);
    const sf::Vertex corners[4] = {
        {transform.transformPoint(0, 0), color, {left, top}},
        {transform.transformPoint(0, h), color, {left, bottom}},
        {transform.transformPoint(w, 0), color, {right, top}},
        {transform.transformPoint(w, h), color, {right, bottom}},
    };
    for (int i : {0, 1, 2, 2, 1, 3}) vertices.append(corners[i]);
}

SpriteBatch::SpriteBatch(sf::RenderTarget& target, SpriteManager* sprites, uint32_t* drawCalls)
    : target(target), sprites(sprites), drawCalls(drawCalls), pixelView(viewIsPixels(target)),
      targetSize(target.getSize()), vertices(sf::Triangles) {}

void SpriteBatch::add(const sf::Sprite& sprite) {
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

    const sf::Transform& transform = sprite.getTransform();
    const sf::Color color = sprite.getColor();
    if (sprites && inside && pixelView && r.width > 0 && r.height > 0 && onPixelGrid(transform)) {
        if (const std::vector<sf::IntRect>* parts = sprites->atlasCover(own, r)) {
            const float* m = transform.getMatrix();
            // Each part cut to the target's rectangle: a corner outside it sends the whole call
            // through the rasterizer's clipping stage, whose cost grows with the call's size.
            // The cut falls on pixel edges, where the picture is sampled exactly as before.
            auto span = [](float a, float b, float scale, float shift, float limit, float& from, float& to) {
                const float low = std::max(0.0f, std::min(scale * a + shift, scale * b + shift));
                const float high = std::min(limit, std::max(scale * a + shift, scale * b + shift));
                if (low >= high) return false;
                const float p = (low - shift) / scale, q = (high - shift) / scale;
                from = std::min(p, q);
                to = std::max(p, q);
                return true;
            };
            for (const sf::IntRect& part : *parts) {
                float x0, x1, y0, y1;
                if (!span(float(part.left - r.left), float(part.left - r.left + part.width), m[0], m[12], targetSize.x, x0, x1) ||
                    !span(float(part.top - r.top), float(part.top - r.top + part.height), m[5], m[13], targetSize.y, y0, y1))
                    continue;
                const float u0 = x0 + float(r.left + place.offset.x), u1 = x1 + float(r.left + place.offset.x);
                const float v0 = y0 + float(r.top + place.offset.y), v1 = y1 + float(r.top + place.offset.y);
                const sf::Vertex corners[4] = {
                    {transform.transformPoint(x0, y0), color, {u0, v0}},
                    {transform.transformPoint(x0, y1), color, {u0, v1}},
                    {transform.transformPoint(x1, y0), color, {u1, v0}},
                    {transform.transformPoint(x1, y1), color, {u1, v1}},
                };
                for (int i : {0, 1, 2, 2, 1, 3}) vertices.append(corners[i]);
            }
            return;
        }
    }

    appendSpriteQuad(vertices, r, transform, color, place.offset);
}

void SpriteBatch::flush() {
    if (vertices.getVertexCount() > 0 && texture) {
        sf::RenderStates states;
        states.texture = texture;
        target.draw(vertices, states);
        if (drawCalls) ++*drawCalls;
    }
    vertices.clear();
}

} // namespace game
