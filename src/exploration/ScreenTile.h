#pragma once
// The map tile under a point of the window: the view's top-left corner and the point, both
// brought back to unscaled pixels (the point truncated first), then divided into tiles.
#include <SFML/System/Vector2.hpp>

#include <algorithm>
#include <cmath>

#include "map/view/Viewport.h"

namespace game {

inline sf::Vector2i tileAtScreenPoint(const Viewport& viewport, int screenX, int screenY) {
    const int s = std::max(1, viewport.scale);
    const double x = double(viewport.view.left) / s + std::trunc(double(screenX) / s);
    const double y = double(viewport.view.top) / s + std::trunc(double(screenY) / s);
    return {int(x / 32.0), int(y / 32.0)};
}

} // namespace game
