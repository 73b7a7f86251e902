// Copies of small textures on shared pages: exact texels at places that never overlap, a
// transparent gap around each, a new page once one is full, and textures that a copy would
// show differently kept off the pages.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <memory>
#include <vector>

#include "app/core/media/TextureAtlas.h"

using game::AtlasPlace;
using game::TextureAtlas;

namespace {

// A texture of opaque texels that differ from their neighbours, so a shifted copy shows.
std::unique_ptr<sf::Texture> patterned(unsigned w, unsigned h, int seed) {
    sf::Image image;
    image.create(w, h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            image.setPixel(x, y, sf::Color(sf::Uint8(x * 7 + seed), sf::Uint8(y * 13 + seed), sf::Uint8(x ^ y), 255));
    auto texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromImage(image)) return nullptr;
    return texture;
}

TEST(TextureAtlasPages, CopiesExactApartAndSurroundedByTransparency) {
    TextureAtlas atlas;
    const sf::Vector2u sizes[] = {{96, 40}, {30, 30}, {254, 20}, {1, 1}, {100, 254}, {64, 64}, {253, 33}, {17, 200}};
    std::vector<std::unique_ptr<sf::Texture>> textures;
    std::vector<AtlasPlace> places;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        textures.push_back(patterned(sizes[i].x, sizes[i].y, int(i) * 31));
        ASSERT_NE(textures.back(), nullptr);
        places.push_back(atlas.place(*textures.back()));
        ASSERT_NE(places.back().page, nullptr) << i;
        EXPECT_EQ(atlas.place(*textures.back()).offset, places.back().offset) << "asked again, the same place";
    }
    EXPECT_EQ(atlas.pageCount(), 1u);
    const sf::Image page = places[0].page->copyToImage();
    for (size_t i = 0; i < places.size(); ++i) {
        const sf::IntRect mine(places[i].offset, sf::Vector2i(sizes[i]));
        const sf::IntRect padded(mine.left, mine.top, mine.width + int(TextureAtlas::kGap), mine.height + int(TextureAtlas::kGap));
        EXPECT_GE(mine.left, 0);
        EXPECT_LE(padded.left + padded.width, int(page.getSize().x));
        EXPECT_LE(padded.top + padded.height, int(page.getSize().y));
        for (size_t j = 0; j < i; ++j) {
            const sf::IntRect other(places[j].offset, sf::Vector2i(sizes[j]));
            EXPECT_FALSE(padded.intersects(other)) << i << " and " << j;
        }
        const sf::Image source = textures[i]->copyToImage();
        int wrong = 0;
        for (unsigned y = 0; y < sizes[i].y; ++y)
            for (unsigned x = 0; x < sizes[i].x; ++x)
                wrong += page.getPixel(unsigned(mine.left) + x, unsigned(mine.top) + y) != source.getPixel(x, y) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << i;
        // The column right of the copy and the row below it stay empty.
        const unsigned right = unsigned(mine.left + mine.width), below = unsigned(mine.top + mine.height);
        if (right < page.getSize().x) EXPECT_EQ(page.getPixel(right, unsigned(mine.top)).a, 0) << i;
        if (below < page.getSize().y) EXPECT_EQ(page.getPixel(unsigned(mine.left), below).a, 0) << i;
    }
}

TEST(TextureAtlasPages, AFullPageStartsAnotherAndForgetEmptiesAll) {
    TextureAtlas atlas;
    // Copies of the largest size, with their gaps, go two across a page and two down it: the
    // fifth starts a second page.
    const unsigned side = TextureAtlas::kMaxImageSide;
    ASSERT_EQ(2 * (side + TextureAtlas::kGap), TextureAtlas::kPageSide);
    std::vector<std::unique_ptr<sf::Texture>> textures;
    std::vector<AtlasPlace> places;
    for (int i = 0; i < 5; ++i) {
        textures.push_back(patterned(side, side, i));
        places.push_back(atlas.place(*textures.back()));
        ASSERT_NE(places.back().page, nullptr) << i;
    }
    EXPECT_EQ(places[3].page, places[0].page);
    EXPECT_EQ(places[3].offset, sf::Vector2i(int(side + TextureAtlas::kGap), int(side + TextureAtlas::kGap)));
    EXPECT_NE(places[4].page, places[0].page);
    EXPECT_EQ(atlas.pageCount(), 2u);
    EXPECT_EQ(places[4].offset, sf::Vector2i(0, 0));

    atlas.forget();
    EXPECT_EQ(atlas.pageCount(), 0u);
    EXPECT_EQ(atlas.find(textures[0].get()), nullptr);
}

TEST(TextureAtlasPages, TexturesACopyWouldChangeStayOff) {
    TextureAtlas atlas;
    auto smooth = patterned(32, 32, 1);
    smooth->setSmooth(true);
    auto repeated = patterned(32, 32, 2);
    repeated->setRepeated(true);
    auto wide = patterned(TextureAtlas::kMaxImageSide + 1, 8, 3);
    auto tall = patterned(8, TextureAtlas::kMaxImageSide + 1, 4);
    sf::Texture empty;
    for (const sf::Texture* texture : {smooth.get(), repeated.get(), wide.get(), tall.get(), &empty}) {
        EXPECT_EQ(atlas.place(*texture).page, nullptr) << texture->getSize().x << " x " << texture->getSize().y;
        ASSERT_NE(atlas.find(texture), nullptr) << "the answer is remembered";
        EXPECT_EQ(atlas.find(texture)->page, nullptr);
    }
    EXPECT_EQ(atlas.pageCount(), 0u);
    atlas.refuse(nullptr);
    EXPECT_EQ(atlas.find(nullptr)->page, nullptr);
}

} // namespace
