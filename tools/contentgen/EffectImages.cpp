// Small moving things drawn over the map: the ship's wake and flags, particles, rain and
// snow, the path target, the eagle, the work overlays of the members, the campfire, the
// swimmer's ripple and the cave spider.
#include <cmath>

#include "Generators.h"
#include "SceneryDraw.h"

namespace contentgen {
namespace {

using namespace scenery;

// Foam around a hull at the waterline: an oval ring of broken white lines, open in the middle
// where the hull sits. Anchored bottom centre like the hull.
Canvas wake(int w, int h, double slant) {
    Canvas c(static_cast<unsigned>(w), static_cast<unsigned>(h));
    double cx = (w - 1) / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - cx) / (w / 2.0), dy = (y - cy - slant * (x - cx)) / (h / 2.0);
            double d = std::hypot(dx, dy);
            if (d > 0.78 && d < 0.98 && noise(x / 2, y, 5) < 0.7) c.set(x, y, WHITE);
            else if (d >= 0.98 && d < 1.0 && dither(x, y, 6)) c.set(x, y, WHITE);
        }
    return c;
}

void makeShipEffects(Output& out) {
    out.write(wake(60, 12, 0.0), "objects/large_ship_wave.png", "effects");
    out.write(wake(34, 14, 0.0), "objects/large_ship_wave_top.png", "effects");
    out.write(wake(52, 16, -0.18), "objects/large_ship_wave_diagonal_up.png", "effects");
    out.write(wake(52, 16, 0.18), "objects/large_ship_wave_diagonal_down.png", "effects");

    // Ice pressed against a frozen-in hull.
    Canvas ice(60, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 60; ++x) {
            double d = std::hypot((x - 29.5) / 30.0, (y - 9.0) / 9.0);
            if (d < 1.0 && d > 0.55) ice.set(x, y, noise(x / 3, y / 2, 9) < 0.25 ? DARK : LIGHT);
        }
    for (int k = 0; k < 8; ++k) {
        int x = 4 + k * 7, y = 3 + (k * 5) % 12;
        ice.line(x, y, x + 3, y + 2, WHITE);
    }
    outline(ice, DARK);
    out.write(ice, "objects/ship_ice.png", "effects");

    // Flags: two frames of flag A, then two of flag B; 6 x 5 each, pole in the right column.
    Canvas f(24, 5);
    for (int fr = 0; fr < 4; ++fr) {
        int ox = fr * 6;
        for (int y = 0; y < 5; ++y) f.set(ox + 5, y, BLACK);
        for (int x = 0; x < 5; ++x) {
            int wave = ((x + fr) % 2);
            int top = wave, bottom = 3 + wave;
            for (int y = top; y <= bottom && y < 5; ++y) {
                Grey g = fr < 2 ? WHITE : DARK;
                if (fr < 2 && y == top + 1 && x < 4) g = DARK; // a stripe on flag A
                if (fr >= 2 && x == 2) g = WHITE;               // a cross bar on flag B
                f.set(ox + x, y, g);
            }
        }
    }
    out.write(f, "objects/flag_animset.png", "effects");
}

void makeParticles(Output& out) {
    Canvas white(2, 2), black(3, 3), blue(4, 2), rain(1, 6), snow(2, 1);
    white.fillRect(0, 0, 2, 2, WHITE);
    black.fillRect(0, 0, 3, 3, BLACK);
    black.set(0, 0, CLEAR);
    black.set(2, 2, CLEAR);
    blue.fillRect(0, 0, 4, 2, DARK);
    blue.set(0, 0, CLEAR);
    blue.set(3, 1, CLEAR);
    rain.fillRect(0, 0, 1, 4, WHITE);
    rain.fillRect(0, 4, 1, 2, DARK);
    snow.set(0, 0, LIGHT);
    snow.set(1, 0, WHITE);
    out.write(white, "particles/particlewhite.png", "effects");
    out.write(black, "particles/particleblack.png", "effects");
    out.write(blue, "particles/particleblue.png", "effects");
    out.write(rain, "particles/rain.png", "effects");
    out.write(snow, "particles/snowflake.png", "effects");
}

void makeMarkers(Output& out) {
    // Where a move ends: a ring with a cross.
    Canvas t(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            double d = std::hypot((x - 7.5) / 7.0, (y - 5.5) / 5.0);
            if (d > 0.65 && d <= 1.0) t.set(x, y, WHITE);
        }
    t.line(6, 4, 9, 7, WHITE);
    t.line(9, 4, 6, 7, WHITE);
    outline(t, BLACK);
    out.write(t, "objects/path_target.png", "effects");

    // A planned step: corner brackets round a tile.
    Canvas o(32, 32);
    for (int i = 0; i < 7; ++i) {
        o.set(1 + i, 1, WHITE); o.set(1, 1 + i, WHITE);
        o.set(30 - i, 1, WHITE); o.set(30, 1 + i, WHITE);
        o.set(1 + i, 30, WHITE); o.set(1, 30 - i, WHITE);
        o.set(30 - i, 30, WHITE); o.set(30, 30 - i, WHITE);
    }
    outline(o, BLACK);
    out.write(o, "map/path/outline.png", "effects");

    // The eagle from above, flying up the picture (its heading 0).
    Canvas e(28, 20);
    fillPolygon(e, {{1, 9}, {9, 6}, {13, 4}, {14, 4}, {18, 6}, {26, 9}, {22, 11}, {17, 10}, {15, 14}, {12, 14}, {10, 10}, {5, 11}}, DARK);
    fillPolygon(e, {{11, 13}, {16, 13}, {17, 18}, {10, 18}}, DARK); // tail
    fillEllipse(e, 13, 4, 1, 2, WHITE);                             // white head
    e.set(13, 1, LIGHT);
    for (int x = 3; x < 25; x += 3) e.set(x, 10 - (x > 13 ? (26 - x) / 8 : x / 8), BLACK); // feather tips
    e.line(10, 7, 17, 7, BLACK);
    e.fillRect(11, 16, 6, 2, WHITE);
    outline(e, BLACK);
    out.write(e, "map/eagle.png", "effects");
}

// Work overlays: 32 x 32, centred on the member's feet; the tool shows beside the body.
void arcMarks(Canvas& c, int x, int y) {
    c.set(x, y, WHITE); c.set(x + 1, y - 1, WHITE); c.set(x + 3, y - 1, WHITE);
    c.set(x + 4, y, WHITE);
}

void makeStates(Output& out) {
    {   // cutting: a raised axe and flying chips
        Canvas c(32, 32);
        c.line(19, 15, 25, 5, DARK);
        c.line(20, 15, 26, 5, DARK);
        fillPolygon(c, {{24, 3}, {29, 2}, {30, 8}, {26, 7}}, WHITE);
        outline(c, BLACK);
        arcMarks(c, 21, 1);
        c.set(28, 13, WHITE); c.set(30, 16, WHITE); c.set(27, 17, LIGHT);
        out.write(c, "characters/states/cutting.png", "effects");
    }
    {   // climbing: a rope going up the cliff with knots
        Canvas c(32, 32);
        for (int y = 0; y < 14; ++y) { c.set(21 + (y % 4 == 1), y, WHITE); if (y % 4 == 3) c.set(20, y, WHITE); }
        c.fillRect(19, 0, 5, 2, DARK);
        outline(c, BLACK);
        out.write(c, "characters/states/climbing.png", "effects");
    }
    {   // fishing: rod out to the right, line down to a bobber in rings
        Canvas c(32, 32);
        c.line(18, 14, 29, 4, DARK);
        outline(c, BLACK);
        c.line(29, 4, 30, 20, WHITE);
        fillEllipse(c, 30, 21, 1, 1, WHITE);
        c.set(30, 22, BLACK);
        c.line(27, 24, 31, 24, WHITE);
        c.set(26, 23, WHITE);
        out.write(c, "characters/states/fishing.png", "effects");
    }
    {   // digging: a spade in a heap of earth
        Canvas c(32, 32);
        fillEllipse(c, 25, 28, 5, 2, WHITE);
        c.line(24, 12, 23, 24, DARK);
        c.line(22, 12, 26, 12, DARK);
        fillPolygon(c, {{21, 23}, {26, 23}, {25, 28}, {22, 28}}, WHITE);
        outline(c, BLACK);
        c.set(28, 22, WHITE); c.set(30, 20, WHITE);
        out.write(c, "characters/states/digging.png", "effects");
    }
    {   // pickaxing: a raised pick with sparks
        Canvas c(32, 32);
        c.line(19, 16, 25, 5, DARK);
        fillPolygon(c, {{20, 4}, {25, 2}, {31, 5}, {26, 5}, {24, 7}}, WHITE);
        outline(c, BLACK);
        c.set(29, 11, WHITE); c.set(31, 9, WHITE); c.set(28, 14, WHITE); c.set(30, 13, WHITE);
        out.write(c, "characters/states/pickaxing.png", "effects");
    }
    {   // fisting: a fist with an impact star
        Canvas c(32, 32);
        fillEllipse(c, 23, 11, 3, 3, WHITE);
        c.line(21, 10, 25, 10, DARK);
        c.set(23, 12, DARK);
        outline(c, BLACK);
        for (int a = 0; a < 8; ++a) {
            double r = a % 2 ? 2 : 4;
            c.set(29 + static_cast<int>(std::round(std::cos(a * 0.785) * r)), 8 + static_cast<int>(std::round(std::sin(a * 0.785) * r)), WHITE);
        }
        out.write(c, "characters/states/fisting.png", "effects");
    }
}

void makeFireAndWater(Output& out) {
    // Campfire: five frames of 5 x 8; logs at the bottom, the flame flickering above.
    Canvas fire(25, 8);
    const char* const frames[5][8] = {
        {"..b..", ".bwb.", ".bwb.", "bwwb.", "bwwwb", ".bwb.", "dbdbd", "bdbdb"},
        {".b...", "bwb..", "bwwb.", "bwwb.", ".bwwb", ".bwb.", "dbdbd", "bdbdb"},
        {"...b.", "..bwb", ".bwwb", ".bwwb", "bwwb.", ".bwb.", "dbdbd", "bdbdb"},
        {".....", "..b..", ".bwb.", "bwwwb", "bwwwb", ".bwb.", "dbdbd", "bdbdb"},
        {"..b..", ".bw..", ".bwb.", ".bwwb", "bwwwb", ".bwb.", "dbdbd", "bdbdb"},
    };
    for (int f = 0; f < 5; ++f) fire.stamp(f * 5, 0, frames[f], 8);
    out.write(fire, "objects/camp/campfire.png", "effects");

    // Ripple round a swimmer: three frames of 16 x 16, the rings widening.
    Canvas rip(48, 16);
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                double d = std::hypot((x - 7.5) / 1.0, (y - 10.0) * 2.2);
                double r = 5.0 + f * 1.3;
                if (std::abs(d - r) < 0.7 && (y > 10 || x < 4 || x > 11)) rip.set(f * 16 + x, y, WHITE);
                if (f > 0 && std::abs(d - (r - 3.0)) < 0.5 && y > 10) rip.set(f * 16 + x, y, WHITE);
            }
    out.write(rip, "characters/swim_ripple_animation.png", "effects");

    // Cave spider: two frames of 16 x 16, legs moving.
    Canvas sp(32, 16);
    for (int f = 0; f < 2; ++f) {
        Canvas s(16, 16);
        for (int k = 0; k < 4; ++k) {
            int ly = 5 + k * 2;
            int reach = (k + f) % 2 ? 6 : 5;
            s.line(7, ly, 7 - reach, ly - 2 + k + ((k + f) % 2), BLACK);
            s.line(8, ly, 8 + reach, ly - 2 + k + ((k + f + 1) % 2), BLACK);
        }
        fillEllipse(s, 8, 10, 3, 3, DARK);
        fillEllipse(s, 8, 5, 2, 2, DARK);
        s.set(7, 4, WHITE);
        s.set(9, 4, WHITE);
        s.set(8, 10, BLACK);
        s.set(8, 11, WHITE);
        blit(sp, s, f * 16, 0);
    }
    out.write(sp, "map/caves/spider_anim.png", "effects");
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(effect_images) {
    using namespace contentgen;
    makeShipEffects(out);
    makeParticles(out);
    makeMarkers(out);
    makeStates(out);
    makeFireAndWater(out);
}
