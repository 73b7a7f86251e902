#pragma once
// The terrain of the local map has no tile images of its own: every frame it is assembled from
// pieces of a few sheets, chosen by each visible tile's transition bits, height, features,
// flags and trails. The passes compute a tile's pieces as plain values, so the choice can be
// checked without a window; the world then draws them in the order computed, consecutive
// pieces of one image in one call.
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

namespace game {

struct SMapTile;

struct TerrainPiece {
    int image = 0;            // position in the map sprite group
    sf::IntRect rect;         // texture rectangle; width 0 keeps the image's own rectangle
    int x = 0;                // screen point where the origin lands
    int y = 0;
    sf::Vector2f origin;      // texture pixels from the rectangle's top-left
    bool imageOrigin = false; // keeps the origin the image was loaded with instead
    bool operator==(const TerrainPiece&) const = default;
};

// Where one tile goes on screen: the UI scale and its top-left screen pixel; winter moves the
// sea-level pieces to their winter copy.
struct TerrainTileFrame {
    int s = 1;
    int px = 0;
    int py = 0;
    bool winter = false;
};

// Map sprite positions of the terrain sheets.
constexpr int kTerrainPathsSheet = 0;  // data/map/paths.png
constexpr int kTerrainMergedSheet = 1; // data/map/mergedtiles.png
// The base piece of every land tile: a square of the merged sheet, drawn over the tile's square.
constexpr int kLandBaseX = 0;
constexpr int kLandBaseY = 96;
constexpr int kLandBaseSize = 32;

// The surface's drawing passes for one tile, appended in drawing order.
void landPieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out);  // pass 2
void edgePieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out);  // pass 3
void trailPieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out); // pass 4
// Map sprite positions of the cave level's images (data/map/caves/).
enum CaveImage {
    CAVE_IMAGE_FLOOR = 50,               // floor.png
    CAVE_IMAGE_TOP = 51,                 // top.png: two 32 x 32 cells, odd columns take the right one
    CAVE_IMAGE_BOTTOM = 52,              // bottom.png
    CAVE_IMAGE_LEFT = 53,                // left.png
    CAVE_IMAGE_RIGHT = 54,               // right.png
    CAVE_IMAGE_TOP_RIGHT_CORNER = 57,    // top_right_corner.png, anchored top-right
    CAVE_IMAGE_TOP_LEFT_CORNER = 58,     // top_left_corner.png
    CAVE_IMAGE_PUDDLES = 60,             // puddles.png: two 32 x 32 cells
    CAVE_IMAGE_BOTTOM_RIGHT_CORNER = 63, // bottom_right_corner.png
    CAVE_IMAGE_BOTTOM_LEFT_CORNER = 64,  // bottom_left_corner.png
    CAVE_IMAGE_WATERFALL = 65,           // waterfall.png, anchored at its centre
    CAVE_IMAGE_GLOW_MUSHROOM = 67,       // glowmushroom.png: three 16 x 16 frames by amount
};

// The cave level's pieces for one tile; none for a tile without cave floor.
void cavePieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out);

} // namespace game
