#pragma once
// The rows of an item list (inventories, storages, trade lists): one row per item kind.
#include <cstdint>
#include <functional>
#include <vector>
#include "map/items/ItemRules.h"

namespace gui {
class ListDataSource;
}

namespace game {

// What an item list needs of one inventory entry: its type and first parameter (the herb
// kind for herbs).
struct ItemListEntry {
    int type = 0;
    int param = 0;
};
// One row per item kind: for each entry in order, skipped when a row for its kind (type, and
// herb kind for herbs) is already there or when `countItems(itemCode)` is 0 or less. The row's
// title is formatItemLine of the truncated count and the translated item (or herb) name;
// iValue1 is the entry's index, iValue2 the type, iValue3 the herb kind (0 for other items).
void fillItemList(const std::vector<ItemListEntry>& inventory,
                  const std::function<double(int32_t)>& countItems, gui::ListDataSource* list);

} // namespace game
