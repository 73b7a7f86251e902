#pragma once
// The binoculars view at sea: a strip of sea and sky with the silhouette of the land ahead of
// the lead ship, cast as 300 rays over the world image, its shadow on the water, the shore
// and stands of trees. The stages are separate so that tests and the benchmark can run them on
// hand-made sector images; Overworld::drawBinocularsView strings them together every frame.
#include <array>
#include <cstddef>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "sea/OverworldPaint.h"

class SpriteManager;

namespace game {

class WorldInstance;

constexpr int kBinocularsColumns = 300;

// The work arrays of one frame, column k covering one ray.
struct BinocularsColumns {
    std::array<int, kBinocularsColumns> heights{};      // 0: no land on the ray
    std::array<double, kBinocularsColumns> distances{}; // tiles to the first land point, 0: none
    std::array<double, kBinocularsColumns> shadows{};
};

// Where the view stands on the screen and what it looks at.
struct BinocularsGeometry {
    int scale = 1;
    int cx = 0;       // screen width / 2
    int cyBase = 0;   // viewport height / 2 + 24 x scale
    int panelTop = 0; // the horizon: trunc(cyBase + 5 x scale x sin B)
    bool winter = false;
    double phaseA = 0.0, phaseB = 0.0; // the sea phases, degrees
    int hInt = 0;                      // the heading, normalised and truncated
};

// The rays from the view-centre tile (tx, ty) around heading h (normalised): heights and
// distances of every column. `points` is the caller's buffer, reused from ray to ray.
// Returns the number of sector lookups made.
int castBinocularsRays(WorldInstance* world, int tx, int ty, double h, BinocularsColumns& columns,
                       std::vector<sf::Vector2i>& points);
// Four in-place passes over the non-zero heights.
void smoothBinocularsHeights(std::array<int, kBinocularsColumns>& heights);
// Heights become their eighths; the shadows are computed and smoothed (the two below).
void computeBinocularsShadows(BinocularsColumns& columns, int hInt, int scale);
// Heights become their eighths and each column gets its shadow's depth.
void shadeBinocularsColumns(BinocularsColumns& columns, int hInt, int scale);
// Twelve in-place passes over the non-zero shadows.
void smoothBinocularsShadows(std::array<double, kBinocularsColumns>& shadows);

// Adds the view to the picture in drawing order: sea and waves, sky and gradient, the columns'
// two passes (when columns is set) and the glare. forBatching puts the first pass's shadow
// dithers ahead of its rectangles, which covers the same pixels.
void addBinocularsPicture(OverworldPicture& picture, const BinocularsGeometry& geometry,
                          const BinocularsColumns* columns, bool forBatching);
// Reorders the items from `first` on into as few runs of one image as it can without moving
// any item past one it overlaps, so the picture painted batched shows the same pixels as the
// items painted one by one in their order. Sprite bounds come from the sprite manager.
void arrangeBinocularsRuns(OverworldPicture& picture, size_t first, SpriteManager* sprites);

} // namespace game
