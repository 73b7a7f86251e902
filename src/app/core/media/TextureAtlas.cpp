/*
 * Packs copies of textures onto shared pages and remembers, by the texture's address, where each
 * copy lies or that it has none. A new texture is offered to the existing pages in order, and
 * another page is opened only when none has room.
 */
#include "app/core/media/TextureAtlas.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>

namespace game {

// On a page 512 wide, an image of 100 by 50 takes 102 by 52 with its gap; five fill 510, so the
// sixth starts a shelf at y 52.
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

AtlasPlace TextureAtlas::place(const sf::Texture& texture) {
    auto found = places.find(&texture);
    if (found != places.end()) return found->second;
    AtlasPlace result;
    const sf::Vector2u size = texture.getSize();
    const bool fits = size.x > 0 && size.y > 0 && size.x <= kMaxImageSide && size.y <= kMaxImageSide;
    if (fits && !texture.isSmooth() && !texture.isRepeated() && !texture.isSrgb()) {
        sf::Vector2u at;
        Page* chosen = nullptr;
        for (const std::unique_ptr<Page>& page : pages)
            if (reserve(*page, size, at)) {
                chosen = page.get();
                break;
            }
        const unsigned side = std::min(kPageSide, sf::Texture::getMaximumSize());
        // The graphics driver may allow less than 512, but a page must hold at least the largest
        // image with its gap, 254 + 2.
        if (!chosen && pages.size() < kMaxPages && side >= kMaxImageSide + kGap) {
            auto page = std::make_unique<Page>();
            // Transparent everywhere, so the gaps between copies stay empty.
            sf::Image clear;
            clear.create(side, side, sf::Color::Transparent);
            if (page->texture.loadFromImage(clear) && reserve(*page, size, at)) {
                pages.push_back(std::move(page));
                chosen = pages.back().get();
            }
        }
        if (chosen) {
            chosen->texture.update(texture, at.x, at.y);
            // Pages are held by pointer, so this address stays valid when the vector grows.
            result.page = &chosen->texture;
            result.offset = sf::Vector2i(int(at.x), int(at.y));
        }
    }
    // Refusals are stored too, which spares later calls the search.
    places[&texture] = result;
    return result;
}

void TextureAtlas::forget() {
    // Page pointers handed out earlier dangle from here on.
    pages.clear();
    places.clear();
}

} // namespace game
