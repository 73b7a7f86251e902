/*
 * Draws the application icon and the loading banner and writes both as PNG files. They share one
 * ship, described in cells of a small grid and scaled by s, so its proportions are changed in one
 * place.
 */
#include <cstdio>

#include "Generators.h"

namespace contentgen {
namespace {

// A small sailing ship on a wave, the game's emblem.
void drawShip(Canvas& c, int x, int y, int s) {
    auto px = [&](int i, int j, int w, int h, Grey g) { c.fillRect(x + i * s, y + j * s, w * s, h * s, g); };
    px(14, 2, 1, 18, BLACK);                   // mast
    // Whole-number division steps the sail from 1 cell wide at the top to 8 at the bottom; the
    // fore sail below widens leftwards while its right edge stays at the mast.
    for (int j = 0; j < 12; ++j) px(15, 4 + j, 1 + j * 8 / 12, 1, WHITE); // main sail
    for (int j = 0; j < 9; ++j) px(13 - j * 7 / 9, 7 + j, 1 + j * 7 / 9, 1, LIGHT); // fore sail
    px(15, 2, 4, 2, DARK);                     // pennant
    px(5, 20, 22, 2, DARK);                    // hull
    px(7, 22, 18, 2, DARK);
    px(9, 24, 14, 1, BLACK);
    for (int i = 0; i < 32; i += 4) { px(i, 26, 3, 1, LIGHT); px(i + 2, 27, 3, 1, LIGHT); }
}

} // namespace

} // namespace contentgen

CONTENT_GENERATOR(startup_images) {
    using namespace contentgen;
    Canvas icon(32, 32);
    icon.fillCircle(15, 15, 15, DARK);
    // The smaller disc leaves a dark ring two pixels wide.
    icon.fillCircle(15, 15, 13, LIGHT);
    drawShip(icon, 0, 1, 1);
    out.write(icon, "gui/appicon.png", "startup");

    Canvas loading(160, 48);
    drawShip(loading, 4, 6, 1);
    loading.text(44, 12, "LOADING", WHITE, 2);
    loading.fillRect(44, 34, 84, 2, LIGHT);
    for (int i = 0; i < 5; ++i) loading.fillRect(132 + i * 5, 34, 2, 2, WHITE);
    out.write(loading, "gui/loading.png", "startup");
}
