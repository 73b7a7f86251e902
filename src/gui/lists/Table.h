#pragma once
// Rows and columns made of side-by-side lists that scroll and select together. A table row is
// the item with the same index in every column's data source; only the last column shows a
// scroll column.
#include <string>
#include <vector>

#include "gui/Widget.h"

namespace gui {

class List;
class ListDataItem;

class Table : public Widget, public EventSender {
public:
    // A sprite drawn across one row (the sprite belongs to the sprite manager).
    struct SpriteRow {
        int32_t row;
        SpriteRecord* sprite;
    };

    Table(game::Game* game, int x, int y, int visibleRows, int rowHeight);
    ~Table() override;

    void draw(sf::RenderTarget& target, float dt) override;
    void build(int option) override {}
    void layout() override;
    void sendEvent(int32_t type, Widget* source, int32_t param1) override;

    // Width in screen pixels.
    void addColumn(int columnWidth);
    // Null for a column that does not exist.
    ListDataItem* addItem(int column, const std::string& title, uint8_t accessoryType);
    ListDataItem* addItemIVal(int column, const std::string& title, int32_t iValue1, uint8_t accessoryType);
    ListDataItem* addItemDVal(int column, const std::string& title, double dValue1, uint8_t accessoryType);
    void removeAllRows();
    void setSelectedRow(int row);
    int getSelectedRow() const { return selectedRow; }
    void addSpriteRow(SpriteRecord* sprite);
    int getColumnCount() const { return static_cast<int>(columns.size()); }
    // Null for an index outside the columns.
    List* getColumn(int index) const;

    std::vector<List*> columns;
    std::vector<SpriteRow> spriteRows;
    int32_t visibleRows;
    int32_t selectedRow = -1;
    int32_t rowHeight;

private:
    List* columnOf(const Widget* source) const;
};

} // namespace gui
