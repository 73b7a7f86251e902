#pragma once
// A map object that walks a path of waypoints tile by tile, paying each waypoint's move cost
// from a budget refilled every turn. It turns to face where it goes, plays footsteps while on
// screen, steers an attached wake emitter, and reports its steps, its movement and the end of
// its path (with the arrival action stored for it) to its path delegate.
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

#include "map/MapObject.h"

namespace game {

class PathMovementDelegate;

// The eight directions an object faces; -1 is a dead member's.
enum Facing : int32_t {
    FACING_NONE = -1,
    FACING_DOWN = 0,
    FACING_UP = 1,
    FACING_RIGHT = 2,
    FACING_LEFT = 3,
    FACING_UP_RIGHT = 4,
    FACING_UP_LEFT = 5,
    FACING_DOWN_RIGHT = 6,
    FACING_DOWN_LEFT = 7,
};

// The path as saved: a count, two bytes of padding and fixed arrays for the first waypoints.
#pragma pack(push, 1)
struct SavedPath {
    static constexpr int kMaxWaypoints = 32;
    uint16_t count = 0;
    uint8_t padding[2] = {};
    int32_t tileX[kMaxWaypoints] = {};
    int32_t tileY[kMaxWaypoints] = {};
    uint8_t costs[kMaxWaypoints] = {};
};
#pragma pack(pop)
static_assert(sizeof(SavedPath) == 292, "the saved path covers record bytes 0-291");

class DynamicMapObject : public MapObject {
public:
    // Bytes of a record after its tag, before the map-object part.
    static constexpr int kRecordSize = 341;
    static constexpr float kDefaultSpeed = 24.0f;

    DynamicMapObject();
    ~DynamicMapObject() override;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Reads the record after its tag. A waypoint count above 32 or a facing outside -1..7
    // ends the read with one line and a failed stream, leaving no path; a path index past the
    // saved waypoints leaves no path either.
    void deserialize(SaveStream& stream, int version) override;

    // Path following, once per frame.
    void update(float dt) override;
    void setPosition(float newX, float newY) override;
    void layerChanged() override;
    // Refills the move points.
    // Whether a waypoint still lies ahead on the path.
    bool hasWaypointsLeft() const { return pathIndex >= 0 && size_t(pathIndex) < path.size(); }
    virtual void newTurn() { movesLeft = maxMoves; }
    // The last waypoint has been reached, before the arrival action is handed over.
    virtual void onPathFinished() {}
    // Waypoint `stepIndex` has been reached.
    virtual void onMove(int stepIndex) {}

    // Appends a waypoint; on an empty path of an object at rest the step toward it begins.
    void stepTo(int tileX, int tileY, uint8_t cost);
    // At rest or immediately: the path goes. Otherwise the step under way is finished first.
    // Either way the arrival action is forgotten.
    void stopMoving(bool immediately);
    // With runNow, a delegate and no path, the delegate hears the arrival at once.
    void setArrivalAction(int action, int targetId, bool runNow);
    // Turns toward a tile; a vertical difference wins over a horizontal one.
    void faceTile(int tileX, int tileY);
    // The pixel point a waypoint on that tile is walked to.
    sf::Vector2i waypointPoint(int tileX, int tileY) const;

    std::vector<sf::Vector2i> path; // waypoints in tiles
    std::vector<uint8_t> stepCosts; // parallel to path
    MapObject* destinationFlag = nullptr;       // owned; only members have one
    PathMovementDelegate* pathDelegate = nullptr; // not owned
    int32_t pathIndex = 0;
    int32_t stepTargetX = -1;
    int32_t stepTargetY = -1;
    int32_t stepFromX = -1;
    int32_t stepFromY = -1;
    int32_t arrivalAction = 0;
    float stepSoundTimer = 0.0f;
    float stepSoundPeriod = 0.0f;
    int32_t returnTile = 0; // tile index a worker steps back to when its work stops
    int32_t reserved2 = 0;
    int32_t arrivalTargetId = 0;
    int32_t facing = FACING_DOWN;
    int32_t movesLeft = 0;
    int32_t maxMoves = 0;
    int32_t speed = int32_t(kDefaultSpeed);
    float speedFactor = 1.0f;
    uint8_t pathEndHandled = 0;
    uint8_t stopped = 0;
    uint8_t stepping = 0;
    uint8_t swimming = 0;
    // Told to stop while stepping: the step under way ends where it was going, and the
    // destination indicator no longer shows the old end of the path. Not saved.
    uint8_t stopRequested = 0;
    // Per facing, for kinds that carry a wake: the emitter's velocity scale, its place beside
    // the object and its two velocity pairs.
    float emitterScale[8] = {};
    sf::Vector2f emitterOffset[8] = {};
    sf::Vector2f emitterVelocityB[8] = {};
    sf::Vector2f emitterVelocityA[8] = {};
    SavedPath saveBlock;

private:
    // Part of the frame's update: whether the object stands still this frame, doing the stop.
    bool haltIfDone(bool arrived);
    void steerEmitter();
    void turnTowardTarget();
    void playFootsteps(float dt);
};

} // namespace game
