#include "map/objects/Animal.h"

namespace game {

Animal::Animal(uint8_t species) : species(species) { kind = OBJECT_ANIMAL; }

} // namespace game
