/*
 * Checks that ids handed out by the game's Logic stay unique after loads and across threads. The
 * fixture sends a MapObject through save bytes and back, and reading it is what moves the counter
 * the tests then probe with nextObjectId. Resetting starts the count at 1 again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "RecordFile.h"
#include "GlobalContextScope.h"
#include "app/Game.h"
#include "core/persistence/Serializable.h"
#include "exploration/Logic.h"
#include "map/MapObject.h"

using namespace game;

namespace {

class ObjectIds : public ::testing::Test {
protected:
    void SetUp() override {
        game.logic = new Logic(&game);
        context.set(&game);
    }

    // Writes an object with the id through a save file and reads it into a fresh one.
    void loadObjectWithId(int32_t id) {
        MapObject saved;
        saved.id = id;
        const std::string bytes = file.write([&](SaveStream& s) { saved.serialize(s, SAVE_VERSION); });
        SaveStream& s = file.open(bytes);
        // serialize writes this type tag first, so it must be consumed here before deserialize
        // reads the rest.
        ASSERT_EQ(s.readInt32(), SERIALIZE_MAP_OBJECT);
        MapObject loaded;
        loaded.deserialize(s, SAVE_VERSION);
        ASSERT_TRUE(s.good());
        ASSERT_EQ(loaded.id, id);
    }

    Game game;
    testsupport::RecordFile file;
    testsupport::GlobalContextScope context;
};

TEST_F(ObjectIds, AfterALoadIdsStartAboveEveryLoadedOne) {
    EXPECT_EQ(game.logic->nextObjectId(), 1);
    EXPECT_EQ(game.logic->nextObjectId(), 2);

    game.logic->resetObjectIds();
    for (int32_t id : {40, 7, 1234, 99}) loadObjectWithId(id);
    EXPECT_EQ(game.logic->nextObjectId(), 1235);
    loadObjectWithId(12); // a lower id never lowers the counter
    EXPECT_EQ(game.logic->nextObjectId(), 1236);

    loadObjectWithId(INT32_MAX); // a hostile id keeps the counter defined
    // The counter stops at the maximum instead of overflowing past it.
    EXPECT_EQ(game.logic->nextObjectId(), INT32_MAX);

    game.logic->resetObjectIds();
    EXPECT_EQ(game.logic->nextObjectId(), 1);
}

TEST_F(ObjectIds, ThreadsTakingIdsTogetherNeverShareOne) {
    constexpr int kThreads = 4, kEach = 5000;
    // Sized up front so each thread appends only to its own inner vector, without a lock.
    std::vector<std::vector<int32_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                taken[t].push_back(game.logic->nextObjectId());
                // By now this thread has drawn i + 1 distinct ids, so the counter is already past
                // i and the report leaves no gap.
                if (i % 100 == 0) game.logic->noteLoadedObjectId(i); // loaders report too
            }
        });
    for (std::thread& thread : threads) thread.join();
    std::set<int32_t> all;
    for (const auto& ids : taken) all.insert(ids.begin(), ids.end());
    // The set drops duplicates, so 20000 entries from 1 to 20000 mean no id was shared or skipped.
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), kThreads * kEach);
}

} // namespace
