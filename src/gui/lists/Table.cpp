/*
 * Builds a grid from separate List widgets and keeps them in step by relaying their events.
 * Columns come first, then rows: the caller adds one item to each column per row, since nothing
 * here fills the gaps. A press or scroll in one column reaches sendEvent(), which copies the
 * selection or scroll position to all columns before telling the table's own eventSender. Sprites
 * are drawn last, over the blank rows reserved for them.
 */
#include "gui/lists/Table.h"

#include <algorithm>

#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"

namespace gui {

Table::Table(game::Game* game, int x, int y, int rows, int rowHeightValue)
    : Widget(game, x, y, 0, 0), visibleRows(rows), rowHeight(rowHeightValue) {
    setType(WIDGET_TABLE);
    layout();
}

Table::~Table() = default;

List* Table::getColumn(int index) const {
    if (index < 0 || index >= getColumnCount()) return nullptr;
    return columns[static_cast<size_t>(index)];
}

List* Table::columnOf(const Widget* source) const {
    for (List* column : columns)
        if (column == source) return column;
    return nullptr;
}

void Table::addColumn(int columnWidth) {
    const int s = game::scaleFactor();
    // Starts at the left margin of 2 that layout() counts in its 4. Columns of 100 and 60 pixels
    // stand at 2 and 102 and make the table 164 wide.
    int columnX = 2;
    for (List* column : columns) {
        columnX += column->width;
        column->scrollingAllowed = false;
    }
    auto* column = new List(game, nullptr, columnX, 2, columnWidth, visibleRows);
    column->eventSender = this;
    column->fontIndex = 0;
    column->selectionColor = 1;
    column->textColor = 3;
    column->rowHeight = 12;
    column->height = column->heightForRows(visibleRows);
    column->setScrollButtonSize(11 * s, 14 * s);
    column->separators = false;
    column->selectable = true;
    column->setStyle(LIST_STYLE_ARROW_BUTTONS);
    column->rowHeight = rowHeight;
    column->height = column->heightForRows(visibleRows);
    column->layout();
    column->build(0);
    column->scrollingAllowed = true;
    addWidget(column);
    columns.push_back(column);
    layout();
}

void Table::layout() {
    if (columns.empty()) return;
    int total = 4;
    for (const List* column : columns) total += column->width;
    setWidth(total, false);
    // addColumn() gives the columns the same row height and row count, so the first one's height
    // serves for the table.
    setHeight(columns.front()->height, false);
}

ListDataItem* Table::addItem(int column, const std::string& title, uint8_t accessoryType) {
    List* list = getColumn(column);
    return list ? list->dataSource->addItem(title, accessoryType) : nullptr;
}

ListDataItem* Table::addItemIVal(int column, const std::string& title, int32_t iValue1, uint8_t accessoryType) {
    List* list = getColumn(column);
    return list ? list->dataSource->addItemIVal(title, iValue1, accessoryType) : nullptr;
}

ListDataItem* Table::addItemDVal(int column, const std::string& title, double dValue1, uint8_t accessoryType) {
    List* list = getColumn(column);
    return list ? list->dataSource->addItemDVal(title, dValue1, accessoryType) : nullptr;
}

void Table::removeAllRows() {
    for (List* column : columns) column->dataSource->removeAllItems();
    // Sprite rows hold row indices, which mean nothing once the items are gone.
    spriteRows.clear();
    selectedRow = -1;
}

void Table::setSelectedRow(int row) {
    selectedRow = row;
    for (List* column : columns) column->selectRow(row);
}

void Table::addSpriteRow(SpriteRecord* sprite) {
    if (columns.empty()) return;
    // A disabled blank goes into every column, so that rows added later still have the same index
    // in each.
    for (List* column : columns) column->dataSource->addItem(" ", 0)->enabled = false;
    // If four rows existed before, the count is now 5 and the sprite belongs to row 4.
    spriteRows.push_back(SpriteRow{columns.front()->countRows() - 1, sprite});
}

void Table::sendEvent(int32_t type, Widget* source, int32_t param1) {
    // A row callback may remove the table; it goes at the next draw.
    TreeWalkGuard guard;
    List* column = columnOf(source);
    if (type == EVENT_LIST_ITEM_SELECTED) {
        type = EVENT_TABLE_ROW_ACTIVATED;
        // The owner sees the table as the source here, but the column itself for presses and
        // scrolls.
        source = this;
    } else if (type == EVENT_LIST_ROW_PRESSED && column) {
        setSelectedRow(column->selectedRow);
        callRowCallback(this, 1, selectedRow, nullptr, false);
    } else if (type == EVENT_LIST_SCROLLED && column) {
        // A negative first row becomes 0, also in the column that scrolled.
        const int first = std::max(column->firstVisibleRow, 0);
        for (List* other : columns) other->firstVisibleRow = first;
    }
    if (eventSender) eventSender->sendEvent(type, source, param1);
}

void Table::draw(sf::RenderTarget& target, float dt) {
    if (!visible) return;
    const int s = game::scaleFactor();
    const sf::Vector2i p = getAbsolutePosition();
    // Drawn whatever the size: a table without columns (0 x 0) still shows its small frame.
    sf::RectangleShape frame(sf::Vector2f(static_cast<float>(width - 2 * s), static_cast<float>(height - 2 * s)));
    frame.setPosition(static_cast<float>(p.x + 2), static_cast<float>(p.y + s));
    frame.setFillColor(sf::Color::Transparent);
    // SFML puts a positive outline outside the rectangle, so the inset of s at top and bottom
    // brings its outer edge to the table's own height.
    frame.setOutlineThickness(static_cast<float>(s));
    frame.setOutlineColor(paletteColor(3));
    target.draw(frame);
    drawChildren(target, dt);
    if (columns.empty()) return;
    const List* first = columns.front();
    const int f = first->firstVisibleRow;
    for (const SpriteRow& spriteRow : spriteRows) {
        // With f = 3 and ten visible rows, only sprites on rows 3 to 12 are drawn.
        if (spriteRow.row < f || spriteRow.row > f + visibleRows - 1 || !spriteDrawable(spriteRow.sprite)) continue;
        sf::Sprite picture = *spriteRow.sprite->sprite;
        // For row 5 with f = 3, rowHeight 12 and s = 2, the sprite lies 12 * 2 * 2 = 48 pixels
        // below the table's top.
        picture.setPosition(static_cast<float>(p.x + 4 * s),
                            static_cast<float>(p.y + first->rowHeight * s * (spriteRow.row - f)));
        target.draw(picture);
    }
}

} // namespace gui
