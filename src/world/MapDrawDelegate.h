#pragma once

namespace game {

// Listens to the world's drawing of the local map; the exploration controller is the
// delegate while a local map is shown. The world skips the calls while it has none.
class MapDrawDelegate {
public:
    // After each of the four terrain passes on the surface (1-4), and once on both levels
    // after the map objects, before the weather (100).
    virtual void drawMapLayer(int pass) {}
    // Last, after everything the world draws.
    virtual void onMapDrawn() {}

protected:
    ~MapDrawDelegate() = default;
};

} // namespace game
