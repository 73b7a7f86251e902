#include "exploration/rules/FrameUpdate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/media/SoundManager.h"
#include "exploration/Logic.h"
#include "exploration/ScreenTile.h"
#include "exploration/registry/ObjectRegistry.h"
#include "exploration/rules/Animals.h"
#include "exploration/rules/Combat.h"
#include "exploration/rules/Movement.h"
#include "exploration/rules/PendingMove.h"
#include "exploration/rules/Turns.h"
#include "exploration/view/BinocularsSweep.h"
#include "exploration/view/CameraControl.h"
#include "exploration/view/Sight.h"
#include "exploration/windows/InventoryWindow.h"
#include "map/objects/Camp.h"
#include "map/MapHost.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/objects/Ship.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "story/Tutorial.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// The tutorial's progress bit set once its guide stands at the goal: from then on the members'
// own sight no longer reveals the map.
constexpr uint32_t kTutorialGuideAtGoal = 0x10000;
// An animal's arrival action when it walks to strike.
constexpr int kArriveAttack = 6;

// A tile the party sees now: explored and not hidden this frame.
bool tileInSight(const SMapTile* tile) { return tile && (tile->flags & (TILE_EXPLORED | TILE_HIDDEN)) == TILE_EXPLORED; }

bool onScreen(const Viewport* viewport, const MapObject& object) {
    if (!viewport) return false;
    const float scale = float(std::max(1, viewport->scale));
    return viewport->isVisible(float(int(object.x * scale)), float(int(object.y * scale)));
}

int campSightRadius(const Player& member) {
    return std::max(3, int(std::floor(0.75 * double(member.getSightRadius()))));
}

} // namespace

void FrameUpdate::update(Logic& logic) {
    Game* game = logic.game;
    if (!game) return;
    const float dt = game->getFrameTime();
    // Objects removed last frame go first; then the view scrolls.
    logic.registry.processRemovalQueue(logic);
    logic.camera.keyboardScroll(logic);
    logic.camera.mouseEdgeScroll(logic);
    if (game->world) {
        // Finished sector loads are completed here (their animals, the path graph, the map
        // memory), once per frame whoever else asks.
        game->world->allSectorsLoaded();
        game->world->update();
    }
    // Everything that moves, then the sounds and the bird.
    updateMovingObjects(logic, dt);
    if (game->soundManager) game->soundManager->updateAmbience(dt, game->season, game->state);
    logic.camera.updateBird(logic);
    logic.movement.executePendingMove(logic);
    if (approachTarget) {
        approachTimer -= dt;
        if (approachTimer <= 0.0f) {
            MapObject* target = approachTarget;
            approachTarget = nullptr;
            logic.movement.moveSelectedTo(logic, target, Movement::MOVE_ONTO_TARGET);
        }
    }
    // The delayed combat turn.
    if (logic.combat.combatTimer > 0.0f) {
        logic.combat.combatTimer -= dt;
        if (logic.combat.combatTimer <= 0.0f) {
            logic.combat.combatTimer = -1.0f;
            logic.combat.updateCombatTurns(logic, nullptr);
        }
    }
    // The inventory and the side panel, once per change.
    Player* member = game->party ? game->party->getSelectedPlayer() : nullptr;
    if (logic.inventoryDirty) {
        if (member) {
            member->validateEquipment();
            if (game->mapNotices()) game->mapNotices()->updateInventorySpace(member->inventory);
        }
        logic.refreshInventoryWindow();
    }
    logic.inventoryWindow.noteClosed(logic);
    // Refreshed once per change: what changes the panel sets the flag again.
    if (logic.hudDirty) {
        if (member && game->mapNotices()) game->mapNotices()->updatePlayerPanel(member);
        logic.hudDirty = 0;
    }
    // The binoculars follow the view.
    if (logic.binoculars.active) logic.binoculars.update(dt, logic.getWorld(), logic.getParty());
    logic.inventoryDirty = 0;
}

void FrameUpdate::updateMovingObjects(Logic& logic, float dt) {
    Game* game = logic.game;
    Party* party = logic.getParty();
    WorldInstance* world = logic.getWorld();
    Viewport* viewport = logic.getViewport();
    partyMoving = false;
    if (!game) return;
    const bool turnEnding = game->turnInProgress != 0;
    Player* selected = party ? party->getSelectedPlayer() : nullptr;

    // The ships on this map, from a copy: an update may change the party's list. One still in the
    // yard lies in a town's harbour: it neither moves, sees nor shows here.
    std::vector<Ship*> ships;
    if (party)
        for (int index : party->seagoingVessels()) ships.push_back(party->vessels[size_t(index)]);
    for (Ship* ship : ships) {
        if (!turnEnding) ship->update(dt);
        const std::vector<Player*> aboard = party->getMembersAboard(ship);
        for (Player* member : aboard) {
            logic.revealAround(int(ship->x), int(ship->y), member->getSightRadius() + 1, member);
            // Every living member aboard lights its own sight around the ship, as those ashore
            // do around themselves: the farthest-sighted one decides what is lit.
            if (world && !member->isDead()) world->lightArea(int(ship->x), int(ship->y), member->getSightRadius() - 1);
        }
        if (selected && selected->params && selected->params->vesselID == ship->id) {
            logic.setTargetIndicator(ship->x, ship->y - float(kSignAboveShip));
            showDestination(logic, *ship, false);
        }
        if (ship->stepping) partyMoving = true;
        ship->onScreen = 0;
        if (world && onScreen(viewport, *ship)) world->addToDrawList(ship);
    }

    // The members on the map, in the party's order.
    const bool sightPaused = game->state == STATE_TUTORIAL && game->tutorial &&
                             (game->tutorial->stepFlags & kTutorialGuideAtGoal) == kTutorialGuideAtGoal;
    const std::vector<Player*> members = party ? party->members : std::vector<Player*>{};
    for (Player* member : members) {
        if (!member || !member->params || !(member->params->flags & MEMBER_ACTIVE)) continue;
        if (!turnEnding) member->update(dt);
        const bool contained = member->params->vesselID != -1 || member->params->campID != -1;
        const sf::Vector2i at = tileOfObject(*member);
        if (!contained && !sightPaused)
            logic.revealAround(at.x * 32 + 16, at.y * 32 + 16, member->getSightRadius(), member);
        if (member == selected && !contained) {
            logic.setTargetIndicator(member->x, member->y - 32.0f);
            showDestination(logic, *member, true);
            if (world) {
                world->lightArea(int(member->x), int(member->y), member->isDead() ? 1 : member->getSightRadius() - 1);
                world->updateCaveLighting();
            }
        } else if (!contained && !member->isDead() && world) {
            // Each member's surroundings stay lit, not only the selected one's.
            world->lightArea(int(member->x), int(member->y), member->getSightRadius() - 1);
        }
        if (member->stepping && !(member->params->flags & MEMBER_NOT_SELECTABLE)) partyMoving = true;
    }
    // The spiders come out around the tiles members stepped onto in the cave, once the light
    // of the frame is in.
    for (const sf::Vector2i& tile : logic.sight.spiderSpawnTiles) logic.sight.spawnCaveSpidersAround(logic, tile.x, tile.y);
    logic.sight.spiderSpawnTiles.clear();

    // The visible static objects; campsites let the members inside look out.
    if (world) {
        const uint8_t shownLayer = world->level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE;
        const std::vector<MapObject*> statics = world->visibleStaticObjects;
        for (MapObject* object : statics) {
            if (!object) continue;
            if (auto* camp = dynamic_cast<Camp*>(object)) {
                for (int32_t id : std::vector<int32_t>(camp->members)) {
                    Player* inside = party ? party->findMemberById(id) : nullptr;
                    if (!inside || inside->isDead()) continue;
                    const int radius = campSightRadius(*inside);
                    logic.revealAround(int(camp->x), int(camp->y), radius, inside);
                    if (inside == selected) {
                        logic.setTargetIndicator(camp->x, camp->y - float(kSignAboveCamp));
                        world->lightArea(int(camp->x), int(camp->y), radius - 1);
                    }
                }
            }
            object->onScreen = 0;
            if (object->layer == shownLayer && onScreen(viewport, *object)) world->addToDrawList(object);
        }
    }

    // Animals move only on a map whose sectors are all read; the target sign sinks.
    if (world && world->allSectorsLoaded()) updateAnimals(logic, dt);
    logic.movement.moveTargetDrop = std::max(0.0f, logic.movement.moveTargetDrop - kIndicatorDropSpeed * dt);
    logic.camera.queueVisibleMembers(logic);
}

bool FrameUpdate::destinationOf(const Logic& logic, const DynamicMapObject& mover, bool orders, sf::Vector2i& tile) {
    if (mover.hasWaypointsLeft() && !mover.stopRequested) {
        tile = mover.path.back();
        return true;
    }
    if (orders && logic.pendingMove.object == &mover) {
        tile = {logic.pendingMove.toX, logic.pendingMove.toY};
        return true;
    }
    return false;
}

void FrameUpdate::showDestination(Logic& logic, DynamicMapObject& mover, bool orders) {
    MapObject* flag = mover.destinationFlag;
    if (!flag) return;
    flag->onScreen = 0;
    sf::Vector2i tile;
    if (!destinationOf(logic, mover, orders, tile)) return;
    flag->setPosition(float(tile.x * 32 + 16), float(tile.y * 32 + 16));
    // The bounce lifts the indicator; it sinks back at kIndicatorDropSpeed.
    flag->drawOffsetY = int8_t(-std::clamp(int(logic.movement.moveTargetDrop), 0, 127));
    WorldInstance* world = logic.getWorld();
    if (world && onScreen(logic.getViewport(), *flag)) world->addToDrawList(flag);
}

bool FrameUpdate::jumpAhead(Animal& animal) {
    // The steps its moves pay for, from the waypoint it is walking to.
    size_t reached = size_t(animal.pathIndex);
    int moves = animal.movesLeft;
    while (reached < animal.path.size()) {
        const int cost = reached < animal.stepCosts.size() ? animal.stepCosts[reached] : 0;
        if (moves < cost) break;
        moves -= cost;
        ++reached;
    }
    if (reached == size_t(animal.pathIndex)) return false;
    const sf::Vector2i landed = animal.path[reached - 1];
    const sf::Vector2i point = animal.waypointPoint(landed.x, landed.y);
    animal.movesLeft = moves;
    animal.pathIndex = int32_t(reached);
    animal.x = float(point.x);
    animal.y = float(point.y);
    animal.stepFromX = point.x;
    animal.stepFromY = point.y;
    // Toward the next waypoint, or standing on the last one, so that the walk goes on from here
    // and the path's end is reported as a walked one would be.
    const sf::Vector2i next = reached < animal.path.size()
                                  ? animal.waypointPoint(animal.path[reached].x, animal.path[reached].y)
                                  : point;
    animal.stepTargetX = next.x;
    animal.stepTargetY = next.y;
    animal.stepping = 0;
    animal.update(0.0f);
    return true;
}

void FrameUpdate::updateAnimals(Logic& logic, float dt) {
    Game* game = logic.game;
    WorldInstance* world = logic.getWorld();
    if (!game || !world) return;
    Viewport* viewport = logic.getViewport();
    const bool turnEnding = game->turnInProgress == 1;
    const uint8_t shownLayer = world->level == LEVEL_CAVE ? LAYER_CAVE : LAYER_SURFACE;
    bool stillWalking = false;
    // Loaders only append and nothing here takes an animal out: no copy of the list needed.
    for (int i = 0, count = world->getAnimalCount(); i < count; ++i) {
        Animal* animal = world->getAnimal(i);
        if (!animal) continue;
        const uint8_t combat = uint8_t(animal->stateWords[stateword::kCombat]);
        if (!animal->isDead()) {
            const bool walks = (turnEnding && !(combat & (COMBAT_ENGAGED | COMBAT_TARGETED))) ||
                               (animal->arrivalAction == kArriveAttack && !(combat & COMBAT_ACTED));
            if (walks) animal->update(dt);
            else animal->updateAttack(dt);
        }

        animal->onScreen = 0;
        const sf::Vector2i at = tileOfObject(*animal);
        if (!world->isTileInLoadedSector(at.x, at.y)) continue;
        const SMapTile* tile = world->getTile(at.x, at.y);
        if (!tile) continue;
        bool seen = false;
        if (animal->hasWaypointsLeft()) {
            for (size_t w = size_t(animal->pathIndex); w < animal->path.size() && !seen; ++w)
                seen = tileInSight(world->getTile(animal->path[w].x, animal->path[w].y));
            if (!seen) seen = tileInSight(tile);
            if (!seen && jumpAhead(*animal)) {
                const sf::Vector2i now = tileOfObject(*animal);
                tile = world->getTile(now.x, now.y);
            }
        }
        // Drawn only where the party sees now: on the surface in explored land, in a cave where
        // the party's light reaches.
        const bool drawn = tile && !(tile->flags & TILE_HIDDEN) &&
                           (shownLayer != LAYER_SURFACE || (tile->flags & TILE_EXPLORED));
        if (drawn && animal->layer == shownLayer && onScreen(viewport, *animal)) world->addToDrawList(animal);
        if (seen && animal->stepping && animal->movesLeft > 0 && !(combat & COMBAT_ENGAGED)) stillWalking = true;
    }

    // The cave spiders, while the cave is shown. A spider's update asks whether it was listed
    // for drawing in the last frame (an old spider goes only once out of view), so its flag is
    // cleared after the update, and listing it again sets it.
    if (world->level == LEVEL_CAVE) {
        for (size_t i = 0; i < logic.sight.caveSpiders.size(); ++i) {
            MapObject* spider = logic.sight.caveSpiders[i];
            if (!spider) continue;
            spider->update(dt);
            spider->onScreen = 0;
            const sf::Vector2i at = tileOfObject(*spider);
            const SMapTile* tile = world->getTile(at.x, at.y);
            if (!tile || (tile->flags & TILE_LIGHT_RIM)) continue;
            if (onScreen(viewport, *spider)) world->addToDrawList(spider);
        }
    }

    if (turnEnding && !stillWalking) logic.turns.endTurn(logic);
}

} // namespace game
