#pragma once
// Experience a party member earns.
namespace game {

class Player;

// Experience gain with the level bonus: amount + ln(level) * factor * amount. Nothing in the
// tutorial. Queues a level-up when the member passes the end of its level, and always
// refreshes the experience bar.
void addExperience(Player* member, double amount, double factor);

} // namespace game
