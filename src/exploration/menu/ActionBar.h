#pragma once
// The action bar of the local map's HUD (a list of the current state's root): one row per
// available action of the selected member, the selected one marked. The controller holds one
// and forwards to it.
#include "ui/GuiIds.h"

namespace gui {
class List;
}

namespace game {

class Logic;

class ActionBar {
public:
    // The bar's list in the current state's root.
    static constexpr int kListId = GUI_ID_ACTION_LIST;

    // Rebuilds the rows from the controller's available actions; nothing without the list.
    void refresh(Logic& logic);
    // One row: the translated key of the action (for some actions a word about the member's
    // situation), the action as the first integer value.
    void addRow(Logic& logic, gui::List* list, int action);
};

} // namespace game
