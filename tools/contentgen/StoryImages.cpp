// Story pictures, the intro story's clouds and speech bubble, the dialog screen's figures and
// the binoculars view's pieces.
#include <cmath>
#include <random>

#include "Generators.h"
#include "PictureDraw.h"

namespace contentgen {
namespace {

using namespace pic;

// Story pictures sit on a plain background: their edges dissolve into it.
void vignette(Canvas& c, double inner = 0.78) {
    int w = canvasWidth(c), h = canvasHeight(c);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both offsets run from -1 to 1 across the canvas, so the fade follows the picture's
            // proportions.
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            // The fourth powers give a rounded rectangle instead of an ellipse. A point at (0.85,
            // 0) has distance 0.85 and lies in the fade, while (0.85, 0.85) comes to about 1.01
            // and is cut away.
            double d = std::pow(std::pow(std::abs(dx), 4) + std::pow(std::abs(dy), 4), 0.25);
            // Dividing by 3 gives blocks of 3 by 3 pixels the same shift, which makes the edge
            // ragged instead of a clean curve.
            d += 0.08 * (noise(x / 3, y / 3, 77) - 0.5);
            // The dither value climbs from 0 at inner to 1 at the border; with inner at 0.78 a
            // distance of 0.89 gives 0.5.
            if (d > 1.0 || (d > inner && ditherOn(x, y, (d - inner) / (1 - inner)))) c.set(x, y, CLEAR);
        }
}

// The grey is strongest in the top row and thins to nothing at the horizon: with top at 0.4 the
// dither value is 0.4 in row 0 and 0.2 halfway down. A horizon of 0 draws nothing, and the
// division is not reached.
void sky(Canvas& c, int horizon, double top) {
    int w = canvasWidth(c);
    c.fillRect(0, 0, w, horizon, WHITE);
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < w; ++x)
            if (ditherOn(x, y, top * (horizon - y) / double(horizon))) c.set(x, y, LIGHT);
}

void sea(Canvas& c, int from, uint32_t seed) {
    int w = canvasWidth(c), h = canvasHeight(c);
    c.fillRect(0, from, w, h - from, DARK);
    drawWaves(c, 0, from, w, h - from, seed);
    // The horizon line comes last so that the waves cannot break it.
    for (int x = 0; x < w; ++x) c.set(x, from, BLACK);
}

// Five pixels form the spread wings; x and y name the dip in the middle, and the wing tips lie two
// columns to either side.
void gull(Canvas& c, int x, int y) {
    c.set(x - 2, y, BLACK), c.set(x - 1, y - 1, BLACK), c.set(x, y, BLACK), c.set(x + 1, y - 1, BLACK), c.set(x + 2, y, BLACK);
}

// y is the upper edge of the deck. The deck takes 6 rows and the posts 16 more, so the pier
// reaches 22 rows down from y.
void pierPlanks(Canvas& c, int x0, int x1, int y) {
    c.fillRect(x0, y, x1 - x0, 6, LIGHT);
    c.frameRect(x0, y, x1 - x0, 6, BLACK);
    for (int x = x0 + 6; x < x1; x += 6) c.set(x, y + 2, BLACK), c.set(x, y + 3, BLACK);
    for (int x = x0 + 4; x < x1; x += 18) c.fillRect(x, y + 6, 3, 16, BLACK);
}

// Everything is placed by fractions of the canvas. At 220 by 130 the horizon lies at row 65, and
// the pier's upper edge at row 86 reaches to column 146. boardingPicture also uses this scene,
// with both flags off, and adds its own larger ship on top.
void harbourScene(Canvas& c, bool ship, bool closed) {
    int w = canvasWidth(c), h = canvasHeight(c);
    sky(c, h / 2, 0.4);
    drawCloud(c, w / 4, h / 6, 60, 16, WHITE, 1);
    // The far hills are drawn before the sea, whose horizon line then covers their base.
    fillPolygon(c, {{w / 2, h / 2}, {w * 3 / 4, h / 2 - 14}, {w, h / 2 - 6}, {w, h / 2}}, LIGHT);
    sea(c, h / 2, 12);
    pierPlanks(c, 0, w * 2 / 3, h * 2 / 3);
    for (int x = 20; x < w * 2 / 3; x += 40) c.fillRect(x, h * 2 / 3 - 8, 3, 8, BLACK); // bollards
    // Drawn after the pier, so the ship covers the planks where the two meet. The gulls take its
    // place when the harbour is empty.
    if (ship) drawSailShip(c, w * 3 / 4, h * 2 / 3 + 12, 70, false);
    else {
        gull(c, w / 2, h / 4);
        gull(c, w / 2 + 14, h / 4 + 6);
        gull(c, w * 3 / 4, h / 5);
    }
    if (closed) {
        // a barrier across the pier with a sign
        c.fillRect(w / 2, h * 2 / 3 - 24, 4, 24, BLACK);
        c.fillRect(w / 2 - 18, h * 2 / 3 - 34, 40, 16, WHITE);
        c.frameRect(w / 2 - 18, h * 2 / 3 - 34, 40, 16, BLACK);
        thickLine(c, w / 2 - 10, h * 2 / 3 - 31, w / 2 + 12, h * 2 / 3 - 22, 2, DARK);
        thickLine(c, w / 2 + 12, h * 2 / 3 - 31, w / 2 - 10, h * 2 / 3 - 22, 2, DARK);
        // x / 6 counts the links, so every second one sits a pixel lower and the row reads as a
        // chain. It is drawn last and passes in front of the sign's post.
        for (int x = 0; x < w * 2 / 3; x += 6) c.fillRect(x, h * 2 / 3 - 12 + (x / 6) % 2, 4, 2, BLACK); // chain
    }
}

void letterPicture(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c);
    // table top
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.set(x, y, (y % 14 == 0) ? BLACK : (noise(x / 9, y, 3) < 0.2 ? DARK : LIGHT));
    // the sheet, slightly turned
    fillPolygon(c, {{40, 30}, {190, 22}, {200, 170}, {50, 178}}, BLACK);
    // The same sheet drawn slightly smaller in white leaves the black one showing as an outline.
    fillPolygon(c, {{42, 32}, {188, 24}, {197, 168}, {52, 175}}, WHITE);
    for (int line = 0; line < 9; ++line) {
        int y = 48 + line * 13;
        int len = line == 8 ? 60 : 120 - (line * 7) % 30;
        // The noise is looked up once per three columns, so the gaps come in groups and look like
        // spaces between words. Taking x / 20 from the row lifts the writing by a pixel every 20
        // columns, close to the slant of the sheet's upper edge.
        for (int x = 0; x < len; x += 1)
            if (noise(x / 3, line, 5) > 0.25) c.set(60 + x, y - x / 20 + (x + line) % 2 * 0, DARK);
    }
    // wax seal
    fillEllipse(c, 160, 150, 11, 10, BLACK);
    // The seal is built from nested ellipses, largest first: a black rim, the dark wax and a
    // lighter centre.
    fillEllipse(c, 160, 150, 10, 9, DARK);
    fillEllipse(c, 160, 150, 5, 4, LIGHT);
    c.set(158, 148, WHITE);
    // quill
    thickLine(c, 200, 40, 150, 120, 1, BLACK);
    // The feather covers the upper end of the quill's shaft, so it has to follow it.
    fillPolygon(c, {{203, 30}, {226, 8}, {214, 40}, {195, 62}}, WHITE);
    c.line(203, 30, 195, 62, BLACK);
    c.line(226, 8, 214, 40, BLACK);
    // ink pot
    fillEllipse(c, 214, 172, 14, 9, BLACK);
    c.fillRect(204, 156, 20, 14, BLACK);
    c.fillRect(207, 158, 4, 8, DARK);
}

void shipDeckPicture(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c);
    // The sky fills the whole canvas, since sails, deck and rail are painted over it from back to
    // front.
    sky(c, h, 0.5);
    drawCloud(c, 80, 40, 100, 26, WHITE, 6);
    // sails filling the top
    for (int m = 0; m < 2; ++m) {
        int mx = 120 + m * 150;
        c.fillRect(mx, 0, 6, h, DARK);
        c.fillRect(mx, 0, 1, h, BLACK);
        for (int s = 0; s < 2; ++s) {
            // The two sails of a mast start at rows 10 and 100 and are 76 rows high, which leaves
            // a gap of 14 between them. The lower one ends at row 176, above the rail on the
            // 280-row canvas.
            int top = 10 + s * 90, sh = 76;
            for (int j = 0; j < sh; ++j) {
                // Half a sine wave bellies the sail: nothing at the top, then 7 pixels per side at
                // mid-height, because the cast cuts off a value just under 8. The rows therefore
                // widen from 116 to 130 pixels.
                int bulge = static_cast<int>(8 * std::sin(3.14159 * j / sh));
                c.fillRect(mx - 55 - bulge, top + j, 116 + bulge * 2, 1, WHITE);
                c.set(mx - 56 - bulge, top + j, BLACK), c.set(mx + 61 + bulge, top + j, BLACK);
            }
            // The yard goes over the finished sail and hides its straight upper edge.
            c.fillRect(mx - 58, top, 122, 3, BLACK);
            for (int j = 10; j < sh; j += 16) c.fillRect(mx - 50, top + j, 106, 1, LIGHT);
        }
    }
    // deck and rail
    c.fillRect(0, h - 70, w, 70, LIGHT);
    for (int y = h - 70; y < h; y += 7) c.fillRect(0, y, w, 1, BLACK);
    c.fillRect(0, h - 90, w, 8, DARK);
    c.fillRect(0, h - 90, w, 1, BLACK);
    // The posts fill the 12 rows between the lower edge of the rail and the deck.
    for (int x = 4; x < w; x += 20) c.fillRect(x, h - 82, 4, 12, DARK);
    // crew hauling a rope
    c.line(20, 40, 330, h - 40, BLACK);
    for (int i = 0; i < 4; ++i) drawPerson(c, 150 + i * 40, h - 24, 46, BLACK, BLACK, i % 2 == 0);
    drawPerson(c, 60, h - 18, 52, DARK, BLACK, true);
    for (int i = 0; i < 4; ++i) c.fillRect(146 + i * 40, h - 54 + i * 4, 10, 3, WHITE); // hands on the rope
}

void stormPicture(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c);
    c.fillRect(0, 0, w, h, DARK);
    for (int y = 0; y < h * 2 / 3; ++y)
        for (int x = 0; x < w; ++x) {
            // Scaling y by 1.6 squeezes the noise vertically, so the clouds come out wider than
            // they are high. The second layer adds smaller shapes to the broad ones.
            double n = 0.65 * smoothNoise(x, y * 1.6, 40, 13) + 0.35 * smoothNoise(x, y * 1.6, 14, 14);
            // Values from 0.42 to 0.62 keep the plain dark grey. Beyond that band the dither
            // thickens with distance: 0.32 gives a value of 0.6 for black, and 0.72 gives 0.4 for
            // light grey.
            if (n < 0.42) c.set(x, y, ditherOn(x, y, (0.42 - n) * 6) ? BLACK : DARK);
            else if (n > 0.62) c.set(x, y, ditherOn(x, y, (n - 0.62) * 4) ? LIGHT : DARK);
        }
    // lightning
    int lx = w * 2 / 3, ly = 0;
    // A fixed seed keeps the picture the same on each run. The rain below draws from the same
    // generator, so a change to the number of lightning segments also moves the drops.
    std::mt19937 rng(3);
    while (ly < h / 2) {
        // A segment wanders up to 10 pixels sideways but drops by 10 to 19 rows, so the loop is
        // sure to end.
        int nx = lx + static_cast<int>(rng() % 21) - 10, ny = ly + 10 + static_cast<int>(rng() % 10);
        thickLine(c, lx, ly, nx, ny, 2, WHITE);
        lx = nx, ly = ny;
    }
    // towering waves
    for (int x = 0; x < w; ++x) {
        // Two sines of different length make the crests uneven. At a height of 280 they range from
        // about row 131 to row 215; where they lie below the cloud area, the dark fill from the
        // start shows between.
        int top = static_cast<int>(h * 0.62 + 30 * std::sin(x * 0.035) + 12 * std::sin(x * 0.11));
        // Black thickens with depth: a value of 0.5 at 40 rows below the crest and full black from
        // 80 rows on.
        for (int y = top; y < h; ++y) c.set(x, y, ditherOn(x, y, (y - top) / 80.0) ? BLACK : DARK);
        for (int y = top; y < top + 3; ++y) c.set(x, y, WHITE);
        if (noise(x / 3, 1, 8) < 0.3) c.set(x, top - 1, WHITE);
    }
    // the ship heeling over a crest
    Canvas ship(140, 120);
    // The ship gets a canvas of its own so that it can be tilted as a whole.
    drawSailShip(ship, 70, 110, 90, true);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 140; ++x) {
            Grey g = pixelAt(ship, x, y);
            // Skipping the empty pixels leaves the storm visible around the rigging.
            if (g == CLEAR) continue;
            // rotate by about 15 degrees around the hull
            double a = -0.26, cx = 70, cy = 110;
            // Turns the pixel around (70, 110), the point the ship was drawn at. Rows grow
            // downwards, so the negative angle leans the masts to the left: a pixel 90 rows above
            // the pivot moves about 23 columns that way.
            int rx = static_cast<int>(cx + (x - cx) * std::cos(a) - (y - cy) * std::sin(a));
            int ry = static_cast<int>(cy + (x - cx) * std::sin(a) + (y - cy) * std::cos(a));
            // On the 300 by 280 canvas the pivot lands at column 130, row 183.
            c.set(w / 2 - 90 + rx, h * 62 / 100 - 100 + ry, g);
            // Rounding turned positions can leave single pixels unfilled, so a second copy one
            // column to the right closes most gaps.
            c.set(w / 2 - 89 + rx, h * 62 / 100 - 100 + ry, g);
        }
    // rain
    for (int i = 0; i < 300; ++i) {
        // The rain is drawn last and so falls in front of the ship and the waves.
        int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
        c.line(x, y, x - 2, y + 5, LIGHT);
    }
}

void survivorsPicture(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c);
    sky(c, h / 3, 0.5);
    sea(c, h / 3, 15);
    // beach
    for (int x = 0; x < w; ++x) {
        // The waterline swings 8 rows around 0.55 of the height, rows 58 to 74 at 120 high. The
        // sand then covers the sea from there down.
        int top = static_cast<int>(h * 0.55 + 8 * std::sin(x * 0.02));
        for (int y = top; y < h; ++y) c.set(x, y, ditherOn(x, y, 0.15) ? LIGHT : WHITE);
        c.set(x, top, BLACK);
    }
    // wreckage
    fillPolygon(c, {{30, 80}, {110, 72}, {100, 90}, {40, 92}}, DARK);
    c.line(30, 80, 110, 72, BLACK);
    thickLine(c, 70, 76, 96, 40, 2, BLACK);
    c.fillRect(250, 95, 40, 5, LIGHT), c.frameRect(250, 95, 40, 5, BLACK);
    fillEllipse(c, 310, 100, 8, 6, DARK);
    // the survivors: one standing and pointing, others sitting
    drawPerson(c, 170, 104, 40, BLACK, BLACK, true);
    c.line(176, 74, 200, 62, BLACK);
    // The others use the same drawPerson call; sizes of 24 to 30 against 40 are what make them
    // look seated.
    drawPerson(c, 140, 104, 26, DARK, BLACK, false);
    drawPerson(c, 210, 104, 30, BLACK, BLACK, false);
    drawPerson(c, 230, 104, 24, DARK, BLACK, false);
}

void boardingPicture(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c);
    // Without a ship of its own the scene brings its gulls, and the vessel being boarded is added
    // afterwards at size 90 instead of 70.
    harbourScene(c, false, false);
    drawSailShip(c, w * 3 / 4, h * 2 / 3 + 14, 90, false);
    // gangplank and people going aboard
    thickLine(c, w / 2 - 10, h * 2 / 3, w * 3 / 4 - 30, h * 2 / 3 - 16, 2, BLACK);
    // The first two people stand level with the pier; the third and fourth are raised by 6 and 12
    // rows to climb the gangplank, which rises 16 rows in all.
    for (int i = 0; i < 4; ++i) drawPerson(c, w / 2 - 40 + i * 22, h * 2 / 3 - (i > 1 ? (i - 1) * 6 : 0), 22, BLACK, BLACK, i == 0);
    // crates waiting
    for (int i = 0; i < 3; ++i) {
        // Crates 12 wide at steps of 14 leave two columns between neighbours.
        c.fillRect(10 + i * 14, h * 2 / 3 - 12, 12, 12, LIGHT);
        c.frameRect(10 + i * 14, h * 2 / 3 - 12, 12, 12, BLACK);
    }
}

void sailingOutPicture(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c);
    sky(c, h / 2, 0.4);
    drawCloud(c, w * 2 / 3, h / 5, 70, 18, WHITE, 21);
    // The shore follows the sea because it reaches down to the lower edge of the picture and has
    // to cover the water there.
    sea(c, h / 2, 22);
    // the shore with a lighthouse on the left
    fillPolygon(c, {{0, h / 2 - 20}, {50, h / 2 - 14}, {80, h / 2}, {70, h}, {0, h}}, LIGHT);
    c.line(0, h / 2 - 20, 50, h / 2 - 14, BLACK);
    c.line(50, h / 2 - 14, 80, h / 2, BLACK);
    // The tower's foot lies below the line of the shore, so it appears to stand on the land. The
    // black lamp room sits directly on its upper edge.
    c.fillRect(20, h / 2 - 52, 10, 34, WHITE);
    c.frameRect(20, h / 2 - 52, 10, 34, BLACK);
    c.fillRect(20, h / 2 - 40, 10, 6, DARK);
    c.fillRect(18, h / 2 - 58, 14, 6, BLACK);
    drawSailShip(c, w * 2 / 3, h * 3 / 4, 80, true);
    // wake
    for (int i = 0; i < 60; i += 3) c.set(w * 2 / 3 - 40 - i, h * 3 / 4 + 2 + i / 10, WHITE);
}

void chestPicture(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c);
    // x0 is the left side of the chest and y0 the line where lid and box meet; the other parts are
    // measured from these two.
    int x0 = w / 2 - 44, y0 = h / 2 - 4;
    // open lid
    fillPolygon(c, {{x0, y0}, {x0 + 88, y0}, {x0 + 80, y0 - 34}, {x0 + 8, y0 - 34}}, DARK);
    fillPolygon(c, {{x0 + 6, y0 - 4}, {x0 + 82, y0 - 4}, {x0 + 76, y0 - 30}, {x0 + 12, y0 - 30}}, BLACK);
    // coins heaped inside
    for (int i = 0; i < 40; ++i) {
        // The noise depends only on the coin's number, so the heap looks scattered but is the same
        // each time. The box is painted afterwards, and its front hides the lower coins, which
        // makes them seem to lie inside.
        int cx = x0 + 10 + static_cast<int>(noise(i, 1, 3) * 68), cy = y0 - 2 + static_cast<int>(noise(i, 2, 3) * 8);
        fillEllipse(c, cx, cy, 3, 2, WHITE);
        c.set(cx + 1, cy, LIGHT);
    }
    // box
    c.fillRect(x0, y0 + 4, 88, 40, LIGHT);
    c.frameRect(x0, y0 + 4, 88, 40, BLACK);
    for (int x = x0 + 10; x < x0 + 88; x += 26) c.fillRect(x, y0 + 4, 6, 40, DARK);
    // The lock plate follows the bands because it overlaps the middle one.
    c.fillRect(x0 + 38, y0 + 14, 12, 12, WHITE);
    c.frameRect(x0 + 38, y0 + 14, 12, 12, BLACK);
    c.fillRect(x0 + 43, y0 + 18, 2, 5, BLACK);
    c.fillRect(x0 - 4, y0 + 44, 96, 3, DARK); // ground shadow
    // sparkle
    for (auto [sx, sy] : {std::pair{x0 + 20, y0 - 44}, {x0 + 70, y0 - 40}})
        c.fillRect(sx - 2, sy, 5, 1, WHITE), c.fillRect(sx, sy - 2, 1, 5, WHITE);
}

// Both variants share the room and differ only in the figures added at the end. The room is
// painted from back to front: wall, shelf, barrels, counter, mugs.
void tavernInterior(Canvas& c, bool turnedAway) {
    int w = canvasWidth(c), h = canvasHeight(c);
    // wall of planks, a window, shelves with bottles
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.set(x, y, (x % 16 == 0) ? DARK : LIGHT);
    c.fillRect(20, 14, 34, 28, WHITE);
    c.frameRect(20, 14, 34, 28, BLACK);
    c.fillRect(36, 14, 2, 28, BLACK), c.fillRect(20, 27, 34, 2, BLACK);
    c.fillRect(w - 90, 20, 80, 3, BLACK);
    // At a width of 220 this makes eight bottles, from column 134 to 197. Their bodies end at row
    // 19, right above the shelf.
    for (int x = w - 86; x < w - 14; x += 9) {
        c.fillRect(x, 10, 5, 10, DARK);
        c.fillRect(x + 1, 7, 3, 3, DARK);
        c.set(x + 1, 12, WHITE);
    }
    // barrels
    for (int i = 0; i < 2; ++i) {
        // The barrels reach ten rows below the counter's upper edge; the counter is drawn later
        // and hides their lower ends.
        fillEllipse(c, w - 30 - i * 26, h - 40, 12, 16, BLACK);
        fillEllipse(c, w - 30 - i * 26, h - 40, 11, 15, DARK);
        c.fillRect(w - 41 - i * 26, h - 48, 23, 1, BLACK);
        c.fillRect(w - 41 - i * 26, h - 33, 23, 1, BLACK);
    }
    // counter or table
    c.fillRect(0, h - 34, w, 8, DARK);
    c.frameRect(0, h - 34, w, 8, BLACK);
    c.fillRect(0, h - 26, w, 26, BLACK);
    for (int x = 4; x < w; x += 22) c.fillRect(x, h - 24, 14, 22, DARK);
    // mugs
    for (int x : {70, 130, 150}) {
        // A mug is 10 rows high and starts at h - 44, so it stands exactly on the counter's edge
        // at h - 34.
        c.fillRect(x, h - 44, 8, 10, WHITE);
        c.frameRect(x, h - 44, 8, 10, BLACK);
        c.frameRect(x + 8, h - 42, 3, 5, BLACK);
    }
    if (turnedAway) {
        // patrons with their backs turned, one shaking his head
        drawPerson(c, 60, h - 34, 52, BLACK, BLACK, true);
        drawPerson(c, 100, h - 34, 48, BLACK, BLACK, false);
        drawPerson(c, 150, h - 34, 56, DARK, BLACK, false);
        c.line(140, h - 86, 146, h - 82, WHITE), c.line(160, h - 86, 154, h - 82, WHITE);
    } else {
        drawPerson(c, 110, h - 34, 60, DARK, BLACK, false); // the keeper
        // The apron has to follow the keeper, whose figure would otherwise cover it.
        c.fillRect(100, h - 68, 20, 14, WHITE);              // apron
        drawPerson(c, 40, h - 34, 46, BLACK, BLACK, true);
        drawPerson(c, 170, h - 34, 44, BLACK, BLACK, false);
    }
}

void mapPicture(Canvas& c, bool home) {
    int w = canvasWidth(c), h = canvasHeight(c);
    fillPolygon(c, {{6, 10}, {w - 10, 4}, {w - 4, h - 12}, {10, h - 6}}, BLACK);
    fillPolygon(c, {{8, 12}, {w - 12, 6}, {w - 6, h - 14}, {12, h - 8}}, WHITE);
    // coast lines of two islands
    for (int y = 14; y < h - 14; ++y)
        for (int x = 14; x < w - 14; ++x) {
            // A scaled distance of 1 is the coast of an ellipse. The noise, taken in blocks of 5
            // pixels, shifts that distance and breaks the outline into bays.
            double a = std::hypot((x - w * 0.28) / (w * 0.18), (y - h * 0.45) / (h * 0.3)) + 0.15 * noise(x / 5, y / 5, 2);
            double b = std::hypot((x - w * 0.75) / (w * 0.16), (y - h * 0.5) / (h * 0.28)) + 0.15 * noise(x / 5, y / 5, 3);
            // The ring between 0.93 and 1 becomes the black coastline, about three pixels wide at
            // the sides of the left island. Closer in, the land is light grey with dark specks.
            if (a < 1 || b < 1) c.set(x, y, (a < 0.93 || b < 0.93) ? (ditherOn(x, y, 0.25) ? DARK : LIGHT) : BLACK);
        }
    // the route
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        // The route runs from 0.36 to 0.68 of the width and arches up by a fifth of the height. At
        // 220 by 150 it leaves at row 75, peaks at row 45 and comes back to 75.
        int x = static_cast<int>(w * 0.36 + t * w * 0.32), y = static_cast<int>(h * 0.5 - std::sin(t * 3.14159) * h * 0.2);
        if (i % 3 == 0) c.fillRect(x, y, 2, 2, BLACK);
    }
    // the goal
    int gx = static_cast<int>(w * (home ? 0.3 : 0.7)), gy = static_cast<int>(h * 0.48);
    c.line(gx - 4, gy - 4, gx + 4, gy + 4, BLACK), c.line(gx - 4, gy + 4, gx + 4, gy - 4, BLACK);
    // The same cross one column further right thickens the strokes.
    c.line(gx - 3, gy - 4, gx + 5, gy + 4, BLACK), c.line(gx - 3, gy + 4, gx + 5, gy - 4, BLACK);
    if (home) { // a little house at the home harbour
        drawHouse(c, gx - 8, gy - 8, 14, 8, 6, WHITE, DARK);
    }
    // compass rose
    int cx = w - 34, cy = h - 34;
    // Two slim diamonds make the rose. The grey east-west one is drawn second and covers the
    // centre of the black one.
    fillPolygon(c, {{cx, cy - 12}, {cx + 3, cy}, {cx, cy + 12}, {cx - 3, cy}}, BLACK);
    fillPolygon(c, {{cx - 12, cy}, {cx, cy - 3}, {cx + 12, cy}, {cx, cy + 3}}, DARK);
    c.text(cx - 2, cy - 22, "N", BLACK);
}

void travelPicture(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c);
    sky(c, h / 3, 0.4);
    sea(c, h / 3, 31);
    drawSailShip(c, w / 2, h * 2 / 3, 76, true);
    // The wake's dots alternate between two rows and trail off to the left, from 45 to 102 columns
    // left of the ship's position.
    for (int i = 0; i < 20; ++i) c.set(w / 2 - 45 - i * 3, h * 2 / 3 + 2 + (i % 2), WHITE);
    gull(c, w / 4, h / 6), gull(c, w / 4 + 12, h / 6 + 5);
}

// --- the dialog screen's figures

// Rim light: the silhouette's edge toward the light side turns dark grey.
void rimLight(Canvas& c, int side) {
    int w = canvasWidth(c), h = canvasHeight(c);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixelAt(c, x, y) == BLACK && pixelAt(c, x + side, y) == CLEAR) {
                c.set(x, y, DARK);
                // Takes the neighbour on the inner side as well, making the rim two pixels wide
                // where the figure is thick enough.
                if (pixelAt(c, x - side, y) == BLACK) c.set(x - side, y, DARK);
            }
}

void explorerShape(Canvas& c) {
    // The figure is not centred: with cx at 50 the staff starts at column 12 and the rolled
    // blanket ends at 96, which fits the canvas of 110.
    int h = canvasHeight(c), cx = 50;
    // a wide-brimmed hat, head, coat to the knees, legs in boots
    fillEllipse(c, cx, 30, 12, 14, BLACK);
    fillEllipse(c, cx, 18, 26, 4, BLACK);
    fillPolygon(c, {{cx - 13, 17}, {cx - 10, 3}, {cx + 10, 3}, {cx + 13, 17}}, BLACK);
    fillPolygon(c, {{cx - 8, 42}, {cx + 8, 42}, {cx + 10, 50}, {cx - 10, 50}}, BLACK); // neck and collar
    fillPolygon(c, {{cx - 26, 54}, {cx - 10, 46}, {cx + 10, 46}, {cx + 26, 54}, {cx + 30, 124}, {cx - 30, 124}}, BLACK);
    // The legs end two rows inside the boots, so no gap opens between them at other heights.
    c.fillRect(cx - 16, 124, 12, h - 134, BLACK);
    c.fillRect(cx + 4, 124, 12, h - 134, BLACK);
    c.fillRect(cx - 19, h - 12, 16, 12, BLACK);
    c.fillRect(cx + 3, h - 12, 18, 12, BLACK);
    // the near arm holds a walking staff
    fillPolygon(c, {{cx - 26, 56}, {cx - 34, 96}, {cx - 28, 100}, {cx - 20, 62}}, BLACK);
    c.fillRect(cx - 38, 40, 3, h - 40, BLACK);
    fillEllipse(c, cx - 33, 98, 5, 4, BLACK);
    // a pack on the back with a rolled blanket
    fillPolygon(c, {{cx + 22, 56}, {cx + 42, 60}, {cx + 44, 110}, {cx + 26, 112}}, BLACK);
    fillEllipse(c, cx + 34, 54, 12, 5, BLACK);
    // The whole outline has to be finished in black before this call. Details in other greys
    // follow it, since they lie inside the figure and need no rim.
    rimLight(c, -1);
    // belt with a buckle
    c.fillRect(cx - 27, 92, 54, 2, DARK);
    c.fillRect(cx - 2, 91, 4, 4, DARK);
}

void merchantShape(Canvas& c) {
    int w = canvasWidth(c), h = canvasHeight(c), cx = w / 2;
    fillEllipse(c, cx, 34, 15, 17, BLACK);
    fillEllipse(c, cx, 18, 17, 7, BLACK); // cap
    c.fillRect(cx - 6, 8, 12, 4, BLACK);
    fillEllipse(c, cx, 108, 44, 52, BLACK); // round body
    c.fillRect(cx - 40, 108, 80, h - 120, BLACK);
    c.fillRect(cx - 30, h - 12, 24, 12, BLACK), c.fillRect(cx + 6, h - 12, 24, 12, BLACK);
    // arms folded over the belly
    fillEllipse(c, cx, 96, 36, 9, BLACK);
    // The light comes from the right here and from the left for the explorer, so the two figures
    // are lit from opposite sides.
    rimLight(c, 1);
    fillPolygon(c, {{cx - 22, 74}, {cx + 22, 74}, {cx + 28, h - 16}, {cx - 28, h - 16}}, DARK); // apron
    c.fillRect(cx - 24, 86, 48, 2, BLACK);
    c.line(cx - 34, 92, cx + 34, 100, DARK); // folded arms
    c.line(cx - 34, 100, cx + 34, 92, DARK);
    // The pocket and the purse lie on the apron and must come after it, the purse last.
    fillEllipse(c, cx - 10, 130, 8, 6, BLACK); // apron pocket with a purse
    fillEllipse(c, cx - 10, 128, 5, 4, LIGHT);
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(story_images) {
    using namespace contentgen;
    using namespace contentgen::pic;

    // ---- story pictures (the "gfx" group)
    struct Scene {
        // file is the output path and also decides whether the edges are dissolved; w and h give
        // the canvas size passed to draw.
        const char* file;
        int w, h;
        std::function<void(Canvas&)> draw;
    };
    const Scene scenes[] = {
        {"gfx/emptydocks.png", 220, 130, [](Canvas& c) { harbourScene(c, false, false); }},
        {"gfx/notravel.png", 220, 130, [](Canvas& c) { harbourScene(c, true, true); }},
        {"gfx/letter.png", 240, 200, letterPicture},
        {"gfx/boardingship.png", 220, 130, boardingPicture},
        {"gfx/shipdeck.png", 380, 280, shipDeckPicture},
        {"gfx/storm2.png", 300, 280, stormPicture},
        {"gfx/survivors.png", 360, 120, survivorsPicture},
        {"gfx/sailingout.png", 220, 130, sailingOutPicture},
        {"gfx/chest.png", 140, 100, chestPicture},
        {"gfx/need_rep_for_hiring.png", 220, 130, [](Canvas& c) { tavernInterior(c, true); }},
        {"gfx/returnsafely_map.png", 220, 150, [](Canvas& c) { mapPicture(c, true); }},
        {"gfx/travel.png", 220, 130, travelPicture},
        {"gfx/tavern.png", 220, 130, [](Canvas& c) { tavernInterior(c, false); }},
    };
    for (const Scene& s : scenes) {
        Canvas c(static_cast<unsigned>(s.w), static_cast<unsigned>(s.h));
        s.draw(c);
        // The map and the chest have outlines of their own on an empty background, and the
        // vignette would eat into them. The test looks through the whole path, so a new scene with
        // "map" or "chest" anywhere in it also keeps its hard edges.
        bool framed = std::string(s.file).find("map") != std::string::npos || std::string(s.file).find("chest") != std::string::npos;
        if (!framed) vignette(c);
        out.write(c, s.file, "gfx");
    }

    // ---- intro story
    {
        Canvas c(120, 84); // a sealed letter
        fillPolygon(c, {{4, 20}, {112, 8}, {116, 76}, {8, 82}}, BLACK);
        fillPolygon(c, {{6, 22}, {110, 10}, {114, 74}, {10, 80}}, WHITE);
        // Both folds of the flap run to (60, 52), where the seal drawn next hides their meeting
        // point.
        c.line(6, 22, 60, 52, LIGHT), c.line(110, 10, 60, 52, LIGHT);
        fillEllipse(c, 60, 52, 9, 8, BLACK);
        fillEllipse(c, 60, 52, 8, 7, DARK);
        c.set(58, 50, WHITE);
        out.write(c, "intro/letter.png", "intro");
    }
    {
        // The guide's portrait on the left, its name drawn by the game across the dark band
        // in the portrait's middle (a box 68 units wide and 42 high); the speech on the right
        // around a text box that starts 73 units in and is 184 wide, with a margin all round.
        Canvas c(264, 44);
        c.fillRect(0, 0, 65, 42, DARK);
        fillEllipse(c, 32, 11, 8, 9, BLACK);  // the hood
        fillEllipse(c, 32, 12, 5, 6, WHITE);  // the face
        c.set(30, 11, BLACK), c.set(34, 11, BLACK);
        c.line(31, 15, 33, 15, LIGHT);
        fillEllipse(c, 32, 44, 24, 14, BLACK); // the shoulders under the cloak
        c.line(32, 30, 32, 41, DARK);          // the cloak's seam
        // Covers the lower edge of the face, so it has to come after the figure.
        c.fillRect(1, 16, 63, 12, BLACK);      // the band the name stands on
        // The two frames come after the figure, so the shoulders cannot interrupt the border.
        c.frameRect(0, 0, 65, 42, BLACK);
        c.frameRect(1, 1, 63, 40, LIGHT);
        fillPolygon(c, {{69, 0}, {263, 0}, {263, 43}, {69, 43}}, BLACK);
        // Leaves one black pixel as a border on all four sides; the next line tints the lowest
        // inner row as a soft shadow.
        c.fillRect(70, 1, 193, 42, WHITE);
        c.fillRect(70, 42, 193, 1, LIGHT);
        fillPolygon(c, {{70, 15}, {64, 21}, {70, 27}}, BLACK);
        // The white triangle is drawn over the bubble's left border, which opens the tail into the
        // bubble while the black one beneath it remains as its outline.
        fillPolygon(c, {{71, 17}, {67, 21}, {71, 25}}, WHITE);
        out.write(c, "intro/speechbubble.png", "intro");
    }
    const std::tuple<const char*, int, int, uint32_t> clouds[] = {
        {"intro/clouds/1a.png", 120, 44, 51}, {"intro/clouds/2a.png", 90, 34, 52}, {"intro/clouds/3a.png", 160, 52, 53}};
    for (const auto& [file, w, h, seed] : clouds) {
        Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
        // Asking for a cloud 12 pixels smaller than the canvas leaves room around it for the
        // outline.
        drawCloud(c, w / 2, h * 2 / 3, w - 12, h - 12, WHITE, seed);
        // shade the underside
        for (int y = h / 2; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixelAt(c, x, y) == WHITE && ditherOn(x, y, (y - h / 2) / double(h) * 1.4)) c.set(x, y, LIGHT);
        // The shading above looks for WHITE pixels and reaches a dither value near 0.7 at the
        // lower edge. The outline follows it and is therefore left unshaded.
        outline(c, DARK);
        out.write(c, file, "intro");
    }
    for (int layer = 1; layer <= 2; ++layer) {
        int w = 800, h = layer == 1 ? 140 : 110;
        Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
        for (int x = 0; x < w; ++x) {
            // The layer number changes both the length and the start of the long wave, so the two
            // lower edges do not run parallel. The edge stays within about rows 62 to 134 of 140
            // for layer 1 and 47 to 107 of 110 for layer 2, so bottom is above zero for the
            // division below.
            int bottom = static_cast<int>(h * 0.7 + h * 0.2 * std::sin(x * 0.021 * layer + layer) + 8 * std::sin(x * 0.09));
            for (int y = 0; y < bottom; ++y) {
                double t = y / double(bottom);
                // The nearer the lower edge, the lighter the cloud: layer 1 goes from black to
                // mostly dark grey, layer 2 from dark to mostly light grey. Below the edge the
                // canvas is left untouched.
                Grey g = layer == 1 ? (ditherOn(x, y, t * 0.8) ? DARK : BLACK) : (ditherOn(x, y, t * 0.9) ? LIGHT : DARK);
                c.set(x, y, g);
            }
        }
        out.write(c, "intro/clouds/stormcloud_layer" + std::to_string(layer) + ".png", "intro");
    }
    {
        // Page indicator: a cover of dots that dissolves over the caption in seven frames,
        // plus an empty eighth frame shown once the animation has stopped.
        const int frames = 8, fw = 192, fh = 16;
        Canvas c(frames * fw, fh);
        // The frames lie side by side, 192 columns apart. The dither value falls from about 0.88
        // in the first to 0.02 in the seventh; the loop stops there and leaves the eighth empty.
        for (int f = 0; f < 7; ++f)
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x)
                    if (ditherOn(x, y, 1.0 - (f + 1) / 7.0 + 0.02)) c.set(f * fw + x, y, LIGHT);
        out.write(c, "intro/ditheranim.png", "intro");
    }

    // ---- dialog screen
    {
        Canvas p(110, 170);
        explorerShape(p);
        out.write(p, "dialogscreen/player_shape.png", "dialogscreen");
        Canvas m(120, 170);
        merchantShape(m);
        out.write(m, "dialogscreen/merchant_shape.png", "dialogscreen");
        Canvas t(260, 22);
        // The points at columns 10 and 250 pull both ends inwards, giving the band a notch on
        // either side. The dark shape drawn next is inset and leaves a black border.
        fillPolygon(t, {{0, 0}, {260, 0}, {250, 11}, {260, 22}, {0, 22}, {10, 11}}, BLACK);
        fillPolygon(t, {{4, 2}, {256, 2}, {247, 11}, {256, 20}, {4, 20}, {13, 11}}, DARK);
        t.fillRect(14, 4, 232, 1, LIGHT);
        out.write(t, "dialogscreen/title_bg.png", "dialogscreen");
        // The two topic icons are the same diamond and differ only in the filling, white for
        // unopened and dark for opened.
        Canvas u(9, 9), o(9, 9), a(9, 9);
        fillPolygon(u, {{4, 0}, {9, 4}, {4, 9}, {0, 4}}, BLACK);
        fillPolygon(u, {{4, 2}, {7, 4}, {4, 7}, {2, 4}}, WHITE);
        fillPolygon(o, {{4, 0}, {9, 4}, {4, 9}, {0, 4}}, BLACK);
        fillPolygon(o, {{4, 2}, {7, 4}, {4, 7}, {2, 4}}, DARK);
        // Three dots of two pixels with one column between them, the last one ending at the ninth
        // and final column.
        for (int x : {1, 4, 7}) a.fillRect(x, 3, 2, 2, BLACK);
        out.write(u, "dialogscreen/unopened_topic_icon.png", "dialogscreen");
        out.write(o, "dialogscreen/opened_topic_icon.png", "dialogscreen");
        out.write(a, "dialogscreen/other_actions_icon.png", "dialogscreen");
    }

    // ---- binoculars view
    {
        // The land's shadow on the water is drawn one pixel column at a time out of these.
        Canvas d(2, 200), dw(2, 200);
        // The two columns differ only in their grey: light for the usual view and dark for winter.
        checker(d, 0, 0, 2, 200, LIGHT);
        checker(dw, 0, 0, 2, 200, DARK);
        out.write(d, "binoculars_view/shadow_dither.png", "binoculars");
        out.write(dw, "binoculars_view/shadow_dither_winter.png", "binoculars");
        // Within this block the name hides the sky function. The gradient also runs the other way:
        // empty at the top, with the dither value reaching about 0.73 in the last row.
        Canvas sky(300, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 300; ++x)
                if (ditherOn(x, y, y / 48.0 * 0.75)) sky.set(x, y, LIGHT);
        out.write(sky, "binoculars_view/sky_gradient.png", "binoculars");
        Canvas trees(7, 12);
        drawPine(trees, 3, 11, 10, DARK);
        // The outline follows the tree because it is traced around what is already on the canvas.
        outline(trees, BLACK);
        out.write(trees, "binoculars_view/trees.png", "binoculars");
        Canvas glare(48, 40);
        for (int a = 0; a < 40; ++a) {
            // The angle runs from 200 to about 262 degrees. With rows growing downwards that is
            // the upper left part of a circle, where the outer arc goes from (14, 19) to (28, 9).
            double t = (200 + a * 1.6) * 3.14159 / 180.0;
            glare.set(24 + static_cast<int>(18 * std::cos(t)) + 6, 20 + static_cast<int>(16 * std::sin(t)) + 4, WHITE);
            // A second arc around the same centre, 4 pixels further in, makes the reflection a
            // double line.
            glare.set(24 + static_cast<int>(14 * std::cos(t)) + 6, 20 + static_cast<int>(12 * std::sin(t)) + 4, WHITE);
        }
        glare.fillRect(40, 4, 2, 2, WHITE);
        glare.fillRect(44, 10, 1, 1, WHITE);
        out.write(glare, "binoculars_view/binoculars_glare.png", "binoculars");
    }
}
