#pragma once
// The short English sketch of a member shown in the tavern's hiring window: a profession
// sentence, then what its learned skills say about weapons, terrain, knowledge and the
// wilderness. Drawn from the recruit's own seed, so an offered recruit's sketch never changes.
#include <cstdint>
#include <string>

namespace game {

class Player;
class SPlayerParameters;

// Seeds the main thread's shared generator with seed (0: the clock) and draws from it only for
// the profession, the climbing and hiking, the cooking and the sailing sentences.
std::string generateBiography(const SPlayerParameters& member, uint32_t seed);
std::string generateBiography(const Player& member, uint32_t seed);

} // namespace game
