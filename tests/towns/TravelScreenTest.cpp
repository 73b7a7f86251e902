// The travel screen: its end by time or Escape with one transition, the arrival in a town with
// the fare and the goods kept in the departure town, other ids left to the script callback,
// which runs once.
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>
#include <lua.hpp>

#include "HarbourFixture.h"
#include "gui/Event.h"

namespace harbourtest {

class TravelScreen : public HarbourFixture {
protected:
    TravelScreen() {
        travel = g.travelScreen;
        // The game closes its script state when it goes.
        if (!g.luaState) g.luaState = luaL_newstate();
    }
    static sf::Event key(sf::Keyboard::Key code) {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key.code = code;
        return event;
    }
    bool covered(int id) {
        gui::Event event;
        event.type = gui::EVENT_TRANSITION_COVERED;
        event.param1 = id;
        bool passed = true;
        quietly([&] { passed = travel->onEventGUI(event); });
        return passed;
    }
    // A script function that stores its argument in the global `name`.
    int callback(const char* name) {
        lua_State* L = g.luaState;
        const std::string code = std::string("return function(id) ") + name + " = id end";
        EXPECT_EQ(luaL_dostring(L, code.c_str()), LUA_OK);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_Integer global(const char* name) {
        lua_getglobal(g.luaState, name);
        const lua_Integer value = lua_isnil(g.luaState, -1) ? -12345 : lua_tointeger(g.luaState, -1);
        lua_pop(g.luaState, 1);
        return value;
    }
    game::Travel* travel = nullptr;
};

TEST_F(TravelScreen, TheTripEndsOnceByTimeOrByEscape) {
    travel->destinationId = 2;
    quietly([&] { travel->begin(); });
    EXPECT_TRUE(travel->active);
    // Escape at once ends it; the second Escape starts nothing more and is consumed too.
    EXPECT_FALSE(travel->onEventSystem(key(sf::Keyboard::Escape)));
    EXPECT_FALSE(travel->onEventSystem(key(sf::Keyboard::Escape)));
    EXPECT_TRUE(travel->onEventSystem(key(sf::Keyboard::Space)));
    EXPECT_EQ(gui->transitions, std::vector<int>{game::hash("travel_enter_town")});

    // By time: the frame time adds up until ten seconds. A town's trip ends in the town's
    // transition; any other id, a negative one too, is the transition's id itself.
    const struct {
        int destination;
        int transition;
    } trips[] = {{7, 7}, {-1, -1}, {0, game::hash("travel_enter_town")}};
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.destination);
        gui->transitions.clear();
        travel->destinationId = trip.destination;
        quietly([&] { travel->begin(); });
        g.frameTime = 4.0f;
        for (int frame = 0; frame < 2; ++frame) travel->update();
        EXPECT_TRUE(gui->transitions.empty()) << "8 seconds";
        for (int frame = 0; frame < 3; ++frame) travel->update();
        EXPECT_EQ(gui->transitions, std::vector<int>{trip.transition});
        EXPECT_FALSE(travel->active);
    }
}

TEST_F(TravelScreen, ArrivingInATownPaysTheFareAndBringsTheGoodsAlong) {
    struct Case {
        double cost, treasure, expected;
        bool goodsFollow;
    };
    const Case cases[] = {{0.0, 100.0, 100.0, false}, {150.0, 100.0, -50.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        town->entered.clear();
        town->departures.clear();
        for (game::Inventory& kept : town->supplies) kept.clear();
        give(town->supplies[0], 26, 30.0); // bread kept in the departure town
        give(town->supplies[2], 26, 5.0);
        g.party->treasure = c.treasure;
        travel->destinationId = 2;
        travel->departureId = 0;
        travel->travelCost = c.cost;
        town->townIndex = game::kOutsideTown;
        const int rolled = town->rolled;
        EXPECT_FALSE(covered(game::hash("travel_enter_town")));
        EXPECT_EQ(g.state, game::STATE_TOWN);
        EXPECT_EQ(town->entered, std::vector<int>{2});
        EXPECT_EQ(town->rolled, rolled + 1);
        EXPECT_EQ(g.party->treasure, c.expected);
        EXPECT_EQ(town->supplies[2].countItemOfType(26), c.goodsFollow ? 35.0 : 5.0);
        EXPECT_EQ(town->supplies[0].countItemOfType(26), c.goodsFollow ? 0.0 : 30.0);
    }
}

TEST_F(TravelScreen, OtherIdsStayOnTheDeckAndTheCallbackRunsOnce) {
    for (int id : {3, -1}) {
        SCOPED_TRACE(id);
        g.state = game::STATE_TRAVEL;
        travel->travelCost = 0;
        travel->setCompletionCallback(callback("arrived"));
        EXPECT_FALSE(covered(id));
        EXPECT_EQ(g.state, game::STATE_TRAVEL);
        EXPECT_TRUE(town->entered.empty());
        EXPECT_EQ(global("arrived"), id);
        EXPECT_EQ(travel->completionCallback(), -1);
        // A second trip without a new callback calls none.
        luaL_dostring(g.luaState, "arrived = nil");
        EXPECT_FALSE(covered(id));
        EXPECT_EQ(global("arrived"), -12345);
    }
    // Other GUI events pass on.
    gui::Event timer;
    timer.type = gui::EVENT_TIMER;
    EXPECT_TRUE(travel->onEventGUI(timer));
}

TEST_F(TravelScreen, TheDeckDrawsWithoutPicturesOrName) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 64));
    travel->destinationName.clear();
    travel->elapsed = 3.3f;
    travel->drawOn(target);
    travel->destinationName = "Cape";
    travel->drawOn(target);
}

} // namespace harbourtest
