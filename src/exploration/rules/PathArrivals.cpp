#include "exploration/rules/PathArrivals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/Seasons.h"
#include "core/media/AudioDevice.h"
#include "core/media/SoundManager.h"
#include "core/media/SpriteIds.h"
#include "core/media/SpriteManager.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Combat.h"
#include "exploration/view/Sight.h"
#include "exploration/windows/InspectionWindows.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/DynamicMapObject.h"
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
#include "map/objects/Rope.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "script/ScriptHost.h"
#include "story/Tutorial.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {
namespace arrivals {

// A step on the surface reveals this share of the member's perception around the new tile.
constexpr double kStepRevealShare = 0.65;
// Cave steps before the member gains experience and a flag, by difficulty.
constexpr int kCaveStepThresholds[3] = {7, 10, 15};
constexpr int kMaxFlags = 10;
constexpr double kCaveStepExperience = 0.14;
constexpr double kCaveStepExperienceFactor = 0.13;
// The one-time hints of a step.
constexpr int32_t kTipDisembark = 0x08;
constexpr int32_t kTipOutOfMovesShip = 0x20;
constexpr int32_t kTipOutOfMoves = 0x200;
// An engaged animal's chase time falls by (rand() % 60 + 120) / 10 seconds a step.
constexpr int kChaseDrawRange = 60;
constexpr int kChaseDrawBase = 120;
// An engaged animal below this health breaks off.
constexpr float kBreakOffHealth = 10.0f;
// Animal bits of the combat word: engaged, and waiting for its combat turn.
constexpr int32_t kEngaged = COMBAT_ENGAGED;
constexpr int32_t kWaitingTurn = COMBAT_ACTED;
// The rope: its item type and the counter it stands with.
constexpr int kRopeItemType = 8;
constexpr int32_t kRopeCounter = 40;
// Flask and water.
constexpr float kFlaskFull = 24.0f;
constexpr double kWaterFull = 100.0;
// Shakes of the arrivals.
constexpr float kEnterCampShake = 0.2f;
constexpr float kMakeCampShake = 0.25f;
constexpr float kClimbOutShake = 0.15f;
constexpr float kSwimShake = 0.25f;

sf::Vector2f tileCentre(int x, int y) {
    return {float(x * kTileSize + kTileSize / 2), float(y * kTileSize + kTileSize / 2)};
}

void play(Game* game, int number) {
    if (game && game->soundManager) game->soundManager->playSound(number, SOUND_BANK_EFFECTS);
}

void shake(Logic& logic, float strength) {
    if (Viewport* viewport = logic.getViewport()) viewport->shake(strength);
}

// Shows the hint once a game: its bit in the game's hint flags records that it was shown.
void hintOnce(Game* game, int32_t bit, const char* key) {
    if (!game || (game->tipFlags & bit)) return;
    game->tipFlags |= bit;
    if (game->mapNotices()) game->mapNotices()->showInfoMessage(translate(key), Logic::kMessageDelay);
}

} // namespace arrivals
} // namespace

int PathArrivals::caveStepThreshold(int difficulty) {
    return arrivals::kCaveStepThresholds[std::clamp(difficulty, 0, 2)];
}

void PathArrivals::pathStep(Logic& logic, DynamicMapObject* object, int fromX, int fromY, int toX, int toY) {
    Game* game = logic.game;
    if (!object || !game) return;
    if (game->state == STATE_TUTORIAL && game->tutorial) game->tutorial->onPathStep(object, fromX, fromY, toX, toY);
    switch (object->kind) {
    case OBJECT_PLAYER:
        if (auto* member = dynamic_cast<Player*>(object)) memberStep(logic, member, fromX, fromY, toX, toY);
        break;
    case OBJECT_SHIP: shipStep(logic, object, toX, toY); break;
    case OBJECT_ANIMAL: animalStep(logic, object, fromX, fromY, toX, toY); break;
    default: break;
    }
}

void PathArrivals::memberStep(Logic& logic, Player* member, int fromX, int fromY, int toX, int toY) {
    Game* game = logic.game;
    WorldInstance* world = logic.getWorld();
    const int fromTileX = fromX / kTileSize, fromTileY = fromY / kTileSize;
    const int tileX = toX / kTileSize, tileY = toY / kTileSize;
    SPlayerParameters* params = member->params;
    // Discovery on the surface; light, spiders and the cave step count below.
    if (member->layer != LAYER_CAVE) {
        const int perception = params ? params->attributes[ATTRIBUTE_PERCEPTION] : 0;
        if (world) world->revealArea(tileX, tileY, int(arrivals::kStepRevealShare * perception), true);
        logic.sight.lightAround(logic, member);
    } else {
        logic.sight.lightAround(logic, member);
        // The frame's light comes after the step: the dim floor around the tile is known only
        // then, and the spiders come out there.
        logic.sight.spiderSpawnTiles.push_back({tileX, tileY});
        if (params) {
            ++params->flagProgress;
            if (params->flagProgress >= caveStepThreshold(game->difficulty)) {
                addExperience(member, arrivals::kCaveStepExperience, arrivals::kCaveStepExperienceFactor);
                params->flagProgress = 0;
                params->markersCount = uint8_t(std::min(int(params->markersCount) + 1, arrivals::kMaxFlags));
            }
        }
    }
    // The actions and resource windows follow the member to its new tile.
    if (logic.selectedAction() == ACTION_MOVE) {
        logic.refreshAvailableActions(true);
        logic.inspectionWindows.refreshResourceWindows(logic);
    }
    // The scripts hear of every step.
    if (game->luaHandler) game->luaHandler->dispatchPartyMoved(fromTileX, fromTileY, tileX, tileY);
    // The first time a member runs out of moves, the tip says why it stopped.
    if (member->movesLeft <= 0) arrivals::hintOnce(game, arrivals::kTipOutOfMoves, "out_of_moves_tip");
    // A step onto a hole drops the member into the cave below.
    logic.sight.checkFallIntoCave(logic, world ? world->getTile(tileX, tileY) : nullptr, member);
    // Footprints on the surface, by who walked and the season.
    if (member->layer == LAYER_SURFACE)
        logic.markTrail(fromTileX, fromTileY, tileX, tileY, Logic::trailStage(*member, game->season));
}

void PathArrivals::shipStep(Logic& logic, DynamicMapObject* ship, int toX, int toY) {
    Game* game = logic.game;
    WorldInstance* world = logic.getWorld();
    const int tileX = toX / kTileSize, tileY = toY / kTileSize;
    if (world && !(game->tipFlags & arrivals::kTipDisembark)) {
        const sf::Vector2i at = tileOfObject(*ship);
        SSector* sector = world->getTile(at.x, at.y) ? world->getSectorAtTile(at.x, at.y) : nullptr;
        if (sector && sector->map &&
            sector->map->findLandInRadius(tileX - sector->sx * kSectorSize, tileY - sector->sy * kSectorSize, 1, 1))
            arrivals::hintOnce(game, arrivals::kTipDisembark, "disembark_tip");
    }
    if (ship->movesLeft <= 0) arrivals::hintOnce(game, arrivals::kTipOutOfMovesShip, "out_of_moves_brig_tip");
}

void PathArrivals::animalStep(Logic& logic, DynamicMapObject* object, int fromX, int fromY, int toX, int toY) {
    auto* animal = dynamic_cast<Animal*>(object);
    if (!animal) return;
    std::printf("Animal %d walked to (%d, %d)\n", int(animal->id), toX / kTileSize, toY / kTileSize);
    int32_t& combat = animal->stateWords[stateword::kCombat];
    if ((combat & arrivals::kEngaged) && !(combat & arrivals::kWaitingTurn)) {
        if (animal->hasWaypointsLeft() && animal->path.size() - size_t(animal->pathIndex) > 1) animal->stopMoving(false);
        animal->reduceChaseTime(float(std::rand() % arrivals::kChaseDrawRange + arrivals::kChaseDrawBase) / 10.0f);
        for (MapObject* opponent : animal->opponents)
            if (opponent) opponent->stateWords[stateword::kCombat] &= ~arrivals::kWaitingTurn;
        combat |= arrivals::kWaitingTurn;
        if (animal->health < arrivals::kBreakOffHealth) {
            logic.combat.disengage(logic, animal, animal->target);
            logic.checkCombatEnd();
        }
    }
    if (animal->layer != LAYER_SURFACE) return;
    logic.markTrail(fromX / kTileSize, fromY / kTileSize, toX / kTileSize,
                    toY / kTileSize, Logic::trailStage(*animal, logic.game->season));
}

void PathArrivals::pathEnded(Logic& logic, DynamicMapObject* object, int arrivalAction, int targetId) {
    Game* game = logic.game;
    if (!object || !game) return;
    if (game->state == STATE_TUTORIAL && game->tutorial) game->tutorial->onPathFinished(object, arrivalAction, targetId);
    if (object->kind == OBJECT_SHIP) {
        // A ship's crew may step off only once it lies still: the line tells when it does.
        const sf::Vector2i at = tileOfObject(*object);
        std::printf("Ship %d arrived at (%d, %d)\n", int(object->id), at.x, at.y);
    }
    if (object->kind == OBJECT_PLAYER) {
        const sf::Vector2i tile = tileOfObject(*object);
        std::printf("Member arrived at (%d, %d): arrival %d, target %d\n", tile.x, tile.y, arrivalAction, targetId);
    }
    arrive(logic, object, arrivalAction, targetId);
    // The common end: the animals fighting a member take their turn once it has no move
    // left, and also after boarding, camping and jumping into the water.
    if (object->kind == OBJECT_PLAYER) {
        const bool always =
            arrivalAction == ARRIVE_BOARD_SHIP || arrivalAction == ARRIVE_ENTER_CAMP || arrivalAction == ARRIVE_SWIM;
        if (object->movesLeft <= 0 || always) logic.combat.updateCombatTurns(logic, object);
    }
}

void PathArrivals::arrive(Logic& logic, DynamicMapObject* object, int arrivalAction, int targetId) {
    Game* game = logic.game;
    WorldInstance* world = logic.getWorld();
    Party* party = logic.getParty();
    auto* member = object->kind == OBJECT_PLAYER ? dynamic_cast<Player*>(object) : nullptr;
    const int width = world ? int(world->width) : 0;
    const sf::Vector2i targetTile = width > 0 && targetId >= 0 ? sf::Vector2i(targetId % width, targetId / width)
                                                               : sf::Vector2i(-1, -1);
    auto reselect = [&] {
        if (party && member && party->getSelectedPlayer() == member) party->selectMemberObject(member, false);
    };
    auto enterCamp = [&](Camp* camp) {
        member->endAction();
        camp->enter(member);
        reselect();
        if (member->inventory)
            if (InventoryItem* tent = member->inventory->getItemOfType(ITEM_TYPE_TENT)) {
                // The owner is the member's whole id: ids grow past what 16 bits hold.
                tent->ownerId = member->id;
                member->inventory->removeItem(tent);
                camp->inventory.addItem(tent);
                logic.inventoryDirty = 1;
            }
    };

    switch (arrivalAction) {
    case ARRIVE_BOARD_SHIP: {
        auto* ship = dynamic_cast<Ship*>(logic.registry.findActiveObjectById(targetId));
        if (!member || !ship) break;
        ship->embark(member);
        member->endAction();
        reselect();
        break;
    }
    case ARRIVE_ENTER_CAMP: {
        if (!member) break;
        if (auto* camp = dynamic_cast<Camp*>(world ? world->staticObjectForID(targetId, false) : nullptr)) {
            enterCamp(camp);
            arrivals::shake(logic, arrivals::kEnterCampShake);
            break;
        }
        // No campsite with that id: one is made on the member's tile and the member goes in
        // at once (it stands there already).
        member->endAction();
        const sf::Vector2i tile = tileOfObject(*member);
        Camp* made = logic.getOrCreateCampAt(tile.x, tile.y, member);
        arrivals::play(game, SOUND_DROP);
        logic.inventoryDirty = 1;
        arrivals::shake(logic, arrivals::kMakeCampShake);
        if (made) enterCamp(made);
        else std::printf("No campsite made at (%d, %d)\n", tile.x, tile.y);
        break;
    }
    case ARRIVE_FILL_FLASK:
    case ARRIVE_DRINK: {
        if (game->soundManager) game->soundManager->playSound(SOUND_DRINK, SOUND_BANK_EFFECTS, kWaterSoundVolume);
        if (!member) break;
        if (arrivalAction == ARRIVE_FILL_FLASK) {
            if (member->inventory)
                if (InventoryItem* flask = member->inventory->getItemOfType(ITEM_TYPE_FLASK)) flask->param3 = arrivals::kFlaskFull;
            logic.inventoryDirty = 1;
        } else if (member->params) {
            member->params->water = arrivals::kWaterFull;
            logic.hudDirty = 1;
        }
        break;
    }
    case ARRIVE_ATTACK: logic.combat.resolveAttack(logic, object); break;
    case ARRIVE_CLIMB: {
        if (!member || !world || !world->getTile(targetTile.x, targetTile.y)) break;
        if (member->swimming) {
            const sf::Vector2f centre = arrivals::tileCentre(targetTile.x, targetTile.y);
            member->setPosition(centre.x, centre.y);
            member->swimming = 0;
            arrivals::play(game, SOUND_GET_OUT_OF_WATER);
            arrivals::shake(logic, arrivals::kClimbOutShake);
            logic.refreshAvailableActions(true);
            break;
        }
        // Stopping the climb puts the member back on the tile it climbs from.
        const sf::Vector2i own = tileOfObject(*member);
        member->returnTile = own.x + own.y * width;
        // Halfway toward the tile this climb was ordered to, which the climb then finishes on.
        climbTarget = targetTile;
        const sf::Vector2f from = arrivals::tileCentre(own.x, own.y), to = arrivals::tileCentre(targetTile.x, targetTile.y);
        member->setPosition((from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f);
        member->action.actionState = ACTION_CLIMBING;
        member->action.actionTarget = targetId;
        logic.refreshAvailableActions(true);
        break;
    }
    case ARRIVE_PICK_UP_FLAG:
        if (world)
            if (MapObject* flag = world->staticObjectForID(targetId, false)) logic.queueObjectRemoval(flag);
        arrivals::play(game, SOUND_PICKUP);
        if (member && member->params) member->params->markersCount = uint8_t(member->params->markersCount + 1);
        break;
    case ARRIVE_START_ACTION_STATE:
        if (!member) break;
        member->action.actionState = targetId;
        member->action.actionProgress = 0.0;
        logic.refreshAvailableActions(true);
        break;
    case ARRIVE_LOWER_ROPE:
        // The stop of the walk has cleared the member's stored target: the one handed over
        // with the arrival names the tile.
        if (member) lowerRope(logic, member, targetId);
        break;
    case ARRIVE_SEARCH_TEMPLE: {
        if (!member || !world) break;
        const SMapTile* tile = world->getTile(targetTile.x, targetTile.y);
        if (!tile) break;
        // Stopping the search walks the member back to the tile it entered from.
        const sf::Vector2i own = tileOfObject(*member);
        member->returnTile = own.x + own.y * width;
        if (const MapObject* temple = tile->objects[LAYER_SURFACE]) member->setPosition(temple->x, temple->y);
        member->action.actionState = ACTION_SEARCHING_TEMPLE;
        member->action.actionTarget = 0;
        member->action.actionParameter = targetId;
        logic.refreshAvailableActions(true);
        break;
    }
    case ARRIVE_SWIM: {
        if (!member || !member->params || !world || !world->getTile(targetTile.x, targetTile.y)) break;
        if (member->params->vesselID != -1)
            if (auto* ship = dynamic_cast<Ship*>(logic.registry.findActiveObjectById(member->params->vesselID)))
                ship->disembark(member);
        const sf::Vector2f centre = arrivals::tileCentre(targetTile.x, targetTile.y);
        member->setPosition(centre.x, centre.y);
        member->swimming = 1;
        logic.refreshAvailableActions(true);
        arrivals::play(game, SOUND_JUMP_IN_WATER);
        arrivals::shake(logic, arrivals::kSwimShake);
        break;
    }
    default:
        if ((arrivalAction == int(hash("enterCave")) || arrivalAction == int(hash("exitCave"))) && world &&
            world->getTile(targetTile.x, targetTile.y) && game->windows()) {
            Viewport* viewport = logic.getViewport();
            const sf::Vector2u screen = game->windows()->getScreenSize();
            if (!viewport || screen.x == 0 || screen.y == 0) break;
            const float s = float(viewport->scale > 0 ? viewport->scale : 1);
            const sf::Vector2f centre = arrivals::tileCentre(targetTile.x, targetTile.y);
            const float px = (centre.x * s - float(viewport->view.left)) / float(screen.x);
            const float py = (centre.y * s - float(viewport->view.top)) / float(screen.y);
            game->screenFlow()->doScreenTransition(TRANSITION_BARS_CLOSE_OPEN, 0.0f, TRANSITION_ID_CAVE, px, py);
        }
        break;
    }
}

bool PathArrivals::lowerRope(Logic& logic, Player* member, int32_t targetTile) {
    Game* game = logic.game;
    WorldInstance* world = logic.getWorld();
    if (!game || !world || !member || !member->inventory || targetTile < 0 || world->width == 0) return false;
    InventoryItem* rope = member->inventory->getItemOfType(arrivals::kRopeItemType);
    if (!rope) return false;
    const sf::Vector2i own = tileOfObject(*member);
    const int lowerX = targetTile % int(world->width), lowerY = targetTile / int(world->width);
    SMapTile* from = world->getTile(own.x, own.y);
    SMapTile* to = world->getTile(lowerX, lowerY);
    if (!from || !to || int(to->height) != int(from->height) - 1 || !world->isNeighbourTile(from, to, true)) return false;
    // The rope joins the two heights for every walker and is used up.
    if (PathFinder* finder = logic.getPathFinder()) finder->linkTiles(from, to);
    member->inventory->removeItem(rope);
    delete rope;
    logic.inventoryDirty = 1;
    member->action.actionState = ACTION_IDLE;
    member->action.actionTarget = -1;
    logic.refreshAvailableActions(true);
    // 4-5. The view of the rope and where it hangs, by where the lower tile lies; the lower
    // tile is kept with the rope, which shows the same view when a save is read back.
    SpriteRecord* record =
        game->spriteManager ? game->spriteManager->getSprite(MAP_IMAGE_ROPES, SPRITES_MAP) : nullptr;
    auto* object = new MapObject(record, OBJECT_PLAIN);
    object->game = game;
    object->id = logic.nextObjectId();
    object->layer = member->layer;
    object->stateWords[stateword::kTreeStock] = arrivals::kRopeCounter;
    object->stateWords[stateword::kRopeLowerTile] = targetTile;
    object->setPosition(member->x, member->y);
    showRopeView(*object, int(world->width));
    world->staticObjects.push_back(object);
    world->addVisibleStaticObject(object);
    std::printf("Member %d lowered a rope from (%d, %d) to (%d, %d)\n", int(member->id), own.x, own.y, lowerX, lowerY);
    return true;
}

} // namespace game
