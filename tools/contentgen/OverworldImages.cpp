// The sailing view (ship, towns, forests, clouds, the porthole frame and its dials), the world
// map's cells, lines and icons, and the twenty-four map glyphs.
#include <cmath>
#include <string>

#include "Generators.h"
#include "SceneryDraw.h"

namespace contentgen {
namespace {

using namespace scenery;
constexpr double PI = 3.14159265358979;

// ---------------------------------------------------------------------------------------------
// Sailing view.

// The little ship of the sailing map, 11 x 16, by frame: 0 east, 1 west, 2 south, 3 north,
// 4 north-east, 5 north-west, 6 south-east, 7 south-west. Its waterline sits at row 10-12.
void smallShip(Canvas& c, int ox, int frame) {
    // Each frame is drawn on a canvas of its own and copied into the strip afterwards, so
    // outline() sees one ship at a time and cannot join it to its neighbour.
    Canvas s(11, 16);
    bool mirror = frame == 1 || frame == 5 || frame == 7;
    // The three westward frames reuse the eastward drawings and are flipped when copied: frame 5
    // becomes f = 4 with mirror set. The other frames pass through unchanged. A number above 7
    // matches no case and leaves just the foam.
    int f = frame == 1 ? 0 : frame == 5 ? 4 : frame == 7 ? 6 : frame;
    switch (f) {
    case 0: // side
        fillPolygon(s, {{0, 9}, {10, 9}, {8, 12}, {2, 12}}, DARK);
        s.line(0, 9, 10, 9, WHITE);
        s.line(4, 1, 4, 9, BLACK);
        fillPolygon(s, {{1, 2}, {4, 2}, {4, 8}, {1, 7}}, WHITE);
        fillPolygon(s, {{5, 2}, {9, 7}, {5, 8}}, WHITE);
        break;
    case 2: // toward the viewer
        fillPolygon(s, {{2, 9}, {8, 9}, {6, 13}, {4, 13}}, DARK);
        s.line(5, 1, 5, 9, BLACK);
        s.fillRect(1, 2, 9, 6, WHITE);
        s.line(1, 2, 9, 2, BLACK);
        break;
    case 3: // away
        fillPolygon(s, {{2, 9}, {8, 9}, {8, 12}, {2, 12}}, DARK);
        s.set(4, 10, WHITE); s.set(6, 10, WHITE);
        s.line(5, 1, 5, 8, BLACK);
        s.fillRect(1, 2, 9, 6, WHITE);
        s.line(5, 3, 5, 7, DARK);
        break;
    case 4: // north-east
        fillPolygon(s, {{1, 11}, {3, 9}, {10, 8}, {8, 11}, {4, 12}}, DARK);
        s.line(5, 1, 5, 9, BLACK);
        fillPolygon(s, {{1, 3}, {5, 2}, {5, 8}, {2, 8}}, WHITE);
        fillPolygon(s, {{6, 2}, {9, 6}, {6, 7}}, WHITE);
        break;
    case 6: // south-east
        fillPolygon(s, {{0, 9}, {7, 9}, {10, 11}, {6, 13}, {2, 12}}, DARK);
        s.line(4, 1, 4, 9, BLACK);
        fillPolygon(s, {{1, 2}, {4, 2}, {4, 8}, {1, 8}}, WHITE);
        fillPolygon(s, {{5, 3}, {9, 8}, {5, 8}}, WHITE);
        break;
    }
    // The outline has to come before the foam, or the two foam pixels would be given a black rim
    // as well.
    outline(s, BLACK);
    // a little foam at the waterline
    s.set(0, 13, WHITE);
    // Columns 0 and 10 swap places when an 11-pixel frame is mirrored, so the foam sits alike in
    // all eight frames.
    s.set(10, 13, WHITE);
    blit(c, s, ox, 0, mirror);
}

// Builds a cloud from a row of overlapping discs. Their places and sizes depend on w, h and seed
// but not on shadow, so two calls that differ in shadow alone cover the same shape.
void cloudShape(Canvas& c, int w, int h, int seed, bool shadow) {
    int n = 4 + seed % 3;
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        // Centres are spread evenly and kept at least 6 pixels from either side. With w = 40 and
        // five discs, t runs from 0.1 to 0.9 and cx from 8 to 31.
        int cx = static_cast<int>(6 + t * (w - 12));
        int r = static_cast<int>(h / 3.0 + noise(i, seed, 1) * h / 5.0);
        // Smaller discs at both ends make the cloud taper.
        if (i == 0 || i == n - 1) r = r * 2 / 3;
        // Taking r off again puts the bottom of the disc near row h - 2 whatever its size, so the
        // discs share one base. The noise pushes some a little lower, and rows past the picture
        // are skipped below.
        int cy = h - 2 - r + static_cast<int>(noise(seed, i, 2) * 3);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x) {
                if (x * x + y * y > r * r) continue;
                int px = cx + x, py = cy + y;
                if (py >= h) continue;
                if (shadow) {
                    // The dither goes by canvas position and not by position in the disc, so
                    // overlapping discs agree on which pixels stay open.
                    if (dither(px, py, 8)) c.set(px, py, BLACK);
                } else {
                    // Positive toward the upper left, negative toward the lower right. Straight
                    // below the centre at the rim it is -0.9, which is shaded; straight above it
                    // is 0.9, which stays white.
                    double light = -(x * 0.4 + y * 0.9) / r;
                    Grey g = light < -0.45 ? (dither(px, py, 8) ? LIGHT : WHITE) : WHITE;
                    // The bottom two rows are grey whatever the shading chose, so this test must
                    // come after it.
                    if (py >= h - 2) g = LIGHT;
                    c.set(px, py, g);
                }
            }
    }
    // The shadow goes without an outline, which would ring its separate dots and fill the gaps
    // between them.
    if (!shadow) {
        Canvas copy = c;
        outline(copy, DARK);
        c = copy;
    }
}

// Colours the pixels whose distance from the centre is at least r0 and less than r1. A centre
// ending in .5 lies between two pixels, which is the true middle of a picture with an even width.
void ring(Canvas& c, double cx, double cy, double r0, double r1, Grey g) {
    for (int y = 0; y < height(c); ++y)
        for (int x = 0; x < width(c); ++x) {
            double d = std::hypot(x - cx, y - cy);
            if (d >= r0 && d < r1) c.set(x, y, g);
        }
}

// Canvas sizes, centres and frame widths are repeated as plain numbers in the drawing steps, so
// resizing a picture means changing its loops and coordinates too.
void makeSailing(Output& out) {
    Canvas cover(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) cover.set(x, y, dither(x, y, 2) ? LIGHT : WHITE);
    out.write(cover, "overworld/map_cover.png", "overworld");

    Canvas ship(88, 16);
    for (int f = 0; f < 8; ++f) smallShip(ship, f * 11, f);
    out.write(ship, "overworld/ship.png", "overworld");

    // The porthole the sea is seen through: dark outside a circle, a brass ring with rivets.
    Canvas bg(256, 256);
    // Going outwards, pixels nearer than 120 are left unset, 120 to 121 is black, 121 to 123 dark,
    // 123 to 124 black, and the rest up to the corners is solid black.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double d = std::hypot(x - 127.5, y - 127.5);
            if (d >= 124) bg.set(x, y, BLACK);
            else if (d >= 120) bg.set(x, y, d < 121 || d >= 123 ? BLACK : DARK);
        }
    // Angles run clockwise from the top: x uses the sine and y the negated cosine, because rows
    // grow downwards. Radius 121.5 lies in the dark band, so a = 0 gives row 6 and a = 90 gives
    // column 249.
    for (int a = 0; a < 360; a += 15) {
        int x = static_cast<int>(std::round(127.5 + std::sin(a * PI / 180) * 121.5));
        int y = static_cast<int>(std::round(127.5 - std::cos(a * PI / 180) * 121.5));
        bg.set(x, y, WHITE);
    }
    out.write(bg, "overworld/overworld_background.png", "overworld");

    // Compass marks round the porthole and the dial of the speed readout at the lower left.
    Canvas ov(256, 256);
    for (int a = 0; a < 360; a += 10) {
        double s = std::sin(a * PI / 180), co = -std::cos(a * PI / 180);
        // The test for 90 must come before the one for 30, since the quarter points are multiples
        // of both. The marks start at radius 119, just inside the ring, and grow toward the
        // centre.
        int len = a % 90 == 0 ? 6 : a % 30 == 0 ? 4 : 2;
        for (int r = 0; r < len; ++r) ov.set(static_cast<int>(std::round(127.5 + s * (119 - r))), static_cast<int>(std::round(127.5 + co * (119 - r))), WHITE);
    }
    ov.text(125, 10, "N", WHITE);
    ov.text(125, 239, "S", WHITE);
    ov.text(239, 125, "E", WHITE);
    ov.text(11, 125, "W", WHITE);
    // The dial is centred on the speed figure and its unit, which stand 96 units left of the
    // porthole's centre and 121 below the middle of the view (the picture's centre sits 24
    // below it), and is small enough to keep off the journal button in an 800 x 720 window.
    fillEllipse(ov, 32, 225, 12, 12, BLACK);
    // The centre follows from the offsets above: 128 - 96 = 32 across and 128 + 121 - 24 = 225
    // down. The ring is drawn after the disc so that it recolours the rim and leaves the inside
    // black.
    ring(ov, 32, 225, 11, 12.5, DARK);
    out.write(ov, "overworld/overworld_overlay.png", "overworld");

    // Heading arrow (origin (0, 114)) and the wind marks on the rim (origin (0, 126)).
    Canvas arrow(9, 10);
    fillPolygon(arrow, {{0, 9}, {4, 1}, {8, 9}, {4, 7}}, WHITE);
    outline(arrow, BLACK);
    out.write(arrow, "overworld/direction_arrow.png", "overworld");
    Canvas tail(9, 8);
    fillPolygon(tail, {{0, 1}, {4, 5}, {8, 1}, {8, 3}, {4, 7}, {0, 3}}, LIGHT);
    out.write(tail, "overworld/tailwind.png", "overworld");
    Canvas head(7, 7);
    head.line(0, 0, 6, 6, DARK);
    head.line(6, 0, 0, 6, DARK);
    // The second pair of diagonals is the first moved one pixel sideways, which makes the strokes
    // of the cross two pixels thick.
    head.line(1, 0, 6, 5, DARK);
    head.line(5, 0, 0, 5, DARK);
    out.write(head, "overworld/headwind.png", "overworld");
    Canvas land(9, 10);
    fillPolygon(land, {{0, 9}, {4, 0}, {8, 9}}, LIGHT);
    outline(land, BLACK);
    out.write(land, "overworld/land.png", "overworld");

    // Wind vane (origin (4, 9)): an arrow with a feathered tail.
    Canvas vane(9, 19);
    fillPolygon(vane, {{4, 0}, {8, 5}, {5, 5}, {5, 13}, {3, 13}, {3, 5}, {0, 5}}, WHITE);
    vane.line(1, 13, 4, 16, LIGHT);
    vane.line(7, 13, 4, 16, LIGHT);
    vane.line(1, 15, 4, 18, LIGHT);
    vane.line(7, 15, 4, 18, LIGHT);
    // Marks the origin, the point that stays in place when the vane is turned.
    vane.set(4, 9, BLACK);
    out.write(vane, "overworld/windindicator.png", "overworld");

    // Towns: two frames of 64 x 32 (origin (32, 16)): houses round a quay.
    Canvas town(128, 32);
    for (int f = 0; f < 2; ++f) {
        Canvas s(64, 32);
        fillEllipse(s, 32, 19, 22, 9, LIGHT);
        for (int k = 0; k < 5 + f; ++k) {
            // Houses step 7 pixels to the right, odd ones 2 more, and cycle through three depths.
            // The second frame has six houses instead of five and starts 3 pixels further left:
            // its last one, k = 5, stands at hx = 50, hy = 18.
            int hx = 16 + k * 7 + (k % 2) * 2 - f * 3, hy = 12 + (k % 3) * 3;
            s.fillRect(hx, hy + 3, 6, 4, WHITE);
            fillPolygon(s, {{hx - 1, hy + 3}, {hx + 3, hy}, {hx + 6, hy + 3}}, DARK);
            s.set(hx + 2, hy + 5, BLACK);
        }
        if (f == 0) { s.fillRect(27, 3, 3, 10, WHITE); fillPolygon(s, {{26, 3}, {28, 0}, {31, 3}}, DARK); } // tower
        else { s.fillRect(40, 4, 2, 9, DARK); fillPolygon(s, {{42, 4}, {46, 6}, {42, 8}}, WHITE); }         // flag
        s.fillRect(30, 27, 10, 2, WHITE); // quay
        // Outlining before the copy keeps the two frames apart on the sheet.
        outline(s, BLACK);
        blit(town, s, f * 64, 0);
    }
    out.write(town, "overworld/town1.png", "overworld");

    Canvas forest(10, 12), forest2(9, 10);
    conifer(forest, 3, 11, 10, 3, 1, TreeLook::Summer, false);
    conifer(forest, 7, 11, 8, 3, 2, TreeLook::Summer, false);
    leafTree(forest2, 4, 9, 3, 3, TreeLook::Summer);
    out.write(forest, "overworld/forest.png", "overworld");
    out.write(forest2, "overworld/forest2.png", "overworld");

    for (int i = 0; i < 5; ++i) {
        // Widths run 40, 48, 56, 64, 72 and heights 18, 22, 26, 18, 22.
        int w = 40 + i * 8, h = 18 + (i % 3) * 4;
        Canvas cl(static_cast<unsigned>(w), static_cast<unsigned>(h)), sh(static_cast<unsigned>(w), static_cast<unsigned>(h));
        // Cloud and shadow must be given the same size and seed, or the shadow would no longer fit
        // its cloud.
        cloudShape(cl, w, h, i + 1, false);
        cloudShape(sh, w, h, i + 1, true);
        out.write(cl, "overworld/clouds/" + std::to_string(i) + ".png", "overworld");
        out.write(sh, "overworld/clouds/" + std::to_string(i) + "_shadow.png", "overworld");
    }

    // A point of interest: a small marker stone with a glint.
    Canvas poi(9, 12);
    fillPolygon(poi, {{1, 11}, {2, 3}, {4, 1}, {6, 3}, {7, 11}}, WHITE);
    poi.set(4, 5, BLACK);
    poi.set(4, 6, BLACK);
    poi.set(4, 8, BLACK);
    outline(poi, BLACK);
    out.write(poi, "overworld/poi.png", "overworld");

    // The gauges' panel (centre anchor at the top middle): a frame open inside, since it is
    // laid over the date line, which stands in its upper part, below the vessel's name.
    Canvas bars(304, 44);
    bars.frameRect(3, 4, 298, 38, DARK);
    out.write(bars, "overworld/bars_bg.png", "overworld");

    // Large buttons: the chart (79 x 77) and the journal (75 x 50).
    Canvas mb(79, 77);
    fillPolygon(mb, {{8, 14}, {70, 8}, {72, 66}, {6, 70}}, WHITE);
    // Paints a patch of land on the sheet, an ellipse of radii 18 and 14 round (34, 40). Dividing
    // x and y by 3 gives blocks of 3 x 3 pixels the same noise, which makes the coast ragged in
    // steps. The opaque test keeps the patch on the paper.
    for (int y = 0; y < 77; ++y)
        for (int x = 0; x < 79; ++x)
            if (opaque(mb, x, y) && std::hypot((x - 34.0) / 18.0, (y - 40.0) / 14.0) + 0.2 * noise(x / 3, y / 3, 3) < 1.0) mb.set(x, y, LIGHT);
    mb.line(10, 52, 60, 24, DARK);
    // Breaks the dark route into dashes by whitening one pixel in four along the same slope, 28
    // rows over 50 columns: x = 30 gives row 52 - 11 = 41.
    for (int x = 10; x < 60; x += 4) mb.set(x, 52 - (x - 10) * 28 / 50, WHITE);
    mb.line(55, 56, 61, 62, BLACK);
    mb.line(61, 56, 55, 62, BLACK);
    fillEllipse(mb, 8, 14, 4, 6, DARK);
    fillEllipse(mb, 71, 64, 4, 6, DARK);
    outline(mb, BLACK);
    out.write(mb, "overworld/mapbutton_large.png", "overworld");

    Canvas jb(75, 50);
    fillPolygon(jb, {{8, 6}, {37, 10}, {66, 6}, {66, 44}, {37, 47}, {8, 44}}, WHITE);
    jb.line(37, 10, 37, 47, DARK);
    for (int k = 0; k < 6; ++k) {
        // The ruled lines drop by one pixel toward the spine at column 37, on both pages, to
        // follow the fold of the book.
        jb.line(13, 16 + k * 5, 32, 17 + k * 5, LIGHT);
        jb.line(42, 17 + k * 5, 61, 16 + k * 5, LIGHT);
    }
    jb.fillRect(56, 2, 4, 12, DARK); // ribbon
    outline(jb, BLACK);
    out.write(jb, "overworld/journalbutton_large.png", "overworld");
}

// ---------------------------------------------------------------------------------------------
// World map (drawn under its own paper palette; the sea is the bare paper).

Canvas landCell(int seed, bool coast, bool highland) {
    // Makes one 10 x 10 map cell. A coast cell is a ragged blob with a broken shore; any other
    // cell is filled to its edges, so that neighbours join without a gap.
    Canvas c(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The noise is added to the distance from the middle, so the cut at 5.2 wavers. A
            // pixel halfway along a side is about 4.53 away and is filled when its noise is below
            // roughly 0.37.
            double d = std::hypot(x - 4.5, y - 4.5) + noise(x, y, seed) * 1.8;
            if (!coast || d < 5.2) c.set(x, y, highland ? DARK : LIGHT);
        }
    // Draws the shore and then clears the black pixels whose noise is below 0.3. Up to here black
    // comes from the outline alone, so the contour dots must be added after this step or some
    // would be cleared too.
    if (coast) {
        outline(c, BLACK);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (greyAt(c, x, y) == BLACK && noise(x, y, seed + 1) < 0.3) c.set(x, y, CLEAR);
    }
    // The dots lie between 3 and 4 pixels from the middle, on alternate pixels.
    if (highland) // a contour line of dots
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (std::abs(std::hypot(x - 4.5, y - 4.5) - 3.5) < 0.5 && (x + y) % 2 == 0) c.set(x, y, BLACK);
    // Three dark specks keep plain land from looking flat; two of them may fall on the same pixel.
    if (!coast && !highland)
        for (int i = 0; i < 3; ++i) c.set(static_cast<int>(noise(i, seed, 3) * 10), static_cast<int>(noise(seed, i, 4) * 10), DARK);
    return c;
}

void makeWorldMap(Output& out) {
    Canvas lh(256, 1), lv(1, 256);
    // Dashes of two pixels on and two off. 256 is a multiple of 4, so the pattern carries on
    // unbroken when the strips are laid end to end.
    for (int i = 0; i < 256; ++i) {
        if (i % 4 < 2) lh.set(i, 0, DARK);
        if (i % 4 < 2) lv.set(0, i, DARK);
    }
    out.write(lh, "worldmap/line_h.png", "worldmap");
    out.write(lv, "worldmap/line_v.png", "worldmap");

    Canvas forest(10, 10);
    conifer(forest, 3, 9, 8, 3, 4, TreeLook::Bare, false);
    conifer(forest, 7, 9, 7, 3, 5, TreeLook::Bare, false);
    out.write(forest, "worldmap/forest.png", "worldmap");

    const char* edges[5] = {"edge1", "edge2", "edge3", "edge4", "edge5"};
    for (int i = 0; i < 5; ++i) {
        // The seed is what makes the five cells differ, and changing it redraws the shape. The
        // pictures ending in _light are full highland squares, not coast.
        out.write(landCell(10 + i, true, false), std::string("worldmap/") + edges[i] + ".png", "worldmap");
        out.write(landCell(20 + i, false, true), std::string("worldmap/") + edges[i] + "_light.png", "worldmap");
    }
    out.write(landCell(30, false, false), "worldmap/clear1.png", "worldmap");

    Canvas und(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) und.set(x, y, (x + y) % 3 == 0 ? BLACK : DARK);
    out.write(und, "worldmap/undiscovered.png", "worldmap");

    // Borders of the chart: a double rule.
    Canvas top(256, 8), bottom(256, 8), left(8, 256), right(8, 256);
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 8; ++j) {
            // Across the strip, j = 0 to 2 is black, 3 dark, 4 black and 6 a dashed line of four
            // on and four off; 5 and 7 stay clear. The four borders share this profile, turned or
            // flipped so that j = 0 is the outer edge.
            Grey g = j < 3 ? BLACK : j == 4 ? BLACK : j == 3 ? DARK : (i % 8 < 4 && j == 6 ? DARK : CLEAR);
            if (g == CLEAR) continue;
            top.set(i, j, g);
            bottom.set(i, 7 - j, g);
            left.set(j, i, g);
            right.set(7 - j, i, g);
        }
    out.write(top, "worldmap/topedge.png", "worldmap");
    out.write(bottom, "worldmap/bottomedge.png", "worldmap");
    out.write(left, "worldmap/leftmedge.png", "worldmap");
    out.write(right, "worldmap/rightedge.png", "worldmap");

    Canvas hm(9, 3), vm(3, 9);
    hm.fillRect(0, 1, 9, 1, BLACK); hm.fillRect(4, 0, 1, 3, BLACK);
    vm.fillRect(1, 0, 1, 9, BLACK); vm.fillRect(0, 4, 3, 1, BLACK);
    out.write(hm, "worldmap/hormarker.png", "worldmap");
    out.write(vm, "worldmap/vermarker.png", "worldmap");

    Canvas ws(15, 15);
    // An offset of 2 centres the 11-pixel ship in 15 columns. The canvas is one row shorter than
    // the frame, but this ship and its foam end at row 13.
    smallShip(ws, 2, 0);
    out.write(ws, "worldmap/ship.png", "worldmap");

    // Close button (16 x 18).
    Canvas cl(16, 18);
    cl.fillRect(1, 1, 14, 16, WHITE);
    cl.frameRect(0, 0, 16, 18, BLACK);
    cl.fillRect(1, 15, 14, 2, DARK);
    // Two diagonals, each two pixels wide, both reaching from column 4 to column 12.
    for (int i = 0; i < 8; ++i) {
        cl.set(4 + i, 4 + i, BLACK); cl.set(5 + i, 4 + i, BLACK);
        cl.set(11 - i, 4 + i, BLACK); cl.set(12 - i, 4 + i, BLACK);
    }
    out.write(cl, "worldmap/close.png", "worldmap");

    // Icons, 15 x 15 each: a town, a ship or member, a vessel.
    Canvas icons(45, 15);
    {
        // As with the town frames, each icon is outlined on its own canvas before it is copied to
        // its 15-pixel slot.
        Canvas t(15, 15);
        t.fillRect(2, 6, 11, 7, WHITE);
        fillPolygon(t, {{1, 6}, {7, 1}, {13, 6}}, DARK);
        t.fillRect(6, 9, 3, 4, BLACK);
        outline(t, BLACK);
        blit(icons, t, 0, 0);
        Canvas m(15, 15);
        fillEllipse(m, 7, 7, 5, 5, WHITE);
        fillEllipse(m, 7, 7, 2, 2, BLACK);
        outline(m, BLACK);
        blit(icons, m, 15, 0);
        Canvas v(15, 15);
        smallShip(v, 2, 0);
        blit(icons, v, 30, 0);
    }
    out.write(icons, "worldmap/town.png", "worldmap");

    Canvas hill(10, 10);
    fillPolygon(hill, {{0, 8}, {4, 2}, {8, 8}}, DARK);
    // Covers the right half of the dark triangle, so the hill seems lit from the left.
    fillPolygon(hill, {{4, 2}, {8, 8}, {5, 8}}, BLACK);
    hill.set(4, 2, WHITE);
    out.write(hill, "worldmap/land_detail.png", "worldmap");

    // Compass rose, 64 x 64.
    Canvas cp(64, 64);
    ring(cp, 31.5, 31.5, 20, 21.5, BLACK);
    // Even k are the long main points and odd k the short ones between. The long ones reach 27
    // pixels and cross the ring at 20, the short ones stop inside it at 16.
    for (int k = 0; k < 8; ++k) {
        double a = k * PI / 4;
        double len = k % 2 ? 16 : 27;
        double w = k % 2 ? 3 : 5;
        double tx = 31.5 + std::sin(a) * len, ty = 31.5 - std::cos(a) * len;
        // (px, py) is the sideways step at the foot of a point, toward its clockwise side. Each
        // point is two triangles split along its middle: for k = 0 the right half is black and the
        // left half light.
        double px = std::cos(a) * w, py = std::sin(a) * w;
        fillPolygon(cp, {{static_cast<int>(31.5 + px), static_cast<int>(31.5 + py)}, {static_cast<int>(tx), static_cast<int>(ty)},
                         {static_cast<int>(31.5), static_cast<int>(31.5)}}, BLACK);
        fillPolygon(cp, {{static_cast<int>(31.5 - px), static_cast<int>(31.5 - py)}, {static_cast<int>(tx), static_cast<int>(ty)},
                         {static_cast<int>(31.5), static_cast<int>(31.5)}}, k % 2 ? DARK : LIGHT);
    }
    cp.text(29, 0, "N", BLACK);
    out.write(cp, "worldmap/compass.png", "worldmap");
}

// ---------------------------------------------------------------------------------------------
// Glyphs: 24 runes of 32 x 32, each a stave with its own marks.

void thick(Canvas& c, int x0, int y0, int x1, int y1) {
    // The second line is the first moved one pixel right, so upright and slanting strokes become
    // two pixels wide, while a level one is just one pixel longer.
    c.line(x0, y0, x1, y1, BLACK);
    c.line(x0 + 1, y0, x1 + 1, y1, BLACK);
}

void makeGlyphs(Output& out) {
    for (int i = 0; i < 24; ++i) {
        Canvas g(32, 32);
        // Bits 0 to 7 pick the marks. Because 37 is odd, these eight bits differ for all 24
        // glyphs. For i = 0 the value is 11, that is 8 + 2 + 1: a single stave, both upper strokes
        // and the dot.
        int bits = i * 37 + 11;
        int kind = i % 4;
        // the stave or the frame
        if (kind == 0) thick(g, 15, 4, 15, 27);
        if (kind == 1) { thick(g, 9, 4, 9, 27); thick(g, 21, 4, 21, 27); }
        if (kind == 2) ring(g, 15.5, 15.5, 9, 11, BLACK);
        if (kind == 3) { thick(g, 6, 26, 15, 5); thick(g, 15, 5, 24, 26); }
        // marks chosen by the bits
        if (bits & 1) thick(g, 15, 8, 24, 14);
        if (bits & 2) thick(g, 15, 8, 6, 14);
        if (bits & 4) thick(g, 8, 20, 23, 20);
        if (bits & 8) { fillEllipse(g, 15, 15, 2, 2, BLACK); }
        if (bits & 16) thick(g, 15, 19, 24, 25);
        if (bits & 32) thick(g, 6, 25, 15, 19);
        // Left out for the round frame, whose top edge this small ring would run into.
        if ((bits & 64) && kind != 2) ring(g, 15.5, 6.5, 2, 3.5, BLACK);
        if (bits & 128) { g.fillRect(4, 28, 24, 2, BLACK); }
        // Sets the second twelve apart from the first, with a crossbar and a square at the upper
        // right.
        if (i >= 12) { thick(g, 11, 11, 20, 11); g.fillRect(25, 4, 3, 3, BLACK); }
        out.write(g, "glyphs/" + std::to_string(i + 1) + ".png", "glyphs");
    }
}

} // namespace
} // namespace contentgen

// out is not declared here; it comes from the macro. The three calls share nothing else, so they
// do not depend on their order.
CONTENT_GENERATOR(overworld_images) {
    using namespace contentgen;
    makeSailing(out);
    makeWorldMap(out);
    makeGlyphs(out);
}
