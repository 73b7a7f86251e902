// Inventories, items, ships and campsites as scripts handle them, through the game's own script
// host: making items, adding them (with stacking), the query tables, the field methods, the
// refusal of items that are gone or already held, and a campsite's storage, fire, cooking and
// building.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "core/LiveObjects.h"
#include "map/objects/Camp.h"
#include "map/party/Character.h"
#include "map/items/Inventory.h"
#include "map/party/Player.h"
#include "map/objects/Ship.h"

namespace {

// Lets Lua scripts make items and handle an inventory, a ship and a camp, then checks the C++
// objects behind them. The objects live in the fixture or the test and reach Lua as plain
// pointers, which the wrappers check before use. Changes made by a script are therefore visible
// directly in the C++ fields, and a pointer to a destroyed or wrong object gives an error. Chunks
// go through the host when its messages or its printed output matter.
class InventoryBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        setPointer("pack", &pack);
    }

    // Runs a chunk through the host as game scripts run, keeping what it prints; "" or the
    // error message.
    std::string runThroughHost(const std::string& code) {
        std::string error;
        // The base class name is required: without it this function would call itself. `output` is
        // replaced on each run, so it holds the printing of the latest chunk alone.
        output = testsupport::captureStdout([&] { error = ScriptFixture::runThroughHost(code); });
        return error;
    }

    game::Inventory pack;
    std::string output;
};

TEST_F(InventoryBindings, AScriptMakesAddsAndQueriesItems) {
    // The pack receives an axe, 3 bread and herbs; the other 5 bread join the first stack, which
    // makes 8 in three slots. An empty query table asks for type 0 and finds nothing. `found2` and
    // `found3` differ just in the order of their fields, which must not matter. `found1` asks for
    // another type and stays nil.
    ASSERT_EQ(runThroughHost(R"(
        local utils = LuaUtils(gUtils)
        inv = LuaInventory(pack)
        axe = utils.createInventoryItem({primary = 1})
        inv.addItem(axe)
        inv.addItem(utils.createInventoryItem({primary = 26, amount = 3}))
        herbs = utils.createInventoryItem({secondary = 2, primary = 41, param3 = 4, param4 = 0.5})
        inv.addItem(herbs)
        more = utils.createInventoryItem({primary = 26, amount = 5})
        inv.addItem(more)
        count = inv.countItems()
        bread = inv.countItemOfType({primary = 26})
        anyOfCodeZero = inv.countItemOfType({})
        found1 = inv.getItemOfType({secondary = 2, primary = 5})
        found2 = inv.getItemOfType({primary = 41, secondary = 2})
        found3 = inv.getItemOfType({secondary = 2, primary = 41})
        local item = LuaInventoryItem(found2)
        item.param2(-1)
        param2 = item.param2()
        foods = #inv.getItemsWithCategory(0x40)
        foodsToo = #inv.getItemsWithCategory(0x40, 0)
        toolsNotArms = #inv.getItemsWithCategory(0x1, 0x2)
        outside = inv.getItemAtIndex(count) == nil and inv.getItemAtIndex(-1) == nil
        first = inv.getItemAtIndex(0)
    )"),
              "");
    EXPECT_EQ(globalInt("count"), 3) << "the second bread joined the first";
    EXPECT_TRUE(check("bread == 8"));
    EXPECT_TRUE(check("anyOfCodeZero == 0"));
    EXPECT_TRUE(check("found1 == nil"));
    EXPECT_TRUE(check("found2 == herbs and found3 == herbs"));
    // The field has 16 bits, so -1 reads back in Lua as 65535, while the C++ side below still sees
    // -1.
    EXPECT_EQ(globalInt("param2"), 65535);
    EXPECT_TRUE(check("foods == 2 and foodsToo == 2 and toolsNotArms == 0"));
    // Indexes start at 0, unlike Lua's own tables. With three items, 3 is one past the end, and it
    // gives nil just as -1 does.
    EXPECT_TRUE(check("outside and first == axe"));
    // Each category query prints the number of items it found. Leaving out the second mask is the
    // same as passing 0.
    EXPECT_EQ(output, "ITEMS WITH THAT CATEGORY: 2\nITEMS WITH THAT CATEGORY: 2\nITEMS WITH THAT CATEGORY: 0\n");

    ASSERT_EQ(pack.items.size(), 3u);
    // The slots keep the order of adding: axe 0, bread 1, herbs 2. `primary` ends up in `type` and
    // `secondary` in `param1`, and a condition that the script does not give starts at 100.
    const InventoryItem& herb = *pack.items[2];
    EXPECT_EQ(herb.type, 41);
    EXPECT_EQ(herb.param1, 2);
    EXPECT_EQ(herb.param2, -1);
    EXPECT_EQ(herb.param3, 4.0f);
    EXPECT_EQ(herb.param4, 0.5f);
    EXPECT_EQ(herb.condition, 100.0f);
    EXPECT_EQ(pack.selectedIndex, 0) << "script additions select nothing";

    // The merged item is gone: adding it again is a script error, as is adding a held item.
    std::string error = runThroughHost("inv.addItem(more)");
    // Lua still holds the old pointer in `more` after the merge. It is looked up among the living
    // objects before use, so the script gets an error and not freed memory.
    EXPECT_NE(error.find("no longer exists"), std::string::npos) << error;
    error = runThroughHost("inv.addItem(axe)");
    EXPECT_NE(error.find("already belongs"), std::string::npos) << error;
    error = runThroughHost("inv.addItem(pack)");
    EXPECT_NE(error.find("not an item"), std::string::npos) << error;
    // None of the three refused calls may have changed the pack.
    EXPECT_EQ(pack.items.size(), 3u);
}

TEST_F(InventoryBindings, ItemFieldsReadAndWriteInTheirOwnWidths) {
    InventoryItem* item = pack.addItem(game::createInventoryItem(1, 0, 0, 0.0, 100.0));
    setPointer("p", item);
    ASSERT_EQ(run("item = LuaInventoryItem(p)"), "");
    // Values too large for a field keep their low bits: 300 - 256 = 44, 258 - 256 = 2, and 65537 -
    // 65536 = 1. A float holds 0.1 with a tiny error, so it comes back close but not equal,
    // whereas 62.5 is exact in binary.
    runCases({
        {"type as a byte", "item.type(300)", "item.type() == 44"},
        {"condition", "item.condition(62.5)", "item.condition() == 62.5"},
        {"param1 as a byte", "item.param1(258)", "item.param1() == 2"},
        {"param2 stored as 16 bits", "item.param2(65537)", "item.param2() == 1"},
        {"param3 in single precision", "item.param3(0.1)", "math.abs(item.param3() - 0.1) < 1e-7 and item.param3() ~= 0.1"},
        {"param4", "item.param4(-3)", "item.param4() == -3"},
    });
    EXPECT_EQ(item->type, 44);
    EXPECT_EQ(item->param2, 1);

    // Taken out and destroyed by the game: the script's item reads as gone.
    testsupport::captureStdout([&] { pack.removeAmount(44 | 2 << 8, 1.0); });
    // The item was removed by a key that packs its type in the low byte and `param1` in the next:
    // 44 | 2 << 8 is 556. Both parts are the narrowed values from the rows above, so the key finds
    // the item.
    EXPECT_NE(run("item.type()").find("no longer exists"), std::string::npos);
}

// Between creation and adding, the item is alive but has no owner, and the script's variable is
// the one thing that refers to it.
TEST_F(InventoryBindings, ANewItemBelongsToNobodyUntilAdded) {
    ASSERT_EQ(run("made = LuaUtils(gUtils).createInventoryItem({primary = 3})"), "");
    lua_getglobal(L, "made");
    // What the script holds is the address of the item itself, so C++ can look at the same object.
    auto* made = static_cast<InventoryItem*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(game::isScriptObjectLive(made, game::ScriptObjectKind::InventoryItem));
    EXPECT_EQ(made->owner, nullptr);
    EXPECT_EQ(made->type, 3);
    EXPECT_EQ(made->condition, 100.0f);
    ASSERT_EQ(run("LuaInventory(pack).addItem(made)"), "");
    // The pack was empty, so there was no stack to join and the object itself was taken in. That
    // is why its pointer may still be read here.
    EXPECT_EQ(made->owner, &pack);
}

// An item of a type no definition has would be saved and then refused by the load: scripts
// can neither make one nor turn an item into one.
TEST_F(InventoryBindings, NoScriptMakesAnItemOfATypeTheGameCannotReadBack) {
    InventoryItem* item = pack.addItem(game::createInventoryItem(1, 0, 0, 0.0, 100.0));
    setPointer("p", item);
    ASSERT_EQ(run("item = LuaInventoryItem(p)"), "");
    // Types 0 and 49 are the nearest refused values on either side of the range, which ends at 48.
    // The check looks at the byte that would be stored: 256 becomes 0 and is refused, while 300 in
    // the test above becomes 44 and passes.
    const std::pair<const char*, const char*> cases[] = {
        {"no type", "LuaUtils(gUtils).createInventoryItem({})"},
        {"one past the last", "LuaUtils(gUtils).createInventoryItem({primary = 49})"},
        {"type 60", "LuaUtils(gUtils).createInventoryItem({primary = 60})"},
        {"type 255", "LuaUtils(gUtils).createInventoryItem({primary = 255})"},
        {"set to 0", "item.type(0)"},
        {"set to 60", "item.type(60)"},
        {"set to 256, a byte of 0", "item.type(256)"},
    };
    for (const auto& [what, chunk] : cases) {
        const std::string error = runThroughHost(chunk);
        EXPECT_NE(error.find("is no item type"), std::string::npos) << what << ": " << error;
    }
    // A refused write leaves the old type in place. The last valid type, 48, is then accepted,
    // which shows that the limit is not one too low.
    EXPECT_EQ(item->type, 1);
    ASSERT_EQ(run("item.type(48)"), "");
    EXPECT_EQ(item->type, 48);
    EXPECT_EQ(pack.items.size(), 1u);
}

// Setting a flag combines its bits with those already there, so no call can take one away.
// Checking a flag asks whether at least one of the given bits is set.
TEST_F(InventoryBindings, AShipsFlagsAreOnlyEverAdded) {
    game::Ship ship(21);
    ship.state.flags = game::SHIP_CHARTERED;
    setPointer("vessel", &ship);
    ASSERT_EQ(run("ship = LuaShip(vessel)"), "");
    // The rows build on each other and must stay in order. The ship starts with 4, adding 0
    // changes nothing, and adding 1 gives 5. The value 6 is 4 + 2, so it matches through the 4,
    // while 2 alone does not.
    runCases({
        {"chartered from the start", "", "ship.checkStateFlag(4) and not ship.checkStateFlag(1)"},
        {"no bits change nothing", "ship.setStateFlag(0)", "ship.checkStateFlag(4) and not ship.checkStateFlag(3)"},
        {"a bit joins the others", "ship.setStateFlag(1)", "ship.checkStateFlag(1) and ship.checkStateFlag(4)"},
        {"any of several bits", "", "ship.checkStateFlag(6) and not ship.checkStateFlag(2)"},
    });
    EXPECT_EQ(ship.state.flags, uint32_t(game::SHIP_CHARTERED | game::SHIP_UNDER_CONSTRUCTION));
}

// Boarding writes to both sides: the member gets the ship's number 21 and the ship's list gets the
// member's id 7. A second boarding changes neither and prints a line instead.
TEST_F(InventoryBindings, MembersBoardAShipAndScriptsReachItsCargo) {
    game::Ship ship(21);
    ship.inventory.addItem(game::createInventoryItem(26, 0, 0, 4.0, 100.0));
    game::Player sailor;
    sailor.id = 7;
    setPointer("vessel", &ship);
    setPointer("sailor", &sailor);
    ASSERT_EQ(runThroughHost(R"(
        local ship = LuaShip(vessel)
        ship.embark(sailor)
        ship.embark(sailor)
        cargo = ship.getInventory()
        bread = LuaInventory(cargo).countItemOfType({primary = 26})
    )"),
              "");
    EXPECT_EQ(sailor.params->vesselID, 21);
    EXPECT_EQ(ship.aboard, std::vector<int32_t>{7}) << "a member already aboard does not board twice";
    EXPECT_EQ(output, "Player trying to enter ship (21). Already on board (21)\n");
    EXPECT_TRUE(check("cargo == LuaShip(vessel).getInventory() and bread == 4"));
    lua_getglobal(L, "cargo");
    // Scripts get the ship's own inventory and not a copy, so whatever they add or take is really
    // on board.
    EXPECT_EQ(lua_touserdata(L, -1), &ship.inventory);
    lua_pop(L, 1);

    // Only a member that still exists can board.
    std::string error = runThroughHost("LuaShip(vessel).embark(vessel)");
    // The ship's pointer is valid, but it is the wrong kind of object. The kind is checked as well
    // as the existence, and nobody is added to the list.
    EXPECT_NE(error.find("not a member"), std::string::npos) << error;
    EXPECT_EQ(ship.aboard.size(), 1u);
}

// The camp's storage is the source of building material, and its state words hold the fire and the
// building work. Setting a member to work fills in that member's action with the camp's id, 31, as
// the target.
TEST_F(InventoryBindings, ACampsiteGivesItsStorageAndFireAndSetsMembersToWork) {
    game::Camp camp;
    camp.id = 31;
    camp.game = &game;
    camp.inventory.addItem(game::createInventoryItem(35, 0, 0, 10.0, 100.0));
    game::Player cook;
    game::Player builder;
    setPointer("site", &camp);
    setPointer("cook", &cook);
    setPointer("builder", &builder);
    ASSERT_EQ(run("camp = LuaMapObjCamp(site)"), "");
    runCases({
        {"its storage", "storage = camp.getInventory()", "LuaInventory(storage).countItemOfType({primary = 35}) == 10"},
        {"no fire yet", "", "camp.hasFire() == false"},
    });
    lua_getglobal(L, "storage");
    EXPECT_EQ(lua_touserdata(L, -1), &camp.inventory);
    lua_pop(L, 1);
    // The word is written directly because the question here is how `hasFire` reads it, not how a
    // fire is lit.
    camp.stateWords[game::stateword::kCampFire] = 1;
    EXPECT_TRUE(check("camp.hasFire() == true"));
    camp.stateWords[game::stateword::kCampFire] = 2; // only 1 is a fire
    EXPECT_TRUE(check("camp.hasFire() == false"));

    ASSERT_EQ(runThroughHost("camp.startCooking(cook, 37 + 256, 2.5)\n"
                             "camp.buildHousing(builder, 3.5, 2)\n"),
              "");
    EXPECT_EQ(cook.action.actionState, game::ACTION_COOKING);
    EXPECT_EQ(cook.action.actionTarget, 31);
    // 37 + 256 is 293: type 37 in the low byte and 1 in the next. The value is stored as given,
    // without being split.
    EXPECT_EQ(cook.action.actionParameter, 37 + 256);
    EXPECT_EQ(double(cook.action.actionAmount), 2.5);
    EXPECT_EQ(builder.action.actionState, game::ACTION_BUILDING_HOUSING);
    EXPECT_EQ(builder.action.actionTarget, 31);
    EXPECT_EQ(camp.stateWords[game::stateword::kCampTurnsLeft], 8);
    // The last argument of `buildHousing` is what ends up in this word.
    EXPECT_EQ(camp.stateWords[game::stateword::kCampBuilding], 2);
    // The 3.5 given to `buildHousing` leaves the storage at once, when the work is ordered: 10 -
    // 3.5 = 6.5.
    EXPECT_DOUBLE_EQ(camp.inventory.countItemOfTypeAndParam(35, 0), 6.5);

    // Only a member that still exists can be set to work.
    for (const char* call : {"camp.startCooking(site, 37, 1)", "camp.buildHousing(nil, 1, 1)"}) {
        const std::string error = runThroughHost(call);
        // The message has to name the wrapper class too, so that a script writer can find the
        // call. A pointer to the camp and a plain nil are refused in the same way.
        EXPECT_NE(error.find("LuaMapObjCamp."), std::string::npos) << call << ": " << error;
        EXPECT_NE(error.find("not a member"), std::string::npos) << call << ": " << error;
    }
    // The refused building order must not restart or change the work already under way.
    EXPECT_EQ(camp.stateWords[game::stateword::kCampTurnsLeft], 8);
}

} // namespace
