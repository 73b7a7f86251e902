// Icons and image buttons of the interface. Every icon is drawn in its fill greys and then
// outlined in black, so all of them share one look; buttons put an icon on a raised face
// (light face, pale upper-left edge, dark lower-right edge, black rim) and their disabled
// versions dim face and icon by one grey step.
#include <cmath>
#include <functional>

#include "Generators.h"
#include "GuiDraw.h"

namespace contentgen {
namespace {

using namespace guidraw;
using Painter = std::function<void(Canvas&, int, int)>; // draws a figure with its top-left at (x, y)

// A figure of size w x h drawn by the painter and outlined in black: the standalone icon.
Canvas icon(int w, int h, const Painter& paint, int inset = 1) {
    // The figure is painted one pixel in from the top-left so that the outline has a free ring
    // around it. A 7 x 7 figure therefore needs a 9 x 9 icon, covering pixels 1 to 7, and a 14 x
    // 14 figure needs 16 x 16. The outline has to come after the painter, because it follows
    // whatever shape is on the canvas by then.
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    paint(c, inset, inset);
    outline(c, BLACK);
    return c;
}

// One grey step darker for disabled pictures (white becomes light, light dark, dark black).
void dim(Canvas& c) {
    // The order matters: each step moves a grey into a slot that the previous step has just
    // emptied. Started from WHITE instead, a white pixel would turn light, then dark, then black,
    // and the whole picture would end up as one black blob. Black pixels, such as the outline,
    // stay as they are.
    recolour(c, DARK, BLACK);
    recolour(c, LIGHT, DARK);
    recolour(c, WHITE, LIGHT);
}

// A raised button face of the given size with the outlined icon centred on it.
Canvas button(int w, int h, const Canvas& pic, bool enabled = true) {
    // The picture is centred with integer division, so an odd remainder leaves the spare pixel at
    // the right or bottom. An 11 x 11 icon on a 17 x 15 button lands at (3, 2) with equal margins,
    // while a 5 x 5 cross on a 13 x 10 button lands at (4, 2) with two rows above and three below.
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    raisedBox(c, 0, 0, w, h, LIGHT, WHITE, DARK);
    // Works on a copy because dim() repaints in place; the caller's canvas is const and several
    // pictures are used for both the enabled and the disabled button.
    Canvas p = pic;
    if (!enabled) {
        // Repaints everything inside the rim one step darker: the face goes from light to dark and
        // swallows the pale upper-left edge, then the lower and right edges go from dark to black.
        // The rim drawn by raisedBox is left alone, since these fills stay between 1 and w - 2 or
        // h - 2.
        c.fillRect(1, 1, w - 2, h - 2, DARK);
        c.fillRect(1, h - 2, w - 2, 1, BLACK);
        c.fillRect(w - 2, 1, 1, h - 2, BLACK);
        dim(p);
    }
    blit(c, p, (w - width(p)) / 2, (h - height(p)) / 2);
    return c;
}

// ---------------------------------------------------------------- small figures (7 x 7)

void boot(Canvas& c, int x, int y) {
    // Shaft first, then the foot across its lower end, so the two white parts merge into one L
    // shape. The dark row at y + 6 is the sole, and the two light pixels are creases on the shaft.
    c.fillRect(x + 1, y, 3, 5, WHITE);
    c.fillRect(x + 1, y + 4, 6, 2, WHITE);
    c.fillRect(x + 1, y + 6, 6, 1, DARK);
    c.set(x + 3, y + 1, LIGHT); c.set(x + 3, y + 3, LIGHT);
}

void flask(Canvas& c, int x, int y) {
    c.fillRect(x + 2, y, 3, 1, DARK);
    c.fillRect(x + 2, y + 1, 3, 2, WHITE);
    // The round belly goes in before the two white shoulder pixels and the dark base row, which
    // overwrite parts of it.
    fillEllipse(c, x + 3, y + 5, 3, 2, LIGHT);
    c.set(x + 1, y + 4, WHITE); c.set(x + 2, y + 4, WHITE);
    c.fillRect(x + 1, y + 6, 5, 1, DARK);
}

void backpack(Canvas& c, int x, int y) {
    // Painted from back to front: the dark body, the light flap over its top two rows, then the
    // clasp, the handle above and the light strip near the bottom.
    roundRect(c, x, y + 1, 7, 6, DARK, 1);
    c.fillRect(x, y + 1, 7, 2, LIGHT);
    c.set(x + 3, y + 3, WHITE);
    c.fillRect(x + 2, y, 3, 1, DARK);
    c.fillRect(x + 1, y + 5, 5, 1, LIGHT);
}

void coins(Canvas& c, int x, int y) {
    // Both piles are two rows high with the upper row repainted white as the lit top. The lower
    // pile covers x to x + 4 and the upper one is shifted two pixels right; the light row at y + 4
    // bridges the gap between them.
    c.fillRect(x, y + 5, 5, 2, LIGHT); c.fillRect(x, y + 5, 5, 1, WHITE);
    c.fillRect(x + 2, y + 2, 5, 2, LIGHT); c.fillRect(x + 2, y + 2, 5, 1, WHITE);
    c.fillRect(x + 1, y + 4, 5, 1, LIGHT);
    c.fillRect(x + 3, y, 3, 1, WHITE);
}

void person(Canvas& c, int x, int y) {
    fillEllipse(c, x + 3, y + 1, 1, 1, WHITE);
    c.fillRect(x + 2, y + 3, 3, 3, LIGHT);
    // The wider two-row band over the 3-pixel body forms shoulders and arms, leaving the last body
    // row narrow as a waist above the two legs.
    c.fillRect(x + 1, y + 3, 5, 2, LIGHT);
    c.fillRect(x + 2, y + 6, 1, 1, DARK); c.fillRect(x + 4, y + 6, 1, 1, DARK);
}

void boat(Canvas& c, int x, int y) {
    // Polygon corners run to x + 7 and y + 7, the far edges of the 7 x 7 box whose last pixel
    // column and row are x + 6 and y + 6. The other polygon figures here use the same convention.
    fillPolygon(c, {{x, y + 5}, {x + 7, y + 5}, {x + 6, y + 7}, {x + 1, y + 7}}, DARK);
    c.fillRect(x + 3, y, 1, 5, BLACK);
    // The sails sit on either side of the mast column x + 3: the large white one starts at x + 4,
    // the small light one ends at x + 3.
    fillPolygon(c, {{x + 4, y}, {x + 7, y + 4}, {x + 4, y + 4}}, WHITE);
    fillPolygon(c, {{x + 3, y + 1}, {x + 3, y + 4}, {x + 1, y + 4}}, LIGHT);
}

void flag(Canvas& c, int x, int y) {
    c.fillRect(x + 1, y, 1, 7, DARK);
    fillPolygon(c, {{x + 2, y}, {x + 7, y + 2}, {x + 2, y + 4}}, WHITE);
    c.set(x + 3, y + 2, LIGHT);
}

void sword(Canvas& c, int x, int y) {
    // Blade, grip and pommel share one diagonal on which the two offsets add up to 6: the blade
    // runs from (6, 0) to (2, 4), the grip is (1, 5) and the pommel (0, 6). The dark guard crosses
    // that diagonal at a right angle, and the light line just below the blade shades its lower
    // side.
    c.line(x + 6, y, x + 2, y + 4, WHITE);
    c.line(x + 6, y + 1, x + 3, y + 4, LIGHT);
    c.line(x, y + 3, x + 3, y + 6, DARK);
    c.set(x + 1, y + 5, DARK); c.set(x, y + 6, LIGHT);
}

void shield(Canvas& c, int x, int y) {
    fillPolygon(c, {{x, y}, {x + 7, y}, {x + 7, y + 4}, {x + 4, y + 7}, {x + 3, y + 7}, {x, y + 4}}, LIGHT);
    // The dark cross divides the light shield into fields; the single white pixel lies in the
    // upper-left field and acts as a highlight.
    c.fillRect(x + 3, y, 1, 7, DARK);
    c.fillRect(x, y + 2, 7, 1, DARK);
    c.set(x + 1, y + 1, WHITE);
}

void tent(Canvas& c, int x, int y) {
    fillPolygon(c, {{x + 3, y}, {x + 4, y}, {x + 7, y + 7}, {x, y + 7}}, LIGHT);
    // The black opening is painted over the light tent wall, and the white line then lights the
    // left slope, in keeping with light from the upper left.
    fillPolygon(c, {{x + 3, y + 3}, {x + 4, y + 3}, {x + 5, y + 7}, {x + 2, y + 7}}, BLACK);
    c.line(x + 3, y, x, y + 6, WHITE);
}

void grave(Canvas& c, int x, int y) {
    // A white cross whose foot is overwritten by the dark ground row.
    c.fillRect(x + 3, y, 1, 7, WHITE);
    c.fillRect(x + 1, y + 2, 5, 1, WHITE);
    c.fillRect(x, y + 6, 7, 1, DARK);
}

void walker(Canvas& c, int x, int y) {
    fillEllipse(c, x + 4, y + 1, 1, 1, WHITE);
    c.fillRect(x + 3, y + 3, 2, 2, LIGHT);
    // Legs spread to both sides from the hip, with one arm pointing down and back and the other up
    // and forward, which gives the stride. The head is one pixel right of person()'s so that the
    // figure leans forward.
    c.line(x + 3, y + 5, x + 1, y + 6, LIGHT);
    c.line(x + 4, y + 5, x + 6, y + 6, LIGHT);
    c.line(x + 2, y + 3, x + 1, y + 4, LIGHT);
    c.line(x + 5, y + 3, x + 6, y + 2, LIGHT);
}

// ---------------------------------------------------------------- larger figures (14 x 14)

void swordAndShield(Canvas& c, int x, int y) { // soldier
    // The sword goes first because the shield has to cover the middle of it; only the tip at the
    // upper left and the guard and grip at the lower right stay visible.
    thickLine(c, x + 1, y + 1, x + 12, y + 12, 2, WHITE);
    c.line(x + 2, y + 1, x + 12, y + 11, LIGHT);
    thickLine(c, x + 10, y + 13, x + 13, y + 10, 2, DARK);
    fillPolygon(c, {{x, y + 4}, {x + 9, y + 4}, {x + 9, y + 9}, {x + 5, y + 14}, {x + 4, y + 14}, {x, y + 9}}, LIGHT);
    // The cross on the shield is two pixels thick, and its horizontal bar is 9 wide to match the
    // shield's full width at that height.
    c.fillRect(x + 4, y + 4, 2, 10, DARK);
    c.fillRect(x, y + 7, 9, 2, DARK);
    c.set(x + 1, y + 5, WHITE); c.set(x + 2, y + 5, WHITE); c.set(x + 1, y + 6, WHITE);
}

void spyglass(Canvas& c, int x, int y) { // scout
    // Three tube sections follow one diagonal from lower left to upper right, each brighter than
    // the one before, and the last is thicker to suggest the wide front lens.
    thickLine(c, x + 2, y + 12, x + 6, y + 8, 3, DARK);
    thickLine(c, x + 7, y + 7, x + 10, y + 4, 3, LIGHT);
    thickLine(c, x + 11, y + 3, x + 12, y + 2, 4, WHITE);
    c.set(x + 8, y + 5, WHITE);
}

void bow(Canvas& c, int x, int y) { // hunter
    // Plots the bow's limb as 21 points on an elliptical arc from -1.2 to 1.2 radians. The step of
    // 0.12 radians moves a point by at most 0.84 pixels, so the curve has no holes. The middle
    // point, t = 10, lands at (x + 10, y + 7) and the first at (x + 6, y + 1).
    for (int t = 0; t <= 20; ++t) {
        double a = -1.2 + 2.4 * t / 20.0;
        int px = x + 3 + static_cast<int>(std::lround(7 * std::cos(a)));
        int py = y + 7 + static_cast<int>(std::lround(6.5 * std::sin(a)));
        c.fillRect(px, py, 2, 1, LIGHT);
    }
    // String and arrow come after the limb so that they cross over it. The arrow's head is a small
    // pattern at the right end, and two white pixels beside the shaft's tail serve as feathers.
    c.line(x + 5, y, x + 5, y + 14, WHITE);
    c.line(x + 1, y + 7, x + 13, y + 7, DARK);
    rows(c, x + 11, y + 5, {"w..", "ww.", "www", "ww.", "w.."});
    c.set(x, y + 6, WHITE); c.set(x, y + 8, WHITE);
}

void book(Canvas& c, int x, int y) { // scholar
    // The two pages are mirror images that meet at x + 7 and sink by two pixels towards the spine.
    fillPolygon(c, {{x, y + 2}, {x + 7, y + 4}, {x + 7, y + 14}, {x, y + 12}}, WHITE);
    fillPolygon(c, {{x + 7, y + 4}, {x + 14, y + 2}, {x + 14, y + 12}, {x + 7, y + 14}}, WHITE);
    for (int k = 0; k < 3; ++k) {
        // Text lines tilt the same way as their page: down towards the spine on the left, up and
        // away from it on the right. The three pairs are two rows apart, starting at y + 5 and y +
        // 6.
        c.line(x + 2, y + 5 + 2 * k, x + 5, y + 6 + 2 * k, LIGHT);
        c.line(x + 9, y + 6 + 2 * k, x + 12, y + 5 + 2 * k, LIGHT);
    }
    c.line(x + 7, y + 4, x + 7, y + 13, DARK);
    c.line(x + 10, y, x + 12, y + 3, DARK); // ribbon
}

void hammer(Canvas& c, int x, int y) { // craftsman
    // The handle is drawn first so that the dark head covers its upper end.
    thickLine(c, x + 3, y + 12, x + 9, y + 6, 2, LIGHT);
    fillPolygon(c, {{x + 6, y + 3}, {x + 10, y}, {x + 14, y + 4}, {x + 11, y + 7}}, DARK);
    c.line(x + 7, y + 3, x + 10, y + 1, WHITE);
    c.set(x + 2, y + 13, DARK);
}

void compassNeedle(Canvas& c, int x, int y) {
    // The disc and its rim lie under the needle, whose black upper half and light lower half share
    // the edge at y + 7. The white pixel at the centre is the pivot and has to be set last, or the
    // needle would hide it.
    fillEllipse(c, x + 7, y + 7, 6, 6, WHITE);
    frameEllipse(c, x + 7, y + 7, 6, 6, DARK);
    fillPolygon(c, {{x + 7, y + 1}, {x + 9, y + 7}, {x + 5, y + 7}}, BLACK);
    fillPolygon(c, {{x + 5, y + 7}, {x + 9, y + 7}, {x + 7, y + 13}}, LIGHT);
    c.set(x + 7, y + 7, WHITE);
}

void campfire(Canvas& c, int x, int y, bool burning) {
    // The crossed logs are common to both states; flame or smoke is then drawn above and partly
    // over them.
    thickLine(c, x + 1, y + 13, x + 12, y + 10, 2, DARK);
    thickLine(c, x + 2, y + 10, x + 13, y + 13, 2, LIGHT);
    if (burning) {
        // The outline of the flame is concave: the corner at (x + 6, y + 6) cuts a notch between
        // the tips at (x + 5, y + 3) and (x + 7, y), giving a small tongue beside the large one.
        fillPolygon(c, {{x + 7, y}, {x + 11, y + 6}, {x + 11, y + 9}, {x + 8, y + 11}, {x + 5, y + 11},
                        {x + 3, y + 9}, {x + 3, y + 6}, {x + 5, y + 3}, {x + 6, y + 6}},
                    WHITE);
        fillPolygon(c, {{x + 7, y + 5}, {x + 9, y + 8}, {x + 8, y + 10}, {x + 6, y + 10}, {x + 5, y + 8}}, LIGHT);
    } else {
        // A thin smoke trail of two pixels per pass, climbing one row at a time from y + 8 to y +
        // 1. Swapping columns on odd k makes it waver: for k = 0 it sets columns x + 6 and x + 7,
        // for k = 1 columns x + 7 and x + 6.
        for (int k = 0; k < 4; ++k) {
            c.set(x + 6 + (k % 2), y + 8 - 2 * k, DARK);
            c.set(x + 7 - (k % 2), y + 7 - 2 * k, LIGHT);
        }
        c.set(x + 6, y + 9, BLACK); c.set(x + 8, y + 9, DARK);
    }
}

void fist(Canvas& c, int x, int y) {
    roundRect(c, x + 2, y + 4, 10, 8, WHITE, 2);
    // Four fingers, each two pixels wide, fill x + 3 to x + 10 without gaps. The next loop starts
    // at 1 because four fingers have only three creases, which fall on x + 4, x + 6 and x + 8, the
    // last column of the first three fingers.
    for (int k = 0; k < 4; ++k) c.fillRect(x + 3 + 2 * k, y + 3, 2, 3, WHITE);
    for (int k = 1; k < 4; ++k) c.fillRect(x + 2 + 2 * k, y + 4, 1, 2, LIGHT);
    c.fillRect(x + 1, y + 6, 3, 3, LIGHT);
    c.fillRect(x + 4, y + 11, 7, 3, LIGHT);
    c.fillRect(x + 4, y + 13, 7, 1, DARK);
}

// ---------------------------------------------------------------- button symbols

Canvas crossMark(int n, Grey g) {
    Canvas c(static_cast<unsigned>(n), static_cast<unsigned>(n));
    int t = n >= 9 ? 2 : 1; // small crosses stay one pixel thin so they read as crosses
    // The strokes stay one pixel away from the border, so a caller can outline the cross without
    // it being cut off, as the list's x mark does. A 7-pixel cross therefore has arms running from
    // 1 to 5.
    thickLine(c, 1, 1, n - 2, n - 2, t, g);
    thickLine(c, n - 2, 1, 1, n - 2, t, g);
    return c;
}

Canvas plusMinus(int n, bool plus, Grey g) {
    Canvas c(static_cast<unsigned>(n), static_cast<unsigned>(n));
    // The minus bar is also the horizontal bar of the plus, so the two symbols line up when their
    // buttons stand side by side. With n = 7 the bar covers columns 1 to 5 of rows 2 and 3, and
    // the plus adds columns 2 and 3 over rows 1 to 5.
    c.fillRect(1, n / 2 - 1 + (n % 2 ? 0 : 0), n - 2, 2, g);
    if (plus) c.fillRect(n / 2 - 1, 1, 2, n - 2, g);
    return c;
}

// A solid arrow head of 3 x 5 (left or right) for the smallest buttons.
Canvas tinyArrow(bool right) {
    // Written out pixel by pixel, and without an outline because the symbol is already black. On
    // an 8 x 8 button it is placed at (2, 1).
    Canvas c(3, 5);
    if (right) rows(c, 0, 0, {"b..", "bb.", "bbb", "bb.", "b.."});
    else rows(c, 0, 0, {"..b", ".bb", "bbb", ".bb", "..b"});
    return c;
}

Canvas arrowHead(int w, int h, Dir d, Grey g) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    // The triangle fills the canvas from corner to corner: its extents are measured to the last
    // column and row, hence w - 1 and h - 1. There is no margin, so this shape is meant to be used
    // without an outline.
    triangle(c, 0, 0, w - 1, h - 1, d, g);
    return c;
}

// A diamond button (17 x 17) with a black symbol.
Canvas diamondButton(const Canvas& symbol) {
    const int n = 17, m = 8;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance counted in horizontal plus vertical steps, whose lines of equal value are
            // diamonds around the centre (8, 8). Distance 8 is the black rim, 7 the bevel, less
            // than that the face, and pixels further out are left untouched.
            int d = std::abs(x - m) + std::abs(y - m);
            if (d > m) continue;
            Grey g = LIGHT;
            if (d == m) g = BLACK;
            else if (d == m - 1) g = (x + y < 2 * m) ? WHITE : DARK;
            c.set(x, y, g);
        }
    blit(c, symbol, (n - width(symbol)) / 2, (n - height(symbol)) / 2);
    return c;
}

// A round medallion button (64 x 64) with a picture in the middle.
Canvas medallion(const Painter& paint) {
    const int n = 64, m = 31;
    Canvas c(n, n);
    // Concentric discs painted from large to small, so each leaves only a ring of the one before:
    // a black rim, a dark metal ring, a thin black groove and the light face. Reversing the order
    // would hide the smaller discs.
    fillEllipse(c, m, m, 30, 30, BLACK);
    fillEllipse(c, m, m, 28, 28, DARK);
    fillEllipse(c, m, m, 25, 25, BLACK);
    fillEllipse(c, m, m, 24, 24, LIGHT);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double r = std::hypot(x - m, y - m);
            // A white arc lights the upper-left border of the face, while a checkerboard of black
            // pixels shades the lower-right part of the outer ring. The limits on x + y (below 52
            // and above 74) keep the two well apart.
            if (r > 21 && r < 24.5 && x + y < 2 * m - 10) c.set(x, y, WHITE);
            if (r > 26 && r < 28.5 && x + y > 2 * m + 12 && (x + y) % 2 == 0) c.set(x, y, BLACK);
        }
    // Rivets on the ring.
    for (int k = 0; k < 8; ++k) {
        // Eight rivets an eighth of a turn apart. The offset of 0.39 radians, about half a step,
        // keeps them off the horizontal and vertical axes, and the radius 26.5 puts them inside
        // the dark ring. For k = 0 the rivet lands at (56, 41).
        double a = k * 3.14159265 / 4 + 0.39;
        int rx = m + static_cast<int>(std::lround(26.5 * std::cos(a)));
        int ry = m + static_cast<int>(std::lround(26.5 * std::sin(a)));
        c.set(rx, ry, WHITE);
    }
    // An empty painter gives the bare medallion; calling it would throw, so it has to be tested
    // first.
    if (paint) {
        // The picture gets its own canvas so that the outline follows its shape; drawn straight
        // onto the filled face, it would have no free pixels around it to mark. The 40 x 40
        // picture is placed at (12, 12), and painters can use plain canvas coordinates because the
        // origin passed to them is (0, 0).
        Canvas pic(40, 40);
        paint(pic, 0, 0);
        outline(pic, BLACK);
        blit(c, pic, m - 19, m - 19);
    }
    return c;
}

// ---------------------------------------------------------------- standalone small marks

Canvas checkmark(Grey g) {
    Canvas c(7, 6);
    // The letters only define the shape. The loop below replaces each drawn pixel with the
    // requested grey, so one pattern serves both the white and the black mark.
    rows(c, 0, 0, {"......w", ".....ww", "w...ww.", "ww.ww..", ".www...", "..w...."});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x)
            if (opaque(c, x, y)) c.set(x, y, g);
    return c;
}

Canvas dot(int n, Grey fill, Grey rim) {
    Canvas c(static_cast<unsigned>(n), static_cast<unsigned>(n));
    roundRect(c, 0, 0, n, n, rim, n > 3 ? 1 : 1);
    // Covers the inside of the rim shape, leaving one pixel of it visible all round. The test
    // keeps the inner size above zero, and the highlight at (1, 1) is only added from 5 pixels up,
    // where it doesn't dominate the dot.
    if (n > 2) c.fillRect(1, 1, n - 2, n - 2, fill);
    if (n >= 5) c.set(1, 1, WHITE);
    return c;
}

Canvas outlinedTriangle(int w, int h, Dir d, Grey fill) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    // Starts at 1 and ends at w - 2 and h - 2, leaving a one-pixel margin for the outline. In a 5
    // x 7 picture the triangle itself spans columns 1 to 3 and rows 1 to 5.
    triangle(c, 1, 1, w - 3, h - 3, d, fill);
    outline(c, BLACK, true);
    return c;
}

// The bobbing target marker on the map: a pale arrow pointing down.
Canvas locationArrow() {
    Canvas c(11, 12);
    // Shaft and head are both centred on column 5 of the 11-pixel canvas and overlap at row 5, so
    // they join without a seam. The light pixels shade the right side and the tip.
    c.fillRect(3, 1, 5, 5, WHITE);
    triangle(c, 1, 5, 8, 5, Dir::Down, WHITE);
    c.fillRect(6, 2, 1, 5, LIGHT);
    c.set(5, 9, LIGHT);
    outline(c, BLACK, true);
    return c;
}

// The portrait frame of the side column's player panel: a window onto a small landscape in
// which the member's role figure stands.
Canvas sidebarPortrait() {
    const int w = 64, h = 40;
    Canvas c(w, h);
    roundRect(c, 0, 0, w, h, LIGHT, 2);
    // Successive fills, each inset by one more pixel, build the frame: a light border, a black
    // line, and the dark sky from pixel 2 onwards. The scenery loops below keep to the same inner
    // area.
    c.fillRect(1, 1, w - 2, h - 2, BLACK);
    c.fillRect(2, 2, w - 4, h - 4, DARK);
    // Dithers black into the dark sky, fading downwards: the level falls from 6 at row 2 to 0 at
    // rows 18 and 19.
    for (int y = 2; y < 20; ++y)
        for (int x = 2; x < w - 2; ++x)
            if (ordered(x, y, (20 - y) / 3)) c.set(x, y, BLACK);
    for (int x = 2; x < w - 2; ++x) {
        // Two sine waves of different length give an uneven skyline. Their amplitudes add up to 5,
        // so the crest stays between rows 19 and 29; at x = 2 it is row 27. The crest pixel is
        // white and the ground below it light.
        int hill = 24 + static_cast<int>(std::lround(3 * std::sin(x * 0.15) + 2 * std::sin(x * 0.4 + 1)));
        for (int y = hill; y < h - 2; ++y) c.set(x, y, y == hill ? WHITE : LIGHT);
    }
    // Darkens the foreground with an even dither. It starts at row 31, below the lowest possible
    // crest at 29, so it touches only ground and never sky; raising the wave amplitudes would need
    // a look at this limit.
    for (int x = 2; x < w - 2; ++x)
        for (int y = 31; y < h - 2; ++y)
            if (ordered(x, y, 4)) c.set(x, y, DARK);
    fillEllipse(c, 48, 10, 3, 3, WHITE); // moon
    c.set(12, 6, WHITE); c.set(22, 11, WHITE); c.set(33, 4, WHITE);
    return c;
}

// The member's figure shown in the portrait; the leader carries a banner.
Canvas memberFigure(bool leader) {
    Canvas c(16, 20);
    fillEllipse(c, 7, 4, 2, 2, WHITE);        // head
    // The hat is painted after the head and hides its top, with the wider brim row at y = 2.
    c.fillRect(5, 1, 5, 2, DARK);             // hat
    c.fillRect(4, 2, 7, 1, DARK);
    c.fillRect(5, 7, 5, 6, LIGHT);            // coat
    c.fillRect(4, 8, 1, 4, LIGHT); c.fillRect(10, 8, 1, 4, LIGHT);
    c.fillRect(6, 7, 1, 6, WHITE);
    c.fillRect(5, 13, 2, 5, DARK); c.fillRect(8, 13, 2, 5, DARK); // legs
    if (leader) {
        // The banner pole stands apart from the body at column 12, and the single pixel at (11, 9)
        // is the hand that links it to the arm.
        c.fillRect(12, 1, 1, 17, WHITE);
        fillPolygon(c, {{13, 1}, {16, 3}, {13, 6}}, LIGHT);
        c.fillRect(11, 9, 1, 1, WHITE);
    } else {
        c.line(11, 6, 13, 17, DARK); // walking staff
    }
    outline(c, BLACK);
    return c;
}

// The gravestone shown in place of a dead member's portrait.
Canvas gravestone() {
    const int w = 56, h = 64;
    Canvas c(w, h);
    // The mound goes first so that the stone covers its middle and appears to stand in it.
    fillEllipse(c, 28, 58, 25, 6, LIGHT); // mound
    // Scatters grass pixels every third column, alternating between rows 52 and 53 because x
    // switches between even and odd: 4 gives 52, 7 gives 53. Those behind the stone are
    // overwritten by it.
    for (int x = 4; x < 52; x += 3) c.set(x, 52 + (x % 2), WHITE);
    roundRect(c, 14, 10, 28, 46, WHITE, 2);
    // The ellipse reaches two rows above the slab's top at row 10, turning the straight upper edge
    // into an arch.
    fillEllipse(c, 27, 18, 13, 10, WHITE);
    c.fillRect(36, 14, 5, 42, LIGHT); // shaded side
    for (int y = 20; y < 56; y += 2) c.set(37, y, DARK);
    // Upright and arms are both centred on column 27, the same column as the arch.
    c.fillRect(26, 16, 3, 16, DARK); // cross
    c.fillRect(21, 20, 13, 3, DARK);
    c.text(19, 37, "RIP", BLACK);
    c.fillRect(12, 54, 32, 3, DARK);
    outline(c, BLACK);
    return c;
}

// Round "i" for information windows.
Canvas infoIcon() {
    Canvas c(20, 20);
    fillEllipse(c, 9, 9, 8, 8, LIGHT);
    // The smaller white disc is shifted one pixel up and left, so the light disc shows as a shadow
    // at the lower right.
    fillEllipse(c, 8, 8, 6, 6, WHITE);
    // Dot, stem, serif and foot of the letter; row 6 stays free so that the dot is separate from
    // the stem.
    c.fillRect(8, 4, 3, 2, BLACK);
    c.fillRect(8, 7, 3, 7, BLACK);
    c.fillRect(7, 7, 1, 1, BLACK);
    c.fillRect(7, 13, 5, 1, BLACK);
    outline(c, BLACK);
    return c;
}

// A square sail bellied by the wind, lit on the left.
void squareSail(Canvas& c, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j) {
        // The first and last rows are one pixel shorter at both ends, which rounds the corners. A
        // sail 5 wide has 3 pixels in those rows, and the light shading pixel moves in with the
        // right edge.
        int inset = (j == 0 || j == h - 1) ? 1 : 0;
        c.fillRect(x + inset, y + j, w - 2 * inset, 1, WHITE);
        c.set(x + w - 1 - inset, y + j, LIGHT);
    }
}

// Four vessels side by side (16 x 16 each): rowing boat, sloop, brig, three-master.
Canvas fleetShipIcons() {
    Canvas c(64, 16);
    // Rowing boat with a rower and an oar.
    fillPolygon(c, {{1, 9}, {15, 9}, {13, 12}, {3, 12}}, DARK);
    // All coordinates are absolute within the strip, so each vessel has to keep to its own 16
    // columns, starting at 0, 16, 32 and 48. The single outline at the end covers the four of them
    // together.
    c.fillRect(2, 9, 12, 1, LIGHT);
    fillEllipse(c, 8, 5, 1, 1, WHITE);
    c.fillRect(7, 7, 3, 2, LIGHT);
    c.line(4, 6, 12, 13, WHITE);
    // Sloop: one mast, a tall triangular sail and a jib.
    fillPolygon(c, {{17, 10}, {31, 10}, {29, 13}, {19, 13}}, DARK);
    c.fillRect(18, 10, 12, 1, LIGHT);
    c.fillRect(24, 1, 1, 9, BLACK);
    fillPolygon(c, {{25, 1}, {30, 9}, {25, 9}}, WHITE);
    fillPolygon(c, {{23, 3}, {23, 9}, {19, 9}}, LIGHT);
    // Brig: two masts with square sails.
    fillPolygon(c, {{32, 10}, {47, 10}, {45, 13}, {34, 13}}, DARK);
    c.fillRect(33, 10, 13, 1, LIGHT);
    // Sails 5 wide on masts 5 apart fill columns 35 to 39 and 40 to 44, touching but not
    // overlapping. The light band at row 5 divides each into an upper and a lower sail, and only
    // the mast's top pixel shows above them.
    for (int mx : {37, 42}) {
        c.fillRect(mx, 1, 1, 1, BLACK);
        squareSail(c, mx - 2, 2, 5, 7);
        c.fillRect(mx - 2, 5, 5, 1, LIGHT);
    }
    // Three-master with a long hull and a pennant.
    fillPolygon(c, {{48, 10}, {63, 9}, {61, 13}, {50, 13}}, DARK);
    c.fillRect(49, 10, 13, 1, LIGHT);
    for (int mx : {51, 55, 59}) {
        // The middle mast is two pixels taller. The sail height 8 - top makes up for that, so all
        // three sails end at row 8, just above the hull.
        int top = mx == 55 ? 0 : 2;
        c.fillRect(mx - 1, top + 1, 3, 8 - top, WHITE);
        // Takes away the sail's upper-right corner again to round it. This must happen before the
        // outline, which follows the remaining shape.
        c.set(mx + 1, top + 1, CLEAR);
        c.fillRect(mx - 1, top + 4, 3, 1, LIGHT);
        c.fillRect(mx, top, 1, 1, BLACK);
    }
    c.fillRect(56, 0, 2, 1, LIGHT);
    outline(c, BLACK);
    return c;
}

// A compass rose for headings.
Canvas headingIcon() {
    Canvas c(16, 16);
    compassNeedle(c, 1, 1);
    outline(c, BLACK);
    return c;
}

// Bookmark-shaped tab of the journal book with a symbol.
Canvas bookmark(const Painter& symbol) {
    Canvas c(24, 24);
    // The corner at (12, 18) lies above the two lower tips at row 23 and cuts the swallowtail
    // notch.
    fillPolygon(c, {{2, 0}, {22, 0}, {22, 23}, {12, 18}, {2, 23}}, LIGHT);
    c.fillRect(2, 0, 2, 20, WHITE);
    c.fillRect(20, 0, 2, 20, DARK);
    // The symbol is outlined on its own canvas before it is placed, since on the filled tab the
    // outline would only follow the tab's edge. With the origin (1, 1) and the placement at (4,
    // 1), a symbol's top-left corner ends up at (5, 2) on the tab.
    Canvas pic(16, 16);
    symbol(pic, 1, 1);
    outline(pic, BLACK);
    blit(c, pic, 4, 1);
    outline(c, BLACK);
    return c;
}

} // namespace
} // namespace contentgen

// Builds each picture in memory and hands it to out.write together with its path and the common
// sheet name. The body stands outside the namespace, so it needs the using directives to reach the
// helpers above.
CONTENT_GENERATOR(gui_icons) {
    using namespace contentgen;
    using namespace contentgen::guidraw;
    const char* sheet = "gui";

    // Stat and list icons, 9 x 9.
    out.write(icon(9, 9, boot), "gui/movesleft_icon.png", sheet);
    out.write(icon(9, 9, flask), "gui/flask_icon.png", sheet);
    out.write(icon(9, 9, backpack), "gui/backpack_icon.png", sheet);
    // The same picture as the previous one under a second path; a change to backpack() affects
    // both, and the add-to-inventory button as well.
    out.write(icon(9, 9, backpack), "gui/backback_icon_small.png", sheet);
    out.write(icon(9, 9, coins), "gui/treasure_icon.png", sheet);
    out.write(icon(9, 9, person), "gui/mencount_icon.png", sheet);
    out.write(icon(9, 9, boat), "gui/shipcount_icon.png", sheet);
    out.write(icon(9, 9, flag), "gui/markers_icon.png", sheet);
    out.write(icon(9, 9, sword), "gui/attack_icon.png", sheet);
    out.write(icon(9, 9, shield), "gui/armor_icon.png", sheet);
    out.write(icon(9, 9, grave), "gui/row_icon_dead.png", sheet);
    out.write(icon(9, 9, tent), "gui/row_icon_camp.png", sheet);
    out.write(icon(9, 9, boat), "gui/row_icon_ship.png", sheet);
    out.write(icon(9, 9, walker), "gui/row_icon_walking.png", sheet);

    // Profession icons and other 16 x 16 pictures.
    out.write(icon(16, 16, swordAndShield), "gui/soldier_icon.png", sheet);
    out.write(icon(16, 16, spyglass), "gui/scout_icon.png", sheet);
    out.write(icon(16, 16, bow), "gui/hunter_icon.png", sheet);
    out.write(icon(16, 16, book), "gui/scholar_icon.png", sheet);
    out.write(icon(16, 16, hammer), "gui/craftsman_icon.png", sheet);
    out.write(headingIcon(), "gui/headingicon.png", sheet);
    // campfire() takes a fourth argument that a Painter can't pass, so small lambdas fix the
    // burning state.
    out.write(icon(16, 16, [](Canvas& c, int x, int y) { campfire(c, x, y, true); }), "gui/fire_icon_flame.png", sheet);
    out.write(icon(16, 16, [](Canvas& c, int x, int y) { campfire(c, x, y, false); }), "gui/fire_icon_noflame.png", sheet);
    out.write(icon(16, 16, fist), "gui/unarmed_fist.png", sheet);
    out.write(infoIcon(), "gui/info_icon.png", sheet);
    out.write(sidebarPortrait(), "gui/sidebar_portrait.png", sheet);
    out.write(memberFigure(false), "gui/regular_member.png", sheet);
    out.write(memberFigure(true), "gui/leader_member.png", sheet);
    out.write(gravestone(), "gui/rip.png", sheet);
    out.write(fleetShipIcons(), "gui/fleetshipicons.png", sheet);

    // List accessories and markers.
    out.write(checkmark(WHITE), "gui/accessory_checkmark.png", sheet);
    out.write(checkmark(BLACK), "gui/accessory_checkmark_dark.png", sheet);
    {
        Canvas x = crossMark(7, LIGHT);
        // Uses the one-pixel margin that crossMark() leaves around its strokes.
        outline(x, BLACK);
        out.write(x, "gui/accessory_x.png", sheet);
    }
    {
        // Two 3 x 6 disclosure arrows at x 0 (pale) and x 6 (dark), a dot between them.
        Canvas c(9, 6);
        rows(c, 0, 0, {"w..", "ww.", "www", "www", "ww.", "w.."});
        rows(c, 6, 0, {"b..", "bb.", "bbb", "bbb", "bb.", "b.."});
        rows(c, 3, 2, {".l.", ".l."});
        out.write(c, "gui/accessory_disclosure.png", sheet);
    }
    {
        Canvas c(3, 3);
        rows(c, 0, 0, {".b.", "bwb", ".b."});
        out.write(c, "gui/list_bulletin.png", sheet);
        Canvas d(3, 3);
        rows(d, 0, 0, {".b.", "bbb", ".b."});
        out.write(d, "gui/list_dot_dark.png", sheet);
    }
    out.write(dot(5, DARK, BLACK), "gui/objective_list_dot.png", sheet);
    out.write(dot(5, WHITE, BLACK), "gui/map/posdot.png", sheet);
    out.write(dot(5, LIGHT, BLACK), "gui/map/posdotv.png", sheet);
    out.write(icon(9, 9, person), "gui/map/map_unit.png", sheet);
    out.write(locationArrow(), "gui/location_arrow.png", sheet);
    out.write(outlinedTriangle(5, 7, Dir::Left, WHITE), "gui/small_arrow_left.png", sheet);
    out.write(outlinedTriangle(5, 7, Dir::Right, WHITE), "gui/small_arrow_right.png", sheet);
    out.write(outlinedTriangle(8, 15, Dir::Left, WHITE), "gui/large_triangle_left.png", sheet);
    out.write(outlinedTriangle(8, 15, Dir::Right, WHITE), "gui/large_triangle_right.png", sheet);
    out.write(arrowHead(8, 5, Dir::Up, BLACK), "gui/triangle_up.png", sheet);
    out.write(arrowHead(10, 6, Dir::Down, BLACK), "gui/triangle_down_small.png", sheet);

    // Small image buttons.
    out.write(button(11, 14, arrowHead(8, 5, Dir::Up, BLACK)), "gui/arrow_up.png", sheet);
    out.write(button(11, 14, arrowHead(8, 5, Dir::Down, BLACK)), "gui/arrow_down.png", sheet);
    out.write(button(8, 8, tinyArrow(false)), "gui/prev_member.png", sheet);
    out.write(button(8, 8, tinyArrow(true)), "gui/next_member.png", sheet);
    out.write(button(8, 8, tinyArrow(false)), "gui/inv_prev.png", sheet);
    out.write(button(8, 8, tinyArrow(true)), "gui/inv_next.png", sheet);
    out.write(button(11, 11, arrowHead(4, 7, Dir::Left, BLACK)), "gui/prev_pl_button.png", sheet);
    out.write(button(11, 11, arrowHead(4, 7, Dir::Right, BLACK)), "gui/next_pl_button.png", sheet);
    out.write(button(11, 11, crossMark(6, BLACK)), "gui/dismiss.png", sheet);
    out.write(button(9, 9, plusMinus(5, true, BLACK)), "gui/plus.png", sheet);
    out.write(button(9, 9, plusMinus(5, false, BLACK)), "gui/minus.png", sheet);
    out.write(button(13, 10, crossMark(5, BLACK)), "gui/remove_skill_btn.png", sheet);
    out.write(button(13, 13, crossMark(7, BLACK)), "gui/map/close_button.png", sheet);
    out.write(button(11, 11, arrowHead(8, 5, Dir::Up, BLACK)), "gui/map/scroll_up.png", sheet);
    out.write(button(11, 11, arrowHead(8, 5, Dir::Down, BLACK)), "gui/map/scroll_down.png", sheet);
    // The sideways arrows use 5 x 8 where the vertical ones use 8 x 5, so the four scroll buttons
    // carry the same shape turned.
    out.write(button(11, 11, arrowHead(5, 8, Dir::Left, BLACK)), "gui/map/scroll_left.png", sheet);
    out.write(button(11, 11, arrowHead(5, 8, Dir::Right, BLACK)), "gui/map/scroll_right.png", sheet);
    out.write(button(20, 20, crossMark(10, BLACK)), "gui/close_screen_button.png", sheet);
    out.write(button(15, 15, crossMark(7, BLACK)), "gui/book_close_button.png", sheet);
    // button() always needs a picture, so a 1 x 1 canvas with nothing drawn on it is passed to get
    // a plain face.
    out.write(button(48, 14, Canvas(1, 1)), "gui/small_dialog_button.png", sheet);
    out.write(diamondButton(crossMark(7, BLACK)), "gui/close_button_diamond.png", sheet);
    out.write(diamondButton(plusMinus(7, true, BLACK)), "gui/add_button_diamond.png", sheet);
    out.write(diamondButton(plusMinus(7, false, BLACK)), "gui/remove_button_diamond.png", sheet);
    {
        Canvas c(17, 17);
        // Black rim and light face, then a white disc shifted up-left and a light one over it,
        // which leaves a white crescent as the highlight.
        fillEllipse(c, 8, 8, 8, 8, BLACK);
        fillEllipse(c, 8, 8, 7, 7, LIGHT);
        fillEllipse(c, 7, 7, 5, 5, WHITE);
        fillEllipse(c, 8, 8, 5, 5, LIGHT);
        Canvas a = arrowHead(5, 8, Dir::Right, BLACK);
        blit(c, a, 7, 5);
        // The shaft meets the arrow head, which covers rows 5 to 12, at its two middle rows 8 and
        // 9 and overlaps its first column.
        c.fillRect(4, 8, 4, 2, BLACK);
        out.write(c, "gui/continue_arrow_button.png", sheet);
    }

    // Action buttons with pictures, 17 x 15.
    auto pic = [](int w, int h, const std::function<void(Canvas&, int, int)>& p) { return icon(w, h, p); };
    Canvas shipHome = pic(11, 11, [](Canvas& c, int x, int y) {
        // The boat is moved right and down to leave the upper-left corner free for the small white
        // corner mark.
        boat(c, x + 1, y + 2);
        c.fillRect(x, y, 3, 1, WHITE);
        c.set(x, y + 1, WHITE);
    });
    out.write(button(17, 15, shipHome), "gui/endexpeditionbutton.png", sheet);
    out.write(button(17, 15, shipHome, false), "gui/endexpeditionbutton_disabled.png", sheet);
    Canvas use = pic(11, 11, [](Canvas& c, int x, int y) {
        flask(c, x + 1, y + 2);
        // Four pixels around the empty point (x + 8, y + 1) form a sparkle beside the flask.
        c.set(x + 8, y, WHITE); c.set(x + 7, y + 1, WHITE); c.set(x + 9, y + 1, WHITE); c.set(x + 8, y + 2, WHITE);
    });
    out.write(button(17, 15, use), "gui/inv_use_item.png", sheet);
    Canvas drop = pic(11, 11, [](Canvas& c, int x, int y) {
        c.fillRect(x + 3, y, 3, 4, WHITE);
        triangle(c, x + 1, y + 4, 6, 3, Dir::Down, WHITE);
        c.fillRect(x, y + 8, 9, 1, DARK);
    });
    out.write(button(17, 15, drop), "gui/inv_drop_item.png", sheet);
    Canvas equip = pic(11, 11, [](Canvas& c, int x, int y) {
        shield(c, x + 1, y + 1);
        // With the horizontal bar below, this upright makes a plus sign on the shield's corner.
        // The unequip picture draws the same shield and bar without it, which leaves a minus.
        c.fillRect(x + 7, y, 1, 3, WHITE);
        c.fillRect(x + 6, y + 1, 3, 1, WHITE);
    });
    out.write(button(17, 15, equip), "gui/inv_equip.png", sheet);
    Canvas unequip = pic(11, 11, [](Canvas& c, int x, int y) {
        shield(c, x + 1, y + 1);
        c.fillRect(x + 6, y + 1, 3, 1, WHITE);
    });
    out.write(button(17, 15, unequip), "gui/inv_unequip.png", sheet);
    Canvas dots = pic(11, 5, [](Canvas& c, int x, int y) {
        // Squares 2 pixels wide at a spacing of 3 leave one column between them for the outline.
        for (int k = 0; k < 3; ++k) c.fillRect(x + 3 * k, y + 1, 2, 2, WHITE);
    });
    out.write(button(17, 15, dots), "gui/inv_actions.png", sheet);
    Canvas note = pic(11, 11, [](Canvas& c, int x, int y) {
        fillEllipse(c, x + 2, y + 7, 2, 1, WHITE);
        fillEllipse(c, x + 7, y + 6, 2, 1, WHITE);
        c.fillRect(x + 4, y, 1, 7, WHITE);
        c.fillRect(x + 9, y, 1, 6, WHITE);
        // The beam spans columns x + 4 to x + 9, exactly from one stem to the other.
        c.fillRect(x + 4, y, 6, 2, LIGHT);
    });
    out.write(button(17, 15, note), "gui/play_music_button.png", sheet);
    out.write(button(17, 15, note, false), "gui/play_music_button_disabled.png", sheet);
    auto speaker = [](bool waves) {
        // Capturing waves by value is enough, since icon() runs the painter before it returns.
        return icon(12, 11, [waves](Canvas& c, int x, int y) {
            c.fillRect(x, y + 3, 2, 3, WHITE);
            fillPolygon(c, {{x + 2, y + 3}, {x + 5, y}, {x + 5, y + 9}, {x + 2, y + 6}}, LIGHT);
            if (waves) {
                // The outer wave is longer than the inner one, rows y + 1 to y + 7 against y + 3
                // to y + 5, and both are centred on y + 4.
                c.line(x + 7, y + 3, x + 7, y + 5, WHITE);
                c.line(x + 9, y + 1, x + 9, y + 7, WHITE);
            } else {
                c.line(x + 7, y + 2, x + 9, y + 6, DARK);
                c.line(x + 9, y + 2, x + 7, y + 6, DARK);
            }
        });
    };
    out.write(button(17, 15, speaker(true)), "gui/mute_button.png", sheet);
    out.write(button(17, 15, speaker(false)), "gui/unmute_button.png", sheet);

    // Wider buttons, 32 x 15: identify (magnifier), take (hand over a bag), add to inventory.
    Canvas magnifier = pic(13, 13, [](Canvas& c, int x, int y) {
        fillEllipse(c, x + 4, y + 4, 4, 4, WHITE);
        fillEllipse(c, x + 4, y + 4, 2, 2, LIGHT);
        thickLine(c, x + 7, y + 7, x + 10, y + 10, 2, DARK);
    });
    out.write(button(32, 15, magnifier), "gui/identify_button.png", sheet);
    Canvas take = pic(22, 11, [](Canvas& c, int x, int y) {
        // The negative offset removes most of the empty space that fist() has at its left and top.
        // It also pushes the fist's dark bottom row to y + 9, which is the last row of this
        // 11-pixel canvas.
        fist(c, x - 2, y - 4);
        // Erases that bottom row again so that the outline has a free row beneath the fist; it has
        // to happen inside the painter, before icon() draws the outline.
        c.fillRect(x, y + 9, 12, 1, CLEAR);
        triangle(c, x + 13, y + 1, 6, 7, Dir::Right, WHITE);
        c.fillRect(x + 11, y + 3, 3, 3, WHITE);
    });
    out.write(button(32, 15, take), "gui/take_button.png", sheet);
    out.write(button(32, 15, take, false), "gui/take_button_disabled.png", sheet);
    Canvas toBag = pic(20, 11, [](Canvas& c, int x, int y) {
        c.fillRect(x + 1, y + 1, 3, 3, WHITE);
        triangle(c, x + 4, y, 4, 5, Dir::Right, WHITE);
        backpack(c, x + 10, y + 1);
        // A second pack, one pixel further right and down, covers most of the first and gives it
        // depth.
        backpack(c, x + 11, y + 2);
    });
    out.write(button(32, 15, toBag), "gui/addtoinvbutton.png", sheet);
    out.write(button(32, 15, toBag, false), "gui/addtoinvbutton_disabled.png", sheet);

    // The side column's backpack button (32 x 33): the pack shows at the right and below the
    // item frame that lies over the button's upper-left part.
    {
        Canvas pack(32, 33);
        // Unlike the other buttons this one has no raised face: the outlined pack is itself the
        // picture. Flap, clasp, pocket and handle are laid over the dark body in that order.
        roundRect(pack, 9, 7, 21, 24, DARK, 2);
        pack.fillRect(9, 7, 21, 8, LIGHT);
        pack.fillRect(10, 8, 19, 1, WHITE);
        pack.fillRect(17, 12, 5, 4, WHITE);
        pack.set(19, 13, BLACK);
        pack.fillRect(11, 24, 17, 5, LIGHT);
        pack.fillRect(11, 24, 17, 1, WHITE);
        pack.frameRect(14, 2, 11, 6, DARK);
        pack.fillRect(26, 17, 2, 10, LIGHT);
        outline(pack, BLACK);
        out.write(pack, "gui/backpack_button.png", sheet);
    }

    // Web and social buttons, 23 x 25.
    Canvas globe = pic(15, 15, [](Canvas& c, int x, int y) {
        fillEllipse(c, x + 6, y + 6, 6, 6, WHITE);
        // The narrow ellipse is a pair of meridians. The parallels three rows above and below the
        // centre are 11 wide, two less than the equator, because the disc of radius 6 is about 5
        // pixels wide on either side there.
        frameEllipse(c, x + 6, y + 6, 3, 6, LIGHT);
        c.fillRect(x, y + 6, 13, 1, LIGHT);
        c.fillRect(x + 6, y, 1, 13, LIGHT);
        c.fillRect(x + 1, y + 3, 11, 1, LIGHT);
        c.fillRect(x + 1, y + 9, 11, 1, LIGHT);
    });
    out.write(button(23, 25, globe), "gui/website_button.png", sheet);
    Canvas bird = pic(15, 13, [](Canvas& c, int x, int y) {
        fillEllipse(c, x + 6, y + 7, 5, 3, WHITE);
        fillEllipse(c, x + 10, y + 4, 2, 2, WHITE);
        fillPolygon(c, {{x + 12, y + 3}, {x + 14, y + 4}, {x + 12, y + 5}}, LIGHT);
        fillPolygon(c, {{x + 2, y + 7}, {x + 6, y + 1}, {x + 8, y + 6}}, LIGHT);
        fillPolygon(c, {{x, y + 9}, {x + 2, y + 6}, {x + 3, y + 9}}, WHITE);
        // The eye has to follow the head's disc, which would otherwise cover it.
        c.set(x + 10, y + 3, BLACK);
    });
    out.write(button(23, 25, bird), "gui/twitter_button.png", sheet);

    // Journal bookmarks, 24 x 24.
    out.write(bookmark([](Canvas& c, int x, int y) {
                  c.fillRect(x + 5, y, 3, 9, WHITE);
                  c.fillRect(x + 5, y + 11, 3, 3, WHITE);
              }),
              "gui/book_quests_button.png", sheet);
    out.write(bookmark([](Canvas& c, int x, int y) {
                  c.fillRect(x + 1, y + 1, 11, 12, WHITE);
                  // Four text lines three rows apart; the last is 4 pixels long instead of 7, like
                  // the end of a paragraph.
                  for (int k = 0; k < 4; ++k) c.fillRect(x + 3, y + 3 + 3 * k, 7 - (k == 3 ? 3 : 0), 1, DARK);
              }),
              "gui/book_desc_button.png", sheet);
    out.write(bookmark([](Canvas& c, int x, int y) {
                  for (int k = 0; k < 3; ++k) {
                      c.fillRect(x, y + 1 + 4 * k, 3, 3, WHITE);
                      c.fillRect(x + 5, y + 2 + 4 * k, 7, 1, WHITE);
                  }
                  // Marks the centres of the first two boxes, at y + 2 and y + 6, and leaves the
                  // third box open.
                  c.set(x + 1, y + 2, DARK); c.set(x + 1, y + 6, DARK);
              }),
              "gui/book_obj_button.png", sheet);
    out.write(bookmark([](Canvas& c, int x, int y) { coins(c, x + 2, y + 3); coins(c, x + 5, y + 5); }),
              "gui/book_rew_button.png", sheet);
    out.write(bookmark([](Canvas& c, int x, int y) {
                  // The three bars grow from 5 to 9 to 12 pixels, and each start row is chosen so
                  // that they all end at y + 12.
                  c.fillRect(x + 1, y + 8, 3, 5, WHITE);
                  c.fillRect(x + 5, y + 4, 3, 9, WHITE);
                  c.fillRect(x + 9, y + 1, 3, 12, WHITE);
              }),
              "gui/book_stats_button.png", sheet);
    out.write(bookmark([](Canvas& c, int x, int y) {
                  // A four-pointed star around (x + 6, y + 7) with its tips 7 away. The left tip
                  // at x - 1 reaches into the margin column, which is column 0 with the origin
                  // that bookmark() passes.
                  fillPolygon(c, {{x + 6, y}, {x + 8, y + 5}, {x + 13, y + 7}, {x + 8, y + 9}, {x + 6, y + 14},
                                  {x + 4, y + 9}, {x - 1, y + 7}, {x + 4, y + 5}},
                              WHITE);
                  c.set(x + 6, y + 7, DARK);
              }),
              "gui/book_sym_button.png", sheet);
    {
        // A closed book with a mark on its cover.
        Canvas b(24, 24);
        roundRect(b, 4, 2, 16, 20, DARK, 1);
        // The light cover leaves dark strips of the body at both sides; the white rows at the
        // bottom are the page edges and the black column is the fold at the spine.
        b.fillRect(6, 2, 13, 18, LIGHT);
        b.fillRect(6, 19, 13, 2, WHITE);
        b.fillRect(5, 2, 1, 19, BLACK);
        b.fillRect(11, 5, 3, 8, WHITE);
        b.fillRect(11, 14, 3, 3, WHITE);
        outline(b, BLACK);
        out.write(b, "gui/questbook_button.png", sheet);
    }

    // Round buttons of the sailing and town screens, 64 x 64.
    out.write(medallion([](Canvas& c, int, int) {
                  // Land here: a flag planted on an island.
                  fillEllipse(c, 19, 30, 15, 5, LIGHT);
                  // A smaller ellipse one row higher leaves the light one visible as the shore.
                  // The pole starts on this island, so it is drawn afterwards.
                  fillEllipse(c, 19, 29, 12, 3, WHITE);
                  c.fillRect(18, 6, 2, 23, DARK);
                  fillPolygon(c, {{20, 6}, {32, 11}, {20, 16}}, WHITE);
                  c.fillRect(21, 10, 5, 2, LIGHT);
                  for (int k = 0; k < 3; ++k) c.fillRect(6 + 10 * k, 36, 6, 1, DARK);
              }),
              "gui/explorebutton.png", sheet);
    out.write(medallion([](Canvas& c, int, int) {
                  // Enter the town: a house with a pointed roof and a door.
                  fillPolygon(c, {{19, 5}, {34, 18}, {4, 18}}, DARK);
                  c.line(19, 6, 6, 17, LIGHT);
                  c.fillRect(8, 18, 23, 15, WHITE);
                  // Repaints the right end of the white wall in light grey as its shaded side,
                  // matching the lit left slope of the roof.
                  c.fillRect(26, 18, 5, 15, LIGHT);
                  c.fillRect(16, 24, 7, 9, DARK);
                  c.fillRect(10, 21, 4, 4, BLACK);
                  c.fillRect(11, 22, 2, 2, LIGHT);
                  c.fillRect(25, 8, 3, 6, DARK);
              }),
              "gui/entertownbutton.png", sheet);
    // The null painter makes medallion() skip the picture and return only the ring and face.
    out.write(medallion(nullptr), "gui/emptybutton.png", sheet);
}
