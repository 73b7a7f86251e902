// A wild animal's own state: what each species starts with, its death, its chase timer, its
// attack cool-down, how it is drawn and its save record.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <string>
#include <utility>
#include <vector>

#include "RecordFile.h"
#include "WhiteSprite.h"
#include "app/Game.h"
#include "core/media/SpriteBatch.h"
#include "exploration/Logic.h"
#include "map/objects/Animal.h"

using namespace game;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// Offsets of the animal's record, its tag first.
constexpr size_t kAnimalSpeciesAt = 4;
// The visited grid takes 32 * 32 = 1024 bytes, one per cell, so the next field starts at 5 + 1024
// = 1029.
constexpr size_t kAnimalVisitedAt = 5;
constexpr size_t kAnimalFrameWidthAt = 1029;
constexpr size_t kAnimalFrameHeightAt = 1030;
// Health and chase time are four-byte floats: 1031 + 4 = 1035, and 1035 + 4 = 1039 for the flags.
// These offsets are fixed by the format, so a changed field size moves everything after it.
constexpr size_t kAnimalHealthAt = 1031;
constexpr size_t kAnimalChaseAt = 1035;
constexpr size_t kAnimalFlagsAt = 1039;
// Three bytes follow the single flag byte, which puts the nested moving-object record at 1043.
// That record begins with a tag of its own.
constexpr size_t kAnimalReservedAt = 1040;
constexpr size_t kAnimalMovingAt = 1043;

// Both species go through the same checks, so the table holds just what differs between them:
// frame size, health, the two amounts and the kind of fur.
TEST(AnimalSpecies, BearsAndWolvesStartWithTheirFrameHealthAndLockedYields) {
    struct Case {
        uint8_t species;
        int32_t frameWidth, frameHeight;
        float health, meat, fur;
        uint16_t furKind;
    };
    const Case cases[] = {{ANIMAL_BEAR, 24, 24, 40.0f, 40.0f, 15.0f, 0}, {ANIMAL_WOLF, 24, 10, 25.0f, 15.0f, 4.0f, 1}};
    for (const Case& c : cases) {
        const Animal animal(c.species);
        SCOPED_TRACE(int(c.species));
        EXPECT_EQ(animal.kind, OBJECT_ANIMAL);
        EXPECT_EQ(animal.frameWidth, c.frameWidth);
        EXPECT_EQ(animal.frameHeight, c.frameHeight);
        EXPECT_EQ(animal.health, c.health);
        // The fields after the amount are zero, the availability among them. The yield exists from
        // birth but cannot be taken until checkDeath opens it.
        EXPECT_EQ(animal.yields[0], (ResourceYield{37, c.meat, 0, 0, 0}));
        EXPECT_EQ(animal.yields[1], (ResourceYield{38, c.fur, c.furKind, 0, 0}));
        // The slots beyond meat and fur must equal a default yield, so a species cannot leave
        // stray data in them.
        for (int slot = 2; slot < MapObject::kMaxYields; ++slot) EXPECT_EQ(animal.yields[slot], ResourceYield{});
        EXPECT_EQ(animal.facing, FACING_DOWN);
        EXPECT_EQ(animal.movesLeft, -1);
        EXPECT_EQ(animal.stepSoundTimer, 1.0f);
        EXPECT_EQ(animal.stepSoundPeriod, 0.38f);
        EXPECT_EQ(animal.drawOffsetY, 0);
        EXPECT_EQ(animal.drawList, 1);
        EXPECT_EQ(animal.chaseTimer, 0.0f);
        EXPECT_EQ(animal.stateFlags, 0);
    }
}

// These species are held to looser limits than the bear and the wolf: positive sizes, health and
// meat, with no exact figures. A change in balance does not break the test, but a species left at
// zero does.
TEST(AnimalSpecies, OtherSpeciesCanLiveDieAndBeButchered) {
    for (uint8_t species : {ANIMAL_RABBIT, ANIMAL_SNAKE, ANIMAL_DEER}) {
        Animal animal(species);
        SCOPED_TRACE(int(species));
        EXPECT_GT(animal.frameWidth, 0);
        EXPECT_GT(animal.frameHeight, 0);
        EXPECT_GT(animal.health, 0.0f);
        EXPECT_EQ(animal.yields[0].itemType, Animal::kMeatItem);
        EXPECT_GT(float(animal.yields[0].amount), 0.0f); // copied out: the record is packed
        // Setting the health does not kill by itself; the animal dies when checkDeath next looks
        // at it.
        animal.health = 0.0f;
        animal.checkDeath();
        EXPECT_TRUE(animal.isDead());
        EXPECT_EQ(animal.yields[0].available, 1);
        // Death opens just the slots that hold something. These species carry no fur, so slot 1
        // must stay closed.
        EXPECT_EQ(animal.yields[1].available, 0) << "no fur slot to open";
    }
}

// --- Death and the chase timer.

TEST(AnimalDeath, OnlyWithoutHealthAndOnlyOnce) {
    // Exactly zero counts as dead, and so does damage that overshoots below zero.
    for (float health : {0.0f, -12.0f}) {
        Animal wolf(ANIMAL_WOLF);
        wolf.facing = FACING_LEFT;
        // Two waypoints are queued first, because an empty path would make the check that death
        // clears it meaningless.
        wolf.stepTo(3, 4, 1);
        wolf.stepTo(3, 5, 1);
        wolf.health = health;
        wolf.checkDeath();
        EXPECT_TRUE(wolf.isDead()) << health;
        EXPECT_EQ(wolf.facing, FACING_NONE);
        EXPECT_TRUE(wolf.path.empty()) << "a body walks no further";
        EXPECT_EQ(wolf.yields[0].available, 1);
        EXPECT_EQ(wolf.yields[1].available, 1);

        // Once dead, checking again changes nothing.
        wolf.facing = FACING_UP;
        // Each of these fields gets a value that a second death would overwrite: the facing would
        // return to FACING_NONE, the yield to 1, and the new waypoint would be dropped.
        wolf.yields[0].available = 0;
        wolf.stepTo(7, 7, 1);
        wolf.checkDeath();
        EXPECT_EQ(wolf.facing, FACING_UP);
        EXPECT_EQ(wolf.yields[0].available, 0);
        EXPECT_EQ(wolf.path.size(), 1u);
    }

    Animal bear(ANIMAL_BEAR);
    // Half a point is enough to live, so the health must be compared as a fraction and not cut to
    // a whole number first. The facing, the path and the locked yield all stay as they were.
    bear.health = 0.5f;
    bear.stepTo(3, 4, 1);
    bear.checkDeath();
    EXPECT_FALSE(bear.isDead());
    EXPECT_EQ(bear.facing, FACING_DOWN);
    EXPECT_EQ(bear.path.size(), 1u);
    EXPECT_EQ(bear.yields[0].available, 0);
}

// Time beyond the end is dropped: 3 - 5 gives 0 and not -2, and a timer already at 0 stays there.
// The values are exact in binary, so plain equality is enough.
TEST(AnimalChase, TheTimerRunsDownToZeroAndNoFurther) {
    const struct {
        float timer, seconds, left;
    } cases[] = {{3.0f, 5.0f, 0.0f}, {10.0f, 4.0f, 6.0f}, {2.5f, 2.5f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        Animal bear(ANIMAL_BEAR);
        bear.setChaseTime(c.timer);
        bear.reduceChaseTime(c.seconds);
        EXPECT_EQ(bear.chaseTimer, c.left) << c.timer << " - " << c.seconds;
    }
}

// --- The attack cool-down.

class EngageRecorder : public Logic {
public:
    using Logic::Logic;
    // Records the pair instead of passing it to the base class, so no fight starts and the test
    // sees exactly what the animal asked for.
    void engageTarget(MapObject* attacker, MapObject* target) override { engaged.emplace_back(attacker, target); }
    std::vector<std::pair<MapObject*, MapObject*>> engaged;
};

// The engagement belongs to the moment the timer crosses to zero. A timer that starts at 0 is idle
// and must not fire, although 0 - 0.2 is below zero too. Firing also raises movesLeft from -1 to
// 1.
TEST(AnimalAttack, WhenTheCoolDownRunsOutTheAnimalEngagesItsNearestAttacker) {
    const struct {
        float timer, dt;
        bool engages;
        float timerAfter;
        int32_t movesAfter;
    } cases[] = {
        {0.0f, 0.2f, false, 0.0f, -1}, // no cool-down running
        {0.1f, 0.2f, true, 0.0f, 1},   // runs out past zero
        {0.2f, 0.2f, true, 0.0f, 1},   // runs out exactly
        {0.5f, 0.2f, false, 0.3f, -1}, // still running
    };
    for (const auto& c : cases) {
        Game game;
        auto* logic = new EngageRecorder(&game);
        game.logic = logic;
        Animal wolf(ANIMAL_WOLF);
        // updateAttack reaches the recorder through the game pointer, so it must be set before the
        // call.
        wolf.game = &game;
        wolf.attackTimer = c.timer;
        wolf.updateAttack(c.dt);
        SCOPED_TRACE(c.timer);
        // 0.5 - 0.2 in floats is not exactly 0.3, so the comparison needs a small tolerance.
        EXPECT_NEAR(wolf.attackTimer, c.timerAfter, 1e-6);
        EXPECT_EQ(wolf.movesLeft, c.movesAfter);
        if (c.engages) {
            // The wolf passes itself as the attacker and a null target, so it does not name an
            // opponent itself.
            EXPECT_EQ(logic->engaged, (std::vector<std::pair<MapObject*, MapObject*>>{{&wolf, nullptr}}));
        } else {
            EXPECT_TRUE(logic->engaged.empty());
        }
    }
}

// --- Drawing: a bear sheet of eight 24-pixel frames, a second row for the body.

class AnimalDrawing : public ::testing::Test {
protected:
    // The sheet is 192 pixels wide, which is eight columns of 24.
    AnimalDrawing() : sheet(192) {
        // The bear only borrows the record. sheet is declared before bear, so it is destroyed
        // after it and the pointer stays valid.
        bear.sprites[0] = &sheet.record;
        canvas.create(96, 96);
    }

    testsupport::WhiteSprite sheet;
    Animal bear{ANIMAL_BEAR};
    sf::RenderTexture canvas;
};

TEST_F(AnimalDrawing, TheFacingPicksTheColumnAndABodyLiesHalfAFrameLower) {
    // The column is the frame's x divided by 24: down is 0, left is 3 and down-left is 7. A body
    // takes the second row at column 0, even though its facing is FACING_NONE, which picks nothing
    // for a living animal.
    const struct {
        int32_t facing;
        bool dead;
        sf::IntRect frame;
        float y;
    } cases[] = {
        {FACING_DOWN, false, {0, 0, 24, 24}, 124.0f},
        {FACING_LEFT, false, {72, 0, 24, 24}, 124.0f},
        {FACING_DOWN_LEFT, false, {168, 0, 24, 24}, 124.0f},
        {FACING_NONE, true, {0, 24, 24, 24}, 136.0f},
        // A facing outside the sheet leaves the rectangle as it was.
        {FACING_NONE, false, {48, 24, 24, 24}, 124.0f},
    };
    bear.x = 100.0f;
    bear.y = 60.0f;
    bear.drawOffsetY = -3;
    for (const auto& c : cases) {
        // This rectangle is column 2 of the second row, which no facing or body in the other cases
        // yields. It works as a marker: if it is still there after the draw, the rectangle was
        // left alone.
        sheet.sprite.setTextureRect({48, 24, 24, 24});
        bear.facing = c.facing;
        // The flag is set directly because checkDeath would also change the facing, which each
        // case sets for itself.
        bear.stateFlags = c.dead ? ANIMAL_DEAD : 0;
        bear.draw(canvas, 2.0f, 10, 0);
        SCOPED_TRACE(c.facing);
        EXPECT_EQ(sheet.sprite.getTextureRect(), c.frame);
        // The origin is the bottom centre of the frame, so the position set below is where the
        // feet stand. Across, that is 2 * 100 - 10 = 190.
        EXPECT_EQ(sheet.sprite.getOrigin(), sf::Vector2f(12.0f, 24.0f));
        // 2 * 60 - 3 + 7, and half of 24 more for a body.
        EXPECT_EQ(sheet.sprite.getPosition(), sf::Vector2f(190.0f, c.y));

        // The batch shows the same frame at the same place.
        sheet.sprite.setTextureRect({48, 24, 24, 24});
        // Position and rectangle are disturbed again, so that values left over from the direct
        // draw cannot pass for the work of addToBatch.
        sheet.sprite.setPosition(0.0f, 0.0f);
        {
            // The batch ends with this scope, and the sprite is inspected afterwards, so the
            // checks hold for its state once the batch is finished.
            SpriteBatch batch(canvas, nullptr, nullptr);
            EXPECT_TRUE(bear.addToBatch(batch, 2.0f, 10, 0));
        }
        EXPECT_EQ(sheet.sprite.getTextureRect(), c.frame);
        EXPECT_EQ(sheet.sprite.getPosition(), sf::Vector2f(190.0f, c.y));
    }
}

TEST_F(AnimalDrawing, TheFeetStandSevenPixelsBelowThePointAndASpeciesWithoutSheetShowsNothing) {
    // display() must come before the read, since a render texture's contents are only up to date
    // after it.
    auto lit = [&](int px, int py) {
        canvas.display();
        return canvas.getTexture().copyToImage().getPixel(unsigned(px), unsigned(py)) == sf::Color::White;
    };
    canvas.clear(sf::Color::Black);
    bear.x = 48.0f;
    bear.y = 40.0f;
    bear.draw(canvas, 1.0f, 0, 0);
    // The feet are at 40 + 7 = 47 and the frame is 24 high, so it fills rows 23 to 46. Across it
    // is centred on 48 and starts at 36. The four samples sit on both sides of these limits.
    EXPECT_TRUE(lit(48, 46));
    EXPECT_FALSE(lit(48, 47));
    EXPECT_TRUE(lit(36, 23));
    EXPECT_FALSE(lit(48, 22));

    canvas.clear(sf::Color::Black);
    Animal deer(ANIMAL_DEER);
    deer.x = 48.0f;
    deer.y = 40.0f;
    deer.draw(canvas, 1.0f, 0, 0);
    {
        SpriteBatch batch(canvas, nullptr, nullptr);
        // The call returns true even though the deer has no sprite, so a caller cannot read the
        // result as proof that something was drawn.
        EXPECT_TRUE(deer.addToBatch(batch, 1.0f, 0, 0));
    }
    canvas.display();
    const sf::Image pixels = canvas.getTexture().copyToImage();
    // Every pixel is read because a stray sprite could land anywhere. The assertion ends the test
    // at the first lit one, which keeps the output short.
    for (unsigned py = 0; py < 96; ++py)
        for (unsigned px = 0; px < 96; ++px) ASSERT_EQ(pixels.getPixel(px, py), sf::Color::Black) << px << "," << py;
}

// --- The save record.

TEST(AnimalRecord, AWolfIsWrittenFieldByFieldThenAsAMovingObject) {
    Animal wolf(ANIMAL_WOLF);
    // The first, an inner and the last cell are marked. The inner one is off the diagonal so that
    // rows and columns can be told apart: [3][17] lands at 3 * 32 + 17 = 113, while a transposed
    // grid would put it at 547.
    wolf.visited[0][0] = 1;
    wolf.visited[3][17] = 1;
    wolf.visited[31][31] = 1;
    wolf.health = 12.5f;
    wolf.setChaseTime(61.0f);
    // Only the flag is set, since checkDeath would clear the path, and the waypoint queued below
    // has to reach the record.
    wolf.stateFlags = ANIMAL_DEAD;
    wolf.setPosition(300.0f, 140.0f);
    wolf.stepTo(9, 4, 1);

    RecordFile records;
    const std::string bytes = records.save(wolf);
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_OBJECT_ANIMAL);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kAnimalSpeciesAt), ANIMAL_WOLF);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kAnimalVisitedAt), 1);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kAnimalVisitedAt + 3 * 32 + 17), 1) << "row by row";
    EXPECT_EQ(valueAt<uint8_t>(bytes, kAnimalVisitedAt + 17 * 32 + 3), 0);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kAnimalVisitedAt + 1023), 1);
    // The frame size takes one byte per side in the record.
    EXPECT_EQ(valueAt<uint8_t>(bytes, kAnimalFrameWidthAt), 24);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kAnimalFrameHeightAt), 10);
    EXPECT_EQ(valueAt<float>(bytes, kAnimalHealthAt), 12.5f);
    EXPECT_EQ(valueAt<float>(bytes, kAnimalChaseAt), 61.0f);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kAnimalFlagsAt), ANIMAL_DEAD);
    EXPECT_EQ(bytes.substr(kAnimalReservedAt, 3), std::string(3, '\0'));
    EXPECT_EQ(valueAt<int32_t>(bytes, kAnimalMovingAt), SERIALIZE_DYNAMIC_OBJECT);
    EXPECT_EQ(valueAt<uint16_t>(bytes, kAnimalMovingAt + 4), 1) << "one waypoint";

    // Read into a bear: everything comes from the record.
    Animal copy(ANIMAL_BEAR);
    ASSERT_TRUE(records.load(copy, SERIALIZE_OBJECT_ANIMAL, bytes));
    EXPECT_EQ(copy.species, ANIMAL_WOLF);
    EXPECT_EQ(copy.frameWidth, 24);
    EXPECT_EQ(copy.frameHeight, 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.visited), sizeof copy.visited),
              std::string(reinterpret_cast<const char*>(wolf.visited), sizeof wolf.visited));
    EXPECT_EQ(copy.health, 12.5f);
    EXPECT_EQ(copy.chaseTimer, 61.0f);
    EXPECT_TRUE(copy.isDead());
    EXPECT_EQ(copy.x, 300.0f);
    EXPECT_EQ(copy.y, 140.0f);
    ASSERT_EQ(copy.path.size(), 1u);
    EXPECT_EQ(copy.path[0], sf::Vector2i(9, 4));
    // The fur amount and kind depend on the species (4 and 1 for a wolf, 15 and 0 for a bear), so
    // this shows that the yields follow the species that was read.
    EXPECT_EQ(copy.yields[1], wolf.yields[1]);

    // Written again, the copy gives the same bytes.
    EXPECT_EQ(records.save(copy), bytes);
}

TEST(AnimalRecord, ASpeciesOutsideTheTableEndsTheReadWithOneLine) {
    Animal wolf(ANIMAL_WOLF);
    RecordFile records;
    // The record is complete except for this one byte, so the refusal can only come from the
    // species.
    const std::string bytes = withValueAt<uint8_t>(records.save(wolf), kAnimalSpeciesAt, 9);
    Animal copy(ANIMAL_DEER);
    // Capturing has to start before the load and is ended by the call that fetches the text. The
    // exact comparison also rules out a second line.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(records.load(copy, SERIALIZE_OBJECT_ANIMAL, bytes));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(Animal) record names species 9, out of range\n");
    EXPECT_EQ(copy.species, ANIMAL_DEER) << "the animal keeps its own species";
    // The wolf's record holds a height of 10. Still finding 24 shows that the read did not go on
    // to the frame size.
    EXPECT_EQ(copy.frameHeight, 24);
}

} // namespace
