#pragma once
// Loads the game's bitmap fonts into six fixed slots, so that every widget names its font by
// a small index: 0 and 1 "normal", 2 and 3 "bold1", 4 "large", 5 "small".
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>
#include <vector>

#include "gui/WidgetHost.h"

namespace gui {
class BitmapFont;
struct FontDescription;
}

namespace game {

class Game;

// The font slots (gui::FontIndex: FONT_NORMAL ... FONT_SMALL) are the toolkit's own numbers;
// this manager fills them.
using enum gui::FontIndex;

class FontManager : public gui::FontTable {
public:
    static constexpr int kFontSlotCount = 6;

    explicit FontManager(Game* game) : game(game) {}
    virtual ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Reads "data/gui/fonts/<name>.dat", builds the font from it and appends it. A description
    // that cannot be used is reported in one line naming its file; the font then draws nothing.
    void loadFont(const std::string& name);
    // Replaces every font with the six slots, in slot order.
    void reloadFonts();
    // The font at a slot, or null for a slot that does not exist.
    gui::BitmapFont* getFont(int index) const;
    gui::BitmapFont* fontAt(int index) const override { return getFont(index); }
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
    // Builds a font from a description it takes over and appends it.
    void addFont(gui::FontDescription* description);
};

// Applies the statements of a font description text to a description.
void parseFontDescription(const std::string& content, gui::FontDescription& description);

} // namespace game
