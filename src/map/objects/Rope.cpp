/*
 * Picks which part of the rope image a let-down rope shows from the direction of its stored lower
 * tile.
 */
#include "map/objects/Rope.h"

#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "map/MapObject.h"

namespace game {

// dx is tested first, so a lower tile at (1, -1) gets the view for the right.
RopeView ropeViewToward(int dx, int dy) {
    if (dx > 0) return {10, 0, 13, 18, 13.0f, 7.0f};
    if (dx < 0) return {23, 0, 13, 18, -1.0f, 7.0f};
    if (dy < 0) return {5, 0, 4, 18, 8.0f, -5.0f};
    return {0, 0, 6, 18, 8.0f, 15.0f};
}

bool isRope(const MapObject& object) {
    const SpriteRecord* record = object.sprites[0];
    return object.kind == OBJECT_PLAIN && record && record->group == SPRITES_MAP && record->index == MAP_IMAGE_ROPES;
}

sf::Vector2i ropeLowerTile(const MapObject& rope, int worldWidth) {
    // The index counts row by row: in a world 100 tiles wide, 305 is x 5, y 3.
    const int32_t lower = rope.stateWords[stateword::kRopeLowerTile];
    return sf::Vector2i(lower % worldWidth, lower / worldWidth);
}

void showRopeView(MapObject& rope, int worldWidth) {
    // A width of zero would make ropeLowerTile divide by zero.
    if (worldWidth <= 0) return;
    const sf::Vector2i own = tileOfObject(rope);
    const sf::Vector2i lower = ropeLowerTile(rope, worldWidth);
    const RopeView view = ropeViewToward(lower.x - own.x, lower.y - own.y);
    rope.firstSpriteView = sf::IntRect(view.left, view.top, view.width, view.height);
    rope.firstSpriteOffset = sf::Vector2f(view.offsetX, view.offsetY);
}

} // namespace game
