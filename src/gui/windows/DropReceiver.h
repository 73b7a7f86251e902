#pragma once
// An invisible target for drag and drop. While the GUI drags an accepted widget it tracks
// whether the pointer is over it and shows its label as the drag caption; a release over it
// sends EVENT_ITEM_DROPPED with the grid cell under the pointer straight to the GUI. It is
// created disabled, so hit tests and ordinary clicks pass through it.
#include <string>
#include <vector>

#include "gui/Widget.h"

namespace gui {

// The cell of a grid of columns x rows laid over a rectangle of width x height, for a point
// (px, py) relative to its top-left corner; -1 without a grid. Points on the rectangle's
// leftover pixels (right of the last whole column, below the last whole row) belong to the
// last column or row.
int dropGridCell(int px, int py, int width, int height, int columns, int rows);

class DropReceiver : public Widget {
public:
    DropReceiver(game::Game* game, int x, int y, int width, int height);
    ~DropReceiver() override;

    void draw(sf::RenderTarget& target, float dt) override;
    bool handleEvent(sf::Event& event, int& handled) override;

    void setAllowedIDs(const std::vector<int32_t>& values) { acceptedTags = values; }

    bool hover = false;
    std::string label;
    std::vector<int32_t> acceptedTags;
    int32_t gridColumns = 0;
    int32_t gridRows = 0;

private:
    bool accepts(const Widget* dragged) const;
};

} // namespace gui
