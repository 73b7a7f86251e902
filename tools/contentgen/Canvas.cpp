/*
 * Draws small pictures in four greys plus full transparency on an in-memory SFML image and saves
 * them. The shape methods, stamp() and text() all end in set(), which clips to the image and turns
 * the grey level into a colour. Drawing overwrites, so the order of calls decides what stays
 * visible.
 */
#include "Canvas.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace contentgen {

// ContactSheet's summer() sorts these values back into levels by red value, with cuts at 192, 96
// and 32. A changed grey must stay within its band: 128 falls in 96 to 191 and so reads as level
// 1.
sf::Color greyColor(Grey grey) {
    switch (grey) {
    case WHITE: return sf::Color(255, 255, 255, 255);
    case LIGHT: return sf::Color(128, 128, 128, 255);
    case DARK: return sf::Color(64, 64, 64, 255);
    case BLACK: return sf::Color(0, 0, 0, 255);
    // CLEAR lands here with alpha 0. As setPixel replaces rather than blends, drawing in CLEAR
    // erases.
    default: return sf::Color(0, 0, 0, 0);
    }
}

Canvas::Canvas(unsigned width, unsigned height) { img.create(width, height, greyColor(CLEAR)); }

void Canvas::set(int x, int y, Grey grey) {
    // Callers may draw partly or wholly off the image. The size is cast to int so that the
    // comparison stays signed.
    if (x < 0 || y < 0 || x >= static_cast<int>(img.getSize().x) || y >= static_cast<int>(img.getSize().y)) return;
    img.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), greyColor(grey));
}

void Canvas::fillRect(int x, int y, int w, int h, Grey grey) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) set(x + i, y + j, grey);
}

void Canvas::frameRect(int x, int y, int w, int h, Grey grey) {
    for (int i = 0; i < w; ++i) {
        set(x + i, y, grey);
        set(x + i, y + h - 1, grey);
    }
    for (int j = 0; j < h; ++j) {
        set(x, y + j, grey);
        set(x + w - 1, y + j, grey);
    }
}

// Integer Bresenham for every direction: dy is kept negative and err holds the combined error of
// both axes. From (0, 0) to (3, 1), err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1), (3,
// 1).
void Canvas::line(int x0, int y0, int x1, int y1, Grey grey) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, grey);
        // Tested after drawing, so both ends are included and a line of zero length gives one
        // pixel.
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either step, because the first step changes err. Both steps may happen
        // in one pass, which makes a diagonal move.
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// The extra r in the limit rounds the outline: with r = 2 the limit is 6, so (2, 1) is filled and
// (2, 2) is not. A radius of 0 gives one pixel.
void Canvas::fillCircle(int cx, int cy, int r, Grey grey) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r + r) set(cx + x, cy + y, grey);
}

void Canvas::stamp(int x, int y, const char* const* rows, int rowCount) {
    for (int j = 0; j < rowCount; ++j)
        for (int i = 0; rows[j][i]; ++i) {
            switch (rows[j][i]) {
            case 'w': set(x + i, y + j, WHITE); break;
            case 'l': set(x + i, y + j, LIGHT); break;
            case 'd': set(x + i, y + j, DARK); break;
            case 'b': set(x + i, y + j, BLACK); break;
            // Other characters, '.' among them, leave the pixel beneath unchanged rather than
            // clearing it.
            default: break;
            }
        }
}

namespace {

// 5 x 7 glyphs, one row per string, '#' set.
const std::map<char, const char*>& glyphs() {
    // Built on the first call and shared afterwards. Row j, column i is at index j * 5 + i, so the
    // centre pixel is index 17.
    static const std::map<char, const char*> table = {
        {'A', " ### #   ##   #######   ##   ##   #"}, {'B', "#### #   ##### #   ##   ##   #### "},
        {'C', " ### #   ##    #    #    #   # ### "}, {'D', "#### #   ##   ##   ##   ##   #### "},
        {'E', "######    #### #    #    #    #####"}, {'F', "######    #### #    #    #    #    "},
        {'G', " ### #   ##    # ####   ##   # ####"}, {'H', "#   ##   #######   ##   ##   ##   #"},
        {'I', " ###   #    #    #    #    #   ### "}, {'J', "  ###   #    #    #    ##   # ###  "},
        {'K', "#   ##  # # #  ##   # #  #  # #   #"}, {'L', "#    #    #    #    #    #    #####"},
        {'M', "#   ### ### # ##   ##   ##   ##   #"}, {'N', "#   ###  ## # ##  ###   ##   ##   #"},
        {'O', " ### #   ##   ##   ##   ##   # ### "}, {'P', "#### #   ##   ##### #    #    #    "},
        {'Q', " ### #   ##   ##   ## # ##  #  ## #"}, {'R', "#### #   ##   ##### # #  #  # #   #"},
        {'S', " ####" "#    " "#    " " ### " "    #" "    #" "#### "}, {'T', "#####  #    #    #    #    #    #  "},
        {'U', "#   ##   ##   ##   ##   ##   # ### "}, {'V', "#   ##   ##   ##   ##   # # #   #  "},
        {'W', "#   ##   ##   ##   ## # ## # # # # "}, {'X', "#   ##   # # #   #   # # #   ##   #"},
        {'Y', "#   ##   # # #   #    #    #    #  "}, {'Z', "#####    #   #   #   #   #    #####"},
        {'0', " ### #   ##  ### # ###  ##   # ### "}, {'1', "  #   ##    #    #    #    #   ### "},
        {'2', " ### #   #    #   #   #   #   #####"}, {'3', " ### #   #    #  ##     ##   # ### "},
        {'4', "   #   ##  # # #  # #####   #    # "}, {'5', "######    ####     #    ##   # ### "},
        {'6', " ### #    #    #### #   ##   # ### "}, {'7', "#####    #   #   #   #    #    #   "},
        {'8', " ### #   ##   # ### #   ##   # ### "}, {'9', " ### #   ##   # ####    #    # ### "},
        {'.', "                              ##   "}, {'-', "               ###                 "},
        {'!', "  #    #    #    #    #         #  "}, {' ', "                                   "},
        {'/', "    #   #   #   #   #   #    #    "}, {'_', "                              #####"},
        {',', "                         ##  #   #"}, {':', "      ##   ##        ##   ##      "},
    };
    return table;
}

} // namespace

void Canvas::text(int x, int y, const std::string& text, Grey grey, int scale) {
    int cursor = x;
    for (char c : text) {
        auto it = glyphs().find(c);
        if (it != glyphs().end()) {
            for (int j = 0; j < 7; ++j)
                for (int i = 0; i < 5; ++i)
                    if (it->second[j * 5 + i] == '#') fillRect(cursor + i * scale, y + j * scale, scale, scale, grey);
        }
        // Five columns plus one blank. Characters without a glyph, such as lower-case letters,
        // advance too and leave a gap. The contact sheet wraps its labels by this same width of 6.
        cursor += 6 * scale;
    }
}

bool Canvas::save(const std::string& path) const {
    std::error_code ec;
    // The error code keeps this from throwing on a filesystem error; a folder that could not be
    // made shows up as a failed save below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return img.saveToFile(path);
}

} // namespace contentgen
