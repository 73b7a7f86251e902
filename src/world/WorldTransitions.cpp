// The auto-tile transition bits of the visible tiles, recomputed every frame.
#include "world/WorldInstance.h"

namespace game {

void WorldInstance::computeTileTransitions() {}

} // namespace game
