// Points of interest that scripts keep, and widgets pinned to world positions.
#include "world/WorldInstance.h"

namespace game {

void WorldInstance::clearPOIs() {
    for (SPOI* poi : pois) delete poi;
    pois.clear();
}

void WorldInstance::clearPinnedWidgets() {
    for (PinnedWidget* pin : pinnedWidgets) delete pin;
    pinnedWidgets.clear();
}

} // namespace game
