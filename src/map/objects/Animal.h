#pragma once
// A wild animal of the local map: a moving object of the animal kind that knows its species.
// Stand-in until the animals' own rules land: no health, chase, death or save record of its own.
#include <cstdint>

#include "map/DynamicMapObject.h"

namespace game {

enum AnimalSpecies : uint8_t {
    ANIMAL_BEAR = 0,
    ANIMAL_WOLF = 1,
};

class Animal : public DynamicMapObject {
public:
    explicit Animal(uint8_t species);

    uint8_t species;
};

} // namespace game
