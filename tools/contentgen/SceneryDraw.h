#pragma once
// Drawing helpers for the map, object, effect and sea pictures: noise, ordered dither, shaded
// blobs, outlines and a few shapes (trees, rocks) that several generators share. Everything is
// deterministic: noise is a hash of the coordinates and a seed.
#include <cstdint>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace contentgen::scenery {

std::uint32_t hash(int x, int y, int seed);
// A value in [0, 1) from the hash.
double noise(int x, int y, int seed);
// Ordered 4 x 4 dither: true when the pixel belongs to a pattern of density level / 16.
bool dither(int x, int y, int level);

Grey greyAt(const Canvas& c, int x, int y); // CLEAR outside the canvas
bool opaque(const Canvas& c, int x, int y);
int width(const Canvas& c);
int height(const Canvas& c);

// Every clear pixel that touches an opaque one (4-neighbourhood, or 8 with diagonals) becomes g.
void outline(Canvas& c, Grey g = BLACK, bool diagonals = false);
// Like outline but only inside the rectangle.
void outlineRect(Canvas& c, int x, int y, int w, int h, Grey g = BLACK);
void fillEllipse(Canvas& c, int cx, int cy, int rx, int ry, Grey g);
void fillPolygon(Canvas& c, const std::vector<std::pair<int, int>>& points, Grey g);
// Copies the opaque pixels of src to dst at (dx, dy), optionally mirrored left-right.
void blit(Canvas& dst, const Canvas& src, int dx, int dy, bool mirror = false);
// Copies a rectangle of src.
void blitRect(Canvas& dst, const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
// Replaces every opaque pixel of one grey with another inside a rectangle.
void recolour(Canvas& c, int x, int y, int w, int h, Grey from, Grey to);
// A ball lit from the upper left: base grey, shade grey on the lower right side, highlight
// grey on a small upper-left cap, dithered between them.
void shadedBall(Canvas& c, int cx, int cy, int rx, int ry, Grey base, Grey shade, Grey highlight);
// A rough round rock: light grey face, dark lower side, outlined later by the caller.
void rock(Canvas& c, int cx, int cy, int rx, int ry, int seed);

enum class TreeLook { Summer, Felled, Bare };
// A broad-leaved tree standing on (x, groundY): trunk and a clustered crown of radius r.
void leafTree(Canvas& c, int x, int groundY, int r, int seed, TreeLook look);
// A conifer of the given height and half width standing on (x, groundY).
void conifer(Canvas& c, int x, int groundY, int h, int halfWidth, int seed, TreeLook look, bool pine);
// A cut stump and, beside it, a felled log.
void stump(Canvas& c, int x, int groundY, int seed, bool withLog);

} // namespace contentgen::scenery
