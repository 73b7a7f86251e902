// The sea's save section: its bytes field by field, headings kept as sailed, save-load-save
// giving the same bytes, and damaged sections (a record of another tag and bytes after the last
// record among them) refused with one line each and no ships kept.
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "RecordFile.h"
#include "SeaGame.h"
#include "core/persistence/Serializable.h"

namespace {

using namespace game;
using seatest::SeaGame;

using SeaSave = SeaGame;

// Writes a sea with known ships to a byte string and checks it by fixed offsets, or reads it back
// into a second Overworld. sectionBytes and readSection make up the round trip, with the reader
// taking the tag before deserializeChecked sees the rest. The damage test alters a copy of one
// good section per case and expects a refusal. The head is 20 bytes for tag, ship count, view x,
// view y and seed, then a 512 x 512 byte grid, so ship records start at byte 262164.
constexpr int kHead = 20 + 512 * 512;
// Case offsets that stand for a change of their own, not a value written in place.
constexpr size_t kStrayTag = 1;
// Offsets 1 and 2 fall inside the section's tag, where no case writes a value, so they are free to
// act as markers.
constexpr size_t kTrailing = 2;

std::string sectionBytes(Overworld& sea) {
    return testsupport::RecordFile().write([&](SaveStream& s) { sea.serialize(s, SAVE_VERSION); });
}

// Reads a section back the way the loader does: the tag first, then the rest.
bool readSection(Overworld& sea, const std::string& bytes) {
    // The stream is a reference handed out by records, so records stays in scope until the read is
    // over.
    testsupport::RecordFile records;
    SaveStream& stream = records.open(bytes);
    // The tag is consumed here, so deserializeChecked starts at the ship count; with a wrong tag
    // it is not called.
    return stream.readInt32(0) == SERIALIZE_OVERWORLD && sea.deserializeChecked(stream, SAVE_VERSION);
}

using testsupport::setValueAt;
using testsupport::valueAt;

TEST_F(SeaSave, TheSectionIsWrittenFieldByField) {
    sea.seed = 0xA1B2C3D4u;
    sea.savedView = {17, -3};
    // Row 2, column 5 must land at 20 + 2 * 512 + 5 = 1049, which shows that the first index
    // strides by 512.
    sea.reservedGrid[2][5] = 9;
    SShipRepresentation& ship = addShip(402.5f, 310.25f, 725.0f, 12.5f, 3);
    // Sail and brake get different values so that swapping their two neighbouring bytes would be
    // noticed.
    ship.sail = 1;
    ship.brake = 0;
    const std::string bytes = sectionBytes(sea);
    // A record is a 4-byte tag, four floats, two single bytes and a 4-byte integer: 4 + 16 + 2 + 4
    // = 26.
    ASSERT_EQ(bytes.size(), 262190u) << "20 + 262144 + one 26-byte record";
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_OVERWORLD);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, 8), 17);
    EXPECT_EQ(valueAt<int32_t>(bytes, 12), -3);
    EXPECT_EQ(valueAt<uint32_t>(bytes, 16), 0xA1B2C3D4u);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 20 + 2 * 512 + 5), 9);
    EXPECT_EQ(valueAt<int32_t>(bytes, kHead), SERIALIZE_SHIP_REPRESENTATION);
    EXPECT_EQ(valueAt<float>(bytes, kHead + 4), 402.5f);
    EXPECT_EQ(valueAt<float>(bytes, kHead + 8), 310.25f);
    EXPECT_EQ(valueAt<float>(bytes, kHead + 12), 725.0f);
    EXPECT_EQ(valueAt<float>(bytes, kHead + 16), 12.5f);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kHead + 20), 1);
    EXPECT_EQ(valueAt<uint8_t>(bytes, kHead + 21), 0);
    // The integer follows the two single bytes directly at offset 22, with no padding between
    // them.
    EXPECT_EQ(valueAt<int32_t>(bytes, kHead + 22), 3);

    // Without ships only the head is written.
    sea.ships.clear();
    EXPECT_EQ(sectionBytes(sea).size(), size_t(kHead));
}

TEST_F(SeaSave, SavedHeadingsComeBackAsSailedAndTheBytesRepeat) {
    sea.seed = 77;
    addShip(100.0f, 120.0f, 725.0f, 3.0f, 0);
    // 725 and -30 both lie outside 0 to 360, so wrapping a heading on save or load would show.
    addShip(104.0f, 121.0f, -30.0f, 0.0f, -1);
    const std::string first = sectionBytes(sea);
    Overworld loaded(&g);
    std::string out;
    bool good = false;
    out = testsupport::captureStdout([&] { good = readSection(loaded, first); });
    ASSERT_TRUE(good);
    EXPECT_NE(out.find("\tShip count: 2\n"), std::string::npos);
    ASSERT_EQ(loaded.ships.size(), 2u);
    EXPECT_EQ(loaded.ships[0].heading, 725.0f);
    EXPECT_EQ(loaded.ships[1].heading, -30.0f);
    EXPECT_EQ(loaded.seed, 77u);
    // Comparing whole sections also covers the fields that are not checked one by one above.
    EXPECT_EQ(sectionBytes(loaded), first);
}

TEST_F(SeaSave, DamagedSectionsAreRefusedWithOneLineEach) {
    addShip(100.0f, 120.0f, 10.0f, 5.0f, 0);
    const std::string good = sectionBytes(sea);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        size_t offset;
        float value;     // a float field, or
        int32_t count;   // the ship count when offset is 4
        size_t truncate; // bytes kept, 0 for all
    };
    const Case cases[] = {
        {"negative count", 4, 0.0f, -1, 0},
        {"count beyond the bytes left", 4, 0.0f, 5000, 0},
        {"count of two, one record", 4, 0.0f, 2, 0},
        {"x not a number", kHead + 4, nan, 0, 0},
        {"y infinite", kHead + 8, inf, 0, 0},
        {"x west of the world", kHead + 4, -1.0f, 0, 0},
        {"y past the world", kHead + 8, 4.0f * 100, 0, 0},
        {"speed too high", kHead + 16, 50.5f, 0, 0},
        {"speed negative", kHead + 16, -0.5f, 0, 0},
        {"heading beyond a million", kHead + 12, 2.0e6f, 0, 0},
        {"heading infinite", kHead + 12, -inf, 0, 0},
        {"record cut short", 0, 0.0f, 0, size_t(kHead) + 10},
        {"head cut short", 0, 0.0f, 0, 100},
        // A stray word where a record begins: passing it over would read the record's bytes
        // as the next ones.
        {"a record of another tag", kStrayTag, 0.0f, 2, 0},
        {"bytes after the last record", kTrailing, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        // The two markers are tested before the general branches; being nonzero, they would
        // otherwise reach the float write and overwrite the tag.
        if (c.offset == kStrayTag) {
            setValueAt<int32_t>(bytes, 4, c.count);
            bytes.insert(size_t(kHead), std::string("\x78\x56\x34\x12", 4));
        } else if (c.offset == kTrailing) {
            // The count still says one ship, so these three bytes belong to no record.
            bytes += std::string(3, '\0');
        } else if (c.offset == 4) setValueAt<int32_t>(bytes, 4, c.count);
        else if (c.offset) setValueAt<float>(bytes, c.offset, c.value);
        // Cutting at kHead + 10 leaves the record's tag and six bytes more; cutting at 100 ends
        // inside the grid.
        if (c.truncate) bytes.resize(c.truncate);
        Overworld loaded(&g);
        // A ship is put in beforehand, so an empty list afterwards proves that a refusal clears
        // it.
        loaded.ships.push_back(SShipRepresentation{});
        bool read = true;
        const std::string out = testsupport::captureStdout([&] { read = readSection(loaded, bytes); });
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(testsupport::linesContaining(out, "Overworld section"), 1) << c.what << ":\n" << out;
        EXPECT_TRUE(loaded.ships.empty()) << c.what;
    }
}

TEST_F(SeaSave, TheStreamFailsWithADamagedSection) {
    // A speed of 60 is written without complaint but is out of range when read.
    addShip(100.0f, 120.0f, 10.0f, 60.0f, 0);
    const std::string bytes = sectionBytes(sea);
    std::stringstream file(bytes, std::ios::in | std::ios::out | std::ios::binary);
    SaveStream stream = SaveStream::create(file);
    // Seeking to 4 steps over the tag, which deserialize expects to have been read already.
    stream.seek(4);
    Overworld loaded(&g);
    testsupport::captureStdout([&] { loaded.deserialize(stream, SAVE_VERSION); });
    EXPECT_FALSE(stream.good());
}

TEST_F(SeaSave, TheRecordClassesBesideTheSeaKeepTheirFormats) {
    std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
    SaveStream stream = SaveStream::create(file);
    stream.seek(0);
    SWindAffector affector;
    affector.direction = 270.0f;
    affector.serialize(stream, SAVE_VERSION);
    SWorldChunk chunk;
    chunk.cells[4095] = 3;
    chunk.serialize(stream, SAVE_VERSION);
    const std::string bytes = file.str();
    // The affector takes 12 bytes (tag, direction, strength); the chunk takes a tag, two bytes and
    // 4096 cells.
    ASSERT_EQ(bytes.size(), 12u + 4u + 2u + 4096u);
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), SERIALIZE_WIND_AFFECTOR);
    EXPECT_EQ(valueAt<float>(bytes, 4), 270.0f);
    // The test never sets this float, so 1.0 is the affector's default.
    EXPECT_EQ(valueAt<float>(bytes, 8), 1.0f);
    EXPECT_EQ(valueAt<int32_t>(bytes, 12), SERIALIZE_WORLD_CHUNK);
    EXPECT_EQ(valueAt<uint8_t>(bytes, bytes.size() - 1), 3);
}

} // namespace
