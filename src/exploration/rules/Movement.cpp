// How the controller fills the movers' waypoint lists: which tile a mover may go to, how the
// path finder is asked and its answer turned into costed waypoints, the player's delayed move
// orders and keypad steps, where inside a tile an object stops, and the trails that steps
// leave on the tiles.
#include "exploration/rules/Movement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "core/GameUtils.h"
#include "core/Seasons.h"
#include "core/SharedTables.h"
#include "exploration/Logic.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/rules/Turns.h"
#include "exploration/view/Sight.h"
#include "map/DynamicMapObject.h"
#include "map/items/Inventory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"
#include "map/objects/Animal.h"
#include "ui/GuiIds.h"
#include "ui/ScreenFlow.h"
#include "world/WorldInstance.h"

namespace game {

namespace {
namespace movement {


// Item types with a rule of their own in canUseItem.

// The keypad directions 0-8 (keys 1-9): the tile step and the path finder's link direction;
// direction 4 (key 5) is no step.
struct KeypadStep {
    int dx, dy, link;
};
constexpr KeypadStep kKeypadSteps[9] = {
    {-1, 1, PATH_SOUTH_WEST}, {0, 1, PATH_SOUTH},  {1, 1, PATH_SOUTH_EAST},
    {-1, 0, PATH_WEST},       {0, 0, -1},          {1, 0, PATH_EAST},
    {-1, -1, PATH_NORTH_WEST}, {0, -1, PATH_NORTH}, {1, -1, PATH_NORTH_EAST},
};

// The spots inside a tile, as offsets from its centre: the centre first.
constexpr int kSpotCount = 5;
constexpr int kSpotOffsets[kSpotCount][2] = {{0, 0}, {-8, -6}, {8, -6}, {-8, 7}, {8, 6}};

bool isWinter(const Game* game) { return game && game->season == kSeasonWinter; }

// The spot an occupant at pixel (px, py) of tile (tx, ty) takes.
int spotTakenBy(float px, float py, int tx, int ty) {
    const float left = float(tx * kTileSize + 13), right = float(tx * kTileSize + 19);
    const float top = float(ty * kTileSize + 13), bottom = float(ty * kTileSize + 19);
    if (px <= left && py <= top) return 1;
    if (px <= left && py >= bottom) return 3;
    if (px >= right && py <= top) return 2;
    if (px >= right && py >= bottom) return 4;
    return 0;
}

// Turns a trail stage lasts before it fades to the next; 0 for a value that is no stage.
int trailCounterFor(int stage) {
    switch (stage) {
    case 1: return 20;
    case 2: return 14;
    case 3: return 8;
    case 5: return 4;
    default: return 0;
    }
}

// The path finder's kind for a mover.
int movementKindOf(const DynamicMapObject& object) {
    if (object.kind == OBJECT_SHIP) return MOVE_SAIL;
    if (object.kind != OBJECT_PLAYER) return MOVE_WALK;
    const auto* member = dynamic_cast<const Player*>(&object);
    if (member && member->params && (member->params->flags & MEMBER_IN_CAVE)) return MOVE_CAVE;
    return object.swimming ? MOVE_SAIL : MOVE_WALK;
}


} // namespace movement
} // namespace

int Movement::stepCost(const Logic& logic, int fromX, int fromY, int toX, int toY) const {
    WorldInstance* world = logic.game ? logic.game->world : nullptr;
    const SMapTile* from = world ? world->getTile(fromX, fromY) : nullptr;
    const SMapTile* to = world ? world->getTile(toX, toY) : nullptr;
    if (!from || !to) return 1;
    const uint32_t f = from->transitions, t = to->transitions;
    const bool corner = ((f & 0x20) && (t & 0x40)) || ((t & 0x20) && (f & 0x40)) || ((f & 0x10) && (t & 0x80)) ||
                        ((t & 0x10) && (f & 0x80));
    return corner ? 2 : 1;
}

void Movement::addPathStep(Logic& logic, DynamicMapObject* object, int node) {
    PathFinder* finder = logic.game ? logic.game->pathFinder : nullptr;
    if (!object || !finder || node < 0 || node >= finder->width * finder->height) return;
    const PathNode& step = finder->node(node);
    const sf::Vector2i from = object->path.empty() ? tileOfObject(*object) : object->path.back();
    object->stepTo(step.x, step.y, uint8_t(stepCost(logic, from.x, from.y, step.x, step.y)));
}

void Movement::moveObjectTo(Logic& logic, DynamicMapObject* object, int tileX, int tileY, int flags) {
    PathFinder* finder = logic.game ? logic.game->pathFinder : nullptr;
    if (!object || !finder) return;
    const int kind = movement::movementKindOf(*object);
    const int finderFlags = (flags & Movement::MOVE_ANY_TILES) ? 0 : 1;
    const sf::Vector2i own = tileOfObject(*object);

    struct Candidate {
        int x, y;
    };
    std::vector<Candidate> candidates;
    if (flags & Movement::MOVE_ONTO_TARGET) {
        candidates.push_back({tileX, tileY});
    } else {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                if ((flags & Movement::MOVE_ORTHOGONAL_ONLY) && dx != 0 && dy != 0) continue;
                candidates.push_back({tileX + dx, tileY + dy});
            }
    }

    int32_t best[PathFinder::kMaxSteps];
    // -1: no path chosen. The target itself is always taken, even when it is not asked for.
    int bestLength = (flags & Movement::MOVE_ONTO_TARGET) ? 0 : -1;
    for (const Candidate& c : candidates) {
        if (kind == MOVE_WALK) {
            const int index = finder->gridIndex(c.x, c.y);
            if (index >= 0 && (finder->node(index).flags & NODE_BLOCKED)) continue;
        }
        int32_t steps[PathFinder::kMaxSteps];
        std::printf("pathfinderFlags = %d\n", finderFlags);
        const int length = finder->findPath(steps, own.x, own.y, c.x, c.y, object, kind, finderFlags);
        std::printf("pathLen = %d\n", length);
        const bool ownTile = c.x == own.x && c.y == own.y;
        if ((flags & Movement::MOVE_ONTO_TARGET) || ownTile || (length >= 1 && (bestLength < 0 || length < bestLength))) {
            std::copy(steps, steps + length, best);
            bestLength = length;
            // Standing beside the target already: nothing shorter can come.
            if (ownTile) break;
        }
    }
    if (bestLength < 0) return;

    object->stopMoving(true);
    if (bestLength == 0) std::printf("NO PATH?\n");
    // The finder writes the route from the target back; the walk starts at its far end.
    for (int i = bestLength - 1; i >= 0; --i) addPathStep(logic, object, best[i]);
}

void Movement::moveSelectedTo(Logic& logic, MapObject* object, int flags) {
    Player* member = logic.game && logic.game->party ? logic.game->party->getSelectedPlayer() : nullptr;
    if (!member || !object) return;
    const sf::Vector2i tile = tileOfObject(*object);
    moveObjectTo(logic, member, tile.x, tile.y, flags);
}

int Movement::getPathLength(Logic& logic, int fromX, int fromY, int toX, int toY, int kind, bool flag) {
    PathFinder* finder = logic.game ? logic.game->pathFinder : nullptr;
    return finder ? finder->findPath(nullptr, fromX, fromY, toX, toY, nullptr, kind, flag ? 1 : 0) : 0;
}

void Movement::orderMove(Logic& logic, int tileX, int tileY, bool controlVessel, const int32_t* nodes, int count) {
    if (nodes && count <= 0) return;
    if (!logic.game || !logic.game->world || !logic.game->party) return;
    if (logic.game->screenFlow() && logic.game->screenFlow()->transitionRunning()) return;
    if (!logic.game->world->allSectorsLoaded()) return;

    Player* member = logic.game->party->getSelectedPlayer();
    if (member && member->isDead()) return;
    DynamicMapObject* object = member;
    if (member && controlVessel) {
        object = nullptr;
        for (MapObject* active : logic.registry.activeObjects)
            if (active && active->kind == OBJECT_SHIP && active->id == member->params->vesselID) {
                object = dynamic_cast<DynamicMapObject*>(active);
                break;
            }
    }
    if (!object) {
        std::printf("NULL objToControl\n");
        return;
    }

    sf::Vector2i start = tileOfObject(*object);
    if (object->stepping && object->hasWaypointsLeft()) start = object->path[size_t(object->pathIndex)];
    if (start.x == tileX && start.y == tileY) return;
    const SMapTile* target = logic.game->world->getTile(tileX, tileY);
    if (!target) return;

    int kind;
    if (object->kind == OBJECT_SHIP) {
        if (target->land == 1) return;
        kind = MOVE_SAIL;
    } else if (member->params->flags & MEMBER_IN_CAVE) {
        if (!(target->flags & TILE_CAVE_FLOOR)) return;
        kind = MOVE_CAVE;
    } else {
        kind = member->swimming ? MOVE_SAIL : MOVE_WALK;
        if (!target->land && !movement::isWinter(logic.game) && !member->swimming) return;
        // A felled tree (negative stock) no longer stands in the way.
        const MapObject* surface = target->objects[LAYER_SURFACE];
        if (surface && surface->kind == OBJECT_TREE && surface->stateWords[stateword::kTreeStock] >= 0) return;
    }

    logic.pendingMove.order(object, start.x, start.y, tileX, tileY, nodes, count, kind, Movement::kMoveOrderDelay);
    moveTargetDrop = Movement::kMoveTargetDropStart;
}

void Movement::executePendingMove(Logic& logic) {
    PendingMove& order = logic.pendingMove;
    if (!order.object || !logic.game || !logic.game->world || !logic.game->world->allSectorsLoaded()) return;
    order.delay -= logic.game->getFrameTime();
    if (order.delay > 0.0f) return;

    DynamicMapObject* object = order.object;
    object->stopMoving(true);
    if (order.nodeCount > 0) {
        for (int i = order.nodeCount - 1; i >= 0; --i) addPathStep(logic, object, order.nodes[size_t(i)]);
    } else if (logic.game->pathFinder) {
        int32_t steps[PathFinder::kMaxSteps];
        const int length =
            logic.game->pathFinder->findPath(steps, order.fromX, order.fromY, order.toX, order.toY, object, order.kind, 1);
        std::printf("\tPath consists of %d nodes\n", length);
        for (int i = length - 1; i >= 0; --i) addPathStep(logic, object, steps[i]);
    }
    order.clear();
}

void Movement::stepSelected(Logic& logic, int direction) {
    if (direction < 0 || direction >= 9 || direction == 4) return;
    if (!logic.game || !logic.game->party || !logic.game->pathFinder) return;
    Player* member = logic.game->party->getSelectedPlayer();
    if (!member || member->isDead()) return;
    const movement::KeypadStep& step = movement::kKeypadSteps[direction];
    const sf::Vector2f position = logic.game->party->getSelectedPosition(member);
    const sf::Vector2i start = pixelToTile(position.x, position.y);
    const int toX = start.x + step.dx, toY = start.y + step.dy;
    PathFinder& finder = *logic.game->pathFinder;
    const int startNode = finder.gridIndex(start.x, start.y);
    if (startNode < 0) return;
    const PathNode& from = finder.node(startNode);

    // Only between steps: with nothing left to walk, or while walking onto the start tile.
    auto mayStep = [&](const DynamicMapObject& mover) {
        return !mover.hasWaypointsLeft() || mover.path[size_t(mover.pathIndex)] == start;
    };

    DynamicMapObject* mover = nullptr;
    if (member->params->vesselID != -1) {
        Ship* vessel = logic.game->party->findVesselById(member->params->vesselID);
        if (!vessel || !mayStep(*vessel)) return;
        const PathNode* next = from.links[step.link][MOVE_SAIL];
        if (!next || next->height != 0) return;
        mover = vessel;
    } else if (member->params->campID == -1) {
        if (!mayStep(*member)) return;
        if (!from.links[step.link][MOVE_WALK]) return;
        const SMapTile* tile = logic.game->world ? logic.game->world->getTile(toX, toY) : nullptr;
        if (!tile || (tile->flags & TILE_OBSTACLE)) return;
        mover = member;
    } else {
        return; // a member in a campsite stays there
    }
    // A step under way onto the start tile is finished first: cut short, its tile would be
    // entered without its move cost, and quick presses would walk for free.
    mover->stopMoving(!mover->stepping);
    mover->stepTo(toX, toY, uint8_t(stepCost(logic, start.x, start.y, toX, toY)));
}

bool Movement::isTileWalkable(const Logic& logic, const SMapTile* tile) const {
    if (!tile || !logic.game) return false;
    const bool cave = logic.game->world && logic.game->world->level == LEVEL_CAVE;
    if (tile->land || cave) {
        if ((tile->flags & TILE_CAVE_FLOOR) && (tile->flags & (TILE_LIGHT_SHAFT | TILE_SMALL_LIGHT_SHAFT))) return false;
    } else if (!movement::isWinter(logic.game) || (tile->flags & TILE_OBSTACLE)) {
        return false;
    }
    const MapObject* surface = tile->objects[LAYER_SURFACE];
    if (!surface) return true;
    switch (surface->kind) {
    case OBJECT_TREE:
    case OBJECT_BUSH:
    case OBJECT_ROCK:
    case OBJECT_TEMPLE:
    case OBJECT_GUARDIAN_EYE:
        return false;
    default:
        return true;
    }
}

bool Movement::canStepBetween(const Logic& logic, int ax, int ay, int bx, int by, bool checkHeights) const {
    const int dx = bx - ax, dy = by - ay;
    if (std::abs(dx) > 1 || std::abs(dy) > 1) return false;
    if (!checkHeights) return true;
    WorldInstance* world = logic.game ? logic.game->world : nullptr;
    const SMapTile* a = world ? world->getTile(ax, ay) : nullptr;
    const SMapTile* b = world ? world->getTile(bx, by) : nullptr;
    if (!a || !b) return false;
    if (a->height == b->height) return true;
    if (dx != 0 && dy != 0) return false;
    // The higher tile must be open on the side the step crosses.
    const bool up = a->height < b->height;
    const SMapTile* higher = up ? b : a;
    const int enterX = up ? dx : -dx, enterY = up ? dy : -dy; // the step as seen entering the higher tile
    uint32_t side = 0;
    if (enterX > 0) side = TRANSITION_OPEN_WEST;
    else if (enterX < 0) side = TRANSITION_OPEN_EAST;
    else if (enterY > 0) side = TRANSITION_OPEN_NORTH;
    else if (enterY < 0) side = TRANSITION_OPEN_SOUTH;
    return (higher->transitions & side) != 0;
}

sf::Vector2f Movement::findFreeSpotInTile(Logic& logic, int tileX, int tileY) {
    const sf::Vector2f centre{float(tileX * kTileSize + 16), float(tileY * kTileSize + 16)};
    // The party and the spiders change on the main thread without a lock of their own.
    if (std::this_thread::get_id() != movementThread || !logic.game) return centre;

    bool taken[movement::kSpotCount] = {};
    auto occupy = [&](const MapObject* occupant) {
        if (!occupant) return;
        const sf::Vector2i at = tileOfObject(*occupant);
        if (at.x == tileX && at.y == tileY) taken[movement::spotTakenBy(occupant->x, occupant->y, tileX, tileY)] = true;
    };
    if (logic.game->party)
        for (const Player* member : logic.game->party->members) occupy(member);
    WorldInstance* world = logic.game->world;
    if (world) {
        for (int i = 0, n = world->getAnimalCount(); i < n; ++i) occupy(world->getAnimal(i));
        if (world->level == LEVEL_CAVE)
            for (const MapObject* spider : logic.sight.caveSpiders) occupy(spider);
        if (const SMapTile* tile = world->getTile(tileX, tileY)) {
            const MapObject* object = tile->objects[world->level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE];
            if (((tile->flags & TILE_OBSTACLE) && movement::isWinter(logic.game)) || (tile->flags & TILE_LIGHT_SHAFT) ||
                (tile->features & FEATURE_CAVE_WATER) ||
                (object && (object->kind == OBJECT_GUARDIAN_EYE ||
                            (object->kind == OBJECT_CAMP && object->stateWords[stateword::kCampHousing] > 0))))
                taken[0] = true;
        }
    }

    int spot = 0;
    if (taken[0]) {
        // Draw among the four corners until a free one comes up; all four taken: the centre.
        bool tried[movement::kSpotCount] = {true, taken[1], taken[2], taken[3], taken[4]};
        auto untried = [&] { return !tried[1] || !tried[2] || !tried[3] || !tried[4]; };
        while (untried()) {
            const int r = std::rand() % movement::kSpotCount;
            if (!tried[r]) {
                spot = r;
                break;
            }
        }
    }
    return {centre.x + float(movement::kSpotOffsets[spot][0]), centre.y + float(movement::kSpotOffsets[spot][1])};
}

void Movement::placeInFreeSpot(Logic& logic, MapObject* object) {
    if (!object) return;
    const sf::Vector2i tile = tileOfObject(*object);
    const sf::Vector2f spot = logic.findFreeSpotInTile(tile.x, tile.y);
    object->setPosition(spot.x, spot.y);
}

void Movement::setReturnTile(Logic& logic, DynamicMapObject* member) {
    if (!member) return;
    const sf::Vector2i before =
        member->path.size() >= 2 ? member->path[member->path.size() - 2] : tileOfObject(*member);
    const int width = logic.game && logic.game->world ? logic.game->world->width : 0;
    member->returnTile = before.x + before.y * width;
}

void Movement::makeLastStepFree(Logic& logic, Player* member) {
    if (!member || member->stepCosts.empty()) return;
    member->stepCosts.back() = 0;
    setReturnTile(logic, member);
}

void Movement::markTrail(Logic& logic, int fromX, int fromY, int toX, int toY, int stage) {
    const int dx = toX - fromX, dy = toY - fromY;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) return;
    // A stage that fades nothing (0: a step that leaves no trail) keeps what the tile holds.
    const int counter = movement::trailCounterFor(stage);
    if (counter == 0) return;
    int holderX, holderY, bit, stageByte;
    if (dy == 0) { // along x: the western tile's east link
        holderX = std::min(fromX, toX), holderY = fromY, bit = 0x2, stageByte = 1;
    } else if (dx == 0) { // along y: the northern tile's south link
        holderX = fromX, holderY = std::min(fromY, toY), bit = 0x1, stageByte = 2;
    } else if (dx != dy) { // south-west to north-east: the north-eastern tile's south-west link
        holderX = std::max(fromX, toX), holderY = std::min(fromY, toY), bit = 0x4, stageByte = 3;
    } else { // north-west to south-east: the north-western tile's south-east link
        holderX = std::min(fromX, toX), holderY = std::min(fromY, toY), bit = 0x8, stageByte = 4;
    }
    SMapTile* tile = logic.game && logic.game->world ? logic.game->world->getTile(holderX, holderY) : nullptr;
    if (!tile) return;
    // A fresher trail (lower stage) is never replaced by a fainter one.
    if (tile->paths[stageByte] != 0 && stage >= tile->paths[stageByte]) return;
    tile->paths[stageByte] = uint8_t(stage);
    tile->paths[0] |= uint8_t(bit);
    tile->paths[5] = uint8_t(counter);
    tile->extraFlags |= TILE_EXTRA_TRAIL;
}

bool Movement::canUseItem(const Logic& logic, const InventoryItem* item) const {
    if (!item) return false;
    const uint16_t category = itemCategory(*item);
    const Player* member = logic.game && logic.game->party ? logic.game->party->getSelectedPlayer() : nullptr;
    if (member && member->action.actionState != ACTION_IDLE && (category & ITEM_FLAG_TOOL)) return false;
    if (category & ITEM_FLAG_ARMOR) return false;
    switch (item->type) {
    case ITEM_TYPE_TENT:
        return false;
    case ITEM_TYPE_MEAT:
    case ITEM_TYPE_BERRIES:
    case ITEM_TYPE_HERBS:
    case ITEM_TYPE_CAVE_MOSS:
        return true;
    default:
        return !(category & ITEM_FLAG_RESOURCE);
    }
}

void Movement::arriveNowOrLater(Logic& logic, DynamicMapObject* mover, int action, int32_t target) {
    if (!mover) return;
    mover->setArrivalAction(action, target, false);
    if (!mover->hasWaypointsLeft()) logic.pathEnded(mover, mover->arrivalAction, mover->arrivalTargetId);
}

} // namespace game
