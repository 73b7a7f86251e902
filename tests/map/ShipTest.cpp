// A ship's record and crew, its graphics set-up, waves and flags, how each facing is drawn
// in open water and frozen in, and the wake it holds in the particle system.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "LoadedSpritesGame.h"
#include "RecordFile.h"
#include "core/Helpers.h"
#include "core/media/AnimatingSprite.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"
#include "map/view/ParticleSystem.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"

using namespace game;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// Offsets in a written ship record, its tag included.
constexpr size_t kCrewAt = 4 + 4 + 4 + 4 + 76;
// The crew block is a 4-byte count and 32 slots of 4 bytes, 4 + 128 = 132. It starts at 92: tag,
// vessel type, two wave phases, then 76 bytes of state.
constexpr size_t kCargoAt = kCrewAt + 132;
constexpr size_t kMovingAt = kCargoAt + Inventory::kRecordSize;

// The tests here share one way to write a ship and read it back, and one filled ship whose values
// they look for in the bytes or in the loaded copy.
class ShipRecord : public ::testing::Test {
protected:
    std::string save(Ship& ship) {
        return file.write([&](SaveStream& s) { ship.serialize(s, SAVE_VERSION); });
    }
    bool load(Ship& ship, const std::string& bytes) {
        SaveStream& s = file.open(bytes);
        // deserialize starts behind the tag, so it has to be read here. A wrong tag gives false
        // and leaves the ship as it was.
        if (s.readInt32() != SERIALIZE_OBJECT_SHIP) return false;
        ship.deserialize(s, SAVE_VERSION);
        return s.good();
    }
    // A chartered ship under way with a crew of three and water in the hold.
    void fill(Ship& ship) {
        ship.vesselType = 1;
        ship.wavePhaseA = 40.0f;
        ship.wavePhaseB = 12.5f;
        ship.state.flags = SHIP_CHARTERED;
        ship.state.sailed = 3.5f;
        ship.setName("Grey Heron");
        ship.aboard = {4, 9, 2};
        ship.inventory.addItem(createInventoryItem(13, 0, 0, 120.0, 100.0));
        // The position is the middle of tile 2, 1. The two steps lead on to tiles 3 and 4 of the
        // same row, so the saved path has two entries.
        ship.setPosition(80.0f, 48.0f);
        ship.stepTo(3, 1, 1);
        ship.stepTo(4, 1, 1);
        // Set by hand, as no update has run that would turn the ship along its path.
        ship.facing = FACING_RIGHT;
        ship.stateWords[stateword::kShipHull] = 2;
    }
    RecordFile file;
};

TEST_F(ShipRecord, FieldsCrewCargoAndMovingObjectLieAtTheirOffsets) {
    Ship ship(21);
    fill(ship);
    const std::string bytes = save(ship);
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_OBJECT_SHIP);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 1);
    EXPECT_EQ(valueAt<float>(bytes, 8), 40.0f);
    EXPECT_EQ(valueAt<float>(bytes, 12), 12.5f);
    EXPECT_EQ(valueAt<uint32_t>(bytes, 16), SHIP_CHARTERED);
    // fill() never touches the marker, so this is the value a new ship starts with.
    EXPECT_EQ(valueAt<uint8_t>(bytes, 20), 255);
    EXPECT_EQ(valueAt<float>(bytes, 24), 3.5f);
    // The length is given so that the closing zero is part of the comparison. Without it the
    // string would end at the last letter and a missing terminator would pass.
    EXPECT_EQ(bytes.substr(28, 11), std::string("Grey Heron\0", 11));
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt), 3);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 4), 4);
    // Slot n lies at kCrewAt + 4 + 4 * n: the third member is at +12, the first free slot at +16
    // and the last of the 32 at +128. Free slots hold -1.
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 12), 2);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 16), -1);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 128), -1);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCargoAt), SERIALIZE_INVENTORY);
    // The cargo and the moving object are records of their own, each with its tag, and the plain
    // map object follows inside the moving one. These tags show that the sizes in front of them
    // add up.
    EXPECT_EQ(valueAt<int32_t>(bytes, kMovingAt), SERIALIZE_DYNAMIC_OBJECT);
    EXPECT_EQ(valueAt<uint16_t>(bytes, kMovingAt + 4), 2);
    EXPECT_EQ(valueAt<int32_t>(bytes, kMovingAt + 4 + DynamicMapObject::kRecordSize), SERIALIZE_MAP_OBJECT);
}

TEST_F(ShipRecord, AVesselSurvivesSavingWhole) {
    Ship ship(21);
    fill(ship);
    const std::string bytes = save(ship);

    // Made with another id than the saved ship, so the 21 below can only have come from the
    // record.
    Ship loaded(0);
    ASSERT_TRUE(load(loaded, bytes));
    EXPECT_EQ(loaded.id, 21);
    EXPECT_EQ(loaded.kind, OBJECT_SHIP);
    EXPECT_EQ(loaded.vesselType, 1);
    EXPECT_EQ(loaded.wavePhaseA, 40.0f);
    EXPECT_EQ(loaded.wavePhaseB, 12.5f);
    EXPECT_EQ(loaded.state.flags, uint32_t(SHIP_CHARTERED));
    EXPECT_EQ(loaded.state.sailed, 3.5f);
    EXPECT_STREQ(loaded.state.name, "Grey Heron");
    EXPECT_EQ(loaded.aboard, (std::vector<int32_t>{4, 9, 2}));
    ASSERT_EQ(loaded.inventory.items.size(), 1u);
    EXPECT_EQ(loaded.inventory.items[0]->type, 13);
    EXPECT_FLOAT_EQ(loaded.inventory.items[0]->param3, 120.0f);
    // Compared with the ship that was saved, so the steps still ahead have to return in order and
    // not just in number.
    EXPECT_EQ(loaded.path, ship.path);
    EXPECT_EQ(loaded.facing, FACING_RIGHT);
    EXPECT_EQ(loaded.x, 80.0f);
    EXPECT_EQ(loaded.stateWords[stateword::kShipHull], 2);
}

TEST_F(ShipRecord, TheCrewStopsAtTheFirstFreeSlotAndANameAlwaysEnds) {
    Ship ship(21);
    fill(ship);
    // Brings the crew to 43, eleven more than the record has slots for.
    for (int i = 0; i < 40; ++i) ship.aboard.push_back(100 + i);
    std::string bytes = save(ship);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt), 32);
    // The last slot holds member 31. The first three were aboard before, so it is number 28 of
    // those added: 100 + 28 = 128.
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 4 + 31 * 4), 128);

    // Frees slot 5 while the count still says 32. Loading must go by the free slot and keep the
    // five members before it: 4, 9, 2, 100 and 101.
    bytes = withValueAt<int32_t>(bytes, kCrewAt + 4 + 5 * 4, -1);
    // Fills all 64 bytes of the name and leaves no closing zero. The loaded name must still end,
    // with 63 letters and the terminator in the last byte.
    bytes.replace(28, 64, std::string(64, 'x'));
    Ship loaded(0);
    ASSERT_TRUE(load(loaded, bytes));
    EXPECT_EQ(loaded.aboard, (std::vector<int32_t>{4, 9, 2, 100, 101}));
    EXPECT_EQ(std::string(loaded.state.name), std::string(63, 'x'));
}

TEST(ShipCrew, EmbarkingAndDisembarking) {
    Ship ship(7);
    Player first, second;
    first.id = 1;
    second.id = 2;
    // Set beforehand so that the check below shows embarking puts an end to swimming.
    first.swimming = 1;
    ship.embark(&first);
    EXPECT_EQ(first.params->vesselID, 7);
    EXPECT_EQ(first.swimming, 0);

    // Aboard another vessel already: nothing changes but one line.
    second.params->vesselID = 3;
    // The refusal is only visible as printed text, so the output is captured around this one call.
    testing::internal::CaptureStdout();
    ship.embark(&second);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player trying to enter ship (7). Already on board (3)\n");
    EXPECT_EQ(second.params->vesselID, 3);
    // The crew list is checked as well as the player: a refused member must appear in neither.
    EXPECT_EQ(ship.aboard, (std::vector<int32_t>{1}));

    // A member listed twice leaves one entry behind.
    ship.aboard = {1, 5, 1};
    ship.disembark(&first);
    // The order shows which entry went: removing the first would have left 5, 1. The last one was
    // taken out.
    EXPECT_EQ(ship.aboard, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(first.params->vesselID, -1);
}

TEST(ShipCrew, ANameIsCutTo63Characters) {
    Ship ship(1);
    // Seventy letters are more than the name holds. The last of its 64 bytes is needed for the
    // closing zero.
    ship.setName(std::string(70, 'n').c_str());
    EXPECT_EQ(std::string(ship.state.name), std::string(63, 'n'));
    EXPECT_EQ(ship.stepSoundPeriod, 0.85f);
    EXPECT_EQ(ship.state.marker, 255);
}

// ---- graphics set-up ----

// Every sprite of every group loaded, a particle system, and ships that belong to that game.
class ShipGraphics : public ::testing::Test {
protected:
    // The scale factor is set for the whole program, not for this game alone, so each test of the
    // fixture sets it again before building its ships.
    ShipGraphics() : g(loaded.game) {
        setScaleFactor(2);
        g.particles = new ParticleSystem(&g);
    }
    SpriteRecord* sprite(int index, int group) { return g.spriteManager->getSprite(index, group); }
    // Counts over all layers, so an emitter left behind in the wrong layer is noticed too.
    size_t listed() const {
        size_t count = 0;
        for (const auto& layer : g.particles->layers) count += layer.size();
        return count;
    }
    // Finds the emitter by address. The system owns its emitters, and the ship only keeps a plain
    // pointer to the same one.
    bool listedOn(int layer, const ParticleEmitter* emitter) const {
        for (const auto& e : g.particles->layers[layer])
            if (e.get() == emitter) return true;
        return false;
    }

    // Must be declared before the reference below, which is bound to the game inside it. Members
    // are built in this order.
    testsupport::LoadedSpritesGame loaded;
    Game& g;
};

TEST_F(ShipGraphics, VesselTypeZeroGetsItsSpritesFlagsWakeAndDestinationFlagFromTheOwnersManagers) {
    ASSERT_TRUE(loaded.filesWritten);
    Ship ship(3);
    // The game has to be set before the set-up, which finds the sprite manager and the particle
    // system through it.
    ship.game = &g;
    // Also set first: the destination flag takes over the ship's layer during the set-up, as the
    // last checks show.
    ship.layer = LAYER_CAVE;
    ship.setupGraphics(0);
    EXPECT_EQ(ship.vesselType, 0);
    EXPECT_EQ(ship.sortOffsetY, -4);
    EXPECT_EQ(ship.drawOffsetY, 10);
    EXPECT_EQ(ship.drawOffsetX, 0);
    EXPECT_EQ(ship.maxMoves, 8);

    struct Slot {
        int slot, index, group;
    };
    const Slot slots[] = {
        {0, 0, SPRITES_OBJECTS},  {1, 1, SPRITES_OBJECTS},  {2, 2, SPRITES_OBJECTS},
        {3, 17, SPRITES_OBJECTS}, {4, 18, SPRITES_OBJECTS}, {8, 0, SPRITES_EFFECTS},
        {9, 1, SPRITES_EFFECTS},  {10, 15, SPRITES_EFFECTS}, {11, 16, SPRITES_EFFECTS},
        {12, 18, SPRITES_EFFECTS},
    };
    for (const Slot& s : slots) {
        // A sprite that failed to load would be null on both sides and pass as equal, so its
        // presence is asserted first.
        ASSERT_NE(sprite(s.index, s.group), nullptr) << s.slot;
        EXPECT_EQ(ship.sprites[s.slot], sprite(s.index, s.group)) << "slot " << s.slot;
    }
    // The slots the table leaves out must stay empty.
    for (int unused : {5, 6, 7, 13, 14, 15}) EXPECT_EQ(ship.sprites[unused], nullptr) << unused;

    for (int slot : {Ship::kFlagA, Ship::kFlagB}) {
        const AnimatingSprite* flag = ship.animations[slot];
        ASSERT_NE(flag, nullptr) << slot;
        EXPECT_EQ(flag->sprite, sprite(2, SPRITES_EFFECTS));
        EXPECT_EQ(flag->frameWidth, 6);
        EXPECT_EQ(flag->frameHeight, 5);
        EXPECT_EQ(flag->frameCount, 2);
        EXPECT_FLOAT_EQ(flag->frameTime, 0.25f);
        EXPECT_TRUE(flag->loop);
        // Both flags play two frames of the same sheet of four. The first uses frames 0 and 1, the
        // second frames 2 and 3.
        EXPECT_EQ(flag->firstFrame, slot == Ship::kFlagA ? 0 : 2);
    }

    ParticleEmitter* wake = ship.emitter;
    ASSERT_NE(wake, nullptr);
    EXPECT_EQ(ship.wakeParticles, g.particles);
    EXPECT_TRUE(listedOn(0, wake));
    EXPECT_EQ(listed(), 1u);
    // Held means the system keeps the emitter when it is cleared. Paused means it spawns nothing
    // until the ship gets under way.
    EXPECT_TRUE(wake->held);
    EXPECT_TRUE(wake->paused);
    EXPECT_EQ(wake->sprites[0], sprite(5, SPRITES_EFFECTS));
    EXPECT_EQ(wake->sortOffsetY, -8);
    EXPECT_FLOAT_EQ(wake->spawnInterval, 0.06f);
    EXPECT_EQ(wake->particlesPerSpawn, 2);

    const MapObject* target = ship.destinationFlag;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->kind, OBJECT_DESTINATION_FLAG);
    EXPECT_EQ(target->sprites[0], sprite(3, SPRITES_EFFECTS));
    EXPECT_EQ(target->drawOffsetY, 4);
    EXPECT_EQ(target->sortOffsetY, -16);
    EXPECT_EQ(target->layer, LAYER_CAVE);
    EXPECT_EQ(target->game, &g);
}

// The first half checks the table the set-up fills for each facing, the second half sails the ship
// and sees that the row for its facing reaches the emitter.
TEST_F(ShipGraphics, TheWakeIsAimedPerFacingAndTheDiagonalsStayZero) {
    Ship ship(3);
    ship.game = &g;
    ship.setupGraphics(0);
    struct Aim {
        sf::Vector2f offset, velocityA, velocityB;
    };
    const Aim aims[4] = {
        {{0.0f, -8.5f}, {3.4f, 0.5f}, {2.1f, 0.0f}},
        {{0.0f, 4.0f}, {3.4f, 0.5f}, {2.1f, 0.0f}},
        {{12.0f, 6.0f}, {0.5f, 3.6f}, {0.0f, 2.4f}},
        {{-12.0f, 6.0f}, {0.5f, 3.6f}, {0.0f, 2.4f}},
    };
    for (int f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(ship.emitterScale[f], 1.0f) << f;
        EXPECT_EQ(ship.emitterOffset[f], aims[f].offset) << f;
        EXPECT_EQ(ship.emitterVelocityA[f], aims[f].velocityA) << f;
        EXPECT_EQ(ship.emitterVelocityB[f], aims[f].velocityB) << f;
    }
    // Facings 4 to 7 are the diagonals. Their rows keep a scale of zero, so no offset or speed is
    // given for them.
    for (int f = 4; f < 8; ++f) {
        EXPECT_EQ(ship.emitterScale[f], 0.0f) << f;
        EXPECT_EQ(ship.emitterOffset[f], sf::Vector2f()) << f;
        EXPECT_EQ(ship.emitterVelocityA[f], sf::Vector2f()) << f;
        EXPECT_EQ(ship.emitterVelocityB[f], sf::Vector2f()) << f;
    }

    // Sailing left, the wake streams out behind the stern with the left facing's speeds.
    ship.setPosition(5 * 32 + 16, 5 * 32 + 16);
    ship.movesLeft = 8;
    // The ship stands on tile 5, 5, so this step leads one tile to the left.
    ship.stepTo(4, 5, 1);
    ship.update(0.1f); // the wake is aimed before the ship turns, then before it moves
    // The position is kept before the second update, because that update aims the wake first and
    // moves the ship after. Measured from the final position, the offset would be wrong by the
    // distance sailed.
    const sf::Vector2f aimedAt(ship.x, ship.y);
    ship.update(0.1f);
    EXPECT_EQ(ship.facing, FACING_LEFT);
    ASSERT_NE(ship.emitter, nullptr);
    EXPECT_FALSE(ship.emitter->paused);
    // The left facing's offset is -12, 6. Of its speeds, 3.6 becomes the upper and 2.4 the lower
    // limit along y.
    EXPECT_FLOAT_EQ(ship.emitter->x, aimedAt.x - 12.0f);
    EXPECT_FLOAT_EQ(ship.emitter->maxSpeedY, 3.6f);
    EXPECT_FLOAT_EQ(ship.emitter->minSpeedY, 2.4f);
    EXPECT_FLOAT_EQ(ship.emitter->y, aimedAt.y + 6.0f);
}

TEST_F(ShipGraphics, OtherVesselTypesGetNoSpritesButStillSailWithAWake) {
    Ship ship(3);
    ship.game = &g;
    ship.setupGraphics(1);
    EXPECT_EQ(ship.vesselType, 1);
    // All slots are checked, so no sprite of type 0 may slip in. The wake, the destination flag
    // and the number of moves do not depend on the type.
    for (SpriteRecord* slot : ship.sprites) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(ship.animations[Ship::kFlagA], nullptr);
    EXPECT_EQ(ship.animations[Ship::kFlagB], nullptr);
    EXPECT_EQ(ship.maxMoves, 8);
    EXPECT_EQ(ship.drawOffsetY, 10);
    EXPECT_NE(ship.emitter, nullptr);
    EXPECT_NE(ship.destinationFlag, nullptr);
}

// A second set-up, or one into a particle system the caller names, leaves exactly one wake,
// in the system that holds it, and the ship takes it along when it goes.
TEST_F(ShipGraphics, SettingUpAgainReplacesTheWakeAndTheShipTakesItAlong) {
    // Declared outside the block, so it outlives the ship. It can then be asked whether the ship
    // took its wake along.
    ParticleSystem own(&g);
    {
        Ship ship(3);
        ship.game = &g;
        ship.setupGraphics(0);
        ParticleEmitter* first = ship.emitter;
        ship.setupGraphics(0);
        EXPECT_NE(ship.emitter, nullptr);
        EXPECT_EQ(listed(), 1u);
        EXPECT_TRUE(listedOn(0, ship.emitter));
        (void)first; // deleted by the second set-up; only compared through the count above

        // The third argument names the particle system to use in place of the game's. The old wake
        // must leave the game's system as the new one enters this one.
        ship.setupGraphics(0, nullptr, &own);
        EXPECT_EQ(listed(), 0u);
        ASSERT_EQ(own.layers[0].size(), 1u);
        EXPECT_EQ(own.layers[0][0].get(), ship.emitter);
        EXPECT_EQ(ship.wakeParticles, &own);
    }
    // The ship is gone at the end of the block, and the wake it held in this system must have gone
    // with it.
    EXPECT_TRUE(own.layers[0].empty());
}

// ---- per frame ----

TEST(ShipUpdate, WavePhasesGrowAndComeBackUnder360Once) {
    struct Case {
        float startA, startB, dt, a, b;
    };
    // Phase A grows by 200 degrees a second and phase B by 65. In the fourth case A reaches 300 +
    // 600 = 900 and loses 360 a single time, which leaves 540.
    const Case cases[] = {
        {0.0f, 0.0f, 2.0f, 40.0f, 130.0f},     // two seconds: 400 - 360
        {0.0f, 0.0f, 0.5f, 100.0f, 32.5f},
        {350.0f, 300.0f, 0.1f, 10.0f, 306.5f}, // A passes 360, B does not
        {300.0f, 0.0f, 3.0f, 540.0f, 195.0f},  // only once, however far it went
        {160.0f, 360.0f, 0.0f, 160.0f, 360.0f}, // 360 itself stays
    };
    for (const Case& c : cases) {
        Ship ship(1);
        ship.wavePhaseA = c.startA;
        ship.wavePhaseB = c.startB;
        ship.update(c.dt);
        EXPECT_FLOAT_EQ(ship.wavePhaseA, c.a) << c.startA << " + " << c.dt << " s";
        EXPECT_FLOAT_EQ(ship.wavePhaseB, c.b) << c.startB << " + " << c.dt << " s";
    }
    // Two seconds in frames end at the same phase.
    Ship ship(1);
    // Each frame adds 10 degrees, 400 in all, and passes 360 once. The tolerance is for the
    // rounding of forty small additions.
    for (int i = 0; i < 40; ++i) ship.update(0.05f);
    EXPECT_NEAR(ship.wavePhaseA, 40.0f, 0.01f);
}

TEST(ShipUpdate, FlagsWaveOnTheirOwnFramesAndThePathIsFollowed) {
    // A sheet of four 6 x 5 frames in a row.
    sf::Image image;
    // White pixels will do, because only the frame rectangles are checked and nothing is drawn.
    image.create(24, 5, sf::Color::White);
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(image));
    sf::Sprite sheet(texture);
    SpriteRecord record;
    record.sprite = &sheet;
    record.texture = &texture;

    Ship ship(1);
    for (int slot : {Ship::kFlagA, Ship::kFlagB}) {
        ship.animations[slot] = new AnimatingSprite(&record, 6, 5, 2, 0.25f, true);
        // Gives the first flag frames 0 and 1 and the second frames 2 and 3, as the real set-up
        // does.
        ship.animations[slot]->firstFrame = uint16_t(slot * 2);
    }
    ship.setPosition(2 * 32 + 16, 2 * 32 + 16);
    ship.movesLeft = 8;
    ship.stepTo(2, 3, 1);
    // 0.3 seconds is past one frame time of 0.25, so each flag is on its second frame: frame 1 at
    // x = 6 and frame 3 at x = 3 * 6 = 18.
    ship.update(0.3f);
    EXPECT_EQ(ship.animations[Ship::kFlagA]->frameRect(), sf::IntRect(6, 0, 6, 5));
    EXPECT_EQ(ship.animations[Ship::kFlagB]->frameRect(), sf::IntRect(18, 0, 6, 5));
    EXPECT_GT(ship.y, 2 * 32 + 16.0f);
    // At 0.6 seconds both frames have been shown and the loop starts over. Each flag returns to
    // its own first frame, the second one to x = 12 and not to 0.
    ship.update(0.3f);
    EXPECT_EQ(ship.animations[Ship::kFlagA]->frameRect(), sf::IntRect(0, 0, 6, 5));
    EXPECT_EQ(ship.animations[Ship::kFlagB]->frameRect(), sf::IntRect(12, 0, 6, 5));
}

// ---- drawing ----

// What one drawing showed: which shared sprite, where, how scaled and turned.
struct ShownSprite {
    // Identifies the picture by address, which works because all ships draw with the manager's own
    // sprites.
    const sf::Sprite* sprite;
    sf::Vector2f position;
    sf::Vector2f scale;
    float rotation;
};

// Positions come from sines and scaling, so a thousandth of a pixel is allowed.
void expectAt(const ShownSprite& shown, float x, float y) {
    EXPECT_NEAR(shown.position.x, x, 1e-3f);
    EXPECT_NEAR(shown.position.y, y, 1e-3f);
}

// Stands in for the screen: pose() hands over each finished sprite in drawing order, and the tests
// read the list by index.
class SpriteRecorder : public Ship::SpriteSink {
public:
    void put(const sf::Sprite& sprite) override {
        // The values are copied at once. The sprite is shared, and the second flag poses the same
        // one again, which would overwrite what the first had shown.
        shown.push_back({&sprite, sprite.getPosition(), sprite.getScale(), sprite.getRotation()});
    }
    std::vector<ShownSprite> shown;
};

// One flag relative to the hull, in units of the scale; flip -1 mirrors it.
struct ExpectedFlag {
    float dx, dy, flip;
};

// A row of the facing table, shifts in units of the scale.
struct FacingRow {
    int facing;
    int hullIndex; // in the objects group
    int waveIndex; // in the effects group
    float flip;
    // The wave shifts are multiplied by the scale where they are used. The extra y is added as it
    // stands, so it is in screen pixels.
    float waveDx, waveDy, yExtra;
    ExpectedFlag flagA;
    bool hasFlagB;
    ExpectedFlag flagB;
};

// Rows 3, 5 and 7 mirror rows 2, 4 and 6: same sprites and heights, with the flip and every
// sideways shift negated. Facings 0 and 1 show only one flag.
const FacingRow kFacingRows[] = {
    {0, 2, 1, 1.0f, 0.0f, 0.0f, 0.0f, {7.0f, -40.0f, -1.0f}, false, {}},
    {1, 1, 1, 1.0f, 0.0f, 0.0f, 0.0f, {-6.0f, -40.0f, 1.0f}, false, {}},
    {2, 0, 0, 1.0f, 0.0f, 0.0f, 0.0f, {-11.0f, -40.0f, 1.0f}, true, {0.0f, -37.0f, 1.0f}},
    {3, 0, 0, -1.0f, 0.0f, 0.0f, 0.0f, {11.0f, -40.0f, -1.0f}, true, {0.0f, -37.0f, -1.0f}},
    {4, 18, 15, 1.0f, 2.0f, 5.0f, 4.0f, {-9.0f, -41.0f, 1.0f}, true, {0.0f, -40.0f, 1.0f}},
    {5, 18, 15, -1.0f, -2.0f, 5.0f, 4.0f, {9.0f, -41.0f, -1.0f}, true, {0.0f, -40.0f, -1.0f}},
    {6, 17, 16, 1.0f, -4.0f, 5.0f, 0.0f, {-11.0f, -39.0f, 1.0f}, true, {-2.0f, -34.0f, 1.0f}},
    {7, 17, 16, -1.0f, 4.0f, 5.0f, 0.0f, {11.0f, -39.0f, -1.0f}, true, {2.0f, -34.0f, -1.0f}},
};

// A ship of type 0 at (100, 60) seen from (30, 20) at scale 2: X = 200 - 30, Y = 120 - 20 + 2 * 10.
class ShipDrawing : public ShipGraphics {
protected:
    static constexpr float kScale = 2.0f;
    static constexpr float kX = 170.0f;
    static constexpr float kY = 120.0f;

    ShipDrawing() {
        ship.game = &g;
        ship.setupGraphics(0);
        ship.setPosition(100.0f, 60.0f);
    }
    // Poses the ship afresh and returns what was put, so a test may change the facing or the
    // phases between two calls.
    std::vector<ShownSprite> shoot() {
        SpriteRecorder recorder;
        ship.pose(recorder, kScale, 30, 20);
        return recorder.shown;
    }
    const sf::Sprite* shared(int index, int group) { return sprite(index, group)->sprite; }
    const sf::Sprite* flagSheet() { return shared(2, SPRITES_EFFECTS); }
    // The flags after the hull, relative to (X, hullY).
    void expectFlags(const std::vector<ShownSprite>& shown, size_t first, const FacingRow& row, float hullY) {
        const size_t flags = row.hasFlagB ? 2 : 1;
        // The exact number is asserted before any flag is read. It catches a second flag where
        // none belongs, and it keeps the indexing below inside the list.
        ASSERT_EQ(shown.size(), first + flags) << "facing " << row.facing;
        const ExpectedFlag* expected[2] = {&row.flagA, &row.flagB};
        for (size_t i = 0; i < flags; ++i) {
            const ShownSprite& flag = shown[first + i];
            const ExpectedFlag& e = *expected[i];
            EXPECT_EQ(flag.sprite, flagSheet()) << "facing " << row.facing << " flag " << i;
            SCOPED_TRACE(i == 0 ? "flag A" : "flag B");
            // The flags are placed from the hull's height, so they ride up and down with it. For
            // row 2 the first flag is at x = 170 - 11 * 2 = 148.
            expectAt(flag, kX + e.dx * kScale, hullY + e.dy * kScale);
            EXPECT_EQ(flag.scale, sf::Vector2f(e.flip * kScale, kScale)) << "facing " << row.facing << " flag " << i;
        }
    }

    // A member of the derived fixture, so it is destroyed before the game in the base class. Its
    // wake can still be taken out of a living particle system.
    Ship ship{5};
};

TEST_F(ShipDrawing, InOpenWaterEachFacingShowsItsHullBobbingItsRockingWaveAndItsFlags) {
    g.season = 1;
    ship.wavePhaseA = 90.0f; // bob (1 + 1) * 1.5 = 3
    ship.wavePhaseB = 30.0f; // wave down (0.5 + 1) * 0.5, turned 1.5 degrees
    for (const FacingRow& row : kFacingRows) {
        ship.facing = row.facing;
        const std::vector<ShownSprite> shown = shoot();
        ASSERT_GE(shown.size(), 2u) << "facing " << row.facing;
        const float y = kY + row.yExtra;
        // Only the hull and its flags bob. The wave is placed from y, without the 3 pixels.
        const float hullY = y + 3.0f;
        EXPECT_EQ(shown[0].sprite, shared(row.hullIndex, SPRITES_OBJECTS)) << "facing " << row.facing;
        SCOPED_TRACE("facing " + std::to_string(row.facing));
        expectAt(shown[0], kX, hullY);
        EXPECT_EQ(shown[0].scale, sf::Vector2f(row.flip * kScale, kScale)) << "facing " << row.facing;
        EXPECT_EQ(shown[0].rotation, 0.0f) << "facing " << row.facing;

        EXPECT_EQ(shown[1].sprite, shared(row.waveIndex, SPRITES_EFFECTS)) << "facing " << row.facing;
        // For row 4, y is 120 + 4 = 124, so the wave is at x = 170 + 2 * 2 = 174 and y = 124 + 5 *
        // 2 + 0.75 = 134.75. The 0.75 is the wave's own lift.
        expectAt(shown[1], kX + row.waveDx * kScale, y + row.waveDy * kScale + 0.75f);
        EXPECT_EQ(shown[1].scale, sf::Vector2f(row.flip * kScale, kScale)) << "facing " << row.facing;
        // The turn is three times the sine of phase B, 3 * 0.5 = 1.5 degrees. It is not mirrored
        // with the hull: all facings expect the same sign.
        EXPECT_NEAR(shown[1].rotation, 1.5f, 1e-4f) << "facing " << row.facing;
        expectFlags(shown, 2, row, hullY);
    }
}

TEST_F(ShipDrawing, AWaveTurnedBackwardsIsRotatedTheOtherWay) {
    ship.facing = FACING_RIGHT;
    // The bob is (sine + 1) * 1.5, so it runs from 0 to 3 pixels and never goes below the resting
    // height. This phase is its lowest point.
    ship.wavePhaseA = 270.0f; // sin -1: no bob
    ship.wavePhaseB = 270.0f; // sin -1: no lift, -3 degrees
    const std::vector<ShownSprite> shown = shoot();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_FLOAT_EQ(shown[0].position.y, kY);
    EXPECT_FLOAT_EQ(shown[1].position.y, kY);
    EXPECT_NEAR(shown[1].rotation, 357.0f, 1e-3f); // SFML keeps angles in 0-360
}

// The same table serves for winter: hull, flip and flags are the same as in open water, and only
// the second sprite and the heights change.
TEST_F(ShipDrawing, FrozenInWinterEachFacingShowsItsHullOnIceWithoutWaveOrBob) {
    g.season = 3;
    ship.wavePhaseA = 90.0f;
    ship.wavePhaseB = 30.0f;
    for (const FacingRow& row : kFacingRows) {
        ship.facing = row.facing;
        const std::vector<ShownSprite> shown = shoot();
        ASSERT_GE(shown.size(), 2u) << "facing " << row.facing;
        const float y = kY + row.yExtra;
        EXPECT_EQ(shown[0].sprite, shared(row.hullIndex, SPRITES_OBJECTS)) << "facing " << row.facing;
        SCOPED_TRACE("facing " + std::to_string(row.facing));
        expectAt(shown[0], kX, y);
        EXPECT_EQ(shown[0].scale, sf::Vector2f(row.flip * kScale, kScale)) << "facing " << row.facing;

        EXPECT_EQ(shown[1].sprite, shared(18, SPRITES_EFFECTS)) << "facing " << row.facing;
        // Here the wave's y shift is subtracted and its x shift is not used. For row 4 the ice
        // lies at 124 - 5 * 2 = 114, straight above the hull's point.
        expectAt(shown[1], kX, y - row.waveDy * kScale);
        // For this one facing both axes are negated, which turns the ice by half a circle. It does
        // not follow the hull's flip.
        const float ice = row.facing == FACING_UP_LEFT ? -kScale : kScale;
        EXPECT_EQ(shown[1].scale, sf::Vector2f(ice, ice)) << "facing " << row.facing;
        // Flags are measured from y itself, as a frozen ship has no bob although phase A would
        // give the full 3 pixels.
        expectFlags(shown, 2, row, y);
        // Counting sprites would not tell ice from a wave, so each of the four wave sprites is
        // ruled out by address.
        for (const ShownSprite& s : shown)
            for (int wave : {0, 1, 15, 16}) EXPECT_NE(s.sprite, shared(wave, SPRITES_EFFECTS)) << "facing " << row.facing;
    }
}

// The ice sprite is shared: a ship turned up-left must not leave the next ship's ice upside down.
TEST_F(ShipDrawing, IceTurnedForOneShipIsUprightForTheNext) {
    g.season = 3;
    ship.facing = FACING_UP_LEFT;
    // The result is not needed. The call is made for what it leaves behind in the shared ice
    // sprite, a scale of -2 on both axes.
    shoot();
    ship.facing = FACING_DOWN;
    const std::vector<ShownSprite> shown = shoot();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1].scale, sf::Vector2f(kScale, kScale));
}

// Drawing directly and through a batch put the same pixels on the screen, rocking wave included.
TEST_F(ShipDrawing, ABatchShowsWhatDrawingShows) {
    g.season = 0;
    // A diagonal facing with a turned wave puts shifts, scale and rotation all to the test in one
    // picture.
    ship.facing = FACING_DOWN_LEFT;
    ship.wavePhaseA = 40.0f;
    ship.wavePhaseB = 30.0f;
    sf::RenderTexture direct, batched;
    ASSERT_TRUE(direct.create(320, 240));
    ASSERT_TRUE(batched.create(320, 240));
    direct.clear(sf::Color::Black);
    batched.clear(sf::Color::Black);
    ship.draw(direct, kScale, 30, 20);
    {
        // The block ends the batch's life before display() is called and the pixels are read.
        SpriteBatch batch(batched, g.spriteManager, nullptr);
        EXPECT_TRUE(ship.addToBatch(batch, kScale, 30, 20));
    }
    direct.display();
    batched.display();
    const sf::Image a = direct.getTexture().copyToImage();
    const sf::Image b = batched.getTexture().copyToImage();
    int drawn = 0, differing = 0;
    for (unsigned y = 0; y < 240; ++y)
        for (unsigned x = 0; x < 320; ++x) {
            // Two black pictures would match as well, so at least one pixel must have been drawn.
            if (a.getPixel(x, y) != sf::Color::Black) ++drawn;
            if (a.getPixel(x, y) != b.getPixel(x, y)) ++differing;
        }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(differing, 0);
}

// ---- the wake over a game's life ----

// A headless game whose party owns the ships: the wake lives in the game's particle system.
class ShipWake : public ::testing::Test {
protected:
    Ship* addShip(int tileX, int tileY) {
        // A ship made by the party already knows its game, so setupGraphics finds the managers
        // without the test setting anything.
        Ship* ship = party().createShip();
        party().vessels.push_back(ship);
        ship->setupGraphics(0);
        ship->setPosition(float(tileX * 32 + 16), float(tileY * 32 + 16));
        ship->pathDelegate = nullptr; // no map loaded for the controller to follow the ship on
        return ship;
    }
    Party& party() { return *headless.game.party; }
    ParticleSystem& particles() { return *headless.game.particles; }
    size_t listed() {
        size_t count = 0;
        for (const auto& layer : particles().layers) count += layer.size();
        return count;
    }
    // The ship sails one tile east and the system runs its emitters.
    void sail(Ship& ship) {
        ship.movesLeft = 8;
        ship.stepTo(int(ship.x) / 32 + 1, int(ship.y) / 32, 1);
        // Ten steps of a tenth of a second. The ship goes first in each, so the wake is aimed and
        // running before the system spawns its particles.
        for (int i = 0; i < 10; ++i) {
            ship.update(0.1f);
            particles().update(0.1f);
        }
    }

    testsupport::HeadlessGame headless;
};

TEST_F(ShipWake, TheWakeOutlivesAStateSwitchAndKeepsStreamingBehindTheShip) {
    Ship* ship = addShip(4, 4);
    ParticleEmitter* wake = ship->emitter;
    ASSERT_NE(wake, nullptr);
    EXPECT_EQ(ship->game, &headless.game);
    particles().createEmitter(1, true, PARTICLE_SPRITE_WHITE); // a screen's own, cleared away
    // Removes the emitter made on the line before, which nobody holds. The wake is held, so it
    // stays at the same address and the ship's pointer remains good.
    particles().clear();
    ASSERT_EQ(listed(), 1u);
    EXPECT_EQ(particles().layers[0][0].get(), wake);
    EXPECT_EQ(ship->emitter, wake);

    sail(*ship);
    EXPECT_FALSE(wake->particles.empty());
    // Stopped, the wake spawns no more but is kept.
    sail(*ship);
    ship->stopMoving(true);
    // Stopping alone does not touch the emitter. The next update sees that the ship stands still
    // and pauses the wake.
    ship->update(0.1f);
    EXPECT_TRUE(wake->paused);
    EXPECT_EQ(listed(), 1u);
}

TEST_F(ShipWake, RemovingAVesselOrClearingThePartyTakesItsWakeAlong) {
    Ship* first = addShip(4, 4);
    Ship* second = addShip(8, 4);
    Ship* third = addShip(12, 4);
    ParticleEmitter* other = particles().createEmitter(2, true, PARTICLE_SPRITE_WHITE);
    // Held like a wake but not tied to any ship. It shows that removing vessels takes out their
    // own emitters and not whatever else is held.
    particles().hold(other, 2); // held by someone else: stays
    particles().clear();
    // Three wakes and the other emitter.
    ASSERT_EQ(listed(), 4u);

    // Takes out the vessel at index 1, the second ship. Its pointer must not be followed from here
    // on.
    party().removeVessel(1);
    EXPECT_EQ(listed(), 3u);
    // The remaining wakes still run after the removal.
    sail(*first);
    sail(*third);
    EXPECT_FALSE(first->emitter->particles.empty());

    party().clear();
    // The two remaining wakes went with their ships, and only the emitter on layer 2 is left.
    ASSERT_EQ(listed(), 1u);
    EXPECT_EQ(particles().layers[2][0].get(), other);
    (void)second;
    // No ship will take this one along, so the test that held it removes it.
    particles().removeEmitter(other);
}

// The game takes its subsystems apart with a ship still afloat and its wake still held.
TEST(ShipWakeTeardown, AGameEndsWithItsShipsAndTheirWakes) {
    // Kept by pointer so that the game can be ended inside the test, while the ship is still under
    // way.
    auto headless = std::make_unique<testsupport::HeadlessGame>();
    Ship* ship = headless->game.party->createShip();
    headless->game.party->vessels.push_back(ship);
    ship->setupGraphics(0);
    ASSERT_NE(ship->emitter, nullptr);
    ship->pathDelegate = nullptr;
    ship->movesLeft = 8;
    ship->stepTo(1, 0, 1);
    ship->update(0.5f);
    // Runs the emitter once more, so the wake is in use and not merely listed when the game ends.
    headless->game.particles->update(0.5f);
    headless.reset();
    SUCCEED(); // the address sanitizer build finds any use of the deleted system or wake
}

} // namespace
