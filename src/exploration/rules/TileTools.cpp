// The hands, the pickaxe and the shovel on a tile; see TileTools.h.
#include "exploration/rules/TileTools.h"

#include <cstdio>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/rules/Movement.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace tiletools {

// Below this strength a stalagmite will not come away by hand.
constexpr int kClearByHandStrength = 6;

// Work lengths in turns.
constexpr int kClearByHandTurns = 3;
constexpr int kExcavateWallTurns = 5;
// One turn against three by bare hands, and usePickaxe asks for no strength.
constexpr int kClearWithPickaxeTurns = 1;
constexpr int kRemoveStumpTurns = 4;

// The cave layer's slot may be empty, so the pointer is tested before its kind. A stalagmite
// counts only on cave floor; a tile without that flag is rock to usePickaxe.
bool isStalagmiteTile(const SMapTile& tile) {
    const MapObject* object = tile.objects[LAYER_CAVE];
    return (tile.flags & TILE_CAVE_FLOOR) && object && object->kind == OBJECT_STALAGMITE;
}

// Null without a game, a party or a selection; the three tool methods then return before they
// change anything.
Player* selectedMember(Logic& logic) {
    Game* game = logic.game;
    return game && game->party ? game->party->getSelectedPlayer() : nullptr;
}

// Sends the member toward the tile. A tile whose cave layer is blocked is opened for the
// search only, so that the path may end on it; its flag is as it was afterwards.
void walkToward(Logic& logic, Player* member, int tileX, int tileY, int flags) {
    // The move is ordered from inside withFlagLifted, while the block is off. The lambda holds
    // references to this call's arguments, so it must not outlive the call.
    auto walk = [&] { logic.moveObjectTo(member, tileX, tileY, flags); };
    if (PathFinder* finder = logic.getPathFinder()) finder->withFlagLifted(tileX, tileY, NODE_CAVE_BLOCKED, walk);
    else walk();
}

} // namespace tiletools
} // namespace

// Every refusal comes before the walk, so a refused member keeps its current move and action.
// After that the walk is ordered and the work stored for the arrival.
void TileTools::clearByHand(Logic& logic, int tileX, int tileY) {
    WorldInstance* world = logic.getWorld();
    Player* member = tiletools::selectedMember(logic);
    if (!world || !member || !member->params || world->level != LEVEL_CAVE) return;
    const SMapTile* tile = world->getTile(tileX, tileY);
    if (!tile || !tiletools::isStalagmiteTile(*tile)) return;
    // Strength 5 is turned away with the message, 6 is enough.
    if (member->params->attributes[ATTRIBUTE_STRENGTH] < tiletools::kClearByHandStrength) {
        if (MapNotices* notices = logic.game->mapNotices())
            notices->showInfoMessage(translate("not_strong_enough_msg"), Logic::kMessageDelay);
        return;
    }
    tiletools::walkToward(logic, member, tileX, tileY, Movement::MOVE_ONTO_TARGET);
    logic.movement.makeLastStepFree(logic, member);
    // Tiles are numbered row by row: on a map 100 wide, tile (3, 2) is 3 + 2 * 100 = 203.
    member->action.actionTarget = tileX + tileY * int(world->width);
    member->action.actionParameter = tiletools::kClearByHandTurns;
    // No tool: usePickaxe starts the same action state with its item type in this word, so 0 marks
    // the work as done by hand.
    member->action.actionWord5 = 0;
    member->setArrivalAction(ARRIVE_START_ACTION_STATE, ACTION_CLEARING_CAVE_WAY, true);
}

// Chooses between three jobs by the tile. Ice is tried first and on whatever level the party is;
// rock and stalagmites need the cave level. A tile that fits none leaves the member as it was.
void TileTools::usePickaxe(Logic& logic, int tileX, int tileY) {
    std::printf("handlePickaxeUsage\n");
    WorldInstance* world = logic.getWorld();
    Player* member = tiletools::selectedMember(logic);
    if (!world || !member) return;
    const SMapTile* tile = world->getTile(tileX, tileY);
    if (!tile) return;
    const int32_t target = tileX + tileY * int(world->width);
    // Ice is a winter tile with no land and no obstacle on it.
    if (logic.game->season == kSeasonWinter && !tile->land && !(tile->flags & TILE_OBSTACLE)) {
        tiletools::walkToward(logic, member, tileX, tileY, Movement::MOVE_ONTO_TARGET);
        member->action.actionTarget = target;
        member->action.actionWord5 = ITEM_TYPE_PICKAXE;
        logic.movement.arriveNowOrLater(logic, member, ARRIVE_START_ACTION_STATE, ACTION_BREAKING_ICE);
        return;
    }
    if (world->level != LEVEL_CAVE) return;
    int actionState;
    if (!(tile->flags & TILE_CAVE_FLOOR)) {
        // Rock: worked from beside it.
        tiletools::walkToward(logic, member, tileX, tileY, Movement::MOVE_ORTHOGONAL_ONLY);
        member->action.actionParameter = tiletools::kExcavateWallTurns;
        actionState = ACTION_EXCAVATING_WALL;
    } else if (tiletools::isStalagmiteTile(*tile)) {
        tiletools::walkToward(logic, member, tileX, tileY, Movement::MOVE_ONTO_TARGET);
        logic.movement.makeLastStepFree(logic, member);
        member->action.actionParameter = tiletools::kClearWithPickaxeTurns;
        actionState = ACTION_CLEARING_CAVE_WAY;
    } else {
        // Bare cave floor offers nothing to work on.
        return;
    }
    // Shared by both cave jobs; each branch above has already ordered its walk and set its number
    // of turns.
    member->action.actionTarget = target;
    member->action.actionWord5 = ITEM_TYPE_PICKAXE;
    member->setArrivalAction(ARRIVE_START_ACTION_STATE, actionState, true);
}

// The list decides the job: with objects on the tile only the first is looked at, and the hole is
// considered only when the list is empty.
void TileTools::useShovel(Logic& logic, int tileX, int tileY, const std::vector<MapObject*>& objects) {
    WorldInstance* world = logic.getWorld();
    Player* member = tiletools::selectedMember(logic);
    if (!world || !member) return;
    const int32_t target = tileX + tileY * int(world->width);
    int actionState;
    if (objects.empty()) {
        // Only a hole into the cave is dug wider.
        const SMapTile* tile = world->getTile(tileX, tileY);
        if (!tile || !(tile->flags & TILE_SMALL_LIGHT_SHAFT)) return;
        actionState = ACTION_EXPANDING_CAVE_OPENING;
    } else {
        const MapObject* first = objects.front();
        // A tree counts as a stump only when its stock word is exactly -1; one with a stock of 0
        // is refused.
        const bool stump = first && first->kind == OBJECT_TREE && first->stateWords[stateword::kTreeStock] == -1;
        // A null first entry ends the call too, and a bush further down the list is not found.
        if (!first || !(first->kind == OBJECT_BUSH || stump)) return;
        // A bush takes the same four turns as a stump.
        member->action.actionParameter = tiletools::kRemoveStumpTurns;
        actionState = ACTION_REMOVING_STUMP;
    }
    tiletools::walkToward(logic, member, tileX, tileY, Movement::MOVE_ONTO_TARGET);
    member->action.actionTarget = target;
    member->action.actionWord5 = ITEM_TYPE_SHOVEL;
    logic.movement.arriveNowOrLater(logic, member, ARRIVE_START_ACTION_STATE, actionState);
}

} // namespace game
