// Things standing on the local map: the ship from five sides, the party members' sheets, the
// camp and its shelters, bears and wolves, villages, temples and the flag marker.
#include <cmath>
#include <map>
#include <string>

#include "Generators.h"
#include "SceneryDraw.h"

namespace contentgen {
namespace {

using namespace scenery;

// ---------------------------------------------------------------------------------------------
// Party members: eight 16 x 16 facings (down, up, right, left, up-right, up-left, down-right,
// down-left) and the swimming pose at x = 128.
//
// Template letters: b outline, h hair or hat, s skin, e eye, c clothes, a accent (belt, trim),
// p trousers, f feet, k pack or gear on the back.

const char* const FRONT[16] = {
    "................", "......bbbb......", ".....bhhhhb.....", "....bhhhhhhb....", "....bhsssshb....",
    "....bsessesb....", ".....bssssb.....", "...bccccccccb...", "..bcaccccccacb..", "..bcaccccccacb..",
    "..bsbaaaaaabsb..", "...bbppppppbb...", "....bppbbppb....", "....bppbbppb....", "....bffbbffb....",
    "....bbb..bbb....",
};
const char* const FRONT_DIAG[16] = {
    "................", "......bbbb......", ".....bhhhhb.....", "....bhhhhhhb....", "....bhhssssb....",
    "....bhsessesb...", ".....bssssb.....", "...bccccccccb...", "..bcaccccccacb..", "..bcaccccccacb..",
    "..bsbaaaaaabsb..", "...bbppppppbb...", "....bppbbppb....", "....bppb.bppb...", "....bffb.bffb...",
    "....bbb..bbbb...",
};
const char* const BACK[16] = {
    "................", "......bbbb......", ".....bhhhhb.....", "....bhhhhhhb....", "....bhhhhhhb....",
    "....bhhhhhhb....", ".....bhhhhb.....", "...bcckkkkccb...", "..bcckkkkkkccb..", "..bcckkkkkkccb..",
    "..bsbakkkkabsb..", "...bbppppppbb...", "....bppbbppb....", "....bppbbppb....", "....bffbbffb....",
    "....bbb..bbb....",
};
const char* const SIDE[16] = {
    "................", ".....bbbb.......", "....bhhhhb......", "...bhhhhhhb.....", "...bhhhssssb....",
    "...bkhhsesb.....", "...bk.bsssb.....", "..bkkbcccccb....", "..bkkbccaccb....", "..bkkbccaccb....",
    "...bbaaasaab....", "....bppppb......", "....bpbbpb......", "...bpb..bpb.....", "...bfb..bffb....",
    "...bb....bbb....",
};
const char* const SWIM[16] = {
    "................", "................", "................", "................", "......bbbb......",
    ".....bhhhhb.....", "....bhhhhhhb....", "....bhsssshb....", "....bsessesb....", ".....bssssb.....",
    "...bbccccccbb...", "..bscccccccccb..", "..bbbbbbbbbbbb..", "................", "................",
    "................",
};

struct Outfit {
    Grey h, s, c, a, p, f, k;
    const char* extra; // a letter drawn over the head: 'x' feather, 'r' hat brim, 'm' helmet crest
};

void stampMember(Canvas& c, int ox, const char* const* rows, const Outfit& o, bool mirror, int shiftHead = 0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            char ch = rows[y][mirror ? 15 - x : x];
            Grey g = CLEAR;
            switch (ch) {
            case 'b': g = BLACK; break;
            case 'h': g = o.h; break;
            case 's': g = o.s; break;
            case 'e': g = BLACK; break;
            case 'c': g = o.c; break;
            case 'a': g = o.a; break;
            case 'p': g = o.p; break;
            case 'f': g = o.f; break;
            case 'k': g = o.k; break;
            default: break;
            }
            int dx = (y <= 6) ? shiftHead : 0;
            if (g != CLEAR) c.set(ox + x + dx, y, g);
        }
}

void headExtra(Canvas& c, int ox, const Outfit& o, int headCx, bool side, bool mirror) {
    std::string e = o.extra;
    if (e == "feather") {
        int x = ox + headCx + (side ? (mirror ? 2 : -2) : 2);
        c.set(x, 0, WHITE);
        c.set(x, 1, WHITE);
        c.set(x + (mirror ? 1 : -1), 0, BLACK);
    } else if (e == "brim") {
        for (int i = -6; i <= 5; ++i) c.set(ox + headCx + i, 3, i == -6 || i == 5 ? BLACK : o.h);
    } else if (e == "crest") {
        c.set(ox + headCx, 0, BLACK);
        c.set(ox + headCx - 1, 0, BLACK);
        c.set(ox + headCx, 1, WHITE);
        c.set(ox + headCx - 1, 1, WHITE);
    }
}

void memberSheet(Output& out, const std::string& path, const Outfit& o) {
    Canvas c(144, 16);
    stampMember(c, 0, FRONT, o, false);           // 0 down
    stampMember(c, 16, BACK, o, false);           // 1 up
    stampMember(c, 32, SIDE, o, false);           // 2 right
    stampMember(c, 48, SIDE, o, true);            // 3 left
    stampMember(c, 64, BACK, o, false, 1);        // 4 up-right
    stampMember(c, 80, BACK, o, false, -1);       // 5 up-left
    stampMember(c, 96, FRONT_DIAG, o, false);     // 6 down-right
    stampMember(c, 112, FRONT_DIAG, o, true);     // 7 down-left
    stampMember(c, 128, SWIM, o, false);          // swimming
    const int headCx[9] = {8, 8, 7, 8, 9, 7, 8, 8, 8};
    for (int f = 0; f < 8; ++f) headExtra(c, f * 16, o, headCx[f], f == 2 || f == 3, f == 3 || f == 7);
    // the swimmer's head sits four rows lower; put its hat or feather there too
    if (std::string(o.extra) == "feather") { c.set(138, 4, WHITE); c.set(138, 3, WHITE); }
    out.write(c, path, "objects");
}

void makeMembers(Output& out) {
    memberSheet(out, "characters/scout.png", {DARK, WHITE, LIGHT, DARK, DARK, BLACK, WHITE, "none"});
    memberSheet(out, "characters/soldier.png", {DARK, WHITE, WHITE, DARK, DARK, BLACK, DARK, "crest"});
    memberSheet(out, "characters/scholar.png", {WHITE, WHITE, DARK, WHITE, DARK, BLACK, WHITE, "none"});
    memberSheet(out, "characters/hunter.png", {LIGHT, WHITE, DARK, LIGHT, LIGHT, BLACK, LIGHT, "none"});
    memberSheet(out, "characters/craftsman.png", {DARK, WHITE, LIGHT, WHITE, DARK, BLACK, DARK, "none"});
    memberSheet(out, "characters/vuriri.png", {BLACK, WHITE, WHITE, DARK, LIGHT, BLACK, LIGHT, "feather"});

    // The dead member's marker: a wooden cross on a mound.
    Canvas g(16, 16);
    fillEllipse(g, 8, 13, 6, 2, LIGHT);
    g.fillRect(7, 2, 2, 11, WHITE);
    g.fillRect(4, 5, 8, 2, WHITE);
    g.set(8, 3, DARK); g.set(8, 7, DARK); g.set(11, 6, DARK);
    outline(g, BLACK);
    out.write(g, "characters/grave.png", "objects");
}

// ---------------------------------------------------------------------------------------------
// The ship. The hull is dark wood with a light rail; the sails are light cloth with dark folds.
// The masts stand where the flags are drawn (a flag's pole is its right column).

void sail(Canvas& c, int x0, int y0, int w, int h, bool bellyRight) {
    for (int y = 0; y < h; ++y) {
        int bulge = static_cast<int>(std::round(std::sin(3.14159 * y / (h - 1)) * 2));
        for (int x = 0; x < w + bulge; ++x) {
            int xx = bellyRight ? x0 + x : x0 + w - 1 - x;
            bool fold = (x == w / 2 && y % 3 != 0) || (x > w - 2 + bulge - 2 && dither(xx, y0 + y, 8));
            c.set(xx, y0 + y, fold ? DARK : WHITE);
        }
    }
}

void mast(Canvas& c, int x, int top, int bottom) {
    c.fillRect(x, top, 1, bottom - top, BLACK);
}

void hullPlanks(Canvas& c, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (greyAt(c, x, y) == DARK && !((y - y0) % 3 == 2 && (x + y) % 9 != 0)) c.set(x, y, BLACK);
}

void makeShips(Output& out) {
    // Sideways, bow to the right. Anchor: bottom centre (28, 44).
    {
        Canvas c(56, 44);
        int cx = 28, base = 44;
        int mA = cx - 5, mB = cx + 6;
        fillPolygon(c, {{4, 29}, {53, 27}, {49, 35}, {44, 41}, {12, 41}, {6, 35}}, DARK);
        hullPlanks(c, 4, 29, 50, 13);
        c.line(4, 29, 53, 27, WHITE);
        c.line(5, 30, 52, 28, WHITE);
        for (int x = 14; x < 44; x += 6) c.fillRect(x, 33, 2, 2, WHITE); // windows
        c.line(53, 27, 55, 24, BLACK);                                 // bowsprit
        sail(c, mA - 7, base - 36, 13, 18, true);
        sail(c, mB - 6, base - 33, 12, 16, true);
        fillPolygon(c, {{mB + 2, base - 33}, {54, base - 20}, {mB + 2, base - 18}}, WHITE); // jib
        c.line(mB + 2, base - 33, 54, base - 20, DARK);
        mast(c, mA, base - 40, 29);
        mast(c, mB, base - 37, 28);
        c.line(mA - 8, base - 36, mA + 6, base - 36, BLACK); // yards
        c.line(mB - 7, base - 33, mB + 6, base - 33, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship.png", "objects");
    }
    // Stern view, sailing away (up).
    {
        Canvas c(36, 44);
        int cx = 18, base = 44, m = cx - 1;
        fillPolygon(c, {{6, 27}, {30, 27}, {28, 37}, {23, 42}, {13, 42}, {8, 37}}, DARK);
        hullPlanks(c, 6, 27, 25, 16);
        c.line(6, 27, 30, 27, WHITE);
        c.fillRect(13, 30, 3, 3, WHITE);
        c.fillRect(20, 30, 3, 3, WHITE); // stern windows
        c.set(14, 31, BLACK); c.set(21, 31, BLACK);
        sail(c, 5, base - 35, 25, 17, true);
        for (int y = base - 35; y < base - 18; ++y) c.set(m, y, DARK);
        mast(c, m, base - 40, base - 35);
        c.line(4, base - 35, 31, base - 35, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship_up.png", "objects");
    }
    // Bow view, sailing toward the viewer (down).
    {
        Canvas c(36, 44);
        int cx = 18, base = 44, m = cx + 1;
        fillPolygon(c, {{8, 28}, {28, 28}, {26, 36}, {19, 43}, {17, 43}, {10, 36}}, DARK);
        hullPlanks(c, 8, 28, 21, 16);
        c.line(8, 28, 28, 28, WHITE);
        c.line(18, 29, 18, 42, BLACK); // stem
        sail(c, 6, base - 35, 24, 17, true);
        for (int y = base - 35; y < base - 18; y += 2) c.set(m, y, DARK);
        mast(c, m, base - 40, base - 35);
        c.line(5, base - 35, 31, base - 35, BLACK);
        c.line(18, base - 16, 18, 26, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship_down.png", "objects");
    }
    // Diagonals: up-right (away, turned) and down-right (toward, turned). Anchor bottom centre.
    {
        Canvas c(48, 44);
        int cx = 24, base = 44, mA = cx - 4, mB = cx + 5;
        fillPolygon(c, {{5, 33}, {14, 27}, {44, 22}, {40, 31}, {30, 40}, {12, 42}}, DARK);
        hullPlanks(c, 5, 22, 40, 21);
        c.line(5, 33, 14, 27, WHITE);
        c.line(14, 27, 44, 22, WHITE);
        c.fillRect(8, 35, 2, 2, WHITE); c.fillRect(12, 36, 2, 2, WHITE);
        sail(c, mA - 8, base - 37, 15, 17, true);
        sail(c, mB - 6, base - 36, 13, 15, true);
        mast(c, mA, base - 41, 30);
        mast(c, mB, base - 40, 26);
        c.line(mA - 9, base - 37, mA + 7, base - 37, BLACK);
        c.line(mB - 7, base - 36, mB + 7, base - 36, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship_diagonal_up.png", "objects");
    }
    {
        Canvas c(48, 44);
        int cx = 24, base = 44, mA = cx - 6, mB = cx + 3;
        fillPolygon(c, {{4, 26}, {34, 27}, {45, 31}, {38, 40}, {26, 43}, {8, 36}}, DARK);
        hullPlanks(c, 4, 26, 42, 18);
        c.line(4, 26, 34, 27, WHITE);
        c.line(34, 27, 45, 31, WHITE);
        c.line(45, 31, 47, 28, BLACK);
        sail(c, mA - 7, base - 35, 14, 16, true);
        sail(c, mB - 5, base - 30, 12, 14, true);
        mast(c, mA, base - 39, 27);
        mast(c, mB, base - 34, 28);
        c.line(mA - 8, base - 35, mA + 7, base - 35, BLACK);
        c.line(mB - 6, base - 30, mB + 6, base - 30, BLACK);
        outline(c, BLACK);
        out.write(c, "objects/large_ship_diagonal_down.png", "objects");
    }
}

// ---------------------------------------------------------------------------------------------
// Animals: one row of eight facings, and the dead animal at (0, frame height).

struct Beast {
    int fw, fh;
    Grey body, back, light;
};

// Side view facing right within a frame at (ox, oy).
void beastSide(Canvas& c, int ox, int oy, const Beast& b, bool bear, bool dead) {
    Canvas s(static_cast<unsigned>(b.fw), static_cast<unsigned>(b.fh));
    if (bear) {
        if (dead) {
            fillEllipse(s, 11, 16, 9, 4, b.body);
            fillEllipse(s, 20, 16, 3, 3, b.body);
            for (int i = 0; i < 2; ++i) s.fillRect(6 + i * 7, 10, 3, 3, b.body);
            s.line(19, 15, 21, 17, WHITE); s.line(21, 15, 19, 17, WHITE);
            for (int x = 4; x < 18; ++x) s.set(x, 19, b.back);
        } else {
            fillEllipse(s, 11, 13, 8, 5, b.body);
            fillEllipse(s, 9, 10, 6, 3, b.body);
            for (int x = 5; x < 17; ++x) if (dither(x, 9, 10)) s.set(x, 9, b.back);
            for (int x = 4; x < 18; ++x) { s.set(x, 9 + (x < 8 ? 1 : 0), b.back); if (dither(x, 10, 6)) s.set(x, 10 + (x < 8 ? 1 : 0), b.back); }
            fillEllipse(s, 18, 12, 5, 4, b.body);      // head
            s.fillRect(21, 12, 3, 3, b.light);          // snout
            s.set(23, 12, BLACK);
            s.fillRect(16, 7, 2, 2, b.body);            // ear
            s.set(16, 7, b.back);
            s.set(19, 11, WHITE);                       // eye
            s.fillRect(5, 17, 3, 5, b.body);
            s.fillRect(9, 17, 3, 4, b.back);
            s.fillRect(13, 17, 3, 5, b.body);
            s.fillRect(16, 16, 3, 5, b.back);
        }
    } else {
        if (dead) {
            fillEllipse(s, 11, 7, 7, 2, b.body);
            fillEllipse(s, 19, 7, 2, 2, b.body);
            s.line(3, 6, 0, 8, b.body);
            s.line(6, 4, 7, 3, b.body); s.line(12, 4, 13, 3, b.body);
            s.set(19, 6, BLACK);
        } else {
            fillEllipse(s, 11, 4, 7, 2, b.body);
            for (int x = 6; x < 16; ++x) s.set(x, 2, b.back);
            fillEllipse(s, 19, 3, 2, 2, b.body);
            s.fillRect(20, 3, 3, 1, b.body);
            s.set(22, 3, BLACK);
            s.set(18, 0, b.back); s.set(19, 0, b.back); // ears
            s.set(19, 2, BLACK);
            s.line(4, 3, 0, 5, b.back);                // tail
            s.fillRect(6, 6, 1, 3, b.body); s.fillRect(8, 6, 1, 3, b.back);
            s.fillRect(14, 6, 1, 3, b.body); s.fillRect(16, 6, 1, 3, b.back);
        }
    }
    outline(s, BLACK);
    blit(c, s, ox, oy);
}

// Seen from the front (toward) or from behind (away).
void beastEnd(Canvas& c, int ox, int oy, const Beast& b, bool bear, bool front) {
    Canvas s(static_cast<unsigned>(b.fw), static_cast<unsigned>(b.fh));
    int cx = b.fw / 2;
    if (bear) {
        fillEllipse(s, cx, 12, 7, 7, b.body);
        for (int x = cx - 5; x <= cx + 5; ++x) if (dither(x, 7, 10)) s.set(x, front ? 8 : 14, b.back);
        s.fillRect(cx - 6, 17, 3, 5, b.body);
        s.fillRect(cx + 3, 17, 3, 5, b.body);
        if (front) {
            fillEllipse(s, cx, 15, 4, 4, b.body);
            s.fillRect(cx - 1, 16, 3, 2, b.light);
            s.set(cx, 16, BLACK);
            s.set(cx - 2, 14, WHITE); s.set(cx + 2, 14, WHITE);
            s.set(cx - 4, 11, b.body); s.set(cx + 4, 11, b.body);
        } else {
            fillEllipse(s, cx, 5, 3, 3, b.body);
            s.set(cx - 3, 2, b.body); s.set(cx + 3, 2, b.body);
            s.set(cx, 19, b.back);
        }
    } else {
        fillEllipse(s, cx, 5, 3, 3, b.body);
        s.fillRect(cx - 3, 7, 1, 3, b.body);
        s.fillRect(cx + 3, 7, 1, 3, b.body);
        if (front) {
            fillEllipse(s, cx, 5, 2, 2, b.body);
            s.set(cx - 1, 4, BLACK); s.set(cx + 1, 4, BLACK);
            s.set(cx, 7, BLACK);
            s.set(cx - 2, 1, b.back); s.set(cx + 2, 1, b.back);
        } else {
            s.line(cx, 8, cx + 1, 9, b.back); // tail
            s.set(cx, 2, b.back);
        }
    }
    outline(s, BLACK);
    blit(c, s, ox, oy);
}

void animalSheet(Output& out, const std::string& path, const Beast& b, bool bear) {
    Canvas c(static_cast<unsigned>(b.fw * 8), static_cast<unsigned>(b.fh * 2));
    beastEnd(c, 0, 0, b, bear, true);    // 0 down
    beastEnd(c, b.fw, 0, b, bear, false); // 1 up
    Canvas right(static_cast<unsigned>(b.fw), static_cast<unsigned>(b.fh));
    beastSide(right, 0, 0, b, bear, false);
    blit(c, right, 2 * b.fw, 0);        // 2 right
    blit(c, right, 3 * b.fw, 0, true);  // 3 left
    blit(c, right, 4 * b.fw, 0);        // 4 up-right
    blit(c, right, 5 * b.fw, 0, true);  // 5 up-left
    blit(c, right, 6 * b.fw, 0);        // 6 down-right
    blit(c, right, 7 * b.fw, 0, true);  // 7 down-left
    beastSide(c, 0, b.fh, b, bear, true);
    out.write(c, path, "objects");
}

void makeAnimals(Output& out) {
    animalSheet(out, "animals/bear/bear.png", {24, 24, BLACK, DARK, WHITE}, true);
    animalSheet(out, "animals/wolf/wolf.png", {24, 10, WHITE, DARK, WHITE}, false);
}

// ---------------------------------------------------------------------------------------------
// Camp, shelters, villages and temples.

void thatchRoof(Canvas& c, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        int half = w / 2 * (y + 1) / h;
        for (int x = -half; x <= half; ++x) {
            Grey g = x > 0 ? (dither(x0 + w / 2 + x, y0 + y, 9) ? DARK : WHITE) : WHITE;
            if ((y + (x & 1)) % 3 == 0 && x < 0) g = LIGHT;
            c.set(x0 + w / 2 + x, y0 + y, g);
        }
    }
}

void hut(Canvas& c, int x, int y, int w, int wallH, int roofH) {
    c.fillRect(x + 2, y + roofH - 1, w - 4, wallH, WHITE);
    for (int j = 0; j < wallH; ++j) c.set(x + w - 3, y + roofH - 1 + j, DARK);
    c.fillRect(x + w / 2 - 2, y + roofH + wallH - 6, 4, 5, BLACK); // door
    thatchRoof(c, x, y, w, roofH);
}

void makeCamp(Output& out) {
    Canvas tent(20, 16);
    fillPolygon(tent, {{1, 15}, {10, 1}, {19, 15}}, WHITE);
    fillPolygon(tent, {{10, 1}, {19, 15}, {12, 15}}, DARK);
    fillPolygon(tent, {{7, 15}, {10, 7}, {12, 15}}, BLACK);
    outline(tent, BLACK);
    out.write(tent, "objects/camp/tent.png", "objects");

    Canvas base(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            double d = std::hypot((x - 19.5) / 19.0, (y - 14.5) / 14.0);
            if (d < 0.8 || (d < 1.0 && dither(x, y, static_cast<int>((1.0 - d) * 60)))) base.set(x, y, WHITE);
            if (d < 0.9 && noise(x, y, 70) < 0.05) base.set(x, y, LIGHT);
        }
    // the ring of stones round the fire (the fire burns at +4, +2 from the middle)
    for (int a = 0; a < 360; a += 40) {
        int sx = 26 + static_cast<int>(std::round(std::cos(a * 3.14159 / 180) * 5));
        int sy = 23 + static_cast<int>(std::round(std::sin(a * 3.14159 / 180) * 3));
        base.fillRect(sx, sy, 2, 1, DARK);
        base.set(sx, sy - 1, WHITE);
        base.set(sx + 1, sy + 1, BLACK);
    }
    base.fillRect(24, 22, 5, 2, BLACK); // ashes
    base.line(3, 20, 8, 22, DARK);      // a log to sit on
    base.line(3, 21, 8, 23, DARK);
    out.write(base, "objects/camp/base.png", "objects");

    Canvas shelter(24, 18);
    fillPolygon(shelter, {{2, 17}, {6, 3}, {22, 3}, {22, 17}}, WHITE);
    for (int y = 3; y < 17; ++y) for (int x = 6; x < 22; ++x) if (y % 3 == 0 && x > 4 + (17 - y) / 4) shelter.set(x, y, LIGHT);
    fillPolygon(shelter, {{8, 17}, {10, 9}, {20, 9}, {20, 17}}, BLACK);
    shelter.line(6, 3, 2, 17, DARK);
    outline(shelter, BLACK);
    out.write(shelter, "objects/shelter1.png", "objects");

    Canvas h2(28, 26);
    hut(h2, 1, 1, 26, 10, 14);
    outline(h2, BLACK);
    out.write(h2, "objects/hut2.png", "objects");

    Canvas h1(34, 30);
    hut(h1, 1, 1, 32, 12, 16);
    h1.fillRect(5, 19, 3, 3, BLACK); // window
    h1.fillRect(5, 19, 3, 1, DARK);
    h1.fillRect(16, 0, 2, 4, DARK);  // chimney
    outline(h1, BLACK);
    out.write(h1, "objects/hut1.png", "objects");

    // A flag on a pole.
    Canvas m(12, 24);
    m.fillRect(2, 1, 1, 23, DARK);
    fillPolygon(m, {{3, 1}, {11, 4}, {3, 8}}, WHITE);
    m.line(4, 4, 8, 4, DARK);
    outline(m, BLACK);
    out.write(m, "objects/marker.png", "objects");
}

void village(Output& out, const std::string& path, int seed) {
    Canvas c(72, 52);
    struct H { int x, y, w; };
    std::vector<H> huts = seed == 1 ? std::vector<H>{{4, 2, 22}, {40, 0, 26}, {22, 16, 26}, {2, 26, 20}, {46, 24, 22}}
                                    : std::vector<H>{{10, 0, 24}, {38, 6, 22}, {2, 22, 22}, {28, 24, 28}};
    // trodden ground
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 72; ++x) {
            double d = std::hypot((x - 35.5) / 34.0, (y - 30.0) / 22.0);
            if (d < 0.85 && dither(x, y, static_cast<int>((0.85 - d) * 40))) c.set(x, y, WHITE);
        }
    for (const H& h : huts) {
        Canvas s(72, 52);
        hut(s, h.x, h.y, h.w, 8, h.w / 2 + 2);
        outline(s, BLACK);
        blit(c, s, 0, 0);
    }
    // a fire pit and a fence
    fillEllipse(c, 36, 47, 2, 1, BLACK);
    c.set(36, 45, WHITE);
    for (int x = 2; x < 70; x += 3) if (x < 24 || x > 48) { c.set(x, 50, DARK); c.set(x, 49, DARK); }
    c.line(2, 49, 23, 49, DARK);
    c.line(49, 49, 69, 49, DARK);
    out.write(c, path, "objects");
}

void makeTemples(Output& out) {
    // Stone temple: a stepped pyramid with a dark doorway.
    {
        Canvas c(72, 72);
        for (int step = 0; step < 5; ++step) {
            int w = 64 - step * 11, h = 10;
            int x = 36 - w / 2, y = 70 - (step + 1) * h - step * 2;
            c.fillRect(x, y, w, h + 2, WHITE);
            for (int j = 0; j < h + 2; ++j) {
                for (int i = 0; i < w; ++i) {
                    if (i > w - 8 && dither(x + i, y + j, 9)) c.set(x + i, y + j, DARK);
                    if ((j % 5 == 4) || ((i + (j / 5) * 4) % 8 == 0)) c.set(x + i, y + j, LIGHT);
                }
            }
            c.fillRect(x, y, w, 1, WHITE);
        }
        c.fillRect(31, 52, 10, 18, BLACK);
        c.fillRect(32, 51, 8, 1, BLACK);
        for (int y = 52; y < 70; y += 3) c.fillRect(28, y, 2, 2, DARK);
        outline(c, BLACK);
        out.write(c, "temples/stonetemple.png", "objects");
    }
    // Owl temple: a stone block with a carved owl face over the door.
    {
        Canvas c(64, 72);
        fillPolygon(c, {{6, 71}, {6, 22}, {14, 10}, {50, 10}, {58, 22}, {58, 71}}, WHITE);
        for (int y = 10; y < 71; ++y)
            for (int x = 6; x < 59; ++x)
                if (opaque(c, x, y)) {
                    if (x > 50 && dither(x, y, 9)) c.set(x, y, DARK);
                    if (y % 8 == 7 || (x + (y / 8) * 5) % 11 == 0) c.set(x, y, LIGHT);
                }
        // ear tufts
        fillPolygon(c, {{14, 10}, {12, 1}, {22, 10}}, WHITE);
        fillPolygon(c, {{42, 10}, {52, 1}, {50, 10}}, WHITE);
        // eyes
        fillEllipse(c, 22, 26, 7, 7, BLACK);
        fillEllipse(c, 42, 26, 7, 7, BLACK);
        fillEllipse(c, 22, 26, 5, 5, WHITE);
        fillEllipse(c, 42, 26, 5, 5, WHITE);
        fillEllipse(c, 22, 26, 2, 2, BLACK);
        fillEllipse(c, 42, 26, 2, 2, BLACK);
        fillPolygon(c, {{29, 33}, {35, 33}, {32, 40}}, DARK); // beak
        c.fillRect(25, 50, 14, 21, BLACK);                   // door
        fillEllipse(c, 32, 50, 7, 4, BLACK);
        outline(c, BLACK);
        out.write(c, "temples/owltemple.png", "objects");
    }
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(object_images) {
    using namespace contentgen;
    makeShips(out);
    makeMembers(out);
    makeAnimals(out);
    makeCamp(out);
    village(out, "objects/village1.png", 1);
    village(out, "objects/village2.png", 2);
    makeTemples(out);
}
