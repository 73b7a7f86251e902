// The world as scripts reach it through gWorld: what the next world is asked to hold, how much
// of it has been discovered, the static objects, campsites among them, the points of interest,
// pinned widgets and scripted edits.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "exploration/Logic.h"
#include "gui/Widget.h"
#include "map/objects/Camp.h"
#include "map/party/Player.h"
#include "world/WorldInstance.h"
#include "world/sectors/Sector.h"

namespace {

// Drives a WorldInstance from Lua through the global w and compares what scripts see or change
// with the C++ state of the same world. A test sets fields or hands over raw pointers with
// setPointer, runs a snippet and reads the world back. An empty string from runThroughHost means
// the script ran without error, while check takes a Lua condition that has to hold. SetUp makes w
// once, so fields a test changes later must still show through it. Where the printed text matters,
// it is captured and compared whole.
class WorldBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        game.world = new game::WorldInstance(&game);
        ScriptFixture::SetUp();
        ASSERT_EQ(runThroughHost("w = LuaWorldInstance(gWorld)"), "");
    }
    // TearDown runs after the test body has returned, when objects on its stack are already gone.
    // Emptying the list keeps later clean-up from following those pointers.
    void TearDown() override { world().staticObjects.clear(); }

    game::WorldInstance& world() { return *game.world; }
};

} // namespace

TEST_F(WorldBindings, GenerationArgumentsGiveTemplesAndVillages) {
    world().generationArguments.numberOfTemples = 500;
    world().generationArguments.numberOfVillages = 1500;
    world().generationArguments.width = 4096;
    // The width is set only to show that it stays out of the table: n counts the keys and must
    // come to 2.
    ASSERT_EQ(runThroughHost("a = w.getGenerationArguments() n = 0 for _ in pairs(a) do n = n + 1 end"), "");
    EXPECT_TRUE(check("a.temples == 500 and a.villages == 1500 and n == 2"));
    world().generationArguments.numberOfTemples = 65535; // unsigned fields stay positive
    EXPECT_TRUE(check("w.getGenerationArguments().temples == 65535"));
}

TEST_F(WorldBindings, DiscoveredShareIsTextWithTwoDecimals) {
    world().setWorldSize(100, 100);
    // One tile of 100 x 100 is 1 / 10000, or 0.01%, the smallest share that two decimals can show.
    world().tilesDiscovered = 1;
    EXPECT_TRUE(check("w.getDiscoveredPercentString() == '0.01%'"));
    // A world without tiles leaves nothing to divide by, and the text must still be a plain zero.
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
    // The lookup goes by id alone: 42 belongs to a plain MapObject and is still returned. Both -1
    // and an id that no object has, such as 43, give nil.
    const Case cases[] = {{41, "camp"}, {-1, "nil"}, {43, "nil"}, {42, "flag"}};
    for (const Case& c : cases) {
        member->params->campID = c.campID;
        EXPECT_TRUE(check(std::string("w.getPlayerCampsite(member) == ") + c.expect)) << c.campID;
    }

    // Anything but a live member is refused with a script error, never read.
    EXPECT_NE(runThroughHost("w.getPlayerCampsite(camp)"), "");
    EXPECT_NE(runThroughHost("w.getPlayerCampsite()"), "");
    // The same address was accepted in the cases above, so the refusal below depends only on the
    // member having been destroyed.
    void* gone = member.get();
    member.reset();
    setPointer("gone", gone);
    EXPECT_NE(runThroughHost("w.getPlayerCampsite(gone)"), "");
}

TEST_F(WorldBindings, PointsOfInterestAreAddedCountedReadAndDeleted) {
    std::string printed = testsupport::captureStdout([&] {
        // Fields left out of the table count as 0, and a missing id becomes an empty string. Two
        // entries share the id 'well' on purpose, for the deletion further down.
        EXPECT_EQ(runThroughHost("w.addPOI({x = 3, y = -4, id = 'well'}) w.addPOI({}) w.addPOI({x = 9, id = 'well'})"), "");
    });
    EXPECT_EQ(printed, "position = (3, -4)\nPOIS: 3, -4\nposition = (0, 0)\nPOIS: 0, 0\nposition = (9, 0)\nPOIS: 9, 0\n");
    ASSERT_EQ(world().pois.size(), 3u);
    EXPECT_STREQ(world().pois[1]->id, "");
    setPointer("first", world().pois[0]);
    setPointer("last", world().pois[2]);
    runCases({
        {"count", "", "w.getPOICount() == 3"},
        {"by index from 0", "", "w.getPOI(0) == first and w.getPOI(2) == last"},
        {"outside the list", "", "w.getPOI(3) == nil and w.getPOI(-1) == nil and w.getPOI('0') == first"},
    });
    printed = testsupport::captureStdout([&] { EXPECT_EQ(runThroughHost("w.deletePOI('well')"), ""); });
    EXPECT_EQ(printed, "Delete POI (well)\n");
    // Only the first 'well' is removed. The later one survives and moves from index 2 to 1, so an
    // index kept by a script may mean another point after a deletion.
    EXPECT_TRUE(check("w.getPOICount() == 2 and w.getPOI(1) == last"));
    EXPECT_NE(runThroughHost("w.deletePOI()"), ""); // an id is required
    world().clearPOIs();
    EXPECT_TRUE(check("w.getPOICount() == 0 and w.getPOI(0) == nil"));
}

TEST_F(WorldBindings, OnlyLiveWidgetsArePinned) {
    auto widget = std::make_unique<gui::Widget>(&game, 0, 0, 10, 10);
    setPointer("widget", widget.get());
    // A valid pointer to something that is no widget: being non-null is not enough to be pinned.
    setPointer("notWidget", game.world);
    ASSERT_EQ(runThroughHost("w.pinWidgetToPosition({x = 10, y = 20, widget = widget, origin = 7}) "
                             "w.pinWidgetToPosition({widget = widget})"),
              "");
    ASSERT_EQ(world().pinnedWidgets.size(), 2u);
    const game::PinnedWidget& pinned = *world().pinnedWidgets[0];
    EXPECT_EQ(pinned.widget, widget.get());
    // Pin ids start at 1 and follow the order of the calls. Position and origin fall back to 0
    // when left out, as the second pin shows.
    EXPECT_EQ((std::vector<int32_t>{pinned.x, pinned.y, pinned.origin, pinned.id}), (std::vector<int32_t>{10, 20, 7, 1}));
    EXPECT_EQ(pinned.subjectObject, nullptr);
    EXPECT_EQ(pinned.subjectTile, nullptr);
    const game::PinnedWidget& bare = *world().pinnedWidgets[1];
    EXPECT_EQ((std::vector<int32_t>{bare.x, bare.y, bare.origin, bare.id}), (std::vector<int32_t>{0, 0, 0, 2}));

    for (const char* refused : {"w.pinWidgetToPosition({x = 1, widget = notWidget})", "w.pinWidgetToPosition({x = 1})",
                                "w.pinWidgetToPosition()"})
        EXPECT_NE(runThroughHost(refused), "") << refused;
    // The Lua global still holds the old address after this, so the next call passes a widget that
    // was accepted earlier but no longer exists.
    widget.reset();
    EXPECT_NE(runThroughHost("w.pinWidgetToPosition({widget = widget})"), "");
    EXPECT_EQ(world().pinnedWidgets.size(), 2u);

    ASSERT_EQ(runThroughHost("w.clearPinnedWidgets()"), "");
    EXPECT_TRUE(world().pinnedWidgets.empty());
    // Two pins took ids 1 and 2. The four refused calls used up none, and clearing the list does
    // not restart the count, so an id is not handed out again.
    EXPECT_EQ(world().nextPinId, 3);
}

TEST_F(WorldBindings, EditingClearsTilesAndPlacesObjects) {
    struct SpawningLogic : game::Logic {
        using Logic::Logic;
        // Records the call and spawns nothing. The null result goes back to the placing code,
        // which must finish without a script error all the same.
        game::MapObject* spawnObject(int kind, int x, int y) override {
            calls.push_back({kind, x, y});
            return nullptr;
        }
        std::vector<std::vector<int>> calls;
    };
    auto* logic = new SpawningLogic(&game);
    game.logic = logic;
    world().setWorldSize(128, 128);
    world().scratchFolder = "/nonexistent-derorariv-scratch/";
    game::SSector* sector = nullptr;
    testsupport::captureStdout([&] { sector = world().loadSectorNow(0, 0); });
    // Both tiles start with green at 200, so the clearing can be seen in the image.
    sector->image.setPixel(5, 6, sf::Color(140, 200, 64, 255));
    sector->image.setPixel(0, 0, sf::Color(140, 200, 64, 255));

    const std::string printed = testsupport::captureStdout([&] {
        EXPECT_EQ(runThroughHost("w.clearTile({x = 5, y = 6}) w.beginEditing() w.clearTile({x = 5, y = 6}) "
                                 "w.clearTile({}) w.placeObject({x = 1, y = 2, type = 3}) w.placeObject({}) "
                                 "w.endEditing()"),
                  "");
    });
    // Tile (5, 6) is cleared twice but listed once, because the call made before beginEditing
    // prints nothing. Empty tables act on tile (0, 0), with type 0 for the object.
    EXPECT_EQ(printed, "--- Begin editing world ---\n\tClear tile at (5, 6)\n\tClear tile at (0, 0)\n"
                       "\tPlace object (3) at (1, 2)\n\tPlace object (0) at (0, 0)\n--- End editing world ---\n");
    // Clearing sets green to 0 and must leave red, blue and alpha as they were.
    EXPECT_EQ(sector->image.getPixel(5, 6), sf::Color(140, 0, 64, 255));
    EXPECT_EQ(sector->image.getPixel(0, 0), sf::Color(140, 0, 64, 255));
    EXPECT_EQ(logic->calls, (std::vector<std::vector<int>>{{3, 1, 2}, {0, 0, 0}}));
    EXPECT_EQ(world().sectors.size(), 1u); // listed before the run: it stays
}
