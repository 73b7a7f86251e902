#include "ui/layouts/FontManager.h"

#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/Helpers.h"
#include "core/text/StringUtils.h"
#include "gui/text/BitmapFont.h"

namespace game {

namespace {

// Leading digits with an optional sign, as the C library's decimal conversion reads them;
// no digits read as 0, and values beyond 32 bits are held at the nearest limit.
int readInteger(const std::string& token) {
    long value = std::strtol(token.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

FontManager::~FontManager() { clear(); }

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
    f->setColor(color);
    f->drawText(text, sf::IntRect(static_cast<int>(x), static_cast<int>(y), 0, 0), target);
}

void parseFontDescription(const std::string& content, gui::FontDescription& description) {
    std::istringstream in(content);
    std::string line;
    bool inSet = false;
    gui::FontSet current;
    while (std::getline(in, line)) {
        line = replaceString(line, "\t", "", -1);
        line = replaceString(line, "\r", "", -1);
        if (line.empty() || line.compare(0, 2, "//") == 0) continue;
        std::vector<std::string> tokens = splitQuoted(line, ' ');
        if (tokens.empty()) continue;
        const std::string& keyword = tokens[0];
        if (keyword == "begin") {
            current = gui::FontSet();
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

namespace {

// The description of a font, read from its file. A file that cannot be read or is not text,
// or that holds no font set, is reported in one line naming it: the font then has no sets
// and draws nothing.
gui::FontDescription* readFontDescriptionFile(const std::string& name) {
    auto* description = new gui::FontDescription();
    description->setName(name);
    const std::string path = resourcePath() + "data/gui/fonts/" + name + ".dat";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::printf("(FontManager) cannot read the description of font %s (%s)\n", name.c_str(), path.c_str());
        return description;
    }
    std::string text, refusal;
    if (!readWholeText(file, text, refusal)) {
        std::printf("(FontManager) font description %s refused, it is not text (%s): the font draws no text\n",
                    path.c_str(), refusal.c_str());
        return description;
    }
    parseFontDescription(text, *description);
    if (description->fontSets.empty())
        std::printf("(FontManager) font description %s holds no font set: the font draws no text\n", path.c_str());
    return description;
}

} // namespace

void FontManager::addFont(gui::FontDescription* description) {
    auto* font = new gui::BitmapFont(description);
    // Colour 0 of the spring palette, what a font shows before a widget sets its own.
    font->setColor(sf::Color(239, 219, 193));
    fonts.push_back(font);
}

void FontManager::loadFont(const std::string& name) { addFont(readFontDescriptionFile(name)); }

void FontManager::reloadFonts() {
    clear();
    static const char* const kSlotNames[kFontSlotCount] = {"normal", "normal", "bold1", "bold1", "large", "small"};
    for (int slot = 0; slot < kFontSlotCount; ++slot) {
        // A slot of a font an earlier slot has read takes a copy of that description, so each
        // file is read, and a broken one reported, once.
        const gui::BitmapFont* same = nullptr;
        for (int earlier = 0; earlier < slot && !same; ++earlier)
            if (std::strcmp(kSlotNames[earlier], kSlotNames[slot]) == 0) same = fonts[static_cast<size_t>(earlier)];
        if (same) addFont(new gui::FontDescription(same->getDescription()));
        else loadFont(kSlotNames[slot]);
    }
}

} // namespace game
