// Villages, temples and spice plants that come into sight while the surface is drawn.
#include "world/WorldInstance.h"

namespace game {

void WorldInstance::discoveryPass() {}

} // namespace game
