/*
 * Walks trees of visible widgets, turns what it finds into Place records and reports as text lines
 * only what differs from the previous call. collectPlaces and collectLoosePlaces enter the walk,
 * in which collectWidget and collectBelow call each other down the tree while passing along the id
 * of the enclosing window. PlaceReport::report describes each place as one line and compares it
 * with the line kept in `told` under the same key. Keys are addresses used for identity only, so
 * an entry may outlast the widget it came from.
 */
#include "gui/PlaceReport.h"

#include <algorithm>
#include <cstdio>

#include "core/Helpers.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/text/Text.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"

namespace gui {

namespace {

// Leaves the text empty for the caller to fill in. Only the pointer to `kind` is kept, so it must
// be a string that outlives the place, such as a literal.
Place placeOf(const Widget* widget, const char* kind, int32_t owner) {
    Place place;
    place.key = widget;
    place.kind = kind;
    place.id = widget->getID();
    place.owner = owner;
    const sf::Vector2i at = widget->getAbsolutePosition();
    place.x = at.x;
    place.y = at.y;
    place.width = widget->getWidth();
    place.height = widget->getHeight();
    return place;
}

// Tells only the rows on view; the list itself gets no place.
void addRows(const List* list, int32_t owner, std::vector<Place>& out) {
    if (!list->dataSource) return;
    const int count = list->countRows();
    const int first = std::max(list->firstVisibleRow, 0);
    // The end is cut to the row count: first row 3, five visible rows and six rows in all give
    // rows 3, 4 and 5.
    const int end = std::min(first + list->visibleRows, count);
    const sf::IntRect area = list->rowArea();
    const int pixels = list->rowHeight * game::scaleFactor();
    for (int i = first; i < end; ++i) {
        const ListDataItem* item = list->dataSource->items[static_cast<size_t>(i)];
        Place row;
        // The item identifies the row, not its index, so a row that scrolls is the same place with
        // a changed line.
        row.key = item;
        row.kind = "row";
        row.id = i;
        // A list of no name of its own is known by its window.
        row.owner = list->getID() > 0 ? list->getID() : owner;
        row.x = area.left;
        // Rows are stacked from the first visible one: with a row height of 10 at scale 2, row 5
        // of a list scrolled to row 3 starts 40 pixels below the top of the area.
        row.y = area.top + pixels * (i - list->firstVisibleRow);
        row.width = area.width;
        row.height = pixels;
        row.text = item->title;
        out.push_back(std::move(row));
    }
}

// Where a text's letters stand and its words, as kind "text" (and its plate, when one is drawn
// behind them, as kind "plate"); nothing for a text without words.
void addWords(const Text* text, int32_t owner, std::vector<Place>& out) {
    const sf::IntRect words = text->wordsArea();
    if (words.width <= 0 || words.height <= 0) return;
    Place place;
    place.key = &text->text; // a key of its own beside the widget's
    place.kind = "text";
    place.id = text->getID();
    place.owner = owner;
    place.x = words.left;
    place.y = words.top;
    place.width = words.width;
    place.height = words.height;
    place.text = text->getText();
    out.push_back(place);
    const sf::IntRect plate = text->plateArea();
    if (plate.width <= 0) return;
    // A third address inside the same widget, so the plate collides neither with the widget nor
    // with its words in the map. Id, owner and text carry over from the record above.
    place.key = &text->backdropIndex;
    place.kind = "plate";
    place.x = plate.left;
    place.y = plate.top;
    place.width = plate.width;
    place.height = plate.height;
    out.push_back(std::move(place));
}

// Declared ahead because the two collecting functions call each other.
void collectBelow(const Widget* widget, int32_t owner, std::vector<Place>& out);

// The widget, when it is of a kind that is told, then what stands in it.
void collectWidget(const Widget* child, int32_t owner, std::vector<Place>& out) {
    // Changes only for a window, so whatever stands inside one is owned by that window, and a
    // nested window starts an owner of its own.
    int32_t inner = owner;
    switch (child->getType()) {
    case WIDGET_WINDOW: {
        Place place = placeOf(child, "window", owner);
        if (const TitleBar* bar = static_cast<const Window*>(child)->titleBar) place.text = bar->getTitle();
        out.push_back(std::move(place));
        inner = child->getID();
        break;
    }
    case WIDGET_BUTTON: {
        Place place = placeOf(child, "button", owner);
        // A button's content need not be a text; with another kind, or none, the cast yields null
        // and the place keeps an empty text.
        if (const auto* label = dynamic_cast<const Text*>(static_cast<const Button*>(child)->content))
            place.text = label->getText();
        out.push_back(std::move(place));
        break;
    }
    case WIDGET_LIST:
        addRows(static_cast<const List*>(child), owner, out);
        break;
    case WIDGET_TEXT_FIELD: {
        // The field, and where what is typed stands in it.
        const auto* field = static_cast<const Text*>(child);
        Place place = placeOf(child, "textfield", owner);
        place.text = field->getText();
        out.push_back(std::move(place));
        addWords(field, owner, out);
        break;
    }
    case WIDGET_TEXT:
        if (child->tellPlace) addWords(static_cast<const Text*>(child), owner, out);
        break;
    case WIDGET_IMAGE:
        if (child->tellPlace) out.push_back(placeOf(child, "image", owner));
        break;
    case WIDGET_VALUE_BAR:
        if (child->tellPlace) out.push_back(placeOf(child, "bar", owner));
        break;
    case WIDGET_TITLE_BAR:
        if (child->tellPlace) {
            Place place = placeOf(child, "titlebar", owner);
            place.text = static_cast<const TitleBar*>(child)->getTitle();
            out.push_back(std::move(place));
        }
        break;
    case WIDGET_CHECK_BOX: {
        // Whether the box is ticked is part of its kind, so that a click on it is told again.
        const auto* box = static_cast<const CheckBox*>(child);
        Place place = placeOf(child, box->isOn() ? "checkedbox" : "checkbox", owner);
        place.text = box->title;
        out.push_back(std::move(place));
        break;
    }
    // Other types add no place themselves, but the walk still goes on below them, so a button
    // inside a panel is found.
    default:
        break;
    }
    collectBelow(child, inner, out);
}

// Children are taken in list order, which is also the order drawChildren paints them. A hidden
// child hides its whole subtree from the report.
void collectBelow(const Widget* widget, int32_t owner, std::vector<Place>& out) {
    for (size_t i = 0; i < widget->getChildrenCount(); ++i) {
        const Widget* child = widget->getChildAt(i);
        if (child && child->isVisible()) collectWidget(child, owner, out);
    }
}

} // namespace

// The root itself is not told, and things outside a window get owner 0.
void collectPlaces(const Widget* root, std::vector<Place>& out) {
    if (root && root->isVisible()) collectBelow(root, 0, out);
}

void collectLoosePlaces(const Widget* widget, std::vector<Place>& out) {
    if (widget && widget->isVisible()) collectWidget(widget, 0, out);
}

std::string describePlace(const Place& place) {
    std::string text;
    text.reserve(place.text.size());
    // Line breaks and quotes become spaces, so the place stays on one line and the last quote
    // closes the text.
    for (char c : place.text) text += (c == '\n' || c == '"') ? ' ' : c;
    // Only the fixed part goes through the buffer: six numbers of at most 11 characters, the kind
    // and the punctuation fit well within it. The text is appended afterwards, so its length is
    // not limited.
    char head[160];
    std::snprintf(head, sizeof head, "Placed %s %d in %d at (%d, %d, %d, %d) \"", place.kind, place.id,
                  place.owner, place.x, place.y, place.width, place.height);
    return head + text + "\"";
}

std::vector<std::string> PlaceReport::report(const std::vector<const Widget*>& roots,
                                             const std::vector<const Widget*>& loose) {
    std::vector<Place> places;
    for (const Widget* root : roots) collectPlaces(root, places);
    for (const Widget* widget : loose) collectLoosePlaces(widget, places);
    std::vector<std::string> lines;
    std::unordered_map<const void*, std::string> now;
    now.reserve(places.size());
    // Keeps the first line if a key occurs twice. The whole new map is built before comparing,
    // since the search for vanished places needs it complete.
    for (const Place& place : places) now.emplace(place.key, describePlace(place));
    // The windows and marked pictures that went, in id order (the map's order is no order).
    for (const auto& [key, line] : told) {
        if (now.count(key)) continue;
        // Other kinds vanish without a line.
        for (const char* kind : {"window ", "image "}) {
            const std::string head = std::string("Placed ") + kind;
            if (line.compare(0, head.size(), head) != 0) continue;
            // Cuts kind and id out of the old line: in "Placed window 12 in 0 ..." the search
            // starts at 14 and finds the space at 16, so nine characters from position 7 give
            // "window 12".
            lines.push_back("Gone " + line.substr(7, line.find(' ', head.size()) - 7));
        }
    }
    // Only the Gone lines are in the list yet, so the places added below keep their collecting
    // order. The comparison is by text, which puts images before windows.
    std::sort(lines.begin(), lines.end());
    for (const Place& place : places) {
        const std::string& line = now[place.key];
        auto before = told.find(place.key);
        if (before == told.end() || before->second != line) lines.push_back(line);
    }
    // Replacing the whole map is what forgets places that went; one that returns later has no
    // entry and is told anew. This must follow the loop, which still reads both maps.
    told = std::move(now);
    return lines;
}

} // namespace gui
