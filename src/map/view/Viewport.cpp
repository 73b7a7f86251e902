/*
 * Moves a camera rectangle over the map. setPosition is where the corner is clamped and where both
 * the exact position and the truncated view are written, so scrolling, centring, resizing and
 * shaking all go through it. Each frame, update first turns an animated move into direction bits,
 * then takes at most one timed step along them, and shakes last, so the shake starts from the
 * position just reached. An animated move ends once no direction is left to ask for.
 */
#include "map/view/Viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "map/MapDelegates.h"
#include "map/MapHost.h"
#include "map/MapTile.h"

namespace game {

namespace {

constexpr float kScrollInterval = 0.01f;    // seconds between user scroll steps
// An intensity of 3.3 therefore fades out in about two seconds.
constexpr float kShakeDecayPerSecond = 1.65f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

} // namespace

Viewport::Viewport(CameraHost* owner, float x, float y, int width, int height, int scale)
    : owner(owner), view(0, 0, width, height), scale(scale) {
    setPosition(x, y);
}

void Viewport::setPosition(float x, float y) {
    // Only right and bottom decide whether there are limits: with both at 0 the corner may go
    // anywhere, and left and top are not read.
    if (bounds.right != 0 || bounds.bottom != 0) {
        // Along an axis where the view is larger than the bounds, what they hold stands in the
        // middle of the view, with an equal band on either side, and does not scroll.
        auto clampAxis = [](float at, int low, int high, int size) {
            // Bounds from 0 to 600 in a view of 800 put the corner at 0 - 200 / 2 = -100, which
            // leaves a band of 100 on each side.
            if (high > low && high - low < size) return static_cast<float>(low - (size - (high - low)) / 2);
            return std::min(std::max(at, static_cast<float>(low)), static_cast<float>(high - size));
        };
        x = clampAxis(x, bounds.left, bounds.right, view.width);
        y = clampAxis(y, bounds.top, bounds.bottom, view.height);
    }
    position = {x, y};
    view.left = static_cast<int>(x);
    view.top = static_cast<int>(y);
}

void Viewport::centerTo(float x, float y) {
    animating = false;
    const float left = x - static_cast<float>(view.width / 2);
    const float top = y - static_cast<float>(view.height / 2);
    std::printf("center to: (%.0f, %.0f)\n", left, top);
    setPosition(left, top);
}

bool Viewport::isVisible(float x, float y) const {
    const float tile = static_cast<float>(kTileSize * scale);
    return x <= static_cast<float>(view.left + view.width) && y <= static_cast<float>(view.top + view.height) &&
           x + tile >= static_cast<float>(view.left) && y + tile >= static_cast<float>(view.top);
}

void Viewport::shake(float intensity) {
    if (intensity <= shakeIntensity) return;
    shakeIntensity = intensity;
    shaking = true;
}

void Viewport::animateMoveTo(float x, float y, int stepPixels, float stepDelay, int id) {
    animating = true;
    target = {x, y};
    // A step below one pixel would never reach the target, and the move would never end.
    step = std::max(1, stepPixels);
    delay = stepDelay;
    animationId = id;
}

void Viewport::setSize(int width, int height) {
    view.width = width;
    view.height = height;
    setPosition(position.x, position.y);
}

int Viewport::scrollSpeed() const {
    // Without an owner the speed is 0 and requested scrolling stands still; animated moves use
    // their own step instead.
    return owner ? owner->scrollSpeedSetting() : 0;
}

void Viewport::requestTowardTarget() {
    const bool noRight = bounds.right == 0;
    const bool noBottom = bounds.bottom == 0;
    // An axis asks only while the corner can still move toward the target, so a target beyond the
    // bounds ends the move at the edge instead of keeping it running for ever.
    if (position.x > target.x && (position.x > static_cast<float>(bounds.left) || noRight))
        scrollDirections |= SCROLL_LEFT;
    else if (position.x < target.x && (position.x < static_cast<float>(bounds.right - view.width) || noRight))
        scrollDirections |= SCROLL_RIGHT;
    if (position.y > target.y && (position.y > static_cast<float>(bounds.top) || noBottom))
        scrollDirections |= SCROLL_UP;
    else if (position.y < target.y && (position.y < static_cast<float>(bounds.bottom - view.height) || noBottom))
        scrollDirections |= SCROLL_DOWN;
}

void Viewport::finishAnimation() {
    // Cleared before the calls below, so a listener that starts another move from its callback
    // keeps it running.
    animating = false;
    std::printf("View rests at (%d, %d)\n", view.left, view.top);
    if (animationDelegate) animationDelegate->viewportAnimationFinished(animationId);
    if (owner) owner->cameraMoveFinished(animationId);
}

void Viewport::scrollOneStep() {
    const float length = static_cast<float>(animating ? std::max(1, step) : scrollSpeed());
    if (scrollDirections & SCROLL_UP) {
        setPosition(position.x, position.y - length);
        // A step that reaches or passes the target lands on it exactly: from y 105 toward 100 with
        // 16 pixels, 89 is pulled back to 100.
        if (animating && position.y <= target.y) {
            setPosition(position.x, target.y);
            scrollDirections &= ~SCROLL_UP;
        }
    } else if (scrollDirections & SCROLL_DOWN) {
        setPosition(position.x, position.y + length);
        if (animating && position.y >= target.y) {
            setPosition(position.x, target.y);
            scrollDirections &= ~SCROLL_DOWN;
        }
    }
    if (scrollDirections & SCROLL_LEFT) {
        setPosition(position.x - length, position.y);
        if (animating && position.x <= target.x) {
            setPosition(target.x, position.y);
            scrollDirections &= ~SCROLL_LEFT;
        }
    } else if (scrollDirections & SCROLL_RIGHT) {
        setPosition(position.x + length, position.y);
        if (animating && position.x >= target.x) {
            setPosition(target.x, position.y);
            scrollDirections &= ~SCROLL_RIGHT;
        }
    }
}

void Viewport::applyShake(float dt) {
    if (!shaking) return;
    const int a = std::rand();
    // An intensity of 2 gives n = 2000, so the length before scaling stays below 20; at scale 2 it
    // is at most 39 pixels.
    const int n = static_cast<int>(shakeIntensity * 1000.0f);
    if (n < 1) return;
    const int c = std::rand();
    const int length = static_cast<int>(static_cast<float>(c % n) / 100.0f * static_cast<float>(scale));
    const float angle = static_cast<float>(a % 360) * kDegreesToRadians;
    // The offset only moves the view: the stored position stays where it was.
    const sf::Vector2f rest = position;
    setPosition(rest.x + static_cast<float>(length) * std::sin(angle), rest.y + static_cast<float>(length) * std::cos(angle));
    // setPosition has overwritten position too; left that way, the random offsets would add up
    // from frame to frame and the camera would drift.
    position = rest;
    shakeIntensity -= dt * kShakeDecayPerSecond;
    if (shakeIntensity <= 0.0f) {
        shakeIntensity = 0.0f;
        shaking = false;
        setPosition(position.x, position.y); // the view comes back to rest with the shake
    }
}

void Viewport::update(float dt) {
    if (animating) {
        requestTowardTarget();
        if (scrollDirections == 0) finishAnimation();
    }
    // Requests made while the player may not scroll are dropped here, not saved up for later.
    if (!animating && !userControllable) scrollDirections = 0;

    if (scrollDirections != 0) {
        scrollTimer += dt;
        const float interval = animating ? delay : kScrollInterval;
        if (scrollTimer >= interval) {
            // Time beyond the interval is not carried over, so a slow frame still makes a single
            // step.
            scrollTimer = 0.0f;
            scrollOneStep();
        }
        // An animated move asks again each frame from where it stands; requests of the
        // controller outside one stay as it left them.
        if (animating) scrollDirections = 0;
    }

    applyShake(dt);
}

} // namespace game
