/*
 * Creates, finds and deletes the rows, which are held as pointers to separate objects, so a row
 * pointer stays valid while others are added or removed and ends when its own row is deleted.
 */
#include "gui/lists/ListDataSource.h"

namespace gui {

ListDataItem::ListDataItem(const std::string& titleText, uint8_t accessory, int32_t font)
    : title(titleText), accessoryType(accessory), valueFont(font) {}

ListDataSource::~ListDataSource() { removeAllItems(); }

void ListDataSource::removeAllItems() {
    std::vector<ListDataItem*> old;
    // The vector is emptied before any row is deleted, so items never holds a dangling pointer.
    old.swap(items);
    for (ListDataItem* item : old) delete item;
}

void ListDataSource::removeItemAtIndex(int index) {
    if (index < 0 || index >= countItems()) return;
    ListDataItem* item = items[static_cast<size_t>(index)];
    // Taken out before it is deleted; the rows behind it move down by one index.
    items.erase(items.begin() + index);
    delete item;
}

ListDataItem* ListDataSource::addItem(const std::string& title, uint8_t accessoryType) {
    items.push_back(new ListDataItem(title, accessoryType, 0));
    return items.back();
}

ListDataItem* ListDataSource::addItemIVal(const std::string& title, int32_t iValue1, uint8_t accessoryType) {
    // Value font -1 means the row's own font, whereas addItem passes font 0.
    items.push_back(new ListDataItem(title, accessoryType, -1));
    items.back()->iValue1 = iValue1;
    return items.back();
}

ListDataItem* ListDataSource::addItemDVal(const std::string& title, double dValue1, uint8_t accessoryType) {
    items.push_back(new ListDataItem(title, accessoryType, -1));
    items.back()->dValue1 = dValue1;
    return items.back();
}

ListDataItem* ListDataSource::getItemAtIndex(int index) const {
    if (index < 0 || index >= countItems()) return nullptr;
    return items[static_cast<size_t>(index)];
}

} // namespace gui
