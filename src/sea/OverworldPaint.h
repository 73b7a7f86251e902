#pragma once
// The sailing map's picture as a list: every sprite, filled rectangle and town label of a frame,
// in the order they cover one another, and the painter that puts such a list on a render
// target. The map's drawing operations fill the list while they run their rules (the blocked
// grid, the sightings of points of interest, the pointers); the frame paints it once, so tests
// read what was drawn from the list and compare the batched picture with the one drawn item by
// item.
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <string>
#include <vector>

class SpriteManager;

namespace game {

class FontManager;

enum OverworldItemKind : uint8_t {
    OVERWORLD_SPRITE = 0, // a sprite of a group
    OVERWORLD_FILL = 1,   // a rectangle of a palette colour, no outline
    OVERWORLD_LABEL = 2,  // a line of text in a font slot and a palette colour
};

// The runs the painter batches. In a run whose images lie apart, sprites of different images
// never cover one another where they differ (the sea's wave cells lie 96 units apart; a land
// mark lies inside its own tile, which later tiles' ground starts right of or below), so each
// image's sprites go out in one call. In the other runs the painter keeps the list's order and
// starts a new call only where the image changes (images on one atlas page count as one); a
// label's glyphs join the run of its font's image. Labels stand only in runs kept in order.
enum OverworldLayer : uint8_t {
    OVERWORLD_LAYER_WATER = 0,
    OVERWORLD_LAYER_WAVES,       // images apart
    OVERWORLD_LAYER_LAND_SHADOW,
    OVERWORLD_LAYER_LAND,        // images apart: ground and land marks
    OVERWORLD_LAYER_FORESTS,
    OVERWORLD_LAYER_TOWNS,
    OVERWORLD_LAYER_POIS,
    OVERWORLD_LAYER_CLOUD_SHADOWS,
    OVERWORLD_LAYER_SHIPS,
    OVERWORLD_LAYER_CLOUDS,
    OVERWORLD_LAYER_OVERLAY,
    OVERWORLD_LAYER_BINOCULARS, // kept in order; the binoculars arrange their own runs
};

bool overworldLayerImagesApart(uint8_t layer);

struct OverworldDrawItem {
    uint8_t kind = OVERWORLD_SPRITE;
    uint8_t layer = OVERWORLD_LAYER_WATER;
    uint8_t group = 0;   // sprite: its group
    uint8_t colour = 0;  // fill and label: the palette colour
    int16_t index = 0;   // sprite: its index in the group; label: its text in the frame's labels
    int16_t font = 0;    // label: the font slot
    bool ownOrigin = false; // sprite: `origin` replaces the anchor of its group
    sf::IntRect rect;       // sprite: texture rectangle, width 0 for the whole image; fill: pixels
    sf::Vector2f position;  // sprite and label: pixels
    sf::Vector2f origin;    // sprite, with ownOrigin: texture pixels
    float rotation = 0.0f;  // sprite: degrees, clockwise
};

// One frame's list and the texts its labels show.
struct OverworldPicture {
    std::vector<OverworldDrawItem> items;
    std::vector<std::string> labels;

    void clear() {
        items.clear();
        labels.clear();
    }
    // A sprite with its group's anchor, or with an origin of its own.
    void sprite(uint8_t layer, int group, int index, float x, float y);
    void sprite(uint8_t layer, int group, int index, const sf::IntRect& rect, float x, float y);
    void sprite(uint8_t layer, int group, int index, const sf::IntRect& rect, float x, float y,
                sf::Vector2f origin, float rotation);
    void fill(uint8_t layer, const sf::IntRect& pixels, int colour);
    void label(uint8_t layer, const std::string& text, int font, float x, float y, int colour);
};

// Puts the picture's items from `first` on on the target with the sprite manager's current
// sprites, palette and atlas and the font manager's fonts (either may be null: what needs it
// is left out). Batched, it makes one call per run of an image as described above; unbatched,
// one call per item. Both show the same pixels. `drawCalls`, when set, counts the calls made.
void paintOverworldPicture(sf::RenderTarget& target, SpriteManager* sprites, FontManager* fonts,
                           const OverworldPicture& picture, size_t first, bool batched, uint32_t* drawCalls);

} // namespace game
