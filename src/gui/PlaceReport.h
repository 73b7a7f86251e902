#pragma once
// Where the visible windows and controls stand on the screen, told on standard output when one
// appears, moves or changes its words: whoever drives the game from outside (the end-to-end
// runs) finds a button by the place the game reports, never by pixels or copied coordinates.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace gui {

class Widget;

struct Place {
    const void* key = nullptr; // the widget, or a list's row
    const char* kind = "";     // "window", "button", "row", ...
    int32_t id = 0;            // the widget's id; a row's index
    int32_t owner = 0;         // the id of the window holding it; a row's list
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
};

// The visible windows, buttons, lists' rows, text fields (and what is typed in them) and check
// boxes (kind "checkbox" when empty, "checkedbox" when ticked) below `root`, in drawing order,
// with their screen rectangles and words; texts (where their letters and plates stand),
// pictures, value bars and title bars too where they are marked `tellPlace`.
void collectPlaces(const Widget* root, std::vector<Place>& out);
// The same for a widget that stands in no root (a menu pinned over the map), itself included.
void collectLoosePlaces(const Widget* widget, std::vector<Place>& out);

// One line: Placed <kind> <id> in <owner> at (x, y, w, h) "<text>".
std::string describePlace(const Place& place);

// Remembers what it told; `report` returns the lines of what is new or changed since the last
// call, and forgets what is no longer visible, so that a window shown again is told again. A
// window or marked picture told before that no longer shows (closed or hidden) is told gone
// first: Gone window <id>, Gone image <id>; a driver knows so that its press was taken, or that
// a banner went.
class PlaceReport {
public:
    std::vector<std::string> report(const std::vector<const Widget*>& roots,
                                    const std::vector<const Widget*>& loose = {});

private:
    std::unordered_map<const void*, std::string> told;
};

} // namespace gui
