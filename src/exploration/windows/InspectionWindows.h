#pragma once
// The inspection windows pinned over a tree, a bush, a rock, an animal, a mossy rock or a
// tile: a grid of icons of what the subject holds, the chosen resource's name and amount and a
// take button that opens the resource pick-up window. Owns the flag that keeps the release
// after an opening from counting as a map click. Owned by the controller, never saved.
namespace gui {
struct Event;
}

namespace game {

class Logic;
class MapObject;
struct PinnedWidget;
struct SMapTile;

class InspectionWindows {
public:
    // The inspection window of an object or a tile.
    void showInspectionWindow(Logic& logic, MapObject* object, SMapTile* tile);
    // Rebuilds the icon grid of every pinned inspection window; one whose subject is gone,
    // or whose resources were all taken, closes.
    void refreshResourceWindows(Logic& logic);
    // Shows the index-th available resource of the pinned window's subject.
    void showResourceDetails(Logic& logic, int index, PinnedWidget* record);
    // The icon and take buttons; true when the event was one of them.
    bool handleInspectionEvent(Logic& logic, const gui::Event& event);

    // Set while an inspection window has just opened: the left release that follows is not a
    // map click, and any release clears it.
    bool opened = false;
};

} // namespace game
