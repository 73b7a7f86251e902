#pragma once
// Copies of small textures gathered on a few large pages, so that sprites of different images
// can go out in one vertex array with one draw call. A copy is exact (the same texels, never
// smoothed, never repeated) and has a transparent gap around it, so a sprite drawn from the
// page with its rectangle moved by the copy's offset shows the same pixels as from its own
// texture. The owner forgets every copy whenever any texture it manages changes.
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>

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

    // Rectangles inside `rect` of a texture placed through place() (on a page or not; its own
    // coordinates, rect's width and height positive and inside the texture) that together hold every texel that is not
    // fully clear, and no two of which overlap: drawing only them shows what drawing all of
    // `rect` shows, with fewer pixels to fill where the picture is sparse. Kept until the next
    // forget(); null for a texture never passed to place(), a smooth or repeated one, or a
    // rectangle outside it.
    const std::vector<sf::IntRect>* cover(const sf::Texture& texture, const sf::IntRect& rect);

private:
    struct Page {
        sf::Texture texture;
        unsigned shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    bool reserve(Page& page, sf::Vector2u size, sf::Vector2u& at);

    std::vector<std::unique_ptr<Page>> pages;
    std::unordered_map<const sf::Texture*, AtlasPlace> places;
    // Which texels of a texture on a page are not fully clear (1 a texel, row by row), read
    // back the first time a cover of it is asked for.
    struct SolidMask {
        unsigned width = 0, height = 0;
        std::vector<uint8_t> solid;
    };
    std::unordered_map<const sf::Texture*, SolidMask> masks;
    // Textures passed to place() that stay off the pages (too large, or no room): the owner's
    // own, whose changes it reports through forget() as for those on the pages.
    std::unordered_map<const sf::Texture*, bool> placedOff;
    struct CoverKey {
        const sf::Texture* texture;
        int left, top, width, height;
        bool operator==(const CoverKey& other) const = default;
    };
    struct CoverKeyHash {
        size_t operator()(const CoverKey& key) const;
    };
    std::unordered_map<CoverKey, std::vector<sf::IntRect>, CoverKeyHash> covers;
};

// The cover of `rect` over a mask of `stride` texels a row (1: not fully clear): the rect cut
// into cells of `cell` texels, each cell trimmed to its solid texels and dropped when it has
// none, and neighbouring trimmed cells of the same height (then of the same width) joined.
std::vector<sf::IntRect> solidCover(const uint8_t* solid, unsigned stride, const sf::IntRect& rect, int cell);

} // namespace game
