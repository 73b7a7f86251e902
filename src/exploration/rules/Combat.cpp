// Fights between party members and animals: engaging, resolving attacks, the animals' combat
// turns and the battle music.
#include "exploration/rules/Combat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/AudioDevice.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/menu/ContextMenu.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/FrameUpdate.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/Turns.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "ui/HudView.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace combat {

// Runs fights as a cycle of turns held in each object's combat word, its target, previous target
// and opponents list. engageTarget links attacker and target, then either strikes at once, sends
// the attacker walking, or fires a missile whose landing comes back through projectileArrived.
// resolveAttack deals the damage, hands the turn to the other side and starts combatTimer when an
// animal was hit. When the frame update runs that timer out, updateCombatTurns lets the engaged
// animals act through engageTarget again. Fights come apart through disengage, which also checks
// whether the battle music should stop.
constexpr int kWeaponFlags = ITEM_FLAG_MARTIAL_ARMS | ITEM_FLAG_POLE_ARMS | ITEM_FLAG_HEAVY_ARMS | ITEM_FLAG_LIGHT_ARMS |
                             ITEM_FLAG_BALLISTIC;
constexpr int kMeleeFlags = ITEM_FLAG_MARTIAL_ARMS | ITEM_FLAG_POLE_ARMS | ITEM_FLAG_HEAVY_ARMS | ITEM_FLAG_LIGHT_ARMS;

// Sounds of the effects bank.

constexpr float kMissileArc = 18.0f;
constexpr float kStrikeBackSeconds = 0.9f;
// Delay loaded into combatTimer; the frame update counts it down and then calls updateCombatTurns
// once for all animals.
constexpr float kCombatTurnSeconds = 0.8f;
constexpr float kMaxChaseSeconds = 100.0f;
// An animal whose chaseTimer is below this when its waiting turn comes up drops out of the fight.
constexpr float kGiveUpChaseSeconds = 10.0f;

const char* const kCloseRangeText =
    "Ranged weapons are ineffective on such close range. Switch to a melee weapon or move further away from the "
    "target.";

// Returns a reference, so callers set and clear single bits in place; the other bits must survive
// such changes, and assigning 0 takes the object out of combat altogether.
int32_t& combatWord(MapObject* object) { return object->stateWords[stateword::kCombat]; }

// Compares tiles, not positions: two objects at different points of one tile count as together,
// which is what permits melee and forbids shooting.
bool sameTile(const MapObject& a, const MapObject& b) { return tileOfObject(a) == tileOfObject(b); }

// An empty hand yields 0, so every flag test on it fails without a separate null check.
uint16_t weaponFlags(const InventoryItem* item) { return item ? itemCategory(*item) : 0; }
int weaponValue(const InventoryItem* item) { return item ? itemDefinition(item->type).value : 0; }

bool isMeleeWeapon(const InventoryItem* item) {
    const uint16_t flags = weaponFlags(item);
    // A weapon carrying both a melee flag and the ballistic flag does not count as melee.
    return (flags & kMeleeFlags) && !(flags & ITEM_FLAG_BALLISTIC);
}

// The member's weapon that decides how it attacks: the first equipped item of a weapon kind.
bool wieldsBallisticWeapon(const Player& member) {
    // A member without an inventory, or with no weapon equipped, ends up with flags 0 and so
    // fights in melee.
    const InventoryItem* weapon = member.inventory ? member.inventory->getEquippedItemWithCategory(kWeaponFlags) : nullptr;
    return (weaponFlags(weapon) & ITEM_FLAG_BALLISTIC) != 0;
}

int skillLevel(const Player& member, int skill) { return member.params->skillLevels[skill]; }

// Practice in the skill; the multiplier counts only once the skill is learned.
double practise(Player* member, int skill, double points, double base, double perLevel) {
    // The points are added before the skill is looked up, so a level gained by this very blow
    // already counts. With base 0.95 and 0.068 per level, level 3 gives 0.95 + 0.204 = 1.154.
    levelUpSkill(member, skill, points);
    if (!member->params->hasSkill(skill)) return 1.0;
    return base + perLevel * skillLevel(*member, skill);
}

// Hit chances with the ballistic skill levels below 4: a roll r = rand % m(L) hits below h(L).
struct HitChance {
    int hits;
    int modulus;
};
// Indexed by skill level 0 to 3. Level 2 is {2, 3}: remainders 0 and 1 hit and 2 misses, about two
// shots in three.
constexpr HitChance kBallisticHitChances[4] = {{1, 4}, {1, 3}, {2, 3}, {6, 7}};

bool ballisticShotHits(int level) {
    // From level 4 on no roll is made, which also keeps the index below inside the table; negative
    // levels are raised to 0.
    if (level >= 4) return true;
    const HitChance& chance = kBallisticHitChances[std::max(level, 0)];
    return std::rand() % chance.modulus < chance.hits;
}

void playEffect(Game* game, int sound) {
    if (game && game->soundManager) game->soundManager->playSound(sound, SOUND_BANK_EFFECTS);
}

MusicStream* battleMusic(Game* game) {
    return game && game->soundManager ? game->soundManager->getMusic(MUSIC_COMBAT) : nullptr;
}

bool musicSwitchedOn(Game* game) { return game && game->config && game->config->isValue("music", "yes"); }

template <typename T>
bool listHolds(const std::vector<T*>& list, const MapObject* object) {
    // Compares addresses without looking into the objects.
    return std::find(list.begin(), list.end(), object) != list.end();
}

// The damage of one attack of a member, before the target's armour, and the sound it makes.
struct MemberStrike {
    double damage = 0.0;
    int sound = -1;
};

MemberStrike memberStrike(Player* member, MapObject* target) {
    MemberStrike strike;
    SPlayerParameters& p = *member->params;
    InventoryItem* left = member->equipment[0];
    InventoryItem* right = member->equipment[1];
    // Strength 10 at level 3 gives 10 + 3 - 1 = 12; at level 1 the base is the bare strength.
    const double base = double(p.attributes[ATTRIBUTE_STRENGTH]) + double(p.level) - 1.0;
    const double stamina = p.attributes[ATTRIBUTE_STAMINA];

    if ((weaponFlags(left) | weaponFlags(right)) & ITEM_FLAG_BALLISTIC) {
        const InventoryItem* weapon = left ? left : right;
        strike.damage = 0.7 * double(p.level) * double(p.attributes[ATTRIBUTE_PERCEPTION]) * weaponValue(weapon);
        // A miss sets exactly 0.0, which resolveAttack compares against to choose a different
        // floating text.
        if (!ballisticShotHits(skillLevel(*member, SKILL_BALLISTIC_ARMS))) strike.damage = 0.0;
        const sf::Vector2i from = tileOfObject(*member);
        const sf::Vector2i to = tileOfObject(*target);
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        // Practice is earned on a miss too, and grows with the straight distance in tiles: a
        // target 3 across and 4 down gives 5 + 4.2 = 9.2 points.
        levelUpSkill(member, SKILL_BALLISTIC_ARMS, std::sqrt(dx * dx + dy * dy) + 4.2);
        strike.sound = SOUND_ARROW_LAND;
        // No energy is taken here, because engageTarget already charged for the shot when it was
        // fired.
        return strike;
    }

    double energy = 0.0;
    if (isMeleeWeapon(left) && isMeleeWeapon(right)) {
        // The flags of both hands are merged, so two weapons of one kind practise that skill and
        // multiply the damage once, while two different kinds each bring their own factor.
        const uint16_t flags = weaponFlags(left) | weaponFlags(right);
        // Values 10 and 8 with base 12 and dual wielding level 2 give 0.45 * 18 * 12 * 1.28, about
        // 124.4. The level is read before this blow's practice is added.
        strike.damage = 0.75 * 0.6 * (weaponValue(left) + weaponValue(right)) * base *
                        (1.0 + 0.14 * skillLevel(*member, SKILL_DUAL_WIELDING));
        levelUpSkill(member, SKILL_DUAL_WIELDING, 4.0);
        if (flags & ITEM_FLAG_MARTIAL_ARMS) strike.damage *= practise(member, SKILL_MARTIAL_ARMS, 2.5, 1.0, 0.042);
        if (flags & ITEM_FLAG_POLE_ARMS) strike.damage *= practise(member, SKILL_POLE_ARMS, 2.6, 1.0, 0.04);
        if (flags & ITEM_FLAG_LIGHT_ARMS) strike.damage *= practise(member, SKILL_LIGHT_ARMS, 2.8, 1.0, 0.046);
        // Costs 5.00 to 5.39 before stamina is taken off, more than twice a single weapon's 2.4.
        energy = 5.0 + double(std::rand() % 40) / 100.0;
    } else if (isMeleeWeapon(left) || isMeleeWeapon(right)) {
        const InventoryItem* weapon = isMeleeWeapon(left) ? left : right;
        const uint16_t flags = weaponFlags(weapon);
        // Multiplied in whole numbers before scaling: value 10 and base 12 give 120, then 72. Each
        // weapon kind set in the flags then applies its own factor.
        strike.damage = 0.6 * double(weaponValue(weapon) * int(base));
        if (flags & ITEM_FLAG_LIGHT_ARMS) strike.damage *= practise(member, SKILL_LIGHT_ARMS, 4.8, 0.95, 0.068);
        if (flags & ITEM_FLAG_POLE_ARMS) strike.damage *= practise(member, SKILL_POLE_ARMS, 4.6, 1.0, 0.06);
        if (flags & ITEM_FLAG_MARTIAL_ARMS) strike.damage *= practise(member, SKILL_MARTIAL_ARMS, 4.8, 0.98, 0.07);
        if (flags & ITEM_FLAG_HEAVY_ARMS) strike.damage *= practise(member, SKILL_HEAVY_ARMS, 4.0, 0.8, 0.11);
        energy = 2.4;
    } else {
        strike.damage = base;
        energy = 1.8;
        // Once learned, the skill both scales the blow and makes it cheaper. Level 2 gives 0.92 +
        // 0.18 = 1.10 times the base, from the level before this blow's practice.
        if (p.hasSkill(SKILL_UNARMED)) {
            strike.damage *= 0.92 + 0.09 * skillLevel(*member, SKILL_UNARMED);
            energy = 1.62;
        }
        levelUpSkill(member, SKILL_UNARMED, 3 + std::rand() % 2);
    }
    // Stamina lowers the cost: a single weapon at stamina 10 takes 2.4 - 0.36 = 2.04.
    member->decreaseEnergy(float(energy - 0.036 * stamina));
    strike.sound = SOUND_ATTACK_MELEE;
    return strike;
}

} // namespace combat
} // namespace

// The hit goes to whatever the shooter targets at landing time, not to what lies at the landing
// point. If the shooter has lost its target meanwhile, resolveAttack returns without effect.
void Combat::projectileArrived(Logic& logic, Projectile* projectile) {
    if (!projectile || !projectile->source || projectile->source->kind != OBJECT_PLAYER) return;
    resolveAttack(logic, projectile->source);
}

void Combat::engageTarget(Logic& logic, MapObject* attacker, MapObject* target) {
    if (!attacker) return;
    // One action per combat turn.
    if (combat::combatWord(attacker) & COMBAT_ACTED) {
        std::printf("waiting turn...\n");
        return;
    }
    // Without a target, the nearest of those that attack it.
    if (!target) {
        if (attacker->opponents.empty()) {
            // Nobody attacks it any more, so the link to the last target is cut as well.
            if (attacker->previousTarget) disengage(logic, attacker, attacker->previousTarget);
            return;
        }
        std::printf("source->getAttackerCount() = %d\n", int(attacker->opponents.size()));
        const sf::Vector2i from = tileOfObject(*attacker);
        double best = 0.0;
        for (MapObject* opponent : attacker->opponents) {
            const sf::Vector2i at = tileOfObject(*opponent);
            // Half the sum of the column and row distances: 3 across and 1 down gives 2.0. On a
            // tie the opponent listed first is kept.
            const double distance = double(std::abs(at.x - from.x) + std::abs(at.y - from.y)) / 2.0;
            if (!target || distance < best) {
                target = opponent;
                best = distance;
            }
        }
    }
    // Targets that cannot be fought end the fight.
    if (auto* animal = dynamic_cast<Animal*>(target); animal && animal->isDead()) {
        disengage(logic, attacker, target);
        combat::combatWord(target) = 0;
        return;
    }
    if (auto* member = dynamic_cast<Player*>(target)) {
        // A member on another layer, dead, in a camp, aboard a vessel or swimming is out of reach.
        if (member->layer != attacker->layer || member->isDead() || member->params->campID != -1 ||
            member->params->vesselID != -1 || member->swimming) {
            disengage(logic, attacker, target);
            // disengage stores the dropped target as the previous one, and updateCombatTurns falls
            // back on that. Clearing it afterwards keeps an animal from picking the unreachable
            // member again.
            attacker->previousTarget = nullptr;
            combat::combatWord(target) = 0;
            // Gives the animals a combat turn shortly, in which the attacker can look for another
            // opponent.
            combatTimer = combat::kCombatTurnSeconds;
            return;
        }
    }
    // The fight is on.
    combat::combatWord(attacker) |= COMBAT_ENGAGED;
    if (attacker->target) attacker->previousTarget = attacker->target;
    attacker->target = target;
    // The target must know its attackers: this list is what it searches when it engages without a
    // target, and what a kill walks through to release them.
    target->addOpponent(attacker);
    combat::combatWord(target) |= COMBAT_TARGETED;

    // Members with a ballistic weapon shoot; everyone else strikes in melee.
    auto* shooter = dynamic_cast<Player*>(attacker);
    const bool ranged = shooter && combat::wieldsBallisticWeapon(*shooter);
    auto* mover = dynamic_cast<DynamicMapObject*>(attacker);
    const sf::Vector2i targetTile = tileOfObject(*target);
    if (mover) mover->faceTile(targetTile.x, targetTile.y);

    if (!ranged) {
        // Melee: strike on the same tile, otherwise walk there and strike on arrival.
        if (combat::sameTile(*attacker, *target)) {
            // The music starts before the blow, since a killing blow runs checkCombatEnd, which
            // may stop it again.
            startBattleMusic(logic);
            resolveAttack(logic, attacker);
        } else {
            if (mover) logic.moveObjectTo(mover, targetTile.x, targetTile.y, Movement::MOVE_ONTO_TARGET);
            if (mover && !mover->path.empty()) {
                std::printf("GOT HERE...\n");
                // Set only when a path was found; the blow then falls on arrival. An empty path
                // means the target can't be reached and the fight is dropped.
                mover->setArrivalAction(ARRIVE_ATTACK, -1, false);
            } else {
                disengage(logic, attacker, target);
            }
        }
    } else {
        // Range: not from the target's own tile.
        if (combat::sameTile(*attacker, *target)) {
            if (logic.game && logic.game->mapNotices())
                logic.game->mapNotices()->showInfoMessage(combat::kCloseRangeText, Logic::kMessageDelay);
            return;
        }
        shooter->decreaseEnergy(float(1.9 - 0.035 * shooter->params->attributes[ATTRIBUTE_STAMINA]));
        combat::playEffect(logic.game, SOUND_ATTACK_RANGED);
        // Marked when the missile leaves, not when it lands, so a second shot can't be ordered
        // while the first is still flying.
        combat::combatWord(attacker) |= COMBAT_ACTED;
        if (logic.game && logic.game->particles)
            logic.game->particles->addProjectile(0, attacker->x, attacker->y, target->x, target->y, combat::kMissileArc, attacker, &logic);
    }
    // The battle music plays while any member fights or is fought.
    if (Party* party = logic.getParty())
        for (Player* member : party->members)
            if (member && (combat::combatWord(member) & (COMBAT_ENGAGED | COMBAT_TARGETED))) startBattleMusic(logic);
}

void Combat::resolveAttack(Logic& logic, MapObject* attacker) {
    if (!attacker || !attacker->target) return;
    MapObject* target = attacker->target;

    // Damage, experience and the sound by the attacker's kind.
    double damage = 0.0;
    int sound = -1;
    if (auto* member = dynamic_cast<Player*>(attacker)) {
        const combat::MemberStrike strike = combat::memberStrike(member, target);
        damage = strike.damage;
        sound = strike.sound;
    } else if (auto* animal = dynamic_cast<Animal*>(attacker)) {
        // An animal strikes only from its target's tile.
        if (!combat::sameTile(*animal, *target)) return;
        // Fixed by species, before armour; the animal's health and the attacked member's skills
        // play no part.
        damage = animal->species == ANIMAL_BEAR ? 24.0 : 15.0;
        // Each strike prolongs the chase by 10.0 to 15.9 seconds, up to the cap of 100.
        animal->chaseTimer = std::min(combat::kMaxChaseSeconds, animal->chaseTimer + float(std::rand() % 60 + 100) / 10.0f);
        sound = SOUND_BEAR_ATTACK;
    }

    // The blow as a line: who struck whom, and how hard.
    std::printf("Object %d strikes object %d: %.2f damage\n", int(attacker->id), int(target->id), damage);

    // The target takes it.
    bool killed = false;
    if (auto* animal = dynamic_cast<Animal*>(target)) {
        animal->health -= float(damage);
        // Being hit resets the chase to between 70.0 and 99.9 seconds, far above the limit at
        // which an animal gives up.
        animal->chaseTimer = float(std::rand() % 300 + 700) / 10.0f;
        combat::combatWord(animal) |= COMBAT_ACTED;
        animal->setAttackTimer(combat::kStrikeBackSeconds);
        animal->checkDeath();
        if (animal->isDead()) {
            disengage(logic, attacker, animal);
            killed = true;
        }
        // The animal's other opponents may act again, while the attacker has used its action.
        for (MapObject* opponent : animal->opponents)
            if (opponent != attacker) combat::combatWord(opponent) &= ~int32_t(COMBAT_ACTED);
        combatTimer = combat::kCombatTurnSeconds;
    } else if (auto* member = dynamic_cast<Player*>(target)) {
        if (member->inventory)
            if (const InventoryItem* armour = member->inventory->getEquippedItemWithCategory(ITEM_FLAG_ARMOR))
                damage *= 1.0 - 0.075 * combat::weaponValue(armour);
        // Armour has reduced the damage by now: a value of 4 takes off 30 percent, so a bear's 24
        // becomes 16.8. The reduced figure is also the one shown above the target.
        member->params->health -= damage;
        member->checkHealth();
        if (member->isDead()) {
            disengage(logic, attacker, member);
            killed = true;
        }
        if (Party* party = logic.getParty()) {
            for (Player* other : party->members)
                if (other && !other->target) combat::combatWord(other) &= ~int32_t(COMBAT_ACTED);
            // Members targeting this attacker get their action back and can answer the blow; if it
            // killed, they are disengaged from the attacker instead.
            for (Player* other : party->members) {
                if (!other || other->target != attacker) continue;
                if (killed)
                    disengage(logic, other, attacker);
                else
                    combat::combatWord(other) &= ~int32_t(COMBAT_ACTED);
            }
        }
    }

    // The damage rises above the target and the view shakes.
    if (logic.game && logic.game->hud()) {
        const float y = target->y - 8.0f * float(scaleFactor());
        if (damage == 0.0)
            logic.game->hud()->addFloatingText(2, target->x, y, 0.0);
        else
            logic.game->hud()->addFloatingText(0, target->x, y, damage);
    }
    // Between 0.25 and 0.39, drawn even for a shot that missed.
    const float shake = float(std::rand() % 15 + 25) / 100.0f;
    if (Viewport* viewport = logic.getViewport()) viewport->shake(shake);

    // A killed target leaves every fight; otherwise the turn passes to it.
    if (killed) {
        // Works on a copy because disengage removes entries from the target's own list during the
        // loop.
        const std::vector<MapObject*> opponents = target->opponents;
        for (MapObject* opponent : opponents) disengage(logic, opponent, target);
        target->clearOpponents();
        combat::combatWord(target) = 0;
        if (target->kind == OBJECT_ANIMAL) logic.refreshAvailableActions(false);
    } else {
        // The survivor is free to act and the attacker has to wait, whatever marks were set
        // further up.
        combat::combatWord(target) &= ~int32_t(COMBAT_ACTED | COMBAT_TARGETED);
        combat::combatWord(attacker) |= COMBAT_ACTED;
    }

    // The strike is spent: the attacker chooses again next time.
    attacker->previousTarget = attacker->target;
    attacker->target = nullptr;
    logic.hudDirty = 1;
    if (sound >= 0) combat::playEffect(logic.game, sound);
}

void Combat::updateCombatTurns(Logic& logic, MapObject* filter) {
    WorldInstance* world = logic.getWorld();
    if (!world) return;
    // Turns may end fights but never add or remove animals, so the count holds.
    for (int i = 0; i < world->getAnimalCount(); ++i) {
        Animal* animal = world->getAnimal(i);
        if (!animal) continue;
        // The previous target counts too, because resolveAttack empties target after each strike.
        if (filter && animal->target != filter && animal->previousTarget != filter) continue;
        if (!(combat::combatWord(animal) & COMBAT_ENGAGED)) continue;

        if (combat::combatWord(animal) & COMBAT_ACTED) {
            std::printf("WAITING COMBAT TURN..\n");
            // Too little chase time left: the animal leaves combat, and the music check follows
            // once its word is cleared.
            if (animal->chaseTimer < combat::kGiveUpChaseSeconds) {
                combat::combatWord(animal) = 0;
                if (animal->target) animal->previousTarget = animal->target;
                animal->target = nullptr;
                logic.checkCombatEnd();
                continue;
            }
            // Has to come before engageTarget, which turns away an attacker still marked as having
            // acted.
            combat::combatWord(animal) &= ~int32_t(COMBAT_ACTED);
            animal->movesLeft = 1;
            MapObject* foe = animal->target ? animal->target : animal->previousTarget;
            if (!foe)
                logic.engageTarget(animal, nullptr);
            else if ((combat::combatWord(foe) & COMBAT_ACTED) || !combat::sameTile(*animal, *foe))
                logic.engageTarget(animal, foe);
            continue;
        }

        MapObject* foe = animal->target ? animal->target : animal->previousTarget;
        if (!foe || combat::sameTile(*animal, *foe)) {
            // Already beside its foe, or without one, it gets a strike delay instead of a move.
            animal->setAttackTimer(combat::kStrikeBackSeconds);
        } else {
            animal->movesLeft = 1;
            logic.engageTarget(animal, foe);
        }
    }
}

// The two sides differ: a loses its target whoever that is, while b loses its own only if it was
// a. Combat words are left alone, so callers that end a fight for good clear them themselves.
void Combat::disengage(Logic& logic, MapObject* a, MapObject* b) {
    if (!a || !b) return;
    if (a->target) a->previousTarget = a->target;
    a->target = nullptr;
    a->removeOpponent(b);
    if (b->target == a) {
        b->previousTarget = a;
        b->target = nullptr;
    }
    b->removeOpponent(a);
    logic.checkCombatEnd();
}

void Combat::checkCombatEnd(Logic& logic) {
    Party* party = logic.getParty();
    // Stays true without a party or with no living member; the battle music then stops without the
    // playlist coming back.
    bool everyoneDead = true;
    if (party) {
        for (Player* member : party->members) {
            if (!member || member->isDead()) continue;
            everyoneDead = false;
            if (combat::combatWord(member) & (COMBAT_ENGAGED | COMBAT_TARGETED)) return;
        }
    }
    MusicStream* music = combat::battleMusic(logic.game);
    if (!music) return;
    // The status is read before stop, so the playlist resumes only when battle music was really
    // playing. Repeated calls, as disengage makes them, don't restart the track.
    if (!everyoneDead && combat::musicSwitchedOn(logic.game) && music->getStatus() == AudioStatus::Playing) {
        logic.game->soundManager->playCurrentTrack();
        logic.game->soundManager->fadeInMusic(2.1f);
    }
    music->stop();
}

void Combat::withdrawFromCombat(Logic& logic, MapObject* object) {
    if (!object) return;
    // Everyone who fights it or is fought by it lets go of it.
    std::vector<MapObject*> fighters;
    if (Party* party = logic.getParty()) {
        for (Player* member : party->members)
            if (member) fighters.push_back(member);
        for (Ship* vessel : party->vessels)
            if (vessel) fighters.push_back(vessel);
    }
    if (WorldInstance* world = logic.getWorld())
        for (int i = 0; i < world->getAnimalCount(); ++i)
            if (Animal* animal = world->getAnimal(i)) fighters.push_back(animal);
    for (MapObject* other : fighters) {
        if (other == object) continue;
        // The links can be one-sided, so both targets and both opponents lists are checked.
        const bool linked = other->target == object || other->previousTarget == object ||
                            combat::listHolds(other->opponents, object) || combat::listHolds(object->opponents, other);
        if (!linked) continue;
        disengage(logic, other, object);
        // disengage may just have stored the object here, and a pointer to something about to be
        // unloaded must not stay behind.
        if (other->previousTarget == object) other->previousTarget = nullptr;
    }
    object->target = nullptr;
    object->previousTarget = nullptr;
    object->clearOpponents();
    combat::combatWord(object) = 0;

    std::vector<MapObject*>& queue = logic.registry.removalQueue;
    queue.erase(std::remove(queue.begin(), queue.end(), object), queue.end());
    // The open menu's rows point into contextMenu.objects by index: the menu closes with it.
    if (combat::listHolds(logic.contextMenu.objects, object)) logic.closeContextMenu();
    // The frame update would otherwise send the selected member to this object when approachTimer
    // runs out.
    if (logic.frame.approachTarget == object) logic.frame.approachTarget = nullptr;
    // A missile still in flight would hand its source to projectileArrived on landing.
    if (logic.game && logic.game->particles) logic.game->particles->forgetSource(object);
    // Checked once more now that the object's own word is 0; the calls made during the loop could
    // still see it as fighting.
    logic.checkCombatEnd();
}

void Combat::startBattleMusic(Logic& logic) {
    MusicStream* music = combat::battleMusic(logic.game);
    // Returning while the tune plays makes this cheap to call for each fighting member, and keeps
    // the fade and the loop from starting over.
    if (!music || music->getStatus() == AudioStatus::Playing) return;
    // With the music switched off no battle tune plays either.
    if (!combat::musicSwitchedOn(logic.game)) return;
    logic.game->soundManager->fadeOutMusic();
    music->setLoop(true);
    music->play();
}

} // namespace game
