// The local map: the terrain atlas and its trail sheet, sea and ice, trees and the other
// scenery objects, the covers over unexplored ground, and the cave pieces.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "Generators.h"
#include "SceneryDraw.h"

namespace contentgen {
namespace {

using namespace scenery;

// ---------------------------------------------------------------------------------------------
// Shore and cliff pieces of the terrain atlas.
//
// Every piece is cut out of one imagined tile (coordinates 0..31, y down) whose land meets
// water (or lower ground) on some sides. The shore line lies on the tile border on the west,
// north and east sides; on the south side the land ends a little higher and shows its front
// face below. Corner pieces paint their grass too, so they cover the crossing of two edges.

enum Shape { EDGE_W, EDGE_N, EDGE_S, OUTER_NW, OUTER_SW, INNER_NW, INNER_SW };
constexpr int SOUTH_LINE = 27;

struct Probe {
    double d;   // distance into the land from the nearest border, negative outside
    bool south; // the nearest border is the south one
};

Probe probe(Shape shape, double x, double y) {
    const double R = 6.0;
    switch (shape) {
    case EDGE_W: return {x, false};
    case EDGE_N: return {y, false};
    case EDGE_S: return {SOUTH_LINE - y, true};
    case OUTER_NW:
        if (x < R && y < R) return {R - std::hypot(x - R, y - R), false};
        return {std::min(x, y), false};
    case OUTER_SW: {
        double cy = SOUTH_LINE - R;
        if (x < R && y > cy) {
            bool south = (y - cy) > (R - x);
            return {R - std::hypot(x - R, y - cy), south};
        }
        return x < SOUTH_LINE - y ? Probe{x, false} : Probe{SOUTH_LINE - y, true};
    }
    case INNER_NW:
        if (x >= 0 && y >= 0) return {std::hypot(x, y), false};
        return {x < 0 ? y : x, false};
    case INNER_SW:
        if (x >= 0 && y <= SOUTH_LINE) return {std::hypot(x, SOUTH_LINE - y), false};
        return {x, false};
    }
    return {99, false};
}

struct Style {
    bool cliff;
    bool winter;
};

const Grey GRASS_MARK = CLEAR; // "leave the grass below as it is"

// The colour of one pixel of a piece; water only inside the tile itself.
Grey shoreColour(const Style& st, Probe p, int x, int y, bool paintGrass) {
    Grey water = st.winter ? LIGHT : DARK;
    Grey sand = WHITE;
    bool inTile = x >= 0 && x < 32 && y >= 0 && y < 32;
    Grey grass = paintGrass ? ((noise(x, y, 11) < 0.05) ? DARK : LIGHT) : GRASS_MARK;
    double d = p.d;
    if (!st.cliff) {
        if (p.south) {
            if (d >= 4) return grass;
            if (d >= 3) return dither(x, y, 8) ? sand : (paintGrass ? LIGHT : LIGHT);
            if (d >= 0) return sand;
            if (d >= -1) return dither(x, y, 6) ? DARK : sand; // wet sand going down to the sea
            if (d >= -3) return dither(x, y, 10) ? DARK : (st.winter ? LIGHT : BLACK);
            if (d >= -4) return BLACK;
            return inTile ? water : CLEAR;
        }
        if (d >= 4) return grass;
        if (d >= 3) return dither(x, y, 8) ? sand : LIGHT;
        if (d >= 1) return sand;
        if (d >= 0) return BLACK;
        return inTile ? water : CLEAR;
    }
    // Cliffs toward lower ground.
    if (p.south) {
        if (d >= 3) return grass;
        if (d >= 2) return dither(x, y, 8) ? WHITE : LIGHT;
        if (d >= 1) return WHITE;
        if (d >= 0) return BLACK;
        if (d >= -9) { // the rock face
            int fy = static_cast<int>(-d);
            if ((x * 7 + fy / 3 * 5) % 9 == 0) return BLACK;
            if (fy >= 6) return dither(x, y, 9) ? DARK : WHITE;
            if (fy >= 4) return dither(x, y, 4) ? DARK : WHITE;
            return (x + fy) % 11 == 0 ? DARK : WHITE;
        }
        if (d >= -10) return BLACK;
        if (d >= -12) return dither(x, y, 8) ? DARK : CLEAR;
        return CLEAR;
    }
    if (d >= 3) return grass;
    if (d >= 2) return dither(x, y, 6) ? WHITE : LIGHT;
    if (d >= 1) return WHITE;
    if (d >= 0) return BLACK;
    if (d >= -1) return DARK;
    return CLEAR;
}

// Cuts the piece (ox, oy, w, h) of the imagined tile into the atlas at (ax, ay). Mirrored
// pieces serve the east side.
void shorePiece(Canvas& atlas, int ax, int ay, int w, int h, int ox, int oy, Shape shape, bool mirror,
                const Style& st, bool paintGrass) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int tx = ox + i, ty = oy + j;
            int sx = mirror ? 31 - tx : tx;
            Grey g = shoreColour(st, probe(shape, sx, ty), tx, ty, paintGrass);
            if (g != CLEAR) atlas.set(ax + i, ay + j, g);
        }
}

// Foam in the sea beside a shore (vertical strip, the line at column lineX).
void foamColumn(Canvas& atlas, int ax, int ay, int lineX) {
    for (int j = 2; j < 30; ++j)
        if ((j / 3) % 3 != 2) atlas.set(ax + lineX + ((j / 5) % 2), ay + j, WHITE);
}

void seaLevelPieces(Canvas& a, int W, bool winter) {
    Style st{false, winter};
    shorePiece(a, W + 64, W, 16, 32, 0, 0, EDGE_W, false, st, false);      // west edge
    shorePiece(a, W + 96, W, 17, 32, 15, 0, EDGE_W, true, st, false);      // east edge
    shorePiece(a, W + 32, W, 32, 16, 0, -2, EDGE_N, false, st, false);     // north edge
    shorePiece(a, W, W, 32, 16, 0, 26, EDGE_S, false, st, false);          // south edge
    shorePiece(a, W + 64, W + 64, 16, 16, 0, -2, OUTER_NW, false, st, true);
    shorePiece(a, W, W + 64, 17, 17, 15, -2, OUTER_NW, true, st, true);    // NE outer
    shorePiece(a, W + 96, W + 64, 16, 16, 0, -2, INNER_NW, false, st, true);
    shorePiece(a, W + 32, W + 64, 16, 16, 16, -2, INNER_NW, true, st, true); // NE inner
    shorePiece(a, W + 64, W + 32, 16, 16, 0, 26, OUTER_SW, false, st, true);
    shorePiece(a, W, W + 32, 16, 16, 16, 26, OUTER_SW, true, st, true);    // SE outer
    shorePiece(a, W + 96, W + 32, 16, 16, 0, 26, INNER_SW, false, st, true);
    shorePiece(a, W + 32, W + 32, 16, 16, 16, 26, INNER_SW, true, st, true); // SE inner
}

void cliffPieces(Canvas& a) {
    Style st{true, false};
    shorePiece(a, 64, 128, 16, 32, 0, 0, EDGE_W, false, st, false);
    shorePiece(a, 96, 128, 17, 32, 15, 0, EDGE_W, true, st, false);
    shorePiece(a, 32, 128, 32, 16, 0, -2, EDGE_N, false, st, false);
    shorePiece(a, 0, 128, 32, 16, 0, 26, EDGE_S, false, st, false);
    shorePiece(a, 64, 192, 16, 16, 0, -2, OUTER_NW, false, st, true);
    shorePiece(a, 0, 192, 18, 18, 14, -2, OUTER_NW, true, st, true);
    shorePiece(a, 96, 192, 16, 16, 0, -2, INNER_NW, false, st, true);
    shorePiece(a, 32, 192, 16, 16, 16, -2, INNER_NW, true, st, true);
    shorePiece(a, 64, 160, 17, 15, 0, 26, OUTER_SW, false, st, true);
    shorePiece(a, 0, 160, 17, 15, 15, 26, OUTER_SW, true, st, true);
    shorePiece(a, 96, 160, 16, 16, 0, 26, INNER_SW, false, st, true);
    shorePiece(a, 32, 160, 16, 16, 16, 26, INNER_SW, true, st, true);
}

void grassTuft(Canvas& c, int x, int y, Grey g) {
    c.set(x, y, g);
    c.set(x - 1, y - 1, g);
    c.set(x + 1, y - 1, g);
    c.set(x, y - 2, g);
}

void flower(Canvas& c, int x, int y) {
    c.set(x, y, WHITE);
    c.set(x - 1, y, WHITE);
    c.set(x + 1, y, WHITE);
    c.set(x, y - 1, WHITE);
    c.set(x, y + 1, DARK);
}

// A leafy herb plant (frame at (x, y), 32 x 32); picked leaves only stalks.
void herb(Canvas& a, int x, int y, bool spice, bool picked) {
    Canvas s(32, 32);
    if (picked) {
        for (int i = 0; i < 4; ++i) s.line(12 + i * 3, 24, 11 + i * 3 + (i % 2), 20 - (i % 2) * 2, DARK);
        s.fillRect(11, 24, 11, 2, DARK);
    } else if (!spice) {
        // healing herb: broad rosette of leaves with pale flowers
        for (int k = 0; k < 6; ++k) {
            double ang = k * 3.14159 / 3 + 0.3;
            int lx = 16 + static_cast<int>(std::cos(ang) * 6), ly = 19 + static_cast<int>(std::sin(ang) * 4);
            fillEllipse(s, lx, ly, 3, 2, LIGHT);
            s.line(16, 19, lx, ly, DARK);
        }
        fillEllipse(s, 16, 18, 2, 2, LIGHT);
        flower(s, 13, 13);
        flower(s, 19, 12);
        flower(s, 16, 10);
    } else {
        // spice plant: tall stems with seed heads
        for (int k = 0; k < 5; ++k) {
            int sx = 10 + k * 3;
            int top = 8 + (k % 2) * 4 + (k == 2 ? -2 : 0);
            s.line(16, 25, sx, top + 3, DARK);
            fillEllipse(s, sx, top + 1, 1, 2, WHITE);
            s.set(sx, top + 3, DARK);
        }
        fillEllipse(s, 13, 23, 3, 1, LIGHT);
        fillEllipse(s, 19, 23, 3, 1, LIGHT);
    }
    outline(s, BLACK);
    blit(a, s, x, y);
}

void caveOpening(Canvas& a, int x, int y, int r) {
    Canvas s(32, 32);
    fillEllipse(s, 16, 16, r + 1, r - 1, DARK);
    fillEllipse(s, 16, 17, r, r - 2, BLACK);
    for (int i = -r; i <= r; i += 3) s.set(16 + i, 16 - r + 1 + std::abs(i) / 3, WHITE);
    outline(s, BLACK);
    blit(a, s, x, y);
}

void iceHole(Canvas& a, int x, int y) {
    Canvas s(32, 32);
    fillEllipse(s, 16, 16, 11, 8, WHITE);
    fillEllipse(s, 16, 17, 9, 6, DARK);
    fillEllipse(s, 17, 18, 6, 3, BLACK);
    for (int i = 0; i < 6; ++i) s.set(8 + i * 3, 11 + (i % 2), WHITE);
    s.line(4, 9, 8, 12, DARK);
    s.line(25, 22, 29, 25, DARK);
    blit(a, s, x, y);
}

void ramp(Canvas& a, int x, int y, bool vertical) {
    // Steps cut into the cliff: light treads with dark risers.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            int along = vertical ? j : i, across = vertical ? i : j;
            if (across < 2 || across > 13) continue;
            Grey g = (along % 4 == 3) ? DARK : WHITE;
            if (across == 2 || across == 13) g = BLACK;
            a.set(x + i, y + j, g);
        }
}

void makeMergedTiles(Output& out) {
    Canvas a(256, 256);
    seaLevelPieces(a, 0, false);
    seaLevelPieces(a, 128, true);
    cliffPieces(a);

    // Land base: grass with a few blades.
    a.fillRect(0, 96, 32, 32, LIGHT);
    for (int i = 0; i < 4; ++i) grassTuft(a, 4 + static_cast<int>(noise(i, 0, 5) * 24), 100 + static_cast<int>(noise(i, 1, 5) * 24), DARK);
    // Ground detail: more tufts and a couple of flowers.
    for (int i = 0; i < 7; ++i) grassTuft(a, 34 + static_cast<int>(noise(i, 2, 6) * 26), 100 + static_cast<int>(noise(i, 3, 6) * 26), DARK);
    flower(a, 40, 106);
    flower(a, 55, 119);
    // Decoration 0x1: a patch of flowers; 0x2: scattered pebbles.
    for (int i = 0; i < 9; ++i) flower(a, 67 + static_cast<int>(noise(i, 4, 7) * 26), 99 + static_cast<int>(noise(i, 5, 7) * 26));
    for (int i = 0; i < 3; ++i) grassTuft(a, 70 + i * 9, 124, DARK);
    {
        Canvas s(32, 32);
        for (int i = 0; i < 7; ++i) {
            int px = 4 + static_cast<int>(noise(i, 6, 8) * 24), py = 4 + static_cast<int>(noise(i, 7, 8) * 24);
            int r = 1 + i % 2;
            fillEllipse(s, px, py, r + 1, r, WHITE);
            s.set(px + r, py + 1, DARK);
        }
        outline(s, BLACK);
        blit(a, s, 96, 96);
    }
    herb(a, 128, 0, false, false);
    herb(a, 160, 0, false, true);
    herb(a, 128, 32, true, false);
    herb(a, 160, 32, true, true);
    caveOpening(a, 192, 0, 12);
    caveOpening(a, 192, 32, 7);
    iceHole(a, 224, 0);
    // Shore strip: foam along a beach, curving up at both ends.
    for (int i = 0; i < 48; ++i) {
        int yy = 64 + 3 + (i < 6 ? (6 - i) / 2 : 0) + (i > 41 ? (i - 41) / 2 : 0);
        if ((i / 4) % 4 != 3) a.set(192 + i, yy, WHITE);
        if ((i / 5) % 3 == 1) a.set(192 + i, yy + 3, WHITE);
    }
    foamColumn(a, 208, 96, 9); // beside a west shore, in the sea
    foamColumn(a, 192, 96, 5); // beside an east shore
    ramp(a, 0, 224, true);     // south
    ramp(a, 32, 224, false);   // east
    ramp(a, 64, 224, false);   // west
    ramp(a, 96, 224, true);    // north
    out.write(a, "map/mergedtiles.png", "map");
}

// Trails: columns east, south, south-west, south-east; rows are the stages 1..5, from a fresh
// trodden path to faint steps and, last, footprints in snow.
void makePaths(Output& out) {
    Canvas c(128, 160);
    struct Seg { double x0, y0, x1, y1; };
    const Seg segs[4] = {{0, 16, 32, 16}, {16, 0, 16, 32}, {32, 0, 0, 32}, {0, 0, 32, 32}};
    for (int stage = 1; stage <= 5; ++stage)
        for (int col = 0; col < 4; ++col) {
            const Seg& s = segs[col];
            int ox = col * 32, oy = (stage - 1) * 32;
            double lx = s.x1 - s.x0, ly = s.y1 - s.y0, len2 = lx * lx + ly * ly;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    double t = ((x + 0.5 - s.x0) * lx + (y + 0.5 - s.y0) * ly) / len2;
                    t = std::clamp(t, 0.0, 1.0);
                    double dx = x + 0.5 - (s.x0 + t * lx), dy = y + 0.5 - (s.y0 + t * ly);
                    double dist = std::hypot(dx, dy);
                    double along = t * std::sqrt(len2);
                    if (stage == 5) {
                        // footprints, alternating sides of the line
                        int step = static_cast<int>(along / 5);
                        double side = (step % 2 ? 1.5 : -1.5);
                        double cx = 0.5 + step * 5 + 2;
                        double px = along - cx;
                        double py = (dx * -ly + dy * lx) / std::sqrt(len2) - side;
                        if (std::abs(px) < 1.6 && std::abs(py) < 1.0) c.set(ox + x, oy + y, DARK);
                        continue;
                    }
                    const double widths[5] = {3.2, 2.8, 2.4, 2.0, 0};
                    const int density[5] = {16, 11, 7, 4, 0};
                    double w = widths[stage - 1];
                    if (dist < w - 1.0) {
                        if (dither(x, y, density[stage - 1])) c.set(ox + x, oy + y, WHITE);
                    } else if (dist < w) {
                        if (dither(x + 1, y, density[stage - 1] / 2)) c.set(ox + x, oy + y, WHITE);
                    }
                }
        }
    out.write(c, "map/paths.png", "map");
}

// ---------------------------------------------------------------------------------------------
// Sea and ice.

void makeWaves(Output& out) {
    // A wave crest: a small arc. Shadow is darker than the sea, highlight lighter.
    auto wave = [](Canvas& c, int x, int y, int w, Grey g) {
        for (int i = 0; i < w; ++i) {
            double t = (i - w / 2.0) / (w / 2.0);
            int yy = y + static_cast<int>(std::round(t * t * 2.5));
            c.set(x + i, yy, g);
        }
    };
    Canvas shadow(32, 16), shadow2(32, 16), high(32, 16), high2(32, 16);
    wave(shadow, 3, 6, 14, BLACK);
    wave(shadow, 15, 10, 12, BLACK);
    wave(shadow2, 3, 6, 14, DARK);
    wave(shadow2, 15, 10, 12, DARK);
    wave(high, 4, 5, 12, WHITE);
    wave(high, 16, 9, 10, WHITE);
    high.set(9, 4, WHITE);
    wave(high2, 4, 5, 12, WHITE);
    wave(high2, 16, 9, 10, WHITE);
    out.write(shadow, "map/waves_shadow.png", "map");
    out.write(shadow2, "map/waves_shadow_2.png", "map");
    out.write(high, "map/waves_highlight.png", "map");
    out.write(high2, "map/waves_highlight_2.png", "map");
}

void crack(Canvas& c, int x, int y, int len, int seed) {
    double ang = noise(seed, 0, 3) * 6.28;
    double fx = x, fy = y;
    for (int i = 0; i < len; ++i) {
        ang += (noise(seed, i, 4) - 0.5) * 0.9;
        fx += std::cos(ang);
        fy += std::sin(ang) * 0.6;
        c.set(static_cast<int>(fx), static_cast<int>(fy), DARK);
        if (i % 4 == 0) c.set(static_cast<int>(fx), static_cast<int>(fy) - 1, WHITE);
    }
}

void makeIce(Output& out) {
    // Winter sea: the ice sheet is the palette's light colour; these add cracks and snow drifts.
    Canvas i1(48, 48), i2(32, 32), i3(32, 32);
    crack(i1, 24, 24, 30, 1);
    crack(i1, 24, 24, 22, 2);
    crack(i1, 10, 12, 12, 3);
    for (int x = 30; x < 44; ++x) if (dither(x, 40, 8)) i1.set(x, 40 + (x % 3 == 0), WHITE);
    crack(i2, 16, 16, 18, 5);
    for (int x = 4; x < 14; ++x) if (dither(x, 8, 10)) i2.set(x, 8, WHITE);
    for (int x = 6; x < 22; ++x) if (dither(x, 26, 6)) i3.set(x, 26, WHITE);
    i3.set(20, 10, DARK);
    i3.set(21, 10, DARK);
    i3.set(22, 11, DARK);
    out.write(i1, "map/ice1.png", "map");
    out.write(i2, "map/ice2.png", "map");
    out.write(i3, "map/ice3.png", "map");
}

void makeCovers(Output& out) {
    // Unexplored ground: black, with a dithered fringe so that neighbouring covers blend.
    Canvas u(36, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            bool core = x >= 2 && x < 34 && y >= 2 && y < 34;
            if (core || dither(x, y, 8)) u.set(x, y, BLACK);
        }
    out.write(u, "map/unexplored-area.png", "map");
    // Out of sight: every other pixel darkened.
    Canvas d(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x + y) % 2 == 0) d.set(x, y, BLACK);
    out.write(d, "map/distant-area.png", "map");
}

// ---------------------------------------------------------------------------------------------
// Trees: three frames side by side (standing, felled, autumn and winter).

using TreeDrawer = std::function<void(Canvas&, int frameX, TreeLook)>;

void treeSheet(Output& out, const std::string& path, int fw, int fh, const TreeDrawer& draw) {
    Canvas c(static_cast<unsigned>(fw * 3), static_cast<unsigned>(fh));
    const TreeLook looks[3] = {TreeLook::Summer, TreeLook::Felled, TreeLook::Bare};
    for (int f = 0; f < 3; ++f) {
        Canvas frame(static_cast<unsigned>(fw), static_cast<unsigned>(fh));
        draw(frame, 0, looks[f]);
        blit(c, frame, f * fw, 0);
    }
    out.write(c, path, "map");
}

struct Placed { int dx, dy, size, kind; }; // kind 0 leaf, 1 fir, 2 pine

void grove(Canvas& c, int fw, int fh, const std::vector<Placed>& trees, TreeLook look, int seed) {
    int ground = fh - 5;
    if (look == TreeLook::Felled) {
        // the felled grove: a stump per tree, logs on the front ones
        for (size_t i = 0; i < trees.size(); ++i)
            stump(c, fw / 2 + trees[i].dx - 3, ground + trees[i].dy, seed + static_cast<int>(i), i + 1 == trees.size());
        return;
    }
    for (size_t i = 0; i < trees.size(); ++i) {
        const Placed& t = trees[i];
        int x = fw / 2 + t.dx, g = ground + t.dy;
        if (t.kind == 0) leafTree(c, x, g, t.size, seed + static_cast<int>(i) * 7, look);
        else conifer(c, x, g, t.size, t.size / 3 + 2, seed + static_cast<int>(i) * 7, look, t.kind == 2);
    }
}

void makeTrees(Output& out) {
    treeSheet(out, "map/tree-single.png", 32, 48, [](Canvas& c, int, TreeLook l) { grove(c, 32, 48, {{0, 0, 10, 0}}, l, 1); });
    treeSheet(out, "map/tree-multiple-1.png", 48, 52, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 52, {{-9, -4, 8, 0}, {9, -1, 9, 0}}, l, 2);
    });
    treeSheet(out, "map/tree-multiple-2.png", 48, 52, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 52, {{8, -5, 8, 0}, {-8, -2, 8, 0}, {2, 0, 7, 0}}, l, 3);
    });
    treeSheet(out, "map/tree_5.png", 56, 60, [](Canvas& c, int, TreeLook l) {
        grove(c, 56, 60, {{-13, -8, 7, 0}, {12, -9, 7, 0}, {0, -6, 8, 0}, {-9, 0, 8, 0}, {10, 0, 8, 0}}, l, 4);
    });
    treeSheet(out, "map/pinetrees1.png", 40, 56, [](Canvas& c, int, TreeLook l) {
        grove(c, 40, 56, {{-7, -3, 40, 2}, {7, 0, 36, 2}}, l, 5);
    });
    treeSheet(out, "map/pinetrees2.png", 48, 60, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 60, {{-10, -4, 42, 2}, {10, -3, 40, 2}, {0, 0, 38, 2}}, l, 6);
    });
    treeSheet(out, "map/pinetrees3.png", 56, 64, [](Canvas& c, int, TreeLook l) {
        grove(c, 56, 64, {{-14, -6, 44, 2}, {14, -5, 42, 2}, {0, -7, 46, 2}, {-6, 0, 40, 2}, {8, 0, 38, 2}}, l, 7);
    });
    treeSheet(out, "map/firtrees1.png", 40, 52, [](Canvas& c, int, TreeLook l) {
        grove(c, 40, 52, {{-7, -3, 36, 1}, {8, 0, 32, 1}}, l, 8);
    });
    treeSheet(out, "map/firtrees2.png", 48, 60, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 60, {{-11, -5, 40, 1}, {11, -4, 38, 1}, {0, 0, 40, 1}}, l, 9);
    });
    treeSheet(out, "map/firtrees3.png", 56, 64, [](Canvas& c, int, TreeLook l) {
        grove(c, 56, 64, {{-15, -6, 40, 1}, {15, -6, 40, 1}, {0, -8, 46, 1}, {-7, 0, 38, 1}, {8, 0, 36, 1}}, l, 10);
    });
    treeSheet(out, "map/mixedtrees1.png", 48, 56, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 56, {{-10, -5, 40, 1}, {10, -3, 8, 0}, {-2, 0, 8, 0}}, l, 11);
    });
    treeSheet(out, "map/mixedtrees2.png", 48, 56, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 56, {{9, -5, 42, 2}, {-8, 0, 9, 0}}, l, 12);
    });
    treeSheet(out, "map/mixedtrees3.png", 48, 56, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 56, {{-9, -4, 9, 0}, {9, 0, 36, 1}}, l, 13);
    });
    treeSheet(out, "map/mixedtrees4.png", 48, 56, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 56, {{-10, -3, 38, 2}, {10, -3, 36, 1}}, l, 14);
    });
    treeSheet(out, "map/mixedtrees5.png", 48, 56, [](Canvas& c, int, TreeLook l) {
        grove(c, 48, 56, {{8, -4, 8, 0}, {-9, -2, 34, 1}, {2, 0, 6, 0}}, l, 15);
    });
    treeSheet(out, "map/pinetree_1.png", 24, 48, [](Canvas& c, int, TreeLook l) { grove(c, 24, 48, {{0, 0, 40, 2}}, l, 16); });
}

// ---------------------------------------------------------------------------------------------
// Other scenery.

void bush(Canvas& c, int berries, int seed) {
    Canvas s(static_cast<unsigned>(width(c)), static_cast<unsigned>(height(c)));
    int w = width(c), h = height(c);
    shadedBall(s, w / 2 - 4, h - 7, 6, 5, LIGHT, DARK, WHITE);
    shadedBall(s, w / 2 + 4, h - 7, 6, 5, LIGHT, DARK, WHITE);
    shadedBall(s, w / 2, h - 10, 6, 5, LIGHT, DARK, WHITE);
    for (int i = 0; i < berries; ++i) {
        int bx = w / 2 - 7 + static_cast<int>(noise(i, seed, 1) * 14);
        int by = h - 13 + static_cast<int>(noise(i, seed, 2) * 8);
        s.set(bx, by, WHITE);
        s.set(bx + 1, by, BLACK);
    }
    outline(s, BLACK);
    blit(c, s, 0, 0);
}

void makeScenery(Output& out) {
    Canvas b1(24, 20), b2(24, 20);
    bush(b1, 9, 1);
    bush(b2, 4, 2);
    out.write(b1, "map/bush1.png", "map");
    out.write(b2, "map/bush2.png", "map");

    Canvas sg(26, 22);
    rock(sg, 12, 11, 9, 7, 3);
    rock(sg, 19, 15, 4, 3, 5);
    outline(sg, BLACK);
    grassTuft(sg, 4, 20, DARK);
    grassTuft(sg, 22, 20, DARK);
    out.write(sg, "map/stone-grass.png", "map");

    Canvas sw(30, 24);
    rock(sw, 14, 10, 9, 7, 7);
    outline(sw, BLACK);
    for (int i = 0; i < 30; ++i) {
        int yy = 19 + static_cast<int>(std::round(std::abs(i - 14.5) / 6.0));
        if (i % 5 != 4 && !opaque(sw, i, yy)) sw.set(i, yy, WHITE);
    }
    out.write(sw, "map/stone-water.png", "map");

    // Reeds and grasses at the water's edge.
    Canvas cp(32, 32);
    for (int k = 0; k < 9; ++k) {
        int x = 4 + k * 3, top = 10 + static_cast<int>(noise(k, 0, 9) * 10);
        cp.line(x, 28, x + (k % 3) - 1, top, k % 2 ? LIGHT : DARK);
        if (k % 3 == 0) { cp.set(x + (k % 3) - 1, top - 1, DARK); cp.set(x + (k % 3) - 1, top - 2, DARK); }
    }
    outline(cp, BLACK);
    out.write(cp, "map/coastline-plants.png", "map");

    // Guardian eye: a carved standing stone with an eye on its face.
    Canvas ge(22, 36);
    fillPolygon(ge, {{5, 34}, {4, 10}, {7, 3}, {14, 2}, {17, 9}, {17, 34}}, WHITE);
    for (int y = 3; y < 34; ++y) { ge.set(16, y, DARK); if (dither(15, y, 8)) ge.set(15, y, DARK); }
    fillEllipse(ge, 10, 14, 4, 2, BLACK);
    fillEllipse(ge, 10, 14, 3, 1, WHITE);
    ge.set(10, 14, BLACK);
    ge.set(11, 14, BLACK);
    ge.line(7, 20, 13, 20, DARK);
    ge.line(8, 24, 12, 26, DARK);
    ge.line(12, 24, 8, 26, DARK);
    outline(ge, BLACK);
    ge.fillRect(2, 34, 18, 1, BLACK);
    out.write(ge, "map/guardian_eye.png", "map");

    // A rope tied to a stake, in four views side by side: hanging down (x 0-5), up a short
    // step (x 5-8), across to the right (x 10-22) and across to the left (x 23-35).
    Canvas rp(36, 18);
    // Down: the stake at the top, the rope hanging straight below it.
    rp.fillRect(1, 0, 4, 3, DARK);
    for (int y = 3; y < 17; ++y) {
        rp.set(2, y, WHITE);
        rp.set(3, y, (y % 3 == 0) ? DARK : WHITE);
    }
    rp.fillRect(1, 16, 4, 2, BLACK);
    // Up: a short rope running up the face.
    for (int y = 1; y < 17; ++y) rp.set(7, y, (y % 3 == 0) ? DARK : WHITE);
    rp.set(6, 1, BLACK);
    rp.set(6, 16, BLACK);
    // Right (x 10-22) and its mirror, left (x 23-35): from the stake at the top on the near
    // side, down toward the lower tile on the far side.
    auto across = [&rp](bool left) {
        auto put = [&](int x, int y, Grey grey) { rp.set(left ? 35 - x : 10 + x, y, grey); };
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x) put(x, y, DARK);
        for (int x = 2; x < 12; ++x) {
            const int y = 3 + (x - 2) * 13 / 10;
            put(x, y, WHITE);
            put(x, y + 1, (x % 3 == 0) ? DARK : WHITE);
        }
        for (int x = 10; x < 13; ++x) put(x, 16, BLACK), put(x, 17, BLACK);
    };
    across(false);
    across(true);
    out.write(rp, "map/ropes.png", "map");
}

// ---------------------------------------------------------------------------------------------
// Caves (drawn under the cave palette: white is pale sand, light brown earth, dark deep brown).

void rockTexture(Canvas& c, int x0, int y0, int w, int h, int seed, Grey base, Grey shade) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double n = noise((x0 + x) / 3, (y0 + y) / 2, seed);
            Grey g = n < 0.3 ? shade : base;
            if (noise(x0 + x, y0 + y, seed + 1) < 0.05) g = WHITE;
            c.set(x0 + x, y0 + y, g);
        }
}

void makeCaves(Output& out) {
    Canvas floor(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double n = noise(x / 4, y / 4, 21);
            Grey g = LIGHT;
            if (n < 0.25 && dither(x, y, 5)) g = DARK;
            if (noise(x, y, 22) < 0.04) g = WHITE;
            floor.set(x, y, g);
        }
    floor.set(7, 9, DARK); floor.set(8, 9, DARK); floor.set(22, 20, DARK); floor.set(23, 21, DARK);
    out.write(floor, "map/caves/floor.png", "map");

    // North wall: the rock face above a floor tile, two variants side by side.
    Canvas top(64, 32);
    for (int f = 0; f < 2; ++f) {
        rockTexture(top, f * 32, 0, 32, 26, 30 + f, DARK, BLACK);
        for (int x = 0; x < 32; ++x) {
            int ridge = 4 + static_cast<int>(noise(x / 5, f, 31) * 6);
            top.set(f * 32 + x, ridge, LIGHT);
            if (x % 7 == f * 3) top.line(f * 32 + x, ridge + 1, f * 32 + x + 1, 24, BLACK);
            top.set(f * 32 + x, 26, BLACK);
            top.set(f * 32 + x, 27, BLACK);
            if (dither(x, 28, 8)) top.set(f * 32 + x, 28, BLACK);
            if (dither(x, 29, 3)) top.set(f * 32 + x, 29, BLACK);
        }
    }
    out.write(top, "map/caves/top.png", "map");

    // South wall: the lip of the rock seen from above, over the lower half of the tile.
    Canvas bottom(32, 16);
    for (int x = 0; x < 32; ++x) {
        int lip = 9 + static_cast<int>(noise(x / 4, 2, 32) * 3);
        bottom.set(x, lip - 1, WHITE);
        for (int y = lip; y < 16; ++y) bottom.set(x, y, y == lip ? LIGHT : (y < lip + 2 ? DARK : BLACK));
    }
    out.write(bottom, "map/caves/bottom.png", "map");

    // Side walls: a lip on the left (over the wall tile's edge) or on the right.
    Canvas left(24, 32), right(24, 32);
    for (int y = 0; y < 32; ++y) {
        int e = 14 + static_cast<int>(noise(2, y / 4, 33) * 3);
        for (int x = 0; x <= e; ++x) left.set(x, y, x == e ? LIGHT : (x == e - 1 ? DARK : BLACK));
        left.set(e + 1, y, BLACK);
        if (dither(e + 2, y, 6)) left.set(e + 2, y, BLACK);
        int r = 8 - static_cast<int>(noise(3, y / 4, 34) * 3);
        for (int x = r; x < 24; ++x) right.set(x, y, x == r ? LIGHT : (x == r + 1 ? DARK : BLACK));
        right.set(r - 1, y, BLACK);
    }
    out.write(left, "map/caves/left.png", "map");
    out.write(right, "map/caves/right.png", "map");

    // Corners: rounded rock over the meeting of two walls.
    auto corner = [](int w, int h, int cx, int cy, int r, bool faceBelow) {
        Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
        fillEllipse(c, cx, cy, r, r, BLACK);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double d = std::hypot(x - cx, y - cy);
                if (d > r - 1.5 && d <= r + 0.5) c.set(x, y, faceBelow && y > cy ? DARK : LIGHT);
            }
        return c;
    };
    out.write(corner(32, 32, 31, 0, 22, true), "map/caves/top_right_corner.png", "map");
    out.write(corner(32, 32, 0, 0, 22, true), "map/caves/top_left_corner.png", "map");
    out.write(corner(24, 24, 23, 23, 14, false), "map/caves/bottom_right_corner.png", "map");
    out.write(corner(24, 24, 0, 23, 14, false), "map/caves/bottom_left_corner.png", "map");

    // Lit ground around a light: a dithered disc, strongest in the middle.
    Canvas lc(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
            if (d < 1.0 && dither(x, y, static_cast<int>((1.0 - d) * 9))) lc.set(x, y, WHITE);
        }
    out.write(lc, "map/caves/lightcircle.png", "map");

    // Stalagmites, two frames of 32 x 32.
    Canvas st(64, 32);
    for (int f = 0; f < 2; ++f) {
        Canvas s(32, 32);
        auto spike = [&](int x, int base, int hgt, int hw) {
            fillPolygon(s, {{x - hw, base}, {x, base - hgt}, {x + hw, base}}, LIGHT);
            for (int y = base - hgt; y < base; ++y) {
                int half = hw * (y - (base - hgt)) / hgt;
                for (int i = 1; i <= half; ++i) if (i > half / 3) s.set(x + i, y, dither(x + i, y, 10) ? DARK : LIGHT);
                if (half > 1) s.set(x - half + 1, y, WHITE);
            }
        };
        if (f == 0) { spike(12, 26, 20, 5); spike(20, 28, 12, 4); }
        else { spike(18, 26, 22, 5); spike(10, 28, 10, 3); spike(24, 29, 7, 3); }
        outline(s, BLACK);
        blit(st, s, f * 32, 0);
    }
    out.write(st, "map/caves/staglamite.png", "map");

    // Light falling through an opening: a dithered beam, anchored at its foot.
    auto shaft = [](int w, int h) {
        Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
        for (int y = 0; y < h; ++y) {
            double t = y / double(h);
            double cx = w * 0.65 - t * w * 0.3, half = w * (0.2 + 0.18 * t);
            for (int x = 0; x < w; ++x) {
                double d = std::abs(x - cx) / half;
                if (d < 1.0 && dither(x, y, static_cast<int>((1.0 - d) * 7 + 2 * t))) c.set(x, y, WHITE);
            }
        }
        fillEllipse(c, w / 2, h - 5, w / 3, 3, WHITE);
        return c;
    };
    out.write(shaft(48, 96), "map/caves/lightshaft.png", "map");
    out.write(shaft(32, 64), "map/caves/lightshaftsmall.png", "map");

    // Puddles, two frames.
    Canvas pd(64, 32);
    fillEllipse(pd, 14, 18, 9, 5, BLACK);
    fillEllipse(pd, 14, 18, 8, 4, DARK);
    pd.line(10, 16, 14, 16, WHITE);
    fillEllipse(pd, 24, 10, 4, 2, BLACK);
    fillEllipse(pd, 24, 10, 3, 1, DARK);
    fillEllipse(pd, 48, 14, 7, 4, BLACK);
    fillEllipse(pd, 48, 14, 6, 3, DARK);
    fillEllipse(pd, 40, 24, 5, 3, BLACK);
    fillEllipse(pd, 40, 24, 4, 2, DARK);
    pd.line(45, 13, 48, 13, WHITE);
    out.write(pd, "map/caves/puddles.png", "map");

    // Gems in the rock.
    Canvas gm(32, 32);
    auto gem = [&](int x, int y) {
        fillPolygon(gm, {{x, y - 3}, {x + 3, y}, {x, y + 3}, {x - 3, y}}, WHITE);
        gm.set(x + 1, y + 1, DARK); gm.set(x + 2, y, DARK); gm.set(x, y + 2, DARK);
    };
    gem(10, 12); gem(20, 18); gem(14, 23);
    outline(gm, BLACK);
    gm.set(7, 7, WHITE); gm.set(25, 12, WHITE);
    out.write(gm, "map/caves/gems.png", "map");

    // A thin waterfall down the north wall.
    Canvas wf(16, 32);
    for (int y = 0; y < 28; ++y)
        for (int x = 4; x < 12; ++x) {
            Grey g = ((x + y / 2) % 3 == 0) ? WHITE : DARK;
            wf.set(x, y, g);
        }
    fillEllipse(wf, 8, 28, 7, 2, WHITE);
    outline(wf, BLACK);
    out.write(wf, "map/caves/waterfall.png", "map");

    // Mossy rock: with moss, then bare (two frames of 24 x 24).
    Canvas mr(48, 24);
    for (int f = 0; f < 2; ++f) {
        Canvas s(24, 24);
        rock(s, 12, 13, 9, 7, 40);
        if (f == 0)
            for (int y = 5; y < 14; ++y)
                for (int x = 3; x < 21; ++x)
                    if (opaque(s, x, y) && noise(x / 2, y / 2, 41) < 0.6 && y < 8 + noise(x, 0, 42) * 5) s.set(x, y, WHITE);
        outline(s, BLACK);
        blit(mr, s, f * 24, 0);
    }
    out.write(mr, "map/caves/mossrock.png", "map");

    // Glowing mushrooms: one, two and three in frames of 16 x 16.
    Canvas gl(48, 16);
    auto shroom = [&](Canvas& s, int x, int y, int r) {
        s.fillRect(x, y - 1, 2, 4, WHITE);
        fillEllipse(s, x + 1, y - 2, r, r - 1, WHITE);
        s.set(x + 1, y - 3, LIGHT);
        for (int i = -r; i <= r; ++i) s.set(x + 1 + i, y - 1, DARK);
    };
    for (int f = 0; f < 3; ++f) {
        Canvas s(16, 16);
        shroom(s, 6, 12, 3);
        if (f >= 1) shroom(s, 10, 9, 2);
        if (f >= 2) shroom(s, 2, 8, 2);
        outline(s, BLACK);
        for (int i = 0; i < 4; ++i) s.set(static_cast<int>(noise(f, i, 43) * 15), static_cast<int>(noise(i, f, 44) * 6), WHITE);
        blit(gl, s, f * 16, 0);
    }
    out.write(gl, "map/caves/glowmushroom.png", "map");
}

// ---------------------------------------------------------------------------------------------
// Source images of the world generator (read as data, not shown).

void makeWorldSources(Output& out) {
    // Lake stamps: a 32 x 32 blob each, water where the alpha is not zero.
    for (int i = 1; i <= 9; ++i) {
        Canvas s(32, 32);
        double rx = 5 + i % 4 * 2.5, ry = 4 + (i * 7) % 5 * 1.8;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                double a = std::atan2(y - 15.5, x - 15.5);
                double wob = 1.0 + 0.22 * std::sin(3 * a + i) + 0.12 * std::sin(5 * a + 2 * i);
                double nx = (x - 15.5) / (rx * wob), ny = (y - 15.5) / (ry * wob);
                if (nx * nx + ny * ny <= 1.0) s.set(x, y, BLACK);
            }
        if (i >= 7) { // larger lakes get a second lobe
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (std::hypot((x - 22.0) / 6.0, (y - 20.0) / 4.5) <= 1.0) s.set(x, y, BLACK);
        }
        out.write(s, "map/waterstamps/" + std::to_string(i) + ".png");
    }

    // Town map: pasted against the west edge at the bottom of the world. Red 0 is water, other
    // red is land, and the reds 255, 254, 253 (green and blue 0) mark towns 0, 1 and 2. Alpha
    // above 128 starts discovered. The islands lie in open water far from the map's west and
    // bottom borders, which are the world's edges: a ship sailing out of a town makes way for a
    // long while, whichever course the wind allows, before the edge turns her back.
    std::error_code ec;
    std::filesystem::create_directories(out.path("map/world"), ec);
    const int W = 224, H = 200;
    // Where the islands lie in the map.
    const int ox = 100, oy = 40;
    sf::Image town;
    town.create(W, H, sf::Color(0, 0, 0, 0));
    auto landAt = [ox, oy](int x, int y) {
        // two islands in a bay: a large one west, a smaller one east
        const int ix = x - ox, iy = y - oy;
        double a = std::hypot((ix - 28.0) / 24.0, (iy - 34.0) / 20.0) + 0.15 * noise(ix / 4, iy / 4, 61);
        double b = std::hypot((ix - 70.0) / 14.0, (iy - 30.0) / 12.0) + 0.15 * noise(ix / 4, iy / 4, 62);
        return a < 1.0 || b < 1.0;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double edge = std::min({x, y, W - 1 - x, H - 1 - y}) / 6.0;
            bool discovered = std::hypot((x - ox - 40.0) / 40.0, (y - oy - 34.0) / 26.0) < 1.0;
            sf::Uint8 alpha = discovered ? 255 : 120;
            if (edge < 1.0 && noise(x, y, 63) > edge) continue; // ragged border, world left as it is
            town.setPixel(x, y, landAt(x, y) ? sf::Color(128, 0, 0, alpha) : sf::Color(0, 0, 0, alpha));
        }
    // Towns on the coasts, one pixel each.
    const int towns[3][2] = {{ox + 44, oy + 44}, {ox + 14, oy + 24}, {ox + 62, oy + 36}};
    for (int i = 0; i < 3; ++i) {
        int x = towns[i][0], y = towns[i][1];
        // walk toward the sea until the next step leaves the land
        while (landAt(x, y + 1) && y < H - 2) ++y;
        town.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color(static_cast<sf::Uint8>(255 - i), 0, 0, 255));
    }
    if (!town.saveToFile(out.path("map/world/townsmap.png"))) out.failed("map/world/townsmap.png");

    // Start area of the scripted world: red 255 is water (a sheltered cove at the bottom). The
    // quick game's party enters 20 tiles above the bottom in the middle, pixel (32, 20): the cove
    // reaches past it, and a channel down the middle keeps it open to the sea below.
    sf::Image start;
    start.create(64, 40, sf::Color(0, 0, 0, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            double cove = std::hypot((x - 32.0) / 16.0, (y - 40.0) / 25.0) + 0.1 * noise(x / 3, y / 3, 64);
            bool channel = y >= 17 && x >= 30 && x <= 34;
            bool sea = cove < 1.0 || channel || y >= 36 || x < 3 || x > 60;
            if (sea) start.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color(255, 0, 0, 255));
        }
    if (!start.saveToFile(out.path("map/world/quickgame_startarea.png"))) out.failed("map/world/quickgame_startarea.png");
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(map_images) {
    using namespace contentgen;
    Canvas empty(1, 1);
    out.write(empty, "empty.png", "map");
    makeMergedTiles(out);
    makePaths(out);
    makeWaves(out);
    makeIce(out);
    makeCovers(out);
    makeTrees(out);
    makeScenery(out);
    makeCaves(out);
    makeWorldSources(out);
}
