#pragma once
// Seam: holds only what the frame's helpers need today; the local-map subsystem replaces it
// with ids, kinds, layers, sprites and saving.
#include <SFML/System/Vector2.hpp>

#include "app/core/GameUtils.h"

namespace game {

class MapObject {
public:
    MapObject() = default;
    virtual ~MapObject() = default;

    void setPosition(float newX, float newY) {
        x = newX;
        y = newY;
    }

    // Position in pixels of the local map; a tile is 32 pixels.
    float x = 0.0f;
    float y = 0.0f;
};

// The tile an object stands on.
inline sf::Vector2i tileOfObject(const MapObject& object) { return pixelToTile(object.x, object.y); }

} // namespace game
