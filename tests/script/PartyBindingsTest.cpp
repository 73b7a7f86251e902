// The party as scripts reach it through gParty and the game's own script host: its members and
// vessels, new ships, the goods it holds across members and cargo, gold and reputation, and
// dismissing or clearing.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

#include "PartyMember.h"
#include "ScriptFixture.h"
#include "core/GameStateId.h"
#include "exploration/Logic.h"
#include "exploration/items/ItemActions.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/items/ItemRules.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"

namespace {

constexpr int kHerbs = 42;

class PartyBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        // The game makes its controller and party while it starts up; gParty is set from the
        // party, and new members and ships take their ids from the controller.
        game.logic = new game::Logic(&game);
        game.party = new game::Party(&game);
        ScriptFixture::SetUp();
        game.state = game::STATE_EXPLORATION;
        ASSERT_EQ(run("party = LuaParty(gParty)"), "");
    }

    game::Party& party() { return *game.party; }

    // A member built directly, so the test decides everything it holds.
    game::Player* addMember(const char* name) {
        game::Player* member = nullptr;
        testsupport::captureStdout([&] { member = testsupport::addPartyMember(game); });
        member->params->setName(name);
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
    party().selected = 1;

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
    // Outside the members the answer is nil: a script that wraps it anyway finds no member in it.
    for (const char* index : {"2", "-1"}) {
        ASSERT_EQ(run(std::string("m = party.getPlayer(") + index + ")"), "") << index;
        EXPECT_TRUE(check("m == nil and LuaPlayer(m).instance() == nil")) << index;
    }
}

TEST_F(PartyBindings, AnEmptyPartyHasANullSelectedMember) {
    ASSERT_EQ(run("m = party.getSelectedPlayer()"), "");
    EXPECT_TRUE(check("m == nil and LuaPlayer(m).instance() == nil"));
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
        {"reputation up", "party.increaseReputation(4)", "party.getReputation() == 7"},
        {"reputation down", "party.decreaseReputation(9)", "party.getReputation() == -2"},
    });
    // An amount that is no number is refused, and the treasure stays.
    EXPECT_NE(run("party.decreaseTreasure('many')").find("LuaParty.decreaseTreasure: argument 1 (amount): number expected"),
              std::string::npos);
    EXPECT_TRUE(check("party.getTreasure() == -2.5"));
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
        // Set up for its type, in the game whose party made it.
        EXPECT_EQ(ship->maxMoves, 8) << c.what;
        EXPECT_EQ(ship->game, &game) << c.what;
        EXPECT_EQ(ship->wakeParticles, game.particles) << c.what;
        const std::string name = ship->state.name;
        if (c.table == longTable) EXPECT_EQ(name, cut);
        else if (c.name) EXPECT_EQ(name, c.name) << c.what;
        else EXPECT_FALSE(name.empty()) << c.what << ": a random name";
    }
    // Every new ship has an id of its own.
    for (size_t i = 1; i < party().vessels.size(); ++i)
        EXPECT_NE(party().vessels[i]->id, party().vessels[i - 1]->id);
}

TEST_F(PartyBindings, GoodsAreCountedByTypeAndSubtypeAcrossMembersAndCargo) {
    game::Player* first = addMember("Ada Morrow");
    game::Player* second = addMember("Bram Teller");
    game::Ship* ship = addShip();
    give(*first->inventory, kHerbs, 0, 4.0);  // herbs of any kind
    give(*second->inventory, kHerbs, 2, 5.0); // herbs of kind 2
    give(*first->inventory, game::ITEM_TYPE_WOOD, 0, 2.0);
    give(ship->inventory, game::ITEM_TYPE_WOOD, 0, 3.0);
    runCases({
        {"a type alone", "n = party.countResource(42)", "n == 4"},
        {"a subtype of 0 is the same query", "n = party.countResource(42, 0)", "n == 4"},
        {"a subtype", "n = party.countResource(42, 2)", "n == 9"},
        {"members and cargo", "n = party.countResource(35)", "n == 5"},
        {"nothing of that", "n = party.countResource(36)", "n == 0"},
    });
}

TEST_F(PartyBindings, RemovingGoodsTakesFromMembersBeforeCargo) {
    game::Player* member = addMember("Ada Morrow");
    game::Ship* ship = addShip();
    give(*member->inventory, game::ITEM_TYPE_WOOD, 0, 2.0);
    give(ship->inventory, game::ITEM_TYPE_WOOD, 0, 3.0);
    give(ship->inventory, kHerbs, 2, 6.0);

    EXPECT_EQ(quietly("party.removeResource({primary = 35})"), "");
    EXPECT_DOUBLE_EQ(member->inventory->countItemOfType(game::ITEM_TYPE_WOOD), 2.0) << "no amount removes nothing";
    EXPECT_EQ(quietly("party.removeResource({primary = 35, amount = 4})"), "");
    EXPECT_DOUBLE_EQ(member->inventory->countItemOfType(game::ITEM_TYPE_WOOD), 0.0);
    EXPECT_DOUBLE_EQ(ship->inventory.countItemOfType(game::ITEM_TYPE_WOOD), 1.0);
    EXPECT_EQ(quietly("party.removeResource({primary = 42, secondary = 2, amount = 2.5})"), "");
    EXPECT_DOUBLE_EQ(ship->inventory.countItemOfType(game::itemCode(kHerbs, 2)), 3.5);
    EXPECT_EQ(quietly("party.removeResource()"), "") << "no table removes nothing";
    EXPECT_DOUBLE_EQ(ship->inventory.countItemOfType(game::ITEM_TYPE_WOOD), 1.0);
}

// Goods a script takes may be in a member's hand or quick slots: the slots let go of them in
// the same call, for every member, selected or not, before the items are freed (the sanitizer
// build would see the HUD's and the hands' reads of a freed item otherwise).
TEST_F(PartyBindings, TakingAnEquippedAxeEmptiesEverySlotThatHeldIt) {
    constexpr int kAxe = 1;
    game::Player* selected = addMember("Ada Morrow");
    game::Player* other = addMember("Bram Teller");
    party().selected = 0;
    InventoryItem* first = selected->inventory->addItem(game::createInventoryItem(kAxe, 0, 1, 0.0, 100.0));
    selected->equipment[0] = first;
    selected->quickSlots[3] = first;
    InventoryItem* second = other->inventory->addItem(game::createInventoryItem(kAxe, 0, 1, 0.0, 100.0));
    other->equipment[1] = second;
    other->quickSlots[0] = second;
    InventoryItem* flint = other->inventory->addItem(game::createInventoryItem(3, 0, 1, 0.0, 100.0));
    other->equipment[0] = flint;

    EXPECT_EQ(quietly("party.removeResource({primary = 1, amount = 2})"), "");
    EXPECT_EQ(selected->inventory->countItemOfType(kAxe), 0.0);
    EXPECT_EQ(other->inventory->countItemOfType(kAxe), 0.0);
    for (game::Player* member : {selected, other}) {
        for (const InventoryItem* slot : member->equipment) EXPECT_TRUE(slot == nullptr || slot == flint);
        for (const InventoryItem* slot : member->quickSlots) EXPECT_EQ(slot, nullptr);
    }
    EXPECT_EQ(other->equipment[0], flint) << "what stays in the pack stays in hand";
    bool oneHanded = false, twoHanded = false;
    game.logic->items.handsInUse(*game.logic, &oneHanded, &twoHanded);
    EXPECT_FALSE(oneHanded || twoHanded);
}

TEST_F(PartyBindings, DismissingAndClearingLeaveNoMemberForScripts) {
    addMember("Ada Morrow");
    game::Player* second = addMember("Bram Teller");
    addMember("Cato Wren");
    addShip();
    party().selected = 2;
    // In town nothing holds the members: the party may shrink there.
    game.state = game::STATE_TOWN;
    ASSERT_EQ(run("kept = LuaPlayer(party.getPlayer(1))"), "");

    for (const char* outside : {"party.dismissMember(3)", "party.dismissMember(-1)"}) {
        EXPECT_EQ(quietly(outside), "") << outside;
        EXPECT_EQ(party().members.size(), 3u) << outside;
    }
    // The index is the first argument; one after it is not read.
    EXPECT_EQ(quietly("party.dismissMember(1, 0)"), "");
    ASSERT_EQ(party().members.size(), 2u);
    EXPECT_EQ(std::count(party().members.begin(), party().members.end(), second), 0);
    EXPECT_TRUE(check("party.getSelectedPlayer() == party.getPlayer(1)")) << "the selection stays on the members";
    EXPECT_NE(run("kept.isOnShip()").find("no longer exists"), std::string::npos);

    EXPECT_EQ(quietly("party.clear()"), "");
    EXPECT_TRUE(check("party.getMemberCount() == 0 and party.getVesselCount() == 0"));
}

namespace {

// A controller that knows one campsite and counts how often the actions were rebuilt.
class CampLogic : public game::Logic {
public:
    using Logic::Logic;
    game::MapObject* findObjectById(int32_t id) override { return id == camp.id ? &camp : nullptr; }
    void refreshAvailableActions(bool) override { ++refreshes; }
    game::Camp camp;
    int refreshes = 0;
};

} // namespace

TEST_F(PartyBindings, TheCampfireIsTheSelectedMembersCampsites) {
    auto* logic = new CampLogic(&game);
    delete game.logic;
    game.logic = logic;
    logic->camp.id = 9;
    game::Player* member = addMember("Ada Morrow");

    EXPECT_EQ(run("party.enableCampfire(true)"), "");
    EXPECT_EQ(logic->camp.stateWords[game::stateword::kCampFire], 0) << "a member in no camp lights nothing";
    EXPECT_EQ(logic->refreshes, 0);

    member->params->campID = 9;
    struct Case {
        const char* code;
        int fire;
    };
    // The flag is the first argument.
    for (const Case& c : {Case{"party.enableCampfire(true)", 1}, Case{"party.enableCampfire(false, true)", 0},
                          Case{"party.enableCampfire(true, false)", 1}}) {
        EXPECT_EQ(run(c.code), "") << c.code;
        EXPECT_EQ(logic->camp.stateWords[game::stateword::kCampFire], c.fire) << c.code;
    }
    EXPECT_EQ(logic->refreshes, 3);
    EXPECT_NE(run("party.enableCampfire()").find("LuaParty.enableCampfire: argument 1 (lit)"), std::string::npos);
    EXPECT_EQ(logic->camp.stateWords[game::stateword::kCampFire], 1);
}
