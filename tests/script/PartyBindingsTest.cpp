// The party as scripts reach it through gParty and the game's own script host: its members and
// vessels, new ships, the goods it holds across members and cargo, gold and reputation, and
// dismissing or clearing.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

#include "ScriptFixture.h"
#include "app/core/GameStateId.h"
#include "map/Inventory.h"
#include "map/Party.h"
#include "map/Player.h"
#include "map/Ship.h"

namespace {

constexpr int kHerbs = 42;
constexpr int kWood = 35;

class PartyBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        // The game makes its party while it starts up; gParty is set from it.
        game.party = new game::Party(&game);
        ScriptFixture::SetUp();
        game.state = game::STATE_EXPLORATION;
        ASSERT_EQ(run("party = LuaParty(gParty)"), "");
    }

    game::Party& party() { return *game.party; }

    // A member built directly, so the test decides everything it holds.
    game::Player* addMember(const char* name) {
        game::Player* member = nullptr;
        testsupport::captureStdout([&] { member = new game::Player; });
        member->game = &game;
        member->params->setName(name);
        party().members.push_back(member);
        return member;
    }
    game::Ship* addShip() {
        game::Ship* ship = party().createShip();
        party().vessels.push_back(ship);
        return ship;
    }
    static void give(game::Inventory& inventory, int type, int subtype, double amount) {
        inventory.addItem(game::createInventoryItem(type, subtype, 0, amount, 100.0));
    }

    // Runs a chunk whose party calls may print their own lines.
    std::string quietly(const std::string& code) {
        std::string error;
        testsupport::captureStdout([&] { error = runThroughHost(code); });
        return error;
    }
};

} // namespace

TEST_F(PartyBindings, MembersAndVesselsByIndex) {
    game::Player* first = addMember("Ada Morrow");
    game::Player* second = addMember("Bram Teller");
    game::Ship* ship = addShip();
    setPointer("first", first);
    setPointer("second", second);
    setPointer("ship", ship);
    party().selectedMember = 1;

    runCases({
        {"member count", "n = party.getMemberCount()", "n == 2"},
        {"vessel count", "n = party.getVesselCount()", "n == 1"},
        {"the selected member", "m = party.getSelectedPlayer()", "m == second"},
        {"the first member", "m = party.getPlayer(0)", "m == first"},
        {"a fractional index is truncated", "m = party.getPlayer(1.7)", "m == second"},
        {"the vessel", "v = party.getVessel(0)", "v == ship"},
        {"a vessel past the end", "v = party.getVessel(1)", "v == nil"},
        {"a negative vessel index", "v = party.getVessel(-1)", "v == nil"},
    });
    // Outside the members the answer is a null reference, not nil: a script wraps it and finds
    // no member in it.
    for (const char* index : {"2", "-1"}) {
        ASSERT_EQ(run(std::string("m = party.getPlayer(") + index + ")"), "") << index;
        EXPECT_TRUE(check("type(m) == 'userdata' and LuaPlayer(m).instance() == nil")) << index;
    }
}

TEST_F(PartyBindings, AnEmptyPartyHasANullSelectedMember) {
    ASSERT_EQ(run("m = party.getSelectedPlayer()"), "");
    EXPECT_TRUE(check("type(m) == 'userdata' and LuaPlayer(m).instance() == nil"));
    EXPECT_TRUE(check("party.getMemberCount() == 0 and party.getVesselCount() == 0"));
}

TEST_F(PartyBindings, AVesselIndexMustBeANumber) {
    addShip();
    const std::string error = run("party.getVessel('first')");
    EXPECT_NE(error.find("number expected"), std::string::npos) << error;
    EXPECT_NE(run("party.getVessel()").find("number expected"), std::string::npos);
    EXPECT_EQ(run("v = party.getVessel('0')"), "") << "a text that reads as a number is a number";
    EXPECT_TRUE(check("v ~= nil"));
}

TEST_F(PartyBindings, TreasureAndReputationChangeByWholeAmounts) {
    party().treasure = 25.5;
    party().reputation = 3.0;
    runCases({
        {"treasure", "t = party.getTreasure()", "t == 25.5"},
        {"reputation", "r = party.getReputation()", "r == 3"},
        {"increase", "party.increaseTreasure(10)", "party.getTreasure() == 35.5"},
        {"an amount is truncated", "party.increaseTreasure(2.9)", "party.getTreasure() == 37.5"},
        {"below zero", "party.decreaseTreasure(40)", "party.getTreasure() == -2.5"},
        {"a non-number is 0", "party.decreaseTreasure('many')", "party.getTreasure() == -2.5"},
        {"reputation up", "party.increaseReputation(4)", "party.getReputation() == 7"},
        {"reputation down", "party.decreaseReputation(9)", "party.getReputation() == -2"},
    });
}

TEST_F(PartyBindings, CreatedShipsJoinTheVesselsWithTheirFlagsTypeAndName) {
    struct Case {
        const char* what;
        const char* table;
        bool chartered;
        int vesselType;
        const char* name; // null: a random name
    };
    const std::string seventy(70, 'k');
    const std::string longTable = "{name = '" + seventy + "'}";
    const Case cases[] = {
        {"chartered without a name", "{chartered = true}", true, -1, nullptr},
        {"an empty name", "{name = ''}", false, -1, nullptr},
        {"the one vessel type", "{type = 0, name = 'Gull'}", false, 0, "Gull"},
        {"a false flag", "{chartered = false, name = 'Tern'}", false, -1, "Tern"},
        {"a name that is not text", "{name = {}}", false, -1, nullptr},
        {"no table", "", false, -1, nullptr},
        {"a long name", longTable.c_str(), false, -1, nullptr},
    };
    const std::string cut = seventy.substr(0, 63);
    size_t count = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(quietly(std::string("s = party.createShip(") + c.table + ")"), "") << c.what;
        ASSERT_EQ(party().vessels.size(), ++count) << c.what;
        game::Ship* ship = party().vessels.back();
        lua_getglobal(L, "s");
        EXPECT_EQ(lua_touserdata(L, -1), ship) << c.what;
        lua_pop(L, 1);
        EXPECT_TRUE(check("party.getVesselCount() == " + std::to_string(count) + " and party.getVessel(" +
                          std::to_string(count - 1) + ") == s"))
            << c.what;
        EXPECT_EQ((ship->state.flags & game::SHIP_CHARTERED) != 0, c.chartered) << c.what;
        EXPECT_EQ(ship->vesselType, c.vesselType) << c.what;
        const std::string name = ship->state.name;
        if (c.table == longTable) EXPECT_EQ(name, cut);
        else if (c.name) EXPECT_EQ(name, c.name) << c.what;
        else EXPECT_FALSE(name.empty()) << c.what << ": a random name";
    }
    // Every new ship has an id of its own.
    for (size_t i = 1; i < party().vessels.size(); ++i)
        EXPECT_NE(party().vessels[i]->id, party().vessels[i - 1]->id);
}

TEST_F(PartyBindings, ClearingLeavesNoMemberForScripts) {
    addMember("Ada Morrow");
    addShip();
    ASSERT_EQ(run("kept = LuaPlayer(party.getPlayer(0))"), "");
    EXPECT_EQ(quietly("party.clear()"), "");
    EXPECT_TRUE(check("party.getMemberCount() == 0 and party.getVesselCount() == 0"));
    EXPECT_NE(run("kept.isOnShip()").find("no longer exists"), std::string::npos);
}
