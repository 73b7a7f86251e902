#pragma once
// What widgets ask of the game's interface without knowing it. The game UI implements these
// (the GUI the drag, the pointer caption and the side panel; the font manager the fonts) and
// a widget reaches them through its game, which has none of them in a bare test world.
#include <string>

namespace gui {

class BitmapFont;
class EventSender;
class Widget;

// The font slots, in load order. Slots 0 and 1 are two separately loaded copies of the same
// font, and so are 2 and 3. Layout files and scripts pass these numbers.
enum FontIndex {
    FONT_NORMAL = 0,
    FONT_NORMAL_B = 1,
    FONT_BOLD1 = 2,
    FONT_BOLD1_B = 3,
    FONT_LARGE = 4,
    FONT_SMALL = 5,
};

// The fonts by slot number.
class FontTable {
public:
    // The font at a slot, or null for a slot that does not exist.
    virtual BitmapFont* fontAt(int index) const = 0;

protected:
    ~FontTable() = default;
};

class WidgetHost {
public:
    // The widget being dragged, or null while no drag is under way.
    virtual Widget* widgetInDrag() const = 0;
    // Shows a caption by the pointer (what a drop receiver under it would do).
    virtual void showHoverCaption(const std::string& caption) = 0;
    // Where a drop is reported: to the interface itself, not to the receiver's own sender.
    virtual EventSender& dropEvents() = 0;
    // Whether the side panel is on screen, which the menu bar joins with a corner piece.
    virtual bool sidePanelShown() const = 0;

protected:
    ~WidgetHost() = default;
};

} // namespace gui
