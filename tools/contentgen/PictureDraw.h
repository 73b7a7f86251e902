#pragma once
// Drawing helpers for the larger pictures and icons (items, town, story scenes): shapes,
// dithered shading and outlines in the four grey levels.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "SceneryDraw.h"

namespace contentgen::pic {

// Kept in a namespace of their own so other generator files may name helpers alike; the
// basic shapes, outlines and copies are the scenery helpers'.
using scenery::blit;
using scenery::fillEllipse;
using scenery::fillPolygon;
using scenery::outline;
using scenery::recolour;
inline Grey pixelAt(const Canvas& c, int x, int y) { return scenery::greyAt(c, x, y); }
inline int canvasWidth(const Canvas& c) { return scenery::width(c); }
inline int canvasHeight(const Canvas& c) { return scenery::height(c); }

// Fixed-seed noise in [0, 1) for a coordinate, so every run draws the same picture.
double noise(int x, int y, uint32_t seed);
// Smoothly interpolated noise in [0, 1) with features about scale pixels across.
double smoothNoise(double x, double y, double scale, uint32_t seed);
// Ordered 4 x 4 dither: true where a level in [0, 1] should show the darker colour.
bool ditherOn(int x, int y, double level);

void thickLine(Canvas& c, int x0, int y0, int x1, int y1, int width, Grey g);
// Checkerboard of g over a rectangle (every other pixel), leaving the rest as it is.
void checker(Canvas& c, int x, int y, int w, int h, Grey g, int phase = 0);
// Sets g where the dither of level says so, inside a rectangle.
void ditherRect(Canvas& c, int x, int y, int w, int h, Grey g, double level);

// The game's bevelled button face: black rim, white top-left light, dark bottom-right shade.
void buttonFace(Canvas& c, int x, int y, int w, int h, Grey face, bool pressed = false);
// Centred label in the 5 x 7 face of Canvas::text.
void centredText(Canvas& c, int cx, int y, const std::string& text, Grey g, int scale = 1);

// Small figures reused across scenes.
void drawPerson(Canvas& c, int x, int footY, int height, Grey body, Grey head, bool hat);
void drawSailShip(Canvas& c, int x, int waterY, int length, bool sailsSet);
void drawPine(Canvas& c, int x, int baseY, int height, Grey g);
void drawLeafTree(Canvas& c, int x, int baseY, int radius, Grey g);
void drawHouse(Canvas& c, int x, int baseY, int w, int h, int roofH, Grey wall, Grey roof);
void drawWaves(Canvas& c, int x, int y, int w, int h, uint32_t seed);
void drawCloud(Canvas& c, int cx, int cy, int w, int h, Grey g, uint32_t seed);

} // namespace contentgen::pic
