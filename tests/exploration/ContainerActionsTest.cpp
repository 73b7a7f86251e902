// The selected member's actions on the items of a campsite's storage: eating and drinking open
// the consume window; picking up moves a piece or a flask whole when the member can carry it
// and asks for the amount of a stack; filling the flask takes what fits, no more than the
// member can carry; packing up the tent sends the member out of an emptied camp, which stays;
// an index outside the storage does nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "GuiWorld.h"
#include "HeadlessGame.h"
#include "ItemActionsGame.h"
#include "MessageGui.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "core/text/Localization.h"
#include "exploration/ActionType.h"
#include "exploration/Logic.h"
#include "exploration/items/ContainerItems.h"
#include "exploration/windows/ConsumeWindows.h"
#include "exploration/windows/Screens.h"
#include "map/objects/Camp.h"
#include "map/items/Inventory.h"
#include "map/party/Party.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"
#include "world/WorldInstance.h"
#include "LooseTileWorld.h"

namespace {

using namespace game;


// Replaces the two calls that would open a window with counters, so a test can tell which window
// an action asked for without one being built.
struct WindowLogic : Logic {
    using Logic::Logic;
    int consumeWindows = 0;
    int pickUpWindows = 0;
    InventoryItem* offered = nullptr;
    void showConsumeWindow(InventoryItem* item, Inventory*) override {
        ++consumeWindows;
        offered = item;
    }
    void showItemPickUpWindow(InventoryItem* item, Inventory*) override {
        ++pickUpWindows;
        offered = item;
    }
};

// One item to create. The amount goes in as the fourth argument of createInventoryItem and is read
// back by the tests as param3; pieces such as a knife get 0.
struct Goods {
    int type;
    double amount;
};

// A running exploration with one party member who has entered a camp. The raw pointers repeat what
// the game holds, so the tests reach the message list, the counters and both inventories without
// casts.
class ContainerActions : public ::testing::Test {
protected:
    void SetUp() override {
        Game& g = world.game;
        g.gui = gui = new testsupport::MessageGui(g.interfaceHost());
        g.logic = logic = new WindowLogic(&g);
        // The campsite's own tile is loaded land: a member leaving the camp steps onto it.
        auto* ground = new testsupport::LooseTileWorld(&g);
        ground->add(0, 0);
        g.world = ground;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // member and camp still null.
        ASSERT_TRUE(testsupport::startExploring(g));
        // Strength 5 carries 21.95.
        member = testsupport::addPackMember(g);
        camp = testsupport::addCamp(g);
        camp->enter(member);
    }
    // One of the packing tests leaves the campsite screen open. It is closed here because the game
    // and its gui still exist; the fixture's members are destroyed only after TearDown.
    void TearDown() override {
        world.game.screens->showScreen(0);
    }

    // Adds in list order, and the tests address items by that order: with wood, tent, tent the
    // last tent is items[2].
    void fill(Inventory& inventory, const std::vector<Goods>& goods) {
        for (const Goods& g : goods) inventory.addItem(createInventoryItem(g.type, 0, 0, g.amount, 100.0));
    }
    // A running total, so callers must compare two readings.
    int takeSounds() { return world.voice(6, 3).plays; }

    guitest::GuiWorld world{1};
    testsupport::MessageGui* gui = nullptr;
    WindowLogic* logic = nullptr;
    Player* member = nullptr;
    Camp* camp = nullptr;
    testsupport::GlobalContextScope context;
};

// All rows run in one game. Each row empties and refills both inventories and performs a single
// action, so a new check on other state needs its own reset in the loop.
TEST_F(ContainerActions, EachActionOnAStoredItem) {
    struct Case {
        const char* name;
        std::vector<Goods> storage;
        std::vector<Goods> pack;
        int index;
        int action;
        // Here false goes with the rows that take an item, fill the flask or are refused for
        // weight, and true with those that ask for a window or change nothing. It is not a success
        // flag: packing up the only tent moves it and returns true.
        bool result;
        int consumeWindows, pickUpWindows;
        bool refused; // "not_enough_space"
        // Plays of the take sound. inventoryDirty is expected to be set exactly when this is not
        // 0.
        int sounds;
        size_t storageLeft, packHolds;
        double storedAmount; // of item 0 of the storage afterwards (when left)
        double flaskAmount;  // of the pack's flask afterwards; -1 without one
    };
    // Filling tops up to 24: a flask at 20 takes 4 of 10 units and leaves 6. Water of NaN counts
    // as 0, and a flask already at 30 neither gains nor loses; both still play the sound and
    // return false like a real fill. In the heavy row 21 + 1.66 = 22.66, so the flask stays.
    const Case cases[] = {
        {"an index past the end", {{ITEM_TYPE_KNIFE, 0}}, {}, 1, ACTION_PICK_UP, true, 0, 0, false, 0, 1, 0, 0, -1},
        {"a negative index", {{ITEM_TYPE_KNIFE, 0}}, {}, -1, ACTION_PICK_UP, true, 0, 0, false, 0, 1, 0, 0, -1},
        {"eat", {{ITEM_TYPE_BERRIES, 2}}, {}, 0, ACTION_EAT, true, 1, 0, false, 0, 1, 0, 2, -1},
        {"drink", {{ITEM_TYPE_FRESH_WATER, 5}}, {}, 0, ACTION_DRINK, true, 1, 0, false, 0, 1, 0, 5, -1},
        {"pick up a piece", {{ITEM_TYPE_KNIFE, 0}}, {}, 0, ACTION_PICK_UP, false, 0, 0, false, 1, 0, 1, 0, -1},
        {"pick up a stack", {{ITEM_TYPE_BERRIES, 2}}, {}, 0, ACTION_PICK_UP, true, 0, 1, false, 0, 1, 0, 2, -1},
        {"pick up an empty flask", {{ITEM_TYPE_FLASK, 0}}, {}, 0, ACTION_PICK_UP, false, 0, 0, false, 1, 0, 1, 0, 0},
        // 21 of stone and a flask of 0.1 + 24 x 0.065 is more than 21.95.
        {"a full flask too heavy", {{ITEM_TYPE_FLASK, 24}}, {{ITEM_TYPE_STONE, 60}}, 0, ACTION_PICK_UP, false, 0, 0, true, 0, 1, 1, 24,
         -1},
        {"fill without a flask", {{ITEM_TYPE_FRESH_WATER, 5}}, {}, 0, ACTION_FILL_UP_FLASK, true, 0, 0, false, 0, 1, 0, 5, -1},
        {"fill up to 24", {{ITEM_TYPE_FRESH_WATER, 10}}, {{ITEM_TYPE_FLASK, 20}}, 0, ACTION_FILL_UP_FLASK, false, 0, 0, false, 1, 1, 1, 6, 24},
        // 21.1 carried: 0.85 free is 13.08 units of water.
        {"fill as much as can be carried", {{ITEM_TYPE_FRESH_WATER, 30}}, {{ITEM_TYPE_FLASK, 0}, {ITEM_TYPE_STONE, 60}}, 0, ACTION_FILL_UP_FLASK, false,
         0, 0, false, 1, 1, 2, 30 - 0.85 / 0.065, 0.85 / 0.065},
        {"fill from water of no amount", {{ITEM_TYPE_FRESH_WATER, testsupport::kNaN}}, {{ITEM_TYPE_FLASK, 20}}, 0, ACTION_FILL_UP_FLASK, false, 0, 0, false,
         1, 1, 1, 0, 20},
        {"fill an over-full flask", {{ITEM_TYPE_FRESH_WATER, 10}}, {{ITEM_TYPE_FLASK, 30}}, 0, ACTION_FILL_UP_FLASK, false, 0, 0, false, 1, 1,
         1, 10, 30},
        {"an action of the map", {{ITEM_TYPE_KNIFE, 0}}, {}, 0, ACTION_DISEMBARK, true, 0, 0, false, 0, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camp->inventory.clear();
        member->inventory->clear();
        fill(camp->inventory, c.storage);
        fill(*member->inventory, c.pack);
        logic->consumeWindows = logic->pickUpWindows = 0;
        // Cleared after the fills, so a set flag can only come from the action below.
        logic->inventoryDirty = 0;
        gui->messages.clear();
        const int soundsBefore = takeSounds();

        EXPECT_EQ(logic->performItemAction(&camp->inventory, c.index, c.action, camp), c.result);
        EXPECT_EQ(logic->consumeWindows, c.consumeWindows);
        EXPECT_EQ(logic->pickUpWindows, c.pickUpWindows);
        EXPECT_EQ(gui->messages.size(), c.refused ? 1u : 0u);
        if (c.refused && !gui->messages.empty()) {
            EXPECT_EQ(gui->messages[0].first, translate("not_enough_space"));
            EXPECT_FLOAT_EQ(gui->messages[0].second, 0.16f);
        }
        EXPECT_EQ(takeSounds() - soundsBefore, c.sounds);
        EXPECT_EQ(logic->inventoryDirty != 0, c.sounds != 0);
        // Fatal, because items[0] is read just below; a mismatch here ends the whole table, not
        // only this row.
        ASSERT_EQ(camp->inventory.items.size(), c.storageLeft);
        EXPECT_EQ(member->inventory->items.size(), c.packHolds);
        if (c.storageLeft > 0) EXPECT_NEAR(camp->inventory.items[0]->param3, c.storedAmount, 1e-3);
        const InventoryItem* flask = member->inventory->findItemOfType(ITEM_TYPE_FLASK);
        // Three outcomes: -1 demands a pack without a flask, otherwise a flask found is compared,
        // and one expected but absent is reported without dereferencing null.
        if (c.flaskAmount < 0) EXPECT_EQ(flask, nullptr);
        else if (flask) EXPECT_NEAR(flask->param3, c.flaskAmount, 1e-3);
        else ADD_FAILURE() << "no flask in the pack";
    }
}

// The pack already holds two stacks, so the selection has to move to the newcomer. Comparing
// addresses also shows that the item itself changes hands and is not copied.
TEST_F(ContainerActions, APieceTakenBecomesTheMembersSelectedItem) {
    fill(*member->inventory, {{ITEM_TYPE_STONE, 1}, {ITEM_TYPE_WOOD, 2}});
    fill(camp->inventory, {{ITEM_TYPE_KNIFE, 0}});
    InventoryItem* knife = camp->inventory.items[0];
    logic->performItemAction(&camp->inventory, 0, ACTION_PICK_UP, camp);
    EXPECT_EQ(member->inventory->getSelectedItem(), knife);
}

// An emptied stack (a save may hold two of a kind) is taken as a piece and joins the pack's
// stack of its kind, which deletes it: nothing may touch it after the move.
TEST_F(ContainerActions, AnEmptyStackTakenJoinsThePacksStackOfItsKind) {
    fill(*member->inventory, {{ITEM_TYPE_BERRIES, 1.0}});
    fill(camp->inventory, {{ITEM_TYPE_BERRIES, 0.0}});
    logic->performItemAction(&camp->inventory, 0, ACTION_PICK_UP, camp);
    EXPECT_TRUE(camp->inventory.items.empty());
    ASSERT_EQ(member->inventory->items.size(), 1u);
    EXPECT_DOUBLE_EQ(member->inventory->items[0]->param3, 1.0);
}

TEST_F(ContainerActions, PackingUpTheOnlyTentLeavesTheCampWhichStays) {
    fill(camp->inventory, {{ITEM_TYPE_TENT, 0}});
    world.game.screens->object = camp;
    world.game.screens->showScreen(SCREEN_CAMPSITE);
    EXPECT_TRUE(logic->performItemAction(&camp->inventory, 0, ACTION_PACK_UP, camp));
    EXPECT_TRUE(member->inventory->hasItemOfType(ITEM_TYPE_TENT));
    EXPECT_EQ(member->inventory->getSelectedItemType(), ITEM_TYPE_TENT);
    EXPECT_TRUE(camp->inventory.items.empty());
    EXPECT_EQ(member->params->campID, -1);
    EXPECT_TRUE(camp->members.empty());
    // The member steps out onto the camp's own tile, the one SetUp loads.
    EXPECT_EQ(tileOfObject(*member), tileOfObject(*camp));
    EXPECT_EQ(world.game.screens->currentView, SCREEN_NONE);
    EXPECT_EQ(world.game.world->staticObjectForID(77, false), camp);
}

// Index 0 is the wood, yet a tent moves: packing up looks for the tent itself and takes the last
// of two. With wood and a tent left, the member stays in the camp and the screen stays open.
TEST_F(ContainerActions, PackingUpWithOtherGoodsStoredMovesOnlyTheTent) {
    fill(camp->inventory, {{ITEM_TYPE_WOOD, 3}, {ITEM_TYPE_TENT, 0}, {ITEM_TYPE_TENT, 0}});
    InventoryItem* lastTent = camp->inventory.items[2];
    world.game.screens->object = camp;
    world.game.screens->showScreen(SCREEN_CAMPSITE);
    logic->performItemAction(&camp->inventory, 0, ACTION_PACK_UP, camp);
    EXPECT_EQ(member->inventory->items.size(), 1u);
    EXPECT_EQ(member->inventory->items[0], lastTent);
    EXPECT_EQ(camp->inventory.items.size(), 2u);
    EXPECT_EQ(member->params->campID, camp->id);
    EXPECT_EQ(world.game.screens->currentView, SCREEN_CAMPSITE);
}

// Checks which actions are offered and in which order, without performing them. A tent is packed
// up in a camp but picked up on a ship, and fresh water offers filling only when the pack holds a
// flask.
TEST(ItemActionsInAContainer, ByItemTypeAndContainerKind) {
    guitest::GuiWorld world{1};
    Game& g = world.game;
    testsupport::addMissingSubsystems(g);
    Player* member = g.party->addMember(0);
    member->inventory->clear();
    struct Case {
        int type;
        int kind;
        bool flask;
        std::vector<int32_t> actions;
    };
    const Case cases[] = {
        {ITEM_TYPE_FLASK, OBJECT_CAMP, false, {ACTION_DRINK, ACTION_PICK_UP}},
        {ITEM_TYPE_TENT, OBJECT_CAMP, false, {ACTION_PACK_UP}},
        {ITEM_TYPE_TENT, OBJECT_SHIP, false, {ACTION_PICK_UP}},
        {ITEM_TYPE_FRESH_WATER, OBJECT_SHIP, false, {ACTION_DRINK}},
        {ITEM_TYPE_FRESH_WATER, OBJECT_SHIP, true, {ACTION_FILL_UP_FLASK, ACTION_DRINK}},
        {ITEM_TYPE_BERRIES, OBJECT_CAMP, false, {ACTION_PICK_UP, ACTION_EAT}},
        {48, OBJECT_SHIP, false, {ACTION_PICK_UP, ACTION_EAT}},
        {ITEM_TYPE_WOOD, OBJECT_CAMP, false, {ACTION_PICK_UP}},
        {ITEM_TYPE_KNIFE, OBJECT_SHIP, false, {ACTION_PICK_UP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " in kind " + std::to_string(c.kind));
        // Removes a flask added by an earlier row, which would otherwise add the fill action to a
        // later water row.
        member->inventory->clear();
        if (c.flask) member->inventory->addItem(createInventoryItem(ITEM_TYPE_FLASK, 0, 0, 0.0, 100.0));
        EXPECT_EQ(g.logic->containerItems.getItemActions(*g.logic, c.type, c.kind), c.actions);
    }
}

} // namespace
