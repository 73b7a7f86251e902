// The list and menu-bar classes are not part of the toolkit yet: until they are, no widget is
// a list or a menu bar, and these answer as for a widget of another kind.
#include "ui/GUIToolkit.h"

namespace game {

bool readSelectedListRow(gui::Widget*, SelectedListRow&) { return false; }

void markPlayedTrackRow(gui::Widget*, int32_t) {}

void toggleMenuBarMenu(gui::Widget*, int) {}

} // namespace game
