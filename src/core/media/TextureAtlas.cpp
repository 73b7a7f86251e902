/*
 * Copies small textures onto shared page textures and works out which rectangles of a texture hold
 * its visible pixels. place() finds room through reserve(), copies the pixels and records the
 * outcome; find() only looks that record up. cover() answers only for textures place() has seen:
 * it reads their alpha into a mask, lets solidCover() split it at several cell sizes and keeps the
 * cheapest result. Everything is keyed by texture address and kept until forget(), so a texture
 * that changes or is destroyed needs a forget() before its next use here.
 */
#include "core/media/TextureAtlas.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <functional>

namespace game {

// Each image takes kGap extra texels to its right and below, which keeps neighbours apart. A
// failed call can still have closed the current shelf, so later images on this page then start on
// the next one.
bool TextureAtlas::reserve(Page& page, sf::Vector2u size, sf::Vector2u& at) {
    const unsigned side = page.texture.getSize().x;
    const unsigned w = size.x + kGap, h = size.y + kGap;
    // Shelves from the top: a row of images as tall as its tallest, the next below it.
    if (page.shelfX + w > side) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + h > page.texture.getSize().y || w > side) return false;
    at = {page.shelfX, page.shelfY};
    page.shelfX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    return true;
}

const AtlasPlace* TextureAtlas::find(const sf::Texture* texture) const {
    auto found = places.find(texture);
    return found == places.end() ? nullptr : &found->second;
}

// The result is remembered even when it has no page, so a texture that did not fit is not tried
// again until forget().
AtlasPlace TextureAtlas::place(const sf::Texture& texture) {
    auto found = places.find(&texture);
    if (found != places.end()) return found->second;
    AtlasPlace result;
    const sf::Vector2u size = texture.getSize();
    const bool fits = size.x > 0 && size.y > 0 && size.x <= kMaxImageSide && size.y <= kMaxImageSide;
    // A page is a plain texture: it cannot repeat one image inside it, smoothing would blend
    // across the copy's edges, and sRGB texels would lose their conversion.
    if (fits && !texture.isSmooth() && !texture.isRepeated() && !texture.isSrgb()) {
        sf::Vector2u at;
        Page* chosen = nullptr;
        for (const std::unique_ptr<Page>& page : pages)
            if (reserve(*page, size, at)) {
                chosen = page.get();
                break;
            }
        const unsigned side = std::min(kPageSide, sf::Texture::getMaximumSize());
        // The side test ensures that any image passing the size limit fits on a fresh page.
        if (!chosen && pages.size() < kMaxPages && side >= kMaxImageSide + kGap) {
            auto page = std::make_unique<Page>();
            // Transparent everywhere, so the gaps between copies stay empty.
            sf::Image clear;
            clear.create(side, side, sf::Color::Transparent);
            if (page->texture.loadFromImage(clear) && reserve(*page, size, at)) {
                // Pages are held by pointer, so the texture addresses already given out in places
                // survive growth of this vector.
                pages.push_back(std::move(page));
                chosen = pages.back().get();
            }
        }
        if (chosen) {
            chosen->texture.update(texture, at.x, at.y);
            result.page = &chosen->texture;
            result.offset = sf::Vector2i(int(at.x), int(at.y));
        }
    }
    places[&texture] = result;
    if (!result.page) placedOff[&texture] = true;
    return result;
}

// All five go together, since places point into pages and a new texture may reuse an old address.
// Page and cover pointers handed out earlier are dangling afterwards.
void TextureAtlas::forget() {
    pages.clear();
    places.clear();
    masks.clear();
    covers.clear();
    placedOff.clear();
}

size_t TextureAtlas::CoverKeyHash::operator()(const CoverKey& key) const {
    size_t h = std::hash<const void*>()(key.texture);
    for (int part : {key.left, key.top, key.width, key.height}) h = h * 1000003u ^ std::hash<int>()(part);
    return h;
}

const std::vector<sf::IntRect>* TextureAtlas::cover(const sf::Texture& texture, const sf::IntRect& rect) {
    const CoverKey key{&texture, rect.left, rect.top, rect.width, rect.height};
    auto known = covers.find(key);
    if (known != covers.end()) return &known->second;
    const AtlasPlace* place = find(&texture);
    // A texture that place() tried but could not put on a page still gets a cover.
    if (!place || (!place->page && placedOff.find(&texture) == placedOff.end())) return nullptr;
    if (texture.isSmooth() || texture.isRepeated()) return nullptr;
    const sf::Vector2u size = texture.getSize();
    if (rect.left < 0 || rect.top < 0 || rect.width <= 0 || rect.height <= 0 ||
        unsigned(rect.left + rect.width) > size.x || unsigned(rect.top + rect.height) > size.y)
        return nullptr;
    auto mask = masks.find(&texture);
    if (mask == masks.end()) {
        // Reading a texture back from the graphics card is slow, so it happens once per texture
        // and the mask serves every later rectangle.
        const sf::Image pixels = texture.copyToImage();
        SolidMask read;
        read.width = pixels.getSize().x;
        read.height = pixels.getSize().y;
        read.solid.resize(size_t(read.width) * read.height);
        const uint8_t* rgba = pixels.getPixelsPtr();
        for (size_t i = 0; i < read.solid.size(); ++i) read.solid[i] = rgba[4 * i + 3] != 0 ? 1 : 0;
        mask = masks.emplace(&texture, std::move(read)).first;
    }
    if (mask->second.width != size.x || mask->second.height != size.y) return nullptr;
    // Of the covers with cells of 8, 16 and 32 texels and the one box, the cheapest: a part
    // costs the software rasterizer about what filling 64 texels does (its calling thread sets
    // up every corner, its workers fill the pixels). A scattered picture then goes out in a few
    // boxes, a compact one in one.
    constexpr long kPartCostInTexels = 64;
    std::vector<sf::IntRect> best;
    long bestCost = -1;
    // The last size makes a single cell of the whole rectangle. For a 32 by 32 rectangle with
    // solid 8 by 8 blocks in two opposite corners, cell 32 costs 64 + 1024 = 1088 and cell 16
    // costs 2 * 64 + 2 * 64 = 256, so the two boxes win. A fully clear rectangle gives an empty
    // list, not null.
    for (int cell : {32, 16, 8, std::max(rect.width, rect.height)}) {
        std::vector<sf::IntRect> parts = solidCover(mask->second.solid.data(), size.x, rect, cell);
        long cost = kPartCostInTexels * long(parts.size());
        for (const sf::IntRect& part : parts) cost += long(part.width) * long(part.height);
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = std::move(parts);
        }
    }
    return &covers.emplace(key, std::move(best)).first->second;
}

// Boxes are in the mask's own coordinates, not relative to rect, and never overlap because each
// stays within its cells. The caller must keep rect inside the mask; only empty sizes are checked
// here.
std::vector<sf::IntRect> solidCover(const uint8_t* solid, unsigned stride, const sf::IntRect& rect, int cell) {
    std::vector<sf::IntRect> parts;
    if (rect.width <= 0 || rect.height <= 0 || cell <= 0) return parts;
    const int right = rect.left + rect.width, bottom = rect.top + rect.height;
    for (int cy = rect.top; cy < bottom; cy += cell) {
        const int cellBottom = std::min(bottom, cy + cell);
        const size_t rowStart = parts.size();
        for (int cx = rect.left; cx < right; cx += cell) {
            const int cellRight = std::min(right, cx + cell);
            // Starts inside out, so a cell without solid pixels leaves x0 >= x1 and is skipped.
            int x0 = cellRight, x1 = cx, y0 = cellBottom, y1 = cy;
            for (int y = cy; y < cellBottom; ++y)
                for (int x = cx; x < cellRight; ++x)
                    if (solid[size_t(y) * stride + size_t(x)]) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x + 1);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y + 1);
                    }
            if (x0 >= x1) continue;
            const sf::IntRect box(x0, y0, x1 - x0, y1 - y0);
            // Joined to the box left of it when they meet edge to edge over the same rows.
            if (parts.size() > rowStart) {
                sf::IntRect& last = parts.back();
                if (last.left + last.width == box.left && last.top == box.top && last.height == box.height) {
                    last.width += box.width;
                    continue;
                }
            }
            parts.push_back(box);
        }
        // Boxes of this row joined to a box of the rows above that they continue exactly.
        for (size_t i = rowStart; i < parts.size();) {
            const sf::IntRect box = parts[i];
            bool joined = false;
            for (size_t j = 0; j < rowStart && !joined; ++j) {
                sf::IntRect& above = parts[j];
                if (above.left == box.left && above.width == box.width && above.top + above.height == box.top) {
                    above.height += box.height;
                    joined = true;
                }
            }
            if (joined) {
                parts.erase(parts.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    return parts;
}

} // namespace game
