// A member's map memory: chunks made on demand and dropped by a second 0, the x-major cells,
// the list order that saving keeps, and the record with its refusal of bad counts and tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordFile.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "map/view/MapMemory.h"

using namespace game;

namespace {

std::vector<std::pair<int, int>> positions(const MapMemory& m) {
    std::vector<std::pair<int, int>> out;
    for (const SMemoryChunk* c : m.chunks) out.push_back({c->chunkX, c->chunkY});
    return out;
}

} // namespace

TEST(MapMemoryCells, ReadingCreatesNothingAndChunksSplitAtMultiplesOf32) {
    MapMemory m;
    EXPECT_EQ(m.get(40, 70), 0);
    EXPECT_EQ(m.findChunk(40, 70), nullptr);
    EXPECT_TRUE(m.chunks.empty());

    m.set(31, 5, 9);
    m.set(32, 5, 7);
    ASSERT_EQ(m.chunks.size(), 2u) << "tiles 31 and 32 lie in different chunks";
    EXPECT_EQ(positions(m), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(m.get(31, 5), 9);
    EXPECT_EQ(m.get(32, 5), 7);
    EXPECT_EQ(m.get(5, 31), 0);
    EXPECT_EQ(m.chunks[0]->cells[31 * 32 + 5], 9) << "cells are x-major";
    EXPECT_EQ(m.chunks[1]->cells[0 * 32 + 5], 7);

    m.set(8191, 8191, 3);
    EXPECT_EQ(m.get(8191, 8191), 3);
    EXPECT_EQ(m.chunks.back()->chunkX, 255);
    // Off the covered area nothing is remembered, and nothing wraps onto another tile.
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -33}, std::pair{8192, 0}, std::pair{0, 8192 + 5}}) {
        m.set(x, y, 4);
        EXPECT_EQ(m.get(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(m.chunks.size(), 3u);
    EXPECT_EQ(m.get(0, 5), 0);
}

TEST(MapMemoryCells, ZeroClearsACellFirstAndDropsTheEmptyChunkSecond) {
    MapMemory m;
    m.set(100, 100, 0);
    EXPECT_TRUE(m.chunks.empty()) << "0 creates no chunk";

    m.set(40, 40, 12);
    m.set(70, 10, 5);
    m.set(40, 40, 0);
    ASSERT_EQ(m.chunks.size(), 2u) << "the chunk held a non-zero cell: only the cell clears";
    EXPECT_EQ(m.get(40, 40), 0);
    m.set(33, 63, 0);
    EXPECT_EQ(positions(m), (std::vector<std::pair<int, int>>{{2, 0}})) << "an all-zero chunk goes";
    EXPECT_EQ(m.findChunk(40, 40), nullptr);
    m.set(40, 40, 1);
    EXPECT_EQ(positions(m), (std::vector<std::pair<int, int>>{{2, 0}, {1, 1}})) << "a new chunk goes last";
}

namespace {

class MapMemoryRecord : public ::testing::Test {
protected:
    std::string save(MapMemory& m) { return file.write([&](SaveStream& s) { m.serialize(s, SAVE_VERSION); }); }
    // Reads as the member does, the tag first; the stream is left open for what follows.
    SaveStream& load(MapMemory& m, const std::string& bytes) {
        SaveStream& s = file.open(bytes);
        EXPECT_EQ(s.readInt32(), SERIALIZE_MAP_MEMORY);
        output = testsupport::captureStdout([&] { m.deserialize(s, SAVE_VERSION); });
        return s;
    }

    static void sample(MapMemory& m) {
        m.set(300, 10, 40); // chunk (9, 0)
        m.set(5, 6, 8);     // chunk (0, 0)
        m.set(70, 1000, 1); // chunk (2, 31)
    }

    testsupport::RecordFile file;
    std::string output;
};

} // namespace

TEST_F(MapMemoryRecord, ChunksAreSavedInListOrder) {
    MapMemory m;
    sample(m);
    const std::string bytes = save(m);
    ASSERT_EQ(bytes.size(), 4u + 4u + 3u * 1030u);
    using testsupport::valueAt;
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x10019);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 3);
    const size_t first = 8, second = 8 + 1030, third = 8 + 2 * 1030;
    EXPECT_EQ(valueAt<int32_t>(bytes, first), 0x1001D);
    EXPECT_EQ(valueAt<uint8_t>(bytes, first + 4), 9);
    EXPECT_EQ(valueAt<uint8_t>(bytes, first + 5), 0);
    EXPECT_EQ(valueAt<uint8_t>(bytes, first + 6 + (300 % 32) * 32 + 10), 40);
    EXPECT_EQ(valueAt<uint8_t>(bytes, second + 6 + 5 * 32 + 6), 8) << "x-major";
    EXPECT_EQ(valueAt<uint8_t>(bytes, third + 4), 2);
    EXPECT_EQ(valueAt<uint8_t>(bytes, third + 5), 31);
    // Non-zero: two bytes of each tag, the positions 9, 2 and 31, and the three cells.
    EXPECT_EQ(std::count(bytes.begin() + 8, bytes.end(), '\0'), 3 * 1030 - 6 - 3 - 3);

    MapMemory back;
    back.set(1000, 1000, 2); // already there: the saved chunks join it
    load(back, bytes);
    EXPECT_EQ(output, "");
    EXPECT_EQ(positions(back), (std::vector<std::pair<int, int>>{{31, 31}, {9, 0}, {0, 0}, {2, 31}}));
    EXPECT_EQ(back.get(300, 10), 40);
    EXPECT_EQ(back.get(5, 6), 8);
    EXPECT_EQ(back.get(70, 1000), 1);
    EXPECT_EQ(back.get(1000, 1000), 2);

    MapMemory empty;
    EXPECT_EQ(save(empty).size(), 8u);
}

TEST_F(MapMemoryRecord, TheFirstOfTwoChunksAtOnePositionAnswersUntilItGoes) {
    MapMemory m;
    m.set(3, 3, 5);
    const std::string bytes = save(m);
    MapMemory twice;
    twice.set(4, 4, 9);
    load(twice, bytes);
    ASSERT_EQ(twice.chunks.size(), 2u);
    EXPECT_EQ(twice.get(4, 4), 9);
    EXPECT_EQ(twice.get(3, 3), 0) << "the earlier chunk answers";
    twice.set(4, 4, 0);
    twice.set(4, 4, 0);
    ASSERT_EQ(twice.chunks.size(), 1u);
    EXPECT_EQ(twice.get(3, 3), 5) << "the loaded one takes over";
}

TEST_F(MapMemoryRecord, BadCountsAndABadChunkTagFailTheRecord) {
    MapMemory m;
    sample(m);
    std::string bytes = save(m) + std::string("\x2A\0\0\0", 4); // what the member reads next
    const std::pair<const char*, int32_t> counts[] = {{"negative", -1}, {"past the bytes", 4}, {"huge", 0x7FFFFFFF}};
    for (auto [name, count] : counts) {
        MapMemory target;
        target.set(1, 1, 1);
        SaveStream& s = load(target, testsupport::withValueAt<int32_t>(bytes, 4, count));
        EXPECT_FALSE(s.good()) << name;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << name << ": " << output;
        EXPECT_EQ(positions(target), (std::vector<std::pair<int, int>>{{0, 0}})) << name;
    }

    // The second chunk's tag is wrong: the record is damaged, and so is the save it is in.
    MapMemory target;
    SaveStream& s = load(target, testsupport::withValueAt<int32_t>(bytes, 8 + 1030, 0x10019));
    EXPECT_FALSE(s.good());
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}
