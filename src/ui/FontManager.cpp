/*
 * Builds bitmap fonts from text descriptions and serves them by index for measuring and drawing. A
 * font's index is simply its place in load order, so reloadFonts empties the list and then loads
 * the names in slot order. For each name, loadFont reads the file, has parseFontDescription fill a
 * description and appends the font made from it. Until fonts are loaded, getFont returns null,
 * texts measure 0 and drawing does nothing.
 */
#include "ui/FontManager.h"

#include <cstdio>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/core/Helpers.h"
#include "app/core/StringUtils.h"
#include "gui/BitmapFont.h"

namespace game {

namespace {

// Leading digits with an optional sign, as the C library's decimal conversion reads them;
// no digits read as 0, and values beyond 32 bits are held at the nearest limit.
int readInteger(const std::string& token) {
    // "12px" reads as 12 and "px" as 0. The limit checks matter where long is wider than int.
    long value = std::strtol(token.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

FontManager::~FontManager() { clear(); }

// The manager owns its fonts, so pointers obtained from getFont are dead after this.
void FontManager::clear() {
    for (gui::BitmapFont* font : fonts) delete font;
    fonts.clear();
}

gui::BitmapFont* FontManager::getFont(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= fonts.size()) return nullptr;
    return fonts[static_cast<size_t>(index)];
}

float FontManager::measureText(int font, const std::string& text) {
    gui::BitmapFont* f = getFont(font);
    return f ? static_cast<float>(f->measureText(text).x) : 0.0f;
}

void FontManager::drawText(sf::RenderTarget& target, int font, const std::string& text, float x, float y,
                           const sf::Color& color) {
    gui::BitmapFont* f = getFont(font);
    if (!f) return;
    // The colour is stored in the shared font, so it stays set after this call until someone sets
    // another.
    f->setColor(color);
    f->drawText(text, sf::IntRect(static_cast<int>(x), static_cast<int>(y), 0, 0), target);
}

// Each "begin" to "end" block becomes one font set, appended to those already in the description.
// A block still open at the end of the text is dropped.
void parseFontDescription(const std::string& content, gui::FontDescription& description) {
    std::istringstream in(content);
    std::string line;
    bool inSet = false;
    gui::FontSet current;
    while (std::getline(in, line)) {
        // Tabs are removed rather than turned into spaces, so they can indent a line but cannot
        // separate a keyword from its value.
        line = replaceString(line, "\t", "", -1);
        line = replaceString(line, "\r", "", -1);
        if (line.empty() || line.compare(0, 2, "//") == 0) continue;
        std::vector<std::string> tokens = splitQuoted(line, ' ');
        if (tokens.empty()) continue;
        const std::string& keyword = tokens[0];
        if (keyword == "begin") {
            // Starting from a fresh set keeps values of an earlier block from leaking into this
            // one.
            current = gui::FontSet();
            // The default is scaled, while a "rowHeight" statement replaces it with its number as
            // written.
            current.rowHeight = 9 * scaleFactor();
            inSet = true;
            continue;
        }
        if (!inSet) continue; // nothing before the first "begin", nor between "end" and "begin"
        if (keyword == "end") {
            description.fontSets.push_back(current);
            inSet = false;
            continue;
        }
        if (tokens.size() < 2) continue; // a value keyword without a value changes nothing
        const std::string& value = tokens[1];
        if (keyword == "characters")
            current.characters = utf8ToWide(value);
        else if (keyword == "rowHeight")
            current.rowHeight = readInteger(value);
        else if (keyword == "rowOffset")
            current.rowOffset = readInteger(value);
        else if (keyword == "lineOffset")
            current.lineOffset = readInteger(value);
        else if (keyword == "letterSpacing")
            current.letterSpacing = readInteger(value);
        else if (keyword == "rowHeightBitmap")
            current.rowHeightBitmap = readInteger(value);
    }
}

void FontManager::loadFont(const std::string& name) {
    auto* description = new gui::FontDescription();
    description->setName(name);
    std::ifstream file(resourcePath() + "data/gui/fonts/" + name + ".dat", std::ios::binary);
    if (file) {
        std::stringstream content;
        content << file.rdbuf();
        parseFontDescription(content.str(), *description);
    } else {
        // An unreadable file still yields a font with no sets from a file, so the fonts after it
        // keep their slot numbers.
        std::printf("(FontManager) cannot read the description of font %s\n", name.c_str());
    }
    auto* font = new gui::BitmapFont(description);
    // Colour 0 of the spring palette, what a font shows before a widget sets its own.
    font->setColor(sf::Color(239, 219, 193));
    fonts.push_back(font);
}

void FontManager::reloadFonts() {
    clear();
    // The order must match FontIndex, and there must be a name for each slot, since a missing one
    // would be a null pointer.
    static const char* const kSlotNames[kFontSlotCount] = {"normal", "normal", "bold1", "bold1", "large", "small"};
    for (const char* name : kSlotNames) loadFont(name);
}

} // namespace game
