#pragma once
// The sprites of one frame gathered into vertex arrays: the map's objects, a window's frame
// pieces, a text's glyphs. Each draw call costs the software rasterizer more than the few
// pixels of a small sprite, so calls are what a frame saves. Sprites are added in drawing order;
// consecutive sprites that show the same texture, or textures copied onto the same page of the
// sprite manager's atlas, go out in one draw call. A sprite is added exactly as drawing it with
// default render states would show it, so the frame's pixels do not change. A sprite placed on
// whole pixels at a whole scale goes out as only the parts of its picture that are not clear
// (which the atlas knows), so that sparse pictures cost the rasterizer fewer pixels.
#include <SFML/Graphics.hpp>

#include <cstdint>

class SpriteManager;

namespace game {

// A sprite's picture (TEXTURE_RECT, its texture coordinates moved by OFFSET) as two triangles
// appended to VERTICES, as the render target draws the sprite: its own four corners put through
// TRANSFORM, split along the same diagonal, so that the pixels come out the same.
void appendSpriteQuad(sf::VertexArray& vertices, const sf::IntRect& textureRect, const sf::Transform& transform,
                      const sf::Color& color, sf::Vector2i offset = {});

class SpriteBatch {
public:
    // `sprites` may be null: each texture then stands on its own. `drawCalls`, when set,
    // counts every call the batch makes.
    SpriteBatch(sf::RenderTarget& target, SpriteManager* sprites, uint32_t* drawCalls);
    ~SpriteBatch() { flush(); }
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // As target.draw(sprite) would draw it now; a sprite without a texture draws nothing.
    void add(const sf::Sprite& sprite);
    // Draws what was added; call it before anything is drawn past the batch.
    void flush();

private:
    sf::RenderTarget& target;
    SpriteManager* sprites;
    uint32_t* drawCalls;
    // Whether the target's view maps its coordinates one to one onto its pixels.
    bool pixelView = false;
    sf::Vector2f targetSize;
    const sf::Texture* texture = nullptr;
    sf::VertexArray vertices;
};

} // namespace game
