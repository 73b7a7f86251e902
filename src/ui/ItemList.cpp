/*
 * Turns inventory entries into labelled list rows, one for each item type and, among herbs, one
 * for each kind.
 */
#include "ui/ItemList.h"

#include <string>

#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "gui/lists/ListDataSource.h"
#include "map/items/Inventory.h"
#include "map/items/ItemRules.h"

namespace game {

void fillItemList(const std::vector<ItemListEntry>& inventory,
                  const std::function<double(int32_t)>& countItems, gui::ListDataSource* list) {
    if (!list) return;
    for (size_t index = 0; index < inventory.size(); ++index) {
        const ItemListEntry& item = inventory[index];
        // Types outside the item table are skipped before itemDefinition is asked for them.
        if (item.type < 0 || static_cast<size_t>(item.type) >= ITEM_TYPE_COUNT) continue;
        const bool herb = item.type == ITEM_TYPE_HERBS;
        bool listed = false;
        for (const gui::ListDataItem* row : list->items) {
            // Rows already in the list count too, as it is not emptied here. Two herbs with params
            // 1 and 2 get two rows; two other items of one type share the first one's row.
            if (row->iValue2 == item.type && (!herb || row->iValue3 == item.param)) {
                listed = true;
                break;
            }
        }
        if (listed) continue;
        const double count = countItems ? countItems(itemCode(item.type, item.param)) : 0.0;
        // Without a counting function every count is 0 and no row is added.
        if (count <= 0.0) continue;
        std::string label;
        if (herb) {
            // A herb kind outside the table still gets a row, named by its item key.
            label = item.param >= 0 && static_cast<size_t>(item.param) < HERB_KEY_COUNT
                        ? translate(HerbKeys[item.param])
                        : translate(itemDefinition(item.type).key);
        } else {
            label = translate(itemDefinition(item.type).key);
        }
        gui::ListDataItem* row = list->addItemIVal(formatItemLine(static_cast<int>(count), label),
                                                   static_cast<int32_t>(index), 0);
        // These two values are what the duplicate check above compares, so they must be set on
        // every row.
        row->iValue2 = item.type;
        row->iValue3 = herb ? item.param : 0;
    }
}

} // namespace game
