/*
 * Walks an object along a list of tile waypoints, one pixel target at a time, and saves that walk.
 * stepTo appends waypoints, and update moves toward the current target, charges the waypoint's
 * cost on arrival and picks the next target. haltIfDone decides whether the object stands still,
 * because the path has ended or the moves have run out, and reports a finished path to the
 * delegate. path and stepCosts are parallel lists that share pathIndex, so they must be filled and
 * cleared together.
 */
#include "map/DynamicMapObject.h"

#include <cmath>
#include <cstdio>

#include "core/Seasons.h"
#include "core/media/SoundManager.h"
#include "map/MapDelegates.h"
#include "map/MapHost.h"
#include "map/view/ParticleSystem.h"

namespace game {

namespace {

constexpr int kSoundWalk = 0;
constexpr int kSoundWinter = 1;
constexpr int kSoundSwim = 2;

sf::Vector2i tileCentre(int tileX, int tileY) { return {tileX * 32 + 16, tileY * 32 + 16}; }

// The facing for the angle (whole degrees) from the step target to the object.
int32_t facingForAngle(int degrees) {
    // The angle points from the target back to the object, with y growing downward, so the facing
    // is its opposite. An object right of its target has angle 0 and faces left; one whose target
    // lies 10 right and 10 below has -135 and faces down-right.
    if (degrees == 0) return FACING_LEFT;
    if (degrees > 0 && degrees < 90) return FACING_UP_LEFT;
    if (degrees == 90) return FACING_UP;
    if (degrees > 90 && degrees < 180) return FACING_UP_RIGHT;
    if (degrees == 180 || degrees == -180) return FACING_RIGHT;
    if (degrees < -90) return FACING_DOWN_RIGHT;
    if (degrees == -90) return FACING_DOWN;
    return FACING_DOWN_LEFT;
}

// One axis toward its target without passing it.
float approach(float value, float target, float step) {
    // The step is capped at the target: from 10 toward 12 with a step of 5 the result is 12, not
    // 15, so the object cannot swing back and forth around it.
    if (value < target) return std::fmin(value + step, target);
    if (value > target) return std::fmax(value - step, target);
    return value;
}

} // namespace

DynamicMapObject::DynamicMapObject() { drawList = 1; }

DynamicMapObject::~DynamicMapObject() {
    delete destinationFlag;
    destinationFlag = nullptr;
}

void DynamicMapObject::registerFields(bool saving, int version) {
    fieldList.clear();
    // Reading and writing share this list, so a change to its order or sizes changes the saved
    // record.
    addField(&saveBlock, sizeof saveBlock);
    addField(&pathIndex, 4);
    addField(&stepTargetX, 4);
    addField(&stepTargetY, 4);
    addField(&stepSoundTimer, 4);
    addField(&stepSoundPeriod, 4);
    addField(&returnTile, 4);
    addField(&reserved2, 4);
    addField(&arrivalAction, 4);
    addField(&arrivalTargetId, 4);
    addField(&facing, 4);
    addField(&movesLeft, 4);
    addField(&maxMoves, 4);
    addField(&swimming, 1);
}

void DynamicMapObject::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_DYNAMIC_OBJECT);
    // Starting from an empty block keeps waypoints of an earlier save out of the unused slots. A
    // path longer than kMaxWaypoints is cut to its beginning.
    saveBlock = SavedPath{};
    const size_t count = std::min(path.size(), size_t(SavedPath::kMaxWaypoints));
    saveBlock.count = uint16_t(count);
    for (size_t i = 0; i < count; ++i) {
        saveBlock.tileX[i] = path[i].x;
        saveBlock.tileY[i] = path[i].y;
        saveBlock.costs[i] = i < stepCosts.size() ? stepCosts[i] : 0;
    }
    DynamicMapObject::registerFields(true, version);
    writeFields(stream);
    MapObject::serialize(stream, version);
}

void DynamicMapObject::deserialize(SaveStream& stream, int version) {
    path.clear();
    stepCosts.clear();
    DynamicMapObject::registerFields(false, version);
    readFields(stream);
    if (!stream.good()) {
        pathIndex = 0;
        return;
    }
    // Checked before use because the count bounds the loop over the fixed arrays below and the
    // facing later serves as an array index.
    if (saveBlock.count > SavedPath::kMaxWaypoints || facing < FACING_NONE || facing > FACING_DOWN_LEFT) {
        std::printf("(DynamicMapObject) record holds %u waypoints and facing %d, out of range\n",
                    unsigned(saveBlock.count), int(facing));
        if (facing < FACING_NONE || facing > FACING_DOWN_LEFT) facing = FACING_DOWN;
        pathIndex = 0;
        stream.fail();
        return;
    }
    // A walk that had already passed its last waypoint has nothing left to walk.
    if (pathIndex > int32_t(saveBlock.count)) {
        pathIndex = 0;
    } else {
        for (int i = 0; i < saveBlock.count; ++i) {
            path.push_back({saveBlock.tileX[i], saveBlock.tileY[i]});
            stepCosts.push_back(saveBlock.costs[i]);
        }
    }
    if (readExpectedTag(stream, SERIALIZE_MAP_OBJECT, "DynamicMapObject")) MapObject::deserialize(stream, version);
    layerChanged();
}

sf::Vector2i DynamicMapObject::waypointPoint(int tileX, int tileY) const {
    // An object outside a running game (no controller to ask) walks to the centre as well.
    MapController* controller = game ? game->mapController() : nullptr;
    // Ships go to the tile's centre, so tile (3, 2) becomes the point (112, 80); other objects ask
    // the controller for a free spot.
    if (kind == OBJECT_SHIP || !controller) return tileCentre(tileX, tileY);
    const sf::Vector2f spot = controller->findFreeSpotInTile(tileX, tileY);
    return {int(spot.x), int(spot.y)};
}

void DynamicMapObject::stepTo(int tileX, int tileY, uint8_t cost) {
    // Only the first waypoint of a resting object sets the target at once; later ones wait in the
    // list until update reaches them.
    const bool startsHere = path.empty() && !stepping;
    path.push_back({tileX, tileY});
    stepCosts.push_back(cost);
    if (!startsHere) return;
    stepFromX = int32_t(x);
    stepFromY = int32_t(y);
    const sf::Vector2i point = waypointPoint(tileX, tileY);
    stepTargetX = point.x;
    stepTargetY = point.y;
}

void DynamicMapObject::stopMoving(bool immediately) {
    if (!stepping || immediately || path.empty()) {
        path.clear();
        stepCosts.clear();
        pathIndex = 0;
        stopRequested = 0;
    } else {
        // The waypoint under way stays as the only one, so the step ends where it was going.
        const size_t current = pathIndex >= 0 && size_t(pathIndex) < path.size() ? size_t(pathIndex) : path.size() - 1;
        const sf::Vector2i waypoint = path[current];
        const uint8_t cost = current < stepCosts.size() ? stepCosts[current] : 0;
        path.clear();
        stepCosts.clear();
        pathIndex = 0;
        // stepping is still set here, so stepTo only appends the waypoint and the current target
        // point survives. Clearing the flag before this call would make stepTo choose a new point
        // in the middle of the step.
        stepTo(waypoint.x, waypoint.y, cost);
        stopRequested = 1;
    }
    stepping = 0;
    pathEndHandled = 0;
    arrivalAction = 0;
    arrivalTargetId = -1;
}

void DynamicMapObject::setArrivalAction(int action, int targetId, bool runNow) {
    arrivalAction = action;
    arrivalTargetId = targetId;
    if (runNow && pathDelegate && path.empty()) pathDelegate->pathEnded(this, action, targetId);
}

void DynamicMapObject::faceTile(int tileX, int tileY) {
    const sf::Vector2i own = tileOfObject(*this);
    if (own.x < tileX) facing = FACING_RIGHT;
    else if (own.x > tileX) facing = FACING_LEFT;
    // The vertical test comes second and wins: from tile (2, 2) toward (5, 3) the object ends up
    // facing down, not right.
    if (own.y < tileY) facing = FACING_DOWN;
    else if (own.y > tileY) facing = FACING_UP;
}

void DynamicMapObject::setPosition(float newX, float newY) {
    MapObject::setPosition(newX, newY);
    // The target moves along with the object, or the next update would walk it back toward the old
    // one.
    stepTargetX = int32_t(newX);
    stepTargetY = int32_t(newY);
}

void DynamicMapObject::layerChanged() {
    if (!destinationFlag) return;
    destinationFlag->layer = layer;
    destinationFlag->layerChanged();
}

void DynamicMapObject::update(float dt) {
    if (stateWords[stateword::kCombat] & COMBAT_ACTED) return;

    bool arrived = false;
    if (std::fabs(x - float(stepTargetX)) <= 0.5f && std::fabs(y - float(stepTargetY)) <= 0.5f) {
        if (pathIndex >= 0 && size_t(pathIndex) < path.size()) {
            if (!stepping) {
                arrived = true;
            } else {
                // The cost is paid on reaching a waypoint, not on leaving for it, and only if a
                // step was under way. onMove and pathStep run before the index and the step's end
                // points advance, so they still see the finished step.
                movesLeft -= pathIndex < int32_t(stepCosts.size()) ? stepCosts[pathIndex] : 0;
                stepping = 0;
                onMove(pathIndex);
                if (pathDelegate) pathDelegate->pathStep(this, stepFromX, stepFromY, stepTargetX, stepTargetY);
                ++pathIndex;
                if (size_t(pathIndex) < path.size()) {
                    stepFromX = stepTargetX;
                    stepFromY = stepTargetY;
                    // Snapping to the exact target keeps the tolerance of half a pixel from adding
                    // up over a long path.
                    x = float(stepTargetX);
                    y = float(stepTargetY);
                    const sf::Vector2i next = waypointPoint(path[pathIndex].x, path[pathIndex].y);
                    stepTargetX = next.x;
                    stepTargetY = next.y;
                }
                // The last waypoint leads straight to the stop.
                arrived = true;
            }
        } else {
            arrived = true;
        }
    }

    if (haltIfDone(arrived)) return;

    stepping = 1;
    stopped = 0;
    steerEmitter();
    turnTowardTarget();

    // Both axes get the full step, so a diagonal is covered faster than a straight line. With 30
    // pixels to go across, 10 down and a step of 5, y is done after two updates and x continues
    // alone for four more.
    const float step = dt * float(speed) * speedFactor;
    const float oldX = x;
    const float oldY = y;
    x = approach(x, float(stepTargetX), step);
    y = approach(y, float(stepTargetY), step);
    if (pathDelegate) pathDelegate->objectMoved(this, x - oldX, y - oldY);

    playFootsteps(dt);
}

bool DynamicMapObject::haltIfDone(bool arrived) {
    const bool atEnd = pathIndex >= 0 && size_t(pathIndex) >= path.size();
    // A waypoint's cost is only read while the index is inside the path.
    const bool short_of_moves = pathIndex >= 0 && size_t(pathIndex) < stepCosts.size() && movesLeft < stepCosts[pathIndex];
    // Walking goes on only with a valid index, a cost list that is not empty, enough moves for the
    // next waypoint and an end not yet reached. With movesLeft 1 and a cost of 2 the object halts
    // but keeps its path, so it walks on once movesLeft has grown.
    if (!(atEnd && arrived) && pathIndex >= 0 && !stepCosts.empty() && !short_of_moves) return false;
    // The rest runs once per halt; update clears stopped when the object moves again.
    if (stopped) return true;

    if (emitter) emitter->paused = 1;
    stopped = 1;
    if (atEnd && !pathEndHandled) {
        pathEndHandled = 1;
        x = float(stepTargetX);
        y = float(stepTargetY);
        if (!path.empty()) {
            stepping = 0;
            onPathFinished();
            // Both values are copied first because stopMoving resets them. With stepping already
            // cleared, that call empties the whole path, so pathEnded is told about an object that
            // is at rest.
            const int action = arrivalAction;
            const int targetId = arrivalTargetId;
            stopMoving(false);
            if (pathDelegate) pathDelegate->pathEnded(this, action, targetId);
        }
    }
    stepping = 0;
    // Starting at 0.8 of the period makes the first footstep of the next walk come early: with a
    // period of 0.5, after about 0.1 instead of 0.5.
    stepSoundTimer = stepSoundPeriod * 0.8f;
    return true;
}

void DynamicMapObject::steerEmitter() {
    if (!emitter) return;
    int f = facing;
    // Diagonal facings borrow the emitter data of up or down, while the sign below still follows
    // the real facing.
    if (f == FACING_UP_RIGHT || f == FACING_UP_LEFT) f = FACING_UP;
    else if (f == FACING_DOWN_RIGHT || f == FACING_DOWN_LEFT) f = FACING_DOWN;
    if (f < 0 || f > 7) return;
    const float sign = facing == FACING_LEFT ? 2.0f : -2.0f;
    emitter->setPosition(emitterOffset[f].x + x + float(drawOffsetX) * sign, emitterOffset[f].y + y);
    // The first pair bounds the speeds from above, the second from below.
    const sf::Vector2f upper = emitterVelocityA[f] * emitterScale[f];
    const sf::Vector2f lower = emitterVelocityB[f] * emitterScale[f];
    emitter->maxSpeedX = upper.x;
    emitter->maxSpeedY = upper.y;
    emitter->minSpeedX = lower.x;
    emitter->minSpeedY = lower.y;
    emitter->paused = 0;
}

void DynamicMapObject::turnTowardTarget() {
    const int dx = int(x - float(stepTargetX));
    const int dy = int(y - float(stepTargetY));
    // Close to the target the angle is unreliable, so the last facing is kept within two pixels.
    if (!stepping || (std::abs(dx) <= 2 && std::abs(dy) <= 2)) return;
    const double degrees = std::atan2(double(dy), double(dx)) * 180.0 / 3.14159265358979323846;
    // The cast drops fractions, so nearly straight paths count as straight: dx 100 and dy 1 give
    // 0.57 degrees, which becomes 0 and faces left.
    facing = facingForAngle(int(degrees));
}

void DynamicMapObject::playFootsteps(float dt) {
    if (stepSoundTimer < stepSoundPeriod) {
        stepSoundTimer += dt;
        return;
    }
    // The timer restarts even when no sound follows, so an object coming into view keeps its
    // rhythm. Winter takes precedence over swimming.
    stepSoundTimer = 0.0f;
    if (!onScreen || !game || !game->sounds()) return;
    SoundSlot* slot = nullptr;
    if (game->situation().currentSeason() == kSeasonWinter) slot = sounds[kSoundWinter];
    else if (swimming) slot = sounds[kSoundSwim];
    else slot = sounds[kSoundWalk];
    if (slot) game->sounds()->playIfEnabled(slot);
}

} // namespace game
