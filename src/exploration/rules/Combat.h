#pragma once
// Fights between party members and animals on the local map: engaging a target, resolving an
// attack (and a member's shot when its missile lands), the animals' combat turns, ending and
// leaving fights, and the battle music. The controller holds one and forwards to it.
namespace game {

class Logic;
class MapObject;
struct Projectile;

class Combat {
public:
    // A missile landed: a member's shot is resolved.
    void projectileArrived(Logic& logic, Projectile* projectile);
    // The attacker engages the target (null: its nearest opponent): walks there, strikes on the
    // same tile or shoots.
    void engageTarget(Logic& logic, MapObject* attacker, MapObject* target);
    // One attack of the attacker on its target: damage, experience, floating text, shake.
    void resolveAttack(Logic& logic, MapObject* attacker);
    // The animals' combat turns (filter null: all; else only those fighting the filter).
    void updateCombatTurns(Logic& logic, MapObject* filter);
    // Ends the fight between a and b.
    void disengage(Logic& logic, MapObject* a, MapObject* b);
    // Ends the battle music once no living member fights.
    void checkCombatEnd(Logic& logic);
    // The object leaves every fight: disengaged from every member and animal that fights it,
    // dropped from the missiles in flight, the removal queue, the open context menu and the
    // approach target (an animal about to be unloaded).
    void withdrawFromCombat(Logic& logic, MapObject* object);
    // Fades the playlist out and loops the battle music unless it already plays.
    void startBattleMusic(Logic& logic);

    // Set after an attack; when it runs out the frame gives the animals their combat turns.
    // Negative while none is due.
    float combatTimer = -1.0f;
};

} // namespace game
