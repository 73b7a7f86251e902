// Fights between party members and animals: engaging, resolving attacks, the animals' combat
// turns and the battle music.
#include "exploration/Logic.h"

namespace game {

void Logic::pathEnded(DynamicMapObject* object, int arrivalAction, int targetId) {}
void Logic::projectileArrived(Projectile* projectile) {}
void Logic::engageTarget(MapObject* attacker, MapObject* target) {}
void Logic::resolveAttack(MapObject* attacker) {}
void Logic::updateCombatTurns(MapObject* filter) {}
void Logic::disengage(MapObject* a, MapObject* b) {}
void Logic::checkCombatEnd() {}
void Logic::withdrawFromCombat(MapObject* object) {}
void Logic::startBattleMusic() {}

} // namespace game
