#pragma once
// The rows of lists, tables and menus. A row carries what the list draws (title, colour,
// alignment, icon, accessory, header flag, a right-aligned value text) and free values for
// whoever filled it. The data source owns its rows; a list owns its data source.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LiveObjects.h"

struct SpriteRecord;

namespace gui {

class List;

// Images a row can show at its right end.
enum AccessoryType : uint8_t {
    ACCESSORY_NONE = 0,
    ACCESSORY_CHECKMARK = 1,
    ACCESSORY_DISCLOSURE = 2,
    ACCESSORY_DISCLOSURE_OTHER = 3,
    ACCESSORY_CHECKMARK_DARK = 4,
    ACCESSORY_X = 5,
};

// The `special` value that makes a row a header row.
constexpr uint8_t kHeaderRow = 10;

class ListDataItem {
public:
    ListDataItem(const std::string& title, uint8_t accessoryType, int32_t valueFont);
    ListDataItem(const ListDataItem&) = delete;
    ListDataItem& operator=(const ListDataItem&) = delete;

    bool isHeader() const { return special == kHeaderRow; }

    std::string title;
    double dValue1 = 0.0, dValue2 = 0.0, dValue3 = 0.0;
    int32_t iValue1 = 0, iValue2 = 0, iValue3 = 0;
    std::string str1;
    uint8_t accessoryType = ACCESSORY_NONE;
    uint8_t textAlignment = 0; // 0 left, 1 centre, 2 right
    SpriteRecord* icon = nullptr;
    uint8_t overwriteTextColorIndex = 255; // 255: the list's colours
    bool enabled = true;
    uint8_t special = 0;
    std::string valueText;
    int32_t valueColor = -1; // -1: the title's colour
    int32_t valueFont = 0;   // -1: the row's font

private:
    game::ScriptObjectRegistration scriptObject{this, game::ScriptObjectKind::ListDataItem};
};

class ListDataSource {
public:
    ListDataSource() = default;
    ~ListDataSource();
    ListDataSource(const ListDataSource&) = delete;
    ListDataSource& operator=(const ListDataSource&) = delete;

    void removeAllItems();
    // An index outside the rows changes nothing.
    void removeItemAtIndex(int index);
    ListDataItem* addItem(const std::string& title, uint8_t accessoryType);
    ListDataItem* addItemIVal(const std::string& title, int32_t iValue1, uint8_t accessoryType);
    ListDataItem* addItemDVal(const std::string& title, double dValue1, uint8_t accessoryType);

    int countItems() const { return static_cast<int>(items.size()); }
    // Null for an index outside the rows.
    ListDataItem* getItemAtIndex(int index) const;
    ListDataItem* getLastItem() const { return items.empty() ? nullptr : items.back(); }

    std::vector<ListDataItem*> items;
    // The list that owns (and will destroy) this data source; null while nobody does.
    List* owner = nullptr;

private:
    game::ScriptObjectRegistration scriptObject{this, game::ScriptObjectKind::ListDataSource};
};

} // namespace gui
