// The widget parts of the interface: cursors, corner ornaments, nine-slice frames and their
// shadows, title-bar and separator pieces, value-bar pieces, tabs, item grids and slots, the
// screen border strips and the tutorial highlight frames. Sizes follow how the widgets cut and
// place them: a nine-slice image is exactly corner + one edge tile + corner wide and high.
#include <cmath>

#include "Generators.h"
#include "GuiDraw.h"

namespace contentgen {
namespace {

using namespace guidraw;

// ---------------------------------------------------------------- cursors

Canvas cursorArrow() {
    Canvas c(12, 18);
    rows(c, 0, 0,
         {"b...........", "bb..........", "bwb.........", "bwwb........", "bwwwb.......", "bwwwwb......",
          "bwwwwwb.....", "bwwwwwwb....", "bwwwwwwwb...", "bwwwwwwwwb..", "bwwwwwwwwwb.", "bwwwwwlbbbbb",
          "bwwblwwb....", "bwb.blwlb...", "bb..blwlb...", "b....blwlb..", ".....blwlb..", "......bbb..."});
    return c;
}

// A short sword pointing at the upper-left corner, the hot spot.
Canvas cursorSword() {
    Canvas c(16, 16);
    thickLine(c, 2, 2, 9, 9, 2, WHITE);
    c.line(3, 2, 9, 8, LIGHT);
    thickLine(c, 8, 12, 12, 8, 2, DARK);
    thickLine(c, 11, 11, 13, 13, 2, LIGHT);
    c.set(14, 14, WHITE);
    outline(c, BLACK);
    c.set(0, 0, BLACK);
    c.set(1, 1, WHITE);
    return c;
}

// ---------------------------------------------------------------- corner ornaments

// Drawn at the upper-left corner of a dark panel and mirrored into the others: rounds the
// corner and adds a pale bracket that runs into the panel's light edge lines.
Canvas panelCorner() {
    Canvas c(7, 7);
    rows(c, 0, 0, {"bbwwwll", "bwlll..", "wl.....", "wl.w...", "wl.....", "l......", "l......"});
    return c;
}

Canvas panelCorner2() {
    Canvas c(4, 4);
    rows(c, 0, 0, {"bbwl", "bw..", "w...", "l..."});
    return c;
}

Canvas buttonCorner() {
    Canvas c(5, 5);
    rows(c, 0, 0, {"bbww.", "bwl..", "wl...", "w....", "....."});
    return c;
}

Canvas valuebarCorner() {
    Canvas c(2, 2);
    rows(c, 0, 0, {"bl", "l."});
    return c;
}

// Corner flourish of a paper window: a black double bracket with a knot.
Canvas windowCorner() {
    Canvas c(9, 9);
    rows(c, 0, 0,
         {"bbbbbbb..", "bwwwwwb..", "bwbbbb...", "bwb.db...", "bwbdd....", "bwbb.....", "bb.......", ".........",
          "........."});
    return c;
}

// The rounded end of the value bar's fill, tinted in the fill colour: a dithered fade.
Canvas valuebarEnd() {
    Canvas c(4, 2);
    rows(c, 0, 0, {"ww.w", "w.w."});
    return c;
}

// ---------------------------------------------------------------- nine-slice frames

// A paper window frame of any size: black rim with rounded corners, a pale gap, a thin black
// inner line, pale inside; the corner of size cw carries a small flourish.
void paperFrame(Canvas& c, int w, int h, int cw, bool doubleLine, bool flourish) {
    roundRect(c, 0, 0, w, h, BLACK, 2);
    roundRect(c, 1, 1, w - 2, h - 2, DARK, 1);
    c.fillRect(2, 2, w - 4, h - 4, WHITE);
    if (doubleLine) c.frameRect(3, 3, w - 6, h - 6, BLACK);
    if (flourish && cw >= 9) {
        for (int k = 0; k < 4; ++k) {
            int x = (k & 1) ? w - 6 : 5, y = (k & 2) ? h - 6 : 5;
            c.set(x, y, LIGHT);
            c.set(x + ((k & 1) ? -1 : 1), y, DARK);
            c.set(x, y + ((k & 2) ? -1 : 1), DARK);
        }
    }
}

// The shadow of a frame: the same rounded outline, solid black (only its lower and right
// parts are ever drawn).
Canvas frameShadow(int w, int h, int radius) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    roundRect(c, 0, 0, w, h, BLACK, radius);
    return c;
}

// A band around the frame edge: outer black line, a rope of light and dark twists, an inner
// black line. Periods follow the edge tile lengths so that repeated tiles join.
void ropeBand(Canvas& c, int w, int h, int band, int periodX, int periodY, int cornerX, int cornerY) {
    // Diagonal strands: eight twists per edge tile, so the pattern repeats with the tile.
    auto twist = [&](int t, int across, int period) {
        int phase = ((t % period) + period) % period;
        int strand = (phase * 8 / period + across) % 4;
        return strand == 0 ? WHITE : strand == 1 ? LIGHT : DARK;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dl = x, dr = w - 1 - x, dt = y, db = h - 1 - y;
            int m = std::min(std::min(dl, dr), std::min(dt, db));
            if (m >= band + 2) continue;
            Grey g;
            if (m == 0 || m == band + 1) g = BLACK;
            else {
                int across = m - 1;
                bool horizontal = std::min(dt, db) <= std::min(dl, dr);
                g = horizontal ? twist(x - cornerX, across, periodX) : twist(y - cornerY, across, periodY);
            }
            c.set(x, y, g);
        }
    // Rounded outer corners.
    c.set(0, 0, CLEAR); c.set(w - 1, 0, CLEAR); c.set(0, h - 1, CLEAR); c.set(w - 1, h - 1, CLEAR);
}

// A medallion in each corner of a framed panel.
void cornerMedallions(Canvas& c, int w, int h, int inset, int r) {
    for (int k = 0; k < 4; ++k) {
        int cx = (k & 1) ? w - 1 - inset : inset, cy = (k & 2) ? h - 1 - inset : inset;
        fillEllipse(c, cx, cy, r + 1, r + 1, BLACK);
        fillEllipse(c, cx, cy, r, r, DARK);
        fillEllipse(c, cx - 1, cy - 1, r - 1, r - 1, LIGHT);
        c.set(cx - 1, cy - 1, WHITE);
        c.set(cx, cy - 2, WHITE);
    }
}

// The pretty window: a roped frame with medallion corners; corners 28, top and bottom edge
// tiles 26 wide, side tiles 20 high.
Canvas prettyPanel() {
    const int w = 28 + 26 + 28, h = 28 + 20 + 28;
    Canvas c(w, h);
    c.fillRect(1, 1, w - 2, h - 2, WHITE);
    ropeBand(c, w, h, 5, 26, 20, 28, 28);
    c.frameRect(9, 9, w - 18, h - 18, DARK);
    cornerMedallions(c, w, h, 4, 4);
    return c;
}

Canvas prettyPanelShadow() {
    const int w = 82, h = 76;
    Canvas c(w, h);
    roundRect(c, 0, 0, w, h, BLACK, 1);
    return c;
}

// The big panel (border 24 everywhere): a thick frame with studs, the inside plain.
Canvas bigPanel(bool variantB) {
    const int n = 72;
    Canvas c(n, n);
    c.fillRect(1, 1, n - 2, n - 2, WHITE);
    if (variantB) {
        ropeBand(c, n, n, 4, 24, 24, 24, 24);
        c.frameRect(7, 7, n - 14, n - 14, LIGHT);
    } else {
        roundRect(c, 0, 0, n, n, BLACK, 2);
        roundRect(c, 1, 1, n - 2, n - 2, DARK, 1);
        c.frameRect(2, 2, n - 4, n - 4, LIGHT);
        c.fillRect(3, 3, n - 6, n - 6, WHITE);
        c.frameRect(4, 4, n - 8, n - 8, BLACK);
        // Studs along the edges, every 6 pixels so the 24-pixel tiles repeat them.
        for (int t = 3; t < n - 3; t += 6) {
            c.set(t, 1, WHITE); c.set(t, n - 2, LIGHT);
            c.set(1, t, WHITE); c.set(n - 2, t, LIGHT);
        }
    }
    cornerMedallions(c, n, n, variantB ? 3 : 4, 3);
    return c;
}

// The dimmed cover of a disabled widget: a black checker over the whole frame, pixel phase
// kept across tiles (24 is even).
Canvas bigPanelGreyed() {
    const int n = 72;
    Canvas c(n, n);
    dither(c, 0, 0, n, n, BLACK, CLEAR);
    c.set(0, 0, CLEAR); c.set(n - 1, 0, CLEAR); c.set(0, n - 1, CLEAR); c.set(n - 1, n - 1, CLEAR);
    return c;
}

// Small panels: corners 5, edge tiles 18.
Canvas smallPanel(int kind) {
    const int n = 28;
    Canvas c(n, n);
    switch (kind) {
    case 0: // with a built-in drop shadow on the lower right
        roundRect(c, 1, 1, n - 1, n - 1, BLACK, 1);
        roundRect(c, 0, 0, n - 1, n - 1, BLACK, 1);
        c.fillRect(1, 1, n - 3, n - 3, WHITE);
        c.fillRect(1, n - 3, n - 3, 1, LIGHT);
        c.fillRect(n - 3, 1, 1, n - 3, LIGHT);
        break;
    case 1: // "b": black rim, dark line, pale inside
        roundRect(c, 0, 0, n, n, BLACK, 1);
        c.frameRect(1, 1, n - 2, n - 2, DARK);
        c.fillRect(2, 2, n - 4, n - 4, WHITE);
        c.set(2, 2, LIGHT); c.set(n - 3, 2, LIGHT); c.set(2, n - 3, LIGHT); c.set(n - 3, n - 3, LIGHT);
        break;
    case 2: // without shadow
        roundRect(c, 0, 0, n, n, BLACK, 1);
        c.fillRect(1, 1, n - 2, n - 2, WHITE);
        c.fillRect(1, n - 2, n - 2, 1, LIGHT);
        c.fillRect(n - 2, 1, 1, n - 2, LIGHT);
        break;
    default: // clear panel: a plain one-pixel rim
        c.frameRect(0, 0, n, n, BLACK);
        c.fillRect(1, 1, n - 2, n - 2, WHITE);
        break;
    }
    return c;
}

// ---------------------------------------------------------------- title bars, separators

// Title-bar ends (4 x 9 each at x 0 and 20); the middle is filled by the widget in black.
Canvas subsection() {
    Canvas c(24, 9);
    roundRect(c, 0, 0, 24, 9, BLACK, 2);
    rows(c, 1, 3, {".l", "lwl", ".l"});
    rows(c, 20, 3, {".l", "lwl", ".l"});
    return c;
}

// Caps of the horizontal rule: the line fades out in dots toward each end.
Canvas separatorCap(bool left, Grey g) {
    Canvas c(6, 1);
    const char* pattern = left ? "x.x.xx" : "xx.x.x";
    for (int i = 0; i < 6; ++i)
        if (pattern[i] == 'x') c.set(i, 0, g);
    return c;
}

// Vertical separator pieces: top cap (0..4), bottom cap (5..9), middle ornament (10..14).
Canvas verticalSeparator() {
    Canvas c(15, 15);
    rows(c, 0, 0, {"..b..", ".bwb.", "bwlwb", ".bwb.", "..b..", "..b..", "..b..", "..b..", "..b.."});
    rows(c, 5, 0, {"..b..", "..b..", "..b..", "..b..", "..b..", ".bwb.", "bwlwb", ".bwb.", "..b.."});
    rows(c, 10, 0,
         {"..b..", "..b..", "..b..", "..b..", ".bwb.", "bwlwb", "bwldb", "bldlb", "bwldb", "bwlwb", ".bwb.",
          "..b..", "..b..", "..b..", "..b.."});
    return c;
}

// A centred ornament: a line of the given grey fading into dots on both sides, a diamond in
// the middle.
Canvas ornamentLine(int w, Grey g, Grey accent) {
    Canvas c(static_cast<unsigned>(w), 5);
    int mid = w / 2;
    for (int x = 0; x < w; ++x) {
        int d = std::abs(x - mid);
        bool on = d < w / 2 - 8 || (d < w / 2 - 2 && (x % 2 == 0));
        if (on) c.set(x, 2, g);
    }
    // The diamond: x in the line grey, a in the accent.
    for (int y = 0; y < 5; ++y)
        for (int x = mid - 2; x <= mid + 2; ++x) {
            int i = x - (mid - 2);
            static const char* shape[5] = {"..x..", ".xax.", "xa.ax", ".xax.", "..x.."};
            char ch = shape[y][i];
            if (ch == 'x') c.set(x, y, g);
            else if (ch == 'a') c.set(x, y, accent);
            else if (y == 2 && i == 2) c.set(x, y, accent);
        }
    for (int k : {-10, 10}) {
        c.set(mid + k, 1, g);
        c.set(mid + k, 3, g);
        c.set(mid + k + (k < 0 ? -1 : 1), 2, accent);
    }
    return c;
}

// ---------------------------------------------------------------- value bars

// Segmented gauge pieces: left end (0..2), background tile (3), right end (4..6), fill end
// (7..9), fill tile (10), divider (11..12); all 11 high.
Canvas fancyBar() {
    Canvas c(13, 11);
    const char* trough = "bdbbbbbbbdb"; // background column: dark lips, black channel
    const char* fill = "bwwllllldbb";   // fill column: lit top, green body, shaded foot
    for (int y = 0; y < 11; ++y) {
        auto put = [&](int x, char ch) {
            Grey g = ch == 'b' ? BLACK : ch == 'd' ? DARK : ch == 'l' ? LIGHT : ch == 'w' ? WHITE : CLEAR;
            c.set(x, y, g);
        };
        put(3, trough[y]);
        put(10, fill[y]);
        put(7, fill[y]);
        put(8, fill[y]);
    }
    // Fill end: rounded, darker at the tip.
    rows(c, 9, 0, {"b", "b", "d", "d", "d", "d", "d", "d", "b", "b", "b"});
    c.set(8, 1, LIGHT); c.set(8, 8, DARK);
    // Divider: a notch in the channel every second pixel.
    c.set(11, 2, DARK); c.set(11, 8, DARK);
    // Ends: rounded caps with a rivet.
    rows(c, 0, 0, {".bb", "bdd", "bdl", "bdw", "bdl", "bdw", "bdl", "bdw", "bdl", "bdd", ".bb"});
    rows(c, 4, 0, {"bb.", "ddb", "ldb", "wdb", "ldb", "wdb", "ldb", "wdb", "ldb", "ddb", "bb."});
    return c;
}

// Experience-bar frame: a plate with stud ends around the 286 x 4 channel at (5, 3) in which
// the bar's fill (x 6..289, y 4..5) runs.
Canvas xpBarFrame() {
    const int w = 296, h = 10;
    Canvas c(w, h);
    roundRect(c, 0, 1, w, h - 2, BLACK, 1);
    c.fillRect(1, 2, w - 2, h - 4, DARK);
    c.fillRect(1, 2, w - 2, 1, LIGHT);
    c.fillRect(5, 3, 286, 4, BLACK);
    for (int x = 8; x < 288; x += 8) c.set(x, 7, BLACK);
    for (int k : {2, w - 3}) {
        rows(c, k - 1, 3, {".w.", "wlw", ".l."});
    }
    return c;
}

// Frames of the four small bars of the player panel (drawn over them): each bar sits at
// (5, 5), (44, 5), (5, 10), (44, 10) of this image, 40 x 4, its fill inside.
Canvas playerPanelParams() {
    Canvas c(86, 15);
    for (int k = 0; k < 4; ++k) {
        int x = (k & 1) ? 44 : 5, y = (k & 2) ? 10 : 5;
        roundRect(c, x - 1, y - 1, 42, 6, DARK, 1);
        c.frameRect(x, y, 40, 4, BLACK);
        c.fillRect(x + 1, y + 1, 38, 2, CLEAR);
        c.set(x - 1, y + 1, LIGHT);
        c.set(x + 40, y + 1, LIGHT);
    }
    rows(c, 41, 6, {"..w..", ".wlw.", "wl.lw", ".wlw.", "..w.."});
    return c;
}

// ---------------------------------------------------------------- tabs

// Tabs stick out 10 pixels to the left of a panel, 13 x 15; the active one is the panel's
// black with its light edge, the inactive one darker and flat.
Canvas tab(bool active, const char* const* icon) {
    Canvas c(13, 15);
    // Rounded on the outer (left) side, open on the right where the tab meets its panel.
    roundRect(c, 0, 0, 16, 15, active ? LIGHT : BLACK, 2);
    c.fillRect(1, 1, 12, 13, active ? BLACK : DARK);
    if (!active) c.fillRect(1, 1, 10, 1, LIGHT);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            if (icon[y][x] != '#') continue;
            c.set(2 + x, 4 + y, active ? WHITE : LIGHT);
        }
    return c;
}

const char* const ICON_ACTIONS[7] = {"....##.", "...##..", "..##...", ".#####.", "...##..", "..##...", ".##...."};
const char* const ICON_ATTRS[7] = {".....#.", ".....#.", "...#.#.", "...#.#.", ".#.#.#.", ".#.#.#.", "#######"};
const char* const ICON_SKILLS[7] = {"...#...", "...#...", "#######", ".#####.", "..###..", ".##.##.", ".#...#."};
const char* const ICON_ITEMS[7] = {"..###..", ".#...#.", "#######", "#.....#", "#..#..#", "#.....#", "#######"};
const char* const ICON_INFO[7] = {"...#...", ".......", "..##...", "...#...", "...#...", "...#...", "..###.."};

// The strip where a column of tabs meets its panel.
Canvas tabBorder() {
    Canvas c(4, 48);
    c.fillRect(0, 0, 1, 48, LIGHT);
    c.fillRect(1, 0, 3, 48, BLACK);
    for (int y = 3; y < 48; y += 4) c.set(2, y, DARK);
    c.set(0, 0, BLACK);
    c.set(0, 47, BLACK);
    return c;
}

// ---------------------------------------------------------------- item grids and slots

// A grid of 16 x 16 cells at (2 + 17i, 2 + 17j) with lines between them.
Canvas itemGrid(int cols, int rowsN) {
    const int w = 17 * cols + 3, h = 17 * rowsN + 3;
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    roundRect(c, 0, 0, w, h, BLACK, 1);
    c.fillRect(1, 1, w - 2, h - 2, LIGHT);
    for (int j = 0; j < rowsN; ++j)
        for (int i = 0; i < cols; ++i) {
            int x = 2 + 17 * i, y = 2 + 17 * j;
            c.fillRect(x, y, 16, 16, WHITE);
            c.fillRect(x, y, 16, 1, DARK);
            c.fillRect(x, y, 1, 16, DARK);
        }
    return c;
}

// Slot behind an item picture placed at (4, 4): on the dark HUD (hud true) or in a window.
Canvas itemSlot(bool hud) {
    Canvas c(24, 24);
    if (hud) {
        roundRect(c, 0, 0, 24, 24, LIGHT, 2);
        c.fillRect(1, 1, 22, 22, BLACK);
        c.frameRect(2, 2, 20, 20, DARK);
        for (int y = 4; y < 20; ++y)
            for (int x = 4; x < 20; ++x)
                if (ordered(x, y, 2)) c.set(x, y, DARK);
    } else {
        roundRect(c, 0, 0, 24, 24, BLACK, 2);
        c.fillRect(1, 1, 22, 22, LIGHT);
        c.fillRect(1, 1, 22, 1, WHITE);
        c.fillRect(1, 1, 1, 22, WHITE);
        c.frameRect(3, 3, 18, 18, DARK);
        c.fillRect(4, 4, 16, 16, WHITE);
    }
    return c;
}

Canvas greyedCover(int n) {
    Canvas c(static_cast<unsigned>(n), static_cast<unsigned>(n));
    dither(c, 0, 0, n, n, BLACK, CLEAR);
    return c;
}

// One cell frame around an item picture drawn at (1, 1).
Canvas singleItemBorder() {
    Canvas c(18, 18);
    roundRect(c, 0, 0, 18, 18, BLACK, 1);
    c.fillRect(1, 1, 16, 16, WHITE);
    c.set(1, 1, DARK); c.set(16, 1, DARK); c.set(1, 16, DARK); c.set(16, 16, DARK);
    return c;
}

// Corner brackets around a selected item.
Canvas selectionBrackets(int n, Grey g, Grey inner) {
    Canvas c(static_cast<unsigned>(n), static_cast<unsigned>(n));
    int arm = n / 3;
    for (int k = 0; k < 4; ++k) {
        bool right = k & 1, bottom = k & 2;
        int x = right ? n - arm : 0, y = bottom ? n - 2 : 0;
        c.fillRect(x, y, arm, 2, g);
        c.fillRect(right ? n - 2 : 0, bottom ? n - arm : 0, 2, arm, g);
        c.set(right ? n - 3 : 2, bottom ? n - 3 : 2, inner);
    }
    return c;
}

// The quick-slot column: five cells at (6, 2 + 17q) and its rounded bottom cap.
Canvas quickList() {
    Canvas c(28, 88);
    c.fillRect(0, 0, 28, 88, BLACK);
    c.fillRect(1, 0, 26, 88, LIGHT);
    for (int q = 0; q < 5; ++q) {
        int y = 2 + 17 * q;
        c.frameRect(5, y - 1, 18, 18, BLACK);
        c.fillRect(6, y, 16, 16, WHITE);
        c.fillRect(6, y, 16, 1, DARK);
        c.fillRect(6, y, 1, 16, DARK);
        c.set(2, y + 7, WHITE);
        c.set(25, y + 7, DARK);
    }
    return c;
}

Canvas quickListBottom() {
    Canvas c(28, 7);
    roundRect(c, 0, -3, 28, 10, BLACK, 2);
    c.fillRect(1, 0, 26, 5, LIGHT);
    c.fillRect(2, 4, 24, 1, DARK);
    rows(c, 12, 1, {".dd.", "dwwd", ".dd."});
    return c;
}

// ---------------------------------------------------------------- highlights for the tutorial

// A dashed pale frame that blinks around a panel.
Canvas blinkFrame(int w, int h) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    for (int x = 0; x < w; ++x)
        for (int y : {0, 1, h - 2, h - 1})
            if (((x / 3) % 2) == 0) c.set(x, y, WHITE);
    for (int y = 0; y < h; ++y)
        for (int x : {0, 1, w - 2, w - 1})
            if (((y / 3) % 2) == 0) c.set(x, y, WHITE);
    for (int k = 0; k < 4; ++k) {
        int x = (k & 1) ? w - 5 : 0, y = (k & 2) ? h - 5 : 0;
        c.fillRect(x, y, 5, 2, LIGHT);
        c.fillRect(x, y + 3, 5, 2, LIGHT);
        c.fillRect((k & 1) ? w - 2 : 0, y, 2, 5, WHITE);
    }
    return c;
}

// A dim placeholder: a dotted frame with a silhouette inside.
Canvas placeholder(int w, int h, bool gear) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    for (int x = 0; x < w; x += 2) { c.set(x, 0, DARK); c.set(x, h - 1, DARK); }
    for (int y = 0; y < h; y += 2) { c.set(0, y, DARK); c.set(w - 1, y, DARK); }
    int cx = w / 2, cy = h / 2;
    if (gear) {
        // A sword and a round shield.
        thickLine(c, cx - 14, cy + 7, cx - 4, cy - 7, 2, DARK);
        c.line(cx - 12, cy + 1, cx - 6, cy + 5, DARK);
        fillEllipse(c, cx + 9, cy, 7, 7, DARK);
        fillEllipse(c, cx + 9, cy, 4, 4, BLACK);
        c.set(cx + 9, cy, DARK);
    } else {
        // A backpack outline.
        roundRect(c, cx - 8, cy - 6, 16, 14, DARK, 2);
        roundRect(c, cx - 7, cy - 5, 14, 12, BLACK, 1);
        c.fillRect(cx - 7, cy - 2, 14, 1, DARK);
        c.fillRect(cx - 2, cy - 1, 4, 3, DARK);
        c.frameRect(cx - 4, cy - 9, 8, 4, DARK);
    }
    return c;
}

// ---------------------------------------------------------------- screen borders

// The frame strip around full screens, 431 long: a black band with a dark line, pale rivets
// placed evenly (the strip repeats every 431 pixels, so no pattern crosses its ends) and
// small teeth hanging inward.
Canvas borderStrip(int length, int rivets) {
    const int thick = 9;
    Canvas c(static_cast<unsigned>(length), thick);
    c.fillRect(0, 0, length, 4, BLACK);
    c.fillRect(0, 4, length, 1, DARK);
    c.fillRect(0, 5, length, 1, BLACK);
    double step = double(length) / rivets;
    for (int k = 0; k < rivets; ++k) {
        int x = static_cast<int>(std::lround(step * (k + 0.5)));
        rows(c, x - 1, 1, {".w.", "wld", ".d."});
        rows(c, x - 2, 6, {"bbbbb", ".bbb.", "..b.."});
    }
    return c;
}

Canvas flippedVertically(const Canvas& src) {
    Canvas out(static_cast<unsigned>(width(src)), static_cast<unsigned>(height(src)));
    blit(out, src, 0, 0, false, true);
    return out;
}

Canvas flippedHorizontally(const Canvas& src) {
    Canvas out(static_cast<unsigned>(width(src)), static_cast<unsigned>(height(src)));
    blit(out, src, 0, 0, true, false);
    return out;
}

// ---------------------------------------------------------------- side column pieces

// Grain streaks for the filler panel under the side column: curved dark and light lines.
Canvas woodGrain(int w, int seed) {
    Canvas c(static_cast<unsigned>(w), 5);
    for (int x = 0; x < w; ++x) {
        double t = double(x) / (w - 1);
        int y = 2 + static_cast<int>(std::lround(1.6 * std::sin(t * 3.14159 * (1.0 + seed * 0.5) + seed)));
        bool gap = noise(x, seed, 41) < 0.12 || x < 2 || x > w - 3;
        if (!gap) c.set(x, y, (x % 7 == seed) ? LIGHT : DARK);
        if (x > w / 4 && x < 3 * w / 4 && noise(x, seed, 7) < 0.5) c.set(x, y + (y < 2 ? 1 : -1), DARK);
    }
    // A knot.
    int kx = w / 2 + (seed - 1) * 5;
    rows(c, kx - 2, 1, {".dd.", "dlld", ".dd."});
    return c;
}

// A rope hanging down the side of a panel, repeating every 8 pixels.
Canvas sideRope() {
    Canvas c(6, 32);
    for (int y = 0; y < 32; ++y) {
        int p = y % 8;
        for (int x = 1; x < 5; ++x) {
            int d = (x - 1 + p) % 4;
            c.set(x, y, d == 0 ? WHITE : d == 1 ? LIGHT : d == 2 ? LIGHT : DARK);
        }
        c.set(0, y, BLACK);
        c.set(5, y, BLACK);
    }
    return c;
}

// Where the menu bar meets the side column.
Canvas sidebarCornerDetail() {
    Canvas c(10, 10);
    rows(c, 0, 0,
         {"lllll.....", "lbbbbl....", "lbwwwbl...", "lbw.lwbl..", "lbwl.lwl..", ".lbwl.l...", "..lbwl....",
          "...lll....", "..........", ".........."});
    return c;
}

// A small badge behind a number of the equipment panel.
Canvas numberBadge() {
    Canvas c(14, 9);
    roundRect(c, 0, 0, 14, 9, BLACK, 2);
    c.fillRect(1, 1, 12, 7, DARK);
    c.fillRect(2, 1, 10, 1, LIGHT);
    return c;
}

// ---------------------------------------------------------------- map overlays

// The view area of the binoculars, drawn at the viewer and rotated: a dithered pale cone
// around the diagonal from the upper-left corner.
Canvas binocularsArea() {
    const int n = 160;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double r = std::sqrt(double(x) * x + double(y) * y);
            double a = std::atan2(double(y), double(x)) * 180.0 / 3.14159265;
            if (r < 10 || r > 152 || a < 27 || a > 63) continue;
            bool edge = r > 149 || a < 28.5 || a > 61.5;
            int level = static_cast<int>(8 - r / 25);
            if (edge ? ((x + y) % 2 == 0) : ordered(x, y, std::max(1, level))) c.set(x, y, WHITE);
        }
    return c;
}

// Behind the item icon shown over a tile where something can be picked up.
Canvas pickupIndicator() {
    Canvas c(24, 24);
    fillEllipse(c, 12, 12, 11, 11, BLACK);
    fillEllipse(c, 12, 12, 10, 10, WHITE);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            double r = std::hypot(x - 12.0, y - 12.0);
            if (r > 8.5 && r < 10.5 && x + y > 28) c.set(x, y, LIGHT);
        }
    return c;
}

// Pointer under (down) or over (up) a pop-up window: a pale wedge with a black rim.
Canvas windowPointer(bool down) {
    Canvas c(11, 7);
    if (down) rows(c, 0, 0, {"bwwwwwwwwwb", ".bwwwwwwwb.", "..bwwwwwb..", "...bwwwb...", "....bwb....", ".....b.....", "..........."});
    else rows(c, 0, 0, {"...........", ".....b.....", "....bwb....", "...bwwwb...", "..bwwwwwb..", ".bwwwwwwwb.", "bwwwwwwwwwb"});
    return c;
}

// Darkens whatever lies under a modal window.
Canvas modalBackground() {
    Canvas c(64, 64);
    dither(c, 0, 0, 64, 64, BLACK, CLEAR);
    return c;
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(gui_frames) {
    using namespace contentgen;
    using namespace contentgen::guidraw;
    const char* sheet = "gui";
    out.write(cursorArrow(), "gui/cursor.png", sheet);
    out.write(cursorSword(), "gui/cursor_attack.png", sheet);
    out.write(panelCorner(), "gui/panel_corner.png", sheet);
    out.write(panelCorner2(), "gui/panel_corner_2.png", sheet);
    out.write(buttonCorner(), "gui/button_corner.png", sheet);
    out.write(windowCorner(), "gui/window_corner.png", sheet);
    out.write(valuebarCorner(), "gui/valuebar_corner.png", sheet);
    out.write(valuebarEnd(), "gui/valuebar_end.png", sheet);

    {
        Canvas c(19, 19);
        paperFrame(c, 19, 19, 9, true, true);
        out.write(c, "gui/detailed_window_bordered.png", sheet);
    }
    {
        Canvas c(19, 19);
        paperFrame(c, 19, 19, 9, false, false);
        out.write(c, "gui/detailed_window.png", sheet);
    }
    {
        Canvas c(19, 19);
        roundRect(c, 0, 0, 19, 19, BLACK, 1);
        c.fillRect(1, 1, 17, 17, WHITE);
        out.write(c, "gui/clearwindow.png", sheet);
    }
    out.write(frameShadow(19, 19, 2), "gui/detailed_window_bordered_shadow.png", sheet);
    out.write(prettyPanel(), "gui/pretty_panel.png", sheet);
    out.write(prettyPanelShadow(), "gui/pretty_panel_shadow.png", sheet);
    out.write(bigPanel(false), "gui/bigpanel.png", sheet);
    out.write(bigPanel(true), "gui/bigpanel_b.png", sheet);
    out.write(bigPanelGreyed(), "gui/bigpanel_grayed_out.png", sheet);
    out.write(smallPanel(0), "gui/smallpanel.png", sheet);
    out.write(smallPanel(1), "gui/smallpanel_b.png", sheet);
    out.write(smallPanel(2), "gui/smallpanel_noshadow.png", sheet);
    out.write(smallPanel(3), "gui/clearpanel.png", sheet);

    out.write(subsection(), "gui/subsection.png", sheet);
    out.write(separatorCap(true, WHITE), "gui/separator_line_left.png", sheet);
    out.write(separatorCap(false, WHITE), "gui/separator_line_right.png", sheet);
    out.write(separatorCap(true, BLACK), "gui/separator_line_left_dark.png", sheet);
    out.write(separatorCap(false, BLACK), "gui/separator_line_right_dark.png", sheet);
    out.write(verticalSeparator(), "gui/vertical_separator.png", sheet);
    out.write(ornamentLine(80, WHITE, LIGHT), "gui/separator_detail.png", sheet);
    out.write(ornamentLine(80, BLACK, DARK), "gui/separator_detail_black.png", sheet);
    out.write(ornamentLine(160, BLACK, LIGHT), "gui/help/section.png", sheet);

    out.write(fancyBar(), "gui/fancybar.png", sheet);
    out.write(xpBarFrame(), "gui/xpbar.png", sheet);
    out.write(playerPanelParams(), "gui/player_panel_params.png", sheet);

    out.write(tab(true, ICON_ACTIONS), "gui/actions_tab_active.png", sheet);
    out.write(tab(false, ICON_ACTIONS), "gui/actions_tab_inactive.png", sheet);
    out.write(tab(true, ICON_ATTRS), "gui/attr_tab_active.png", sheet);
    out.write(tab(false, ICON_ATTRS), "gui/attr_tab_inactive.png", sheet);
    out.write(tab(true, ICON_SKILLS), "gui/skills_tab_active.png", sheet);
    out.write(tab(false, ICON_SKILLS), "gui/skills_tab_inactive.png", sheet);
    out.write(tab(true, ICON_ITEMS), "gui/items_tab_active.png", sheet);
    out.write(tab(false, ICON_ITEMS), "gui/items_tab_inactive.png", sheet);
    out.write(tab(true, ICON_INFO), "gui/invinfo_tab_active.png", sheet);
    out.write(tab(false, ICON_INFO), "gui/invinfo_tab_inactive.png", sheet);
    out.write(tabBorder(), "gui/playerpanel_tab_border.png", sheet);
    out.write(tabBorder(), "gui/invpanel_tab_border.png", sheet);
    out.write(tabBorder(), "gui/crewpanel_tab_border.png", sheet);

    out.write(itemGrid(6, 4), "gui/inv_grid.png", sheet);
    out.write(itemGrid(4, 3), "gui/inv_grid_4x3.png", sheet);
    out.write(itemGrid(6, 5), "gui/inv_grid_6x5.png", sheet);
    out.write(itemGrid(12, 5), "gui/inv_grid_12x5.png", sheet);
    out.write(itemSlot(true), "gui/equip_item_bg.png", sheet);
    out.write(itemSlot(false), "gui/equip_item_bg_inv.png", sheet);
    out.write(greyedCover(16), "gui/equip_item_bg_inv_grayed.png", sheet);
    out.write(singleItemBorder(), "gui/single_item_border.png", sheet);
    out.write(selectionBrackets(24, BLACK, LIGHT), "gui/inv_item_selector.png", sheet);
    out.write(selectionBrackets(22, WHITE, LIGHT), "gui/inventory_selection_outline.png", sheet);
    out.write(quickList(), "gui/inv_quicklist.png", sheet);
    out.write(quickListBottom(), "gui/inv_quicklist_bottom.png", sheet);

    out.write(blinkFrame(95, 48), "gui/inv_panel_blinker.png", sheet);
    out.write(blinkFrame(96, 40), "gui/gear_panel_blinker.png", sheet);
    out.write(placeholder(80, 30, false), "gui/inv_panel_placeholder.png", sheet);
    out.write(placeholder(64, 24, true), "gui/gear_panel_placeholder.png", sheet);

    Canvas top = borderStrip(431, 18);
    out.write(top, "screens/border_top.png", sheet);
    out.write(flippedVertically(top), "screens/border_bottom.png", sheet);
    Canvas left = flippedHorizontally(rotated(borderStrip(350, 14)));
    out.write(left, "screens/border_left.png", sheet);
    out.write(flippedHorizontally(left), "screens/border_right.png", sheet);

    out.write(woodGrain(44, 0), "gui/woodgrain1.png", sheet);
    out.write(woodGrain(60, 1), "gui/woodgrain2.png", sheet);
    out.write(woodGrain(32, 2), "gui/woodgrain3.png", sheet);
    out.write(sideRope(), "gui/siderope.png", sheet);
    out.write(sidebarCornerDetail(), "gui/sidebar_corner_detail.png", sheet);
    out.write(numberBadge(), "gui/equipment_numvalue_bg.png", sheet);

    out.write(binocularsArea(), "gui/binoculars_area.png", sheet);
    out.write(pickupIndicator(), "map/overlay/pickup_indicator_bg.png", sheet);
    out.write(windowPointer(true), "gui/detailed_window_arrow_down.png", sheet);
    out.write(windowPointer(false), "gui/detailed_window_arrow_up.png", sheet);
    out.write(modalBackground(), "gui/modal_background.png", sheet);
}
