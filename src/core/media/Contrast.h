#pragma once
// How far two colours stand apart for the eye: the ratio of their relative luminances, each
// lightened by 0.05, from 1 (the same colour) to 21 (black on white). The HUD's texts aim at 3
// or more against what stands behind them, in every palette.
#include <SFML/Graphics/Color.hpp>

struct Palette;

namespace game {

// The colour's relative luminance, 0 (black) to 1 (white), from its sRGB channels.
double relativeLuminance(sf::Color colour);
double contrastRatio(sf::Color a, sf::Color b);
// The entry (0-3) of the palette that stands out most against its entry `backdrop`; never the
// backdrop itself. The first of equals wins.
int mostContrastingEntry(const Palette& palette, int backdrop);
// The palette's lightest and darkest entries: the pair that stands out most from each other.
int lightestEntry(const Palette& palette);
int darkestEntry(const Palette& palette);

} // namespace game
