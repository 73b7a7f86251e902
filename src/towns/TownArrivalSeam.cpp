// Seam: what the town opens when the camera arrives at a location comes with the harbour's
// menu; until then the tavern's arrival opens the tavern menu.
#include "towns/Town.h"

namespace game {

void Town::viewportAnimationFinished(int id) {
    if (id == 2) showTavernMenu();
}

} // namespace game
