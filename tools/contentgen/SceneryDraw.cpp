#include "SceneryDraw.h"

#include <algorithm>
#include <cmath>

namespace contentgen::scenery {

std::uint32_t hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double noise(int x, int y, int seed) { return (hash(x, y, seed) & 0xFFFFu) / 65536.0; }

bool dither(int x, int y, int level) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return bayer[((y % 4) + 4) % 4][((x % 4) + 4) % 4] < level;
}

int width(const Canvas& c) { return static_cast<int>(c.image().getSize().x); }
int height(const Canvas& c) { return static_cast<int>(c.image().getSize().y); }

Grey greyAt(const Canvas& c, int x, int y) {
    if (x < 0 || y < 0 || x >= width(c) || y >= height(c)) return CLEAR;
    sf::Color p = c.image().getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    if (p.a == 0) return CLEAR;
    return p.r >= 192 ? WHITE : p.r >= 96 ? LIGHT : p.r >= 32 ? DARK : BLACK;
}

bool opaque(const Canvas& c, int x, int y) { return greyAt(c, x, y) != CLEAR; }

void outlineRect(Canvas& c, int x0, int y0, int w, int h, Grey g) {
    std::vector<std::pair<int, int>> marks;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (opaque(c, x, y)) continue;
            auto inside = [&](int i, int j) { return i >= x0 && j >= y0 && i < x0 + w && j < y0 + h && opaque(c, i, j); };
            if (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1)) marks.push_back({x, y});
        }
    for (auto [x, y] : marks) c.set(x, y, g);
}

void outline(Canvas& c, Grey g, bool diagonals) {
    std::vector<std::pair<int, int>> marks;
    for (int y = 0; y < height(c); ++y)
        for (int x = 0; x < width(c); ++x) {
            if (opaque(c, x, y)) continue;
            bool near = opaque(c, x - 1, y) || opaque(c, x + 1, y) || opaque(c, x, y - 1) || opaque(c, x, y + 1);
            if (diagonals)
                near = near || opaque(c, x - 1, y - 1) || opaque(c, x + 1, y - 1) || opaque(c, x - 1, y + 1) ||
                       opaque(c, x + 1, y + 1);
            if (near) marks.push_back({x, y});
        }
    for (auto [x, y] : marks) c.set(x, y, g);
}

void fillEllipse(Canvas& c, int cx, int cy, int rx, int ry, Grey g) {
    if (rx <= 0 || ry <= 0) {
        c.set(cx, cy, g);
        return;
    }
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x) {
            double d = (x * x) / double(rx * rx) + (y * y) / double(ry * ry);
            if (d <= 1.0 + 0.5 / std::max(rx, ry)) c.set(cx + x, cy + y, g);
        }
}

void fillPolygon(Canvas& c, const std::vector<std::pair<int, int>>& pts, Grey g) {
    if (pts.size() < 3) return;
    int minY = pts[0].second, maxY = pts[0].second;
    for (auto& p : pts) {
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    for (int y = minY; y <= maxY; ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [x0, y0] = pts[i];
            auto [x1, y1] = pts[(i + 1) % pts.size()];
            if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) xs.push_back(x0 + (sy - y0) * (x1 - x0) / double(y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x <= static_cast<int>(std::floor(xs[i + 1] - 0.5)); ++x)
                c.set(x, y, g);
    }
}

void blit(Canvas& dst, const Canvas& src, int dx, int dy, bool mirror) {
    int w = width(src), h = height(src);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Grey g = greyAt(src, mirror ? w - 1 - x : x, y);
            if (g != CLEAR) dst.set(dx + x, dy + y, g);
        }
}

void blitRect(Canvas& dst, const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Grey g = greyAt(src, sx + x, sy + y);
            if (g != CLEAR) dst.set(dx + x, dy + y, g);
        }
}

void recolour(Canvas& c, int x0, int y0, int w, int h, Grey from, Grey to) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (greyAt(c, x, y) == from) c.set(x, y, to);
}

void shadedBall(Canvas& c, int cx, int cy, int rx, int ry, Grey base, Grey shade, Grey highlight) {
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x) {
            double nx = x / double(std::max(rx, 1)), ny = y / double(std::max(ry, 1));
            double d = nx * nx + ny * ny;
            if (d > 1.0 + 0.5 / std::max(std::max(rx, ry), 1)) continue;
            double light = -(nx * 0.65 + ny * 0.75);
            Grey g = base;
            int px = cx + x, py = cy + y;
            if (light < -0.55) g = shade;
            else if (light < -0.2) g = dither(px, py, static_cast<int>((-0.2 - light) / 0.35 * 14) + 1) ? shade : base;
            else if (light > 0.75 && d < 0.8) g = highlight;
            else if (light > 0.5 && d < 0.85) g = dither(px, py, 6) ? highlight : base;
            c.set(px, py, g);
        }
}

void rock(Canvas& c, int cx, int cy, int rx, int ry, int seed) {
    // A lumpy outline: an ellipse whose radius wobbles with the angle.
    for (int y = -ry - 2; y <= ry + 2; ++y)
        for (int x = -rx - 2; x <= rx + 2; ++x) {
            double a = std::atan2(double(y), double(x));
            double wob = 1.0 + 0.12 * std::sin(3 * a + seed) + 0.08 * std::sin(5 * a + 2 * seed);
            double nx = x / (rx * wob), ny = y / (ry * wob);
            double d = nx * nx + ny * ny;
            if (d > 1.0) continue;
            double light = -(nx * 0.6 + ny * 0.8);
            Grey g = WHITE;
            if (light < -0.35) g = DARK;
            else if (light < -0.05) g = dither(cx + x, cy + y, 8) ? DARK : LIGHT;
            else if (light < 0.35) g = LIGHT;
            else g = dither(cx + x, cy + y, 10) ? WHITE : LIGHT;
            if (noise(cx + x, cy + y, seed) < 0.06) g = DARK;
            c.set(cx + x, cy + y, g);
        }
    // a crack
    int x = cx - rx / 3, y = cy - ry / 3;
    for (int i = 0; i < rx / 2; ++i) {
        c.set(x + i, y + (i * i) % 3 / 2 + i / 3, DARK);
    }
}

namespace {

// Draws into a scratch canvas of the same size, outlines that alone, and lays it over c, so
// that a tree in front keeps its own outline against the trees behind it.
template <typename F> void layered(Canvas& c, F draw) {
    Canvas scratch(static_cast<unsigned>(width(c)), static_cast<unsigned>(height(c)));
    draw(scratch);
    outline(scratch, BLACK);
    blit(c, scratch, 0, 0);
}

} // namespace

void leafTree(Canvas& c, int x, int groundY, int r, int seed, TreeLook look) {
    if (look == TreeLook::Felled) {
        stump(c, x, groundY, seed, true);
        return;
    }
    layered(c, [&](Canvas& s) {
        int trunkTop = groundY - r - 2;
        s.fillRect(x - 1, trunkTop, 3, groundY - trunkTop, DARK);
        s.set(x + 1, groundY - 2, BLACK);
        s.set(x - 2, groundY - 1, DARK);
        s.set(x + 2, groundY - 1, DARK);
        int cy = groundY - r - r * 3 / 4 - 2;
        if (look == TreeLook::Bare) {
            // Branches with a few clumps of leaves left (snow in winter).
            for (int t = 0; t < 2; ++t) {
                s.line(x + t, trunkTop, x - r + t, cy - r / 2, DARK);
                s.line(x + t, trunkTop + 1, x + r + t, cy - r / 3, DARK);
                s.line(x + t, trunkTop, x + t, cy - r, DARK);
            }
            s.line(x - r / 3, cy, x - r / 2 - 1, cy - r * 2 / 3, DARK);
            s.line(x + r / 3, cy + 1, x + r / 2 + 1, cy - r / 2 - 1, DARK);
            for (int i = 0; i < 8; ++i) {
                int bx = x + static_cast<int>((noise(i, seed, 7) - 0.5) * r * 1.8);
                int by = cy + static_cast<int>((noise(i, seed, 8) - 0.6) * r * 1.2);
                fillEllipse(s, bx, by, 2, 1, LIGHT);
                s.set(bx - 1, by - 1, WHITE);
            }
            return;
        }
        // Clustered crown: back clumps first, the front ones over them.
        struct Clump { int dx, dy, r; };
        int q = std::max(r / 2, 3);
        std::vector<Clump> clumps = {{0, -r / 2, q + 1}, {-r / 2, -r / 6, q}, {r / 2, -r / 6, q},
                                     {-r / 3, r / 4, q}, {r / 3, r / 4, q}, {0, 0, q + 1}};
        for (auto& k : clumps) {
            int jx = static_cast<int>((noise(k.dx, k.dy, seed) - 0.5) * 3);
            shadedBall(s, x + k.dx + jx, cy + k.dy, k.r + 1, k.r, LIGHT, DARK, WHITE);
        }
        // A few leaf specks for texture.
        for (int yy = cy - r; yy <= cy + r; ++yy)
            for (int xx = x - r - 2; xx <= x + r + 2; ++xx)
                if (greyAt(s, xx, yy) == LIGHT && noise(xx, yy, seed + 3) < 0.07) s.set(xx, yy, DARK);
    });
}

namespace {

// A flat pad of pine needles centred on (cx, cy), rx to each side: a low dome on top, tufts
// hanging from a ragged lower edge, lit on the upper left and shaded below and to the right.
void needlePad(Canvas& s, int cx, int cy, int rx, int seed, Grey lit, Grey shade, Grey cap) {
    for (int dx = -rx; dx <= rx; ++dx) {
        double u = static_cast<double>(dx) / (rx + 1);
        bool inner = std::abs(dx) < rx - 1;
        int up = static_cast<int>(std::lround(2.0 * std::sqrt(1.0 - u * u))) + (inner && noise(dx, seed, 6) < 0.3 ? 1 : 0);
        int down = 1 + (noise(dx, seed, 5) < 0.5 ? 1 : 0) + (dx % 2 == 0 && inner ? 1 : 0);
        for (int y = cy - up; y <= cy + down; ++y) {
            Grey g = lit;
            if (y >= cy + 1 || (dx > rx / 3 && y >= cy)) g = shade;
            else if (y > cy - up && dither(cx + dx + seed, y * 2, 3)) g = shade; // needle strokes
            if (y == cy - up && dx < rx / 3 && dither(cx + dx, y, 10)) g = cap;
            s.set(cx + dx, y, g);
        }
    }
    // needles sticking out at both ends
    s.set(cx - rx - 1, cy, lit);
    s.set(cx + rx + 1, cy, shade);
}

} // namespace

void conifer(Canvas& c, int x, int groundY, int h, int hw, int seed, TreeLook look, bool pine) {
    if (look == TreeLook::Felled) {
        stump(c, x, groundY, seed, true);
        return;
    }
    layered(c, [&](Canvas& s) {
        Grey lit = look == TreeLook::Bare ? DARK : LIGHT;
        Grey shade = look == TreeLook::Bare ? BLACK : DARK;
        Grey cap = look == TreeLook::Bare ? LIGHT : WHITE;
        int top = groundY - h;
        if (pine) {
            // Tall bare trunk with a kink and a few dead branch stubs; the crown sits high up as
            // flat, ragged pads of needles spread sideways on their branches: nothing like the
            // fir's closed cone, nor the round clumps of a broad-leaved crown.
            int crownH = std::max(8, h * 2 / 5);
            int crownBottom = top + crownH;
            int kink = noise(seed, 1, 3) < 0.5 ? -1 : 1;
            int kinkY = crownBottom + (groundY - crownBottom) / 3;
            for (int y = top + 2; y < groundY; ++y) {
                int tx = x + (y < kinkY ? kink : 0);
                s.set(tx - 1, y, DARK);
                s.set(tx, y, DARK);
                if (y >= groundY - 2) s.set(tx + 1, y, DARK);
            }
            for (int i = 0; i < 2; ++i) {
                int by = kinkY + 2 + i * (groundY - kinkY) / 3;
                int dir = (i + seed) % 2 ? 1 : -1;
                s.line(x + (dir > 0 ? 0 : -1), by, x + dir * 3, by - 2, DARK);
            }
            int pads = std::max(3, crownH / 5);
            for (int p = 0; p < pads; ++p) {
                double f = static_cast<double>(p) / (pads - 1); // 0 the top pad, 1 the lowest
                int py = top + 2 + static_cast<int>(f * (crownH - 5));
                int side = (p + seed) % 2 ? 1 : -1;
                int px = x + kink + (p == 0 ? 0 : side * static_cast<int>(hw * (0.25 + 0.2 * noise(p, seed, 4))));
                int rx = std::max(3, static_cast<int>(hw * (0.45 + 0.3 * f)));
                rx = std::max(2, std::min({rx, px - 1, width(s) - 2 - px})); // kept inside the frame
                s.line(x + kink, py + 3, px, py + 1, DARK);
                needlePad(s, px, py, rx, seed + p * 13, lit, shade, cap);
            }
            return;
        }
        // Fir: stacked jagged tiers, narrow at the top.
        s.fillRect(x - 1, groundY - 5, 3, 5, DARK);
        int tiers = std::max(3, h / 9);
        for (int t = 0; t < tiers; ++t) {
            int ty = top + t * (h - 6) / tiers;
            int th = (h - 6) / tiers + 5;
            int w = hw * (t + 2) / (tiers + 1);
            for (int j = 0; j < th; ++j) {
                int half = w * (j + 1) / th;
                for (int xx = -half; xx <= half; ++xx) {
                    Grey g = xx < 0 ? lit : shade;
                    if (xx >= 0 && xx < 2 && dither(x + xx, ty + j, 8)) g = lit;
                    if (xx < -half / 2 && j < 2 + t % 2) g = cap;
                    s.set(x + xx, ty + j, g);
                }
            }
            // jagged lower edge
            for (int xx = -w; xx <= w; xx += 2) s.set(x + xx, ty + th, xx < 0 ? lit : shade);
        }
        s.set(x, top - 1, lit);
    });
}

void stump(Canvas& c, int x, int groundY, int seed, bool withLog) {
    layered(c, [&](Canvas& s) {
        if (withLog) {
            // a log lying across, bark dark, cut end light with rings
            int ly = groundY - 3;
            int lx = x - 10 + static_cast<int>(noise(seed, 1, 2) * 3);
            s.fillRect(lx, ly - 2, 14, 4, DARK);
            for (int i = 0; i < 14; i += 3) s.set(lx + i, ly - 2, LIGHT);
            fillEllipse(s, lx + 14, ly, 2, 2, WHITE);
            s.set(lx + 14, ly, LIGHT);
        }
        int sx = x + 3;
        s.fillRect(sx - 3, groundY - 6, 7, 6, DARK);
        s.fillRect(sx - 3, groundY - 7, 7, 2, WHITE);
        s.set(sx, groundY - 7, LIGHT);
        s.set(sx - 4, groundY - 1, DARK);
        s.set(sx + 4, groundY - 1, DARK);
        s.set(sx + 1, groundY - 4, BLACK);
    });
}

} // namespace contentgen::scenery
