/*
 * Checks how a party character ends an action, is drawn, advances its swim phase and ripple, and
 * survives a save and reload. The drawing tests read the origin, position and texture rectangle
 * that draw leaves on a sprite instead of comparing pixels. The update tests pass chosen time
 * steps by hand, with a recorder where the end of a path matters. The record test checks raw bytes
 * at fixed offsets and then loads the same bytes into a fresh character, so writing and reading
 * are held to one layout.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cmath>

#include "PathRecorder.h"
#include "RecordFile.h"
#include "WhiteSprite.h"
#include "core/Helpers.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteManager.h"
#include "map/party/Character.h"

using namespace game;
using testsupport::PathRecorder;
using testsupport::RecordedCharacter;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// Resting is set first because a fresh character is already idle, which would hide a missing
// reset. The old state has to be copied before the reset, or the previous state would read idle as
// well.
TEST(CharacterAction, EndingAnActionKeepsTheStateItHadAsThePreviousOne) {
    Character character;
    EXPECT_EQ(character.action.actionState, ACTION_IDLE);
    character.action.actionState = ACTION_RESTING;
    character.endAction();
    EXPECT_EQ(character.action.actionState, ACTION_IDLE);
    EXPECT_EQ(character.action.previousActionState, ACTION_RESTING);
}

// A sprite sheet of ten 16-pixel frames in a row, as characters are drawn from.
class CharacterDrawing : public ::testing::Test {
protected:
    CharacterDrawing() : sheet(160), ripple(48) {
        sheet.sprite.setTextureRect({0, 0, 160, 16});
        character.sprites[0] = &sheet.record;
        canvas.create(64, 64);
    }
    ~CharacterDrawing() override { setScaleFactor(previousScale); }

    testsupport::WhiteSprite sheet;
    testsupport::WhiteSprite ripple;
    Character character;
    sf::RenderTexture canvas;
    // Read while the fixture is built, before a test body can change the scale. The scale lives
    // outside the fixture, so without the restore it would carry over into later tests.
    int previousScale = scaleFactor();
};

// The facing picks a frame in steps of 16 pixels: up-left is frame 5, so its left edge is 80.
// Swimming overrides the facing with frame 8, at 128, even when there is no facing. A value
// outside the eight directions, such as 9, selects the whole sheet.
TEST_F(CharacterDrawing, TheFrameFollowsTheFacingAndSwimmingShowsItsOwnPose) {
    struct Case {
        int32_t facing;
        bool swimming;
        sf::IntRect frame;
    };
    const Case cases[] = {
        {FACING_DOWN, false, {0, 0, 16, 16}},     {FACING_UP_LEFT, false, {80, 0, 16, 16}},
        {FACING_DOWN_LEFT, false, {112, 0, 16, 16}}, {FACING_RIGHT, true, {128, 0, 16, 16}},
        {FACING_NONE, true, {128, 0, 16, 16}},
        // A dead member's sprite is shown whole, never a frame left over from another member.
        {FACING_NONE, false, {0, 0, 160, 160}},   {9, false, {0, 0, 160, 160}},
    };
    for (const Case& c : cases) {
        // Leaves another frame selected beforehand, so a draw that forgot to set the rectangle
        // would fail the rows that expect the whole sheet.
        sheet.sprite.setTextureRect({16, 0, 16, 16});
        character.facing = c.facing;
        character.swimming = c.swimming;
        character.draw(canvas, 1.0f, 0, 0);
        EXPECT_EQ(sheet.sprite.getTextureRect(), c.frame) << "facing " << c.facing << " swimming " << c.swimming;
    }
}

// The position is multiplied by the zoom, then the view offset is taken off and the draw offset
// added unscaled: 100 * 2 - 10 = 190 and 50 * 2 - 20 - 3 = 77. The origin (8, 16) is the bottom
// middle of a 16-pixel frame.
TEST_F(CharacterDrawing, TheBottomMiddleStandsOnThePointAndBobsWhileSwimming) {
    setScaleFactor(2);
    character.x = 100.0f;
    character.y = 50.0f;
    character.drawOffsetY = -3;
    character.draw(canvas, 2.0f, 10, 20);
    EXPECT_EQ(sheet.sprite.getOrigin(), sf::Vector2f(8.0f, 16.0f));
    EXPECT_EQ(sheet.sprite.getPosition(), sf::Vector2f(190.0f, 77.0f));

    character.animations[0] = new AnimatingSprite(&ripple.record, 16, 16, 3, 0.34f, true);
    character.swimming = 1;
    // At phase 90 the bob adds about 1.41 sideways and 1 downwards, giving roughly (191.41, 78).
    // The ripple takes the same bob, 16 pixels further left and up, so it stays with the swimmer.
    character.swimPhase = 90.0f;
    character.draw(canvas, 2.0f, 10, 20);
    // Half the UI scale up and down over one turn of the phase, sideways at one and a half.
    const float bobX = 190.0f + 2.0f * std::sin(135.0f * 3.14159265f / 180.0f);
    const float bobY = 77.0f + 2.0f * 0.5f;
    EXPECT_NEAR(sheet.sprite.getPosition().x, bobX, 1e-3);
    EXPECT_NEAR(sheet.sprite.getPosition().y, bobY, 1e-3);
    EXPECT_NEAR(ripple.sprite.getPosition().x, bobX - 16.0f, 1e-3);
    EXPECT_NEAR(ripple.sprite.getPosition().y, bobY - 16.0f, 1e-3);
}

// The phase grows by 120 degrees a second: 300 + 0.75 * 120 = 390 wraps to 30. Exactly 360 is
// kept, since the wrap applies only beyond it.
TEST(CharacterUpdate, TheSwimPhaseAdvancesOnlyInWaterAndWrapsPast360) {
    struct Case {
        bool swimming;
        float phase, dt, expected;
    };
    const Case cases[] = {
        {true, 0.0f, 0.5f, 60.0f}, {true, 300.0f, 0.75f, 30.0f}, {true, 240.0f, 1.0f, 360.0f},
        {false, 100.0f, 2.0f, 100.0f},
    };
    for (const Case& c : cases) {
        Character character;
        character.swimming = c.swimming;
        character.swimPhase = c.phase;
        character.update(c.dt);
        EXPECT_FLOAT_EQ(character.swimPhase, c.expected) << c.phase << " + " << c.dt;
    }
}

TEST(CharacterUpdate, FollowsItsPathAndAnimatesTheRippleEvenInCombat) {
    testsupport::WhiteSprite ripple(48);
    PathRecorder recorder;
    RecordedCharacter character(recorder);
    character.animations[0] = new AnimatingSprite(&ripple.record, 16, 16, 3, 0.34f, true);
    character.setPosition(16.0f, 16.0f);
    character.maxMoves = 2;
    character.newTurn();
    character.stepTo(1, 0, 1);
    ASSERT_TRUE(testsupport::runUntil(character, [&] { return !recorder.log.empty() && recorder.log.back() == "pathEnded 0 0"; }));

    // This flag stops walking, but the ripple's timer must still run. With the timer cleared, 0.35
    // s is just over one 0.34 s frame whatever the walk left behind, and the modulo covers a walk
    // that ended on the last frame.
    character.stateWords[stateword::kCombat] = COMBAT_ACTED;
    character.animations[0]->timer = 0.0f;
    const int frame = character.animations[0]->currentFrame;
    character.update(0.35f);
    EXPECT_EQ(character.animations[0]->currentFrame, (frame + 1) % 3);
}

TEST(CharacterRipple, ComesFromTheEffectsGroupAsThreeLoopingFrames) {
    SpriteManager manager(nullptr);
    Character character;
    testing::internal::CaptureStdout();
    character.createSwimRipple(manager); // nothing to make it from yet
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(character.animations[0], nullptr);

    sf::Image image;
    image.create(8, 8, sf::Color::White);
    // Fills the group with smaller images so that the next sprite added lands exactly at
    // kRippleEntry, the index createSwimRipple looks up.
    for (int i = 0; i < Character::kRippleEntry; ++i) manager.addSprite(image, Character::kRippleGroup);
    image.create(48, 16, sf::Color::White);
    SpriteRecord* ripple = manager.addSprite(image, Character::kRippleGroup);
    ASSERT_EQ(manager.getSprite(Character::kRippleEntry, Character::kRippleGroup), ripple);

    character.createSwimRipple(manager);
    AnimatingSprite* animation = character.animations[0];
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->sprite, ripple);
    EXPECT_EQ(animation->frameCount, 3);
    EXPECT_EQ(animation->frameWidth, 16);
    EXPECT_EQ(animation->frameHeight, 16);
    EXPECT_FLOAT_EQ(animation->frameTime, 0.34f);
    EXPECT_TRUE(animation->loop);
}

class CharacterRecord : public ::testing::Test {
protected:
    std::string save(Character& character) {
        return file.write([&](SaveStream& s) { character.serialize(s, SAVE_VERSION); });
    }
    // The tag is consumed here because deserialize starts just after it. A wrong outer tag and a
    // stream left bad by deserialize both give false.
    bool load(Character& character, const std::string& bytes) {
        SaveStream& s = file.open(bytes);
        if (s.readInt32() != SERIALIZE_OBJECT_CHARACTER) return false;
        character.deserialize(s, SAVE_VERSION);
        return s.good();
    }
    RecordFile file;
};

// After the 4-byte tag the action block takes 56 bytes: six 32-bit integers from offset 4 and four
// doubles from 28, ending at 60. The moving object's tag follows there, then its waypoint count,
// which is 1 for the single stepTo.
TEST_F(CharacterRecord, TheActionBlockComesFirstThenTheMovingObject) {
    Character character;
    character.action = CharacterAction{ACTION_COOKING, ACTION_RESTING, 77, 41, 5, 6, 1.5, 2.25, -3.0, 4.125};
    character.stepTo(3, 4, 2);
    character.facing = FACING_UP;
    character.id = 12;
    const std::string bytes = save(character);

    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_OBJECT_CHARACTER);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), ACTION_COOKING);
    EXPECT_EQ(valueAt<int32_t>(bytes, 8), ACTION_RESTING);
    EXPECT_EQ(valueAt<int32_t>(bytes, 12), 77);
    EXPECT_EQ(valueAt<int32_t>(bytes, 16), 41);
    EXPECT_EQ(valueAt<int32_t>(bytes, 20), 5);
    EXPECT_EQ(valueAt<int32_t>(bytes, 24), 6);
    EXPECT_EQ(valueAt<double>(bytes, 28), 1.5);
    EXPECT_EQ(valueAt<double>(bytes, 36), 2.25);
    EXPECT_EQ(valueAt<double>(bytes, 44), -3.0);
    EXPECT_EQ(valueAt<double>(bytes, 52), 4.125);
    EXPECT_EQ(valueAt<int32_t>(bytes, 60), SERIALIZE_DYNAMIC_OBJECT);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 64), 1);
    EXPECT_EQ(bytes.size(), size_t(4 + 56 + 4 + DynamicMapObject::kRecordSize + MapObject::kFixedRecordSize + 5));

    Character loaded;
    ASSERT_TRUE(load(loaded, bytes));
    EXPECT_EQ(loaded.action.actionState, ACTION_COOKING);
    const double value4 = loaded.action.actionValue4; // a packed field: copied, never bound by reference
    EXPECT_EQ(value4, 4.125);
    EXPECT_EQ(loaded.path, (std::vector<sf::Vector2i>{{3, 4}}));
    EXPECT_EQ(loaded.facing, FACING_UP);
    EXPECT_EQ(loaded.id, 12);

    // Without the moving object's tag the record cannot be read on: it is refused, in one line.
    Character blockOnly;
    testing::internal::CaptureStdout();
    // The outer tag is left intact, so load passes its own check and the refusal has to come from
    // deserialize, which leaves the stream bad.
    EXPECT_FALSE(load(blockOnly, withValueAt<int32_t>(bytes, 60, SERIALIZE_MAP_OBJECT)));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "(Character) expected a 0x10005 record, got 0x10001\n");
}

} // namespace
