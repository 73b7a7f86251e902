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

// The surface's drawing passes for one tile, appended in drawing order.
void landPieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out);  // pass 2
void edgePieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out);  // pass 3
void trailPieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out); // pass 4
// The cave level's pieces for one tile; none for a tile without cave floor.
void cavePieces(const SMapTile& tile, const TerrainTileFrame& frame, std::vector<TerrainPiece>& out);

} // namespace game
