#pragma once
// A pixel font cut from an image of up to 16 horizontal bands (font sets). Glyph boundaries
// are found in the image itself: runs of the separator colour of pixel (0, 0) in the top row
// of each band stand between glyphs. Text is UTF-8 outside and 16-bit units inside.
#include <SFML/Graphics.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gui {

struct FontSet {
    int32_t rowHeight = 0;       // line height in image pixels
    int32_t rowOffset = 0;       // vertical drawing offset in image pixels
    int32_t lineOffset = 0;      // kept and offered, used by no rule
    int32_t letterSpacing = 0;   // gap after each glyph in image pixels
    int32_t rowHeightBitmap = 0; // height of the band in the image
    std::u16string characters;   // in the order of the glyphs in the band
};

struct FontDescription {
    char name[32] = {};
    std::vector<FontSet> fontSets;

    void setName(const std::string& text);
};

class BitmapFont {
public:
    static constexpr int kMaxFontSets = 16;
    // A glyph reference holds the font set in the low and the glyph in the high 16 bits.
    static constexpr int32_t kNoGlyph = -65536;

    // Takes the description over, loads "data/gui/fonts/<name>.png" and cuts the glyphs.
    explicit BitmapFont(FontDescription* description);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    void setColor(const sf::Color& value);
    const sf::Color& getColor() const { return color; }
    int32_t findGlyph(char16_t character) const;
    sf::Vector2i measureText(const std::string& text) const;
    int getRowHeight() const;
    int getLineOffset() const;
    // Draws one line at the rectangle's left and top; line breaks are not interpreted.
    void drawText(const std::string& text, const sf::IntRect& rectangle, sf::RenderTarget& target);
    // Hands over the font's sprite cut, placed and coloured for each glyph drawText would draw,
    // in the same order, so a caller can gather a line into one vertex array.
    void forEachGlyph(const std::string& text, const sf::IntRect& rectangle,
                      const std::function<void(const sf::Sprite&)>& visit);
    std::string wrapText(const std::string& text, int maxWidth) const;
    // The text where it is at most maxWidth wide; else its longest start of whole characters
    // that fits with "..." after it (only the dots, or nothing, where no character fits).
    // Keeping the end instead gives the longest end that fits with "..." before it.
    enum class Keep { Start, End };
    std::string cutToWidth(const std::string& text, int maxWidth, Keep keep = Keep::Start) const;

    // Capitals of the Latin, Greek and Cyrillic letters; other characters stay as they are.
    static std::string upperCase(const std::string& text);
    static char16_t toUpperUnit(char16_t unit);
    // The same for text in this font: a letter whose capital the font lacks but which it
    // draws itself stays as it is, instead of turning into a character that is not drawn.
    std::string toUpper(const std::string& text) const;

    // The glyph rectangle of a reference, in image pixels; empty for none.
    sf::IntRect glyphRect(int32_t reference) const;
    const FontDescription& getDescription() const { return *description; }
    // False when the image could not be loaded: the font then measures and draws nothing.
    bool isLoaded() const { return sprite != nullptr; }

private:
    void cutGlyphs(const sf::Image& image);
    // Fills the glyph table from the cut glyphs: each character's first glyph in set order.
    void buildGlyphTable();
    const FontSet* setOf(int32_t reference) const;

    sf::Texture* texture = nullptr;
    sf::Sprite* sprite = nullptr;
    sf::Color color = sf::Color::Black;
    FontDescription* description = nullptr;
    std::vector<sf::IntRect> glyphs[kMaxFontSets];
    // A character's glyph reference and its advance in image pixels (the glyph's width and its
    // set's letter spacing), by its high byte (a page, absent where no character of the page
    // has a glyph) and its low byte: one lookup instead of a scan over every set.
    struct GlyphEntry {
        int32_t reference;
        int32_t advance;
    };
    std::array<std::unique_ptr<std::array<GlyphEntry, 256>>, 256> glyphTable;
};

} // namespace gui
