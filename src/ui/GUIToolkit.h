#pragma once
// What the GUI reads and changes of lists and menu bars. The GUI's event handling names these
// widgets only through the calls below, so it needs nothing of their classes but this.
#include <cstdint>
#include <string>

namespace gui {
class Widget;
}

namespace game {

// The selected row of a list as the GUI reads it.
struct SelectedListRow {
    int32_t row = -1;
    std::string title;
    int32_t iValue1 = 0;
};

// The selected row of a gui::List; false when the widget is not a list or has no valid
// selected row.
bool readSelectedListRow(gui::Widget* list, SelectedListRow& out);
// Every row of the list gets accessory 4 (the dark check mark) when its iValue1 is `track`,
// else none.
void markPlayedTrackRow(gui::Widget* list, int32_t track);
// Title button n of a gui::MenuBar: closes every menu when menu n is the open one, else opens
// menu n. Nothing for a widget that is not a menu bar.
void toggleMenuBarMenu(gui::Widget* menuBar, int index);

} // namespace game
