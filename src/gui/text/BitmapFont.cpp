#include "gui/text/BitmapFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/Helpers.h"
#include "core/media/SpriteBatch.h"
#include "core/media/TextureLock.h"
#include "core/text/StringUtils.h"

namespace gui {

namespace {

int setIndexOf(int32_t reference) { return static_cast<int>(static_cast<uint32_t>(reference) & 0xFFFFu); }
int glyphIndexOf(int32_t reference) { return static_cast<int>(static_cast<uint32_t>(reference) >> 16); }

bool isLineBreak(char16_t c) { return c == 10 || c == 13; }

} // namespace

void FontDescription::setName(const std::string& text) {
    std::memset(name, 0, sizeof(name));
    std::strncpy(name, text.c_str(), sizeof(name) - 1);
}

BitmapFont::BitmapFont(FontDescription* desc) : description(desc ? desc : new FontDescription()) {
    sf::Image image;
    const std::string path = game::resourcePath() + "data/gui/fonts/" + description->name + ".png";
    if (!image.loadFromFile(path) || image.getSize().x == 0 || image.getSize().y == 0) {
        std::printf("FONT ERROR: Font image size is 0\n");
        return;
    }
    cutGlyphs(image);
    buildGlyphTable();
    game::TextureLock lock;
    texture = new sf::Texture();
    texture->loadFromImage(image);
    sprite = new sf::Sprite(*texture);
    const float s = static_cast<float>(game::scaleFactor());
    sprite->setScale(s, s);
    sprite->setColor(color);
}

BitmapFont::~BitmapFont() {
    game::TextureLock lock;
    delete description;
    delete sprite;
    delete texture;
}

void BitmapFont::cutGlyphs(const sf::Image& image) {
    const int imageWidth = static_cast<int>(image.getSize().x);
    const int imageHeight = static_cast<int>(image.getSize().y);
    const sf::Color separator = image.getPixel(0, 0);
    auto isSeparator = [&](int x, int y) { return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == separator; };

    const size_t setCount = description->fontSets.size();
    if (setCount > kMaxFontSets) std::printf("Max font sets exceeded (max: %d). Call 911.\n", kMaxFontSets);

    int y = 0;
    for (size_t k = 0; k < setCount && k < kMaxFontSets; ++k) {
        const FontSet& set = description->fontSets[k];
        std::vector<sf::IntRect>& rects = glyphs[k];
        rects.assign(set.characters.size(), sf::IntRect(0, 0, 0, 0));
        if (y < 0 || y >= imageHeight) {
            // The band's top row is not in the image: nothing to read, the glyphs stay empty.
            std::printf("(BitmapFont) font set %d of %s lies outside its image\n", static_cast<int>(k),
                        description->name);
            y += set.rowHeightBitmap;
            continue;
        }
        int start = 0;
        bool inGlyph = true;
        for (size_t j = 0; j < rects.size(); ++j) {
            for (int x = start + 1; x < imageWidth; ++x) {
                if (inGlyph) {
                    if (x == imageWidth - 1 || isSeparator(x, y)) {
                        rects[j] = sf::IntRect(start + 1, y, x - start - 1, set.rowHeightBitmap);
                        // Beyond the last column nothing is read; the next scan simply ends.
                        if (x + 1 < imageWidth) inGlyph = !isSeparator(x + 1, y);
                        start = x;
                        break;
                    }
                } else if (!isSeparator(x, y)) {
                    start = x - 1;
                    inGlyph = true;
                }
            }
        }
        y += set.rowHeightBitmap;
    }
}

void BitmapFont::setColor(const sf::Color& value) {
    color = value;
    if (sprite) sprite->setColor(color);
}

void BitmapFont::buildGlyphTable() {
    const size_t setCount = std::min<size_t>(description->fontSets.size(), kMaxFontSets);
    for (size_t k = 0; k < setCount; ++k) {
        const std::u16string& chars = description->fontSets[k].characters;
        // Only glyphs that were cut can be found, and the index must fit its 16 bits.
        const size_t count = std::min<size_t>({chars.size(), glyphs[k].size(), 0xFFFF});
        for (size_t j = 0; j < count; ++j) {
            std::unique_ptr<std::array<GlyphEntry, 256>>& page = glyphTable[chars[j] >> 8];
            if (!page) {
                page = std::make_unique<std::array<GlyphEntry, 256>>();
                page->fill(GlyphEntry{kNoGlyph, 0});
            }
            // A character listed twice keeps its first glyph, in set order, as a scan finds it.
            GlyphEntry& entry = (*page)[chars[j] & 0xFF];
            if (entry.reference == kNoGlyph)
                entry = {static_cast<int32_t>(static_cast<uint32_t>(k) | (static_cast<uint32_t>(j) << 16)),
                         glyphs[k][j].width + description->fontSets[k].letterSpacing};
        }
    }
}

int32_t BitmapFont::findGlyph(char16_t character) const {
    const std::array<GlyphEntry, 256>* page = glyphTable[character >> 8].get();
    return page ? (*page)[character & 0xFF].reference : kNoGlyph;
}

const FontSet* BitmapFont::setOf(int32_t reference) const {
    if (reference == kNoGlyph) return nullptr;
    const size_t k = static_cast<size_t>(setIndexOf(reference));
    if (k >= kMaxFontSets || k >= description->fontSets.size()) return nullptr;
    if (static_cast<size_t>(glyphIndexOf(reference)) >= glyphs[k].size()) return nullptr;
    return &description->fontSets[k];
}

sf::IntRect BitmapFont::glyphRect(int32_t reference) const {
    if (!setOf(reference)) return sf::IntRect(0, 0, 0, 0);
    return glyphs[setIndexOf(reference)][static_cast<size_t>(glyphIndexOf(reference))];
}

int BitmapFont::getRowHeight() const {
    if (description->fontSets.empty()) return 0;
    return description->fontSets[0].rowHeight * game::scaleFactor();
}

int BitmapFont::getLineOffset() const {
    if (description->fontSets.empty()) return 0;
    return description->fontSets[0].lineOffset * game::scaleFactor();
}

void BitmapFont::drawText(const std::string& text, const sf::IntRect& rectangle, sf::RenderTarget& target) {
    // The glyphs share the font's texture: one draw call for the whole text.
    game::SpriteBatch batch(target, nullptr, nullptr);
    forEachGlyph(text, rectangle, [&batch](const sf::Sprite& glyph) { batch.add(glyph); });
}

void BitmapFont::forEachGlyph(const std::string& text, const sf::IntRect& rectangle,
                              const std::function<void(const sf::Sprite&)>& visit) {
    if (!sprite) return;
    const int s = game::scaleFactor();
    int advance = 0;
    for (char16_t c : game::utf8ToWide(text)) {
        const int32_t ref = findGlyph(c);
        const FontSet* set = setOf(ref);
        if (!set) continue;
        const sf::IntRect rect = glyphRect(ref);
        sprite->setTextureRect(rect);
        sprite->setPosition(static_cast<float>(rectangle.left + advance),
                            static_cast<float>(rectangle.top + s * set->rowOffset));
        visit(*sprite);
        advance += s * set->letterSpacing + s * rect.width;
    }
}

std::string BitmapFont::cutToWidth(const std::string& text, int maxWidth, Keep keep) const {
    if (measureText(text).x <= maxWidth) return text;
    const std::string ellipsis = "...";
    std::u16string wide = game::utf8ToWide(text);
    const bool keepStart = keep == Keep::Start;
    while (!wide.empty()) {
        // A cut that leaves a blank beside the dots would show it there.
        if (keepStart) {
            wide.pop_back();
            while (!wide.empty() && wide.back() == u' ') wide.pop_back();
        } else {
            wide.erase(0, 1);
            while (!wide.empty() && wide.front() == u' ') wide.erase(0, 1);
        }
        const std::string kept = game::wideToUtf8(wide);
        const std::string cut = keepStart ? kept + ellipsis : ellipsis + kept;
        if (measureText(cut).x <= maxWidth) return cut;
    }
    return measureText(ellipsis).x <= maxWidth ? ellipsis : std::string();
}

namespace {

using LineRanges = std::vector<std::pair<size_t, size_t>>;
constexpr int kNotDrawn = std::numeric_limits<int>::min();

// The unit at the start of a well-formed UTF-8 sequence of at most three bytes, and the
// sequence's length; 0 for any other bytes. Exactly these sequences decode to a unit that
// encodes back to the same bytes, so text made of them can be copied instead of converted.
// Reads past a lead byte only while the bytes continue it (the text ends in a NUL).
int readPlainUnit(const char* at, char16_t& unit) {
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    const unsigned c = p[0];
    if (c < 0x80) {
        unit = static_cast<char16_t>(c);
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        if ((p[1] & 0xC0u) != 0x80u) return 0;
        unit = static_cast<char16_t>(((c & 0x1Fu) << 6) | (p[1] & 0x3Fu));
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if ((p[1] & 0xC0u) != 0x80u || (p[2] & 0xC0u) != 0x80u) return 0;
        unit = static_cast<char16_t>(((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu));
        return unit < 0x800 ? 0 : 3;
    }
    return 0;
}

// The lines of a text wrapped at its blanks, as ranges of positions. `unitAt(i, unit)` gives
// the length in positions of the unit at position i, 0 at the end of the text and -1 where
// the text cannot be read (then the result is false). `advanceOf(unit)` is how far a drawn
// unit moves the pen, and kNotDrawn for a unit without a glyph.
template <typename UnitAt, typename AdvanceOf>
bool breakLines(UnitAt unitAt, AdvanceOf advanceOf, int maxWidth, LineRanges& lines) {
    const size_t none = std::string::npos;
    size_t lineStart = 0, lastBreak = none;
    // The line's width so far, and its width up to and with the last blank.
    int lineWidth = 0, widthAtBreak = 0;
    size_t i = 0;
    for (;;) {
        char16_t c = 0;
        const int length = unitAt(i, c);
        if (length < 0) return false;
        if (length == 0) break;
        const int advance = advanceOf(c);
        const bool drawn = advance != kNotDrawn;
        if (drawn) lineWidth += advance;
        if (isLineBreak(c)) {
            lines.emplace_back(lineStart, i);
            lineStart = i + 1;
            lastBreak = none;
            lineWidth = 0;
            ++i;
            continue;
        }
        if (c == 32) {
            lastBreak = i;
            widthAtBreak = lineWidth;
        }
        if (drawn && lineWidth > maxWidth && lastBreak != none) {
            // The blank itself is dropped. The new line holds the characters after it, none of
            // them a blank or a line break, so its width is theirs, and this character is
            // measured again on it (where it cannot break the line: the line has no blank).
            lines.emplace_back(lineStart, lastBreak);
            lineStart = lastBreak + 1;
            if (lastBreak == i) {
                lineWidth = 0;
                ++i;
            } else {
                lineWidth -= widthAtBreak + advance;
            }
            lastBreak = none;
            continue;
        }
        i += size_t(length);
    }
    if (lineStart < i) lines.emplace_back(lineStart, i);
    return true;
}

} // namespace

sf::Vector2i BitmapFont::measureText(const std::string& text) const {
    if (!sprite || text.empty()) return sf::Vector2i(0, 0);
    const int s = game::scaleFactor();
    int width = 0, height = 0, lineHeight = 0, x = 0;
    auto measure = [&](char16_t c) {
        // The table holds only glyphs that were cut, of sets that exist.
        const int32_t ref = findGlyph(c);
        if (ref == kNoGlyph) return;
        const size_t k = static_cast<size_t>(setIndexOf(ref));
        const FontSet* set = &description->fontSets[k];
        height = std::max(height, s * set->rowHeight);
        lineHeight = std::max(lineHeight, s * set->rowHeight);
        if (isLineBreak(c)) {
            height += lineHeight;
            lineHeight = 0;
            x = 0;
        }
        x += s * glyphs[k][static_cast<size_t>(glyphIndexOf(ref))].width + s * set->letterSpacing;
        width = std::max(width, x);
    };
    // Most text is read straight from its bytes, as wrapText reads it: the conversion to wide
    // units would cost as much again as the measuring.
    const char* bytes = text.c_str();
    size_t i = 0;
    char16_t unit = 0;
    while (i < text.size()) {
        const int length = readPlainUnit(bytes + i, unit);
        if (length == 0) break;
        measure(unit);
        i += size_t(length);
    }
    if (i >= text.size()) return sf::Vector2i(width, height);

    // Other bytes are measured, from the start, as the wide conversion reads them.
    width = height = lineHeight = x = 0;
    for (char16_t c : game::utf8ToWide(text)) measure(c);
    return sf::Vector2i(width, height);
}

std::string BitmapFont::wrapText(const std::string& text, int maxWidth) const {
    if (!sprite || maxWidth == 0) return text;
    const int s = game::scaleFactor();
    // The table holds only glyphs that were cut, of sets that exist.
    auto advanceOf = [&](char16_t c) {
        const std::array<GlyphEntry, 256>* page = glyphTable[c >> 8].get();
        if (!page) return kNotDrawn;
        const GlyphEntry& entry = (*page)[c & 0xFF];
        return entry.reference == kNoGlyph ? kNotDrawn : s * entry.advance;
    };
    LineRanges lines;
    // Most text is read straight from its bytes, and its lines are copied; the conversion to
    // wide units would cost as much again as the wrapping.
    const char* bytes = text.c_str();
    auto plainUnitAt = [bytes](size_t i, char16_t& unit) {
        if (!bytes[i]) return 0;
        const int length = readPlainUnit(bytes + i, unit);
        return length > 0 ? length : -1;
    };
    if (breakLines(plainUnitAt, advanceOf, maxWidth, lines)) {
        std::string result;
        result.reserve(text.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k > 0) result += '\n';
            result.append(bytes + lines[k].first, lines[k].second - lines[k].first);
        }
        return result;
    }

    // Other bytes come out as the wide conversion reads them.
    const std::u16string wide = game::utf8ToWide(text);
    lines.clear();
    auto wideUnitAt = [&wide](size_t i, char16_t& unit) {
        if (i >= wide.size()) return 0;
        unit = wide[i];
        return 1;
    };
    breakLines(wideUnitAt, advanceOf, maxWidth, lines);
    // At most three bytes a unit and a line break a line, written in place.
    std::string result(wide.size() * 3 + lines.size(), '\0');
    char* out = result.data();
    for (size_t k = 0; k < lines.size(); ++k) {
        for (size_t j = lines[k].first; j < lines[k].second; ++j) {
            const char16_t unit = wide[j];
            // As the conversion of the line to UTF-8 does, a zero unit ends the line.
            if (unit == 0) break;
            out += game::utf8Encode(unit, out);
        }
        if (k + 1 < lines.size()) *out++ = '\n';
    }
    result.resize(static_cast<size_t>(out - result.data()));
    return result;
}

char16_t BitmapFont::toUpperUnit(char16_t c) {
    auto pairUpper = [](char16_t unit, bool evenIsUpper) -> char16_t {
        const bool even = (unit % 2) == 0;
        return even == evenIsUpper ? unit : static_cast<char16_t>(unit - 1);
    };
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c < 0xB5) return c;
    // Latin-1 and Latin Extended-A.
    if (c == 0xB5) return 0x39C;
    if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x137) return pairUpper(c, true);
    if (c >= 0x139 && c <= 0x148) return pairUpper(c, false);
    if (c >= 0x14A && c <= 0x177) return pairUpper(c, true);
    if (c >= 0x179 && c <= 0x17E) return pairUpper(c, false);
    if (c == 0x17F) return u'S';
    // Greek.
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 37);
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3CB) return static_cast<char16_t>(c - 32);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 63);
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
    if (c >= 0x460 && c <= 0x481) return pairUpper(c, true);
    if (c >= 0x48A && c <= 0x4BF) return pairUpper(c, true);
    if (c >= 0x4C1 && c <= 0x4CE) return pairUpper(c, false);
    if (c == 0x4CF) return 0x4C0;
    if (c >= 0x4D0 && c <= 0x52F) return pairUpper(c, true);
    return c;
}

std::string BitmapFont::upperCase(const std::string& text) {
    std::u16string wide = game::utf8ToWide(text);
    for (char16_t& unit : wide) unit = toUpperUnit(unit);
    return game::wideToUtf8(wide);
}

std::string BitmapFont::toUpper(const std::string& text) const {
    std::u16string wide = game::utf8ToWide(text);
    for (char16_t& unit : wide) {
        const char16_t upper = toUpperUnit(unit);
        if (upper != unit && findGlyph(upper) == kNoGlyph && findGlyph(unit) != kNoGlyph) continue;
        unit = upper;
    }
    return game::wideToUtf8(wide);
}

} // namespace gui
