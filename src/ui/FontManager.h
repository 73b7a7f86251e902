#pragma once
// Start-up only constructs this so far; the six bitmap font slots grow here.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>

namespace game {

class Game;

class FontManager {
public:
    explicit FontManager(Game* game) : game(game) {}
    virtual ~FontManager() = default;

    // Width in pixels of a text in font `font`.
    virtual float measureText(int font, const std::string& text) { return 0.0f; }
    // Draws a text with its top-left corner at (x, y).
    virtual void drawText(sf::RenderTarget& target, int font, const std::string& text, float x, float y,
                          const sf::Color& color) {}

    Game* game;
};

} // namespace game
