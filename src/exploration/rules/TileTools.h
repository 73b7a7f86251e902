#pragma once
// The tool mode of the selected member (the tool in use and its help line) and what the bare
// hands, the pickaxe and the shovel start on a tile: clearing a stalagmite, breaking ice,
// digging into cave rock, removing a stump or a bush, widening a hole into the cave. The
// member walks there first and starts its work on arrival (ActionStates carries it out). The
// axe, the fishing rod and the rope are ActionStates' own. The controller holds one.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Logic;
class MapObject;

class TileTools {
public:
    // Bare hands on a stalagmite of the cave level: needs strength 6, takes 3 turns.
    void clearByHand(Logic& logic, int tileX, int tileY);
    // The pickaxe: ice in winter; on the cave level rock (worked from beside it) or a
    // stalagmite.
    void usePickaxe(Logic& logic, int tileX, int tileY);
    // The shovel: a tree stump or a bush among the objects, else a small light shaft.
    void useShovel(Logic& logic, int tileX, int tileY, const std::vector<MapObject*>& objects);

    // The item type of the tool in use (tool mode); 0 none.
    uint8_t activeType = 0;
    // The help line of the tool in use while the tool mode is on.
    std::string helpText;
};

} // namespace game
