#pragma once
// Experience a party member earns, and the levels it makes.
#include <cstdint>

namespace game {

class Player;

// Experience gain with the level bonus: amount + ln(level) * factor * amount. Nothing in the
// tutorial. Queues a level-up when the member passes the end of its level, and always
// refreshes the experience bar.
void addExperience(Player* member, double amount, double factor);

// Experience needed to complete level n: 0 for level 0, else n (ln n (1.333 n + 60) + 100)
// truncated and rounded down to a multiple of 10 (100, 280, 510, 760, 1030 for 1-5).
int32_t xpForLevel(int level);
// Experience at which the member's current level begins (lower) and ends (upper); a null
// output is skipped.
void getLevelXpBounds(Player* member, double* lower, double* upper);

} // namespace game
