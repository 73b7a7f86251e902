// What is in sight this frame: lit areas around the party and the cave's light sources.
#include "world/WorldInstance.h"

namespace game {

void WorldInstance::lightArea(int x, int y, int radius) {}

void WorldInstance::updateCaveLighting() {}

} // namespace game
