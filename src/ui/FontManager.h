#pragma once
// Loads the game's bitmap fonts into six fixed slots, so that every widget names its font by
// a small index: 0 and 1 "normal", 2 and 3 "bold1", 4 "large", 5 "small".
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>
#include <vector>

namespace gui {
class BitmapFont;
struct FontDescription;
}

namespace game {

class Game;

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

class FontManager {
public:
    static constexpr int kFontSlotCount = 6;

    explicit FontManager(Game* game) : game(game) {}
    virtual ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Reads "data/gui/fonts/<name>.dat", builds the font from it and appends it.
    void loadFont(const std::string& name);
    // Replaces every font with the six slots, in slot order.
    void reloadFonts();
    // The font at a slot, or null for a slot that does not exist.
    gui::BitmapFont* getFont(int index) const;
    size_t fontCount() const { return fonts.size(); }

    // Width in pixels of a text in the font at a slot; 0 without that font.
    virtual float measureText(int font, const std::string& text);
    // Draws one line of text in a colour with its top-left corner at (x, y).
    virtual void drawText(sf::RenderTarget& target, int font, const std::string& text, float x, float y,
                          const sf::Color& color);

    Game* game;
    std::vector<gui::BitmapFont*> fonts;

private:
    void clear();
};

// Applies the statements of a font description text to a description.
void parseFontDescription(const std::string& content, gui::FontDescription& description);

} // namespace game
