/*
 * Reveals tiles around the selected member by casting one short ray per step and turning it until
 * the circle closes. update paces the steps by frame time, and step marks each tile reached both
 * in the world's flags and in the member's own map memory. Ending clears active but leaves angle
 * at 360, so a new sweep needs the angle set back too.
 */
#include "exploration/view/BinocularsSweep.h"

#include <algorithm>
#include <cmath>

#include "map/view/MapMemory.h"
#include "map/MapObject.h"
#include "map/MapTile.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

constexpr float kSweepStepSeconds = 0.016f;
constexpr int kSweepPoints = 10;
constexpr int kSweepStepDegrees = 5;
constexpr int kSweepLastAngle = 359;
constexpr uint8_t kSweepMemory = 8;

} // namespace

void BinocularsSweep::update(float dt, WorldInstance* world, Party* party) {
    if (!active) return;
    timer += dt;
    if (timer >= kSweepStepSeconds) {
        // The remainder is dropped, so a frame makes at most one step and a slow frame rate
        // lengthens the sweep.
        timer = 0.0f;
        step(world, party);
    }
}

void BinocularsSweep::step(WorldInstance* world, Party* party) {
    // Rays are cast at 0, 5 and so on up to 355, 72 in all; the next step finds 360 and ends the
    // sweep.
    if (angle > kSweepLastAngle) {
        active = 0;
        return;
    }
    Player* member = party ? party->getSelectedPlayer() : nullptr;
    if (world && member && member->mapMemory && world->width > 0 && world->height > 0) {
        const sf::Vector2f from = party->getSelectedPosition(member);
        const double x = std::trunc(from.x), y = std::trunc(from.y);
        const double radians = double(angle) * 3.14159265358979323846 / 180.0;
        const double dx = std::sin(radians), dy = std::cos(radians);
        for (int point = 0; point < kSweepPoints; ++point) {
            const double d = double(point * kTileSize);
            // Points past the edge fold onto the border tile: in a world 100 tiles wide, column
            // 103 becomes 99.
            const int tileX = std::clamp(int(std::floor((x + d * dx) / kTileSize)), 0, int(world->width) - 1);
            const int tileY = std::clamp(int(std::floor((y + d * dy) / kTileSize)), 0, int(world->height) - 1);
            SMapTile* tile = world->getTile(tileX, tileY);
            if (!tile) break; // not loaded: the ray ends before it
            tile->flags |= TILE_EXPLORED;
            member->mapMemory->set(tileX, tileY, kSweepMemory);
            const MapObject* object = tile->objects[LAYER_SURFACE];
            if (object && object->kind == OBJECT_TREE) break; // the tree is seen, nothing behind it
        }
    }
    // The angle advances even when no ray could be cast, so the sweep still ends without a member
    // or a world.
    angle += kSweepStepDegrees;
}

} // namespace game
