/*
 * Fills a list data source from a small inventory and checks that entries of the same type and
 * kind share one row, that the row's number comes from the count callback, and that filling again
 * is harmless.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "gui/lists/ListDataSource.h"
#include "map/items/Inventory.h"
#include "map/items/ItemRules.h"
#include "ui/ItemList.h"

TEST(ItemList, OneRowPerKindWithCountsAndHerbKinds) {
    using game::ItemListEntry;
    // Two logs of wood (type 1), two herb entries of kind 0, one of kind 1, one item with none.
    const std::vector<ItemListEntry> inventory = {
        {1, 0}, {game::ITEM_TYPE_HERBS, 0}, {1, 0}, {game::ITEM_TYPE_HERBS, 1},
        {game::ITEM_TYPE_HERBS, 0}, {2, 0}};
    // The fraction is cut, not rounded, so 12.9 shows as 12. Type 2 falls through to 0.0 and gets
    // no row, which leaves three rows.
    auto count = [](int32_t code) -> double {
        if (code == 1) return 12.9;
        if (code == game::itemCode(game::ITEM_TYPE_HERBS, 0)) return 3.0;
        if (code == game::itemCode(game::ITEM_TYPE_HERBS, 1)) return 1.0;
        return 0.0;
    };
    gui::ListDataSource list;
    game::fillItemList(inventory, count, &list);
    ASSERT_EQ(list.countItems(), 3);
    const gui::ListDataItem* wood = list.getItemAtIndex(0);
    EXPECT_EQ(wood->title, game::formatItemLine(12, game::translate(game::ItemDefinitions[1].key)));
    // iValue1 is the index of the kind's first entry in the inventory: 0 for wood, 1 and 3 for the
    // two herbs. iValue2 holds the type and iValue3 the herb kind.
    EXPECT_EQ(wood->iValue1, 0);
    EXPECT_EQ(wood->iValue2, 1);
    EXPECT_EQ(wood->iValue3, 0);
    const gui::ListDataItem* herbA = list.getItemAtIndex(1);
    EXPECT_EQ(herbA->title, game::formatItemLine(3, game::translate(game::HerbKeys[0])));
    EXPECT_EQ(herbA->iValue1, 1);
    EXPECT_EQ(herbA->iValue2, game::ITEM_TYPE_HERBS);
    EXPECT_EQ(herbA->iValue3, 0);
    const gui::ListDataItem* herbB = list.getItemAtIndex(2);
    EXPECT_EQ(herbB->iValue1, 3);
    EXPECT_EQ(herbB->iValue3, 1);

    // A second fill adds nothing for kinds already listed.
    game::fillItemList(inventory, count, &list);
    EXPECT_EQ(list.countItems(), 3);
}
