#pragma once
// The camera of the local map and of the town and sailing screens: the rectangle of scaled
// world pixels on screen. It keeps inside optional bounds, scrolls step by step while a
// direction is requested, runs animated moves that report their end, and shakes.
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace game {

class CameraHost;
class ViewportAnimationDelegate;

// Bits of the scroll directions requested for a frame.
enum ScrollDirection {
    SCROLL_UP = 1,    // y decreases
    SCROLL_DOWN = 2,
    SCROLL_LEFT = 4,  // x decreases
    SCROLL_RIGHT = 8,
};

// Limits of the view's top-left corner: left <= x <= right - view width, top <= y <= bottom -
// view height. All four zero means no limits.
struct ViewportBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ViewportBounds&) const = default;
};

class Viewport {
public:
    Viewport(CameraHost* owner, float x, float y, int width, int height, int scale);

    // Clamps the top-left corner into the bounds (the upper limit wins when the bounds are
    // narrower than the view) and moves the view there.
    void setPosition(float x, float y);
    // Ends any animated move without telling anyone and centres the view on the point.
    void centerTo(float x, float y);
    // The view widened by one scaled tile to the left and to the top holds the point.
    bool isVisible(float x, float y) const;
    // A stronger shake replaces the running one; a weaker one changes nothing.
    void shake(float intensity);
    // Starts an animated move of the top-left corner toward (x, y): `step` pixels every
    // `delay` seconds; `id` is reported when it ends.
    void animateMoveTo(float x, float y, int step, float delay, int id);
    // A new window size: the view keeps its position, clamped again.
    void setSize(int width, int height);
    // Once per frame in the states that show a map.
    void update(float dt);

    CameraHost* owner; // the scroll speed setting and who hears that a move ended
    sf::IntRect view;        // left and top are the position truncated
    ViewportBounds bounds;   // set directly by owners (the tutorial map, the town screens)
    sf::Vector2f position;   // top-left corner of the view
    int scale;
    float scrollTimer = 0.0f;
    int scrollDirections = 0; // ScrollDirection bits requested for this frame
    bool userControllable = true;
    bool shaking = false;
    float shakeIntensity = 0.0f;
    bool animating = false;
    sf::Vector2f target;
    int step = 16;
    float delay = 0.01f;
    ViewportAnimationDelegate* animationDelegate = nullptr;
    int animationId = 0;

private:
    void requestTowardTarget();
    void finishAnimation();
    void scrollOneStep();
    void applyShake(float dt);
    int scrollSpeed() const;
};

} // namespace game
