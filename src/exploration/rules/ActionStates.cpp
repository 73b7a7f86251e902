// The members' work over turns: each kind of work's step, skill training, the temple search
// and the tools that start work on a tile.
#include "exploration/rules/ActionStates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/text/CheckedFormat.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/TileTools.h"
#include "gui/Event.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/party/Experience.h"
#include "map/items/Inventory.h"
#include "map/Map.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "story/Tutorial.h"
#include "ui/GuiIds.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {
namespace states {

constexpr int kMessageBoxPlain = 0;
constexpr int kMessageBoxYesNo = 1;
constexpr int kRope = 8;
// The message box keeps the searcher's id here; its kind and mode take words 2 and 3.
constexpr int kSearcherWord = 1;
// Once this bit is set in the game's tipFlags, useAxe no longer shows its reminder about ending
// the turn.
constexpr uint32_t kWorkingHintBit = 0x2000;
// Item type that fish() puts into the inventory and that cooking recipes 3 and 4 take as their raw
// material.
constexpr int kRawFish = 45;
constexpr float kAxeBreaksDelay = 0.2f;
constexpr float kEmergeDelay = 1.3f;
constexpr float kCaveOpeningDelay = 0.8f;
// A temple's treasure is the base plus 0 to 4 steps, so it lies between 2000 and 4000; a draw of 3
// gives 2000 + 3 * 500 = 3500.
constexpr int kTreasureBase = 2000;
constexpr int kTreasureStep = 500;
constexpr int kObstacleFree = 2; // the draw of 0-4 that reaches the treasure
constexpr double kLootReputation = 15.0;
// Index into var1 of the game statistics, raised by one in emerge().
constexpr int kLootedTemplesStatistic = 2;

// A member without parameters counts as stamina 0, so the energy formulas then charge their full
// base cost.
double stamina(const Player* member) {
    return member && member->params ? double(member->params->attributes[ATTRIBUTE_STAMINA]) : 0.0;
}

bool hasSkill(const Player* member, int skill) { return member && member->params && member->params->hasSkill(skill); }

void playEffect(const Logic& logic, int sound) {
    if (logic.game && logic.game->soundManager) logic.game->soundManager->playSound(sound, SOUND_BANK_EFFECTS);
}

void shake(Logic& logic, float intensity) {
    if (Viewport* viewport = logic.getViewport()) viewport->shake(intensity);
}

// Without a game or its notices the text is dropped silently, so callers need no check of their
// own.
void inform(const Logic& logic, const std::string& text, float delay = Logic::kMessageDelay) {
    if (MapNotices* notices = logic.game ? logic.game->mapNotices() : nullptr) notices->showInfoMessage(text, delay);
}

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative char values.
std::string lowerCase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string memberName(const Player* member) {
    return member && member->params ? member->params->getName() : std::string();
}

// One way of cooking: the item types made and used up, and the translation key of the dish for the
// closing message. cook() turns raw into product one to one by amount.
struct Recipe {
    int product;
    int raw;
    const char* key;
};
// By the cooking recipe 1-4.
constexpr Recipe kRecipes[] = {
    {48, 37, "food_cooked_meat"},
    {25, 37, "food_dried_meat"},
    {46, 45, "food_cooked_fish"},
    {47, 45, "food_dried_fish"},
};

// Gives null when the member belongs to no camp (campID -1), when the object is gone, or when the
// id now leads to something that is not a camp. Callers must handle null, since a camp can vanish
// while work on it goes on.
Camp* memberCampsite(Logic& logic, const Player* member) {
    if (!member || !member->params || member->params->campID == -1) return nullptr;
    MapObject* object = logic.findObjectById(member->params->campID);
    return object && object->kind == OBJECT_CAMP ? dynamic_cast<Camp*>(object) : nullptr;
}

Player* selectedOf(const Logic& logic) {
    return logic.game && logic.game->party ? logic.game->party->getSelectedPlayer() : nullptr;
}

} // namespace states
} // namespace

// --- Draws of the temple search.

int ActionStates::drawBelow5(std::mt19937& generator) {
    // The divisor is 4294967295 / 5, so each result from 0 to 4 covers exactly 858993459 generator
    // values. The top value would divide to 5 and is drawn again, which keeps the odds equal. One
    // call can therefore consume more than one generator value.
    for (;;) {
        const uint32_t u = generator();
        if (u != 4294967295u) return int(u / 858993459u);
    }
}

int ActionStates::drawBelow3(std::mt19937& generator) {
    // Same scheme with thirds: 3 * 1431655765 = 4294967295, so the single top value is rejected
    // and the result stays within 0 to 2.
    for (;;) {
        const uint32_t u = generator();
        if (u != 4294967295u) return int(u / 1431655765u);
    }
}

int ActionStates::drawBelow100(std::mt19937& generator) {
    for (;;) {
        const uint32_t u = generator();
        // 100 * 42949672 = 4294967200, so the 96 values from there upwards are rejected; without
        // that, they would divide to 100.
        if (u <= 4294967199u) return int(u / 42949672u);
    }
}

// --- The per-turn step.

SMapTile* ActionStates::targetTile(Logic& logic, const Player* member, int* tileX, int* tileY) {
    WorldInstance* world = logic.getWorld();
    // A negative target means the work has no tile. On this early return tileX and tileY are left
    // untouched, so callers initialise them.
    if (!world || !member || world->width <= 0 || member->action.actionTarget < 0) return nullptr;
    const int width = int(world->width);
    // Targets are stored as y * width + x. In a world 100 tiles wide, tile (7, 3) is 307, which
    // splits back into 307 % 100 = 7 and 307 / 100 = 3. The coordinates are written even if
    // getTile then finds no tile.
    const int x = member->action.actionTarget % width;
    const int y = member->action.actionTarget / width;
    if (tileX) *tileX = x;
    if (tileY) *tileY = y;
    return world->getTile(x, y);
}

void ActionStates::update(Logic& logic, Player* member) {
    if (!member || !member->params) return;
    // Work can be assigned while the member is still on its way, as useAxe does; this check holds
    // back the first turn of work until the walk is over.
    if (member->hasWaypointsLeft() || member->stepping) return;
    switch (member->action.actionState) {
    case ACTION_CUTTING_FOREST: cutForest(logic, member); break;
    case ACTION_CLIMBING: climb(logic, member); break;
    case ACTION_FISHING: fish(logic, member); break;
    case ACTION_REMOVING_STUMP: removeStump(logic, member); break;
    case ACTION_SEARCHING_TEMPLE: updateTempleSearch(logic, member); break;
    case ACTION_BREAKING_ICE: breakIce(logic, member); break;
    case ACTION_TRAINING_SKILL: completeSkillTraining(logic, member); break;
    case ACTION_EXPANDING_CAVE_OPENING: expandCaveOpening(logic, member); break;
    case ACTION_EXCAVATING_WALL: excavateWall(logic, member); break;
    case ACTION_CLEARING_CAVE_WAY: clearCaveWay(logic, member); break;
    case ACTION_BUILDING_HOUSING: buildHousing(logic, member); break;
    case ACTION_COOKING: cook(logic, member); break;
    default: break; // idle, resting (the member's own new turn rests it), and 5
    }
}

void ActionStates::cutForest(Logic& logic, Player* member) {
    using namespace states;
    Game* game = logic.game;
    // Tested before any work is done, so the second tree keeps its stock and the member pays no
    // energy on this turn.
    if (game && game->state == STATE_TUTORIAL && game->tutorial && game->tutorial->hasStepFlag(TUTORIAL_TREE_FELLED)) {
        // The tutorial's axe gives out on the second tree; leaving the pack unequips it.
        if (member->inventory) member->inventory->removeItemOfType(ITEM_TYPE_AXE);
        logic.inventoryDirty = 1;
        inform(logic, translate("tut_shitty_axe"), kAxeBreaksDelay);
        logic.selectAction(0);
        return;
    }
    int tileX = 0, tileY = 0;
    SMapTile* tile = targetTile(logic, member, &tileX, &tileY);
    MapObject* tree = tile ? tile->objects[LAYER_SURFACE] : nullptr;
    if (!tree || tree->kind != OBJECT_TREE) {
        // The tree is gone (or its tile unloaded): nothing left to cut.
        logic.endCharacterAction(member);
        return;
    }
    // The remaining work is kept on the tree and not on the member, so a tree left half cut keeps
    // its progress for whoever continues.
    int32_t& stock = tree->stateWords[stateword::kTreeStock];
    --stock;
    // Stamina lowers the price of a turn: 4.5 at stamina 0, 3.75 at stamina 10. The turn that
    // fells the tree is paid for as well.
    member->decreaseEnergy(float(4.5 - 0.075 * stamina(member)));
    if (stock > 0) return;
    std::printf("Tree felled at (%d, %d)\n", tileX, tileY);
    playEffect(logic, SOUND_TIMBER);
    // A negative stock marks a felled tree. Animals' blocksWalk tests for stock >= 0, so leaving 0
    // here would keep the tree in the way of their walks.
    stock = -1;
    member->action.previousActionState = ACTION_CUTTING_FOREST;
    member->action.actionState = ACTION_IDLE;
    // Felling makes the first two yields available; the second condition keeps the loop inside the
    // array if kMaxYields is smaller.
    for (int i = 0; i < 2 && i < MapObject::kMaxYields; ++i) tree->yields[i].available = 1;
    // The tile and the path finder each hold their own mark for the obstacle, so both have to be
    // cleared; with only one changed, map and path search would disagree about this tile.
    tile->flags = uint16_t(tile->flags & ~TILE_OBSTACLE);
    tile->extraFlags = uint8_t(tile->extraFlags | TILE_EXTRA_CHANGED);
    if (PathFinder* finder = logic.getPathFinder()) finder->clearNodeFlag(tileX, tileY, NODE_BLOCKED);
    // The clamp keeps size - 1 within the 16 entries of kTreeWork whatever the tree stores. Size 4
    // reads entry 3, which is 3, and gives (3 - 1) * 0.08 + 1.1 = 1.26 experience.
    const int size = std::clamp(int(tree->stateWords[stateword::kTreeSize]), 1, 16);
    addExperience(member, double(kTreeWork[size - 1] - 1) * 0.08 + 1.1, 0.195);
    shake(logic, 0.5f);
    logic.characterActionEnded(member);
    logic.inventoryDirty = 1;
    logic.hudDirty = 1;
}

void ActionStates::climb(Logic& logic, Player* member) {
    using namespace states;
    // Climbing takes a single turn. At stamina 10 it costs 9.0 - 1.15 = 7.85 energy, and a quarter
    // more, about 9.81, without the climbing skill.
    double energy = 9.0 - 0.115 * stamina(member);
    if (!hasSkill(member, SKILL_CLIMBING)) energy *= 1.25;
    member->decreaseEnergy(float(energy));
    addExperience(member, 1.4, 0.21);
    // The draw gives 14 to 20 skill points.
    levelUpSkill(member, SKILL_CLIMBING, double(std::rand() % 7 + 14));
    // The climb ends on its target tile, loaded or not.
    WorldInstance* world = logic.getWorld();
    const int width = world ? int(world->width) : 0;
    // The target is copied before the action is cleared below, because the landing position is
    // worked out from it. It is split by hand since targetTile would return null for an unloaded
    // tile.
    const int32_t target = member->action.actionTarget;
    const bool known = width > 0 && target >= 0;
    const int tileX = known ? target % width : 0;
    const int tileY = known ? target / width : 0;
    member->action.previousActionState = ACTION_CLIMBING;
    member->action.actionState = ACTION_IDLE;
    member->action.actionTarget = -1;
    // The added 16 places the member inside the target tile and not on its corner. With no world
    // or no target the member stays where it is, but the climb has still ended.
    if (known) member->setPosition(float(kTileSize * tileX + 16), float(kTileSize * tileY + 16));
    playEffect(logic, SOUND_DISEMBARK);
    shake(logic, 0.3f);
    logic.refreshAvailableActions(true);
}

// Fishing has no end of its own: every turn adds a catch and leaves the state as it is, until
// something else stops the work. No energy is taken here.
void ActionStates::fish(Logic& logic, Player* member) {
    Game* game = logic.game;
    static constexpr double kDifficulty[3] = {1.2, 1.0, 0.85};
    // The clamp guards the table index; without a game the middle entry with factor 1.0 applies.
    const int difficulty = game ? std::clamp(int(game->difficulty), 0, 2) : 1;
    const double level = member->params ? double(member->params->skillLevels[SKILL_FISHING]) : 0.0;
    // The draw gives a base of 0.80 to 1.30 in steps of 0.01. With a base of 1.0, fishing level 2
    // and difficulty 0 the catch is 1.0 * 1.48 * 1.2 = 1.776.
    const double amount =
        (double(std::rand() % 51) / 100.0 + 0.8) * (1.0 + 0.24 * level) * kDifficulty[difficulty];
    if (member->inventory)
        if (InventoryItem* catchOf = createInventoryItem(states::kRawFish, 0, 0, amount, 100.0))
            member->inventory->addItem(catchOf);
    // Keeps the running total of this spell of fishing; stopActionState sets it back to zero.
    member->action.actionProgress += amount;
    levelUpSkill(member, SKILL_FISHING, 4.0);
    addExperience(member, 0.3, 0.08);
    logic.inventoryDirty = 1;
}

void ActionStates::removeStump(Logic& logic, Player* member) {
    using namespace states;
    SMapTile* tile = targetTile(logic, member);
    // The stump is taken from the member's own layer; only layers 0 and 1 are accepted, which also
    // guards the array index.
    const int layer = member->layer;
    // Nothing on the tile any more: the work waits, as it did.
    if (!tile || layer < 0 || layer > 1 || !tile->objects[layer]) return;
    tile->removeObject(layer, false);
    tile->extraFlags = uint8_t(tile->extraFlags | TILE_EXTRA_CHANGED);
    addExperience(member, 1.0, 0.195);
    playEffect(logic, SOUND_ARROW_LAND);
    shake(logic, 0.15f);
    member->decreaseEnergy(float(3.5 - 0.066 * stamina(member)));
    logic.endCharacterAction(member);
}

// Done in one turn. The broken tile becomes an obstacle, so the member is moved to a free spot
// before the action ends.
void ActionStates::breakIce(Logic& logic, Player* member) {
    using namespace states;
    member->decreaseEnergy(float(6.0 - 0.054 * stamina(member)));
    playEffect(logic, SOUND_ICE_CRACKING);
    if (SMapTile* tile = targetTile(logic, member)) {
        tile->flags = uint16_t(tile->flags | TILE_OBSTACLE);
        tile->extraFlags = uint8_t(tile->extraFlags | TILE_EXTRA_ALTERED);
    }
    addExperience(member, 1.0, 0.195);
    shake(logic, 0.2f);
    logic.movement.placeInFreeSpot(logic, member);
    logic.endCharacterAction(member);
}

void ActionStates::expandCaveOpening(Logic& logic, Player* member) {
    using namespace states;
    int tileX = 0, tileY = 0;
    SMapTile* tile = targetTile(logic, member, &tileX, &tileY);
    if (tile) {
        tile->extraFlags = uint8_t(tile->extraFlags | TILE_EXTRA_CHANGED | TILE_EXTRA_ALTERED);
        addExperience(member, 1.4, 0.195);
        // The small shaft flag is exchanged for the full one in a single assignment, so the tile
        // does not carry both.
        tile->flags = uint16_t((tile->flags & ~TILE_SMALL_LIGHT_SHAFT) | TILE_LIGHT_SHAFT);
        // The old cave object has to go before the new shaft takes its place in the same layer
        // slot.
        tile->removeObject(LAYER_CAVE, true);
        WorldInstance* world = logic.getWorld();
        SSector* sector = world ? world->getSectorAtTile(int(member->x) / kTileSize, int(member->y) / kTileSize) : nullptr;
        if (sector && sector->map)
            if (MapObject* shaft = sector->map->createObject(OBJECT_LIGHT_SHAFT, LAYER_CAVE)) {
                shaft->setPosition(float(tileX * kTileSize + 16), float(tileY * kTileSize + 16));
                tile->objects[LAYER_CAVE] = shaft;
            }
    }
    playEffect(logic, SOUND_TIMBER);
    shake(logic, 0.15f);
    // The effort is charged and the work ended even when the target tile was not loaded and the
    // map stayed unchanged.
    member->decreaseEnergy(float(4.6 - 0.062 * stamina(member)));
    logic.movement.placeInFreeSpot(logic, member);
    logic.endCharacterAction(member);
    inform(logic, translate("cave_opening_expanded"), kCaveOpeningDelay);
}

void ActionStates::excavateWall(Logic& logic, Player* member) {
    using namespace states;
    member->decreaseEnergy(float(7.5 - 0.08 * stamina(member)));
    // actionParameter holds the turns of digging left. Starting at 3, the first two turns leave 2
    // and 1 and return here, and the third opens the wall. Energy has already been paid on each of
    // them.
    if (--member->action.actionParameter > 0) return;
    playEffect(logic, SOUND_TIMBER);
    if (SMapTile* tile = targetTile(logic, member)) {
        tile->flags = uint16_t(tile->flags | TILE_CAVE_FLOOR);
        tile->extraFlags = uint8_t(tile->extraFlags | TILE_EXTRA_ALTERED);
    }
    addExperience(member, 1.8, 0.195);
    shake(logic, 0.6f);
    // Comes after the floor flag is set, so that the rebuilt path graph can take in the newly
    // opened tile.
    if (WorldInstance* world = logic.getWorld()) world->rebuildPathGraphFromSectors();
    logic.endCharacterAction(member);
}

void ActionStates::clearCaveWay(Logic& logic, Player* member) {
    using namespace states;
    member->decreaseEnergy(float(6.5 - 0.08 * stamina(member)));
    // Counts down in actionParameter like excavateWall; a value of 1 or less finishes on this very
    // turn.
    if (--member->action.actionParameter > 0) return;
    playEffect(logic, SOUND_TIMBER);
    if (SMapTile* tile = targetTile(logic, member)) {
        tile->removeObject(LAYER_CAVE, false);
        tile->extraFlags = uint8_t(tile->extraFlags | TILE_EXTRA_CHANGED);
    }
    addExperience(member, 1.1, 0.195);
    shake(logic, 0.35f);
    logic.endCharacterAction(member);
}

// The turns left belong to the camp and are only read here, not counted down. The member pays
// energy each turn and collects skill points and experience once the camp's count has reached
// zero.
void ActionStates::buildHousing(Logic& logic, Player* member) {
    using namespace states;
    member->decreaseEnergy(float(6.0 - 0.042 * stamina(member)));
    const Camp* camp = memberCampsite(logic, member);
    // A campsite that has gone leaves nothing to build on.
    if (camp && camp->stateWords[stateword::kCampTurnsLeft] > 0) return;
    logic.endCharacterAction(member);
    // A vanished camp ends the work without any reward.
    if (!camp) return;
    levelUpSkill(member, SKILL_CONSTRUCTION, double(std::rand() % 11 + 25));
    playEffect(logic, SOUND_TIMBER);
    shake(logic, 0.21f);
    addExperience(member, 10.0, 0.23);
}

void ActionStates::cook(Logic& logic, Player* member) {
    using namespace states;
    Camp* camp = memberCampsite(logic, member);
    if (!camp) {
        logic.endCharacterAction(member);
        return;
    }
    CharacterAction& action = member->action;
    const int recipe = action.actionParameter;
    // Recipes are numbered from 1, the table from 0. An unknown number leaves this null, which
    // makes the available amount 0, so with a positive rate the cooking ends on this turn.
    const Recipe* chosen = recipe >= 1 && recipe <= 4 ? &kRecipes[recipe - 1] : nullptr;
    double rate = action.actionAmount;
    if (hasSkill(member, SKILL_COOKING)) rate *= 1.15;
    const double available = chosen ? camp->inventory.countItemOfTypeAndParam(chosen->raw, 0) : 0.0;
    // Strictly greater: a rate of 2 becomes 2.3 with the cooking skill, and with 2.0 raw left the
    // turn cooks 2.0 and ends. With exactly 2.3 left the work goes on, and the following turn
    // finds nothing and ends it.
    const bool usedUp = rate > available;
    const double amount = usedUp ? available : rate;
    if (chosen && amount > 0.0)
        if (InventoryItem* product = createInventoryItem(chosen->product, 0, 0, amount, 100.0)) {
            action.actionProgress += amount;
            addExperience(member, 0.8, 0.11);
            levelUpSkill(member, SKILL_COOKING, double(std::rand() % 2 + 3));
            camp->inventory.addItem(product);
            // Raw material is taken out only after the product was created, so a failed creation
            // costs the camp nothing.
            camp->inventory.removeAmount(itemCode(chosen->raw, 0), amount);
            logic.inventoryDirty = 1;
        }
    if (!usedUp) return;
    // The box reports the total in actionProgress, so it is put together before the action is
    // ended.
    if (MapNotices* notices = logic.game ? logic.game->mapNotices() : nullptr) {
        const std::string name = chosen ? lowerCase(translate(chosen->key)) : std::string();
        notices->showMessageBox(translate("out_of_raw_material_title"),
                                formatTranslated("out_of_raw_material_cook_end", "fs", action.actionProgress, name.c_str()),
                                kMessageBoxPlain);
    }
    logic.endCharacterAction(member);
}

// --- Skill training.

void ActionStates::startSkillTraining(Logic& logic, Player* member, int skill) {
    if (!member) return;
    member->action.actionState = ACTION_TRAINING_SKILL;
    // For training, actionTarget is a countdown of turns and not a tile, and actionParameter is
    // the skill's id.
    member->action.actionTarget = kTrainingTurns;
    member->action.actionParameter = skill;
    std::printf("Train skill: member %d trains skill %d for %d turns\n", member->id, skill, kTrainingTurns);
    logic.refreshAvailableActions(true);
}

void ActionStates::completeSkillTraining(Logic& logic, Player* member) {
    using namespace states;
    if (!member || !member->params) return;
    // Starting from 10, nine calls return here and the tenth reaches 0 and teaches the skill.
    if (--member->action.actionTarget > 0) return;
    const int skill = member->action.actionParameter;
    member->params->learnSkill(skill);
    std::printf("Train skill: member %d learned skill %d\n", member->id, skill);
    // Index 0 and ids beyond the key table give an empty name, so SkillKeys is not read out of
    // range.
    const std::string skillName =
        skill > 0 && size_t(skill) < SKILL_KEY_COUNT ? lowerCase(translate(SkillKeys[skill])) : std::string();
    const char* key = std::rand() % 2 == 0 ? "skill_training_complete_a" : "skill_training_complete_b";
    inform(logic, formatTranslated(key, "ss", memberName(member).c_str(), skillName.c_str()));
    member->action.actionState = ACTION_IDLE;
    logic.refreshAvailableActions(true);
    logic.hudDirty = 1;
}

// --- The temple search.

void ActionStates::updateTempleSearch(Logic& logic, Player* member) {
    using namespace states;
    if (!member || !member->params) return;
    CharacterAction& action = member->action;
    Game* game = logic.game;
    const int32_t temple = action.actionParameter;
    // For a search, actionTarget counts turns: at 1 the treasure and the obstacle are decided, at
    // 2 the outcome is settled. The temple's tile index sits in actionParameter.
    ++action.actionTarget;
    // The search's own generator: the shared sequence of the other draws is left alone.
    std::mt19937 generator{uint32_t(temple)};
    if (action.actionTarget == 1) {
        // Treasure, obstacle and trap are drawn in this order from a generator seeded with the
        // temple's index, so the same index gives the same three answers whoever searches. Adding
        // or reordering draws would change what a temple holds.
        action.actionWord5 = kTreasureBase + kTreasureStep * drawBelow5(generator);
        // One draw in five finds the way free; actionWord6 = 0 then lets the next turn go straight
        // to emerge().
        if (drawBelow5(generator) == kObstacleFree) {
            action.actionWord6 = 0;
            std::printf("Found the treasure. Starting to come back out.\n");
            return;
        }
        action.actionWord6 = 1;
        std::printf("Obstacle encountered!\n");
        const SPlayerParameters& params = *member->params;
        // Two draws in three give the trap tested by intellect, the third the one tested by
        // agility.
        const bool firstTrap = drawBelow3(generator) < 2;
        double chance;
        if (firstTrap) {
            // Intellect 9 gives 9 / 12 = 0.75; from 12 upwards the chance is capped at certainty.
            chance = std::min(1.0, params.attributes[ATTRIBUTE_INTELLECT] / 12.0);
        } else {
            chance = std::min(1.0, params.attributes[ATTRIBUTE_AGILITY] / 11.0 +
                                       (params.hasSkill(SKILL_ACROBATICS) ? 0.25 : 0.0));
            if (game && game->soundManager) game->soundManager->fadeTo(0.02f, 1.5f);
        }
        // The chance waits in actionProgress for the draw on the next turn.
        action.actionProgress = chance;
        if (MapNotices* notices = game ? game->mapNotices() : nullptr) {
            // The fraction is cut off, so 7 / 12 is shown as 58. The next turn cuts it the same
            // way, which keeps the odds equal to the percentage in the question.
            const int percent = int(chance * 100.0);
            gui::Window* question = notices->showMessageBox(
                translate("trap_encountered"), formatTranslated(firstTrap ? "temple_trap_1" : "temple_trap_2", "d", percent),
                kMessageBoxYesNo);
            if (question) {
                question->tag = firstTrap ? kFirstTrapTag : kSecondTrapTag;
                // Storing the id ties the answer to this searcher, even if another member is
                // selected by the time it is given. Only "No" is handled in handleEvent; otherwise
                // the search simply runs into its second turn.
                question->userInts[kSearcherWord] = member->id;
            }
        }
        playEffect(logic, SOUND_TOWN_EVENT);
        return;
    }
    if (action.actionTarget != 2) return;
    if (action.actionWord6 == 0) {
        emerge(logic, member);
        return;
    }
    // The outcome depends on the temple, the searcher, its experience and the date, with turns
    // taken in blocks of five: turns 10 to 14 all add 2. Repeating the step with the same values
    // therefore gives the same result.
    const double seed = double(temple) + member->params->xp + double(member->id) +
                        double(game ? game->year : 0) + double((game ? game->turn : 0) / 5);
    // Going through int64_t drops the fraction and lets larger sums wrap into 32 bits; converting
    // an out-of-range double straight to uint32_t would be undefined.
    std::mt19937 second{static_cast<uint32_t>(static_cast<int64_t>(seed))};
    // The draw is 0 to 99, so a chance of 0.75 succeeds on 0 to 74, and a chance of 1.0 cannot
    // fail.
    if (drawBelow100(second) < int(action.actionProgress * 100.0)) {
        emerge(logic, member);
        return;
    }
    member->params->health = 0.0;
    member->checkHealth();
    Party* party = game ? game->party : nullptr;
    // The death message is shown only if someone in the party is still alive to go on.
    const bool anyAlive =
        party && std::any_of(party->members.begin(), party->members.end(), [](const Player* m) { return m->params && !m->isDead(); });
    if (anyAlive) inform(logic, formatTranslated("temple_death", "s", memberName(member).c_str()));
}

// The successful end of a search, reached over a free way or past a trap. It pays the party, marks
// the temple as looted and then stops the work, which sends the searcher back to its return tile.
void ActionStates::emerge(Logic& logic, Player* member) {
    using namespace states;
    Game* game = logic.game;
    std::printf("SUCCESS!\n");
    std::printf("Emerging from the temple!\n");
    const int treasure = member->action.actionWord5;
    if (game) {
        ++game->statistics.var1[kLootedTemplesStatistic];
        if (game->party) {
            game->party->reputation += kLootReputation;
            game->party->treasure += double(treasure);
        }
    }
    inform(logic, formatTranslated("temple_emerge", "sd", memberName(member).c_str(), treasure), kEmergeDelay);
    if (WorldInstance* world = logic.getWorld(); world && world->width > 0) {
        // The temple's index comes from actionParameter; targetTile would not do here, because
        // actionTarget holds the turn count during a search.
        const int32_t index = member->action.actionParameter;
        if (SMapTile* tile = world->getTile(index % int(world->width), index / int(world->width)))
            if (MapObject* temple = tile->objects[LAYER_SURFACE]; temple && temple->kind == OBJECT_TEMPLE)
                temple->stateWords[stateword::kSightState] |= SIGHT_LOOTED;
    }
    // The searcher walks back, whoever is selected now.
    stopActionState(logic, member);
    if (game && game->soundManager) game->soundManager->fadeTo(0.02f, 1.8f);
    playEffect(logic, SOUND_NEW_LAND);
}

bool ActionStates::handleEvent(Logic& logic, const gui::Event& event) {
    using namespace states;
    if (event.type != gui::EVENT_BUTTON_CLICKED || !event.source || event.source->id != GUI_ID_NO) return false;
    const gui::Widget* window = event.source->parent;
    if (!window || (window->tag != kFirstTrapTag && window->tag != kSecondTrapTag)) return false;
    MapObject* object = logic.findObjectById(window->userInts[kSearcherWord]);
    auto* searcher = dynamic_cast<Player*>(object);
    // The question may be answered after the search has ended; the state check keeps a late "No"
    // from stopping other work. The event still counts as handled.
    if (searcher && searcher->action.actionState == ACTION_SEARCHING_TEMPLE) stopActionState(logic, searcher);
    return true;
}

// --- Stopping work.

void ActionStates::stopActionState(Logic& logic, Player* member) {
    using namespace states;
    if (!member) member = selectedOf(logic);
    if (!member) return;
    CharacterAction& action = member->action;
    // Kept because the state is overwritten next, while the switch below still needs to know which
    // work was stopped.
    const int stopped = action.actionState;
    action.previousActionState = stopped;
    action.actionState = ACTION_IDLE;
    action.actionTarget = -1;
    action.actionProgress = 0.0;
    logic.refreshAvailableActions(true);
    WorldInstance* world = logic.getWorld();
    const int width = world ? int(world->width) : 0;
    // returnTile uses the same y * width + x form as the targets; without a world there is no
    // width to split it by, so the member is not moved.
    const int returnX = width > 0 ? member->returnTile % width : 0;
    const int returnY = width > 0 ? member->returnTile / width : 0;
    std::printf("Member %d stopped action state %d\n", int(member->id), stopped);
    switch (stopped) {
    case ACTION_CUTTING_FOREST:
    case ACTION_SEARCHING_TEMPLE:
    case ACTION_CLEARING_CAVE_WAY:
        // Clears what the member was to do on arrival, so that the walk back does not set off an
        // earlier order.
        member->setArrivalAction(ARRIVE_NOTHING, -1, false);
        if (width > 0) member->stepTo(returnX, returnY, 0);
        logic.refreshInventoryWindow();
        break;
    case ACTION_CLIMBING:
        if (width > 0) {
            // A stopped climber is put straight onto its return tile without walking, whereas a
            // completed climb ends on the target tile.
            const sf::Vector2f spot = logic.findFreeSpotInTile(returnX, returnY);
            member->setPosition(spot.x, spot.y);
        }
        playEffect(logic, SOUND_DISEMBARK);
        break;
    case ACTION_COOKING:
        // The camp keeps its own cooking state, so it has to be told as well.
        if (Camp* camp = memberCampsite(logic, member)) camp->stopCooking();
        break;
    default: break;
    }
}

// --- Tools on a tile.

void ActionStates::useToolOnTile(Logic& logic, int tool, int tileX, int tileY, const std::vector<MapObject*>& objects) {
    using namespace states;
    Player* member = selectedOf(logic);
    WorldInstance* world = logic.getWorld();
    switch (tool) {
    case 0: logic.tools.clearByHand(logic, tileX, tileY); break;
    case ITEM_TYPE_PICKAXE: logic.tools.usePickaxe(logic, tileX, tileY); break;
    case ITEM_TYPE_SHOVEL: logic.tools.useShovel(logic, tileX, tileY, objects); break;
    case ITEM_TYPE_AXE: useAxe(logic, tileX, tileY, objects); break;
    case ITEM_TYPE_FISHING_ROD: {
        const SMapTile* tile = world ? world->getTile(tileX, tileY) : nullptr;
        // The rod works on tiles that are not land; a click on land does nothing.
        if (!member || !tile || tile->land) break;
        // In winter the member walks onto the chosen tile itself, in other seasons the move is
        // made without that flag.
        const bool winter = logic.game && logic.game->season == kSeasonWinter;
        logic.moveObjectTo(member, tileX, tileY, winter ? Movement::MOVE_ONTO_TARGET : 0);
        logic.movement.arriveNowOrLater(logic, member, ARRIVE_START_ACTION_STATE, ACTION_FISHING);
        break;
    }
    case kRope:
        if (!member || !world) break;
        logic.moveObjectTo(member, tileX, tileY, 0);
        // The tile index is handed to the arrival action, since the rope is lowered only once the
        // member has got there.
        logic.movement.arriveNowOrLater(logic, member, ARRIVE_LOWER_ROPE, tileY * int(world->width) + tileX);
        break;
    default: break;
    }
}

void ActionStates::useAxe(Logic& logic, int tileX, int tileY, const std::vector<MapObject*>& objects) {
    using namespace states;
    // Only the first object counts, so a tree further down the list is not cut.
    if (objects.empty() || !objects.front() || objects.front()->kind != OBJECT_TREE) return;
    Game* game = logic.game;
    Player* member = selectedOf(logic);
    WorldInstance* world = logic.getWorld();
    if (!game || !member || !world) return;
    if (game->state == STATE_TUTORIAL && game->tutorial &&
        !(game->tutorial->stepFlags & (TUTORIAL_AT_WAYPOINT_1 | TUTORIAL_TREE_FELLED))) {
        inform(logic, translate("tut_prohibit_axe"));
        return;
    }
    member->setArrivalAction(ARRIVE_NOTHING, -1, false);
    auto walk = [&] { logic.moveObjectTo(member, tileX, tileY, Movement::MOVE_ONTO_TARGET); };
    // A standing tree blocks its own node, so a path onto it could not be found. The flag is
    // lifted just for this search; cutForest clears it for good when the tree falls.
    if (PathFinder* finder = logic.getPathFinder()) finder->withFlagLifted(tileX, tileY, NODE_BLOCKED, walk);
    else walk();
    // No waypoints means that no path was found. Returning before the state is set keeps the
    // member from cutting a tree out of reach.
    if (!member->hasWaypointsLeft()) {
        std::printf("NO ACCESSIBLE PATH TO USE TOOL!\n");
        return;
    }
    member->action.actionState = ACTION_CUTTING_FOREST;
    member->action.actionTarget = tileY * int(world->width) + tileX;
    // Stopping the work steps back to where the walk came from: the waypoint before the tree.
    logic.movement.setReturnTile(logic, member);
    logic.refreshAvailableActions(true);
    logic.inventoryDirty = 1;
    // Tool 0 stands for bare hands, so the axe is put down once the work is assigned.
    logic.tools.activeType = 0;
    if (!(uint32_t(game->tipFlags) & kWorkingHintBit)) {
        if (game->mapNotices())
            if (gui::Window* hint = game->mapNotices()->showInfoMessage(translate("working_end_turn_reminder_hint"), Logic::kMessageDelay))
                hint->setPosition(hint->x, hint->y - 20 * scaleFactor(), false);
        // Set even when no hint window could be shown, so the reminder is not tried again.
        game->tipFlags = int32_t(uint32_t(game->tipFlags) | kWorkingHintBit);
    }
}

// --- The controller's forwards.

void Logic::updateActionState(Player* member) { actionStates.update(*this, member); }
void Logic::startSkillTraining(Player* member, int skillId) { actionStates.startSkillTraining(*this, member, skillId); }
void Logic::useToolOnTile(int tool, int tileX, int tileY, const std::vector<MapObject*>& objects) {
    actionStates.useToolOnTile(*this, tool, tileX, tileY, objects);
}

} // namespace game
