#pragma once

namespace game {

// Draws the party's own layer of the local map when the world draws a map; the exploration
// logic is the delegate while a local map is shown.
class MapDrawDelegate {
protected:
    ~MapDrawDelegate() = default;
};

} // namespace game
