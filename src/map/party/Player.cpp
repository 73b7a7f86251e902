/*
 * Runs a party member's survival on the local map, turn by turn. Steps and winter cold pay through
 * decreaseEnergy, which also sums the spending in energyUsed; newTurn later converts that sum into
 * lost food and water, then handles moves, rest and healing. Low reserves hurt through
 * needsDamage, and checkHealth turns health at or below 0 into death and tells the delegate.
 * Equipment and quick slots are plain pointers into the inventory, so saving replaces them with
 * positions and loading resolves them once the inventory is back. Without a game the numbers still
 * change, but notices are dropped.
 */
#include "map/party/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "core/media/SpriteManager.h"
#include "core/text/CheckedFormat.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/items/ItemRules.h"
#include "map/MapDelegates.h"
#include "map/MapHost.h"

namespace game {

namespace {

constexpr int kHerbSpices = 1;
constexpr int kHerbHealing = 2;
constexpr float kInfoDelay = 0.16f;
// One-time hints of the game's hint word.
constexpr int32_t kHintFlask = 0x10;
constexpr int32_t kHintLowEnergy = 0x40;
constexpr int32_t kHintTutorialLowEnergy = 0x400;
// The tutorial step that enables its low-energy hint.
constexpr uint32_t kTutorialStepLowEnergy = 0x2000;
// Turns that must pass between two notices of a kind.
constexpr int kLowEnergyNoticeGap = 7;
constexpr int kLowHealthNoticeGap = 4;
constexpr int kFlaskNoticeGap = 4;

bool isCampsite(const MapObject* object) { return object && object->kind == OBJECT_CAMP; }

// The cast yields null for a null pointer and for an object that is no Camp, so both count as
// having no tent.
bool hasTent(const MapObject* camp) {
    const auto* site = dynamic_cast<const Camp*>(camp);
    return site && site->inventory.hasItemOfType(ITEM_TYPE_TENT);
}

} // namespace

Player::Player()
    : params(new SPlayerParameters), inventory(new Inventory), mapMemory(new MapMemory), health(new Health) {
    kind = OBJECT_PLAYER;
    // Through this link the inventory reports a leaving item to itemLeaving; without it a slot
    // could keep pointing at an item that is gone.
    inventory->holder = this;
    movesLeft = -1; // no turn played yet
    facing = FACING_DOWN;
    stepSoundPeriod = 0.45f;
    stepSoundTimer = 1.0f;
    reserved2 = 0;
    drawList = 1;
    // While this is null, currentGame falls back to the global hosts.
    game = nullptr;
    std::printf("Created empty player\n");
}

Player::~Player() {
    delete params;
    delete inventory;
    delete mapMemory;
    delete health;
}

// The fallback can be null too, so the callers here test the result before using it.
MapHosts* Player::currentGame() const { return game ? game : contextHosts(); }

std::string Player::memberName() const { return params->getName(); }

// Stores the turn only when it grants the notice, so refused calls do not push the next one back.
// With a gap of 4 and a notice on turn 3, turn 7 is refused (7 - 3 = 4) and turn 8 passes; a
// stored turn 30 met on turn 2 passes as well. Because a grant changes lastTurn, ask only when the
// notice will really be shown.
bool Player::noticeDue(int32_t& lastTurn, int gap) const {
    const MapHosts* g = currentGame();
    const int32_t turn = g ? g->situation().currentTurn() : 0;
    // The turn restarts at 0 each season: a stored turn ahead of it is an earlier season's.
    if (turn - lastTurn <= gap && lastTurn <= turn) return false;
    lastTurn = turn;
    return true;
}

void Player::notify(const char* key) const {
    MapHosts* g = currentGame();
    // The temporary string from memberName lives until the whole expression ends, so its
    // characters stay valid while formatTranslated reads them.
    if (MapNotices* notices = g ? g->mapNotices() : nullptr) notices->addNotificationText(formatTranslated(key, "s", memberName().c_str()), nullptr);
}

// The order and sizes given here are the layout of the slot indices in the save. The arrays hold
// positions, not pointers, because addresses mean nothing in a later session.
void Player::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(equipmentIndex, sizeof equipmentIndex);
    addField(quickSlotIndex, sizeof quickSlotIndex);
}

void Player::serialize(SaveStream& stream, int version) {
    for (int i = 0; i < kEquipmentSlots; ++i) equipmentIndex[i] = equipment[i] ? inventory->indexOf(equipment[i]) : -1;
    for (int i = 0; i < kQuickSlots; ++i) quickSlotIndex[i] = quickSlots[i] ? inventory->indexOf(quickSlots[i]) : -1;
    // From here on the order of the writes is the layout of the record: tag, slot indices,
    // parameters, inventory, map memory, character. deserialize reads in the same order, so the
    // two must change together.
    stream.writeInt32(SERIALIZE_OBJECT_PLAYER);
    // Naming the class bypasses virtual dispatch, so the list holds this class's fields even if a
    // derived class overrides registerFields.
    Player::registerFields(true, version);
    writeFields(stream);
    params->serialize(stream, version);
    inventory->serialize(stream, version);
    mapMemory->serialize(stream, version);
    Character::serialize(stream, version);
}

// Stops at the first part that fails and keeps what was read before it, so after a failure the
// member may be half loaded and the caller has to check the stream.
void Player::deserialize(SaveStream& stream, int version) {
    Player::registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    // Every part is there behind its own tag: a member without one is a damaged record.
    if (!readExpectedTag(stream, SERIALIZE_PLAYER_PARAMETERS, "Player")) return;
    params->deserialize(stream, version);
    if (!readExpectedTag(stream, SERIALIZE_INVENTORY, "Player")) return;
    inventory->deserialize(stream, version);
    if (!stream.good()) return;
    const auto itemAt = [this](int32_t index) -> InventoryItem* {
        if (index < 0 || size_t(index) >= inventory->items.size()) return nullptr;
        return inventory->items[size_t(index)];
    };
    // Positions can be resolved only now that inventory->items is filled. With three items loaded,
    // index 2 gives the last one, while 3 or -1 gives null.
    for (int i = 0; i < kEquipmentSlots; ++i) equipment[i] = itemAt(equipmentIndex[i]);
    for (int i = 0; i < kQuickSlots; ++i) quickSlots[i] = itemAt(quickSlotIndex[i]);
    if (!readExpectedTag(stream, SERIALIZE_MAP_MEMORY, "Player")) return;
    mapMemory->deserialize(stream, version);
    if (!readExpectedTag(stream, SERIALIZE_OBJECT_CHARACTER, "Player")) return;
    Character::deserialize(stream, version);
}

// Also tells the two drawing methods whether to go on. An appearance out of range or a sprite that
// cannot be found leaves sprite slot 0 as it was, and the member still counts as visible.
bool Player::takeLook() {
    if (params->vesselID != -1 || params->campID != -1) return false;
    MapHosts* g = currentGame();
    if (g && g->sprites()) {
        int entry = -1;
        if (isDead()) entry = kDeadEntry;
        else if (params->appearance >= 0 && params->appearance < kAppearanceCount)
            entry = kAppearanceEntries[params->appearance];
        if (entry >= 0)
            if (SpriteRecord* look = g->sprites()->getSprite(entry, kSpriteGroup)) sprites[0] = look;
    }
    return true;
}

void Player::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    if (takeLook()) Character::draw(target, scale, viewX, viewY);
}

bool Player::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    // A hidden member yields true without reaching the base class, so nothing is added for it and
    // the caller sees no refusal.
    return !takeLook() || Character::addToBatch(batch, scale, viewX, viewY);
}

void Player::update(float dt) {
    if (isDead()) return;
    // Set anew on each call and before the base class moves the member, so leaving the water needs
    // no separate reset.
    speedFactor = swimming ? 0.5f : 1.0f;
    Character::update(dt);
}

void Player::updateMovesPerTurn() {
    const double agility = params->attributes[ATTRIBUTE_AGILITY];
    // Moves grow more slowly than agility, and the factor stops falling at 0.7. Agility 10 gives
    // 10 * 0.86 = 8.6, rounded up to 9; agility 30 gives 30 * 0.7 = 21.
    maxMoves = int32_t(std::ceil(agility * std::max(0.7, 1.0 - 0.014 * agility)));
}

void Player::onMove(int stepIndex) {
    // newTurn reads this flag to leave out its standing-still damage, because a paid step has
    // already run needsDamage through decreaseEnergy.
    params->flags |= MEMBER_MOVED;
    if (id == kGuideId) return;
    const SPlayerParameters& p = *params;
    // Stamina lowers the base cost down to 1, and an empty stomach adds up to 1.5, with food
    // weighing twice as much as water. Stamina 5 with food and water at 50 costs 2.65 + 0.75 =
    // 3.4; swimming unskilled triples that to 10.2. decreaseEnergy scales the result again.
    double cost = std::max(1.0, 3.0 - 0.07 * p.attributes[ATTRIBUTE_STAMINA]) +
                  (100.0 - (2.0 * p.food + p.water) / 3.0) / 100.0 * 1.5;
    if (swimming) {
        std::printf("onMove: apply swimming energy multiplier\n");
        cost *= p.hasSkill(SKILL_SWIMMING) ? 1.5 : 3.0;
    }
    decreaseEnergy(float(cost));
}

void Player::decreaseEnergy(float amount) {
    // Refusing amounts of 0 or less means a negative cost cannot give energy back.
    if ((params->flags & MEMBER_NOT_SELECTABLE) || amount <= 0.0f) return;
    MapHosts* g = currentGame();
    const bool tutorial = g && g->situation().inTutorial();
    const bool exploring = g && g->situation().exploring();
    // An amount of 10 takes 6 energy in normal play and 3.3 in the tutorial, so costs passed in
    // are not the final figures.
    const double spent = amount * (tutorial ? 0.33 : 0.6);
    params->energy = std::max(tutorial ? 20.0 : 0.0, params->energy - spent);
    // Counts the whole expense, even the part that the lower limit on energy kept from being
    // taken. newTurn charges food and water for it.
    params->energyUsed += spent;
    // Runs on each payment, so a starving member is hurt at full factor per step, against 0.4 for
    // a turn spent standing still.
    needsDamage(1.0);

    // The first time, an info message explains low energy and the hint is marked as shown; after
    // that only throttled notices follow, with the stronger wording from 16 down.
    if (g && exploring && params->energy <= 24.0) {
        if (g->hints().hintShown(kHintLowEnergy)) {
            if (noticeDue(lastLowEnergyTurn, kLowEnergyNoticeGap))
                notify(params->energy <= 16.0 ? "notification_very_low_energy" : "notification_low_energy");
        } else {
            g->hints().markHintShown(kHintLowEnergy);
            if (g->mapNotices()) g->mapNotices()->showInfoMessage(translate("low_energy_msg"), kInfoDelay);
        }
    }
    // Uses its own hint bit, so the tutorial message does not use up the one for normal play. The
    // tutorial's limit of 20 still lets energy reach this threshold of 24.
    if (g && tutorial && g->situation().tutorialStepReached(kTutorialStepLowEnergy) &&
        params->energy <= 24.0 && !g->hints().hintShown(kHintTutorialLowEnergy)) {
        g->hints().markHintShown(kHintTutorialLowEnergy);
        if (g->mapNotices()) g->mapNotices()->showInfoMessage(translate("low_energy_msg_tutorial"), kInfoDelay);
    }
    if (characterDelegate) characterDelegate->characterChanged(this);
}

// The three causes add up. Water 4, food 3 and energy 1 give 5.5 + 4.5 + 8 = 18, which the 0.4 of
// newTurn turns into 7.2 health. With none of them present it returns early and the delegate hears
// nothing.
void Player::needsDamage(double factor) {
    double d = 0.0;
    if (params->water <= 5.0) d += 5.5;
    if (params->food <= 5.0) d += 4.5;
    if (params->energy <= 2.0) d += 8.0;
    const MapHosts* g = currentGame();
    const bool tutorial = g && g->situation().inTutorial();
    if (tutorial) d *= 0.65;
    if (d <= 0.0) return;
    // The tutorial keeps this kind of damage from going below 15 health, so it cannot kill there;
    // otherwise negative infinity means no limit.
    params->health = std::max(tutorial ? 15.0 : -HUGE_VAL, params->health - d * factor);
    checkHealth();
    if (characterDelegate) characterDelegate->characterChanged(this);
}

// Has no lower limit in the tutorial, unlike needsDamage. After a deadly hit the delegate gets
// characterDied first and characterChanged second.
void Player::damage(float amount) {
    params->health -= amount;
    checkHealth();
    if (characterDelegate) characterDelegate->characterChanged(this);
}

void Player::checkHealth() {
    if (isDead()) return; // died once already; no more warnings about its health
    if (params->health <= 0.0) {
        // The flag is set before any call below, so if one of them leads back into checkHealth,
        // the early return keeps the death from being handled twice.
        params->flags |= MEMBER_DEAD;
        facing = FACING_NONE;
        // Cleared before checkCombatEnd runs, so that the controller no longer finds this member
        // marked as fighting.
        stateWords[stateword::kCombat] = 0;
        MapHosts* g = currentGame();
        if (MapController* controller = g ? g->mapController() : nullptr) controller->checkCombatEnd();
        stopMoving(true);
        notify("notification_ostrevan_dead");
        if (characterDelegate) characterDelegate->characterDied(this);
        return;
    }
    // noticeDue has to be tested last: asked first, it would store the turn for a healthy member
    // and silence a real warning soon after.
    if (params->health <= 30.0 && noticeDue(lastLowHealthTurn, kLowHealthNoticeGap)) notify("notification_low_health");
}

// The order of the steps matters: cold adds to energyUsed, food and water are charged from it, and
// only then is it zeroed. Rest and healing follow, and the exhaustion check comes last so that it
// sees the recovered energy.
void Player::newTurn() {
    // The guide only gets its moves back.
    if (id == kGuideId) {
        movesLeft = maxMoves;
        return;
    }
    SPlayerParameters& p = *params;
    MapHosts* g = currentGame();
    const bool winter = g && g->situation().currentSeason() == kSeasonWinter;

    // A new turn: the member may act again.
    p.flags &= uint16_t(~MEMBER_TURN_FINISHED);
    // Remembered from the start of the turn, because the rest block may set the state to idle; a
    // member whose rest ends now must not also get the idle recovery further down.
    const bool resting = action.actionState == ACTION_RESTING;
    const bool inCave = layer == LAYER_CAVE;

    // Shelter from the member's campsite.
    int shelter = 0;
    bool fireLit = false;
    MapObject* camp = nullptr;
    if (p.campID != -1) {
        MapObject* found = g && g->surroundings() ? g->surroundings()->staticObjectForID(p.campID, false) : nullptr;
        camp = isCampsite(found) ? found : nullptr;
        if (camp) {
            shelter = camp->stateWords[stateword::kCampHousing];
            fireLit = camp->stateWords[stateword::kCampFire] == 1;
            // For a member assigned to a camp, a cave counts as at least level 2 shelter, also
            // when the camp object is not found.
            if (inCave && shelter < 2) shelter = 2;
        } else if (inCave) {
            shelter = 2;
        }
    }

    // Winter cold.
    if (winter) {
        // Strength 4 and stamina 6 at difficulty 1 give 4 + 5 - 0.075 = 8.925. Shelter 2 cuts that
        // to about 2.68 and a lit fire to about 2.28, of which decreaseEnergy takes 0.6 in normal
        // play.
        double cost = (resting ? 3.75 : 4.0) + double((p.attributes[ATTRIBUTE_STRENGTH] + p.attributes[ATTRIBUTE_STAMINA]) / 2) -
                      0.075;
        const uint8_t difficulty = g->situation().difficultyLevel();
        if (difficulty == 0) cost *= 0.75;
        else if (difficulty == 2) cost *= 1.1;
        if (shelter == 3) {
            cost = 0.1;
        } else {
            if (shelter == 1) cost *= 0.65;
            else if (shelter == 2) cost *= 0.3;
            if (fireLit) cost *= 0.85;
            cost = std::max(cost, 0.4);
        }
        if (inCave) cost *= 0.85;
        decreaseEnergy(float(cost));
    }

    // Food and water, from the second turn on.
    bool changed = false;
    if (movesLeft != -1) {
        std::printf("Energy used on this turn: %f\n", p.energyUsed);
        const double L = p.attributes[ATTRIBUTE_STRENGTH] - 1.0;
        const double r = resting ? 0.5 : 1.0;
        // Resting halves the daily need but not the share for spent energy. With strength 5 and 20
        // energy used, food drops by 7.6 + 1.82 = 9.42, or by 3.8 + 1.82 = 5.62 when resting.
        p.food = std::max(0.0, p.food - ((L * 0.85 + 4.2) * r + p.energyUsed * 0.091));
        p.water = std::max(0.0, p.water - ((L * 0.75 + 6.0) * r + p.energyUsed * 0.105));
        changed = true;
    }

    // The turn's moves, from the member's state after the checks above.
    updateMovesPerTurn();
    movesLeft = maxMoves;
    // Must stay behind the food and water step, which would otherwise find nothing to charge.
    p.energyUsed = 0.0;

    // Rest.
    bool recover = true;
    if (resting) {
        // With a maximum of 100 the base gain is 25. In the open it is 15.25, and 6.1 in winter;
        // in a camp with housing 2 it is 32.5, and in one with neither housing nor tent 20.
        double gain = p.maxEnergy * 0.25;
        if (p.vesselID == -1 && p.campID == -1) gain *= 0.61;
        if (winter) gain *= 0.4;
        if (camp) {
            const int housing = camp->stateWords[stateword::kCampHousing];
            if (housing > 0) gain *= housing * 0.15 + 1.0;
            else if (!hasTent(camp)) gain *= 0.8;
        }
        // Counts down the turns left to rest. Rest ends when this reaches exactly 0 or energy is
        // full, so a target that was already 0 turns negative and only full energy ends it.
        action.actionTarget -= 1;
        p.energy = std::min(p.maxEnergy, p.energy + gain);
        if (action.actionTarget != 0 && std::floor(p.energy) < std::floor(p.maxEnergy)) {
            recover = false;
        } else {
            action.previousActionState = ACTION_RESTING;
            action.actionState = ACTION_IDLE;
            if (characterDelegate) characterDelegate->characterActionEnded(this);
        }
        changed = true;
    }

    // Idle aboard a vessel or in a campsite outside winter.
    if (!resting && !winter && (p.vesselID != -1 || p.campID != -1) && action.actionState == ACTION_IDLE)
        p.energy = std::min(p.maxEnergy, p.energy + p.maxEnergy / 9.3);

    // Full energy heals.
    if (recover && std::floor(p.energy) >= std::floor(p.maxEnergy)) p.health = std::min(p.maxHealth, p.health + 2.5);

    // Standing still lets hunger, thirst and exhaustion hurt.
    if (!(p.flags & (MEMBER_MOVED | MEMBER_NOT_SELECTABLE))) {
        needsDamage(0.4);
        changed = true;
    }

    // Exhaustion costs a move.
    p.flags &= uint16_t(~MEMBER_MOVED);
    if (p.energy <= 0.2 * p.maxEnergy) movesLeft -= 1;
    // Even an exhausted member with a single move keeps that one.
    movesLeft = std::max(1, int(movesLeft));

    // The character window shows the new values.
    if (changed && characterDelegate) characterDelegate->characterChanged(this);
}

// Water gained depends on food: a unit gives 21 at full food and 18.1 at none. A null item still
// quenches thirst but has no contents to reduce.
void Player::drink(InventoryItem* item, double amount) {
    SPlayerParameters& p = *params;
    p.water = std::min(100.0, p.water + amount * (21.0 - (1.0 - p.food / 100.0) * 2.9));
    if (!item) return;
    item->param3 = float(item->param3 - amount);
    MapHosts* g = currentGame();
    if (item->type != ITEM_TYPE_FLASK || item->param3 > 6.0f || !g || !g->situation().exploring()) return;
    if (g->hints().hintShown(kHintFlask)) {
        if (noticeDue(lastFlaskTurn, kFlaskNoticeGap)) notify("notification_flask_running_empty");
    } else {
        g->hints().markHintShown(kHintFlask);
        if (g->mapNotices()) g->mapNotices()->showInfoMessage(formatTranslated("flask_running_empty", "s", memberName().c_str()), kInfoDelay);
    }
}

// Unlike drink, a null item does nothing here. A unit of food value 1 gives 17.5 at full food and
// 15.9 at food 50, capped at 100.
void Player::eat(InventoryItem* item, double amount) {
    if (!item) return;
    SPlayerParameters& p = *params;
    const double n = foodValueForItem(item->type);
    p.food = std::min(100.0, p.food + n * amount * (17.5 - (1.0 - p.food / 100.0) * 3.2));
    if (item->type == ITEM_TYPE_HERBS) {
        if (item->param1 == kHerbSpices) {
            p.health -= 0.55 * amount;
            p.energy += 1.7 * amount;
        } else if (item->param1 == kHerbHealing) {
            p.health += 5.0 * amount;
        }
        p.health = std::min(p.health, p.maxHealth);
        p.energy = std::min(p.energy, p.maxEnergy);
        // Needed because spices take health and can bring a weak member to 0.
        checkHealth();
    } else if (itemDefinition(item->type).flags & ITEM_FLAG_RAW) {
        // Harm grows with food value: value 1 and amount 1 cost 8 health, and damage runs the
        // death check itself.
        damage(float(n * amount * 8.0));
        MapHosts* g = currentGame();
        if (g && g->mapNotices()) g->mapNotices()->showInfoMessage(translate("raw_food_is_bad"), kInfoDelay);
    }
    item->param3 = float(item->param3 - amount);
    std::printf("Item left after eating: %.2f\n", double(item->param3));
}

// A camp is tested before a vessel, so only one adjustment applies. Perception 6 sees 5 tiles from
// a camp and 7 aboard; the lower limit of 2 keeps a weak member from going blind.
uint8_t Player::getSightRadius() const {
    const MapHosts* g = currentGame();
    if (layer == LAYER_CAVE || (g && g->situation().inTutorial())) return 3;
    int radius = params->attributes[ATTRIBUTE_PERCEPTION];
    if (params->campID != -1) radius -= 1;
    else if (params->vesselID != -1) radius += 1;
    return uint8_t(std::clamp(radius, 2, 255));
}

// Compares addresses only and never looks inside the item. The loops do not stop at the first
// match, since one item may sit in several slots.
void Player::itemLeaving(const InventoryItem* item) {
    for (InventoryItem*& slot : equipment)
        if (slot == item) slot = nullptr;
    for (InventoryItem*& slot : quickSlots)
        if (slot == item) slot = nullptr;
}

void Player::validateEquipment() {
    for (InventoryItem*& slot : equipment)
        if (slot && inventory->indexOf(slot) < 0) slot = nullptr;
    for (InventoryItem*& slot : quickSlots)
        if (slot && inventory->indexOf(slot) < 0) slot = nullptr;
}

bool Player::isInQuickSlots(const InventoryItem* item) const {
    // Empty slots are null, so without the first test a null item would be found in any free slot.
    return item && std::find(std::begin(quickSlots), std::end(quickSlots), item) != std::end(quickSlots);
}

int Player::hireCost(const Player& member) {
    const double level = member.params->level;
    // The fraction is cut off, not rounded: level 7 with 4 skills gives 7 * 5 + 1.2 = 36.2, so 36.
    return int(level * (level / 3.5 + 3.0) + 0.3 * member.params->countSkills());
}

} // namespace game
