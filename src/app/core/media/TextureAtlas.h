#pragma once
// Copies of small textures gathered on a few large pages, so that sprites of different images
// can go out in one vertex array with one draw call. A copy is exact (the same texels, never
// smoothed, never repeated) and has a transparent gap around it, so a sprite drawn from the
// page with its rectangle moved by the copy's offset shows the same pixels as from its own
// texture. The owner forgets every copy whenever any texture it manages changes.
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace game {

struct AtlasPlace {
    const sf::Texture* page = nullptr; // null: the texture is not on a page
    sf::Vector2i offset;
};

class TextureAtlas {
public:
    // The side of a page, and the largest side of a texture taken onto one: two copies with
    // their gaps fit across a page and down it. Pages stay small because the software
    // rasterizer's cost of a draw call grows with the size of its texture.
    static constexpr unsigned kPageSide = 512;
    static constexpr unsigned kGap = 2;
    static constexpr unsigned kMaxImageSide = kPageSide / 2 - kGap;
    static constexpr size_t kMaxPages = 4;

    // Where `texture` lies, copying it onto a page the first time. Textures that are smooth,
    // repeated, too large or that no page has room for are not placed (page null), and that
    // answer is remembered too until the next forget().
    AtlasPlace place(const sf::Texture& texture);
    // The answer given before for `texture`, or null when it was never asked for.
    const AtlasPlace* find(const sf::Texture* texture) const;
    // Remembers that `texture` stays off the pages.
    void refuse(const sf::Texture* texture) { places[texture] = AtlasPlace{}; }
    void forget();
    size_t pageCount() const { return pages.size(); }

private:
    struct Page {
        sf::Texture texture;
        unsigned shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    bool reserve(Page& page, sf::Vector2u size, sf::Vector2u& at);

    std::vector<std::unique_ptr<Page>> pages;
    std::unordered_map<const sf::Texture*, AtlasPlace> places;
};

} // namespace game
