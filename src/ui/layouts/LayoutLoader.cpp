/*
 * Turns an interface layout text into widgets: the lines between "begin" and "end" fill one shared
 * record, and "end" builds a widget from it and hangs it in the widget tree. Blocks do not nest; a
 * child names its parent, which is looked up when the child ends, so the parent's block has to
 * come earlier in the file. GUI::loadInterface checks the name, opens the file and passes the
 * stream to readLayout, which makes a fresh reader for it, so nothing carries over from one file
 * to the next. A refused name or file is reported on the console and gives null, while a bad line
 * inside a file is passed over and reading goes on.
 */
#include "ui/layouts/LayoutLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "core/Helpers.h"
#include "core/media/SpriteManager.h"
#include "core/text/Localization.h"
#include "core/text/StringUtils.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/windows/DropReceiver.h"
#include "gui/controls/Image.h"
#include "gui/lists/List.h"
#include "gui/lists/ListDataSource.h"
#include "gui/windows/Panel.h"
#include "gui/lists/Table.h"
#include "gui/text/Text.h"
#include "gui/text/TextField.h"
#include "gui/windows/TitleBar.h"
#include "gui/Widget.h"
#include "gui/windows/Window.h"
#include "ui/layouts/FontManager.h"
#include "ui/GUI.h"

namespace game {

namespace {

// What a text field accepts when its block has no "allowed" line. There is no punctuation in it,
// and an "allowed" line replaces the whole set, so a field that needs a hyphen has to list its
// letters and digits too.
const char* const kDefaultAllowedCharacters =
    " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюяäöüõАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯÄÖÜÕ";

// The one record a file's blocks are read into. "begin" resets only part of it, so a block
// takes over what an earlier block of the same file left in the rest.
struct BlockRecord {
    int type = gui::WIDGET_PLAIN;
    int x = 0, y = 0, width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    std::string idName;
    // Set by an "id" line; it makes the hashed name win over idNum, whichever of the two lines
    // comes first.
    bool hasIdLine = false;
    std::string parentName;
    // Kept apart from the name because the line itself matters: a window with a parent line stands
    // at its own x and y, even when no widget of that name is found.
    bool hasParentLine = false;
    int idNum = -1;
    int debugData = -1;
    bool visible = true;
    bool centerOrigin = false;
    int vAlign = gui::TEXT_VALIGN_MIDDLE;
    int hAlign = gui::TEXT_ALIGN_LEFT;
    bool shadowed = false;
    int shadowOffsetX = 0, shadowOffsetY = 0;
    std::string title;
    std::string text;
    SpriteRecord* sprite = nullptr;
    int color = 3;
    int font = 0;
    bool textShadow = false;
    int shadowDirection = gui::SHADOW_DOWN;
    int shadowColor = 3;
    bool upperCase = false;
    bool generateLineBreaks = true;
    int outlineColor = 3;
    int hOffset = 0;
    std::vector<int32_t> allowedFontSets;
    std::string allowed;
    int visibleRows = 0;
    int selectedRow = -1;
    int rowTextIndent = 0;
    int selectionColor = 1;
    bool separator = false;
    int separatorColor = 3;
    bool showSelection = true;
    int rowHeight = 13;
    int texture = 0;
    int textureType = 0;
    bool toggle = false;
    bool clickAdjust = true;
    std::string binding;
    int columns = 0;
    // Unscaled widths; build multiplies them by the UI scale. Only the first `columns` entries are
    // used.
    int columnWidths[kLayoutMaxColumns] = {};
    int gridColumns = 0, gridRows = 0;
    std::vector<int32_t> sources;
    bool on = false;
    int tag = 0;
    // Not reset by "begin": after a field with "maxLength 8", a later field of the same file
    // without such a line also gets 8.
    int maxLength = 32;
};

struct TypeWord {
    const char* word;
    int type;
};

const TypeWord kTypeWords[] = {
    {"window", gui::WIDGET_WINDOW},   {"image", gui::WIDGET_IMAGE},       {"text", gui::WIDGET_TEXT},
    {"textfield", gui::WIDGET_TEXT_FIELD}, {"list", gui::WIDGET_LIST},    {"panel", gui::WIDGET_PANEL},
    {"button", gui::WIDGET_BUTTON},   {"table", gui::WIDGET_TABLE},       {"titlebar", gui::WIDGET_TITLE_BAR},
    {"checkbox", gui::WIDGET_CHECK_BOX}, {"dropreceiver", gui::WIDGET_DROP_RECEIVER}, {"empty", gui::WIDGET_PLAIN},
};

int typeOfWord(const std::string& word) {
    // The comparison is exact, so "Window" is not "window". A word not in the table gives a plain
    // widget, just as "empty" does, and the block is still built and can hold children.
    for (const TypeWord& entry : kTypeWords)
        if (word == entry.word) return entry.type;
    return gui::WIDGET_PLAIN;
}

// A decimal number: an optional sign and the digits that follow it; anything else reads as 0.
// The magnitude is limited, so no later product can overflow.
int readNumber(const std::string& token) {
    size_t i = 0;
    bool negative = false;
    // Takes one sign at most: "-5" reads as -5, but "+-5" reads as 0 because the second sign is
    // not a digit and ends the loop at once.
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    int64_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        value = value * 10 + (token[i] - '0');
        // Limiting inside the loop keeps the value small however many digits follow: 9999999 is
        // cut to 1000000 at its seventh digit, and a further digit would only bring it back to the
        // same limit.
        if (value > kLayoutMaxNumber) value = kLayoutMaxNumber;
    }
    return static_cast<int>(negative ? -value : value);
}

// A length or position of the layout: the number, times the factor the caller gives (the UI
// scale for screen pixels, 1 for lengths in texels the widget scales itself), held to the
// extent that can be shown.
int readExtent(const std::string& token, int factor) {
    // Multiplied in 64 bits, so the limit below is applied to the true product and not to one that
    // has already wrapped.
    const int64_t value = static_cast<int64_t>(readNumber(token)) * factor;
    return static_cast<int>(std::clamp<int64_t>(value, -kLayoutMaxExtent, kLayoutMaxExtent));
}

// Exactly "yes" in lower case; "Yes", "true" and "1" all read as no.
bool readYes(const std::string& token) { return token == "yes"; }

int readVAlign(const std::string& word) {
    // The last return serves "bottom" and also every unknown word, so a misspelt "middle" moves
    // the text to the bottom instead of keeping the default.
    if (word == "top") return gui::TEXT_VALIGN_TOP;
    if (word == "middle") return gui::TEXT_VALIGN_MIDDLE;
    return gui::TEXT_VALIGN_BOTTOM;
}

int readHAlign(const std::string& word) {
    // As with the vertical words, anything but "left" and "center" means right.
    if (word == "left") return gui::TEXT_ALIGN_LEFT;
    if (word == "center") return gui::TEXT_ALIGN_CENTER;
    return gui::TEXT_ALIGN_RIGHT;
}

int readShadowDirection(const std::string& word) {
    if (word == "down-right") return gui::SHADOW_DOWN_RIGHT;
    if (word == "down-left") return gui::SHADOW_DOWN_LEFT;
    if (word == "border") return gui::SHADOW_BORDER;
    return gui::SHADOW_DOWN;
}

// Removes tabs and carriage returns wherever they stand.
std::string preparedLine(const std::string& raw) {
    // Dropping tabs lets indented lines start with their key or with "//", which read tests at the
    // first character. A tab therefore does not separate words: "x", tab, "5" becomes the single
    // unknown key "x5". Spaces are kept.
    std::string line;
    line.reserve(raw.size());
    for (char c : raw)
        if (c != '\t' && c != '\r') line.push_back(c);
    return line;
}

// Reads one layout, then is thrown away. The order of lines matters throughout: each key writes
// into the record at once, and "end" uses whatever the record holds at that moment.
class LayoutReader {
public:
    explicit LayoutReader(GUI& owner) : gui(owner), host(owner.host) {}

    // The whole text is read and checked before the first line is handled, so a refused file
    // leaves no half-built layout in the tree. `source` appears only in the messages.
    gui::Window* read(std::istream& in, const std::string& source) {
        std::string content, refusal;
        if (!readWholeText(in, content, refusal)) {
            std::printf("Interface: layout %s refused, it is not text (%s): no window made\n", source.c_str(),
                        refusal.c_str());
            return nullptr;
        }
        std::istringstream lines(content);
        std::string raw;
        while (std::getline(lines, raw)) {
            const std::string line = preparedLine(raw);
            if (line.empty() || line.compare(0, 2, "//") == 0) continue;
            readLine(splitQuoted(line, ' '));
        }
        // Counts opened blocks, not built widgets: a file whose blocks never reach "end" makes
        // nothing and gives no message here.
        if (blocks == 0) std::printf("Interface: layout %s holds no block: nothing made\n", source.c_str());
        // The window already hangs in the widget tree. Null does not mean that nothing was built,
        // since a layout may hold only other widgets, attached to the state's root.
        return firstWindow;
    }

private:
    // Handles one line already split into words. Keys are not tied to a widget type or to an open
    // block: they go into the record, and build picks the fields its type needs. Unknown keys fall
    // through without effect.
    void readLine(const std::vector<std::string>& t) {
        if (t.empty()) return;
        const std::string& key = t[0];
        const size_t n = t.size();
        if (key == "begin") {
            // A "begin" without a type word opens nothing and resets nothing.
            if (n >= 2) begin(t[1]);
            return;
        }
        if (key == "end") {
            // An "end" without an open block must build nothing, or the last record would give a
            // second widget.
            if (inBlock) end();
            return;
        }
        // A text shadow needs no value: the direction and colour are optional.
        if (key == "shadow") {
            r.textShadow = true;
            // "shadow" alone means downwards in the colour the record holds, 3 at the start of a
            // text block; "shadow border 5" sets both.
            r.shadowDirection = n >= 2 ? readShadowDirection(t[1]) : static_cast<int>(gui::SHADOW_DOWN);
            if (n >= 3) r.shadowColor = readNumber(t[2]);
            return;
        }
        // Every key below needs at least one value token.
        if (n < 2) return;
        const std::string& v = t[1];
        // Applied to positions, sizes and hOffset: at scale 2, "x 10" is stored as 20. Lengths
        // read with factor 1 stay unscaled in the record.
        const int s = scaleFactor();
        if (key == "parent") {
            r.parentName = v;
            r.hasParentLine = true;
        } else if (key == "binding") r.binding = v;
        else if (key == "id") {
            r.idName = v;
            r.hasIdLine = true;
        } else if (key == "idnum") r.idNum = readNumber(v);
        else if (key == "tag") r.tag = readNumber(v);
        else if (key == "x") r.x = readExtent(v, s);
        else if (key == "y") r.y = readExtent(v, s);
        else if (key == "width") r.width = readExtent(v, s);
        else if (key == "height") r.height = readExtent(v, s);
        // The magnitude only: a minus sign does not turn the offset round.
        else if (key == "offsetx") r.offsetX = std::abs(readExtent(v, 1));
        else if (key == "offsety") r.offsetY = std::abs(readExtent(v, 1));
        else if (key == "color") r.color = readNumber(v);
        else if (key == "outlineColor") r.outlineColor = readNumber(v);
        else if (key == "selectionColor") r.selectionColor = readNumber(v);
        else if (key == "selectedRow") r.selectedRow = readNumber(v);
        else if (key == "source") r.sources.push_back(hash(v));
        else if (key == "visible") r.visible = readYes(v);
        else if (key == "centerOrigin") r.centerOrigin = readYes(v);
        else if (key == "on") r.on = readYes(v);
        else if (key == "shadowed") r.shadowed = readYes(v);
        else if (key == "shadowOffset") {
            // Both values or neither: a line with one value leaves the offset as it was.
            if (n < 3) return;
            r.shadowOffsetX = readExtent(v, 1);
            r.shadowOffsetY = readExtent(t[2], 1);
        } else if (key == "separator") {
            r.separator = readYes(v);
            if (n >= 3) r.separatorColor = readNumber(t[2]);
        } else if (key == "showSelection") r.showSelection = readYes(v);
        else if (key == "visibleRows") {
            // Needs the type that "begin" has set, so the line counts only inside a list or table
            // block. "end" sets the type back to plain, which makes a stray line after it harmless
            // to the record.
            if (r.type == gui::WIDGET_LIST || r.type == gui::WIDGET_TABLE) r.visibleRows = readExtent(v, 1);
        } else if (key == "rowTextIndent") r.rowTextIndent = readExtent(v, 1);
        else if (key == "allowedFontSet") r.allowedFontSets.push_back(readNumber(v));
        else if (key == "font") r.font = readNumber(v);
        else if (key == "debugData") r.debugData = readNumber(v);
        else if (key == "texture") r.texture = readNumber(v);
        else if (key == "vAlign") r.vAlign = readVAlign(v);
        else if (key == "hAlign") r.hAlign = readHAlign(v);
        else if (key == "hOffset") r.hOffset = readExtent(v, s);
        else if (key == "maxLength") r.maxLength = readNumber(v);
        else if (key == "rowHeight") r.rowHeight = readExtent(v, 1);
        else if (key == "textureType") r.textureType = readNumber(v);
        else if (key == "allowed") r.allowed = v;
        else if (key == "toggle") r.toggle = readYes(v);
        else if (key == "clickAdjust") r.clickAdjust = readYes(v);
        else if (key == "sprite") readSprite(t);
        else if (key == "textTransform") r.upperCase = v == "uppercase";
        else if (key == "generateLineBreaks") r.generateLineBreaks = readYes(v);
        else if (key == "columns") readColumns(v);
        else if (key == "grid") {
            if (n < 3) return;
            r.gridColumns = readExtent(v, 1);
            r.gridRows = readExtent(t[2], 1);
        } else if (key == "columnWidths") readColumnWidths(t);
        else if (key == "text") r.text = textValue(v);
        else if (key == "title") r.title = textValue(v);
    }

    // Opens a block by resetting the common fields, then the defaults of its own type. A "begin"
    // before the previous block's "end" starts over, and the unfinished block is never built.
    void begin(const std::string& word) {
        inBlock = true;
        ++blocks;
        r.type = typeOfWord(word);
        r.x = r.y = r.width = r.height = 0;
        r.offsetX = r.offsetY = 0;
        r.idName.clear();
        r.hasIdLine = false;
        r.parentName.clear();
        r.hasParentLine = false;
        r.idNum = -1;
        r.debugData = -1;
        r.visible = true;
        r.centerOrigin = false;
        switch (r.type) {
        case gui::WIDGET_WINDOW:
            r.vAlign = gui::TEXT_VALIGN_MIDDLE;
            r.shadowed = true;
            r.shadowOffsetX = r.shadowOffsetY = 2;
            r.title.clear();
            break;
        case gui::WIDGET_IMAGE: r.sprite = nullptr; break;
        case gui::WIDGET_TEXT:
        case gui::WIDGET_TEXT_FIELD:
            r.vAlign = gui::TEXT_VALIGN_MIDDLE;
            r.hAlign = gui::TEXT_ALIGN_LEFT;
            r.color = 3;
            r.font = FONT_NORMAL;
            r.text.clear();
            r.textShadow = false;
            r.shadowDirection = gui::SHADOW_DOWN;
            r.shadowColor = 3;
            r.upperCase = false;
            r.generateLineBreaks = true;
            r.outlineColor = 3;
            r.hOffset = 0;
            // Has to be emptied because each "allowedFontSet" line appends; without this a field
            // would also keep the sets of the fields before it.
            r.allowedFontSets.clear();
            r.allowed = kDefaultAllowedCharacters;
            break;
        case gui::WIDGET_LIST:
            r.visibleRows = 5;
            r.selectedRow = -1;
            r.color = 3;
            r.rowTextIndent = 0;
            r.selectionColor = 1;
            r.separator = false;
            r.separatorColor = 3;
            r.showSelection = true;
            r.font = FONT_NORMAL;
            r.rowHeight = 13;
            break;
        case gui::WIDGET_BUTTON:
            r.font = FONT_BOLD1_B;
            r.color = 3;
            // A sprite left from an earlier image or button would turn this one into an image
            // button, since build chooses by the sprite alone.
            r.sprite = nullptr;
            r.textureType = 0;
            r.toggle = false;
            r.clickAdjust = true;
            // Without this, every button after a "close" button in the file would close its parent
            // as well.
            r.binding.clear();
            break;
        case gui::WIDGET_TABLE:
            r.visibleRows = 8;
            r.columns = 0;
            break;
        case gui::WIDGET_TITLE_BAR:
            r.text.clear();
            // Indents the bar by 5 scaled pixels. The width 0 below stands for "not given", and
            // build then fits the bar to its parent.
            r.x = 5 * scaleFactor();
            r.y = 0;
            r.width = 0;
            break;
        case gui::WIDGET_CHECK_BOX:
            r.text.clear();
            r.on = false;
            break;
        case gui::WIDGET_DROP_RECEIVER:
            r.text.clear();
            r.gridColumns = r.gridRows = 0;
            // Emptied for the same reason as the font sets: "source" lines append.
            r.sources.clear();
            break;
        default: break;
        }
    }

    // "%key" is the key's translation; otherwise backslash-n is a line break.
    std::string textValue(const std::string& token) const {
        // A translated text is returned as it is; backslash-n is replaced only in text written
        // directly in the layout. Without a host or its localization, the free translate function
        // is used.
        if (!token.empty() && token[0] == '%') {
            const std::string key = token.substr(1);
            if (host && host->localization()) return host->localization()->translate(key);
            return translate(key);
        }
        std::string out;
        out.reserve(token.size());
        for (size_t i = 0; i < token.size(); ++i) {
            // The four characters a, backslash, n, b become a, line break, b. The bounds test
            // keeps a backslash at the very end as an ordinary character. A doubled backslash is
            // no escape: before an n, the second one still makes a line break.
            if (token[i] == '\\' && i + 1 < token.size() && token[i + 1] == 'n') {
                out.push_back('\n');
                ++i;
            } else {
                out.push_back(token[i]);
            }
        }
        return out;
    }

    // Takes the sprite's name and then its group. A short line or an unknown sprite leaves the
    // record alone, so a button without another sprite line becomes a text button.
    void readSprite(const std::vector<std::string>& t) {
        if (t.size() < 3) return;
        SpriteRecord* sprite = gui.getTexture(t[1], t[2]);
        if (!sprite) {
            std::printf("Interface: no sprite %s in group \"%s\", line ignored\n", t[1].c_str(), t[2].c_str());
            return;
        }
        r.sprite = sprite;
    }

    void readColumns(const std::string& value) {
        const int columns = readNumber(value);
        // build uses this count to index columnWidths, so a count beyond the array must not get
        // into the record. A refused line leaves a new table at 0 columns.
        if (columns < 0 || columns > kLayoutMaxColumns) {
            std::printf("Interface: a table holds at most %d columns, \"columns %d\" ignored\n", kLayoutMaxColumns,
                        columns);
            return;
        }
        r.columns = columns;
    }

    // One width per column; a line with more widths than a table can hold is refused whole.
    // Missing widths keep what the record held.
    void readColumnWidths(const std::vector<std::string>& t) {
        // At least 1, because readLine has already turned away keys without a value. With "columns
        // 3" and "columnWidths 40 60", the third column keeps the width an earlier table gave it,
        // or 0.
        const size_t given = t.size() - 1;
        if (given > static_cast<size_t>(kLayoutMaxColumns)) {
            std::printf("Interface: a table holds at most %d column widths, line with %zu ignored\n",
                        kLayoutMaxColumns, given);
            return;
        }
        for (size_t i = 0; i < given; ++i) r.columnWidths[i] = readExtent(t[i + 1], 1);
    }

    // The root that the current game state shows; without a host, root 0. It can be null, and then
    // nothing is built.
    gui::Widget* stateRoot() const { return gui.getRootWidget(host ? host->state() : 0); }

    // A name that is not found falls back to the state's root, not to the first window. Without a
    // parent line, the widget goes into the first window, or into the root while no window exists
    // yet; that is how the first window itself reaches the root.
    gui::Widget* resolveParent() const {
        gui::Widget* root = stateRoot();
        if (r.hasParentLine) {
            gui::Widget* found = root ? root->getWidgetWithID(hash(r.parentName), true) : nullptr;
            return found ? found : root;
        }
        return firstWindow ? firstWindow : root;
    }

    // Closes the block: finds the parent, fixes the id, builds the widget and only then attaches
    // it, shows or hides it and gives it its id.
    void end() {
        inBlock = false;
        gui::Widget* parent = resolveParent();
        // The id must be known before build runs, because a "close" button registers its binding
        // with currentId while the widget itself still carries -1.
        if (r.hasIdLine) currentId = hash(r.idName);
        else currentId = r.idNum;
        gui::Widget* widget = parent ? build(parent) : nullptr;
        if (widget) {
            parent->addWidget(widget);
            widget->setIsVisible(r.visible);
            widget->id = currentId;
        }
        r.type = gui::WIDGET_PLAIN;
    }

    // Makes the widget for the record's type through the GUI's factories, passing -1 as id where
    // they ask for one; end sets the real id. The parent is used here for a title bar's width and
    // a button's binding, not for attaching.
    gui::Widget* build(gui::Widget* parent) {
        const sf::IntRect rect(r.x, r.y, r.width, r.height);
        const int s = scaleFactor();
        switch (r.type) {
        case gui::WIDGET_WINDOW: {
            sf::IntRect place = rect;
            // Without a parent line, getWindowRect chooses the place from the size and vertical
            // alignment, and the block's x and y are not used. The offsets are added in either
            // case.
            if (!r.hasParentLine) {
                const WindowRect centred = gui.getWindowRect(r.height, r.vAlign, r.width);
                place = sf::IntRect(centred.x, centred.y, centred.width, centred.height);
            }
            place.left += r.offsetX;
            place.top += r.offsetY;
            gui::Window* window = gui.createWindow(place, r.shadowed ? 1 : 0, std::string(), -1);
            window->shadowOffsetX = r.shadowOffsetX;
            window->shadowOffsetY = r.shadowOffsetY;
            window->setTitle(r.title);
            // Set after the parent has been resolved, so the first window is not made its own
            // parent. Later windows do not replace it.
            if (!firstWindow) firstWindow = window;
            return window;
        }
        case gui::WIDGET_IMAGE: {
            gui::Image* image = gui.createImage(r.x, r.y, r.sprite);
            image->sourceRect = sf::IntRect(0, 0, 0, 0);
            image->centerOrigin = r.centerOrigin;
            return image;
        }
        case gui::WIDGET_TITLE_BAR: {
            // At scale 2 in a parent 400 wide, the default bar starts at 10 and is 400 - 20 = 380
            // wide, which leaves 10 on each side.
            const int width = r.width == 0 ? parent->width - 10 * s : r.width;
            return gui.createTitleBar(r.x, r.y, width, r.text);
        }
        case gui::WIDGET_PANEL: return gui.createPanel(rect, -1);
        case gui::WIDGET_CHECK_BOX: {
            gui::CheckBox* box = gui.createCheckBox(r.x, r.y, r.text, -1);
            box->setOn(r.on);
            return box;
        }
        case gui::WIDGET_TEXT: {
            gui::Text* text = gui.createStyledText(r.color, r.font, rect, std::string(), -1, gui::TEXT_ALIGN_LEFT);
            // The text is created empty and set here, because wrapping and upper case are given as
            // flags of setText.
            text->setText(r.text, (r.generateLineBreaks ? gui::TEXT_WRAP : 0) | (r.upperCase ? gui::TEXT_UPPER_CASE : 0));
            text->vAlign = r.vAlign;
            text->hAlign = r.hAlign;
            text->setShadow(r.textShadow, r.shadowDirection, r.shadowColor);
            return text;
        }
        case gui::WIDGET_TEXT_FIELD: {
            gui::TextField* field = gui.createTextField(r.color, r.font, rect, r.text, -1, gui::TEXT_ALIGN_LEFT);
            field->vAlign = r.vAlign;
            field->hAlign = r.hAlign;
            field->outlineColor = r.outlineColor;
            field->hOffset = r.hOffset;
            field->allowedCharacters = r.allowed;
            field->maxLength = r.maxLength;
            field->setShadow(r.textShadow, r.shadowDirection, r.shadowColor);
            field->allowedFontSets = r.allowedFontSets;
            return field;
        }
        case gui::WIDGET_LIST: return buildList();
        case gui::WIDGET_TABLE: {
            // Tables have a fixed row height of 13; a "rowHeight" line acts on lists only.
            gui::Table* table = gui.createTable(r.x, r.y, r.visibleRows, 13);
            for (int i = 0; i < r.columns; ++i) table->addColumn(r.columnWidths[i] * s);
            return table;
        }
        case gui::WIDGET_BUTTON: {
            gui::Button* button = nullptr;
            // With a sprite, the block's text, font and colour are not used; without one, the
            // button gets a text label, which is recoloured if its content really is a Text.
            if (r.sprite) {
                button = gui.createImageButton(r.sprite, r.x, r.y, r.width, r.height, -1);
            } else {
                button = gui.createButton(r.text, rect, -1, r.font);
                if (auto* label = dynamic_cast<gui::Text*>(button->content)) label->colorIndex = r.color;
            }
            button->latching = r.toggle;
            button->pressOffset = r.clickAdjust;
            // "close" is the one binding word acted on. It closes the button's direct parent, so
            // the button must sit in the window itself and not in a panel inside it.
            if (r.binding == "close") gui.addBinding(BINDING_CLOSE, parent, currentId);
            return button;
        }
        case gui::WIDGET_DROP_RECEIVER: {
            gui::DropReceiver* receiver = gui.createDropReceiver(rect, -1, r.tag);
            receiver->label = r.text;
            receiver->gridColumns = r.gridColumns;
            receiver->gridRows = r.gridRows;
            receiver->acceptedTags = r.sources;
            return receiver;
        }
        default: {
            gui::Widget* widget = gui.createWidget(r.x, r.y);
            widget->setWidth(r.width, true);
            widget->setHeight(r.height, true);
            return widget;
        }
        }
    }

    // Builds a list and sizes it from its rows; the "height" line of a list block is not used.
    gui::List* buildList() {
        const int s = scaleFactor();
        gui::List* list = gui.createList(r.x, r.y, r.width, r.visibleRows, nullptr, gui::LIST_STYLE_ARROW_BUTTONS);
        list->selectRow(r.selectedRow);
        list->textColor = r.color;
        list->selectionColor = r.selectionColor;
        list->separators = r.separator;
        list->separatorColor = r.separatorColor;
        list->rowHeight = r.rowHeight;
        // The rows shown fit in the largest size a layout may give.
        if (r.rowHeight > 0 && r.visibleRows > kLayoutMaxExtent / (s * r.rowHeight)) {
            // The test divides the limit instead of multiplying the rows, so no large product
            // arises. At scale 2 with rows of 13, one row takes 26 pixels and kLayoutMaxExtent /
            // 26 rows fit. At least one row stays, even if it is taller than the limit.
            list->visibleRows = std::max(1, kLayoutMaxExtent / (s * r.rowHeight));
            std::printf("Interface: %d visible rows of %d limited to %d\n", r.visibleRows, r.rowHeight,
                        list->visibleRows);
        }
        // Uses the list's own row count, which may just have been limited. Five rows of 13 at
        // scale 2 give 130 + 4 = 134. The height must be set before layout is called.
        list->setHeight(s * r.rowHeight * list->visibleRows + 2 * s, false);
        list->layout();
        list->showSelection = r.showSelection;
        list->fontIndex = static_cast<uint16_t>(r.font);
        list->rowTextIndent = r.rowTextIndent;
        if (r.debugData > 0) {
            // "debugData 5000" gives 1000 rows and a message; the default of -1 gives none.
            const int rows = std::min(r.debugData, kLayoutMaxDebugRows);
            if (rows < r.debugData)
                std::printf("Interface: debugData %d limited to %d rows\n", r.debugData, kLayoutMaxDebugRows);
            for (int i = 0; i < rows; ++i) list->dataSource->addItem("List row", 0);
        }
        return list;
    }

    // Bears the same name as the namespace. "gui::" still means the namespace, because a name
    // before "::" is looked up among namespaces and types only.
    GUI& gui;
    // Null for a GUI made without a game, so each use checks it first.
    UiHost* host;
    BlockRecord r;
    bool inBlock = false;
    // The id of the block being ended, valid from end's lookup through build.
    int32_t currentId = -1;
    gui::Window* firstWindow = nullptr;
    int blocks = 0;
};

} // namespace

gui::Window* readLayout(GUI& gui, std::istream& in, const std::string& source) {
    // The reader lives for this call only, so record, first window and block count start fresh for
    // each layout.
    return LayoutReader(gui).read(in, source);
}

bool isInterfaceName(const std::string& name) {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute()) return false;
    // Compares whole path parts, so "a..b" is accepted, while "sub/../main" is refused although it
    // would stay inside the folder.
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::string layoutPath(const std::string& name) {
    // The empty string can serve as the refusal because an accepted name gives a path that at
    // least contains the folder.
    if (!isInterfaceName(name)) return std::string();
    return resourcePath() + "data/interfaces/" + name + ".gui";
}

// Callers must expect null: for a refused name, a file that cannot be opened, text that is
// refused, and a layout without a window.
gui::Window* GUI::loadInterface(const std::string& name) {
    const std::string path = layoutPath(name);
    if (path.empty()) {
        std::printf("Interface: refused layout name \"%s\"\n", name.c_str());
        return nullptr;
    }
    // Binary mode hands over the bytes unchanged on every platform; carriage returns left at line
    // ends are removed by preparedLine.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::printf("Interface: cannot open layout %s: no window made\n", path.c_str());
        return nullptr;
    }
    return readLayout(*this, in, path);
}

} // namespace game
