#pragma once
// Seam: holds only what start-up and the frame need today; the local-map subsystem replaces
// it with the camera (scrolling, animated moves, shake).
#include <SFML/Graphics/Rect.hpp>

namespace game {
class Game;
}

class Viewport {
public:
    Viewport(game::Game* game, float x, float y, float width, float height, int scale)
        : game(game), x(x), y(y), width(width), height(height), scale(scale) {}
    virtual ~Viewport() = default;

    virtual void update(float dt) {}
    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    void setScrollBounds(const sf::FloatRect& bounds) { scrollBounds = bounds; }

    game::Game* game;
    float x, y;          // view offset in scaled map pixels
    float width, height; // view size in pixels
    int scale;
    sf::FloatRect scrollBounds;
    // While false the camera ignores edge and key scrolling.
    bool userControllable = true;
};
