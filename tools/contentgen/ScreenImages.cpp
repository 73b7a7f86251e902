// The campsite and ship-deck screens (600 x 350 views) and the battle background.
#include <cmath>
#include <random>

#include "Generators.h"
#include "PictureDraw.h"

namespace contentgen {
namespace {

using namespace pic;

const int kViewW = 600, kViewH = 350;

enum class Weather { Clear, Foggy, Winter, Cave };

// Rolling hills: the height of a ridge at x.
int ridge(int x, double base, double amp, double freq, uint32_t seed) {
    return static_cast<int>(base + amp * std::sin(x * freq + seed) + amp * 0.5 * std::sin(x * freq * 2.7 + seed * 3));
}

void campsite(Canvas& c, Weather w) {
    if (w == Weather::Cave) {
        // Rock all around, a lit hollow in the middle.
        c.fillRect(0, 0, kViewW, kViewH, BLACK);
        for (int y = 0; y < kViewH; ++y)
            for (int x = 0; x < kViewW; ++x) {
                double dx = (x - 330) / 330.0, dy = (y - 230) / 190.0;
                double d = dx * dx + dy * dy + 0.15 * (noise(x / 12, y / 12, 4) - 0.5);
                if (d < 0.55) c.set(x, y, ditherOn(x, y, d / 0.55 * 0.6) ? DARK : LIGHT);
                else if (d < 0.9) c.set(x, y, ditherOn(x, y, (d - 0.55) / 0.35) ? BLACK : DARK);
            }
        // floor
        for (int y = 270; y < kViewH; ++y)
            for (int x = 0; x < kViewW; ++x)
                c.set(x, y, ditherOn(x, y, 0.3 + (y - 270) / 160.0) ? DARK : LIGHT);
        // stalactites and stalagmites
        std::mt19937 rng(7);
        for (int i = 0; i < 26; ++i) {
            int x = static_cast<int>(rng() % kViewW), len = 20 + static_cast<int>(rng() % 60);
            fillPolygon(c, {{x - 8, 0}, {x + 8, 0}, {x, len}}, BLACK);
        }
        for (int i = 0; i < 10; ++i) {
            int x = static_cast<int>(rng() % kViewW), len = 14 + static_cast<int>(rng() % 30);
            if (std::abs(x - 398) < 40 || std::abs(x - 75) < 60) continue;
            fillPolygon(c, {{x - 7, 275}, {x + 7, 275}, {x, 275 - len}}, DARK);
            c.line(x, 275 - len, x + 7, 275, BLACK);
        }
        return;
    }
    bool winter = w == Weather::Winter, foggy = w == Weather::Foggy;
    // Sky.
    c.fillRect(0, 0, kViewW, kViewH, WHITE);
    if (!foggy)
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < kViewW; ++x)
                if (ditherOn(x, y, (90 - y) / 180.0)) c.set(x, y, LIGHT);
    if (!foggy) {
        drawCloud(c, 120, 40, 90, 24, WHITE, 1);
        drawCloud(c, 430, 60, 120, 26, WHITE, 2);
    }
    // Far hills, near hills, the tree line, the ground.
    Grey far = foggy ? LIGHT : DARK, treeG = DARK;
    for (int x = 0; x < kViewW; ++x) {
        int h1 = ridge(x, 150, 18, 0.012, 3);
        // distant hills fade into the sky
        for (int y = h1; y < kViewH; ++y)
            if (ditherOn(x, y, foggy ? 0.3 : 0.5)) c.set(x, y, far);
        c.set(x, h1, far);
        int h2 = ridge(x, 200, 12, 0.02, 7);
        for (int y = h2; y < kViewH; ++y) c.set(x, y, winter ? (ditherOn(x, y, 0.15) ? LIGHT : WHITE) : (foggy ? (ditherOn(x, y, 0.7) ? LIGHT : WHITE) : LIGHT));
    }
    // Forest edge behind the clearing.
    std::mt19937 rng(11);
    for (int i = 0; i < 70; ++i) {
        int x = static_cast<int>(rng() % (kViewW + 40)) - 20;
        int base = ridge(x, 228, 6, 0.02, 7) + static_cast<int>(rng() % 14);
        int h = 40 + static_cast<int>(rng() % 40);
        Grey g = foggy && base < 235 ? LIGHT : treeG;
        Canvas tree(60, 100);
        drawPine(tree, 30, 99, h, g);
        if (!foggy) outline(tree, BLACK);
        blit(c, tree, x - 30, base - 99);
        if (winter)
            for (int j = 0; j < h - 8; j += 7) c.fillRect(x - 2 - j / 8, base - h + 6 + j, 4 + j / 5, 1, WHITE);
    }
    // The clearing: ground from y 250 down.
    for (int y = 246; y < kViewH; ++y)
        for (int x = 0; x < kViewW; ++x) {
            double n = noise(x, y, 5);
            Grey g = winter ? WHITE : LIGHT;
            if (winter && n < 0.05) g = LIGHT;
            if (!winter && n < 0.06) g = DARK;
            c.set(x, y, g);
        }
    for (int x = 0; x < kViewW; ++x) c.set(x, 246, winter ? LIGHT : DARK);
    // A trodden patch around the fireplace and the tent.
    for (int y = 262; y < 300; ++y)
        for (int x = 20; x < 480; ++x) {
            double dx = (x - 250) / 240.0, dy = (y - 281) / 20.0;
            if (dx * dx + dy * dy < 1 && ditherOn(x, y, 0.45)) c.set(x, y, winter ? LIGHT : WHITE);
        }
    // Logs to sit on by the fire.
    for (int lx : {330, 450}) {
        c.fillRect(lx, 285, 34, 7, DARK);
        c.frameRect(lx, 285, 34, 7, BLACK);
        fillEllipse(c, lx + 34, 288, 3, 3, WHITE);
        c.set(lx + 34, 288, BLACK);
    }
    if (foggy)
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < kViewW; ++x)
                if (ditherOn(x, y, 0.25 + 0.2 * std::sin(y * 0.05))) c.set(x, y, WHITE);
}

void brigBackground(Canvas& c, bool foggy) {
    c.fillRect(0, 0, kViewW, kViewH, WHITE);
    const int horizon = 196;
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < kViewW; ++x)
            if (ditherOn(x, y, foggy ? 0.3 : (horizon - y) / double(horizon) * 0.3)) c.set(x, y, LIGHT);
    if (!foggy) {
        drawCloud(c, 140, 60, 140, 30, WHITE, 3);
        drawCloud(c, 460, 90, 100, 22, WHITE, 4);
        // a distant island on the horizon
        fillPolygon(c, {{360, horizon}, {390, horizon - 12}, {420, horizon - 18}, {450, horizon - 9}, {480, horizon}}, DARK);
    }
    for (int y = horizon; y < kViewH; ++y)
        for (int x = 0; x < kViewW; ++x) {
            c.set(x, y, DARK);
            int band = (y - horizon);
            double n = noise((x + (y % 7) * 13) / (4 + band / 20), y / 2, 9);
            if (n < 0.03 + band / 3000.0) c.set(x, y, WHITE);
            else if (n > 0.97) c.set(x, y, BLACK);
        }
    for (int x = 0; x < kViewW; ++x) c.set(x, horizon, foggy ? LIGHT : BLACK);
    if (foggy)
        for (int y = horizon - 40; y < horizon + 40; ++y)
            for (int x = 0; x < kViewW; ++x)
                if (ditherOn(x, y, 0.5 - std::abs(y - horizon) / 80.0)) c.set(x, y, WHITE);
}

// The ship's rail and deck in front of the sea, seen from the deck: clear above the rail.
void brigRailing(Canvas& c) {
    const int railTop = 200, deckTop = 262, h = 346;
    // deck planks
    for (int y = deckTop; y < h; ++y)
        for (int x = 0; x < kViewW; ++x) {
            int row = (y - deckTop) / 8;
            bool seam = (y - deckTop) % 8 == 0 || ((x + row * 37) % 90 == 0);
            c.set(x, y, seam ? BLACK : ((row % 2) ? LIGHT : (ditherOn(x, y, 0.2) ? DARK : LIGHT)));
        }
    // bulwark and balusters
    c.fillRect(0, railTop, kViewW, 10, DARK);
    c.fillRect(0, railTop, kViewW, 2, WHITE);
    c.fillRect(0, railTop + 9, kViewW, 1, BLACK);
    c.fillRect(0, railTop - 1, kViewW, 1, BLACK);
    for (int x = 6; x < kViewW; x += 22) {
        c.fillRect(x, railTop + 10, 8, deckTop - railTop - 10, LIGHT);
        c.fillRect(x, railTop + 10, 1, deckTop - railTop - 10, BLACK);
        c.fillRect(x + 7, railTop + 10, 1, deckTop - railTop - 10, BLACK);
        c.fillRect(x + 2, railTop + 12, 1, deckTop - railTop - 14, WHITE);
    }
    c.fillRect(0, deckTop - 6, kViewW, 6, DARK);
    c.fillRect(0, deckTop - 6, kViewW, 1, BLACK);
    // the mast on the right with ropes and a furled sail
    c.fillRect(520, 0, 14, deckTop, DARK);
    c.fillRect(520, 0, 1, deckTop, BLACK);
    c.fillRect(533, 0, 1, deckTop, BLACK);
    c.fillRect(524, 0, 2, deckTop, LIGHT);
    for (int y = 30; y < deckTop; y += 60) c.fillRect(518, y, 18, 4, BLACK);
    c.line(534, 10, 600, 190, BLACK);
    c.line(520, 10, 420, railTop - 1, BLACK);
    c.line(520, 40, 470, railTop - 1, BLACK);
    // coiled rope and a barrel on deck
    for (int r = 12; r > 2; r -= 3) {
        fillEllipse(c, 120, 300, r + 4, r / 2 + 2, BLACK);
        fillEllipse(c, 120, 300, r + 3, r / 2 + 1, WHITE);
    }
    fillEllipse(c, 120, 300, 3, 1, BLACK);
    fillEllipse(c, 420, 290, 16, 22, BLACK);
    fillEllipse(c, 420, 290, 15, 21, LIGHT);
    for (int y : {276, 304}) c.fillRect(405, y, 31, 2, BLACK);
    c.fillRect(416, 272, 2, 38, WHITE);
}

void rainOnWater(Canvas& c) {
    std::mt19937 rng(17);
    for (int i = 0; i < 220; ++i) {
        int x = static_cast<int>(rng() % kViewW), y = 10 + static_cast<int>(rng() % 140);
        int r = 1 + static_cast<int>(rng() % (2 + y / 40));
        for (int k = -r; k <= r; ++k) {
            c.set(x + k, y - 1 + (std::abs(k) == r ? 1 : 0), WHITE);
            if (std::abs(k) < r) c.set(x + k, y + 1, LIGHT);
        }
    }
}

void tent(Canvas& c) {
    // 110 x 72, bottom centre
    fillPolygon(c, {{55, 6}, {104, 70}, {6, 70}}, LIGHT);
    fillPolygon(c, {{55, 6}, {104, 70}, {70, 70}}, DARK); // side in shade
    fillPolygon(c, {{55, 26}, {66, 70}, {44, 70}}, BLACK); // door
    c.line(55, 26, 40, 70, WHITE); // open flap
    c.line(55, 6, 6, 70, BLACK);
    c.line(55, 6, 104, 70, BLACK);
    c.fillRect(6, 70, 99, 2, BLACK);
    c.fillRect(54, 0, 2, 8, BLACK); // pole
    c.line(56, 2, 70, 6, DARK);     // pennant
    c.line(8, 70, 0, 56, BLACK);    // guy lines
    c.line(102, 70, 109, 56, BLACK);
    for (int y = 14; y < 66; y += 12) c.line(55 - (y - 6) * 49 / 64 + 4, y, 55 - (y - 6) * 49 / 64 + 14, y, WHITE);
}

void fireplace(Canvas& c) {
    // 44 x 18, bottom centre: a ring of stones with crossed logs
    for (int i = 0; i < 7; ++i) {
        int x = 4 + i * 6;
        fillEllipse(c, x, 14, 3, 2, LIGHT);
    }
    fillEllipse(c, 22, 16, 20, 2, DARK);
    thickLine(c, 10, 13, 32, 6, 2, DARK);
    thickLine(c, 10, 6, 32, 13, 2, DARK);
    outline(c, BLACK);
    for (int i = 0; i < 7; ++i) c.set(3 + i * 6, 13, WHITE);
}

void fireAnimation(Canvas& c) {
    // 6 frames of 40 x 128; three tongues of flame rise from a bed of embers near y 118.
    for (int f = 0; f < 6; ++f) {
        int ox = f * 40;
        for (int y = 20; y < 126; ++y)
            for (int x = 0; x < 40; ++x) {
                double best = -1;
                for (int k = 0; k < 3; ++k) {
                    int cx = 12 + k * 8;
                    double height = k == 1 ? 92 : 60 + 12 * std::sin(f * 1.3 + k * 2);
                    double t = (118 - y) / height;
                    if (t < 0 || t > 1) continue;
                    double sway = (4 + k) * std::sin(y * 0.1 + f * 1.05 + k * 2.1) * t;
                    double halfW = 11 * (1 - t) + 1;
                    double v = 1 - std::abs(x - cx - sway) / halfW - 0.3 * t + 0.25 * (noise(x, y / 4 + f * 31, 21 + k) - 0.5);
                    best = std::max(best, v);
                }
                if (y >= 114) best = std::max(best, 0.9 - std::abs(x - 20) / 18.0 - (y - 114) / 10.0);
                if (best > 0.55) c.set(ox + x, y, WHITE);
                else if (best > 0.3) c.set(ox + x, y, LIGHT);
                else if (best > 0.12 && ditherOn(x, y, 0.6)) c.set(ox + x, y, DARK);
            }
        for (int i = 0; i < 5; ++i) { // sparks
            int sx = 8 + static_cast<int>(noise(i, f, 5) * 24), sy = 8 + static_cast<int>(noise(f, i, 6) * 40);
            c.set(ox + sx, sy, WHITE);
            c.set(ox + sx, sy + 1, LIGHT);
        }
    }
}

void foreground(Canvas& c) {
    // 600 x 64, bottom left: tall grass and ferns framing the lower edge
    std::mt19937 rng(31);
    for (int x = 0; x < kViewW; ++x) {
        int h = 10 + static_cast<int>(8 * std::sin(x * 0.05) + 6 * std::sin(x * 0.13));
        for (int y = 64 - h; y < 64; ++y) c.set(x, y, BLACK);
    }
    for (int i = 0; i < 160; ++i) {
        int x = static_cast<int>(rng() % kViewW), len = 10 + static_cast<int>(rng() % 34);
        int lean = static_cast<int>(rng() % 9) - 4;
        c.line(x, 63, x + lean, 63 - len, BLACK);
        c.line(x + 1, 63, x + lean + 1, 63 - len + 2, (rng() % 3) ? BLACK : DARK);
    }
    for (int bx : {40, 250, 560}) fillEllipse(c, bx, 56, 34, 16, BLACK);
    for (int i = 0; i < 80; ++i) {
        int x = static_cast<int>(rng() % kViewW), y = 50 + static_cast<int>(rng() % 12);
        if (pic::pixelAt(c, x, y) == BLACK) c.set(x, y, DARK);
    }
}

void battleBackground(Canvas& c) {
    const int w = 640, h = 500;
    c.fillRect(0, 0, w, h, WHITE);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < w; ++x)
            if (ditherOn(x, y, 0.55 - y / 400.0)) c.set(x, y, LIGHT);
    drawCloud(c, 160, 70, 160, 34, WHITE, 8);
    drawCloud(c, 500, 40, 120, 26, WHITE, 9);
    for (int x = 0; x < w; ++x) {
        int hz = ridge(x, 190, 20, 0.011, 5);
        for (int y = hz; y < h; ++y) c.set(x, y, DARK);
    }
    std::mt19937 rng(41);
    for (int i = 0; i < 60; ++i) {
        int x = static_cast<int>(rng() % (w + 40)) - 20, base = 230 + static_cast<int>(rng() % 30);
        drawPine(c, x, base, 50 + static_cast<int>(rng() % 50), BLACK);
    }
    // the trampled field of the fight
    for (int y = 250; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double n = noise(x, y, 43);
            c.set(x, y, n < 0.05 ? DARK : (ditherOn(x, y, (y - 250) / 600.0) ? DARK : LIGHT));
        }
    for (int x = 0; x < w; ++x) c.set(x, 250, BLACK);
    for (int y = 320; y < 420; ++y)
        for (int x = 120; x < 520; ++x) {
            double dx = (x - 320) / 200.0, dy = (y - 370) / 50.0;
            if (dx * dx + dy * dy < 1 && ditherOn(x, y, 0.35)) c.set(x, y, WHITE);
        }
    // rocks and a broken spear
    for (auto [x, y, r] : {std::tuple{60, 440, 18}, {580, 460, 24}, {540, 300, 10}}) {
        fillEllipse(c, x, y, r + 1, r / 2 + 1, BLACK);
        fillEllipse(c, x, y, r, r / 2, LIGHT);
        fillEllipse(c, x - r / 3, y - r / 5, r / 3, r / 6, WHITE);
    }
    thickLine(c, 200, 460, 260, 420, 2, BLACK);
    fillPolygon(c, {{258, 418}, {268, 410}, {264, 422}}, BLACK);
}

} // namespace
} // namespace contentgen

CONTENT_GENERATOR(screen_images) {
    using namespace contentgen;
    using namespace contentgen::pic;
    const std::string sheet = "screens";
    const std::pair<const char*, Weather> camps[] = {{"background", Weather::Clear},
                                                     {"background_foggy", Weather::Foggy},
                                                     {"background_winter", Weather::Winter},
                                                     {"background_cave", Weather::Cave}};
    for (const auto& [name, weather] : camps) {
        Canvas c(kViewW, kViewH);
        campsite(c, weather);
        out.write(c, std::string("screens/campsite/") + name + ".png", sheet);
    }
    {
        Canvas c(kViewW, 64);
        foreground(c);
        out.write(c, "screens/campsite/foreground.png", sheet);
    }
    {
        Canvas c(110, 72);
        tent(c);
        out.write(c, "screens/campsite/tent.png", sheet);
    }
    {
        Canvas c(44, 18);
        fireplace(c);
        out.write(c, "screens/campsite/fire.png", sheet);
    }
    {
        Canvas c(240, 128);
        fireAnimation(c);
        out.write(c, "screens/campsite/large_fire_animation.png", sheet);
    }
    for (bool foggy : {false, true}) {
        Canvas c(kViewW, kViewH);
        brigBackground(c, foggy);
        out.write(c, foggy ? "screens/brig/background_foggy.png" : "screens/brig/background.png", sheet);
    }
    {
        Canvas c(kViewW, 346);
        brigRailing(c);
        out.write(c, "screens/brig/railing.png", sheet);
    }
    {
        Canvas c(kViewW, 150);
        rainOnWater(c);
        out.write(c, "screens/brig/rain_on_water.png", sheet);
    }
    // Battle.
    {
        Canvas c(640, 500);
        battleBackground(c);
        out.write(c, "battle/bg.png", "battle");
        Canvas frame(24, 24);
        frame.fillRect(0, 0, 24, 24, BLACK);
        frame.fillRect(1, 1, 22, 22, WHITE);
        frame.fillRect(2, 2, 20, 20, DARK);
        frame.fillRect(3, 3, 18, 18, LIGHT);
        checker(frame, 3, 3, 18, 18, WHITE);
        out.write(frame, "battle/equip_item_bg_bordered.png", "battle");
        Canvas bars(64, 14);
        for (int i = 0; i < 2; ++i) {
            int y = i * 7;
            bars.fillRect(0, y, 64, 6, BLACK);
            bars.fillRect(1, y + 1, 62, 4, WHITE);
            bars.fillRect(1, y + 1, 62, 1, LIGHT);
        }
        // a heart and a bolt mark which bar is which
        bars.set(2, 2, DARK), bars.set(4, 2, DARK), bars.fillRect(2, 3, 3, 1, DARK), bars.set(3, 4, DARK);
        bars.set(4, 8, DARK), bars.set(3, 9, DARK), bars.fillRect(2, 10, 3, 1, DARK), bars.set(3, 11, DARK);
        out.write(bars, "battle/health_energy_bars.png", "battle");
    }
}
