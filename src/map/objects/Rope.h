#pragma once
// A rope a member has let down from its tile to the neighbouring tile one level below: a plain
// map object that shows one view of the rope image, chosen by where the lower tile lies, at an
// offset from the member's position. The object keeps the lower tile's index in a state word,
// so that a rope read back from a save shows the view it was lowered with.
#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace game {

class MapObject;

// The view of the rope image (texture rectangle) and where it hangs from the position it was
// lowered from (unscaled map pixels), by where the lower tile lies from that position's tile.
struct RopeView {
    int left, top, width, height;
    float offsetX, offsetY;
};
RopeView ropeViewToward(int dx, int dy);

// Whether the object is a rope: a plain object showing the rope image.
bool isRope(const MapObject& object);

// The tile the rope hangs down to, in a world `worldWidth` tiles wide (which must be above 0).
sf::Vector2i ropeLowerTile(const MapObject& rope, int worldWidth);

// Makes the rope show the view toward the lower tile stored in it, in a world `worldWidth`
// tiles wide. The object's own tile is the one it was lowered from.
void showRopeView(MapObject& rope, int worldWidth);

} // namespace game
