#pragma once
// The inspection windows pinned over a tree, a bush, a rock, an animal, a mossy rock or a
// tile: a grid of icons of what the subject holds, the chosen resource's name and amount and a
// take button that opens the resource pick-up window; and what the name of an object chosen
// in the context menu opens (this window or a campsite's or ship's own screen). Owns the flag that keeps the release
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
    // The full-screen views of the object screens.
    static constexpr int kCampsiteView = 1;
    static constexpr int kShipDeckView = 2;

    // The name of an object chosen in the context menu: a ship or campsite opens its object
    // screen, a tree, bush, rock, animal or mossy rock its inspection window. One information
    // window at a time: an open one goes first.
    void showObjectInfo(Logic& logic, MapObject* object, SMapTile* tile);
    // Shows the object in a full-screen view (kCampsiteView, kShipDeckView).
    static void openObjectScreen(Logic& logic, MapObject* object, int view);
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
