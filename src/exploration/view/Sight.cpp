// Sight on the local map: what each member sees and remembers, climbing between heights, the
// way into and out of the cave level, cave spiders and falls through holes in the ground.
#include "exploration/view/Sight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "app/Game.h"
#include "core/Helpers.h"
#include "core/media/SoundManager.h"
#include "core/persistence/VarStore.h"
#include "exploration/Logic.h"
#include "exploration/rules/Movement.h"
#include "map/party/Experience.h"
#include "map/Map.h"
#include "map/view/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "map/view/Viewport.h"
#include "map/objects/CaveSpider.h"
#include "ui/ScreenFlow.h"
#include "ui/WindowKit.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace game {

namespace {

constexpr int kSightRays = 180;
constexpr int kCaveLevelPalette = 6;
constexpr float kEnterCaveShake = 0.4f;
constexpr float kExitCaveShake = 0.3f;
constexpr float kFallShake = 0.75f;
constexpr float kFallDamage = 20.0f;
constexpr float kFallTransitionSeconds = 0.8f;
constexpr double kDiscoveryExperience = 0.14;
constexpr double kDiscoveryExperienceFactor = 0.13;
// The quest whose completion opens the holes in the ground.
constexpr const char* kFallQuestVariable = "q_returnsafely_complete";

// One unit step along each sight ray, in pixels: (32 sin a, 32 cos a) for a = 0, 2, ... 358
// degrees.
struct RayStep {
    float dx;
    float dy;
};

const std::array<RayStep, kSightRays>& sightRaySteps() {
    static const std::array<RayStep, kSightRays> steps = [] {
        std::array<RayStep, kSightRays> table{};
        for (int i = 0; i < kSightRays; ++i) {
            const double angle = double(2 * i) * 3.14159265358979323846 / 180.0;
            table[size_t(i)] = {float(32.0 * std::sin(angle)), float(32.0 * std::cos(angle))};
        }
        return table;
    }();
    return steps;
}

// Reads the tiles of one sight pass on the main thread with one round of locks: the loaded
// grids of the listed sectors are noted once, and tiles are then read straight from them.
// That holds for the whole pass because only the main thread lists and unlists sectors, and
// a sector once SECTOR_LOADED keeps its grid until the main thread unloads it; a sector whose
// loader finishes during the pass simply counts as not loaded until the next frame. A world
// that lists no sectors (a map made by hand) answers through its own getTile.
class SightTileReader {
public:
    explicit SightTileReader(const WorldInstance& world) : world(world) {
        std::lock_guard<std::mutex> listLock(world.sectorListMutex);
        // Later sectors first, as the world's own lookup searches them.
        for (auto it = world.sectors.rbegin(); it != world.sectors.rend(); ++it) {
            SSector* sector = *it;
            std::lock_guard<std::mutex> sectorLock(sector->mutex);
            const bool loaded = (sector->flags & SECTOR_LOADED) && sector->map;
            grids.push_back({sector->sx * kSectorSize, sector->sy * kSectorSize, loaded ? sector->map : nullptr});
        }
    }

    SMapTile* tileAt(int x, int y) {
        if (grids.empty()) return world.getTile(x, y);
        if (last && last->holds(x, y)) return last->tileAt(x, y);
        for (Grid& grid : grids)
            if (grid.holds(x, y)) {
                last = &grid;
                return grid.tileAt(x, y);
            }
        return nullptr;
    }

private:
    struct Grid {
        int32_t left;
        int32_t top;
        const Map* map; // null while the sector is not loaded
        bool holds(int x, int y) const {
            return x >= left && y >= top && x < left + kSectorSize && y < top + kSectorSize;
        }
        SMapTile* tileAt(int x, int y) const { return map ? map->getTile(x - left, y - top) : nullptr; }
    };

    const WorldInstance& world;
    std::vector<Grid> grids;
    const Grid* last = nullptr;
};

bool sightBlockersApply(const Game* game) {
    return game && (game->state == STATE_EXPLORATION || game->state == STATE_TUTORIAL);
}

// A standing tree: state word 0 turns negative once it has been felled.
bool isStandingTree(const MapObject* object) {
    return object && object->kind == OBJECT_TREE && object->stateWords[0] >= 0;
}

void playLevelSound(Game* game, int number) {
    if (game && game->soundManager) game->soundManager->playSound(number, SOUND_BANK_EFFECTS);
}

void shakeSightView(Game* game, float strength) {
    if (game && game->viewport) game->viewport->shake(strength);
}

// The level change either way: the world's level toggles, the palette follows, the member
// takes the world's new level (its layer-change handler runs), a rumble and a shake.
void toggleLevel(Game* game, WorldInstance* world, Player& member, int palette, bool intoCave, float shake) {
    if (world) world->level = world->level == LEVEL_SURFACE ? LEVEL_CAVE : LEVEL_SURFACE;
    if (game && game->spriteManager) game->setPalette(palette);
    if (intoCave) member.params->flags |= MEMBER_IN_CAVE;
    else member.params->flags &= uint16_t(~MEMBER_IN_CAVE);
    if (world) member.layer = world->level;
    member.layerChanged();
    playLevelSound(game, SOUND_JUMP_IN_CAVE);
    shakeSightView(game, shake);
}

} // namespace

SMapTile* Sight::tileUnderSelected(Logic& logic) {
    WorldInstance* world = logic.getWorld();
    Party* party = logic.getParty();
    Player* selected = party ? party->getSelectedPlayer() : nullptr;
    if (!world || !selected) return nullptr;
    const sf::Vector2f at = party->getSelectedPosition(selected);
    return world->getTile(int(at.x) / 32, int(at.y) / 32);
}

bool Sight::canClimb(Logic& logic, const SMapTile* target) {
    if (!target || (target->flags & TILE_OBSTACLE)) return false;
    const SMapTile* own = tileUnderSelected(logic);
    if (!own) return false;
    const int difference = std::abs(int(target->height) - int(own->height));
    if (difference != 1) {
        std::printf("Height diff = %d...\n", difference);
        return false;
    }
    if (own->height == 0 || target->height == 0) {
        std::printf("Break climb water level ...\n");
        return false;
    }
    // Either way along x: a neighbour one level up or down is climbable westward as eastward.
    std::printf("can climb!\n");
    return true;
}

void Sight::revealAround(Logic& logic, int x, int y, int radius, Player* member) {
    WorldInstance* world = logic.getWorld();
    if (!world || !member || !member->params || !member->mapMemory) return;
    if (member->layer == LAYER_CAVE) return;

    SightTileReader tiles(*world);
    const int maxTileX = std::max(0, int(world->width) - 1);
    const int maxTileY = std::max(0, int(world->height) - 1);
    auto tileOfPixel = [&](float px, float py) {
        return tiles.tileAt(std::clamp(int(px / 32.0f), 0, maxTileX), std::clamp(int(py / 32.0f), 0, maxTileY));
    };
    const SMapTile* viewer = tileOfPixel(float(x), float(y));
    if (!viewer) return;

    const int h = viewer->height;
    const int treeLimit = h < 2 ? 1 : int(std::ceil(double(h - 1) * 0.6)) + 1;
    const int rayLength = h >= 2 ? radius + (h - 1) : radius;
    const bool blockers = sightBlockersApply(logic.game);
    const bool selected = logic.game && logic.game->party && logic.game->party->getSelectedPlayer() == member;
    // In a camp or aboard, the member sees and remembers but discovers nothing.
    const bool mayDiscover = member->params->campID == -1 && member->params->vesselID == -1;
    const auto remembered = uint8_t(member->params->attributes[ATTRIBUTE_INTELLECT] * 4);
    MapMemory& memory = *member->mapMemory;

    for (const RayStep& ray : sightRaySteps()) {
        int trees = 0;
        for (int s = 0; s <= rayLength; ++s) {
            SMapTile* tile = tileOfPixel(float(x) + ray.dx * float(s), float(y) + ray.dy * float(s));
            if (!tile) break;
            const int height = tile->height;
            // Beyond the base radius only lower ground is seen.
            if (s >= radius && height >= h) break;

            const int tileX = tile->x, tileY = tile->y;
            if (mayDiscover && tile->land && memory.get(tileX, tileY) == 0) discoverTile(logic, member);
            memory.set(tileX, tileY, remembered);
            if (selected) tile->flags |= TILE_EXPLORED;

            if (!blockers) continue;
            const MapObject* object = tile->objects[LAYER_SURFACE];
            if (isStandingTree(object)) {
                if (height >= h) break;
                if (++trees >= treeLimit) break;
            } else if (!object && tile->land && height > h && h > 0) {
                break;
            }
        }
    }
}

void Sight::discoverTile(Logic& logic, Player* member) {
    SPlayerParameters& params = *member->params;
    ++params.flagProgress;
    addExperience(member, kDiscoveryExperience, kDiscoveryExperienceFactor);
    const int difficulty = logic.game ? std::clamp(int(logic.game->difficulty), 0, 2) : 0;
    if (params.flagProgress >= Sight::kDiscoveryThresholds[difficulty]) {
        params.flagProgress = 0;
        params.markersCount = uint8_t(std::min(int(params.markersCount) + 1, Sight::kMaxMarkers));
    }
}

void Sight::fadeMemories(Logic& logic) {
    Party* party = logic.getParty();
    if (!party) return;
    for (Player* member : party->members) fadeMemory(logic, member);
}

void Sight::fadeMemory(Logic& logic, Player* member) {
    if (!member || !member->mapMemory) return;
    bool forgotten = false;
    for (SMemoryChunk* chunk : member->mapMemory->chunks)
        for (uint8_t& cell : chunk->cells)
            if (cell > 0) forgotten |= --cell == 0;
    if (!forgotten) return;
    Party* party = logic.getParty();
    WorldInstance* world = logic.getWorld();
    if (!party || !world || party->getSelectedPlayer() != member) return;
    // Forgotten tiles lose their explored look on screen.
    if (world->allSectorsLoaded()) world->applyMapMemory(member->mapMemory, false);
}

void Sight::enterCave(Logic& logic, Player* member) {
    if (!member || !member->params) return;
    toggleLevel(logic.game, logic.getWorld(), *member, kCaveLevelPalette, true, kEnterCaveShake);
}

void Sight::exitCave(Logic& logic, Player* member) {
    if (!member || !member->params) return;
    toggleLevel(logic.game, logic.getWorld(), *member, logic.game ? logic.game->season : 0, false, kExitCaveShake);
    logic.movement.placeInFreeSpot(logic, member);
}

void Sight::spawnCaveSpider(Logic& logic, SMapTile* tile) {
    if (!tile) return;
    if (std::rand() % 5 != 2) return;
    MapObject* spider = logic.createCaveSpider();
    if (!spider) return;
    const int offsetX = std::rand() % 16 - 8;
    const int offsetY = std::rand() % 16 - 8;
    spider->setPosition(float(tile->x * 32 + 16 + offsetX), float(tile->y * 32 + 16 + offsetY));
    spider->layer = LAYER_CAVE;
    spider->layerChanged();
    caveSpiders.push_back(spider);
}

MapObject* Sight::createCaveSpider(Logic& logic) {
    auto* spider = new CaveSpider();
    spider->game = logic.game;
    spider->setupGraphics();
    return spider;
}

void Sight::checkFallIntoCave(Logic& logic, SMapTile* tile, Player* member) {
    WorldInstance* world = logic.getWorld();
    Party* party = logic.getParty();
    if (!member && party) member = party->getSelectedPlayer();
    if (!world || !member || !tile || !(tile->flags & TILE_SMALL_LIGHT_SHAFT)) return;
    if (member->layer != LAYER_SURFACE || !world->allSectorsLoaded()) return;
    const bool questDone = logic.game && logic.game->varStore && logic.game->varStore->getBool(kFallQuestVariable);
    if (!questDone && world->generationArguments.scripted != 1) return;
    if (std::rand() % 4 != 2) return;

    shakeSightView(logic.game, kFallShake);
    member->damage(kFallDamage);
    playLevelSound(logic.game, SOUND_TIMBER);
    if (!logic.game->windows()) return;
    // The transition closes on the hole's centre, as a share of the screen.
    float focusX = 0.5f, focusY = 0.5f;
    const sf::Vector2u screen = logic.game->windows()->getScreenSize();
    if (logic.game->viewport && screen.x > 0 && screen.y > 0) {
        const float scale = float(scaleFactor());
        focusX = (float(tile->x * 32 + 16) * scale - logic.game->viewport->position.x) / float(screen.x);
        focusY = (float(tile->y * 32 + 16) * scale - logic.game->viewport->position.y) / float(screen.y);
    }
    logic.game->screenFlow()->doScreenTransition(TRANSITION_BARS_CLOSE_OPEN, kFallTransitionSeconds, TRANSITION_ID_CAVE,
                                        focusX, focusY);
}

void Sight::spawnCaveSpidersAround(Logic& logic, int tileX, int tileY) {
    WorldInstance* world = logic.getWorld();
    if (!world) return;
    const SMapTile* centre = world->getTile(tileX, tileY);
    if (!centre) return;
    for (SMapTile* tile : world->neighbourTiles(centre, false)) {
        const bool dimCaveFloor = (tile->flags & TILE_CAVE_FLOOR) && (tile->flags & TILE_LIGHT_RIM);
        if (dimCaveFloor && !(tile->flags & TILE_HIDDEN)) spawnCaveSpider(logic, tile);
    }
}

void Sight::lightAround(Logic& logic, Player* member) {
    WorldInstance* world = logic.getWorld();
    Party* party = logic.getParty();
    if (!world || !member) return;
    const sf::Vector2f at = party ? party->getSelectedPosition(member) : sf::Vector2f(member->x, member->y);
    world->lightArea(int(at.x), int(at.y), member->getSightRadius() - 1);
}

} // namespace game
