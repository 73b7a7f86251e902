#pragma once
// A frame animation played out of one sprite whose image is a strip of equal frames, side by
// side or one above the other. The sprite belongs to the sprite manager; several animations
// may share it, since every draw sets its texture rectangle and position anew.
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstdint>

struct SpriteRecord;

namespace game {

class AnimatingSprite {
public:
    AnimatingSprite(SpriteRecord* sprite, int frameWidth, int frameHeight, int frameCount, float frameTime, bool loop);
    virtual ~AnimatingSprite();

    virtual void update(float dt);
    // Draws the current frame with the sprite's origin at (x, y).
    virtual void draw(sf::RenderTarget& target, float x, float y);
    // The texture rectangle the current frame shows.
    sf::IntRect frameRect() const;

    // Owners start, stop and place the animation through these directly.
    bool playing = true;
    bool loop;
    float frameTime;
    float timer = 0.0f;
    int32_t currentFrame = 0;
    int32_t frameCount;
    uint16_t firstFrame = 0;
    int32_t frameWidth;
    int32_t frameHeight;
    bool randomOrder = false;
    SpriteRecord* sprite;
};

} // namespace game
