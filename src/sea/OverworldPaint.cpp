/*
 * Gathers one frame's draw list and turns it into draw calls. The sprite, fill and label methods
 * only append items; a label's text goes into a second vector that its item refers to by index. A
 * painter, made anew for each paint call, either cuts the list into runs of equal layer and
 * collects their triangles in one shared vertex array, sent out when the texture changes, or draws
 * item by item through SFML objects. Both ways find images and fonts through the same two lookups,
 * so an item that fails its lookup is missing from either picture.
 */
#include "sea/OverworldPaint.h"

#include <algorithm>
#include <cmath>

#include "core/Helpers.h"
#include "core/media/SpriteBatch.h"
#include "core/media/SpriteManager.h"
#include "gui/text/BitmapFont.h"
#include "ui/layouts/FontManager.h"

namespace game {

// A layer named here goes through paintApart, which regroups its items by texture. Labels have no
// texture key there and are passed over, so a layer that carries labels must not be added.
bool overworldLayerImagesApart(uint8_t layer) {
    return layer == OVERWORLD_LAYER_WAVES || layer == OVERWORLD_LAYER_LAND;
}

void OverworldPicture::sprite(uint8_t layer, int group, int index, float x, float y) {
    // The empty rectangle has width 0, which the painter reads as the sprite's own texture
    // rectangle.
    sprite(layer, group, index, sf::IntRect(), x, y);
}

void OverworldPicture::sprite(uint8_t layer, int group, int index, const sf::IntRect& rect, float x, float y) {
    OverworldDrawItem item;
    item.kind = OVERWORLD_SPRITE;
    item.layer = layer;
    // The item keeps the group in 8 bits and the index in 16, so group 256 would wrap to 0. An
    // index of -1 survives the cast and is left out later by spriteOf.
    item.group = uint8_t(group);
    item.index = int16_t(index);
    item.rect = rect;
    item.position = sf::Vector2f(x, y);
    items.push_back(item);
}

void OverworldPicture::sprite(uint8_t layer, int group, int index, const sf::IntRect& rect, float x, float y,
                              sf::Vector2f origin, float rotation) {
    sprite(layer, group, index, rect, x, y);
    // The call above has just appended the item, so back() is that one and only the extra fields
    // need filling in.
    items.back().ownOrigin = true;
    items.back().origin = origin;
    items.back().rotation = rotation;
}

void OverworldPicture::fill(uint8_t layer, const sf::IntRect& pixels, int colour) {
    OverworldDrawItem item;
    item.kind = OVERWORLD_FILL;
    item.layer = layer;
    item.rect = pixels;
    item.colour = uint8_t(colour);
    items.push_back(item);
}

void OverworldPicture::label(uint8_t layer, const std::string& text, int font, float x, float y, int colour) {
    OverworldDrawItem item;
    item.kind = OVERWORLD_LABEL;
    item.layer = layer;
    // Taken before the text is pushed: with two labels stored the item gets 2, and the text then
    // lands in labels[2].
    item.index = int16_t(labels.size());
    item.font = int16_t(font);
    item.position = sf::Vector2f(x, y);
    item.colour = uint8_t(colour);
    labels.push_back(text);
    items.push_back(item);
}

namespace {

// The key of the untextured run of filled rectangles: an address no texture has.
const char overworldFillRunTag = 0;
// Only compared, never read through: flush swaps it for a null texture before drawing. It must
// differ from null, which runKey returns for an item to leave out.
const sf::Texture* const kFillRun = reinterpret_cast<const sf::Texture*>(&overworldFillRunTag);

// Holds the target and the picture by reference, so it must not outlive the paint call, nor may
// the list change meanwhile. Each run ends with a flush, so the vertex array is empty when the
// next one starts.
class OverworldPainter {
public:
    OverworldPainter(sf::RenderTarget& target, SpriteManager* sprites, FontManager* fonts,
                     const OverworldPicture& picture, size_t start, uint32_t* drawCalls)
        : target(target), sprites(sprites), fonts(fonts), picture(picture), start(start), drawCalls(drawCalls) {
        // Separate triangles, not a strip, let unconnected quads follow one another in one array.
        vertices.setPrimitiveType(sf::Triangles);
    }

    void paintBatched() {
        const std::vector<OverworldDrawItem>& items = picture.items;
        size_t first = start;
        while (first < items.size()) {
            // Only neighbours of equal layer form a run; nothing is sorted. Layers 1, 1, 3, 1 give
            // three runs: items 0 to 1, item 2 and item 3.
            size_t end = first;
            while (end < items.size() && items[end].layer == items[first].layer) ++end;
            if (overworldLayerImagesApart(items[first].layer))
                paintApart(first, end);
            else
                paintInOrder(first, end);
            first = end;
        }
    }

    void paintOneByOne() {
        for (size_t i = start; i < picture.items.size(); ++i) {
            const OverworldDrawItem& item = picture.items[i];
            if (item.kind == OVERWORLD_SPRITE) {
                SpriteRecord* record = spriteOf(item);
                if (!record) continue;
                sf::Sprite& sprite = *record->sprite;
                // The sprite is shared with every other user of the image.
                const sf::IntRect ownRect = sprite.getTextureRect();
                const sf::Vector2f ownOrigin = sprite.getOrigin();
                const float ownRotation = sprite.getRotation();
                const sf::Vector2f ownPosition = sprite.getPosition();
                if (item.rect.width != 0) sprite.setTextureRect(item.rect);
                if (item.ownOrigin) sprite.setOrigin(item.origin);
                // Set even when the item gives none: its default of 0 replaces the sprite's own
                // rotation, as in addQuad. Scale and colour stay the sprite's own in both ways of
                // painting.
                sprite.setRotation(item.rotation);
                sprite.setPosition(item.position);
                target.draw(sprite);
                count(1);
                // Without this, a later item of the same image that brings no rectangle or origin
                // would inherit this one's.
                sprite.setTextureRect(ownRect);
                sprite.setOrigin(ownOrigin);
                sprite.setRotation(ownRotation);
                sprite.setPosition(ownPosition);
            } else if (item.kind == OVERWORLD_FILL) {
                sf::RectangleShape shape(sf::Vector2f(float(item.rect.width), float(item.rect.height)));
                shape.setPosition(float(item.rect.left), float(item.rect.top));
                shape.setFillColor(colour(item.colour));
                target.draw(shape);
                count(1);
            } else {
                paintLabel(item);
            }
        }
    }

private:
    // Null means the item is left out. The texture is checked here because runKey asks it for its
    // size without a further test.
    SpriteRecord* spriteOf(const OverworldDrawItem& item) const {
        if (!sprites || item.index < 0) return nullptr;
        const std::vector<SpriteRecord*>& group = sprites->groupSprites(item.group);
        if (size_t(item.index) >= group.size()) return nullptr;
        SpriteRecord* record = group[size_t(item.index)];
        return record && record->sprite && record->sprite->getTexture() ? record : nullptr;
    }

    // Without a sprite manager there is no palette: fills and labels come out black.
    sf::Color colour(int index) const { return sprites ? sprites->paletteColor(index) : sf::Color::Black; }

    void count(uint32_t calls) {
        if (drawCalls) *drawCalls += calls;
    }

    // The texture a sprite item goes out with (its atlas page when it has one) and the offset
    // of its rectangle there.
    const sf::Texture* runKey(const OverworldDrawItem& item, SpriteRecord*& record, sf::Vector2i& offset) const {
        offset = sf::Vector2i();
        // A fill leaves the record null, which addQuad allows because it reads the record for
        // sprites only.
        if (item.kind == OVERWORLD_FILL) return kFillRun;
        if (item.kind != OVERWORLD_SPRITE) return nullptr;
        record = spriteOf(item);
        if (!record) return nullptr;
        const sf::Texture* own = record->sprite->getTexture();
        // The same choice as in addQuad, so the rectangle tested is the one drawn.
        const sf::IntRect r = item.rect.width != 0 ? item.rect : record->sprite->getTextureRect();
        // A rectangle reaching past its texture samples the texture's clamped edge; on a page
        // the neighbouring copy would show instead.
        const sf::Vector2u size = own->getSize();
        // On a 64 x 64 texture, left 48 with width 16 ends at 64 and is inside; width 17 ends at
        // 65, so that item goes out with its own texture instead of the page.
        const bool inside = r.left >= 0 && r.top >= 0 && r.width > 0 && r.height > 0 &&
                            r.left + r.width <= int(size.x) && r.top + r.height <= int(size.y);
        // Runs repeat one image many times: its place is asked for once per run.
        if (record != lastRecord || inside != lastInside) {
            // The record alone is not enough as a key, since one image can be used both inside and
            // past its edge. The remembered record starts null and this one is not, so the first
            // sprite is looked up.
            lastRecord = record;
            lastInside = inside;
            lastPlace = inside ? sprites->atlasPlace(own) : AtlasPlace{};
        }
        if (!lastPlace.page) return own;
        offset = lastPlace.offset;
        return lastPlace.page;
    }

    // The item's two triangles, as the render target would draw the sprite or the rectangle.
    void addQuad(const OverworldDrawItem& item, SpriteRecord* record, sf::Vector2i offset) {
        if (item.kind == OVERWORLD_FILL) {
            const sf::Color c = colour(item.colour);
            const float l = float(item.rect.left), t = float(item.rect.top);
            const float r = l + float(item.rect.width), b = t + float(item.rect.height);
            const sf::Vertex corners[4] = {{{l, t}, c}, {{l, b}, c}, {{r, t}, c}, {{r, b}, c}};
            // The triangles share the edge from bottom left to top right. A fill at (10, 20) of 30
            // x 5 has the corners (10, 20), (10, 25), (40, 20) and (40, 25).
            for (int i : {0, 1, 2, 2, 1, 3}) vertices.append(corners[i]);
            return;
        }
        const sf::Sprite& sprite = *record->sprite;
        // Placement is worked out on a separate object, so the shared sprite is untouched and
        // needs no restoring, unlike in paintOneByOne.
        sf::Transformable placed;
        placed.setOrigin(item.ownOrigin ? item.origin : sprite.getOrigin());
        placed.setScale(sprite.getScale());
        placed.setRotation(item.rotation);
        placed.setPosition(item.position);
        appendSpriteQuad(vertices, item.rect.width != 0 ? item.rect : sprite.getTextureRect(), placed.getTransform(),
                         sprite.getColor(), offset);
    }

    void flush(const sf::Texture* key) {
        // The first change of texture in a run arrives with a null key and nothing gathered: no
        // call is made or counted.
        if (vertices.getVertexCount() > 0 && key) {
            sf::RenderStates states;
            states.texture = key == kFillRun ? nullptr : key;
            target.draw(vertices, states);
            count(1);
        }
        vertices.clear();
    }

    // Textures A, A, B, A make three calls, as the second stretch of A must still cover B. Items
    // left out do not end a stretch.
    void paintInOrder(size_t first, size_t end) {
        const sf::Texture* current = nullptr;
        for (size_t i = first; i < end; ++i) {
            const OverworldDrawItem& item = picture.items[i];
            if (item.kind == OVERWORLD_LABEL) {
                // The glyphs join the run of the font's texture like sprites of one image.
                gui::BitmapFont* font = labelFont(item);
                if (!font) continue;
                font->setColor(colour(item.colour));
                font->forEachGlyph(picture.labels[size_t(item.index)], labelRect(item), [&](const sf::Sprite& glyph) {
                    const sf::Texture* key = glyph.getTexture();
                    if (!key) return;
                    if (key != current) {
                        // The triangles gathered so far belong to the old texture, so they must go
                        // out before the key changes and before this glyph is added.
                        flush(current);
                        current = key;
                    }
                    appendSpriteQuad(vertices, glyph.getTextureRect(), glyph.getTransform(), glyph.getColor());
                });
                continue;
            }
            SpriteRecord* record = nullptr;
            sf::Vector2i offset;
            const sf::Texture* key = runKey(item, record, offset);
            if (!key) continue;
            if (key != current) {
                flush(current);
                current = key;
            }
            addQuad(item, record, offset);
        }
        flush(current);
    }

    // A first pass collects the distinct keys, then the run is scanned once per key. Images on one
    // atlas page share a key, and so do all the fills.
    void paintApart(size_t first, size_t end) {
        // Few images share such a run: each goes out whole, in the order they first appear.
        const sf::Texture* keys[8] = {};
        size_t keyCount = 0;
        for (size_t i = first; i < end; ++i) {
            SpriteRecord* record = nullptr;
            sf::Vector2i offset;
            const sf::Texture* key = runKey(picture.items[i], record, offset);
            if (!key || std::find(keys, keys + keyCount, key) != keys + keyCount) continue;
            // Tested after the search for duplicates, so eight textures still fit and only a ninth
            // different one gets here. No quad has been added yet, so paintInOrder starts with an
            // empty array.
            if (keyCount == 8) {
                // More images than the run was made for: keep the list's order instead.
                paintInOrder(first, end);
                return;
            }
            keys[keyCount++] = key;
        }
        for (size_t k = 0; k < keyCount; ++k) {
            for (size_t i = first; i < end; ++i) {
                SpriteRecord* record = nullptr;
                sf::Vector2i offset;
                // Asked again because the record and the offset belong to this item and were not
                // kept from the first pass.
                if (runKey(picture.items[i], record, offset) == keys[k]) addQuad(picture.items[i], record, offset);
            }
            flush(keys[k]);
        }
    }

    gui::BitmapFont* labelFont(const OverworldDrawItem& item) const {
        gui::BitmapFont* font = fonts ? fonts->getFont(item.font) : nullptr;
        if (!font || item.index < 0 || size_t(item.index) >= picture.labels.size()) return nullptr;
        return font;
    }
    static sf::IntRect labelRect(const OverworldDrawItem& item) {
        // Drops the fraction, 10.7 becoming 10. Both ways of painting use it, so a label lands on
        // the same pixel in each.
        return sf::IntRect(int(item.position.x), int(item.position.y), 0, 0);
    }

    // Item by item: the font draws glyph by glyph.
    void paintLabel(const OverworldDrawItem& item) {
        gui::BitmapFont* font = labelFont(item);
        if (!font) return;
        font->setColor(colour(item.colour));
        font->forEachGlyph(picture.labels[size_t(item.index)], labelRect(item), [&](const sf::Sprite& glyph) {
            target.draw(glyph);
            // A label adds one call per glyph here, whereas in a batched run its glyphs can share
            // one.
            count(1);
        });
    }

    sf::RenderTarget& target;
    SpriteManager* sprites;
    FontManager* fonts;
    const OverworldPicture& picture;
    size_t start;
    uint32_t* drawCalls;
    sf::VertexArray vertices;
    // These three remember runKey's last atlas lookup; they are mutable because runKey is const.
    mutable const SpriteRecord* lastRecord = nullptr;
    mutable bool lastInside = false;
    mutable AtlasPlace lastPlace;
};

} // namespace

// Calls are added to the counter, which is not reset here, so the caller sets its starting value.
// A first at or past the end of the list draws nothing.
void paintOverworldPicture(sf::RenderTarget& target, SpriteManager* sprites, FontManager* fonts,
                           const OverworldPicture& picture, size_t first, bool batched, uint32_t* drawCalls) {
    OverworldPainter painter(target, sprites, fonts, picture, first, drawCalls);
    if (batched)
        painter.paintBatched();
    else
        painter.paintOneByOne();
}

} // namespace game
