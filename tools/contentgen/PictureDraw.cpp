/*
 * Paints reusable picture parts onto a canvas supplied by the caller, from noise and dither
 * patterns up to buttons, people, ships, trees, houses and clouds. Nothing is kept between calls:
 * the random look comes from hashing coordinates with a seed, so equal arguments give equal
 * pixels. The figures derive their parts from one or two sizes by integer division, often with a
 * lower limit so that small ones keep their features. Parts are painted from back to front, and
 * changing the order of the calls changes what is covered.
 */
#include "PictureDraw.h"

#include <algorithm>
#include <cmath>

namespace contentgen::pic {

// Blends the noise at the four grid points around (x, y), with grid points scale pixels apart;
// scale must not be zero. floor is needed for negative coordinates: x = -5 at scale 10 belongs to
// cell -1, halfway across.
double smoothNoise(double x, double y, double scale, uint32_t seed) {
    double fx = x / scale, fy = y / scale;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    // Eases the weight so that the slope is zero at grid points and no creases show between cells:
    // 0.25 becomes about 0.16, while 0.5 stays 0.5.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = noise(ix, iy, seed), b = noise(ix + 1, iy, seed), c = noise(ix, iy + 1, seed), d = noise(ix + 1, iy + 1, seed);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

// Hashes the position and seed to a number from 0 up to but not including 1. The casts to unsigned
// make negative coordinates and overflow wrap in a defined way. All zeros give 0.
double noise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// Compares the level with a 4 x 4 threshold table repeated over the canvas. Level 0 sets no pixel,
// 1 sets all, and 0.5 sets the eight of sixteen whose entry is 7 or less.
bool ditherOn(int x, int y, double level) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return level * 16.0 > bayer[y & 3][x & 3] + 0.5;
}

// Repeats the line for each offset in a width x width square, so the stroke grows right and down
// from the given ends and is not centred on them.
void thickLine(Canvas& c, int x0, int y0, int x1, int y1, int width, Grey g) {
    for (int dy = 0; dy < width; ++dy)
        for (int dx = 0; dx < width; ++dx) c.line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, g);
}

// Parity is taken from canvas coordinates, so touching areas with the same phase join up; phase 1
// picks the other half of the pixels.
void checker(Canvas& c, int x, int y, int w, int h, Grey g, int phase) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (((x + i + y + j + phase) & 1) == 0) c.set(x + i, y + j, g);
}

void ditherRect(Canvas& c, int x, int y, int w, int h, Grey g, double level) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (ditherOn(x + i, y + j, level)) c.set(x + i, y + j, g);
}

void buttonFace(Canvas& c, int x, int y, int w, int h, Grey face, bool pressed) {
    c.fillRect(x + 1, y + 1, w - 2, h - 2, face);
    Grey lightEdge = pressed ? DARK : WHITE;
    Grey darkEdge = pressed ? WHITE : DARK;
    // A raised white face gets a softer lower edge, LIGHT in place of DARK.
    if (face == WHITE && !pressed) lightEdge = WHITE, darkEdge = LIGHT;
    c.fillRect(x + 1, y + 1, w - 2, 1, lightEdge);
    c.fillRect(x + 1, y + 1, 1, h - 2, lightEdge);
    // The dark edges come after the light ones and so take the two corners where they meet.
    c.fillRect(x + 1, y + h - 2, w - 2, 1, darkEdge);
    c.fillRect(x + w - 2, y + 1, 1, h - 2, darkEdge);
    // Black rim with cut corners.
    c.fillRect(x + 1, y, w - 2, 1, BLACK);
    c.fillRect(x + 1, y + h - 1, w - 2, 1, BLACK);
    c.fillRect(x, y + 1, 1, h - 2, BLACK);
    c.fillRect(x + w - 1, y + 1, 1, h - 2, BLACK);
}

void centredText(Canvas& c, int cx, int y, const std::string& text, Grey g, int scale) {
    // A character takes 6 pixels times scale, less the gap after the last one: two characters at
    // scale 1 are 11 wide. size() counts bytes, so the text should be plain ASCII.
    int width = static_cast<int>(text.size()) * 6 * scale - scale;
    c.text(cx - width / 2, y, text, g, scale);
}

void drawPerson(Canvas& c, int x, int footY, int height, Grey body, Grey head, bool hat) {
    // Proportions for a figure height pixels tall, centred on x.
    int headR = std::max(1, height / 9);
    // Puts the top of the head height pixels above footY. For height 36 the head radius is 4, the
    // shoulders are 27 above the feet and the hips 16.
    int headY = footY - height + headR;
    int shoulder = headY + headR + 1;
    int hip = footY - height * 4 / 9;
    int halfW = std::max(2, height / 6);
    fillPolygon(c, {{x - halfW, shoulder}, {x + halfW, shoulder}, {x + halfW - 1, hip}, {x - halfW + 1, hip}}, body);
    // The legs leave column x open between them.
    c.fillRect(x - halfW + 1, hip, halfW - 1, footY - hip, body);
    c.fillRect(x + 1, hip, halfW - 1, footY - hip, body);
    c.fillRect(x - halfW - 1, shoulder + 1, 1, (hip - shoulder), body);
    c.fillRect(x + halfW, shoulder + 1, 1, (hip - shoulder), body);
    fillEllipse(c, x, headY, headR, headR, head);
    if (hat) {
        c.fillRect(x - headR - 2, headY - headR, 2 * headR + 5, 1, body);
        // The hat stands two rows above the given height, so leave room for it.
        c.fillRect(x - headR, headY - headR - 2, 2 * headR + 1, 2, body);
    }
}

void drawSailShip(Canvas& c, int x, int waterY, int length, bool sailsSet) {
    int hullH = std::max(4, length / 5);
    int top = waterY - hullH;
    int stern = x - length / 2, bow = x + length / 2 + length / 8;
    // A dark hull with a light band of gun ports, standing clear of sea and sky alike.
    fillPolygon(c, {{stern, top - 2}, {bow, top - 3}, {x + length / 2 - length / 10, waterY + 1}, {stern + length / 10, waterY + 1}},
                BLACK);
    int band = top + hullH / 3;
    // The light band goes first, then every fifth pixel is blackened to make the ports.
    for (int i = stern + 2; i < x + length / 2; ++i) c.set(i, band, LIGHT);
    for (int i = stern + 5; i < x + length / 2 - 2; i += 5) c.set(i, band, BLACK);
    c.fillRect(stern - 1, top - 5, length / 6, 3, BLACK); // raised stern deck
    c.line(bow, top - 3, bow + length / 6, top - 7, BLACK); // bowsprit
    int mastH = length * 9 / 10;
    int masts[2] = {x - length / 6, x + length / 5};
    for (int m = 0; m < 2; ++m) {
        int mx = masts[m];
        int h = m == 0 ? mastH : mastH * 4 / 5;
        c.fillRect(mx, top - h, 1, h, BLACK);
        int sw = length / 3;
        if (sailsSet) {
            int sh = h * 3 / 4;
            for (int j = 0; j < sh; ++j) {
                // The sail is widest at half height. Length 60 gives a factor of 3, which
                // truncation turns into at most 2 extra columns.
                int bulge = static_cast<int>(std::sin(3.14159 * j / sh) * std::max(2, length / 20));
                c.fillRect(mx - sw / 2 - bulge / 2, top - h + 3 + j, sw + bulge, 1, WHITE);
                c.set(mx - sw / 2 - bulge / 2 - 1, top - h + 3 + j, BLACK);
                c.set(mx + sw / 2 + bulge - bulge / 2, top - h + 3 + j, BLACK);
            }
            c.fillRect(mx - sw / 2 - 1, top - h + 3, sw + 2, 1, BLACK);
            c.fillRect(mx - sw / 2 - 1, top - h + 3 + sh, sw + 2, 1, BLACK);
            c.fillRect(mx - sw / 2 + 1, top - h + 3 + sh / 2, sw - 2, 1, LIGHT);
        } else {
            // With sails furled, each mast carries two yards, the lower one shorter, with a white
            // roll of canvas between black lines.
            for (int yard = 0; yard < 2; ++yard) {
                int y = top - h + 4 + yard * h / 3;
                int half = sw / 2 - yard * sw / 8;
                c.fillRect(mx - half, y, 2 * half + 1, 1, BLACK);
                c.fillRect(mx - half + 1, y + 1, 2 * half - 1, 2, WHITE);
                c.fillRect(mx - half + 1, y + 3, 2 * half - 1, 1, BLACK);
            }
        }
        c.line(mx, top - h, stern + (m ? length / 2 : 0), top - 3, DARK); // stays
        c.fillRect(mx, top - h - 3, 3, 2, DARK);                          // pennant
    }
}

void drawPine(Canvas& c, int x, int baseY, int height, Grey g) {
    int trunk = std::max(2, height / 6);
    c.fillRect(x - 1, baseY - trunk, 2, trunk, BLACK);
    int tiers = std::max(2, height / 8);
    int crownH = height - trunk;
    for (int t = 0; t < tiers; ++t) {
        int tierTop = baseY - trunk - crownH + t * crownH / (tiers + 1);
        // A tier is about twice as high as the step between tiers, so each overlaps the next by
        // half. Height 40 gives five tiers, 11 high, with half widths growing from 3 to 10.
        int tierH = crownH * 2 / (tiers + 1);
        int halfW = std::max(2, (height / 4) * (t + 2) / (tiers + 1));
        fillPolygon(c, {{x, tierTop}, {x + halfW, tierTop + tierH}, {x - halfW - 1, tierTop + tierH}}, g);
    }
}

void drawLeafTree(Canvas& c, int x, int baseY, int radius, Grey g) {
    // The trunk reaches up into the crown, which is painted afterwards and hides its top.
    c.fillRect(x - 1, baseY - radius - 2, 3, radius + 2, BLACK);
    fillEllipse(c, x, baseY - radius * 2, radius, radius, g);
    fillEllipse(c, x - radius / 2, baseY - radius * 2 + radius / 3, radius * 2 / 3, radius * 2 / 3, g);
    fillEllipse(c, x + radius / 2, baseY - radius * 2 + radius / 3, radius * 2 / 3, radius * 2 / 3, g);
    // a few highlight specks
    for (int i = -radius / 2; i <= radius / 2; i += 3) c.set(x + i, baseY - radius * 2 - radius / 2 + (i & 1), WHITE);
}

void drawHouse(Canvas& c, int x, int baseY, int w, int h, int roofH, Grey wall, Grey roof) {
    int top = baseY - h;
    c.fillRect(x, top, w, h, wall);
    c.frameRect(x, top, w, h, BLACK);
    // The roof overhangs the walls and covers their top edge; the black lines then redraw its
    // slopes and eaves.
    fillPolygon(c, {{x - 3, top + 1}, {x + w / 2, top - roofH}, {x + w + 2, top + 1}}, roof);
    c.line(x - 3, top, x + w / 2, top - roofH, BLACK);
    c.line(x + w / 2, top - roofH, x + w + 2, top, BLACK);
    c.fillRect(x - 3, top, w + 6, 1, BLACK);
    // door and windows
    int doorW = std::max(3, w / 6);
    c.fillRect(x + w / 2 - doorW / 2, baseY - h / 2, doorW, h / 2, BLACK);
    int win = std::max(2, w / 8);
    // Taking off win as well leaves equal margins: for w = 24, windows 3 wide start at x + 4 and x
    // + 17.
    for (int wx : {x + w / 6, x + w - w / 6 - win}) {
        c.fillRect(wx, top + h / 4, win, win, BLACK);
        c.set(wx, top + h / 4, WHITE);
    }
}

void drawWaves(Canvas& c, int x, int y, int w, int h, uint32_t seed) {
    for (int j = 2; j < h; j += 4)
        for (int i = 0; i < w; i += 1) {
            // Dividing by 6 gives six neighbouring columns the same noise, which makes dashes
            // instead of dots; j * 7 shifts where they begin from row to row.
            double n = noise((i + j * 7) / 6, j, seed);
            if (n < 0.25) c.set(x + i, y + j, WHITE);
            else if (n < 0.45) c.set(x + i, y + j + 1, BLACK);
        }
}

void drawCloud(Canvas& c, int cx, int cy, int w, int h, Grey g, uint32_t seed) {
    int puffs = std::max(3, w / (h + 1) + 2);
    for (int i = 0; i < puffs; ++i) {
        double t = puffs == 1 ? 0.5 : i / double(puffs - 1);
        int px = cx - w / 2 + h / 2 + static_cast<int>(t * (w - h));
        // The sine makes the middle puffs larger, about 1.1 times h / 2 against 0.6 at the ends,
        // before the noise varies them by up to 15 percent.
        int r = static_cast<int>(h / 2.0 * (0.6 + 0.5 * std::sin(3.14159 * t)) * (0.85 + 0.3 * noise(i, 0, seed)));
        fillEllipse(c, px, cy - r / 3, r, r, g);
    }
    // A flat bar closes the gaps between the puffs along the base.
    c.fillRect(cx - w / 2 + h / 3, cy, w - 2 * h / 3, h / 3, g);
}

} // namespace contentgen::pic
