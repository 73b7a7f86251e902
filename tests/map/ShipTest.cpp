#include <gtest/gtest.h>

#include <string>

#include "RecordFile.h"
#include "map/Player.h"
#include "map/Ship.h"

using namespace game;
using testsupport::RecordFile;
using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// Offsets in a written ship record, its tag included.
constexpr size_t kCrewAt = 4 + 4 + 4 + 4 + 76;
constexpr size_t kCargoAt = kCrewAt + 132;
constexpr size_t kMovingAt = kCargoAt + Inventory::kRecordSize;

class ShipRecord : public ::testing::Test {
protected:
    std::string save(Ship& ship) {
        return file.write([&](SaveStream& s) { ship.serialize(s, SAVE_VERSION); });
    }
    bool load(Ship& ship, const std::string& bytes) {
        SaveStream& s = file.open(bytes);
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
        ship.setPosition(80.0f, 48.0f);
        ship.stepTo(3, 1, 1);
        ship.stepTo(4, 1, 1);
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
    EXPECT_EQ(valueAt<uint8_t>(bytes, 20), 255);
    EXPECT_EQ(valueAt<float>(bytes, 24), 3.5f);
    EXPECT_EQ(bytes.substr(28, 11), std::string("Grey Heron\0", 11));
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt), 3);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 4), 4);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 12), 2);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 16), -1);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 128), -1);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCargoAt), SERIALIZE_INVENTORY);
    EXPECT_EQ(valueAt<int32_t>(bytes, kMovingAt), SERIALIZE_DYNAMIC_OBJECT);
    EXPECT_EQ(valueAt<uint16_t>(bytes, kMovingAt + 4), 2);
    EXPECT_EQ(valueAt<int32_t>(bytes, kMovingAt + 4 + DynamicMapObject::kRecordSize), SERIALIZE_MAP_OBJECT);
}

TEST_F(ShipRecord, AVesselSurvivesSavingWhole) {
    Ship ship(21);
    fill(ship);
    const std::string bytes = save(ship);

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
    EXPECT_EQ(loaded.path, ship.path);
    EXPECT_EQ(loaded.facing, FACING_RIGHT);
    EXPECT_EQ(loaded.x, 80.0f);
    EXPECT_EQ(loaded.stateWords[stateword::kShipHull], 2);
}

TEST_F(ShipRecord, TheCrewStopsAtTheFirstFreeSlotAndANameAlwaysEnds) {
    Ship ship(21);
    fill(ship);
    for (int i = 0; i < 40; ++i) ship.aboard.push_back(100 + i);
    std::string bytes = save(ship);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt), 32);
    EXPECT_EQ(valueAt<int32_t>(bytes, kCrewAt + 4 + 31 * 4), 128);

    bytes = withValueAt<int32_t>(bytes, kCrewAt + 4 + 5 * 4, -1);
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
    first.swimming = 1;
    ship.embark(&first);
    EXPECT_EQ(first.params->vesselID, 7);
    EXPECT_EQ(first.swimming, 0);

    // Aboard another vessel already: nothing changes but one line.
    second.params->vesselID = 3;
    testing::internal::CaptureStdout();
    ship.embark(&second);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player trying to enter ship (7). Already on board (3)\n");
    EXPECT_EQ(second.params->vesselID, 3);
    EXPECT_EQ(ship.aboard, (std::vector<int32_t>{1}));

    // A member listed twice leaves one entry behind.
    ship.aboard = {1, 5, 1};
    ship.disembark(&first);
    EXPECT_EQ(ship.aboard, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(first.params->vesselID, -1);
}

TEST(ShipCrew, ANameIsCutTo63Characters) {
    Ship ship(1);
    ship.setName(std::string(70, 'n').c_str());
    EXPECT_EQ(std::string(ship.state.name), std::string(63, 'n'));
    EXPECT_EQ(ship.stepSoundPeriod, 0.85f);
    EXPECT_EQ(ship.state.marker, 255);
}

} // namespace
