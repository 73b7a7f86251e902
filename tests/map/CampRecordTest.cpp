// A campsite's save record: the members inside, its storage and the map-object part, each
// part checked for its tag when read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordFile.h"
#include "TestSupport.h"
#include "map/Camp.h"
#include "map/Inventory.h"

using namespace game;

// Saves camps to a byte string, compares the bytes at fixed offsets and loads them into fresh
// camps. The first test fills a camp, reads its tags, member count and id slots straight from the
// bytes, then checks that loading brings the same state back. The second overwrites one inner tag
// at a time and expects the load to fail with a message naming that part. Both find the map-object
// part by adding the storage record's size to 136.
TEST(CampRecord, LayoutRoundTripAndAtMostThirtyTwoMembers) {
    struct Case {
        const char* name;
        int members;
        int saved;
    };
    // With 33 members the last id, 132, has no slot: the count is written as 32 and the reloaded
    // camp has 32 members.
    const Case cases[] = {{"nobody inside", 0, 0}, {"two inside", 2, 2}, {"thirty-three inside", 33, 32}};
    for (const Case& c : cases) {
        Camp camp;
        camp.id = 12;
        camp.stateWords[stateword::kCampHousing] = 2;
        for (int i = 0; i < c.members; ++i) camp.members.push_back(100 + i);
        camp.inventory.addItem(createInventoryItem(35, 0, 0, 4.0, 100.0));
        testsupport::RecordFile records;
        const std::string bytes = records.save(camp);

        using testsupport::valueAt;
        EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x10009) << c.name;
        EXPECT_EQ(valueAt<int32_t>(bytes, 4), c.saved) << c.name;
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(valueAt<int32_t>(bytes, 8 + 4 * size_t(i)), i < c.saved ? 100 + i : -1) << c.name << " " << i;
        EXPECT_EQ(valueAt<int32_t>(bytes, 136), 0x1000B) << c.name;
        // The tag, the count and 32 four-byte ids take 4 + 4 + 128 = 136 bytes, so the storage
        // record starts there whatever the member count.
        const size_t objectPart = 136 + size_t(Inventory::kRecordSize);
        EXPECT_EQ(valueAt<int32_t>(bytes, objectPart), 0x10001) << c.name;

        Camp back;
        ASSERT_TRUE(records.load(back, 0x10009, bytes)) << c.name;
        EXPECT_EQ(back.members.size(), size_t(c.saved)) << c.name;
        EXPECT_EQ(back.id, 12) << c.name;
        EXPECT_EQ(back.stateWords[stateword::kCampHousing], 2) << c.name;
        EXPECT_EQ(back.inventory.items.size(), 1u) << c.name;
    }
}

TEST(CampRecord, APartUnderAnotherTagEndsTheReadWithOneLine) {
    Camp camp;
    testsupport::RecordFile records;
    const std::string bytes = records.save(camp);
    const size_t objectPart = 136 + size_t(Inventory::kRecordSize);
    struct Case {
        const char* name;
        size_t offset;
        const char* line;
    };
    const Case cases[] = {{"storage", 136, "(Camp) expected the storage record"},
                          {"map object", objectPart, "(Camp) expected the map-object record"}};
    for (const Case& c : cases) {
        Camp back;
        bool loaded = true;
        // 0x10008 matches neither the storage tag 0x1000B nor the map-object tag 0x10001, so
        // either position must be rejected.
        const std::string printed = testsupport::captureStdout(
            [&] { loaded = records.load(back, 0x10009, testsupport::withValueAt(bytes, c.offset, int32_t(0x10008))); });
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(testsupport::linesContaining(printed, ""), 1) << c.name << ": " << printed;
        EXPECT_NE(printed.find(c.line), std::string::npos) << c.name << ": " << printed;
    }
}
