#pragma once
// Sprites of one texture gathered into one vertex array and drawn with one call. Each sprite
// is added exactly as it would be drawn (its rectangle, transform and colour at that moment),
// so a batch drawn once shows what drawing the sprites one by one in the same order shows.
#include <SFML/Graphics.hpp>

#include <cmath>
#include <cstdint>

namespace game {

class QuadBatch {
public:
    QuadBatch() : vertices(sf::Triangles) {}

    // Empties the batch; later sprites must show `texture`.
    void begin(const sf::Texture* batchTexture) {
        texture = batchTexture;
        vertices.clear();
    }
    void add(const sf::Sprite& sprite) { add(sprite.getTextureRect(), sprite.getTransform(), sprite.getColor()); }
    // A sprite's quad from its parts: what add(sprite) adds for a sprite with this texture
    // rectangle, transform and colour.
    void add(const sf::IntRect& r, const sf::Transform& transform, const sf::Color& color) {
        const float w = float(std::abs(r.width));
        const float h = float(std::abs(r.height));
        const float left = float(r.left), right = float(r.left + r.width);
        const float top = float(r.top), bottom = float(r.top + r.height);
        const sf::Vertex corners[4] = {
            {transform.transformPoint(0, 0), color, {left, top}},
            {transform.transformPoint(w, 0), color, {right, top}},
            {transform.transformPoint(w, h), color, {right, bottom}},
            {transform.transformPoint(0, h), color, {left, bottom}},
        };
        for (int i : {0, 1, 2, 0, 2, 3}) vertices.append(corners[i]);
    }
    // Draws what was added, if anything, and counts the call.
    void draw(sf::RenderTarget& target, uint32_t* drawCalls) {
        if (vertices.getVertexCount() == 0 || !texture) return;
        sf::RenderStates states;
        states.texture = texture;
        target.draw(vertices, states);
        if (drawCalls) ++*drawCalls;
    }
    size_t quadCount() const { return vertices.getVertexCount() / 6; }

private:
    const sf::Texture* texture = nullptr;
    sf::VertexArray vertices;
};

} // namespace game
