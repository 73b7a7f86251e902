/*
 * Turns the release of a dragged widget over an area into a drop event that carries a grid cell.
 * Mouse moves set the hover flag while an accepted widget is in drag; a release then relies on
 * that flag, works out the cell and sends the event through the host. Drawing uses the same flag
 * to show the caption.
 */
#include "gui/DropReceiver.h"

#include <algorithm>
#include <cstdio>

#include "app/Game.h"
#include "gui/WidgetHost.h"

namespace gui {

// Cells are numbered row by row from 0. In a 100 by 60 area of 5 columns and 3 rows, the point
// (45, 25) is column 2, row 1, so cell 7. Without a grid the result is -1.
int dropGridCell(int px, int py, int width, int height, int columns, int rows) {
    if (columns <= 0 || rows <= 0) return -1;
    const int cellWidth = width / columns;
    const int cellHeight = height / rows;
    int column = cellWidth > 0 ? px / cellWidth : 0;
    int row = cellHeight > 0 ? py / cellHeight : 0;
    // Division leaves spare pixels at the far edges: at width 103 with 5 columns, x 102 gives
    // column 5, which is cut to 4.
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

bool DropReceiver::accepts(const Widget* dragged) const {
    // An empty tag list accepts every widget.
    return acceptedTags.empty() || std::find(acceptedTags.begin(), acceptedTags.end(), dragged->tag) != acceptedTags.end();
}

bool DropReceiver::handleEvent(sf::Event& event, int& handled) {
    WidgetHost* host = game ? game->widgetHost() : nullptr;
    const Widget* dragged = host ? host->widgetInDrag() : nullptr;
    if (!dragged || !accepts(dragged)) {
        // Clears a hover left over from a drag that has ended.
        hover = false;
        return false;
    }
    if (event.type == sf::Event::MouseMoved) {
        hover = containsPoint(event.mouseMove.x, event.mouseMove.y);
        // Moves are not consumed, so overlapping receivers can follow them too.
        return false;
    }
    if (event.type == sf::Event::MouseButtonReleased && hover) {
        std::printf("Handle dropped item ...\n");
        const sf::Vector2i p = getAbsolutePosition();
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
            for (int row = 0; row < gridRows; ++row) {
                for (int column = 0; column < gridColumns; ++column) {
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
    // The caption is asked for on each drawn frame while hovering, with or without the debug grid.
    if (!hover || !game) return;
    if (WidgetHost* host = game->widgetHost()) host->showHoverCaption(label);
}

} // namespace gui
