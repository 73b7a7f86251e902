// The inventory: matching by item code, stacking, taking amounts, moving goods between
// containers (with a ship's capacities), weight and the 2060-byte save record.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RecordFile.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/LiveObjects.h"
#include "map/items/Inventory.h"
#include "map/objects/Ship.h"

using game::Inventory;

namespace {

// Item type numbers. Bread, water, herbs and wood carry a quantity in param3; axes and flint are
// made with amount 0 and count as one piece.
constexpr int kAxe = 1, kFlint = 3, kFlask = 22, kTent = 23, kWater = 24, kBread = 26, kWood = 35, kHerbs = 41;

// Returns what addItem returns, which after a merge is the stack already in the list and not the
// item created here. The pointer therefore refers to an item the inventory holds.
InventoryItem* add(Inventory& inventory, int type, double amount = 0.0, int param1 = 0) {
    return inventory.addItem(game::createInventoryItem(type, param1, 0, amount, 100.0));
}

// The type sits in the low byte and the subtype starts at bit 8: code(41, 2) is 41 | 512 = 553. A
// bare type number is thus a query for subtype 0.
int32_t code(int type, int param1 = 0) { return type | param1 << 8; }

std::vector<float> amounts(const Inventory& inventory) {
    std::vector<float> out;
    for (const InventoryItem* item : inventory.items) out.push_back(item->param3);
    return out;
}

// Tests call this with pointers to items that may already be deleted, so the check must go by the
// address and not read the item.
bool live(const InventoryItem* item) { return game::isScriptObjectLive(item, game::ScriptObjectKind::InventoryItem); }

// Takes the stdout lines the inventory prints while taking amounts.
template <class F>
auto quietly(F body) {
    // The body runs inside a lambda, so its result has to be stored outside it. This needs a
    // result type that can be default-constructed; the captured text is dropped.
    decltype(body()) result{};
    testsupport::captureStdout([&] { result = body(); });
    return result;
}

} // namespace

TEST(InventoryRules, EdgeCasesOfMatchingStackingAndMoving) {
    struct Case {
        const char* name;
        // Returning double lets counts, amounts and yes/no answers share one comparison. Where a
        // case also depends on the list's length, -1.0 reports that the length was wrong.
        std::function<double()> measure;
        double expected;
    };
    const Case cases[] = {
        {"an item of subtype 0 answers a query for subtype 2",
         [] {
             // Matching works in one direction: a stored item of subtype 0 answers a query for
             // another subtype, but a stored subtype 2 does not answer a query for subtype 0, as
             // the next case shows.
             Inventory inv;
             add(inv, kHerbs, 4.0, 0);
             return inv.countItemOfType(code(kHerbs, 2));
         },
         4.0},
        {"an item of subtype 2 does not answer a query for subtype 0",
         [] {
             Inventory inv;
             add(inv, kHerbs, 4.0, 2);
             return double(inv.getItemOfType(code(kHerbs)) != nullptr);
         },
         0.0},
        {"two wood stacks: the count of the type is the last stack's amount",
         [] {
             // Callers must not read this as a total: with stacks of 20 and 15 the answer is 15,
             // not 35.
             Inventory inv;
             add(inv, kWood, 20.0);
             add(inv, kWood, 15.0);
             return inv.countItemOfType(kWood);
         },
         15.0},
        {"two wood stacks: the resource category counts pieces, not a sum",
         [] {
             Inventory inv;
             add(inv, kWood, 20.0);
             add(inv, kWood, 15.0);
             return inv.countItemsWithCategory(0x400);
         },
         2.0},
        {"food categories sum their amounts",
         [] {
             // 0xC0 joins the bit for food (0x40) with the one for drink (0x80), so 3 bread and
             // 2.5 water give 5.5. The 10 wood belong to neither and stay out.
             Inventory inv;
             add(inv, kBread, 3.0);
             add(inv, kWater, 2.5);
             add(inv, kWood, 10.0);
             return inv.countItemsWithCategory(0xC0);
         },
         5.5},
        {"5 bread added to 3 bread make one stack of 8",
         [] {
             Inventory inv;
             add(inv, kBread, 3.0);
             add(inv, kBread, 5.0);
             return inv.items.size() == 1 ? double(inv.items[0]->param3) : -1.0;
         },
         8.0},
        {"an axe added to an axe makes two items",
         [] {
             Inventory inv;
             add(inv, kAxe);
             add(inv, kAxe);
             return inv.countItemOfType(kAxe);
         },
         2.0},
        {"taking 30 wood from 20 then 15 leaves 5 of the first stack",
         [] {
             // Stacks are used up from the end of the list: the last one gives its 15 and is
             // destroyed, then the first gives the other 15 and keeps 5.
             Inventory inv;
             add(inv, kWood, 20.0);
             add(inv, kWood, 15.0);
             const double missing = quietly([&] { return inv.removeAmount(kWood, 30.0); });
             return missing == 0.0 && inv.items.size() == 1 ? double(inv.items[0]->param3) : -1.0;
         },
         5.0},
        {"a transfer of 2.7 water moves 2 units",
         [] {
             Inventory from, to;
             add(from, kWater, 10.0);
             Inventory::transfer(kWater, 2.7, &from, &to, nullptr);
             return to.countItemOfType(kWater);
         },
         2.0},
        {"a ship holding 290 of its 300 water takes 10 of 50",
         [] {
             Inventory from;
             game::Ship ship(1);
             ship.vesselType = 0;
             add(ship.inventory, kWater, 290.0);
             add(from, kWater, 80.0);
             Inventory::transfer(kWater, 50.0, &from, &ship.inventory, &ship);
             // Packs both sides into one number: the ship's water times 1000 plus what the source
             // keeps. Room for 10 leaves 300 aboard and 70 behind, hence 300070.
             return ship.inventory.countItemOfType(kWater) * 1000 + from.countItemOfType(kWater);
         },
         300070.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.measure(), c.expected) << c.name;
}

TEST(InventoryAdding, AMergedItemIsDestroyedAndTheStackReturned) {
    Inventory inv;
    InventoryItem* axe = add(inv, kAxe);
    InventoryItem* bread = add(inv, kBread, 3.0);
    inv.selectedIndex = 0;
    // addItem takes over this item and destroys it when it merges, so afterwards the pointer may
    // serve for the live check but must not be dereferenced.
    InventoryItem* more = game::createInventoryItem(kBread, 0, 0, 5.0, 100.0);
    EXPECT_EQ(inv.addItem(more, true), bread);
    EXPECT_FALSE(live(more));
    EXPECT_FLOAT_EQ(bread->param3, 8.0f);
    EXPECT_EQ(inv.items, (std::vector<InventoryItem*>{axe, bread}));
    EXPECT_EQ(inv.selectedIndex, 0) << "a merge selects nothing";

    // Resources and other subtypes stay apart; a new item is owned and may be selected.
    InventoryItem* wood1 = add(inv, kWood, 5.0);
    InventoryItem* wood2 = inv.addItem(game::createInventoryItem(kWood, 0, 0, 5.0, 100.0), true);
    EXPECT_NE(wood1, wood2);
    EXPECT_EQ(wood2->owner, &inv);
    // The list is now axe, bread, wood, wood, so the newly selected item has index 3. Unlike the
    // merge above, adding a separate item honours the select argument.
    EXPECT_EQ(inv.selectedIndex, 3);
    EXPECT_EQ(inv.getSelectedItemType(), kWood);
}

TEST(InventoryRemoving, TakingAnAmountDestroysWhatItTakes) {
    struct Case {
        const char* name;
        std::vector<float> stacks; // wood stacks, first added first; 0 is a single piece
        double amount;
        // The amount asked minus the amount taken. It is 5 when 40 is asked of 35, and negative
        // when a whole piece had to go for a fraction: 0.5 - 1 = -0.5.
        double missing;
        std::vector<float> left;
    };
    const Case cases[] = {
        {"nothing asked, nothing taken", {20, 15}, 0.0, 0.0, {20, 15}},
        {"a negative amount adds nothing", {20, 15}, -4.0, 0.0, {20, 15}},
        {"part of the last stack", {20, 15}, 5.0, 0.0, {20, 10}},
        {"exactly the last stack empties it", {20, 15}, 15.0, 0.0, {20}},
        {"more than there is returns the rest", {20, 15}, 40.0, 5.0, {}},
        {"single pieces count one each", {0, 0, 0}, 2.0, 0.0, {0}},
        {"a fraction of a piece takes the piece", {0}, 0.5, -0.5, {}},
        {"none of the kind", {}, 3.0, 3.0, {}},
    };
    for (const Case& c : cases) {
        Inventory inv;
        std::vector<InventoryItem*> made;
        for (float amount : c.stacks) made.push_back(add(inv, kWood, amount));
        EXPECT_DOUBLE_EQ(quietly([&] { return inv.removeAmount(kWood, c.amount); }), c.missing) << c.name;
        EXPECT_EQ(amounts(inv), c.left) << c.name;
        // Because taking starts at the end, the surviving items are the first ones made. Those
        // from index left.size() onwards must have been deleted, not just dropped from the list.
        for (size_t i = c.left.size(); i < made.size(); ++i) EXPECT_FALSE(live(made[i])) << c.name;
    }

    Inventory inv;
    add(inv, kWood, 20.0);
    const std::string out = testsupport::captureStdout([&] { inv.removeAmount(kWood, 4.0); });
    // The line is printed before the subtraction, so it shows the full 20 and not the 16 that
    // remain.
    EXPECT_EQ(out, "Have 20.000000 left to remove 4.000000\n");
}

TEST(InventoryRemoving, DetachingKeepsTheItemAndTheSelectionInsideTheList) {
    Inventory inv;
    InventoryItem* axe = add(inv, kAxe);
    InventoryItem* flint = add(inv, kFlint);
    InventoryItem* stranger = game::createInventoryItem(kAxe, 0, 0, 0.0, 100.0);
    inv.selectedIndex = 1;
    // A list with items answers -1 for an item it does not hold, and the stranger stays untouched.
    EXPECT_EQ(inv.removeItem(stranger), -1);
    EXPECT_EQ(inv.removeItem(flint), 1);
    EXPECT_EQ(flint->owner, nullptr);
    EXPECT_TRUE(live(flint)) << "detached, not destroyed";
    // Index 1 was selected and has just gone, so the selection falls back to the last item left.
    EXPECT_EQ(inv.selectedIndex, 0);
    EXPECT_EQ(inv.removeItem(axe), 0);
    EXPECT_EQ(inv.selectedIndex, 0);
    // A result of 0 therefore does not prove that something was removed: it can mean the first
    // item went or that the list was empty. Callers who need to know must check the list too.
    EXPECT_EQ(inv.removeItem(axe), 0) << "an empty list answers 0";
    EXPECT_EQ(inv.getSelectedItem(), nullptr);
    // Only an item of this list moves, also when the list is empty.
    Inventory other, third;
    InventoryItem* held = add(other, kAxe);
    inv.moveItem(held, &third, false);
    EXPECT_EQ(held->owner, &other);
    EXPECT_TRUE(third.items.empty());
    // Detached items have no owner any more, and the stranger never had one, so the test has to
    // delete them itself.
    delete axe;
    delete flint;
    delete stranger;

    // Removing by type destroys the last item of the type.
    InventoryItem* first = add(inv, kAxe);
    InventoryItem* last = add(inv, kAxe);
    EXPECT_EQ(inv.removeItemOfType(kFlint), -1);
    // The result is the index the destroyed item had, here 1, since the search starts from the
    // end. The first axe keeps its place.
    EXPECT_EQ(inv.removeItemOfType(kAxe), 1);
    EXPECT_FALSE(live(last));
    EXPECT_EQ(inv.items, std::vector<InventoryItem*>{first});
}

TEST(InventoryTransfer, FoodMovesAtMostTheWholeUnitsOfTheLastStack) {
    Inventory from, to;
    InventoryItem* older = add(from, kHerbs, 9.0, 1);
    InventoryItem* stack = add(from, kHerbs, 3.0, 2);
    // Nonzero values make the reset visible: a transfer from this stack must clear both its param2
    // and its ownerId, even though the emptied stack remains in the list.
    stack->param2 = 1;
    stack->ownerId = 7;
    Inventory::transfer(code(kHerbs), 5.0, &from, &to, nullptr);
    // Code 41 asks for subtype 0: stacks of subtypes 1 and 2 do not answer it.
    EXPECT_TRUE(to.items.empty());

    // The request stops at the matching stack's 3 units. The older stack of 9 has subtype 1, does
    // not answer this code and does not make up the missing 2.
    Inventory::transfer(code(kHerbs, 2), 5.0, &from, &to, nullptr);
    ASSERT_EQ(to.items.size(), 1u);
    EXPECT_FLOAT_EQ(to.items[0]->param3, 3.0f) << "5 asked of a stack of 3 moves 3";
    EXPECT_EQ(to.items[0]->param1, 2);
    EXPECT_FLOAT_EQ(stack->param3, 0.0f);
    EXPECT_EQ(from.items, (std::vector<InventoryItem*>{older, stack})) << "an emptied stack stays";
    EXPECT_EQ(stack->param2, 0);
    EXPECT_EQ(stack->ownerId, 0);

    // Everything (-1) moves the whole units and leaves the fraction.
    InventoryItem* water = add(from, kWater, 6.5);
    Inventory::transfer(kWater, -1.0, &from, &to, nullptr);
    // The 6.5 units split into 6 that move and 0.5 that stays, so a transfer of everything can
    // still leave an item behind.
    EXPECT_FLOAT_EQ(water->param3, 0.5f);
    EXPECT_DOUBLE_EQ(to.countItemOfType(kWater), 6.0);
    // A negative request other than everything moves nothing.
    Inventory::transfer(code(kHerbs, 1), -4.0, &from, &to, nullptr);
    EXPECT_FLOAT_EQ(older->param3, 9.0f);
}

TEST(InventoryTransfer, AShipCapsFoodAndDrinkAndGivesBackItsExcess) {
    struct Case {
        const char* name;
        int type;
        bool ship;
        float held;
        double asked;
        float heldAfter;
        float sourceAfter;
    };
    const Case cases[] = {
        {"food under the cap", kBread, true, 100, 50, 150, 50},
        {"food up to its 200 cap", kBread, true, 190, 50, 200, 90},
        {"drink up to its 300 cap", kWater, true, 290, 50, 300, 90},
        {"drink above the cap gives back", kWater, true, 320, 10, 300, 120},
        {"no ship, no cap", kWater, false, 290, 50, 340, 50},
    };
    for (const Case& c : cases) {
        game::Ship ship(3);
        // The limits belong to the vessel type: the table's caps of 200 food and 300 drink are
        // those of type 0.
        ship.vesselType = 0;
        game::MapObject ground;
        Inventory from;
        add(ship.inventory, c.type, c.held);
        add(from, c.type, 100.0);
        // The target inventory is the ship's own in every case; only the last argument differs. So
        // the cap follows from the object passed as holder, not from the inventory that receives
        // the goods.
        Inventory::transfer(c.type, c.asked, &from, &ship.inventory,
                            c.ship ? static_cast<game::MapObject*>(&ship) : &ground);
        EXPECT_FLOAT_EQ(ship.inventory.items[0]->param3, c.heldAfter) << c.name;
        // With 320 held and a cap of 300 the room is -20, so the flow reverses: the ship drops to
        // 300 and the source rises from 100 to 120, whatever was asked.
        EXPECT_FLOAT_EQ(from.items[0]->param3, c.sourceAfter) << c.name;
    }
}

TEST(InventoryTransfer, OtherGoodsMoveAsWholeUnselectedItems) {
    Inventory from, to;
    InventoryItem* a = add(from, kAxe);
    InventoryItem* b = add(from, kAxe);
    InventoryItem* c = add(from, kAxe);
    add(from, kFlint);
    b->param2 = 1;
    c->param2 = 1;
    add(to, kFlint);
    to.selectedIndex = 0;
    // Goods without amounts move as items, and 2.9 is cut to 2. Going from the end, c moves first
    // and then b, which leaves a and the flint in the source.
    Inventory::transfer(kAxe, 2.9, &from, &to, nullptr);
    EXPECT_EQ(to.items.size(), 3u);
    EXPECT_EQ(to.items[1], c) << "the last first";
    EXPECT_EQ(to.items[2], b);
    // Moving clears the equipped mark, so goods do not arrive as already in use by someone in the
    // new container.
    EXPECT_EQ(b->param2, 0);
    EXPECT_EQ(b->owner, &to);
    EXPECT_EQ(to.selectedIndex, 0);
    // With -1 the remaining axe moves too. The flint is of another type and stays, which accounts
    // for the one item left.
    Inventory::transfer(kAxe, -1.0, &from, &to, nullptr);
    EXPECT_EQ(to.items.back(), a);
    EXPECT_EQ(from.items.size(), 1u);
}

TEST(InventoryTransfer, EverythingMovesAndTheListEndsEmpty) {
    Inventory from, to;
    add(from, kAxe);
    // Subtype 2 first: the later subtype-0 stack stays apart from it, and the code of the
    // subtype-2 stack also matches the subtype-0 stack once that is emptied.
    add(from, kHerbs, 6.0, 2);
    add(from, kHerbs, 4.0, 0);
    add(from, kWater, 2.5);
    // Water already in the target shows the merge: 1 plus the 2 whole units of 2.5 gives 3. The
    // left-over half has to be dropped for the source list to end empty.
    add(to, kWater, 1.0);
    from.transferAll(&to);
    EXPECT_TRUE(from.items.empty());
    EXPECT_EQ(to.countItemOfType(kAxe), 1.0);
    EXPECT_DOUBLE_EQ(to.countItemOfType(kWater), 3.0) << "whole units; the half is dropped";
    EXPECT_DOUBLE_EQ(to.countItemsWithCategory(0x40), 10.0) << "every herb arrived";
}

TEST(InventoryQueries, CategoriesEquipmentAndSelection) {
    Inventory inv;
    EXPECT_EQ(inv.getSelectedItemType(), 0);
    InventoryItem* axe = add(inv, kAxe);   // tool, martial, one-handed
    InventoryItem* knife = add(inv, 10);   // tool, light, one-handed
    InventoryItem* bread = add(inv, kBread, 2.0);
    // Results run from the last item added to the first, so the knife precedes the axe. A second
    // argument of 0 or a negative one filters nothing, while 0x10 below leaves out the knife.
    EXPECT_EQ(inv.getItemsWithCategory(0x1, 0), (std::vector<InventoryItem*>{knife, axe}));
    EXPECT_EQ(inv.getItemsWithCategory(0x1, 0x10), std::vector<InventoryItem*>{axe});
    EXPECT_EQ(inv.getItemsWithCategory(0x40, -3), std::vector<InventoryItem*>{bread});
    EXPECT_EQ(inv.getEquippedItemWithCategory(0x3E), nullptr);
    // A nonzero param2 marks an item as equipped; until it is set, the lookup for equipped items
    // finds nothing even though the categories match.
    axe->param2 = 1;
    knife->param2 = 1;
    // Both items match this mask and the later one wins. The narrower mask 0x2 fits the axe alone.
    EXPECT_EQ(inv.getEquippedItemWithCategory(0x3E), knife);
    EXPECT_EQ(inv.getEquippedItemWithCategory(0x2), axe);
    EXPECT_EQ(inv.indexOf(bread), 2);
    EXPECT_EQ(inv.indexOf(nullptr), -1);
    inv.selectedIndex = -4;
    // Reading the selection also repairs it: the index -4 is pulled to 0 and written back, so this
    // getter changes the inventory.
    EXPECT_EQ(inv.getSelectedItem(), axe);
    EXPECT_EQ(inv.selectedIndex, 0);
}

TEST(InventoryWeight, AmountsTimesWeightAndTheFlaskCountsItsWater) {
    Inventory inv;
    add(inv, kAxe);                       // 4.0
    add(inv, kWood, 20.0);                // 20 x 0.2
    add(inv, kFlask, 10.0);               // 0.1 + 10 x 0.065
    InventoryItem* odd = add(inv, kFlint); // 0.5, then a type past the table: nothing
    // The sum is 9.25. An amount of 0 weighs as one piece, as with the axe, while the flask adds
    // its contents to its own weight: 0.1 + 0.65 = 0.75.
    EXPECT_NEAR(inv.getTotalWeight(), 4.0 + 4.0 + 0.75 + 0.5, 1e-9);
    // A type without a table entry must weigh nothing instead of reading past the table, so the
    // flint's 0.5 disappears from the 9.25.
    odd->type = 200;
    EXPECT_NEAR(inv.getTotalWeight(), 8.75, 1e-9);
}

// --- The save record --------------------------------------------------------------------------

using testsupport::valueAt;
using testsupport::withValueAt;

namespace {

// Saves an inventory to bytes and loads such bytes back, so tests can check or alter single fields
// in between. The text printed by the latest load is kept in lastOutput.
class InventoryRecord : public ::testing::Test {
protected:
    std::string save(Inventory& inventory) { return file.save(inventory); }

    // Reads as a holder does: the tag, then the record. Whether all of it was read.
    bool load(Inventory& inventory, const std::string& bytes) {
        bool read = false;
        lastOutput = testsupport::captureStdout([&] { read = file.load(inventory, game::SERIALIZE_INVENTORY, bytes); });
        return read;
    }

    testsupport::RecordFile file;
    std::string lastOutput;
};

} // namespace

TEST_F(InventoryRecord, FieldsLieAtTheirOffsets) {
    Inventory inv;
    add(inv, kAxe);
    InventoryItem* tent = inv.addItem(game::createInventoryItem(kTent, 3, -2, 12.25, 87.5));
    // Four different bytes, so a wrong byte order or a field cut short would show in the
    // comparison.
    tent->ownerId = 0x01020304;
    // param4 has no place in the record: it is set here so that the 0 read back later proves it
    // was not saved.
    tent->param4 = 9.0f;
    inv.selectedIndex = 1;
    const std::string bytes = save(inv);
    ASSERT_EQ(bytes.size(), 2060u);
    // A 12-byte header (tag, selection, count) is followed by 128 slots of 16 bytes, which makes
    // 12 + 2048 = 2060. The second slot starts at 28, and its fields are packed without padding.
    const size_t slot1 = 12 + 16;
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x1000B);
    EXPECT_EQ(valueAt<int32_t>(bytes, 4), 1) << "selected";
    EXPECT_EQ(valueAt<int32_t>(bytes, 8), 2) << "count";
    EXPECT_EQ(valueAt<uint8_t>(bytes, 12), kAxe);
    EXPECT_EQ(valueAt<float>(bytes, 13), 100.0f);
    EXPECT_EQ(valueAt<uint8_t>(bytes, slot1 + 0), kTent);
    EXPECT_EQ(valueAt<float>(bytes, slot1 + 1), 87.5f);
    EXPECT_EQ(valueAt<uint8_t>(bytes, slot1 + 5), 3);
    EXPECT_EQ(valueAt<int16_t>(bytes, slot1 + 6), -2);
    EXPECT_EQ(valueAt<float>(bytes, slot1 + 8), 12.25f);
    EXPECT_EQ(valueAt<int32_t>(bytes, slot1 + 12), 0x01020304);
    EXPECT_EQ(bytes.substr(12 + 2 * 16), std::string(2060 - 12 - 32, '\0')) << "unused slots are zero";

    Inventory back;
    add(back, kWood, 3.0); // replaced by the record
    ASSERT_TRUE(load(back, bytes));
    ASSERT_EQ(back.items.size(), 2u);
    const InventoryItem& t = *back.items[1];
    EXPECT_EQ(t.type, kTent);
    EXPECT_EQ(t.condition, 87.5f);
    EXPECT_EQ(t.param1, 3);
    EXPECT_EQ(t.param2, -2);
    EXPECT_EQ(t.param3, 12.25f);
    EXPECT_EQ(t.param4, 0.0f);
    EXPECT_EQ(t.ownerId, 0x01020304);
    EXPECT_EQ(t.owner, &back);
    EXPECT_EQ(back.selectedIndex, 1);
}

TEST_F(InventoryRecord, OnlyTheFirst128ItemsAreSaved) {
    Inventory inv;
    for (int i = 0; i < 130; ++i) add(inv, 1 + i % 20);
    const std::string bytes = save(inv);
    ASSERT_EQ(bytes.size(), 2060u);
    EXPECT_EQ(valueAt<int32_t>(bytes, 8), 128);
    // Types cycle through 1 to 20, so the slot's content identifies the item: index 127 gives 1 +
    // 7 = 8. The two items beyond it are left out of the count as well.
    EXPECT_EQ(valueAt<uint8_t>(bytes, 12 + 127 * 16), 1 + 127 % 20);
    Inventory back;
    ASSERT_TRUE(load(back, bytes));
    EXPECT_EQ(back.items.size(), 128u);
}

TEST_F(InventoryRecord, TheSelectionIsClampedIntoTheList) {
    Inventory empty;
    const std::string none = save(empty);
    EXPECT_EQ(valueAt<int32_t>(none, 8), 0);
    EXPECT_EQ(none.substr(12), std::string(2048, '\0'));
    Inventory back;
    ASSERT_TRUE(load(back, none));
    // With no items there is no valid index, so loading yields -1, and the getter answers null.
    EXPECT_EQ(back.selectedIndex, -1);
    EXPECT_EQ(back.getSelectedItem(), nullptr);

    Inventory two;
    add(two, kAxe);
    add(two, kFlint);
    std::string bytes = save(two);
    // Offset 4 holds the selection. For two items the valid range is 0 to 1, so -5 becomes 0 and 9
    // becomes 1; a bad selection is corrected and does not fail the load.
    for (auto [saved, read] : {std::pair{-5, 0}, std::pair{1, 1}, std::pair{9, 1}}) {
        bytes = withValueAt<int32_t>(bytes, 4, saved);
        ASSERT_TRUE(load(back, bytes));
        EXPECT_EQ(back.selectedIndex, read) << saved;
    }
}

TEST_F(InventoryRecord, HostileRecordsEndTheReadWithOneLine) {
    Inventory two;
    add(two, kAxe);
    add(two, kFlint);
    const std::string good = save(two);
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
        // Width of the field to overwrite: the count takes 4 bytes, an item type just 1.
        int bytes;
    };
    const Case cases[] = {
        {"negative count", 8, -1, 4},
        {"count past the slots", 8, 129, 4},
        {"item type past the table", 12 + 16, 49, 1},
        {"item type 255", 12, 255, 1},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        if (c.bytes == 4) bytes = withValueAt<int32_t>(bytes, c.offset, c.value);
        else bytes = withValueAt<uint8_t>(bytes, c.offset, uint8_t(c.value));
        Inventory target;
        InventoryItem* kept = add(target, kWood, 5.0);
        EXPECT_FALSE(load(target, bytes)) << c.name;
        EXPECT_EQ(std::count(lastOutput.begin(), lastOutput.end(), '\n'), 1) << c.name << ": " << lastOutput;
        // The same pointer must still be there, so the record has to be checked completely before
        // the old items are destroyed. In one case the bad type sits in the second slot, after a
        // valid first one.
        EXPECT_EQ(target.items, std::vector<InventoryItem*>{kept}) << c.name;
    }
    // A cut record fails the stream and changes nothing.
    Inventory target;
    add(target, kWood, 5.0);
    // Both items lie within the first 44 bytes, yet 1000 bytes are not enough: the full 2060 must
    // be readable, unused slots included.
    EXPECT_FALSE(load(target, good.substr(0, 1000)));
    EXPECT_EQ(target.items.size(), 1u);
}
