// The animals' turns: random walks and noticing party members.
#include "exploration/rules/Animals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Game.h"
#include "exploration/Logic.h"
#include "exploration/rules/Movement.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/PathFinder.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "map/objects/Animal.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

struct WalkStep {
    int dx, dy;
};

// Directions of a walk: west, east, north, south, then the four diagonals.
constexpr WalkStep kWalkSteps[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

// After a step, the next one is drawn from these four; the direction just taken counts twice,
// so a walk keeps its heading more often than it turns.
constexpr int kNextWalkSteps[8][4] = {
    {4, 0, 0, 6}, {5, 1, 1, 7}, {6, 2, 2, 7}, {4, 3, 3, 5},
    {0, 4, 4, 3}, {1, 5, 5, 3}, {0, 6, 6, 2}, {1, 7, 7, 2},
};
constexpr int kFirstWalkSteps[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// Chances in 10 that an animal looks at the party this turn: bears, wolves, any other.
int noticeChanceInTen(uint8_t species) {
    if (species == ANIMAL_BEAR) return 7;
    if (species == ANIMAL_WOLF) return 3;
    return 2;
}

constexpr int kWalkLength = 24;
constexpr int kChaseSeconds = 50;
constexpr int kChaseSecondsSpread = 32;

// The animals of the world as they are listed now, read under the world's animal lock. Only
// the main thread takes animals out of the list, so the copy stays valid while it works.
std::vector<Animal*> listedAnimals(WorldInstance& world) {
    std::vector<Animal*> animals;
    const int count = world.getAnimalCount();
    animals.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        if (Animal* animal = world.getAnimal(i)) animals.push_back(animal);
    return animals;
}

// Trees still standing and villages are in a walker's way; felled trees and other objects are not.
bool blocksWalk(const MapObject* object) {
    if (!object) return false;
    if (object->kind == OBJECT_VILLAGE) return true;
    return object->kind == OBJECT_TREE && object->stateWords[stateword::kTreeStock] >= 0;
}

} // namespace

void Animals::updateAI(Logic& logic) {
    std::printf("Logic::updateAI\n");
    WorldInstance* world = logic.getWorld();
    if (!world) return;
    Party* party = logic.getParty();
    for (Animal* animal : listedAnimals(*world)) {
        if (animal->isDead() || (animal->stateWords[stateword::kCombat] & COMBAT_ENGAGED)) continue;
        animal->newTurn();

        const bool walkDone = !animal->hasWaypointsLeft();
        if (walkDone) {
            animal->stopMoving(true);
            if (std::rand() % 2 == 0) {
                animal->clearVisitedTiles();
                animal->maxMoves = 1;
                buildRandomWalk(logic, animal, kWalkLength);
            }
        }

        if (std::rand() % 10 >= noticeChanceInTen(animal->species) || !party) continue;
        const sf::Vector2i lair = tileOfObject(*animal);
        // engageTarget may act at once; the loop walks a copy so that no change to the party's
        // list can disturb it.
        const std::vector<Player*> members = party->members;
        for (Player* member : members) {
            if (!member->params) continue;
            if (member->params->campID != -1 || member->params->vesselID != -1) continue;
            if (member->isDead() || member->layer != animal->layer) continue;
            const sf::Vector2i at = tileOfObject(*member);
            if (!logic.movement.canStepBetween(logic, at.x, at.y, lair.x, lair.y, true)) continue;
            animal->setChaseTime(float(kChaseSeconds + std::rand() % kChaseSecondsSpread));
            animal->addOpponent(member);
            animal->movesLeft = 1;
            logic.engageTarget(animal, member);
        }
    }
}

void Animals::buildRandomWalk(Logic& logic, DynamicMapObject* walker, int steps) {
    WorldInstance* world = logic.getWorld();
    if (!walker || !world) return;
    Animal* animal = walker->kind == OBJECT_ANIMAL ? static_cast<Animal*>(walker) : nullptr;
    const sf::Vector2i start = tileOfObject(*walker);
    const int worldWidth = int(world->width);
    const SMapTile* current = world->getTile(start.x, start.y);
    if (!current) return;

    std::vector<sf::Vector2i> walk;
    auto listed = [&](int x, int y) {
        const int index = x + y * worldWidth;
        return std::any_of(walk.begin(), walk.end(),
                           [&](const sf::Vector2i& t) { return t.x + t.y * worldWidth == index; });
    };

    int previous = -1;
    sf::Vector2i here = start;
    for (int step = 0; step < steps; ++step) {
        const int* candidates = previous < 0 ? kFirstWalkSteps : kNextWalkSteps[previous];
        const int candidateCount = previous < 0 ? 8 : 4;
        bool tried[8] = {};
        bool accepted = false;
        while (!accepted) {
            const bool exhausted = std::all_of(candidates, candidates + candidateCount, [&](int d) { return tried[d]; });
            if (exhausted) break;
            const int direction = candidates[std::rand() % candidateCount];
            if (tried[direction]) continue;
            tried[direction] = true;
            const int nx = here.x + kWalkSteps[direction].dx;
            const int ny = here.y + kWalkSteps[direction].dy;

            if (nx == start.x && ny == start.y) continue;
            const SMapTile* next = world->getTile(nx, ny);
            if (!next || !world->isTileInLoadedSector(nx, ny)) continue;
            if (next->land == 0 || next->height != current->height) continue;
            if (blocksWalk(next->objects[LAYER_SURFACE])) continue;
            if (animal) {
                const int cellX = nx - start.x + Animal::kVisitedSize / 2;
                const int cellY = ny - start.y + Animal::kVisitedSize / 2;
                if (cellX < 0 || cellY < 0 || cellX >= Animal::kVisitedSize || cellY >= Animal::kVisitedSize) continue;
                if (animal->visited[cellY][cellX]) continue;
                animal->visited[cellY][cellX] = 1;
            }
            if (listed(nx, ny)) continue;

            walk.push_back({nx, ny});
            here = {nx, ny};
            current = next;
            previous = direction;
            accepted = true;
        }
        if (!accepted) break;
    }

    PathFinder* finder = logic.game ? logic.game->pathFinder : nullptr;
    if (!finder) return;
    for (const sf::Vector2i& tile : walk) logic.movement.addPathStep(logic, walker, finder->gridIndex(tile.x, tile.y));
}

} // namespace game
