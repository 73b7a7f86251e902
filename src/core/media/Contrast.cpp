/*
 * Turns colours into luminances and compares them to pick entries of a four-colour palette. The
 * entry functions return indices, not colours, and keep the first of equals because they compare
 * strictly.
 */
#include "core/media/Contrast.h"

#include <algorithm>
#include <cmath>

#include "core/media/SpriteManager.h"

namespace game {

namespace {

// Undoes the sRGB curve, whose darkest part is a straight line: channel 10 is about 0.039 and is
// divided, 11 is about 0.043 and takes the power.
double linear(sf::Uint8 channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(sf::Color colour) {
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrastRatio(sf::Color a, sf::Color b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int mostContrastingEntry(const Palette& palette, int backdrop) {
    backdrop = std::clamp(backdrop, 0, 3);
    // Starts on an entry other than the backdrop, so that even four equal colours never return the
    // backdrop itself.
    int best = backdrop == 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        if (i != backdrop && contrastRatio(palette.colors[i], palette.colors[backdrop]) >
                                 contrastRatio(palette.colors[best], palette.colors[backdrop]))
            best = i;
    return best;
}

int lightestEntry(const Palette& palette) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (relativeLuminance(palette.colors[i]) > relativeLuminance(palette.colors[best])) best = i;
    return best;
}

int darkestEntry(const Palette& palette) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (relativeLuminance(palette.colors[i]) < relativeLuminance(palette.colors[best])) best = i;
    return best;
}

} // namespace game
