#pragma once
// What the selected party member may do now: the action bar's list rebuilt from its situation
// (aboard, in a campsite, busy, swimming, free), the choice of one entry with the immediate
// effects of those that act at once, the walk toward an object, and the use of the selected
// inventory item (tool mode, binoculars, food and drink). The controller holds one and
// forwards its named operations to it; each call gets the controller.
#include <cstdint>

namespace gui {
struct Event;
}

namespace game {

class Camp;
class Logic;
class MapObject;
class Player;
struct SMapTile;

class AvailableActions {
public:
    // useSelectedItem's result bits.
    static constexpr int kUseKeepsSelection = 0x1; // ACTION_USE stays selected (tool mode)
    static constexpr int kUseClosesInventory = 0x2; // tool mode or binoculars started

    // Rebuilds Logic::availableActions for the selected member and preselects or clears the
    // selection by the member's situation; then the action bar.
    void rebuild(Logic& logic, bool refreshActionsMenu);
    // Selects the entry at the index or carries out its effect; -1, or any index outside the
    // list, clears the selection.
    void select(Logic& logic, int index);
    // The player's choice of an entry in the action bar or the Actions menu: it is selected as
    // by select; Attack chosen while the member is fought and has its combat turn also strikes
    // the nearest of its foes at once, as the Attack row of an animal's menu does.
    void choose(Logic& logic, int index);
    // A row chosen in the action bar (list 52) is chosen as above; true when it was one.
    bool handleEvent(Logic& logic, const gui::Event& event);
    // Selects the first entry of the type (the action bar's row follows); false (nothing
    // changes) when none.
    bool trigger(Logic& logic, int actionType);
    // The member (null: the selected one) walks to the object (campsite, ship, temple) and
    // acts on arrival.
    void approachObject(Logic& logic, MapObject* target, Player* member);
    // Uses the item selected in the selected member's inventory; the result is made of the
    // bits above.
    int useSelectedItem(Logic& logic);
    // The selected member leaves its work; some kinds of work step back to the return tile.
    void stopActionState(Logic& logic);
    // Fills the first flask, or drinks at once, with water from rain or melted snow.
    void collectWater(Logic& logic, bool snow);

    // Whether a camp may be made on the tile.
    static bool canMakeCampAt(const SMapTile* tile, bool winter);
    // The first visible campsite on the member's tile; null when none.
    static Camp* campsiteOnTile(Logic& logic, Player* member);
};

} // namespace game
