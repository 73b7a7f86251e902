#pragma once
// The context action menu of the local map: its rows and what they are about (the clicked
// tile, its objects, the tool and the route there). The controller holds one and forwards its
// named operations to it; each call gets the controller, whose rules and orders the rows use.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

#include "gui/WidgetRef.h"

namespace gui {
class List;
class Widget;
} // namespace gui

namespace game {

class Logic;
class MapObject;
class WorldInstance;
struct SMapTile;

class ContextMenu {
public:
    // The menu's list: the GUI reports its selections under this id.
    static constexpr int32_t kContextListId = 21;

    // Builds the menu of what the selected member can do with the tile under the window point
    // `mouse` and its objects, and shows it there; shows nothing when nothing applies.
    void populate(Logic& logic, sf::Vector2i mouse);
    // Carries out the chosen row, then unpins the menu. Always true.
    bool handleAction(Logic& logic, unsigned rowIndex);
    // Unpins an open menu and forgets its rows, objects, tile and route: its rows point into
    // `objects` by index, so the menu cannot outlive a change of that list.
    void close(WorldInstance* world);

    std::vector<int32_t> entryIds;
    std::vector<MapObject*> objects; // not owned
    int32_t tileX = -1;
    int32_t tileY = -1;
    int32_t tool = 0;
    gui::WidgetRef<gui::Widget> menuWindow; // owned by the GUI; null once gone
    gui::WidgetRef<gui::List> menuList;     // inside menuWindow
    SMapTile* tile = nullptr;          // the clicked tile; null when none
    int32_t path[64] = {};             // path-finder nodes to the clicked tile
    int32_t pathLength = 0;
    // Where the path finder's grid lay when `path` was found: a grid adopted since then
    // numbers its nodes differently, and the route is searched again.
    sf::Vector2i pathOrigin{0, 0};
};

} // namespace game
