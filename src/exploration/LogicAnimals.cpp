// The animals' turns: random walks and noticing party members.
#include "exploration/Logic.h"

namespace game {

void Logic::updateAI() {}
void Logic::buildRandomWalk(DynamicMapObject* animal, int steps) {}
void Logic::updateAnimals(float dt) {}

} // namespace game
