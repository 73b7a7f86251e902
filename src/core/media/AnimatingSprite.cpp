/*
 * Steps through the frames of a strip by elapsed time and draws the current one. Owners call
 * update with the seconds passed, then draw, which sets up the shared sprite just before using it.
 */
#include "core/media/AnimatingSprite.h"

#include <cstdlib>

#include "core/media/SpriteManager.h"

namespace game {

AnimatingSprite::AnimatingSprite(SpriteRecord* sprite, int frameWidth, int frameHeight, int frameCount,
                                 float frameTime, bool loop)
    : loop(loop), frameTime(frameTime), frameCount(frameCount), frameWidth(frameWidth), frameHeight(frameHeight),
      sprite(sprite) {}

AnimatingSprite::~AnimatingSprite() { sprite = nullptr; }

void AnimatingSprite::update(float dt) {
    if (!playing) return;
    if (currentFrame >= frameCount && !loop) return;
    timer += dt;
    if (timer < frameTime) return;
    // Surplus time is dropped, so one update advances one frame at most, however long dt was.
    timer = 0.0f;
    if (randomOrder) {
        if (frameCount < 1) {
            currentFrame = 0;
            return;
        }
        // Draws again until the frame differs from the shown one. This order never reaches the
        // end, so it runs on even without loop.
        const int32_t shown = currentFrame;
        currentFrame = std::rand() % frameCount;
        while (frameCount >= 2 && currentFrame == shown) currentFrame = std::rand() % frameCount;
        return;
    }
    ++currentFrame;
    if (currentFrame >= frameCount) {
        if (loop) {
            currentFrame = 0;
        } else {
            // Restarting takes a lower currentFrame as well as playing.
            currentFrame = frameCount;
            playing = false;
        }
    }
}

sf::IntRect AnimatingSprite::frameRect() const {
    const int n = firstFrame + currentFrame;
    int textureWidth = 0;
    if (sprite && sprite->texture) textureWidth = static_cast<int>(sprite->texture->getSize().x);
    // Frames narrower than the texture lie side by side: 32 wide in 128, frame 2 starts at x = 64.
    if (frameWidth < textureWidth) return sf::IntRect(n * frameWidth, 0, frameWidth, frameHeight);
    return sf::IntRect(0, n * frameHeight, frameWidth, frameHeight);
}

void AnimatingSprite::draw(sf::RenderTarget& target, float x, float y) {
    if (!sprite || !sprite->sprite) return;
    sprite->sprite->setTextureRect(frameRect());
    sprite->sprite->setPosition(x, y);
    target.draw(*sprite->sprite);
}

} // namespace game
