#pragma once
// Fights between party members and animals on the local map: engaging a target, resolving an
// attack (and a member's shot when its missile lands), the animals' combat turns, ending and
// leaving fights, and the battle music. The controller holds one and forwards to it.
namespace game {

class Logic;
class MapObject;
class Projectile;

class Combat {
public:
    void projectileArrived(Logic& logic, Projectile* projectile);
    void engageTarget(Logic& logic, MapObject* attacker, MapObject* target);
    void resolveAttack(Logic& logic, MapObject* attacker);
    void updateCombatTurns(Logic& logic, MapObject* filter);
    void disengage(Logic& logic, MapObject* a, MapObject* b);
    void checkCombatEnd(Logic& logic);
    void withdrawFromCombat(Logic& logic, MapObject* object);
    void startBattleMusic(Logic& logic);

    // Set after an attack; when it runs out the frame gives the animals their combat turns.
    // Negative while none is due.
    float combatTimer = -1.0f;
};

} // namespace game
