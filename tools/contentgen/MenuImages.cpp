// The larger interface pictures: the title logo and the main menu's pictures, banners and
// headers, paper backgrounds (letter, book, dialogs), the section headers of the store table,
// the map window's pieces and the notification icons.
#include <cmath>
#include <string>

#include "Generators.h"
#include "GuiDraw.h"

namespace contentgen {
namespace {

using namespace guidraw;

// The game's name in its own serifed capitals (9 x 11 cells, "I" narrower), drawn at the given
// scale: pale letters shaded light on their lower half, outlined in black with a dark drop
// shadow.
const char* const* titleGlyph(char ch) {
    static const char* const D[11] = {"#######..", ".##...##.", ".##....##", ".##....##", ".##....##", ".##....##",
                                      ".##....##", ".##....##", ".##....##", ".##...##.", "#######.."};
    static const char* const E[11] = {"#########", ".##.....#", ".##......", ".##...#..", ".######..", ".##...#..",
                                      ".##......", ".##......", ".##.....#", ".##.....#", "#########"};
    static const char* const R[11] = {"#######..", ".##...##.", ".##....##", ".##....##", ".##...##.", ".######..",
                                      ".##..##..", ".##...##.", ".##...##.", ".##....##", "####...##"};
    static const char* const O[11] = {"..#####..", ".##...##.", "##.....##", "##.....##", "##.....##", "##.....##",
                                      "##.....##", "##.....##", "##.....##", ".##...##.", "..#####.."};
    static const char* const A[11] = {"...###...", "..##.##..", ".##...##.", ".##...##.", "##.....##", "##.....##",
                                      "#########", "##.....##", "##.....##", "##.....##", "###...###"};
    static const char* const I[11] = {"######", "..##..", "..##..", "..##..", "..##..", "..##..",
                                      "..##..", "..##..", "..##..", "..##..", "######"};
    static const char* const V[11] = {"###...###", "##.....##", "##.....##", ".##...##.", ".##...##.", ".##...##.",
                                      "..##.##..", "..##.##..", "...###...", "...###...", "....#...."};
    switch (ch) {
    case 'D': return D;
    case 'E': return E;
    case 'R': return R;
    case 'O': return O;
    case 'A': return A;
    case 'I': return I;
    default: return V;
    }
}

Canvas titleWord(int scale) {
    const std::string word = "DERORARIV";
    int w = 4, h = 11 * scale + 5;
    for (char ch : word) w += (static_cast<int>(std::string(titleGlyph(ch)[0]).size()) + 1) * scale;
    Canvas letters(static_cast<unsigned>(w), static_cast<unsigned>(h));
    int x = 1;
    for (char ch : word) {
        const char* const* g = titleGlyph(ch);
        int gw = static_cast<int>(std::string(g[0]).size());
        for (int j = 0; j < 11; ++j)
            for (int i = 0; i < gw; ++i)
                if (g[j][i] == '#') {
                    Grey tone = j < 5 ? WHITE : j < 7 ? ((i + j) % 2 ? LIGHT : WHITE) : LIGHT;
                    letters.fillRect(x + i * scale, 1 + j * scale, scale, scale, tone);
                }
        x += (gw + 1) * scale;
    }
    Canvas out(static_cast<unsigned>(w), static_cast<unsigned>(h));
    Canvas shadow = letters;
    outline(shadow, BLACK, true);
    recolour(shadow, WHITE, DARK);
    recolour(shadow, LIGHT, DARK);
    recolour(shadow, BLACK, DARK);
    blit(out, shadow, 1, 2);
    Canvas front = letters;
    outline(front, BLACK, true);
    blit(out, front, 0, 0);
    return out;
}

// A sailing ship, side view, about 22 x 20 at scale 1.
void ship(Canvas& c, int x, int y, int s) {
    auto px = [&](int i, int j, int w, int h, Grey g) { c.fillRect(x + i * s, y + j * s, w * s, h * s, g); };
    px(10, 0, 1, 15, BLACK);
    px(11, 0, 4, 1, DARK);
    for (int j = 0; j < 10; ++j) px(11, 2 + j, 1 + j * 7 / 10, 1, WHITE);
    for (int j = 0; j < 8; ++j) px(9 - j * 6 / 8, 4 + j, 1 + j * 6 / 8, 1, LIGHT);
    px(1, 15, 20, 2, DARK);
    px(3, 17, 16, 1, DARK);
    px(5, 18, 12, 1, BLACK);
    px(2, 15, 18, 1, LIGHT);
}

// Sea with an island of the given seed inside the rectangle; coasts outlined in black.
void islandMap(Canvas& c, int x0, int y0, int w, int h, int seed) {
    double cx = w * (0.4 + 0.2 * noise(seed, 1, 3)), cy = h * (0.45 + 0.1 * noise(seed, 2, 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - cx) / (w * 0.36), dy = (y - cy) / (h * 0.36);
            double r = std::sqrt(dx * dx + dy * dy);
            double a = std::atan2(dy, dx);
            double wobble = 0.22 * std::sin(a * 3 + seed) + 0.12 * std::sin(a * 5 + seed * 2.1) +
                            0.08 * (noise(x / 3, y / 3, seed) - 0.5);
            bool land = r < 0.85 + wobble;
            bool isle = std::hypot(x - w * 0.82, y - h * (0.2 + 0.1 * (seed % 3))) < 3 + seed % 3;
            Grey g;
            if (land || isle) g = (r > 0.72 + wobble && !isle) ? WHITE : LIGHT;
            else g = ((x + 2 * y) % 9 == 0 && (y % 4 == seed % 4)) ? LIGHT : DARK;
            c.set(x0 + x, y0 + y, g);
        }
    // Coastline: sea pixels next to land become black.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (greyAt(c, x0 + x, y0 + y) != DARK && greyAt(c, x0 + x, y0 + y) != LIGHT) continue;
            bool sea = greyAt(c, x0 + x, y0 + y) == DARK || ((x + 2 * y) % 9 == 0);
            if (!sea) continue;
            auto landAt = [&](int i, int j) {
                Grey g = greyAt(c, x0 + i, y0 + j);
                return i >= 0 && j >= 0 && i < w && j < h && g == WHITE;
            };
            if (landAt(x - 1, y) || landAt(x + 1, y) || landAt(x, y - 1) || landAt(x, y + 1)) c.set(x0 + x, y0 + y, BLACK);
        }
    // A few trees on the land and a town mark.
    for (int k = 0; k < 7; ++k) {
        int tx = static_cast<int>(cx - w * 0.18 + noise(k, seed, 5) * w * 0.36);
        int ty = static_cast<int>(cy - h * 0.18 + noise(seed, k, 6) * h * 0.36);
        if (greyAt(c, x0 + tx, y0 + ty) != LIGHT) continue;
        rows(c, x0 + tx - 1, y0 + ty - 2, {".d.", "ddd", ".b."});
    }
    rows(c, x0 + static_cast<int>(cx) - 2, y0 + static_cast<int>(cy) - 2, {"..b..", ".bwb.", "bwwwb", ".bdb."});
}

// A frame around a picture: black rim, dark and light bands, rounded corners.
void pictureFrame(Canvas& c, int x, int y, int w, int h) {
    c.frameRect(x, y, w, h, BLACK);
    for (int k = 0; k < 4; ++k) {
        int cx = (k & 1) ? x + w - 1 : x, cy = (k & 2) ? y + h - 1 : y;
        c.set(cx, cy, CLEAR);
        c.set(cx + ((k & 1) ? -1 : 1), cy + ((k & 2) ? -1 : 1), BLACK);
    }
    c.frameRect(x + 1, y + 1, w - 2, h - 2, DARK);
    c.frameRect(x + 2, y + 2, w - 4, h - 4, LIGHT);
    c.frameRect(x + 3, y + 3, w - 6, h - 6, BLACK);
}

// A ribbon banner: pale band with black rim and folded, notched ends of the given grey.
void ribbon(Canvas& c, int x, int y, int w, int h, Grey face, Grey ends) {
    int tail = h, rx = x + w;
    // Notched tails behind the band, a little lower than it.
    fillPolygon(c, {{x, y + 3}, {x + tail + 2, y + 3}, {x + tail + 2, y + h + 2}, {x, y + h + 2}, {x + tail / 2, y + h / 2 + 3}},
                ends);
    fillPolygon(c, {{rx, y + 3}, {rx - tail - 2, y + 3}, {rx - tail - 2, y + h + 2}, {rx, y + h + 2}, {rx - tail / 2, y + h / 2 + 3}},
                ends);
    c.fillRect(x + tail / 2, y, w - tail, h, face);
    c.fillRect(x + tail / 2, y + 1, w - tail, 1, WHITE);
    c.fillRect(x + tail / 2, y + h - 2, w - tail, 1, face == WHITE ? LIGHT : DARK);
    outline(c, BLACK);
}

// ---------------------------------------------------------------- menu pictures

Canvas titleLogo() {
    const int w = 300, h = 80;
    Canvas c(w, h);
    Canvas word = titleWord(3);
    int wx = (w - width(word)) / 2;
    // A ship riding under the name, waves on both sides.
    ship(c, w / 2 - 22, 36, 2);
    for (int x = 10; x < w - 10; ++x) {
        int y = 74 + static_cast<int>(std::lround(1.5 * std::sin(x * 0.35)));
        if (std::abs(x - w / 2) < 40 || (x / 6) % 5 != 0) c.set(x, y, (x / 3) % 2 ? LIGHT : WHITE);
    }
    outline(c, BLACK);
    blit(c, word, wx, 0);
    // Flourishes beside the name.
    for (int side = 0; side < 2; ++side) {
        int x = side ? wx + width(word) + 2 : wx - 14;
        rows(c, x, 12, {"....b.......", "...bwb......", "..bwlwb.....", "...bwb......", "....b......."});
        if (side) rows(c, x, 12, {"......b.....", ".....bwb....", "....bwlwb...", ".....bwb....", "......b....."});
    }
    return c;
}

Canvas menuMap(int seed) {
    Canvas c(96, 64);
    islandMap(c, 0, 0, 96, 64, seed);
    return c;
}

Canvas mapBorder() {
    Canvas c(104, 72);
    pictureFrame(c, 0, 0, 104, 72);
    for (int k = 0; k < 4; ++k) {
        int x = (k & 1) ? 104 - 7 : 1, y = (k & 2) ? 72 - 7 : 1;
        rows(c, x, y, {"..b...", ".bwb..", "bwlwb.", ".bwb..", "..b..."});
    }
    return c;
}

// The pictures on the game-type buttons: a story scene (ship leaving a harbour under a letter
// seal) and a quick game (an island with a flag and a compass).
Canvas gameModePicture(bool story) {
    const int w = 96, h = 64;
    Canvas c(w, h);
    c.fillRect(4, 4, w - 8, h - 8, WHITE);
    for (int y = 4; y < 40; ++y)
        for (int x = 4; x < w - 4; ++x)
            if (ordered(x, y, (40 - y) / 5)) c.set(x, y, LIGHT);
    for (int y = 40; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x) c.set(x, y, ((x + y * 3) % 11 == 0) ? LIGHT : DARK);
    if (story) {
        ship(c, 40, 21, 1);
        // Harbour wall and lighthouse on the left.
        c.fillRect(4, 38, 26, 6, BLACK);
        c.fillRect(5, 38, 24, 1, LIGHT);
        c.fillRect(12, 16, 7, 22, WHITE);
        c.fillRect(12, 22, 7, 3, DARK);
        c.fillRect(12, 30, 7, 3, DARK);
        c.fillRect(11, 12, 9, 4, BLACK);
        c.fillRect(13, 13, 5, 2, WHITE);
        c.frameRect(11, 16, 9, 22, BLACK);
        // A sealed letter in the sky.
        c.fillRect(62, 8, 24, 15, WHITE);
        c.frameRect(62, 8, 24, 15, BLACK);
        c.line(62, 8, 73, 16, BLACK);
        c.line(85, 8, 74, 16, BLACK);
        fillEllipse(c, 74, 17, 2, 2, DARK);
    } else {
        fillEllipse(c, 36, 44, 22, 7, LIGHT);
        fillEllipse(c, 36, 42, 18, 4, WHITE);
        c.fillRect(36, 20, 2, 23, BLACK);
        fillPolygon(c, {{38, 20}, {50, 25}, {38, 30}}, DARK);
        for (int k = 0; k < 3; ++k) rows(c, 18 + 8 * k, 36 - (k % 2) * 2, {".l.", "lll", ".b."});
        fillEllipse(c, 74, 20, 10, 10, BLACK);
        fillEllipse(c, 74, 20, 9, 9, WHITE);
        fillPolygon(c, {{74, 12}, {77, 20}, {71, 20}}, BLACK);
        fillPolygon(c, {{71, 20}, {77, 20}, {74, 28}}, LIGHT);
        c.set(74, 20, WHITE);
    }
    pictureFrame(c, 0, 0, w, h);
    return c;
}

Canvas aboutTitle() {
    const int w = 190;
    Canvas c(w, 40);
    // The about window stands the picture on its bottom edge 39 units down, under a title bar
    // that ends 16 units down: the ink keeps to the rows from 19 on, a line clear of the bar.
    Canvas word = titleWord(1);
    blit(c, word, (w - width(word)) / 2, 19);
    Canvas line(w, 5);
    for (int x = 8; x < w - 8; ++x)
        if (std::abs(x - w / 2) > 6 && (x > 20 && x < w - 20 ? true : x % 2 == 0)) line.set(x, 2, BLACK);
    rows(line, w / 2 - 2, 0, {"..b..", ".bdb.", "bdwdb", ".bdb.", "..b.."});
    blit(c, line, 0, 35);
    return c;
}

// ---------------------------------------------------------------- paper pictures

// A letter with torn top and bottom edges; the text stands at (25, 11) to (240, 88).
Canvas letterCut() {
    const int w = 260, h = 100;
    Canvas c(w, h);
    for (int x = 0; x < w; ++x) {
        int top = 2 + static_cast<int>(3 * noise(x / 4, 1, 77) + 2 * noise(x, 2, 77));
        int bottom = h - 3 - static_cast<int>(3 * noise(x / 4, 3, 77) + 2 * noise(x, 4, 77));
        int inset = (x < 3 || x > w - 4) ? 2 : 0;
        for (int y = top + inset; y <= bottom - inset; ++y) c.set(x, y, WHITE);
    }
    // A few stains at the margins: the story's text covers the middle, and a fold line there
    // would run through its words.
    for (int k = 0; k < 40; ++k) {
        int x = static_cast<int>(noise(k, 9, 5) * w), y = static_cast<int>(noise(9, k, 5) * h);
        if (x > 20 && x < 245 && y > 8 && y < 90) continue; // keep the writing area clean
        if (greyAt(c, x, y) == WHITE) c.set(x, y, LIGHT);
    }
    outline(c, BLACK);
    // Shade along the lower edge.
    for (int x = 0; x < w; ++x)
        for (int y = h - 1; y > h - 12; --y)
            if (greyAt(c, x, y) == WHITE && greyAt(c, x, y + 1) == BLACK) { c.set(x, y, LIGHT); break; }
    return c;
}

// The open journal book, 400 x 260.
Canvas bookPicture() {
    const int w = 400, h = 260;
    Canvas c(w, h);
    roundRect(c, 0, 4, w, h - 4, DARK, 2);              // cover
    c.fillRect(2, 6, w - 4, 2, LIGHT);
    for (int side = 0; side < 2; ++side) {
        int x = side ? w / 2 + 2 : 10;
        c.fillRect(x, 10, w / 2 - 12, h - 22, WHITE);   // page
        for (int k = 0; k < 3; ++k) c.fillRect(x + (side ? 0 : 0), h - 14 + k, w / 2 - 12, 1, k == 1 ? LIGHT : WHITE);
        for (int y = 10; y < h - 12; ++y)
            for (int i = 0; i < 10; ++i) {
                int px = side ? x + i : x + w / 2 - 13 - i; // shade toward the spine
                if (ordered(px, y, 10 - i)) c.set(px, y, LIGHT);
            }
    }
    c.fillRect(w / 2 - 2, 8, 4, h - 16, BLACK);          // spine
    c.fillRect(w / 2 - 1, 8, 2, h - 16, DARK);
    fillPolygon(c, {{w / 2 + 40, 0}, {w / 2 + 48, 0}, {w / 2 + 48, 24}, {w / 2 + 44, 20}, {w / 2 + 40, 24}}, LIGHT);
    outline(c, BLACK);
    for (int side = 0; side < 2; ++side) { // corner protectors
        int x = side ? w - 12 : 0;
        for (int y : {4, h - 12}) {
            c.fillRect(x, y, 12, 8, BLACK);
            c.fillRect(x + 1, y + 1, 10, 6, LIGHT);
            c.set(x + (side ? 8 : 3), y + 3, WHITE);
        }
    }
    return c;
}

Canvas smallDialog() {
    Canvas c(160, 64);
    paperBox(c, 0, 0, 160, 64);
    c.frameRect(4, 4, 152, 56, LIGHT);
    return c;
}

Canvas objectDetailBackground() {
    Canvas c(128, 96);
    paperBox(c, 0, 0, 128, 96);
    c.frameRect(4, 4, 120, 88, BLACK);
    for (int y = 5; y < 91; ++y)
        for (int x = 5; x < 123; ++x)
            if (ordered(x, y, 1)) c.set(x, y, LIGHT);
    for (int k = 0; k < 4; ++k) {
        int x = (k & 1) ? 118 : 5, y = (k & 2) ? 86 : 5;
        rows(c, x, y, {"bbbbb", "bd...", "b.w..", "b....", "b...."});
        if (k & 1) rows(c, x, y, {"bbbbb", "...db", "..w.b", "....b", "....b"});
    }
    return c;
}

Canvas faceBackground() {
    const int n = 96;
    Canvas c(n, n);
    pictureFrame(c, 0, 0, n, n);
    for (int y = 4; y < n - 4; ++y)
        for (int x = 4; x < n - 4; ++x) {
            double r = std::hypot(x - n / 2.0, y - n / 2.0) / (n / 2.0);
            int level = static_cast<int>(r * 16);
            c.set(x, y, ordered(x, y, level) ? BLACK : DARK);
        }
    return c;
}

Canvas fleetShipBox() {
    Canvas c(64, 40);
    roundRect(c, 0, 0, 64, 40, BLACK, 2);
    c.fillRect(1, 1, 62, 38, WHITE);
    for (int y = 26; y < 39; ++y)
        for (int x = 1; x < 63; ++x) c.set(x, y, ((x + y * 2) % 9 == 0) ? LIGHT : DARK);
    c.fillRect(1, 26, 62, 1, LIGHT);
    c.frameRect(2, 2, 60, 36, LIGHT);
    return c;
}

// A parchment strip for the journal.
Canvas journalStrip() {
    Canvas c(320, 24);
    c.fillRect(0, 2, 320, 20, WHITE);
    for (int x = 0; x < 320; ++x) {
        c.set(x, 1, BLACK);
        c.set(x, 22, BLACK);
        for (int y = 2; y < 6; ++y) if (ordered(x, y, 6 - y)) c.set(x, y, LIGHT);
        for (int y = 18; y < 22; ++y) if (ordered(x, y, y - 16)) c.set(x, y, LIGHT);
    }
    return c;
}

// A strip of forest: conifers of varying height on a ridge.
Canvas forestStrip() {
    const int w = 320, h = 48;
    Canvas c(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 40; y < h; ++y) c.set(x, y, y == 40 ? LIGHT : DARK);
    for (int k = 0; k < 34; ++k) {
        int x = k * 10 + static_cast<int>(noise(k, 1, 33) * 6) - 3;
        int th = 18 + static_cast<int>(noise(k, 2, 33) * 18);
        int base = 42 - static_cast<int>(noise(k, 3, 33) * 3);
        Grey g = (k % 3 == 0) ? DARK : LIGHT;
        for (int j = 0; j < th; ++j) {
            int half = 1 + j * 5 / th + ((th - j) % 4 == 0 ? 1 : 0);
            c.fillRect(x - half, base - th + j, 2 * half + 1, 1, g);
        }
        c.fillRect(x, base, 1, 3, BLACK);
    }
    outline(c, BLACK);
    return c;
}

// ---------------------------------------------------------------- banners and headers

Canvas sidebarTitle() {
    Canvas c(81, 13);
    ribbon(c, 1, 1, 79, 9, LIGHT, DARK);
    // Compass medallion in the middle.
    fillEllipse(c, 40, 6, 6, 6, BLACK);
    fillEllipse(c, 40, 6, 5, 5, WHITE);
    rows(c, 38, 2, {"..b..", "..b..", "bblbb", "..b..", "..b.."});
    c.set(40, 1, BLACK);
    for (int k = 0; k < 3; ++k) { c.set(12 + 4 * k, 5, WHITE); c.set(68 - 4 * k, 5, WHITE); }
    return c;
}

Canvas dialogHeader() {
    Canvas c(160, 21);
    ribbon(c, 1, 1, 158, 16, WHITE, LIGHT);
    return c;
}

Canvas difficultyHeader() {
    Canvas c(160, 32);
    ribbon(c, 4, 14, 152, 12, WHITE, LIGHT);
    // A shield with three peaks in the middle.
    Canvas s(30, 32);
    fillPolygon(s, {{1, 1}, {27, 1}, {27, 17}, {15, 29}, {13, 29}, {1, 17}}, LIGHT);
    fillPolygon(s, {{3, 20}, {9, 9}, {13, 15}, {17, 6}, {24, 20}}, WHITE);
    fillPolygon(s, {{3, 20}, {24, 20}, {14, 28}}, DARK);
    outline(s, BLACK);
    blit(c, s, 65, 0);
    return c;
}

// Notification strip: a dark tab with a pale ribbon on which dark text stands from x 18.
Canvas notificationBackground() {
    const int w = 250, h = 16;
    Canvas c(w, h);
    fillPolygon(c, {{2, 1}, {w - 1, 1}, {w - 8, h / 2}, {w - 1, h - 1}, {2, h - 1}}, WHITE);
    c.fillRect(2, h - 3, w - 12, 1, LIGHT);
    roundRect(c, 1, 0, 15, h, DARK, 2);
    c.fillRect(3, 2, 11, 1, LIGHT);
    outline(c, BLACK);
    return c;
}

Canvas sectionHeader(const std::string& label, int kind) {
    Canvas c(120, 9);
    roundRect(c, 0, 0, 120, 9, BLACK, 2);
    Canvas pic(9, 9);
    switch (kind) {
    case 0: // weapons: a sword
        pic.line(6, 1, 2, 5, WHITE);
        pic.line(1, 4, 3, 6, LIGHT);
        pic.set(1, 6, LIGHT);
        break;
    case 1: // armour: a shield
        rows(pic, 1, 1, {"wwwww", "wlllw", "wlllw", ".wlw.", "..w.."});
        break;
    default: // tools: a hammer
        pic.line(2, 6, 5, 3, LIGHT);
        rows(pic, 4, 1, {"ww.", "www", ".w."});
        break;
    }
    blit(c, pic, 3, 1);
    c.text(14, 1, label, WHITE);
    for (int x = 16 + 6 * static_cast<int>(label.size()); x < 116; x += 2) c.set(x, 4, DARK);
    return c;
}

// ---------------------------------------------------------------- map window

Canvas mapBackground() {
    const int w = 256, h = 192;
    Canvas c(w, h);
    c.fillRect(1, 1, w - 2, h - 2, WHITE);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (d < 10 && ordered(x, y, 10 - d)) c.set(x, y, LIGHT);
        }
    roundRect(c, 0, 0, w, h, BLACK, 1);
    c.fillRect(1, 1, w - 2, h - 2, CLEAR);
    // Redraw the inside after clearing the rim's fill.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            c.set(x, y, (d < 10 && ordered(x, y, 10 - d)) ? LIGHT : WHITE);
        }
    c.frameRect(4, 4, w - 8, h - 8, DARK);
    // Compass rose in the lower-right corner.
    int cx = w - 26, cy = h - 26;
    fillPolygon(c, {{cx, cy - 14}, {cx + 3, cy - 3}, {cx + 14, cy}, {cx + 3, cy + 3}, {cx, cy + 14}, {cx - 3, cy + 3},
                    {cx - 14, cy}, {cx - 3, cy - 3}},
                DARK);
    fillPolygon(c, {{cx, cy - 14}, {cx + 3, cy - 3}, {cx, cy}, {cx - 3, cy - 3}}, BLACK);
    frameEllipse(c, cx, cy, 8, 8, DARK);
    c.text(cx - 2, cy - 24, "N", BLACK);
    return c;
}

Canvas mapTexture(int kind) {
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Grey g = CLEAR;
            switch (kind) {
            case 0: g = ((x * 3 + y * 5) % 16 == 0) ? WHITE : ((x + y * 7) % 13 == 0 ? DARK : LIGHT); break; // land
            case 1: g = ((y % 8 == 3 && (x + y) % 8 < 3) || (y % 8 == 7 && (x + y + 4) % 8 < 3)) ? LIGHT : DARK; break; // water
            case 2: g = ((x + y) % 2 == 0) ? DARK : CLEAR; break;  // land shadow
            default: g = ((x + y) % 2 == 0) ? BLACK : CLEAR; break; // water shadow
            }
            c.set(x, y, g);
        }
    return c;
}

// Eight 8 x 8 map cells side by side: tree, town, the land mark, camp, temple, village, animal,
// cross. The sailing map strews the land with the 4 x 4 mark in the third cell's top-left
// corner; the rest of that cell stays clear, so the cut never shows a piece of a neighbour.
Canvas mapObjects() {
    Canvas c(64, 8);
    rows(c, 0, 0, {"...b....", "..blb...", ".bllb...", ".bllb...", "bllllb..", ".bbdbb..", "...d....", "........"});
    rows(c, 8, 0, {"...bb...", "..bwwb..", ".bwwwwb.", "bbbbbbbb", ".bwdwwb.", ".bwdwwb.", ".bbbbbb.", "........"});
    // A low mound: a dark rim round ground of the land's own grey.
    rows(c, 16, 0, {"....", ".dd.", "dlld", "...."});
    rows(c, 24, 0, {"...b....", "..blb...", "..blb...", ".bllb...", ".bldlb..", "bbldlbb.", "........", "........"});
    rows(c, 32, 0, {"bbbbbbb.", ".bwbwb..", ".bwbwb..", ".bwbwb..", ".bwbwb..", "bbbbbbb.", "........", "........"});
    rows(c, 40, 0, {"..b..b..", ".bwbbwb.", "bwwbwwwb", "bdwbwdwb", "bbbbbbbb", "........", "........", "........"});
    rows(c, 48, 0, {"........", "b.....b.", "bbbbbbb.", ".bllllb.", ".bllllb.", ".b.b.b..", "........", "........"});
    rows(c, 56, 0, {"...b....", "..bwb...", "bbbwbbb.", "bwwwwwb.", "bbbwbbb.", "..bwb...", "..bwb...", "..bbb..."});
    return c;
}

Canvas mapTitle() {
    Canvas c(64, 16);
    ribbon(c, 1, 1, 62, 11, WHITE, LIGHT);
    c.text(24, 3, "MAP", BLACK);
    return c;
}

// ---------------------------------------------------------------- notification icons (14 x 14)

Canvas notificationIcon(int kind) {
    Canvas c(14, 14);
    switch (kind) {
    case 0: // general: an exclamation mark on a round badge
        fillEllipse(c, 6, 6, 5, 5, LIGHT);
        fillEllipse(c, 5, 5, 3, 3, WHITE);
        c.fillRect(6, 2, 2, 6, BLACK);
        c.fillRect(6, 9, 2, 2, BLACK);
        break;
    case 1: // eat: a roast leg with its bone
        fillEllipse(c, 8, 5, 4, 4, LIGHT);
        fillEllipse(c, 7, 4, 2, 2, WHITE);
        c.set(10, 7, DARK); c.set(11, 6, DARK); c.set(9, 8, DARK);
        thickLine(c, 5, 8, 3, 10, 2, WHITE);
        c.fillRect(1, 10, 2, 2, WHITE);
        c.fillRect(2, 11, 2, 2, WHITE);
        c.set(3, 10, CLEAR);
        break;
    case 2: // drink: a water drop
        fillPolygon(c, {{6, 1}, {7, 1}, {11, 7}, {11, 9}, {9, 12}, {4, 12}, {2, 9}, {2, 7}}, DARK);
        c.line(4, 8, 4, 9, WHITE);
        c.set(5, 6, WHITE);
        c.fillRect(5, 10, 4, 1, LIGHT);
        break;
    default: // music: two joined notes
        fillEllipse(c, 3, 10, 2, 1, WHITE);
        fillEllipse(c, 9, 9, 2, 1, WHITE);
        c.fillRect(5, 2, 1, 8, WHITE);
        c.fillRect(11, 1, 1, 8, WHITE);
        c.fillRect(5, 1, 7, 2, LIGHT);
        break;
    }
    outline(c, BLACK);
    return c;
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(gui_menu) {
    using namespace contentgen;
    const char* sheet = "gui";
    out.write(titleLogo(), "menu/title.png", sheet);
    for (int k = 1; k <= 4; ++k) out.write(menuMap(k * 7), "menu/map" + std::to_string(k) + ".png", sheet);
    out.write(mapBorder(), "menu/mapborder.png", sheet);
    out.write(gameModePicture(true), "menu/gamemode_story.png", sheet);
    out.write(gameModePicture(false), "menu/gamemode_quick.png", sheet);
    out.write(aboutTitle(), "gui/title_aboutscreen.png", sheet);

    out.write(letterCut(), "gui/lettercut.png", sheet);
    out.write(bookPicture(), "gui/book.png", sheet);
    out.write(smallDialog(), "gui/small_dialog.png", sheet);
    out.write(objectDetailBackground(), "gui/object_detail_background.png", sheet);
    out.write(faceBackground(), "gui/character_face_background.png", sheet);
    out.write(fleetShipBox(), "gui/fleet_ship_box.png", sheet);
    out.write(journalStrip(), "gui/journal_horizontal_bg.png", sheet);
    out.write(forestStrip(), "gui/forest_horizontal_bg.png", sheet);

    out.write(sidebarTitle(), "gui/sidebar_title.png", sheet);
    out.write(dialogHeader(), "gui/character_dialog_header.png", sheet);
    out.write(difficultyHeader(), "gui/difficulty_wnd_header.png", sheet);
    out.write(notificationBackground(), "gui/notification_bg.png", sheet);
    out.write(sectionHeader("WEAPONS", 0), "gui/table_section_header_weapons.png", sheet);
    out.write(sectionHeader("ARMOR", 1), "gui/table_section_header_armor.png", sheet);
    out.write(sectionHeader("TOOLS", 2), "gui/table_section_header_tools.png", sheet);

    out.write(mapBackground(), "gui/map/map_background.png", sheet);
    out.write(mapTexture(0), "gui/map/map_land.png", sheet);
    out.write(mapTexture(1), "gui/map/map_water.png", sheet);
    out.write(mapTexture(2), "gui/map/map_land_shadow.png", sheet);
    out.write(mapTexture(3), "gui/map/map_water_shadow.png", sheet);
    out.write(mapObjects(), "gui/map/map_objects.png", sheet);
    out.write(mapTitle(), "gui/map/title.png", sheet);

    const char* names[4] = {"notification_general", "notification_eat", "notification_drink", "notification_music"};
    for (int k = 0; k < 4; ++k)
        out.write(notificationIcon(k), std::string("gui/notifications/") + names[k] + ".png", "notifications");
}
