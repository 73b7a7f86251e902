/*
 * Exercises walking objects from the order to take a step through to the report of arrival, along
 * with the wake, the footstep sounds and the save record. Orders queue waypoints with their costs,
 * update moves the object frame by frame, and a recording delegate logs the reports in order, so
 * the tests compare whole logs as well as end positions. Move points, combat flags and both kinds
 * of stop are checked for what they halt and what they leave in the path. The record tests pin
 * byte offsets, read the bytes back and then damage single values to see what is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "FakeAudio.h"
#include "PathRecorder.h"
#include "RecordFile.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/media/SoundManager.h"
#include "core/persistence/ConfigStore.h"
#include "exploration/Logic.h"
#include "map/view/ParticleSystem.h"

using namespace game;
using testsupport::PathRecorder;
using testsupport::RecordedWalker;
using testsupport::RecordFile;
using testsupport::runUntil;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// Tile (5, 5)'s centre, where every walker of these tests starts.
constexpr float kStart = 5 * 32 + 16;

class Walking : public ::testing::Test {
protected:
    Walking() : walker(recorder) {
        walker.setPosition(kStart, kStart);
        // newTurn fills movesLeft from maxMoves, so the limit has to be set first. Tests that
        // change the limit call newTurn again for the same reason.
        walker.maxMoves = 10;
        walker.newTurn();
    }
    // Frames until the delegate hears that the path ended.
    bool walkUntilEnded(float seconds = 10.0f) {
        // rfind with position 0 matches at the start of the entry only, so any action and target
        // numbers after the word are accepted. The log is checked for emptiness first because
        // back() needs an entry.
        return runUntil(walker, [&] { return !recorder.log.empty() && recorder.log.back().rfind("pathEnded", 0) == 0; },
                        seconds);
    }

    PathRecorder recorder;
    RecordedWalker walker;
};

// A step is reported when it is completed: first its waypoint index, then its start and end
// points, here 176 to 208 to 240. The costs 1 and 2 come off the 10 moves and leave 7. Once the
// arrival action has been handed over it is reset to 0 with target -1, so it cannot run a second
// time.
TEST_F(Walking, TheLastWaypointReportsEveryStepThenHandsOverTheArrivalAction) {
    walker.stepTo(6, 5, 1);
    walker.stepTo(7, 5, 2);
    walker.setArrivalAction(7, 42, false);
    ASSERT_TRUE(walkUntilEnded());

    EXPECT_EQ(recorder.log, (std::vector<std::string>{"onMove 0", "pathStep 176 176 208 176", "onMove 1",
                                                      "pathStep 208 176 240 176", "onPathFinished", "pathEnded 7 42"}));
    EXPECT_TRUE(walker.path.empty());
    EXPECT_TRUE(walker.stepCosts.empty());
    EXPECT_EQ(walker.movesLeft, 7);
    EXPECT_EQ(walker.x, 240.0f);
    EXPECT_EQ(walker.y, 176.0f);
    EXPECT_EQ(walker.facing, FACING_RIGHT);
    EXPECT_EQ(walker.arrivalAction, 0);
    EXPECT_EQ(walker.arrivalTargetId, -1);
    // Never overshoots: a waypoint within half a pixel counts as reached and the rest is a snap.
    EXPECT_LE(recorder.movedX, 64.0f);
    // movedX holds the movement of the frames without the final snaps. Two waypoints can each
    // leave up to half a pixel to the snap, so the sum lies between 63 and 64.
    EXPECT_GT(recorder.movedX, 63.0f);
    EXPECT_FLOAT_EQ(recorder.movedY, 0.0f);

    // Standing at the end, later frames report nothing more.
    const size_t reported = recorder.log.size();
    // The predicate stays false, so the frames run for the full second.
    runUntil(walker, [] { return false; }, 1.0f);
    EXPECT_EQ(recorder.log.size(), reported);
}

// A gentle stop drops the waypoints behind the current one and clears the arrival action at once,
// which is why the end is reported as 0 and -1 instead of 9 and 3. The object still comes to rest
// on a waypoint, at 208, and not between two.
TEST_F(Walking, StoppingDuringAStepFinishesThatStepWithoutTheArrivalAction) {
    walker.stepTo(6, 5, 1);
    walker.stepTo(7, 5, 1);
    walker.stepTo(8, 5, 1);
    walker.setArrivalAction(9, 3, false);
    // Ten pixels into a 32-pixel step, so the stop falls clearly between two waypoints.
    runUntil(walker, [&] { return walker.x >= kStart + 10.0f; });
    walker.stopMoving(false);
    ASSERT_TRUE(walkUntilEnded());

    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"onMove 0", "pathStep 176 176 208 176", "onPathFinished", "pathEnded 0 -1"}));
    EXPECT_EQ(walker.x, 208.0f);
    EXPECT_TRUE(walker.path.empty());
}

// In contrast to the gentle stop, the step under way is abandoned where it is. The empty log also
// shows that a step is reported on completion and not when it begins.
TEST_F(Walking, StoppingImmediatelyDropsThePathWithoutAReport) {
    walker.stepTo(6, 5, 1);
    walker.stepTo(7, 5, 1);
    runUntil(walker, [&] { return walker.x >= kStart + 10.0f; });
    walker.stopMoving(true);
    runUntil(walker, [] { return false; }, 2.0f);

    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(walker.path.empty());
    EXPECT_EQ(walker.stepping, 0);
    EXPECT_EQ(walker.stopped, 1);
}

// Of 3 moves the first step takes 2, and the 1 left cannot pay for the second, so the walker waits
// at 208 with its order intact. The new turn refills to 3 and the walk goes on without another
// stepTo, again leaving 1.
TEST_F(Walking, MovePointsHaltTheWalkUntilTheNextTurn) {
    walker.maxMoves = 3;
    walker.newTurn();
    walker.stepTo(6, 5, 2);
    walker.stepTo(7, 5, 2);
    runUntil(walker, [] { return false; }, 5.0f);

    EXPECT_EQ(recorder.log, (std::vector<std::string>{"onMove 0", "pathStep 176 176 208 176"}));
    EXPECT_EQ(walker.movesLeft, 1);
    EXPECT_EQ(walker.x, 208.0f);
    // Waypoints already walked stay in the path until it ends; progress is kept in pathIndex, not
    // by removing entries.
    EXPECT_EQ(walker.path.size(), 2u);
    EXPECT_EQ(walker.stopped, 1);

    walker.newTurn();
    ASSERT_TRUE(walkUntilEnded());
    // No arrival action was set, so the end is reported with the values of a fresh walker. Target
    // 0 here differs from the -1 left behind by a stop or a handover.
    EXPECT_EQ(recorder.log.back(), "pathEnded 0 0");
    EXPECT_EQ(walker.x, 240.0f);
    EXPECT_EQ(walker.movesLeft, 1);
}

// The cost is checked before the step begins, so a walker with too few moves does not even cover
// part of the way.
TEST_F(Walking, AWaypointDearerThanTheMovesLeftIsNeverStarted) {
    walker.maxMoves = 1;
    walker.newTurn();
    walker.stepTo(6, 5, 2);
    runUntil(walker, [] { return false; }, 3.0f);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(recorder.moves, 0);
    EXPECT_EQ(walker.x, kStart);
}

// The acted bit is what holds the walker; being engaged alone does not. The path survives the
// wait, so clearing the bit is enough to resume it.
TEST_F(Walking, AnObjectThatHasActedInCombatKeepsStill) {
    walker.stepTo(6, 5, 1);
    walker.stateWords[stateword::kCombat] = COMBAT_ENGAGED | COMBAT_ACTED;
    runUntil(walker, [] { return false; }, 3.0f);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(walker.x, kStart);

    walker.stateWords[stateword::kCombat] = COMBAT_ENGAGED;
    EXPECT_TRUE(walkUntilEnded());
}

// The speed applies to each axis in full and is not shared between them. A diagonal step therefore
// takes no longer than a straight one, although it covers more ground.
TEST_F(Walking, AxesMoveIndependentlyAtTheSpeedTimesItsFactor) {
    walker.speedFactor = 0.5f;
    walker.stepTo(6, 4, 1);
    walker.update(0.5f);
    // 24 pixels a second at half speed: 6 pixels on each axis at once.
    EXPECT_FLOAT_EQ(recorder.movedX, 6.0f);
    EXPECT_FLOAT_EQ(recorder.movedY, -6.0f);
    EXPECT_FLOAT_EQ(walker.x, kStart + 6.0f);
    EXPECT_FLOAT_EQ(walker.y, kStart - 6.0f);
}

// Smaller tile y means up. One frame of 1/60 s moves 0.4 pixels at speed 24, so the step is still
// under way when the facing is checked.
TEST_F(Walking, FacingFollowsTheDirectionOfTheStep) {
    struct Case {
        int tileX, tileY;
        float startX, startY; // where the walker stands before its first frame
        int32_t expected;
    };
    const Case cases[] = {
        {4, 5, kStart, kStart, FACING_LEFT},       {4, 4, kStart, kStart, FACING_UP_LEFT},
        {5, 4, kStart, kStart, FACING_UP},         {6, 4, kStart, kStart, FACING_UP_RIGHT},
        {6, 5, kStart, kStart, FACING_RIGHT},      {6, 6, kStart, kStart, FACING_DOWN_RIGHT},
        {5, 6, kStart, kStart, FACING_DOWN},       {4, 6, kStart, kStart, FACING_DOWN_LEFT},
        // Within 2 pixels on both axes the facing stays.
        {5, 5, kStart + 2.0f, kStart - 2.0f, FACING_NONE}, {5, 5, kStart - 1.0f, kStart + 2.5f, FACING_NONE},
    };
    for (const Case& c : cases) {
        PathRecorder log;
        RecordedWalker w(log);
        w.setPosition(c.startX, c.startY);
        w.maxMoves = 5;
        w.newTurn();
        // Set to no direction so that a step that leaves the facing alone can be told from one
        // that sets it.
        w.facing = FACING_NONE;
        w.stepTo(c.tileX, c.tileY, 1);
        w.update(1.0f / 60.0f);
        EXPECT_EQ(w.facing, c.expected) << "to tile " << c.tileX << "," << c.tileY;
        EXPECT_EQ(w.stepping, 1);
    }
}

// The result is one of the four straight directions: a diagonal tile such as (6, 4) gives up, not
// up-right. The object's own tile changes nothing, which the starting value up-left makes visible
// because no other row expects it.
TEST(WalkerOrders, FaceTileLetsAVerticalDifferenceWin) {
    struct Case {
        int tileX, tileY;
        int32_t expected;
    };
    const Case cases[] = {{6, 5, FACING_RIGHT}, {4, 5, FACING_LEFT}, {5, 6, FACING_DOWN}, {5, 4, FACING_UP},
                          {6, 4, FACING_UP},    {4, 6, FACING_DOWN}, {5, 5, FACING_UP_LEFT}};
    for (const Case& c : cases) {
        DynamicMapObject object;
        object.setPosition(kStart, kStart);
        object.facing = FACING_UP_LEFT;
        object.faceTile(c.tileX, c.tileY);
        EXPECT_EQ(object.facing, c.expected) << c.tileX << "," << c.tileY;
    }
}

// With a path pending the action must wait for the arrival, and without a delegate there is nobody
// to tell, so in those cases it is just stored.
TEST(WalkerOrders, AnArrivalActionRunsAtOnceOnlyWhenAskedWithADelegateAndNoPath) {
    struct Case {
        bool runNow, delegate, path;
        bool reported;
    };
    const Case cases[] = {{true, true, false, true}, {false, true, false, false}, {true, true, true, false},
                          {true, false, false, false}};
    for (const Case& c : cases) {
        PathRecorder log;
        RecordedWalker object(log);
        if (!c.delegate) object.pathDelegate = nullptr;
        if (c.path) object.stepTo(1, 1, 1);
        object.setArrivalAction(4, 17, c.runNow);
        // Reporting at once does not clear the stored action, unlike the handover at the end of a
        // path.
        EXPECT_EQ(object.arrivalAction, 4);
        EXPECT_EQ(object.arrivalTargetId, 17);
        EXPECT_EQ(log.log, c.reported ? std::vector<std::string>{"pathEnded 4 17"} : std::vector<std::string>{});
    }
}

// The step's start point drops the fraction, so (100.7, 50.2) becomes (100, 50). Only the first
// waypoint sets up a step; the next one is just queued, otherwise the ship would change its target
// in mid-step.
TEST(WalkerOrders, ShipsWalkToTileCentresAndStepsStartFromTheCurrentPoint) {
    DynamicMapObject ship;
    ship.kind = OBJECT_SHIP;
    ship.setPosition(100.7f, 50.2f);
    ship.stepTo(3, 2, 1);
    EXPECT_EQ(ship.stepFromX, 100);
    EXPECT_EQ(ship.stepFromY, 50);
    EXPECT_EQ(ship.stepTargetX, 3 * 32 + 16);
    EXPECT_EQ(ship.stepTargetY, 2 * 32 + 16);
    // A later waypoint leaves the step under way alone.
    ship.stepTo(4, 2, 1);
    EXPECT_EQ(ship.stepTargetX, 3 * 32 + 16);
    EXPECT_EQ(ship.path.size(), 2u);
}

// The controller's free spot, off the tile centre, so a test sees who chose the point.
struct OffCentreLogic : Logic {
    using Logic::Logic;
    // The fractions are there to show the truncation: for tile (3, 2) this gives (101.9, 71.2),
    // and the step target becomes (101, 71).
    sf::Vector2f findFreeSpotInTile(int tileX, int tileY) override {
        return {float(tileX * 32) + 5.9f, float(tileY * 32) + 7.2f};
    }
};

// The controller is asked for a spot for players and animals, while a ship keeps to the centre
// (112, 80) even though a controller is present.
TEST(WalkerOrders, OthersWalkToTheControllersFreeSpotShipsToTheCentre) {
    Game game;
    game.logic = new OffCentreLogic(&game);
    struct Case {
        uint8_t kind;
        sf::Vector2i point;
    };
    const Case cases[] = {{OBJECT_PLAYER, {3 * 32 + 5, 2 * 32 + 7}}, {OBJECT_ANIMAL, {3 * 32 + 5, 2 * 32 + 7}},
                          {OBJECT_SHIP, {3 * 32 + 16, 2 * 32 + 16}}};
    for (const Case& c : cases) {
        DynamicMapObject object;
        object.game = &game;
        object.kind = c.kind;
        object.stepTo(3, 2, 1);
        EXPECT_EQ(sf::Vector2i(object.stepTargetX, object.stepTargetY), c.point) << int(c.kind);
    }
}

TEST(WalkerOrders, TheDestinationFlagFollowsTheLayer) {
    DynamicMapObject member;
    member.destinationFlag = new MapObject(nullptr, OBJECT_DESTINATION_FLAG); // owned from here
    // The layer is assigned first because layerChanged passes the current value on to the flag.
    member.layer = LAYER_CAVE;
    member.layerChanged();
    EXPECT_EQ(member.destinationFlag->layer, LAYER_CAVE);
}

// The wake emitter follows the facing while the object moves and pauses when it stops.
TEST(WalkerWake, TheEmitterIsPlacedAndScaledByFacingAndPausedOnStop) {
    ParticleEmitter wake;
    // Starts paused so that the first case proves that moving switches the emitter on.
    wake.paused = 1;
    DynamicMapObject ship;
    ship.kind = OBJECT_SHIP;
    ship.emitter = &wake;
    ship.drawOffsetX = 4;
    ship.setPosition(kStart, kStart);
    ship.maxMoves = 5;
    ship.newTurn();
    for (int f = 0; f < 8; ++f) {
        // Scale and offset differ from row to row while the velocities are the same, so the
        // expected numbers reveal which row was used.
        ship.emitterScale[f] = float(f + 1);
        ship.emitterOffset[f] = {10.0f * float(f), -float(f)};
        ship.emitterVelocityA[f] = {1.0f, 2.0f};
        ship.emitterVelocityB[f] = {0.5f, 0.25f};
    }
    struct Case {
        int32_t facing;
        int table;      // the row the facing uses
        float sideSign; // drawOffsetX leans the other way for facing left
    };
    // For facing left, row 3 gives x = 30 + 176 + 4 * 2 = 214 and y = -3 + 176 = 173. Its scale of
    // 4 turns the velocities into maxima 4 and 8 and minima 2 and 1.
    const Case cases[] = {{FACING_LEFT, 3, 2.0f}, {FACING_RIGHT, 2, -2.0f}, {FACING_UP_RIGHT, 1, -2.0f},
                          {FACING_DOWN_LEFT, 0, -2.0f}};
    for (const Case& c : cases) {
        // Drops the path of the previous case, so that the next stepTo begins a new step instead
        // of queuing behind the old one.
        ship.stopMoving(true);
        ship.setPosition(kStart, kStart);
        ship.stepTo(6, 5, 1);
        // Set after stepTo so that the facing under test replaces the one belonging to the step.
        // The update of zero seconds then places the emitter without moving the ship.
        ship.facing = c.facing;
        ship.update(0.0f);
        EXPECT_FALSE(wake.paused);
        EXPECT_FLOAT_EQ(wake.x, 10.0f * float(c.table) + kStart + 4.0f * c.sideSign) << c.facing;
        EXPECT_FLOAT_EQ(wake.y, -float(c.table) + kStart) << c.facing;
        const float scale = float(c.table + 1);
        EXPECT_FLOAT_EQ(wake.maxSpeedX, 1.0f * scale);
        EXPECT_FLOAT_EQ(wake.maxSpeedY, 2.0f * scale);
        EXPECT_FLOAT_EQ(wake.minSpeedX, 0.5f * scale);
        EXPECT_FLOAT_EQ(wake.minSpeedY, 0.25f * scale);
    }
    runUntil(ship, [&] { return ship.path.empty(); });
    ship.update(1.0f / 60.0f);
    EXPECT_TRUE(wake.paused);
}

class Footsteps : public ::testing::Test {
protected:
    // The configuration is loaded before the sound manager is created from the game. The slots
    // point at the fixture's own voices, whose play counts the test reads.
    Footsteps() {
        dir.write("conf.dat", "sfx=yes\n");
        game.config = new ConfigStore();
        game.config->load(dir.file("conf.dat"));
        game.soundManager = new SoundManager(&game, std::make_unique<testsupport::FakeDevice>());
        for (int i = 0; i < 3; ++i) slots[i].sound = &voices[i];
    }
    // The manager is deleted while the game and the voices still exist, and the pointer is cleared
    // so that the game is not left holding a dangling one.
    ~Footsteps() override {
        delete game.soundManager;
        game.soundManager = nullptr;
    }
    testsupport::TempDir dir;
    Game game;
    testsupport::FakeVoice voices[3] = {{true, 0.2f}, {true, 0.2f}, {true, 0.2f}};
    SoundSlot slots[3];
};

// Winter comes first and uses slot 1 even for a swimmer; if that slot is empty the step is silent
// and does not fall back to another sound. Outside winter, swimming uses slot 2 and walking slot
// 0. Off screen nothing plays.
TEST_F(Footsteps, WinterThenSwimmingThenWalkingPicksTheSound) {
    struct Case {
        uint8_t season;
        bool swimming, onScreen;
        bool winterSlotSet;
        int played; // slot that plays, -1 none
    };
    const Case cases[] = {
        {3, true, true, true, 1},  {3, false, true, false, -1}, {1, true, true, true, 2},
        {0, false, true, true, 0}, {2, false, false, true, -1},
    };
    for (const Case& c : cases) {
        // The voices belong to the fixture and are shared by the cases, so the counts of the
        // previous case have to go.
        for (auto& voice : voices) voice.plays = 0;
        game.season = c.season;
        DynamicMapObject walker;
        walker.game = &game;
        for (int i = 0; i < 3; ++i) walker.sounds[i] = &slots[i];
        if (!c.winterSlotSet) walker.sounds[1] = nullptr;
        walker.swimming = c.swimming;
        walker.onScreen = c.onScreen;
        walker.stepSoundPeriod = 0.25f;
        walker.setPosition(kStart, kStart);
        walker.maxMoves = 5;
        walker.newTurn();
        walker.stepTo(7, 5, 1);
        walker.update(0.0f);
        walker.stepSoundTimer = 0.0f;
        int frames = 0;
        // The limit ends the silent cases. It spans 15 seconds, while 64 pixels at speed 24 take
        // under 3, so silence is checked over the whole walk. The frame of 0.125 s adds up to the
        // period of 0.25 s exactly in binary floating point, which keeps the frame count stable.
        while (frames < 120 && voices[0].plays + voices[1].plays + voices[2].plays == 0) {
            walker.update(0.125f);
            ++frames;
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(voices[i].plays, i == c.played ? 1 : 0) << "season " << int(c.season);
        if (c.played >= 0) EXPECT_EQ(frames, 3); // two frames fill the period, the third plays
    }
}

class WalkerRecord : public ::testing::Test {
protected:
    std::string save(DynamicMapObject& object) {
        return file.write([&](SaveStream& s) { object.serialize(s, SAVE_VERSION); });
    }
    // deserialize expects the tag to be read already. The result also covers the stream's state
    // afterwards, which is how a refused record shows up.
    bool load(DynamicMapObject& object, const std::string& bytes) {
        SaveStream& s = file.open(bytes);
        if (s.readInt32() != SERIALIZE_DYNAMIC_OBJECT) return false;
        object.deserialize(s, SAVE_VERSION);
        return s.good();
    }
    // A walker two waypoints into a five-waypoint path, every saved field set.
    void fill(DynamicMapObject& object) {
        object.id = 31;
        object.setPosition(300.0f, 200.0f);
        // The waypoints run from (10, 20) to (14, 16) with costs 1 to 5, so x, y and cost can be
        // told apart in the bytes. The first stepTo also sets the step target, so the fixed values
        // below must come after the loop.
        for (int i = 0; i < 5; ++i) object.stepTo(10 + i, 20 - i, uint8_t(i + 1));
        object.pathIndex = 2;
        object.stepTargetX = 123;
        object.stepTargetY = 456;
        object.stepSoundTimer = 0.25f;
        object.stepSoundPeriod = 0.5f;
        object.arrivalAction = 9;
        object.arrivalTargetId = 11;
        object.facing = FACING_DOWN_RIGHT;
        object.movesLeft = 6;
        object.maxMoves = 8;
        object.swimming = 1;
    }
    RecordFile file;
};

// The path has a fixed size of 32 slots however many are used: x values from 4, y values from 4 +
// 32 * 4 = 132, one-byte costs from 132 + 128 = 260 and the index from 260 + 32 = 292. Nothing
// pads the single swimming byte at 340, so the nested tag starts at the odd offset 341.
TEST_F(WalkerRecord, EveryFieldLiesAtItsOffset) {
    DynamicMapObject object;
    fill(object);
    const std::string bytes = save(object);
    constexpr size_t t = 4; // the tag
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_DYNAMIC_OBJECT);
    EXPECT_EQ(valueAt<uint16_t>(bytes, t + 0), 5);
    EXPECT_EQ(valueAt<uint16_t>(bytes, t + 2), 0);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 4), 10);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 4 + 4 * 4), 14);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 4 + 4 * 5), 0); // unused slots are zero
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 132), 20);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 132 + 4 * 4), 16);
    EXPECT_EQ(valueAt<uint8_t>(bytes, t + 260), 1);
    EXPECT_EQ(valueAt<uint8_t>(bytes, t + 264), 5);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 292), 2);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 296), 123);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 300), 456);
    EXPECT_EQ(valueAt<float>(bytes, t + 304), 0.25f);
    EXPECT_EQ(valueAt<float>(bytes, t + 308), 0.5f);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 312), 0);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 316), 0);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 320), 9);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 324), 11);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 328), FACING_DOWN_RIGHT);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 332), 6);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 336), 8);
    EXPECT_EQ(valueAt<uint8_t>(bytes, t + 340), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 341), SERIALIZE_MAP_OBJECT);
    EXPECT_EQ(valueAt<int32_t>(bytes, t + 341 + 7), 31); // the map object's id
    // The map-object part holds no yields or media: its fixed bytes, the attack timer and the layer.
    EXPECT_EQ(bytes.size(), t + DynamicMapObject::kRecordSize + MapObject::kFixedRecordSize + 5);
}

TEST_F(WalkerRecord, ReadsBackThePathAndFieldsAndKeepsTheUnsavedOnes) {
    DynamicMapObject object;
    fill(object);
    object.destinationFlag = new MapObject(nullptr, OBJECT_DESTINATION_FLAG);
    object.layer = LAYER_CAVE;
    const std::string bytes = save(object);

    DynamicMapObject loaded;
    // The flag is made before loading so that there is one to receive the layer read from the
    // record.
    loaded.destinationFlag = new MapObject(nullptr, OBJECT_DESTINATION_FLAG);
    ASSERT_TRUE(load(loaded, bytes));
    EXPECT_EQ(loaded.path, object.path);
    EXPECT_EQ(loaded.stepCosts, object.stepCosts);
    EXPECT_EQ(loaded.pathIndex, 2);
    EXPECT_EQ(loaded.stepTargetX, 123);
    EXPECT_EQ(loaded.stepTargetY, 456);
    EXPECT_EQ(loaded.stepSoundTimer, 0.25f);
    EXPECT_EQ(loaded.stepSoundPeriod, 0.5f);
    EXPECT_EQ(loaded.arrivalAction, 9);
    EXPECT_EQ(loaded.arrivalTargetId, 11);
    EXPECT_EQ(loaded.facing, FACING_DOWN_RIGHT);
    EXPECT_EQ(loaded.movesLeft, 6);
    EXPECT_EQ(loaded.maxMoves, 8);
    EXPECT_EQ(loaded.swimming, 1);
    EXPECT_EQ(loaded.id, 31);
    EXPECT_EQ(loaded.x, 300.0f);
    // The layer came with the map-object part, and the flag took it.
    EXPECT_EQ(loaded.destinationFlag->layer, LAYER_CAVE);
    // These three keep the values of a new object. In particular the loaded walker has its path
    // and target but is not yet in a step.
    EXPECT_EQ(loaded.speed, 24);
    EXPECT_EQ(loaded.speedFactor, 1.0f);
    EXPECT_EQ(loaded.stepping, 0);
}

// The record has room for 32 waypoints, so the other 8 are dropped and the stored count is cut to
// match. The last one kept is index 31, which is (31, 62) with cost 31.
TEST_F(WalkerRecord, ALongPathSavesItsFirst32Waypoints) {
    DynamicMapObject object;
    for (int i = 0; i < 40; ++i) object.stepTo(i, 2 * i, uint8_t(i));
    const std::string bytes = save(object);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 4), 32);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4 + 4 + 4 * 31), 31);

    DynamicMapObject loaded;
    ASSERT_TRUE(load(loaded, bytes));
    ASSERT_EQ(loaded.path.size(), 32u);
    EXPECT_EQ(loaded.path.back(), sf::Vector2i(31, 62));
    EXPECT_EQ(loaded.stepCosts.back(), 31);
}

// A count above 32 or a facing outside -1 to 7 makes the record unreadable and prints a line. An
// index past the path is milder: the path is dropped, but the rest of the record still reads. An
// index of 5 on five waypoints is allowed, since it means the end.
TEST_F(WalkerRecord, BadValuesEndTheReadWithOneLineAndLeaveNoPath) {
    DynamicMapObject object;
    fill(object);
    const std::string good = save(object);
    struct Case {
        const char* what;
        std::string bytes;
        bool readable;
        size_t pathLength;
        long lines; // diagnostic lines printed
    };
    // The short record stops at byte 200, among the y values, and fails without a line of its own.
    const Case cases[] = {
        {"33 waypoints", withValueAt<uint16_t>(good, 4, 33), false, 0, 1},
        {"facing 8", withValueAt<int32_t>(good, 4 + 328, 8), false, 0, 1},
        {"facing -2", withValueAt<int32_t>(good, 4 + 328, -2), false, 0, 1},
        {"a dead member's facing", withValueAt<int32_t>(good, 4 + 328, -1), true, 5, 0},
        {"index past the path", withValueAt<int32_t>(good, 4 + 292, 6), true, 0, 0},
        {"index at the end", withValueAt<int32_t>(good, 4 + 292, 5), true, 5, 0},
        {"cut short", good.substr(0, 200), false, 0, 0},
    };
    for (const Case& c : cases) {
        DynamicMapObject loaded;
        testing::internal::CaptureStdout();
        const bool readable = load(loaded, c.bytes);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(readable, c.readable) << c.what;
        EXPECT_EQ(loaded.path.size(), c.pathLength) << c.what;
        // These hold for refused records too: the two lists stay the same length, the facing stays
        // in range and the index does not pass the end of the path, so a failed load leaves an
        // object that is still consistent.
        EXPECT_EQ(loaded.path.size(), loaded.stepCosts.size()) << c.what;
        EXPECT_GE(loaded.facing, FACING_NONE) << c.what;
        EXPECT_LE(loaded.facing, FACING_DOWN_LEFT) << c.what;
        EXPECT_LE(loaded.pathIndex, int32_t(loaded.path.size())) << c.what;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.lines) << c.what << ": " << out;
    }
}

} // namespace
