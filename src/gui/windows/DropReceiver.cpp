/*
 * Lets a dragged widget be dropped on an area and reports which grid cell it hit. handleEvent asks
 * the host for the widget in drag and checks its tag; mouse moves then set `hover`, and a release
 * while it is set sends the event with the cell. draw reads the same flag to show the caption, and
 * outlines the grid in debug mode.
 */
#include "gui/windows/DropReceiver.h"

#include <algorithm>
#include <cstdio>

#include "gui/windows/Panel.h"
#include "gui/WidgetHost.h"

namespace gui {

namespace {

struct CellSpan {
    int first = 0, end = 0;
};

// The cells [first, end) of a row of count cells, each cell long from origin, that reach into
// [low, high). Cells narrower than a pixel all lie on the first line: one of them stands for all.
CellSpan gridCellsSeen(int origin, int cell, int count, int low, int high) {
    if (cell <= 0) return CellSpan{0, std::min(count, 1)};
    // Division truncates toward zero, so a cell of margin is added on each side: with origin 0,
    // cell 10, count 8 and range 25 to 47, first = 2 - 1 = 1 and end = 4 + 1 = 5. The wide type
    // keeps the subtraction from overflowing.
    const long long first = std::max<long long>(0, (static_cast<long long>(low) - origin) / cell - 1);
    const long long end = std::min<long long>(count, (static_cast<long long>(high) - origin) / cell + 1);
    // A range far outside the row gives end below first, which becomes an empty span here.
    return CellSpan{static_cast<int>(first), static_cast<int>(std::max(first, end))};
}

} // namespace

// The point is relative to the receiver's corner. Pixels left over by the division go to the last
// column or row: width 100 in 3 columns gives cells of 33, and px = 99 gives 3, clamped to 2.
// Cells count row by row, so column 2 of row 1 is 5; -1 means no grid.
int dropGridCell(int px, int py, int width, int height, int columns, int rows) {
    if (columns <= 0 || rows <= 0) return -1;
    const int cellWidth = width / columns;
    const int cellHeight = height / rows;
    int column = cellWidth > 0 ? px / cellWidth : 0;
    int row = cellHeight > 0 ? py / cellHeight : 0;
    column = std::clamp(column, 0, columns - 1);
    row = std::clamp(row, 0, rows - 1);
    return column + columns * row;
}

DropReceiver::DropReceiver(game::Game* game, int x, int y, int receiverWidth, int receiverHeight)
    : Widget(game, x, y, receiverWidth, receiverHeight) {
    setType(WIDGET_DROP_RECEIVER);
    enabled = false;
    debug = false;
}

DropReceiver::~DropReceiver() = default;

// An empty tag list accepts every widget; `dragged` must not be null.
bool DropReceiver::accepts(const Widget* dragged) const {
    return acceptedTags.empty() || std::find(acceptedTags.begin(), acceptedTags.end(), dragged->tag) != acceptedTags.end();
}

bool DropReceiver::handleEvent(sf::Event& event, int& handled) {
    WidgetHost* host = services() ? services()->widgetHost() : nullptr;
    const Widget* dragged = host ? host->widgetInDrag() : nullptr;
    if (!dragged || !accepts(dragged)) {
        hover = false;
        return false;
    }
    if (event.type == sf::Event::MouseMoved) {
        hover = containsPoint(event.mouseMove.x, event.mouseMove.y);
        return false;
    }
    // `hover` comes from the last mouse move, not from the release position.
    if (event.type == sf::Event::MouseButtonReleased && hover) {
        std::printf("Handle dropped item ...\n");
        const sf::Vector2i p = getAbsolutePosition();
        // The cell is worked out before sending, and afterwards only the caller's `handled` is
        // written, since this receiver may be gone.
        const int cell = dropGridCell(event.mouseButton.x - p.x, event.mouseButton.y - p.y, width, height, gridColumns,
                                      gridRows);
        TreeWalkGuard guard; // the receivers may remove this receiver
        host->dropEvents().sendEvent(EVENT_ITEM_DROPPED, this, cell);
        handled = 1;
        return true;
    }
    return false;
}

void DropReceiver::draw(sf::RenderTarget& target, float dt) {
    if (debug) {
        if (gridColumns > 0 && gridRows > 0) {
            const sf::Vector2i p = getAbsolutePosition();
            const int cellWidth = width / gridColumns;
            const int cellHeight = height / gridRows;
            const sf::Color red(255, 0, 0, 255);
            // Only the cells in sight are outlined, however fine the grid.
            const sf::IntRect seen = visibleArea(target);
            const CellSpan rows = gridCellsSeen(p.y, cellHeight, gridRows, seen.top, seen.top + seen.height);
            const CellSpan columns = gridCellsSeen(p.x, cellWidth, gridColumns, seen.left, seen.left + seen.width);
            for (int row = rows.first; row < rows.end; ++row) {
                for (int column = columns.first; column < columns.end; ++column) {
                    const int cx = p.x + column * cellWidth, cy = p.y + row * cellHeight;
                    drawRectangle(target, cx, cy, cellWidth, 1, red);
                    drawRectangle(target, cx, cy + cellHeight - 1, cellWidth, 1, red);
                    drawRectangle(target, cx, cy, 1, cellHeight, red);
                    drawRectangle(target, cx + cellWidth - 1, cy, 1, cellHeight, red);
                }
            }
        } else {
            Widget::draw(target, dt);
        }
    }
    if (!hover || !game) return;
    if (WidgetHost* host = services()->widgetHost()) host->showHoverCaption(label);
}

} // namespace gui
