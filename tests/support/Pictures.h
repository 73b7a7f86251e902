#pragma once
// Comparing the pictures tests draw.
#include <SFML/Graphics.hpp>

namespace testsupport {

// How many pixels two pictures differ in; every pixel of the first when their sizes differ.
inline int differingPixels(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize()) return int(a.getSize().x * a.getSize().y);
    int count = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) count += a.getPixel(x, y) != b.getPixel(x, y);
    return count;
}

} // namespace testsupport
