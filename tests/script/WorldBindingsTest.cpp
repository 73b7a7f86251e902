// The world as scripts reach it through gWorld: what the next world is asked to hold, how much
// of it has been discovered, and the static objects, campsites among them.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "ScriptFixture.h"
#include "map/Camp.h"
#include "map/Player.h"
#include "world/WorldInstance.h"

namespace {

class WorldBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        game.world = new game::WorldInstance(&game);
        ScriptFixture::SetUp();
        ASSERT_EQ(runThroughHost("w = LuaWorldInstance(gWorld)"), "");
    }
    void TearDown() override { world().staticObjects.clear(); }

    game::WorldInstance& world() { return *game.world; }
};

} // namespace

TEST_F(WorldBindings, GenerationArgumentsGiveTemplesAndVillages) {
    world().generationArguments.numberOfTemples = 500;
    world().generationArguments.numberOfVillages = 1500;
    world().generationArguments.width = 4096;
    ASSERT_EQ(runThroughHost("a = w.getGenerationArguments() n = 0 for _ in pairs(a) do n = n + 1 end"), "");
    EXPECT_TRUE(check("a.temples == 500 and a.villages == 1500 and n == 2"));
    world().generationArguments.numberOfTemples = 65535; // unsigned fields stay positive
    EXPECT_TRUE(check("w.getGenerationArguments().temples == 65535"));
}

TEST_F(WorldBindings, DiscoveredShareIsTextWithTwoDecimals) {
    world().setWorldSize(100, 100);
    world().tilesDiscovered = 1;
    EXPECT_TRUE(check("w.getDiscoveredPercentString() == '0.01%'"));
    world().setWorldSize(0, 0);
    EXPECT_TRUE(check("w.getDiscoveredPercentString() == '0.00%'"));
}

TEST_F(WorldBindings, StaticObjectsAndCampsitesByIdOrNil) {
    game::Camp camp;
    camp.id = 41;
    game::MapObject flag;
    flag.id = 42;
    world().staticObjects = {&flag, &camp};
    world().visibleStaticObjects.clear(); // scripts search all static objects, not the visible ones
    std::unique_ptr<game::Player> member;
    testsupport::captureStdout([&] { member = std::make_unique<game::Player>(); });
    member->game = &game;
    setPointer("camp", &camp);
    setPointer("flag", &flag);
    setPointer("member", member.get());

    EXPECT_TRUE(check("w.staticObjectForID(41) == camp and w.staticObjectForID(42) == flag"));
    EXPECT_TRUE(check("w.staticObjectForID(43) == nil"));

    struct Case {
        int32_t campID;
        const char* expect;
    };
    const Case cases[] = {{41, "camp"}, {-1, "nil"}, {43, "nil"}, {42, "flag"}};
    for (const Case& c : cases) {
        member->params->campID = c.campID;
        EXPECT_TRUE(check(std::string("w.getPlayerCampsite(member) == ") + c.expect)) << c.campID;
    }

    // Anything but a live member is refused with a script error, never read.
    EXPECT_NE(runThroughHost("w.getPlayerCampsite(camp)"), "");
    EXPECT_NE(runThroughHost("w.getPlayerCampsite()"), "");
    void* gone = member.get();
    member.reset();
    setPointer("gone", gone);
    EXPECT_NE(runThroughHost("w.getPlayerCampsite(gone)"), "");
}
