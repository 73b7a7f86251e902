/*
 * Draws small pixel pictures on a Canvas by setting one grey at a time. The helpers that inspect a
 * picture go through greyAt, which turns stored colours back into the palette's greys and treats
 * everything beyond the edge as clear, so neighbour tests need no bounds checks. Solid shapes
 * build on one another: arrow heads are polygons, and bevelled and paper boxes are layers where
 * later calls overwrite earlier ones. Nothing here keeps state between calls, so equal arguments
 * on equal canvases give equal pictures.
 */
#include "GuiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contentgen::guidraw {

// Signed on purpose: callers compute values such as w - 1 - x and compare them with negative
// coordinates, which unsigned sizes would wrap.
int width(const Canvas& c) { return static_cast<int>(c.image().getSize().x); }
int height(const Canvas& c) { return static_cast<int>(c.image().getSize().y); }

Grey greyAt(const Canvas& c, int x, int y) {
    if (x < 0 || y < 0 || x >= width(c) || y >= height(c)) return CLEAR;
    sf::Color p = c.image().getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    // Only zero alpha counts as clear; a half-transparent pixel is read as opaque. Red alone then
    // picks the grey, so 100 gives LIGHT and 95 gives DARK.
    if (p.a == 0) return CLEAR;
    if (p.r >= 192) return WHITE;
    if (p.r >= 96) return LIGHT;
    if (p.r >= 32) return DARK;
    return BLACK;
}

bool opaque(const Canvas& c, int x, int y) { return greyAt(c, x, y) != CLEAR; }

void rows(Canvas& c, int x, int y, std::initializer_list<const char*> lines) {
    std::vector<const char*> v(lines);
    c.stamp(x, y, v.data(), static_cast<int>(v.size()));
}

// Clear source pixels are skipped, so what dst already holds shows through. When mirroring, src
// must not be dst, or pixels already overwritten would be read again.
void blit(Canvas& dst, const Canvas& src, int dx, int dy, bool mirrorX, bool mirrorY) {
    int w = width(src), h = height(src);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Grey g = greyAt(src, mirrorX ? w - 1 - x : x, mirrorY ? h - 1 - y : y);
            if (g != CLEAR) dst.set(dx + x, dy + y, g);
        }
}

Canvas rotated(const Canvas& src) {
    int w = width(src), h = height(src);
    Canvas out(static_cast<unsigned>(h), static_cast<unsigned>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The top row ends up as the rightmost column: in a 350 x 9 strip, (0, 0) moves to (8,
            // 0).
            Grey g = greyAt(src, x, y);
            if (g != CLEAR) out.set(h - 1 - y, x, g);
        }
    return out;
}

void outline(Canvas& c, Grey g, bool corners) {
    int w = width(c), h = height(c);
    // Marks are collected first and painted afterwards; painting during the scan would make new
    // outline pixels count as neighbours and spread the outline. The canvas does not grow, so a
    // shape touching its edge gets no rim there.
    std::vector<std::pair<int, int>> marks;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (opaque(c, x, y)) continue;
            bool touch = opaque(c, x - 1, y) || opaque(c, x + 1, y) || opaque(c, x, y - 1) || opaque(c, x, y + 1);
            if (corners)
                touch = touch || opaque(c, x - 1, y - 1) || opaque(c, x + 1, y - 1) || opaque(c, x - 1, y + 1) ||
                        opaque(c, x + 1, y + 1);
            if (touch) marks.push_back({x, y});
        }
    for (auto [x, y] : marks) c.set(x, y, g);
}

void recolour(Canvas& c, Grey from, Grey to) {
    for (int y = 0; y < height(c); ++y)
        for (int x = 0; x < width(c); ++x)
            if (greyAt(c, x, y) == from) c.set(x, y, to);
}

void dither(Canvas& c, int x, int y, int w, int h, Grey a, Grey b, int phase) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Canvas::set with CLEAR writes a transparent pixel, so either grey may be clear.
            c.set(x + i, y + j, ((x + i + y + j + phase) & 1) ? b : a);
        }
}

bool ordered(int x, int y, int level) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The double modulo keeps negative coordinates inside the table: -1 becomes 3. Level 0 selects
    // nothing and 16 everything; level 2 selects the cells holding 0 and 1, two pixels in each 4 x
    // 4 block.
    return bayer[((y % 4) + 4) % 4][((x % 4) + 4) % 4] < level;
}

void fillEllipse(Canvas& c, int cx, int cy, int rx, int ry, Grey g) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x) {
            // The extra half radius widens the limit so the tips are not single pixels: with both
            // radii 4 the test is x² + y² <= 18, which admits (4, 1), where a plain 16 would not.
            double d = (x * x) / (double(rx) * rx + 0.5 * rx) + (y * y) / (double(ry) * ry + 0.5 * ry);
            if (d <= 1.0) c.set(cx + x, cy + y, g);
        }
}

void frameEllipse(Canvas& c, int cx, int cy, int rx, int ry, Grey g) {
    Canvas tmp(static_cast<unsigned>(2 * rx + 3), static_cast<unsigned>(2 * ry + 3));
    fillEllipse(tmp, rx + 1, ry + 1, rx, ry, WHITE);
    for (int y = 0; y < height(tmp); ++y)
        for (int x = 0; x < width(tmp); ++x) {
            if (!opaque(tmp, x, y)) continue;
            // A filled pixel with a clear neighbour on any of its four sides belongs to the rim;
            // the scratch canvas keeps the interior of c untouched.
            if (!opaque(tmp, x - 1, y) || !opaque(tmp, x + 1, y) || !opaque(tmp, x, y - 1) || !opaque(tmp, x, y + 1))
                c.set(cx - rx - 1 + x, cy - ry - 1 + y, g);
        }
}

void fillPolygon(Canvas& c, const std::vector<std::pair<int, int>>& points, Grey g) {
    if (points.size() < 3) return;
    int minY = points[0].second, maxY = minY;
    for (auto& p : points) { minY = std::min(minY, p.second); maxY = std::max(maxY, p.second); }
    for (int y = minY; y <= maxY; ++y) {
        // Sampling at the row's centre means no integer vertex lies on the scan line, so crossings
        // come in pairs. Horizontal edges never pass the test below, which also keeps y1 - y0 from
        // being zero.
        double sy = y + 0.5;
        std::vector<double> xs;
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto [x0, y0] = points[i];
            auto [x1, y1] = points[(i + 1) % points.size()];
            if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) xs.push_back(x0 + (sy - y0) * (x1 - x0) / double(y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x <= static_cast<int>(std::floor(xs[i + 1] - 0.5)); ++x)
                c.set(x, y, g);
    }
}

void roundRect(Canvas& c, int x, int y, int w, int h, Grey g, int radius) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Distances to the nearest vertical and horizontal side, so one test serves all four
            // corners. Radius 2 skips three pixels per corner, and larger values do the same;
            // skipped pixels keep their old content.
            int dx = std::min(i, w - 1 - i), dy = std::min(j, h - 1 - j);
            if (radius >= 1 && dx == 0 && dy == 0) continue;
            if (radius >= 2 && dx + dy < 2) continue;
            c.set(x + i, y + j, g);
        }
}

void raisedBox(Canvas& c, int x, int y, int w, int h, Grey fill, Grey light, Grey dark) {
    roundRect(c, x, y, w, h, BLACK, 1);
    c.fillRect(x + 1, y + 1, w - 2, h - 2, fill);
    c.fillRect(x + 1, y + 1, w - 2, 1, light);
    c.fillRect(x + 1, y + 1, 1, h - 2, light);
    // Drawn after the light lines, so dark wins where they meet, at the upper-right and lower-left
    // inner corners.
    c.fillRect(x + 1, y + h - 2, w - 2, 1, dark);
    c.fillRect(x + w - 2, y + 1, 1, h - 2, dark);
}

void paperBox(Canvas& c, int x, int y, int w, int h) {
    roundRect(c, x, y, w, h, BLACK, 2);
    // Radius 1 leaves this layer's corner pixels black, which keeps the rim joined diagonally
    // where the outer corners are cut.
    roundRect(c, x + 1, y + 1, w - 2, h - 2, DARK, 1);
    c.fillRect(x + 2, y + 2, w - 4, h - 4, WHITE);
}

void triangle(Canvas& c, int x, int y, int w, int h, Dir dir, Grey g) {
    switch (dir) {
    case Dir::Right:
        // The two tip points coincide for even h and lie one pixel apart for odd h: h = 7 gives y
        // + 3 and y + 4, a tip centred on the middle row.
        fillPolygon(c, {{x, y}, {x + w, y + h / 2}, {x + w, y + (h + 1) / 2}, {x, y + h}}, g);
        break;
    case Dir::Left:
        fillPolygon(c, {{x + w, y}, {x, y + h / 2}, {x, y + (h + 1) / 2}, {x + w, y + h}}, g);
        break;
    case Dir::Down:
        fillPolygon(c, {{x, y}, {x + w, y}, {x + (w + 1) / 2, y + h}, {x + w / 2, y + h}}, g);
        break;
    case Dir::Up:
        fillPolygon(c, {{x + w / 2, y}, {x + (w + 1) / 2, y}, {x + w, y + h}, {x, y + h}}, g);
        break;
    }
}

void thickLine(Canvas& c, int x0, int y0, int x1, int y1, int t, Grey g) {
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        // One step per pixel of the longer axis leaves no gaps; equal end points give zero steps
        // and still stamp the pen once.
        double f = steps ? double(i) / steps : 0.0;
        int x = static_cast<int>(std::lround(x0 + f * (x1 - x0)));
        int y = static_cast<int>(std::lround(y0 + f * (y1 - y0)));
        // An even pen extends further right and down: t = 2 covers x and x + 1, t = 3 covers x - 1
        // to x + 1.
        c.fillRect(x - (t - 1) / 2, y - (t - 1) / 2, t, t, g);
    }
}

double noise(int x, int y, int seed) {
    // Unsigned arithmetic makes the overflow wrap in a defined way, negative coordinates included.
    // Changing a constant changes every picture that uses the noise.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits and divides by 2^24, so the result stays below 1.
    return (h & 0xffffff) / double(0x1000000);
}

} // namespace contentgen::guidraw
