// The town's save section: its bytes at their places, save-load-save giving the same bytes, and
// damaged sections refused with one line and the town left as it was.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "RecordFile.h"
#include "TestSupport.h"
#include "core/persistence/Serializable.h"
#include "map/items/Inventory.h"
#include "towns/Town.h"

namespace townsave {

using namespace game;
using testsupport::captureStdout;

// Checks the binary form of a town by writing it to a byte string, reading that string into
// another town, and comparing bytes, fields and printed messages. The tests share two helpers, one
// that serializes a town and one that reads the tag and then the body, and a fixture that fills a
// town with distinctive values. Damage tests overwrite a good section at fixed byte offsets, so
// any change to the layout means updating those offsets as well. The remaining tests check the
// values of a new game, of a newly built town and of the constant tables.
std::string sectionBytes(Town& town) {
    return testsupport::RecordFile().write([&](SaveStream& s) { town.serialize(s, SAVE_VERSION); });
}

// Reads a section back the way the loader does: the tag first, then the rest.
bool readSection(Town& town, const std::string& bytes) {
    // The stream is a reference obtained from this object, so both stay in scope until the read
    // has finished.
    testsupport::RecordFile records;
    SaveStream& stream = records.open(bytes);
    // The operands run left to right: the tag is consumed first, and the body is read only if it
    // matches. A wrong tag gives false without the town being called.
    return stream.readInt32(0) == SERIALIZE_TOWN && town.deserializeChecked(stream, SAVE_VERSION);
}

using testsupport::setValueAt;
using testsupport::valueAt;

// Offset of the first departure record: 4 bytes of tag plus the fixed fields, 4 + 6319 = 6323.
// Everything after it moves with the number of departures, 32 bytes for each.
constexpr size_t kDepartures = 4 + kTownFieldBytes;

// Each test gets its own fixture object, so changes to the town or the game do not carry over from
// one test to the next.
class TownSave : public ::testing::Test {
protected:
    // A town the party is in (town 2) with a bit of everything: hires, tips, stock and prices,
    // two departures and goods kept in two towns.
    void fill(Town& t) {
        t.townIndex = 2;
        t.hireCount = 3;
        // Only entries 0, 2 and 15 are set. With different values at separated indexes, a shifted
        // or shortened array shows up in the byte checks.
        t.hireSeeds[0] = 111;
        t.hireSeeds[2] = -7;
        t.hireSeeds[15] = 99; // past the count: saved as it stands
        t.shownTips = 0x22;
        t.storeSelectedRows[3] = 5;
        t.stock[0][1] = 99999;
        // Index 127 is the last of the 128 goods in a row, so this entry and the price at the same
        // place catch a wrong row length.
        t.stock[2][127] = 12;
        t.storeCategory = 0x40;
        t.docksVesselIndex = 1;
        t.prices[1][3] = 2.5;
        t.prices[2][127] = 480.0;
        t.unlockedLocations[0] = 3;
        t.unlockedLocations[2] = 7;
        // A negative countdown shows that the field is written and read as a signed 16-bit number.
        t.ratsCountdown = -2;
        SDeparture toZero;
        toZero.destination = 0;
        toZero.seasonsUntilDeparture = 1;
        toZero.farePerMember = 25.0;
        toZero.cargoFare = 8.0;
        toZero.booked = 1;
        // Copies the season and both fares from the first departure; only the destination, the
        // booking and one padding byte differ.
        SDeparture toOne = toZero;
        toOne.destination = 1;
        toOne.booked = 0;
        toOne.padding0[2] = 0xAB; // not interpreted, written as zeros
        t.departures = {toZero, toOne};
        // The output is captured so that anything printed while goods are added stays out of the
        // test's own output.
        captureStdout([&] {
            t.supplies[2].addItem(createInventoryItem(24, 0, 0, 90.0, 100.0));
            t.supplies[2].addItem(createInventoryItem(1, 0, 0, 0.0, 80.0));
            // Index 3 lies past the three towns. This spare inventory is part of the section too,
            // so it gets one item to make its place visible.
            t.supplies[3].addItem(createInventoryItem(26, 0, 0, 6.0, 100.0));
        });
    }

    // Declared before the town because the town is constructed with a pointer to this game;
    // members are destroyed in reverse order, so the game also outlives it.
    testsupport::HeadlessGame headless;
    Town town{&headless.game};
};

TEST_F(TownSave, TheSectionIsWrittenInItsOrder) {
    fill(town);
    const std::string bytes = sectionBytes(town);
    // Tag, fixed fields, two departures and four inventories. The assertion stops the test on a
    // wrong size, before the reads below use offsets that depend on it.
    ASSERT_EQ(bytes.size(), 4u + 6319u + 2 * 32 + 4 * Inventory::kRecordSize);
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_TOWN);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 4), 2) << "departure count";
    EXPECT_EQ(valueAt<int32_t>(bytes, 5), 111);
    EXPECT_EQ(valueAt<int32_t>(bytes, 5 + 8), -7);
    // Seed 15 sits 15 * 4 = 60 bytes into the array. All sixteen seeds are stored, whatever the
    // hire count says.
    EXPECT_EQ(valueAt<int32_t>(bytes, 5 + 60), 99);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 69), 3) << "hire count";
    // Three zero bytes follow the one-byte hire count, which puts the next field at 73.
    EXPECT_EQ(bytes.substr(70, 3), std::string(3, '\0'));
    EXPECT_EQ(valueAt<uint32_t>(bytes, 73), 0x22u);
    // Row 0 was not set by the fixture; the 1 is the value a new town starts with.
    EXPECT_EQ(valueAt<int32_t>(bytes, 77), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, 77 + 12), 5);
    EXPECT_EQ(valueAt<int32_t>(bytes, 93 + 4 * 1), 99999) << "stock, town-major";
    // Row 2, item 127 is entry 128 * 2 + 127 = 383, so it starts at 93 + 4 * 383 = 1625.
    EXPECT_EQ(valueAt<int32_t>(bytes, 93 + 4 * (128 * 2 + 127)), 12);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 2141), 0x40);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 2143), 1);
    EXPECT_EQ(valueAt<double>(bytes, 2145 + 8 * (128 * 1 + 3)), 2.5) << "prices, town-major";
    // The same entry 383 in 8-byte prices starts at 2145 + 8 * 383 = 5209. The table ends at 6241,
    // where the town index begins.
    EXPECT_EQ(valueAt<double>(bytes, 2145 + 8 * (128 * 2 + 127)), 480.0);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 6241), 2) << "town index";
    EXPECT_EQ(valueAt<uint32_t>(bytes, 6243), 3u);
    EXPECT_EQ(valueAt<uint32_t>(bytes, 6243 + 8), 7u);
    EXPECT_EQ(valueAt<int16_t>(bytes, 6259), -2) << "rats countdown";
    // These 62 zero bytes close the fixed fields: 6261 + 62 = 6323, the start of the departures.
    EXPECT_EQ(bytes.substr(6261, 62), std::string(62, '\0'));
    // The departures, 32 bytes each.
    EXPECT_EQ(valueAt<uint8_t>(bytes, kDepartures), 0);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kDepartures + 1), 1);
    EXPECT_EQ(bytes.substr(kDepartures + 2, 6), std::string(6, '\0'));
    EXPECT_EQ(valueAt<double>(bytes, kDepartures + 8), 25.0);
    EXPECT_EQ(valueAt<double>(bytes, kDepartures + 16), 8.0);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kDepartures + 24), 1);
    EXPECT_EQ(bytes.substr(kDepartures + 25, 7), std::string(7, '\0'));
    EXPECT_EQ(valueAt<uint8_t>(bytes, kDepartures + 32), 1);
    // The second record starts at 32 and its padding at 34. The 0xAB put into padding0[2] would
    // appear at 36 if the padding were copied from memory.
    EXPECT_EQ(bytes.substr(kDepartures + 34, 6), std::string(6, '\0'));
    // The four inventories in index order, each with its tag.
    const size_t supplies = kDepartures + 64;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(valueAt<int32_t>(bytes, supplies + size_t(k) * Inventory::kRecordSize), SERIALIZE_INVENTORY) << k;
    // The item count lies 8 bytes into an inventory record.
    EXPECT_EQ(valueAt<int32_t>(bytes, supplies + 2 * Inventory::kRecordSize + 8), 2) << "two items kept in town 2";
    EXPECT_EQ(valueAt<int32_t>(bytes, supplies + 3 * Inventory::kRecordSize + 8), 1) << "the spare one is saved too";
}

// Save, load into a town holding something else, save again: the same bytes, and the goods
// belong to the inventory that read them.
TEST_F(TownSave, SaveLoadSaveGivesTheSameBytes) {
    fill(town);
    const std::string first = sectionBytes(town);
    Town other(&headless.game);
    // The receiving town starts with another index, three departures and an item in a different
    // inventory. A load that appended to the old contents, or left some in place, would fail the
    // checks below.
    other.townIndex = 1;
    SDeparture stale;
    stale.destination = 2;
    other.departures = {stale, stale, stale};
    captureStdout([&] { other.supplies[0].addItem(createInventoryItem(1, 0, 0, 0.0, 80.0)); });
    ASSERT_TRUE(readSection(other, first));
    // Equal bytes cover every saved value at once, including the seed past the hire count. The
    // checks that follow look at the members directly.
    EXPECT_EQ(sectionBytes(other), first);
    EXPECT_EQ(other.townIndex, 2);
    EXPECT_EQ(other.hireCount, 3);
    ASSERT_EQ(other.departures.size(), 2u);
    EXPECT_EQ(other.departures[0].booked, 1);
    EXPECT_EQ(other.departures[1].destination, 1);
    EXPECT_TRUE(other.supplies[0].items.empty());
    ASSERT_EQ(other.supplies[2].items.size(), 2u);
    // The owner is a pointer, so it has to name the inventory inside the receiving town and not
    // the one the goods were saved from.
    for (InventoryItem* item : other.supplies[2].items) EXPECT_EQ(item->owner, &other.supplies[2]);
    EXPECT_EQ(other.supplies[3].items.size(), 1u);
}

// An empty schedule saves a zero count and no records, and loading it empties the list; a game
// saved between towns keeps 9999.
TEST_F(TownSave, AnEmptyScheduleAndATownIndexBetweenTownsComeBack) {
    town.townIndex = kOutsideTown;
    const std::string bytes = sectionBytes(town);
    // The same sum as for a filled town without the 2 * 32 bytes of departures; the inventories
    // keep their full size even when empty.
    EXPECT_EQ(bytes.size(), 4u + 6319u + 4 * Inventory::kRecordSize);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 4), 0);
    Town other(&headless.game);
    fill(other);
    ASSERT_TRUE(readSection(other, bytes));
    EXPECT_TRUE(other.departures.empty());
    EXPECT_EQ(other.townIndex, kOutsideTown);
    // Between towns the index must not be used to pick an inventory, so the result is null.
    // Likewise no location is available, even when asked with every bit set.
    EXPECT_EQ(other.currentSupplies(), nullptr);
    EXPECT_FALSE(other.isLocationAvailable(0xFFFFFFFFu));
}

// A section the town cannot use is refused whole with one line: the town keeps every value,
// departure and good it had.
TEST_F(TownSave, HostileSectionsAreRefusedWithOneLine) {
    fill(town);
    const std::string good = sectionBytes(town);
    const size_t supplies = kDepartures + 64;
    // The line is the complete expected output, compared exactly with its newline. Where an
    // inventory prints its own message first, as for the unknown item, both messages are listed in
    // that order.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* line;
    };
    // Each entry damages its own copy of a valid section, mostly in one field. Some aim at edges:
    // the NaN in the spare row is at 2145 + 8 * 511 = 6233, the last price, and 0x80000000 is
    // negative when read as a signed stock.
    const Case cases[] = {
        {"nine characters for hire", [](std::string& b) { setValueAt<uint8_t>(b, 69, 9); },
         "Town section refused: more characters for hire than a town deals\n"},
        {"all sixteen seeds", [](std::string& b) { setValueAt<uint8_t>(b, 69, 255); },
         "Town section refused: more characters for hire than a town deals\n"},
        {"town 3", [](std::string& b) { setValueAt<uint16_t>(b, 6241, 3); },
         "Town section refused: its town index names no town\n"},
        {"town 9998", [](std::string& b) { setValueAt<uint16_t>(b, 6241, 9998); },
         "Town section refused: its town index names no town\n"},
        {"an infinite price",
         [](std::string& b) { setValueAt<double>(b, 2145 + 8 * 5, std::numeric_limits<double>::infinity()); },
         "Town section refused: a price is not a number\n"},
        {"a price of NaN in the spare row",
         [](std::string& b) { setValueAt<double>(b, 2145 + 8 * (128 * 3 + 127), std::nan("")); },
         "Town section refused: a price is not a number\n"},
        {"a price below zero", [](std::string& b) { setValueAt<double>(b, 2145 + 8 * 7, -4.0); },
         "Town section refused: a price is below zero\n"},
        {"a stock of 2^31", [](std::string& b) { setValueAt<uint32_t>(b, 93 + 4 * 24, 0x80000000u); },
         "Town section refused: a stock is no count of goods\n"},
        {"a stock in the spare row past any count",
         [](std::string& b) { setValueAt<int32_t>(b, 93 + 4 * (128 * 3 + 10), 2147483600); },
         "Town section refused: a stock is no count of goods\n"},
        {"a fare of NaN", [](std::string& b) { setValueAt<double>(b, kDepartures + 8, std::nan("")); },
         "Town section refused: a fare of departure 0 is not a number\n"},
        {"an infinite cargo fare",
         [](std::string& b) { setValueAt<double>(b, kDepartures + 32 + 16, std::numeric_limits<double>::infinity()); },
         "Town section refused: a fare of departure 1 is not a number\n"},
        {"a fare below zero", [](std::string& b) { setValueAt<double>(b, kDepartures + 8, -25.0); },
         "Town section refused: a fare of departure 0 is below zero\n"},
        {"departures past the end",
         [](std::string& b) {
             // Three departures need 96 bytes, but the resize leaves 64. With a count of 255 and
             // the supplies still present, as in the next case, the third record instead begins on
             // the first inventory's tag, whose first byte reads as town 11.
             setValueAt<uint8_t>(b, 4, 3);
             b.resize(kDepartures + 64);
         },
         "Town section refused: 3 departures do not fit the 64 bytes left\n"},
        {"departures read from the supplies", [](std::string& b) { setValueAt<uint8_t>(b, 4, 255); },
         "Town section refused: departure 2 leads to town 11\n"},
        {"a departure to town 3", [](std::string& b) { setValueAt<uint8_t>(b, kDepartures + 32, 3); },
         "Town section refused: departure 1 leads to town 3\n"},
        {"supplies of another kind",
         [supplies](std::string& b) { setValueAt<int32_t>(b, supplies + Inventory::kRecordSize, SERIALIZE_MAP); },
         "Town section refused: supplies 1 begin with 65546, not an inventory\n"},
        {"supplies with an unknown item",
         [supplies](std::string& b) { setValueAt<uint8_t>(b, supplies + 2 * Inventory::kRecordSize + 12, 200); },
         "(Inventory) item 0 has unknown type 200\nTown section refused: supplies 2 cannot be read\n"},
        {"cut inside the values", [](std::string& b) { b.resize(3000); },
         "Town section: the file ends inside the town's values\n"},
        {"cut after the departures", [](std::string& b) { b.resize(kDepartures + 64); },
         "Town section refused: supplies 0 begin with 0, not an inventory\n"},
        {"cut in the last inventory", [](std::string& b) { b.resize(b.size() - 10); },
         "Town section refused: supplies 3 cannot be read\n"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        // A new target for each case, with values that differ from the section's: index 1 against
        // 2, hire count 2 against 3, countdown 4 against -2. A value taken over before the refusal
        // is therefore noticed.
        Town target(&headless.game);
        target.townIndex = 1;
        target.hireCount = 2;
        target.ratsCountdown = 4;
        SDeparture kept;
        kept.destination = 2;
        target.departures = {kept};
        captureStdout([&] { target.supplies[1].addItem(createInventoryItem(1, 0, 0, 0.0, 80.0)); });
        // Starts as true so that the check for false passes only if the read really returned
        // false.
        bool read = true;
        // Captures the read alone; the setup above has its own capture, so its output cannot mix
        // with the expected message.
        const std::string output = captureStdout([&] { read = readSection(target, bytes); });
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(output, c.line) << c.what;
        EXPECT_EQ(target.townIndex, 1) << c.what;
        EXPECT_EQ(target.hireCount, 2) << c.what;
        EXPECT_EQ(target.ratsCountdown, 4) << c.what;
        ASSERT_EQ(target.departures.size(), 1u) << c.what;
        EXPECT_EQ(target.departures[0].destination, 2) << c.what;
        EXPECT_EQ(target.supplies[1].items.size(), 1u) << c.what;
        // The good section has two items here. When the damage is in the last inventory, this one
        // has already been read, so an empty list shows that nothing is handed over before the
        // whole section is accepted.
        EXPECT_TRUE(target.supplies[2].items.empty()) << c.what;
    }
}

// A new game of either kind finds fresh towns: nothing for hire, the starting locations, no
// goods kept and no schedule, a countdown of one or two seasons; the town index stays.
TEST_F(TownSave, ANewGameStartsFromFreshTowns) {
    fill(town);
    // Differs from both the fixture's 2 and a new town's 0, so the final check can tell an
    // untouched index from one that was set again.
    town.townIndex = 1;
    // The spare inventory is emptied by hand; the loop below stops at kTownCount and does not look
    // at it.
    town.supplies[3].clear();
    town.resetForNewGame();
    EXPECT_EQ(town.shownTips, 0u);
    EXPECT_EQ(town.hireCount, 0);
    EXPECT_TRUE(town.ratsCountdown == 1 || town.ratsCountdown == 2) << town.ratsCountdown;
    EXPECT_EQ(town.unlockedLocations[0], 3u);
    EXPECT_EQ(town.unlockedLocations[1], 11u);
    EXPECT_EQ(town.unlockedLocations[2], 7u);
    for (int t = 0; t < kTownCount; ++t) EXPECT_TRUE(town.supplies[t].items.empty()) << t;
    EXPECT_TRUE(town.departures.empty());
    EXPECT_EQ(town.docksVesselIndex, 0);
    EXPECT_EQ(town.townIndex, 1);
}

// A town that was never entered holds no characters for hire and no countdown to inherit.
TEST_F(TownSave, AFreshTownHoldsNothingUndefined) {
    Town fresh(&headless.game);
    EXPECT_EQ(fresh.hireCount, 0);
    EXPECT_EQ(fresh.ratsCountdown, 0);
    // A new town starts at index 0, which is a real town, and not at the value used between towns.
    EXPECT_EQ(fresh.townIndex, 0);
    EXPECT_EQ(fresh.storeCategory, 1);
    EXPECT_EQ(fresh.storeSelectedRows[0], 1);
    EXPECT_EQ(fresh.storeSelectedRows[2], 0);
    EXPECT_TRUE(isScriptObjectLive(&fresh, ScriptObjectKind::Town));
    // Taken by reference because the check is made on the address; a copy would be a different
    // object.
    for (Inventory& supplies : fresh.supplies) EXPECT_TRUE(isScriptObjectLive(&supplies, ScriptObjectKind::Inventory));
}

// The static tables: the picture that bounds the camera and town 1's missing store.
TEST(TownData, PicturesViewsAndEffectPoints) {
    EXPECT_EQ(kTownPictures[0].height, 640);
    EXPECT_EQ(kTownPictures[1].height, 640);
    EXPECT_EQ(kTownPictures[2].height, 540);
    for (const TownPicture& picture : kTownPictures) EXPECT_EQ(picture.width, 960);
    EXPECT_STREQ(kTownPictures[2].path, "data/town/background.png");
    // Town 1 has no store, and its view is stored as 0, 0.
    EXPECT_EQ(kTownStoreViews[1].x, 0);
    EXPECT_EQ(kTownStoreViews[1].y, 0);
    EXPECT_EQ(kTownHarbourViews[2].x, 150);
    EXPECT_EQ(kTownHarbourViews[2].y, 300);
    for (const auto& town : kTownEffectPositions)
        for (int i = kTownEffectPointsUsed; i < kTownEffectPoints; ++i) {
            // Entries from kTownEffectPointsUsed on are filler and must be exactly zero in every
            // town.
            EXPECT_EQ(town[i][0], 0.0f);
            EXPECT_EQ(town[i][1], 0.0f);
        }
    EXPECT_EQ(kTownEffectPositions[2][3][0], 896.0f);
}

} // namespace townsave
