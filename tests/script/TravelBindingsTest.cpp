// The travel screen as scripts reach it through gTravelScreen, and the harbour's windows that
// scripts open through gTownState (none between towns).
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "TestSupport.h"
#include "exploration/Logic.h"
#include "gui/Event.h"
#include "map/party/Party.h"
#include "bindings/TownBindings.h"
#include "towns/Town.h"
#include "towns/harbour/Travel.h"

namespace travelbindings {

// The four overrides replace the harbour windows with a word in a shared list, which records which
// were asked for and in what order.
class RecordingTown : public game::Town {
public:
    using Town::Town;
    void showScheduleAndCharterWindow() override { opened.push_back("schedule"); }
    void showShipwrightWindow() override { opened.push_back("shipwright"); }
    void showDocksWindow() override { opened.push_back("docks"); }
    void showShipConstructionCompleteWindow() override { opened.push_back("complete"); }
    std::vector<std::string> opened;
};

class TravelBindings : public testsupport::ScriptFixture {
protected:
    // The trip and the town are both in game before the base SetUp, because the chunk at the end
    // wraps the two globals that lead to them.
    void SetUp() override {
        game.logic = new game::Logic(&game);
        game.party = new game::Party(&game);
        town = new RecordingTown(&game);
        game.townState = town;
        travel = new game::Travel(&game);
        game.travelScreen = travel;
        ScriptFixture::SetUp();
        ASSERT_EQ(run("travel = LuaTravelScreen(gTravelScreen) town = LuaTownState(gTownState)"), "");
    }
    // The registry entries that hold functions.
    int registeredFunctions() {
        int count = 0;
        // A nil key starts the walk. Each lua_next takes the key off the stack and pushes the next
        // key with its value, so the loop pops only the value. When the table ends nothing is left
        // on the stack.
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX)) {
            if (lua_isfunction(L, -1)) ++count;
            lua_pop(L, 1);
        }
        return count;
    }
    // The covering of a trip that does not end in a town: only the callback runs.
    void arrive(int id) {
        // The event goes straight to the screen's handler, so no transition has to be shown or
        // timed. Its id is carried in param1, and the tests set destinationId to the same number
        // first.
        gui::Event event;
        event.type = gui::EVENT_TRANSITION_COVERED;
        event.param1 = id;
        testsupport::captureStdout([&] { travel->onEventGUI(event); });
    }

    RecordingTown* town = nullptr;
    game::Travel* travel = nullptr;
};

TEST_F(TravelBindings, SettersAndGettersReachTheTrip) {
    runCases({
        {"ids", "travel.setDepartureId(-1) travel.setDestinationId(2)",
         "travel.getDepartureId() == -1 and travel.getDestinationId() == 2"},
    });
    ASSERT_EQ(run("travel.setTravelCost(12.5) travel.setDestinationName('Cape')"), "");
    // The values are read from the fields themselves, so a setter and getter that agreed with each
    // other but missed the trip would not pass.
    EXPECT_EQ(travel->travelCost, 12.5);
    EXPECT_EQ(travel->destinationName, "Cape");
}

TEST_F(TravelBindings, OnCompleteTwiceKeepsOnlyTheSecondFunction) {
    // The registry may hold functions before the test adds its own, so the checks compare with
    // this count and not with zero.
    const int before = registeredFunctions();
    ASSERT_EQ(run("travel.onComplete(function(id) first = id end)"), "");
    ASSERT_EQ(run("travel.onComplete(function(id) second = id end)"), "");
    EXPECT_EQ(registeredFunctions(), before + 1) << "the replaced function is released";
    travel->destinationId = 5;
    arrive(5);
    // The first function never ran, so its global was never assigned and reads as nil.
    EXPECT_EQ(globalString("first"), "<nil>");
    EXPECT_EQ(globalInt("second"), 5);
    EXPECT_EQ(registeredFunctions(), before) << "a callback runs once and is released";
    // No new callback: nothing runs.
    ASSERT_EQ(run("second = nil"), "");
    // The global was cleared first. Had the released callback run again, it would hold 5 once
    // more.
    arrive(5);
    EXPECT_EQ(globalString("second"), "<nil>");
}

TEST_F(TravelBindings, OnCompleteLeavesItsArgumentOnTheStack) {
    // A binding method leaves its arguments where they are and pushes only its results; the
    // template checks this after every call in a build with assertions.
    lua_pushlightuserdata(L, travel);
    // The binding is built by hand from the pointer on top of the stack, without a script call in
    // between. Emptying the stack afterwards puts the function returned by the next chunk at index
    // 1, where a method expects its first argument.
    LuaTravelScreen binding(L);
    lua_settop(L, 0);
    ASSERT_EQ(luaL_dostring(L, "return function(id) done = id end"), LUA_OK);
    ASSERT_EQ(lua_gettop(L), 1);
    // No results are returned and the function is still at index 1. Since luaL_ref pops the value
    // it stores, an implementation using it has to store a copy.
    EXPECT_EQ(binding.onComplete(L), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_TRUE(lua_isfunction(L, 1));
    // With the stack emptied, the callback can run on arrival only if the binding kept its own
    // reference to it.
    lua_settop(L, 0);
    travel->destinationId = 2;
    arrive(2);
    EXPECT_EQ(globalInt("done"), 2);
}

TEST_F(TravelBindings, OnCompleteTakesOnlyAFunction) {
    ASSERT_EQ(run("travel.onComplete(function(id) kept = id end)"), "");
    // A missing argument, a number and a string must all fail with the same message, and must do
    // so before the stored callback is released.
    for (const char* call : {"travel.onComplete()", "travel.onComplete(5)", "travel.onComplete('f')"}) {
        const std::string error = run(call);
        EXPECT_NE(error.find("LuaTravelScreen.onComplete: argument 1 (callback): function expected"), std::string::npos)
            << call << ": " << error;
    }
    travel->destinationId = 3;
    arrive(3);
    EXPECT_EQ(globalInt("kept"), 3) << "a refused call keeps the callback it had";
}

TEST_F(TravelBindings, HarbourWindowsOpenOnlyInATown) {
    // Any real town would do, and all four windows are called in one chunk so that their order is
    // checked too.
    town->townIndex = 1;
    ASSERT_EQ(run("town.showScheduleAndCharterWindow() town.showShipwrightWindow() town.showDocksWindow() "
                  "town.showShipConstructionCompleteWindow()"),
              "");
    EXPECT_EQ(town->opened, (std::vector<std::string>{"schedule", "shipwright", "docks", "complete"}));
    town->opened.clear();
    town->townIndex = game::kOutsideTown;
    std::string printed = testsupport::captureStdout([&] { EXPECT_EQ(run("town.showDocksWindow()"), ""); });
    EXPECT_TRUE(town->opened.empty());
    // Every line contains the empty text, so this counts all printed lines: the refused window
    // must give exactly one.
    EXPECT_EQ(testsupport::linesContaining(printed, ""), 1);
}

} // namespace travelbindings
