// Copies of small textures on shared pages: exact texels at places that never overlap, a
// transparent gap around each, a new page once one is full, and textures that a copy would
// show differently kept off the pages.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/media/TextureAtlas.h"

using game::AtlasPlace;
using game::TextureAtlas;

namespace {

// A texture of opaque texels that differ from their neighbours, so a shifted copy shows.
std::unique_ptr<sf::Texture> patterned(unsigned w, unsigned h, int seed) {
    // Red steps by 7 per column and green by 13 per row. Both are odd, so modulo 256 a value comes
    // back only after 256 steps, and a copy shifted by less than that differs. The seed sets
    // textures of one size apart.
    sf::Image image;
    image.create(w, h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            image.setPixel(x, y, sf::Color(sf::Uint8(x * 7 + seed), sf::Uint8(y * 13 + seed), sf::Uint8(x ^ y), 255));
    auto texture = std::make_unique<sf::Texture>();
    // A failed upload gives null, which the first test asserts against before it uses the texture.
    if (!texture->loadFromImage(image)) return nullptr;
    return texture;
}

TEST(TextureAtlasPages, CopiesExactApartAndSurroundedByTransparency) {
    TextureAtlas atlas;
    // Wide, tall and one-texel sizes in no sorted order, so the packing has to cope with rows of
    // uneven height.
    const sf::Vector2u sizes[] = {{96, 40}, {30, 30}, {254, 20}, {1, 1}, {100, 254}, {64, 64}, {253, 33}, {17, 200}};
    // Held through pointers so that a texture keeps its address while the vector grows; find()
    // looks textures up by address.
    std::vector<std::unique_ptr<sf::Texture>> textures;
    std::vector<AtlasPlace> places;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        textures.push_back(patterned(sizes[i].x, sizes[i].y, int(i) * 31));
        ASSERT_NE(textures.back(), nullptr);
        places.push_back(atlas.place(*textures.back()));
        ASSERT_NE(places.back().page, nullptr) << i;
        EXPECT_EQ(atlas.place(*textures.back()).offset, places.back().offset) << "asked again, the same place";
    }
    // The checks below read the page of places[0] for all the copies, which is right only while a
    // single page exists.
    EXPECT_EQ(atlas.pageCount(), 1u);
    const sf::Image page = places[0].page->copyToImage();
    for (size_t i = 0; i < places.size(); ++i) {
        const sf::IntRect mine(places[i].offset, sf::Vector2i(sizes[i]));
        // The gap is counted on the right and below only, so a copy may touch the left or top edge
        // of the page.
        const sf::IntRect padded(mine.left, mine.top, mine.width + int(TextureAtlas::kGap), mine.height + int(TextureAtlas::kGap));
        EXPECT_GE(mine.left, 0);
        EXPECT_LE(padded.left + padded.width, int(page.getSize().x));
        EXPECT_LE(padded.top + padded.height, int(page.getSize().y));
        // Comparing with the earlier places alone visits each pair once.
        for (size_t j = 0; j < i; ++j) {
            const sf::IntRect other(places[j].offset, sf::Vector2i(sizes[j]));
            EXPECT_FALSE(padded.intersects(other)) << i << " and " << j;
        }
        const sf::Image source = textures[i]->copyToImage();
        // Mismatches are summed up, so a bad copy reports one failure with its count instead of
        // one per texel.
        int wrong = 0;
        for (unsigned y = 0; y < sizes[i].y; ++y)
            for (unsigned x = 0; x < sizes[i].x; ++x)
                wrong += page.getPixel(unsigned(mine.left) + x, unsigned(mine.top) + y) != source.getPixel(x, y) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << i;
        // The column right of the copy and the row below it stay empty.
        const unsigned right = unsigned(mine.left + mine.width), below = unsigned(mine.top + mine.height);
        // The bounds checks above do not stop the test when they fail, and getPixel() does not
        // check its arguments, so the guard keeps this read inside the image.
        if (right < page.getSize().x) EXPECT_EQ(page.getPixel(right, unsigned(mine.top)).a, 0) << i;
        if (below < page.getSize().y) EXPECT_EQ(page.getPixel(unsigned(mine.left), below).a, 0) << i;
    }
}

TEST(TextureAtlasPages, AFullPageStartsAnotherAndForgetEmptiesAll) {
    TextureAtlas atlas;
    // Copies of the largest size, with their gaps, go two across a page and two down it: the
    // fifth starts a second page.
    const unsigned side = TextureAtlas::kMaxImageSide;
    // The counts and offsets below rest on this sum. If the constants change, the test stops here
    // and not at a puzzling offset further down.
    ASSERT_EQ(2 * (side + TextureAtlas::kGap), TextureAtlas::kPageSide);
    std::vector<std::unique_ptr<sf::Texture>> textures;
    std::vector<AtlasPlace> places;
    for (int i = 0; i < 5; ++i) {
        textures.push_back(patterned(side, side, i));
        places.push_back(atlas.place(*textures.back()));
        ASSERT_NE(places.back().page, nullptr) << i;
    }
    EXPECT_EQ(places[3].page, places[0].page);
    // Index 3 is the last of the two by two places, the lower right one, a full side plus gap from
    // both edges.
    EXPECT_EQ(places[3].offset, sf::Vector2i(int(side + TextureAtlas::kGap), int(side + TextureAtlas::kGap)));
    EXPECT_NE(places[4].page, places[0].page);
    EXPECT_EQ(atlas.pageCount(), 2u);
    EXPECT_EQ(places[4].offset, sf::Vector2i(0, 0));

    atlas.forget();
    EXPECT_EQ(atlas.pageCount(), 0u);
    // Null from find() means the atlas has no answer for the texture, unlike an entry whose page
    // is null, which means it was turned down.
    EXPECT_EQ(atlas.find(textures[0].get()), nullptr);
}

TEST(TextureAtlasPages, TexturesACopyWouldChangeStayOff) {
    TextureAtlas atlas;
    // Smoothing blends in neighbouring texels and repeating wraps at the texture's own edge. On a
    // shared page both would show the gap or another picture.
    auto smooth = patterned(32, 32, 1);
    smooth->setSmooth(true);
    auto repeated = patterned(32, 32, 2);
    repeated->setRepeated(true);
    // One texel over the limit in one direction and small in the other, so width and height are
    // each tested alone.
    auto wide = patterned(TextureAtlas::kMaxImageSide + 1, 8, 3);
    auto tall = patterned(8, TextureAtlas::kMaxImageSide + 1, 4);
    // A default texture has a size of 0 x 0, so there is nothing to copy.
    sf::Texture empty;
    for (const sf::Texture* texture : {smooth.get(), repeated.get(), wide.get(), tall.get(), &empty}) {
        EXPECT_EQ(atlas.place(*texture).page, nullptr) << texture->getSize().x << " x " << texture->getSize().y;
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(atlas.find(texture), nullptr) << "the answer is remembered";
        EXPECT_EQ(atlas.find(texture)->page, nullptr);
    }
    EXPECT_EQ(atlas.pageCount(), 0u);
    // Null can be refused like a texture: the refusal is stored under the null address, and find()
    // then returns an entry without a page.
    atlas.refuse(nullptr);
    EXPECT_EQ(atlas.find(nullptr)->page, nullptr);
}

} // namespace

// ------------------------------------------------------------------------------------------
// Covers: the parts of a rectangle that hold its texels that are not fully clear

namespace {

// One byte per texel, row by row, the layout in which the test hands it to solidCover(). at() does
// no range check, so callers must stay inside width and height.
struct Mask {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> solid;
    bool at(int x, int y) const { return solid[size_t(y) * width + size_t(x)] != 0; }
};

Mask maskOf(unsigned w, unsigned h, const std::function<bool(int, int)>& solidAt) {
    Mask mask{w, h, std::vector<uint8_t>(size_t(w) * h, 0)};
    // Calls solidAt once per texel in row order. The random mask below depends on that order to
    // come out the same on each run.
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) mask.solid[size_t(y) * w + x] = solidAt(int(x), int(y)) ? 1 : 0;
    return mask;
}

// Every solid texel of the rectangle lies in exactly one part, every part lies inside the
// rectangle and holds a solid texel on each of its four edges (it is trimmed).
void expectCover(const Mask& mask, const sf::IntRect& rect, const std::vector<sf::IntRect>& parts) {
    // Counts for the whole mask how many parts hold each texel. The fatal checks on a part come
    // before its texels are indexed, so for a rectangle inside the mask no index leaves this
    // array. They end this helper only, not the test that called it.
    std::vector<int> covering(size_t(mask.width) * mask.height, 0);
    for (const sf::IntRect& part : parts) {
        ASSERT_GT(part.width, 0);
        ASSERT_GT(part.height, 0);
        ASSERT_GE(part.left, rect.left);
        ASSERT_GE(part.top, rect.top);
        ASSERT_LE(part.left + part.width, rect.left + rect.width);
        ASSERT_LE(part.top + part.height, rect.top + rect.height);
        bool left = false, right = false, top = false, bottom = false;
        for (int y = part.top; y < part.top + part.height; ++y)
            for (int x = part.left; x < part.left + part.width; ++x) {
                // Counted before clear texels are skipped, so parts that overlap only on clear
                // texels are caught as well.
                ++covering[size_t(y) * mask.width + size_t(x)];
                if (!mask.at(x, y)) continue;
                left |= x == part.left;
                right |= x == part.left + part.width - 1;
                top |= y == part.top;
                bottom |= y == part.top + part.height - 1;
            }
        // One texel can serve several edges: a corner sets two flags, and a part of one texel sets
        // all four.
        EXPECT_TRUE(left && right && top && bottom) << "an untrimmed part at " << part.left << "," << part.top;
    }
    for (int y = 0; y < int(mask.height); ++y)
        for (int x = 0; x < int(mask.width); ++x) {
            const int count = covering[size_t(y) * mask.width + size_t(x)];
            EXPECT_LE(count, 1) << "overlapping parts at " << x << "," << y;
            // Solid texels outside the rectangle are not asked for. contains() leaves out the
            // right and bottom border, matching left + width.
            if (rect.contains(x, y) && mask.at(x, y)) EXPECT_EQ(count, 1) << "a solid texel left out at " << x << "," << y;
        }
}

TEST(TextureAtlasCover, PartsHoldEverySolidTexelOnceTrimmedToIt) {
    // A fixed seed, and the standard defines the engine's output, so the sparse mask is the same
    // on every platform. About one texel in 13 is solid.
    std::mt19937 random(5);
    const Mask sparse = maskOf(64, 48, [&](int, int) { return random() % 13 == 0; });
    struct Case {
        const char* what;
        Mask mask;
        sf::IntRect rect;
        // Side of the square cells the rectangle is searched in. Dots at (1, 1) and (30, 29) share
        // one cell of 32 and give one box; with cells of 8 they fall into cells (0, 0) and (3, 3)
        // and give two.
        int cell;
        size_t parts; // expected count, or 0 to check only the cover's rules
    };
    // Cells that touch must be merged again: the block over 5..34 by 3..36 spans 5 x 5 cells of 8
    // and still has to come out as one part.
    const Case cases[] = {
        {"all solid: one part", maskOf(40, 40, [](int, int) { return true; }), {0, 0, 40, 40}, 8, 1},
        {"all clear: none", maskOf(40, 40, [](int, int) { return false; }), {0, 0, 40, 40}, 8, 0},
        {"one texel", maskOf(40, 40, [](int x, int y) { return x == 17 && y == 30; }), {0, 0, 40, 40}, 32, 1},
        {"a solid block inside a clear frame, cells cut it",
         maskOf(40, 40, [](int x, int y) { return x >= 5 && x < 35 && y >= 3 && y < 37; }), {0, 0, 40, 40}, 8, 1},
        {"two dots far apart in one cell", maskOf(32, 32, [](int x, int y) { return (x == 1 && y == 1) || (x == 30 && y == 29); }),
         {0, 0, 32, 32}, 32, 1},
        {"two dots far apart in small cells", maskOf(32, 32, [](int x, int y) { return (x == 1 && y == 1) || (x == 30 && y == 29); }),
         {0, 0, 32, 32}, 8, 2},
        {"an L shape", maskOf(32, 32, [](int x, int y) { return x < 4 || y >= 28; }), {0, 0, 32, 32}, 8, 0},
        {"sparse, the whole texture", sparse, {0, 0, 64, 48}, 8, 0},
        {"sparse, a rectangle off the cells' grid", sparse, {5, 7, 45, 30}, 8, 0},
        {"sparse, cells of one texel", sparse, {3, 2, 20, 20}, 1, 0},
        {"sparse, one large cell", sparse, {9, 1, 50, 40}, 32, 0},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failures raised inside expectCover(), which does not know it.
        SCOPED_TRACE(c.what);
        const std::vector<sf::IntRect> parts = game::solidCover(c.mask.solid.data(), c.mask.width, c.rect, c.cell);
        expectCover(c.mask, c.rect, parts);
        // A count of 0 is checked only when the label contains "none", as in the all-clear case.
        // Changing that label would silently drop the check.
        if (c.parts != 0 || std::string(c.what).find("none") != std::string::npos) EXPECT_EQ(parts.size(), c.parts);
    }
}

TEST(TextureAtlasCover, OnlyForTexturesPlacedSinceTheLastForgetAndStillSharp) {
    TextureAtlas atlas;
    // A picture with a clear margin of 3 texels, small enough for a page and too large for one.
    auto framed = [](unsigned side) {
        sf::Image image;
        image.create(side, side, sf::Color::Transparent);
        // The side is unsigned, so below 3 the subtraction would wrap to a huge bound.
        for (unsigned y = 3; y < side - 3; ++y)
            for (unsigned x = 3; x < side - 3; ++x) image.setPixel(x, y, sf::Color(9, 9, 9, 255));
        auto texture = std::make_unique<sf::Texture>();
        // Not an ASSERT, because that returns without a value and the lambda has to return the
        // texture.
        EXPECT_TRUE(texture->loadFromImage(image));
        return texture;
    };
    // The last one is never given to place(), so the atlas does not know of it.
    auto small = framed(20), large = framed(TextureAtlas::kMaxImageSide + 20), smooth = framed(20), never = framed(20);
    smooth->setSmooth(true);
    EXPECT_NE(atlas.place(*small).page, nullptr);
    // Too large for a page, yet place() makes it known, which is enough for cover() to answer
    // further down.
    EXPECT_EQ(atlas.place(*large).page, nullptr);
    EXPECT_EQ(atlas.place(*smooth).page, nullptr);

    const std::vector<sf::IntRect>* onPage = atlas.cover(*small, {0, 0, 20, 20});
    ASSERT_NE(onPage, nullptr);
    ASSERT_EQ(onPage->size(), 1u);
    // In the texture's own coordinates, not the page's: a side of 20 less 3 on both ends leaves
    // 14.
    EXPECT_EQ((*onPage)[0], sf::IntRect(3, 3, 14, 14));
    const std::vector<sf::IntRect>* offPage = atlas.cover(*large, {0, 0, 32, 32});
    ASSERT_NE(offPage, nullptr);
    ASSERT_EQ(offPage->size(), 1u);
    // The 32 x 32 window reaches only the left and top margins, so the solid part runs from 3 to
    // 31, which is 29 texels.
    EXPECT_EQ((*offPage)[0], sf::IntRect(3, 3, 29, 29));
    // Starts inside, but 10 + 20 = 30 passes the side of 20. The answer is null, not a clipped
    // cover.
    EXPECT_EQ(atlas.cover(*small, {10, 10, 20, 20}), nullptr) << "a rectangle past the texture";
    EXPECT_EQ(atlas.cover(*smooth, {0, 0, 20, 20}), nullptr) << "a smoothed texture blends clear texels in";
    EXPECT_EQ(atlas.cover(*never, {0, 0, 20, 20}), nullptr) << "a texture whose changes nobody reports";

    // After a forget the texture may have changed: nothing is known until it is placed again.
    atlas.forget();
    EXPECT_EQ(atlas.cover(*small, {0, 0, 20, 20}), nullptr);
    sf::Image filled;
    filled.create(20, 20, sf::Color(9, 9, 9, 255));
    // Changes the texels under the same address. The box found after placing again covers the old
    // margin too, so it cannot come from texels read before the forget.
    small->update(filled);
    atlas.place(*small);
    const std::vector<sf::IntRect>* refreshed = atlas.cover(*small, {0, 0, 20, 20});
    ASSERT_NE(refreshed, nullptr);
    ASSERT_EQ(refreshed->size(), 1u);
    EXPECT_EQ((*refreshed)[0], sf::IntRect(0, 0, 20, 20));
}

// A picture of a few specks far apart goes out as a box per speck; a compact one as one box,
// however many cells it spans.
TEST(TextureAtlasCover, ScatteredPicturesGoOutAsAFewBoxesCompactOnesAsOne) {
    TextureAtlas atlas;
    auto texture = [](const std::function<bool(unsigned, unsigned)>& solidAt) {
        sf::Image image;
        image.create(40, 40, sf::Color::Transparent);
        for (unsigned y = 0; y < 40; ++y)
            for (unsigned x = 0; x < 40; ++x)
                if (solidAt(x, y)) image.setPixel(x, y, sf::Color(64, 64, 64, 255));
        auto made = std::make_unique<sf::Texture>();
        EXPECT_TRUE(made->loadFromImage(image));
        return made;
    };
    // Specks of 3 x 3 texels in the four corners of a square of 32 texels.
    auto specks = texture([](unsigned x, unsigned y) { return (x % 29 < 3) && (y % 29 < 3) && x < 32 && y < 32; });
    // 17 squared is 289 and 18 squared is 324, so the disk reaches 17 texels from its centre at 20
    // and spans 3 to 37.
    auto disk = texture([](unsigned x, unsigned y) { return (int(x) - 20) * (int(x) - 20) + (int(y) - 20) * (int(y) - 20) < 300; });
    atlas.place(*specks);
    atlas.place(*disk);
    const std::vector<sf::IntRect>* scattered = atlas.cover(*specks, {0, 0, 40, 40});
    ASSERT_NE(scattered, nullptr);
    EXPECT_EQ(scattered->size(), 4u);
    // 3 x 3 = 9: each box is trimmed to its speck and not left at the size of a cell.
    for (const sf::IntRect& part : *scattered) EXPECT_EQ(part.width * part.height, 9);
    const std::vector<sf::IntRect>* compact = atlas.cover(*disk, {0, 0, 40, 40});
    ASSERT_NE(compact, nullptr);
    // The box also takes in the clear corners around the disk; that is accepted in exchange for a
    // single box.
    EXPECT_EQ(compact->size(), 1u);
}

} // namespace
