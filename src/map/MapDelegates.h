#pragma once
// How the objects of the local map report to whoever runs the current game state, without
// knowing it. Holders keep a plain, non-owning pointer that may be null; a null delegate
// skips the call. The map-drawing listener lives with the world (world/MapDrawDelegate.h).
#include <cstdint>

namespace game {

class Character;
class DynamicMapObject;
struct Projectile;

// A character's changes, finished actions and death.
class CharacterDelegate {
public:
    // After damage, energy use, a turn's needs, or a new turn that changed anything.
    virtual void characterChanged(Character* character) = 0;
    // A member's resting ended in its new turn.
    virtual void characterActionEnded(Character* character) = 0;
    // Once, when a member's health reaches 0.
    virtual void characterDied(Character* character) = 0;

protected:
    ~CharacterDelegate() = default;
};

// A moving object's progress along its path; every operation does nothing by default.
class PathMovementDelegate {
public:
    // Pixel coordinates of the step's start and of the waypoint just reached, before the
    // next waypoint is taken.
    virtual void pathStep(DynamicMapObject* object, int fromX, int fromY, int toX, int toY) {}
    // Once, on the last waypoint, with the action and target stored with the path (0 and -1
    // for none).
    virtual void pathEnded(DynamicMapObject* object, int arrivalAction, int targetId) {}
    // Every update that moves the object toward a waypoint, in pixels.
    virtual void objectMoved(DynamicMapObject* object, float dx, float dy) {}

protected:
    ~PathMovementDelegate() = default;
};

// A flying projectile reached its goal; the record is freed right after the call.
class ProjectileDelegate {
public:
    virtual void projectileArrived(Projectile* projectile) {}

protected:
    ~ProjectileDelegate() = default;
};

// An animated camera move reached its goal on both axes; `id` is the one the move started
// with.
class ViewportAnimationDelegate {
public:
    virtual void viewportAnimationFinished(int id) {}

protected:
    ~ViewportAnimationDelegate() = default;
};

} // namespace game
