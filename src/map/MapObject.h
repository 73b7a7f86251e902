#pragma once
// Seam: holds only what the frame's helpers need today; the local-map subsystem replaces it
// with ids, kinds, layers, sprites and saving.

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

} // namespace game
