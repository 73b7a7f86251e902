// Sight on the local map: what each member sees and remembers, climbing between heights, the
// way into and out of the cave level, cave spiders and falls through holes in the ground.
#include "app/Game.h"
#include "exploration/Logic.h"
#include "map/MapObject.h"
#include "map/Party.h"
#include "map/Player.h"
#include "world/WorldInstance.h"

namespace game {

SMapTile* Logic::tileUnderSelected() { return nullptr; }

bool Logic::canClimb(const SMapTile* target) { return false; }

void Logic::revealAround(int x, int y, int radius, Player* member) {}

void Logic::fadeMemories() {}

void Logic::fadeMemory(Player* member) {}

void Logic::enterCave(Player* member) {}

void Logic::exitCave(Player* member) {}

void Logic::spawnCaveSpider(SMapTile* tile) {}

MapObject* Logic::createCaveSpider() { return nullptr; }

void Logic::checkFallIntoCave(SMapTile* tile, Player* member) {}

void Logic::spawnCaveSpidersAround(int tileX, int tileY) {}

void Logic::lightAround(Player* member) {
    WorldInstance* world = getWorld();
    Party* party = getParty();
    if (!world || !member) return;
    const sf::Vector2f at = party ? party->getSelectedPosition(member) : sf::Vector2f(member->x, member->y);
    world->lightArea(int(at.x), int(at.y), member->getSightRadius() - 1);
}

} // namespace game
