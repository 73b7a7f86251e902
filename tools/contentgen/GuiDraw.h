#pragma once
// Drawing helpers for the interface pictures: pixel reads, mirrored copies, outlines, dither,
// bevelled boxes and a few shapes that the widget, icon and menu generators share. The look
// they give: dark HUD panels (black with a light upper-left and dark lower-right edge and pale
// ornaments) and paper windows (pale inside, black frame, dark inner line), icons with a one
// pixel black outline.
#include <initializer_list>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace contentgen::guidraw {

int width(const Canvas& c);
int height(const Canvas& c);
Grey greyAt(const Canvas& c, int x, int y); // CLEAR outside the canvas
bool opaque(const Canvas& c, int x, int y);

// Rows of '.', 'w', 'l', 'd', 'b' stamped at (x, y); a shorter form of Canvas::stamp.
void rows(Canvas& c, int x, int y, std::initializer_list<const char*> lines);
// Copies the opaque pixels of src to dst at (dx, dy); mirrored left-right and/or upside down.
void blit(Canvas& dst, const Canvas& src, int dx, int dy, bool mirrorX = false, bool mirrorY = false);
// The canvas turned a quarter clockwise.
Canvas rotated(const Canvas& src);
// Every clear pixel that touches an opaque one (4-neighbourhood, or 8 with corners) becomes g.
void outline(Canvas& c, Grey g = BLACK, bool corners = false);
// Every opaque pixel of one grey becomes another.
void recolour(Canvas& c, Grey from, Grey to);
// Checkerboard of a and b (CLEAR allowed) over a rectangle; phase shifts the pattern.
void dither(Canvas& c, int x, int y, int w, int h, Grey a, Grey b, int phase = 0);
// Ordered 4 x 4 dither: true when (x, y) belongs to a pattern of density level / 16.
bool ordered(int x, int y, int level);
void fillEllipse(Canvas& c, int cx, int cy, int rx, int ry, Grey g);
void frameEllipse(Canvas& c, int cx, int cy, int rx, int ry, Grey g);
void fillPolygon(Canvas& c, const std::vector<std::pair<int, int>>& points, Grey g);
// A filled rectangle with its four corner pixels cut away (radius 1) or rounded (radius 2).
void roundRect(Canvas& c, int x, int y, int w, int h, Grey g, int radius = 1);
// A raised box: fill, a light line along the top and left, a dark one along the bottom and
// right, and a black rim with rounded corners around it all.
void raisedBox(Canvas& c, int x, int y, int w, int h, Grey fill, Grey light, Grey dark);
// A paper box: pale inside, black rim with rounded corners, a dark line inside the rim.
void paperBox(Canvas& c, int x, int y, int w, int h);
// Arrow heads pointing left, right, up or down, filling the given box.
enum class Dir { Left, Right, Up, Down };
void triangle(Canvas& c, int x, int y, int w, int h, Dir dir, Grey g);
// Thick line of width t (square pen).
void thickLine(Canvas& c, int x0, int y0, int x1, int y1, int t, Grey g);
// Deterministic noise in [0, 1) from the coordinates and a seed.
double noise(int x, int y, int seed);

} // namespace contentgen::guidraw
