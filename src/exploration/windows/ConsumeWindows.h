#pragma once
// The two small dialogs that ask for a quantity before an action: how much of a food or a
// drink the selected member takes (the consume window, 117), and for how many turns a member
// rests (the rest window "restWnd"), with the events of their buttons; and opening the
// cooking window. Owns no state: what a
// window is about lives in the window. Owned by the controller, never saved.
namespace gui {
class Widget;
struct Event;
}

struct InventoryItem;

namespace game {

class Inventory;
class Logic;

class ConsumeWindows {
public:
    // Opens (or replaces) the consume window for an item of the container (null: the item's
    // owner); an item not in it opens nothing.
    void showConsumeWindow(Logic& logic, InventoryItem* item, Inventory* container);
    // Eats or drinks the chosen amount of the window's item, at most what it holds; an item
    // that has gone meanwhile closes the window and nothing is taken.
    void consumeChosenAmount(Logic& logic, gui::Widget* window, bool eat);
    // The rest window for the selected member: refused without the side panel, and in the
    // tutorial until it allows resting; opened once.
    void showRestWindow(Logic& logic);
    // The member stored in the window rests for the chosen turns; the window closes.
    void startRestFromWindow(Logic& logic, gui::Widget* window);
    // The cooking window (scripted interface "cooking"), opened once.
    void openCookingWindow(Logic& logic);
    // The buttons of both windows and the action bar's rest row; true when the event was one
    // of those.
    bool handleConsumeAndRestEvent(Logic& logic, const gui::Event& event);
};

} // namespace game
