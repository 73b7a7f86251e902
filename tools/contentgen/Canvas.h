#pragma once
// Drawing surface for the content generator: every picture uses exactly the four grey
// levels the palettes recolour, with alpha either 255 or 0.
#include <SFML/Graphics/Image.hpp>

#include <string>

namespace contentgen {

enum Grey { WHITE = 0, LIGHT = 1, DARK = 2, BLACK = 3, CLEAR = 4 };

class Canvas {
public:
    Canvas(unsigned width, unsigned height);

    void set(int x, int y, Grey grey);
    void fillRect(int x, int y, int w, int h, Grey grey);
    void frameRect(int x, int y, int w, int h, Grey grey);
    void line(int x0, int y0, int x1, int y1, Grey grey);
    void fillCircle(int cx, int cy, int r, Grey grey);
    // Lines of '.', 'w', 'l', 'd', 'b' (clear, white, light, dark, black) stamped at (x, y).
    void stamp(int x, int y, const char* const* rows, int rowCount);
    // Upper-case letters, digits and a few signs in a 5 x 7 pixel face.
    void text(int x, int y, const std::string& text, Grey grey, int scale = 1);

    bool save(const std::string& path) const;
    const sf::Image& image() const { return img; }

private:
    sf::Image img;
};

sf::Color greyColor(Grey grey);

} // namespace contentgen
