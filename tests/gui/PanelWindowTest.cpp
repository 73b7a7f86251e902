// Panels (nine-slice frames, styles, shadows, ornaments), windows and title bars.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "Pictures.h"
#include "core/media/SpriteIds.h"
#include "gui/controls/Button.h"
#include "gui/windows/Panel.h"
#include "gui/windows/TitleBar.h"
#include "gui/windows/Window.h"

using namespace guitest;

namespace {

// Gives all eight lengths the same value n, so the texture is a 3 by 3 grid of n-texel cells:
// middle pieces start at n, right and lower ones at 2n. With n = 4 that is a 12 by 12 picture. The
// filled flag chooses between a plain rectangle inside and a repeated middle tile.
gui::PanelFrame uniformFrame(int n, bool filled) {
    gui::PanelFrame f;
    f.on = true;
    f.topCornerWidth = f.topCornerHeight = f.bottomCornerWidth = f.bottomCornerHeight = n;
    f.sideWidth = f.middleHeight = f.middleWidth = f.edgeHeight = n;
    f.filled = filled;
    return f;
}

// Looks for one exact piece: the texture rectangle is in texels, the position in screen pixels.
// Order and duplicates go unnoticed, so tests that need the full set also check the number of
// pieces.
bool hasPiece(const gui::FrameLayout& layout, sf::IntRect tex, int x, int y) {
    for (const gui::FramePiece& p : layout.pieces)
        if (p.textureRect == tex && p.x == x && p.y == y) return true;
    return false;
}

} // namespace

TEST(NineSlice, A120By100PanelAtScale2WithLengths24) {
    gui::FrameLayout l = gui::frameLayout(uniformFrame(24, true), 0, 0, 120, 100, false, 2);
    // Four corners of 48 × 48 pixels.
    EXPECT_TRUE(hasPiece(l, {0, 0, 24, 24}, 0, 0));
    // The right column lands at 120 - 48 = 72 and the lower row at 100 - 48 = 52, while in the
    // texture both start at 24 + 24 = 48.
    EXPECT_TRUE(hasPiece(l, {48, 0, 24, 24}, 72, 0));
    EXPECT_TRUE(hasPiece(l, {0, 48, 24, 24}, 0, 52));
    EXPECT_TRUE(hasPiece(l, {48, 48, 24, 24}, 72, 52));
    // No whole edge tile; one partial tile 12 texels wide above and below, 2 texels high left and right.
    EXPECT_TRUE(hasPiece(l, {24, 0, 12, 24}, 48, 0));
    EXPECT_TRUE(hasPiece(l, {24, 48, 12, 24}, 48, 52));
    EXPECT_TRUE(hasPiece(l, {0, 24, 24, 2}, 0, 48));
    EXPECT_TRUE(hasPiece(l, {48, 24, 24, 2}, 72, 48));
    EXPECT_EQ(l.pieces.size(), 8u);
    ASSERT_TRUE(l.hasFill);
    // The fill is what the corners leave free: 120 - 96 = 24 pixels wide and 100 - 96 = 4 high,
    // starting at (48, 48).
    EXPECT_EQ(l.fill, sf::IntRect(48, 48, 24, 4));
}

// At scale 1 the corners take 10 pixels and the rest is cut into 18-texel tiles. Width 117 leaves
// 107, which is five whole tiles and 17 texels; width 118 leaves 108, exactly six, and then no
// partial tile may appear.
TEST(NineSlice, EdgeTilesAndTheirRemainder) {
    gui::PanelFrame f = uniformFrame(5, true);
    f.middleWidth = 18;
    struct Case {
        int width;
        int wholeTiles;
        int partialTexels;
    } cases[] = {{100, 5, 0}, {101, 5, 1}, {118, 6, 0}, {117, 5, 17}};
    for (const Case& c : cases) {
        gui::FrameLayout l = gui::frameLayout(f, 10, 0, c.width, 30, false, 1);
        int whole = 0, partial = 0;
        for (const gui::FramePiece& p : l.pieces) {
            // Keeps only the upper edge: corners start at texture column 0 or 23, and the other
            // rows have a different y.
            if (p.y != 0 || p.textureRect.left != 5 || p.textureRect.top != 0) continue;
            if (p.textureRect.width == 18) {
                // The counter doubles as the tile's index, so this also requires the whole tiles
                // to come from left to right without gaps.
                EXPECT_EQ(p.x, 10 + 5 + whole * 18);
                ++whole;
            } else {
                partial = p.textureRect.width;
                // The remainder belongs directly after the last whole tile, at 15 + 5 * 18 = 105
                // for width 117.
                EXPECT_EQ(p.x, 10 + 5 + c.wholeTiles * 18);
            }
        }
        EXPECT_EQ(whole, c.wholeTiles) << c.width;
        EXPECT_EQ(partial, c.partialTexels) << c.width;
    }
}

TEST(NineSlice, EveryPieceTakesItsOwnRectangleWithUnequalCorners) {
    // Distinct lengths, so a piece cut with the other row's corner size lands elsewhere.
    gui::PanelFrame f;
    f.on = true;
    f.topCornerWidth = 3;    // TW
    f.topCornerHeight = 2;   // TH
    f.bottomCornerWidth = 6; // BW
    f.bottomCornerHeight = 4; // BH
    f.sideWidth = 3;         // SW
    f.middleHeight = 5;      // MH
    f.middleWidth = 4;       // MW
    f.edgeHeight = 2;        // EH
    f.filled = true;
    // Inner width 14 - 2 * 3 = 8: two whole edge tiles; inner height 9 - 2 * 2 = 5: one.
    gui::FrameLayout l = gui::frameLayout(f, 0, 0, 14, 9, false, 1);
    // Texture offsets on the lower side come from the bottom corner's own size: column 6 + 4 = 10
    // and row 4 + 5 = 9, against column 3 + 4 = 7 for the upper right. On screen the lower edge
    // still starts at the side width 3, so its tiles overlap the wider lower corners.
    const std::vector<std::pair<sf::IntRect, sf::Vector2i>> expected = {
        {{0, 0, 3, 2}, {0, 0}},   // upper-left corner
        {{7, 0, 3, 2}, {11, 0}},  // upper-right corner
        {{0, 9, 6, 4}, {0, 5}},   // lower-left corner
        {{10, 9, 6, 4}, {8, 5}},  // lower-right corner
        {{3, 0, 4, 2}, {3, 0}},   // upper edge tiles
        {{3, 0, 4, 2}, {7, 0}},
        {{6, 9, 4, 2}, {3, 5}},   // lower edge tiles, left of the texture at BW
        {{6, 9, 4, 2}, {7, 5}},
        {{0, 2, 3, 5}, {0, 2}},   // left edge tile
        {{7, 2, 3, 5}, {11, 2}},  // right edge tile
    };
    for (const auto& [tex, at] : expected)
        EXPECT_TRUE(hasPiece(l, tex, at.x, at.y)) << tex.left << "," << tex.top << " at " << at.x << "," << at.y;
    // Together with the matches above, the count rules out extra pieces, such as middle tiles
    // inside a filled frame.
    EXPECT_EQ(l.pieces.size(), expected.size());
}

// With a length of 4 at scale 1 the right column and the lower row of a 40 pixel frame start at
// 36. The shadow drops the upper-left corner, the upper edge and the left edge, and keeps the
// pieces that would show beside a panel lying on top of it.
TEST(NineSlice, AShadowKeepsTheLowerAndRightParts) {
    gui::FrameLayout full = gui::frameLayout(uniformFrame(4, false), 0, 0, 40, 40, false, 1);
    gui::FrameLayout shadow = gui::frameLayout(uniformFrame(4, false), 0, 0, 40, 40, true, 1);
    EXPECT_FALSE(shadow.hasFill);
    for (const gui::FramePiece& p : shadow.pieces) {
        // Nothing in the upper row left of the upper-right corner, nothing in the left column above the bottom.
        EXPECT_FALSE(p.y == 0 && p.x < 36) << p.x << "," << p.y;
        EXPECT_FALSE(p.x == 0 && p.y < 36) << p.x << "," << p.y;
    }
    EXPECT_TRUE(hasPiece(shadow, {8, 0, 4, 4}, 36, 0));  // upper-right corner
    EXPECT_TRUE(hasPiece(shadow, {0, 8, 4, 4}, 0, 36));  // lower-left corner
    EXPECT_TRUE(hasPiece(shadow, {8, 8, 4, 4}, 36, 36)); // lower-right corner
    EXPECT_TRUE(hasPiece(shadow, {4, 8, 4, 4}, 4, 36));  // lower edge
    EXPECT_TRUE(hasPiece(shadow, {8, 4, 4, 4}, 36, 4));  // right edge
    EXPECT_LT(shadow.pieces.size(), full.pieces.size());
}

TEST(NineSlice, TheUnfilledInsideRepeatsTheMiddleTileBoundsIncluded) {
    gui::FrameLayout l = gui::frameLayout(uniformFrame(4, false), 0, 0, 24, 20, false, 1);
    int middles = 0;
    for (const gui::FramePiece& p : l.pieces)
        if (p.textureRect == sf::IntRect(4, 4, 4, 4)) ++middles;
    // (24 - 8) / 4 = 4 -> 5 columns; (20 - 8) / 4 = 3 -> 4 rows.
    EXPECT_EQ(middles, 20);
    // A middle tile of a single texel is not repeated at all. Counted like the case above, it
    // would take 23 * 19 = 437 pieces to cover this small frame.
    gui::FrameLayout one = gui::frameLayout(uniformFrame(1, false), 0, 0, 24, 20, false, 1);
    for (const gui::FramePiece& p : one.pieces) EXPECT_NE(p.textureRect, sf::IntRect(1, 1, 1, 1));
}

// Tile counts come from dividing by the tile lengths, so a frame whose lengths are all zero has to
// give an empty layout, without even zero-sized corners.
TEST(NineSlice, ZeroLengthsDrawNothingInsteadOfDividingByZero) {
    gui::FrameLayout l = gui::frameLayout(uniformFrame(0, false), 0, 0, 24, 20, false, 2);
    EXPECT_TRUE(l.pieces.empty());
}

// The position is in pixels but the size is in texels, hence the scaling by s. Rectangles that
// merely touch do not intersect, so a piece ending exactly at the area's edge does not count.
bool pieceReaches(const gui::FramePiece& p, const sf::IntRect& area, int s) {
    return sf::IntRect(p.x, p.y, p.textureRect.width * s, p.textureRect.height * s).intersects(area);
}

bool samePiece(const gui::FramePiece& a, const gui::FramePiece& b) {
    return a.textureRect == b.textureRect && a.x == b.x && a.y == b.y;
}

// The layout made for a visible area must equal the full layout filtered by pieceReaches, in the
// same order. Each case moves the area: inside, over one border, over a corner, across a shadow,
// and fully beside the frame, where nothing may remain.
TEST(NineSlice, AVisibleAreaKeepsExactlyThePiecesReachingIntoIt) {
    gui::PanelFrame uneven = uniformFrame(3, false);
    uneven.middleWidth = 5;
    uneven.middleHeight = 7;
    struct Case {
        const char* what;
        gui::PanelFrame frame;
        bool shadowOnly;
        sf::IntRect visible;
    } cases[] = {
        {"inside", uniformFrame(4, false), false, {30, 25, 90, 70}},
        {"left edge cut", uniformFrame(4, true), false, {-50, -50, 81, 400}},
        {"lower right corner", uneven, false, {250, 170, 500, 500}},
        {"shadow", uneven, true, {17, 3, 33, 230}},
        {"beside", uniformFrame(4, false), false, {400, 0, 50, 50}},
    };
    // The frame covers x from 10 to 310 and y from 5 to 207. Its odd size at scale 2 leaves
    // partial tiles, so their rectangles are compared as well.
    const int s = 2, x = 10, y = 5, width = 301, height = 203;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gui::FrameLayout all = gui::frameLayout(c.frame, x, y, width, height, c.shadowOnly, s);
        const gui::FrameLayout cut = gui::frameLayout(c.frame, x, y, width, height, c.shadowOnly, s, &c.visible);
        std::vector<gui::FramePiece> expected;
        for (const gui::FramePiece& p : all.pieces)
            if (pieceReaches(p, c.visible, s)) expected.push_back(p);
        ASSERT_EQ(cut.pieces.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(samePiece(cut.pieces[i], expected[i])) << i;
        sf::IntRect fill;
        // The visible part of the fill is the overlap of both rectangles. Without a fill or
        // without an overlap the cut layout must report none, and then its rectangle is not
        // compared.
        const bool fillSeen = all.hasFill && all.fill.intersects(c.visible, fill);
        EXPECT_EQ(cut.hasFill, fillSeen);
        if (fillSeen) EXPECT_EQ(cut.fill, fill);
    }
}

TEST(NineSlice, AHugeFrameMakesOnlyThePiecesOfTheScreen) {
    // Two million pixels each way, most of it off screen on every side: the work is that of
    // the 640 x 480 that can be seen.
    const sf::IntRect screen(0, 0, 640, 480);
    for (bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled" : "tiled inside");
        // The frame reaches from -1000000 to 1000000 both ways, so all its borders are off screen.
        // Uncut, the unfilled one would need about 250000 tiles in each direction.
        const gui::FrameLayout l =
            gui::frameLayout(uniformFrame(4, filled), -1000000, -1000000, 2000000, 2000000, false, 2, &screen);
        for (const gui::FramePiece& p : l.pieces) ASSERT_TRUE(pieceReaches(p, screen, 2)) << p.x << "," << p.y;
        // Tiles of 8 screen pixels: at most one screen of them, and a row and column more.
        EXPECT_LE(l.pieces.size(), size_t{(640 / 8 + 1) * (480 / 8 + 1)});
        EXPECT_EQ(l.hasFill, filled);
        if (filled) EXPECT_EQ(l.fill, screen);
    }
    // The right and lower edges on screen: the far corner and the last edge tiles are there.
    const gui::FrameLayout corner =
        gui::frameLayout(uniformFrame(4, true), -1999400, -1999600, 2000000, 2000000, false, 2, &screen);
    // The frame ends at x = 600 and y = 400, so its 8 pixel corner starts at (592, 392). The tiles
    // before it start at 584 and 384, which shows that skipping the tiles off screen keeps the
    // others on their grid.
    EXPECT_TRUE(hasPiece(corner, {8, 8, 4, 4}, 592, 392));
    EXPECT_TRUE(hasPiece(corner, {4, 8, 4, 4}, 584, 392));
    EXPECT_TRUE(hasPiece(corner, {8, 4, 4, 4}, 592, 384));
    EXPECT_EQ(corner.fill, sf::IntRect(0, 0, 592, 392));
}

// A frame's pieces go out in one draw call; the picture must be the one its pieces drawn one by
// one make, at either scale, filled or not, whole or as a shadow, partly off the target.
TEST(NineSlice, AFrameDrawnInOneCallShowsWhatItsPiecesDrawnOneByOneShow) {
    // The sizes leave partial tiles: at scale 2 a width of 50 has 17 texels between the corners,
    // four whole tiles and one texel. The last case starts at x = -7 and runs past the bottom of
    // the 64 pixel target.
    struct Case {
        int scale;
        bool filled, shadowOnly;
        int x, y, width, height;
    } cases[] = {
        {1, true, false, 3, 5, 41, 29}, {2, false, false, 2, 1, 50, 38},
        {2, true, true, 4, 4, 30, 30},  {2, true, false, -7, 20, 60, 70},
    };
    for (const Case& c : cases) {
        GuiWorld world(c.scale);
        // Every texel of its own colour, some of them see-through: a piece taken from the wrong
        // place or blended twice shows.
        sf::Image picture = solidImage(12, 12);
        for (unsigned y = 0; y < 12; ++y)
            for (unsigned x = 0; x < 12; ++x)
                picture.setPixel(x, y, sf::Color(20 * x, 20 * y, 7 * (x + y), (x + y) % 5 == 0 ? 90 : 255));
        SpriteRecord* texture = world.sprite(picture);
        gui::PanelFrame frame = uniformFrame(4, c.filled);
        frame.texture = texture;

        Canvas batched(64, 64), oneByOne(64, 64);
        gui::drawFrame(batched.target(), frame, c.x, c.y, c.width, c.height, c.shadowOnly, c.scale, pal(0));
        const gui::FrameLayout layout =
            gui::frameLayout(frame, c.x, c.y, c.width, c.height, c.shadowOnly, c.scale);
        // Pieces are drawn in layout order, because repeated middle tiles can run into the border,
        // and with see-through texels the order of blending changes the picture.
        for (const gui::FramePiece& piece : layout.pieces)
            gui::drawSpritePiece(oneByOne.target(), texture, piece.textureRect, piece.x, piece.y, c.scale);
        if (layout.hasFill)
            gui::drawRectangle(oneByOne.target(), layout.fill.left, layout.fill.top, layout.fill.width,
                               layout.fill.height, pal(0));
        // Corners alone would give at most four pieces, so this makes sure that edge tiles take
        // part in the comparison.
        ASSERT_GT(layout.pieces.size(), 4u);
        EXPECT_EQ(testsupport::differingPixels(batched.image(), oneByOne.image()), 0)
            << "scale " << c.scale << " at " << c.x << "," << c.y;
    }
}

// Checks single pixels of each style at scale 2. Style 0 has light upper and left lines and dark
// lower and right ones, styles 1 and 2 have an outline in colour 0, and style 3 paints nothing at
// its own corner. Style 4 stays blank even when shadowed, as does the unknown style 7.
TEST(PanelStyles, EachStyleDrawsItsBoxAndLines) {
    GuiWorld world(2);
    // The panel covers 0..19 by 0..15, and the shadow is the same box moved by 2 pixels in palette
    // colour 3. So (21, 17) is the shadow's last pixel, and for style 3, (5, 5) shows the shadow
    // alone.
    struct Case {
        int style;
        bool shadowed;
        // pixels relative to the panel at (10, 10), 20 × 16
        std::vector<std::pair<sf::Vector2i, sf::Color>> expect;
    } cases[] = {
        {0, false, {{{5, 5}, pal(3)}, {{5, 0}, pal(1)}, {{0, 5}, pal(1)}, {{5, 15}, pal(2)}, {{19, 5}, pal(2)}, {{0, 15}, pal(2)}}},
        {1, false, {{{5, 5}, pal(3)}, {{5, 1}, pal(0)}, {{1, 5}, pal(0)}, {{5, 14}, pal(2)}, {{18, 5}, pal(2)}, {{1, 15}, pal(0)}}},
        {2, false, {{{5, 5}, pal(3)}, {{5, 1}, pal(0)}, {{18, 14}, pal(0)}, {{2, 2}, pal(3)}}},
        {0, true, {{{21, 17}, pal(3)}, {{20, 2}, pal(3)}, {{5, 5}, pal(3)}}},
        {3, true, {{{5, 5}, pal(3)}, {{21, 17}, pal(3)}, {{0, 0}, kBackground}}},
        {4, true, {{{5, 5}, kBackground}, {{21, 17}, kBackground}}},
        {7, false, {{{5, 5}, kBackground}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 40);
        gui::Panel panel(&world.game, 10, 10, 20, 16);
        panel.style = c.style;
        panel.shadowed = c.shadowed;
        panel.draw(canvas.target(), 0.f);
        const sf::Image& img = canvas.image();
        for (const auto& [at, color] : c.expect)
            EXPECT_EQ(img.getPixel(10 + at.x, 10 + at.y), color) << "style " << c.style << " at " << at.x << "," << at.y;
    }
}

TEST(PanelStyles, AShadowedStyle4PanelShowsOnlyItsChildren) {
    GuiWorld world(1);
    Canvas canvas(40, 40);
    gui::Panel panel(&world.game, 0, 0, 30, 30);
    panel.style = 4;
    panel.shadowed = true;
    auto* child = new gui::Panel(&world.game, 5, 5, 4, 4);
    child->style = 2;
    panel.addWidget(child);
    panel.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    EXPECT_EQ(img.getPixel(1, 1), kBackground);
    // At scale 1 a shadow would be moved by one pixel and end exactly here, so this pixel shows
    // that none was drawn.
    EXPECT_EQ(img.getPixel(30, 30), kBackground);
    EXPECT_EQ(img.getPixel(5, 5), pal(0));
}

TEST(PanelCorners, TheOrnamentIsMirroredIntoEachCornerOverTheChildren) {
    GuiWorld world(2);
    // Only one texel is opaque, the one at the outer corner. Its place in each corner of the panel
    // therefore shows whether the ornament was mirrored both ways or merely copied.
    sf::Image ornament = solidImage(3, 3, sf::Color::Transparent);
    ornament.setPixel(0, 0, sf::Color(128, 128, 128)); // palette colour 1 after recolouring
    Canvas canvas(60, 60);
    gui::Panel panel(&world.game, 10, 10, 30, 20);
    panel.style = 2;
    panel.cornerSprite = world.sprite(ornament);
    // A child as large as the panel: were the ornament drawn before the children, this box would
    // hide it.
    auto* cover = new gui::Panel(&world.game, 0, 0, 30, 20);
    cover->style = 2;
    panel.addWidget(cover);
    panel.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    EXPECT_EQ(img.getPixel(10, 10), pal(1));
    // The panel covers 10..39 by 10..29, so these are its outermost pixels, reached only by a
    // mirrored ornament.
    EXPECT_EQ(img.getPixel(39, 10), pal(1));
    EXPECT_EQ(img.getPixel(10, 29), pal(1));
    EXPECT_EQ(img.getPixel(39, 29), pal(1));
    EXPECT_EQ(img.getPixel(13, 13), pal(3)); // the rest of the ornament is transparent
    // The dot is 2 by 2 pixels and ends at y = 11; below it the child's outline shows again.
    EXPECT_EQ(img.getPixel(11, 12), pal(0));
    // The shared sprite keeps its own scale.
    EXPECT_EQ(panel.cornerSprite->sprite->getScale(), sf::Vector2f(2.f, 2.f));
    // Styles 3 and 4 show no ornament.
    panel.style = 3;
    // The child changes style too, as its outline would otherwise colour the pixel that has to
    // stay background.
    cover->style = 3;
    Canvas again(60, 60);
    panel.draw(again.target(), 0.f);
    EXPECT_EQ(again.image().getPixel(10, 10), kBackground);
}

TEST(Windows, BuildMakesTheFramePanelAndAHiddenTitleBar) {
    GuiWorld world(2);
    RecordingSender sender;
    gui::Window window(&world.game, 10, 10, 100, 80);
    window.eventSender = &sender;
    // A value left over from before, to show that build resets the window's integers.
    window.userInts[2] = 9;
    window.build(1);
    ASSERT_EQ(window.getChildrenCount(), 2u);
    // The frame panel is the first child, so it is drawn behind everything added later.
    EXPECT_EQ(window.getChildAt(0), window.framePanel);
    EXPECT_EQ(window.framePanel->eventSender, &sender);
    EXPECT_EQ(window.userInts[2], 0);
    // At scale 2 the title bar keeps 10 pixels free on either side, 100 - 20 = 80, and is 9 texels
    // or 18 pixels high.
    EXPECT_EQ(sf::IntRect(window.titleBar->x, window.titleBar->y, window.titleBar->width, window.titleBar->height),
              sf::IntRect(10, 14, 80, 18));
    EXPECT_FALSE(window.titleBar->isVisible());
    EXPECT_EQ(window.shadowOffsetX, 2);

    // The bar's visibility follows the text: a title shows it, an empty one hides it again.
    // Capitals have to work for Cyrillic letters as well as Latin ones.
    window.setTitle("Save game ёж");
    EXPECT_TRUE(window.titleBar->isVisible());
    EXPECT_EQ(window.titleBar->getTitle(), "SAVE GAME ЁЖ");
    window.setTitle("");
    EXPECT_FALSE(window.titleBar->isVisible());

    // Widening the window reaches both built children: the panel takes the full 140, the title bar
    // 140 - 20 = 120.
    window.setWidth(140, true);
    EXPECT_EQ(window.framePanel->width, 140);
    EXPECT_EQ(window.titleBar->width, 120);
}

// The window covers x from 10 to 109, so 110 is already outside. It takes a left press through its
// return value alone and leaves the handled counter at 0; right presses and releases pass through.
TEST(Windows, ALeftPressInsideEndsAtTheWindow) {
    GuiWorld world(1);
    gui::Window window(&world.game, 10, 10, 100, 80);
    window.build(1);
    struct Case {
        sf::Event::EventType type;
        sf::Mouse::Button button;
        int x, y;
        bool taken;
    } cases[] = {
        {sf::Event::MouseButtonPressed, sf::Mouse::Left, 50, 50, true},
        {sf::Event::MouseButtonPressed, sf::Mouse::Right, 50, 50, false},
        {sf::Event::MouseButtonPressed, sf::Mouse::Left, 5, 50, false},
        {sf::Event::MouseButtonPressed, sf::Mouse::Left, 110, 50, false}, // right edge is outside
        {sf::Event::MouseButtonReleased, sf::Mouse::Left, 50, 50, false},
    };
    for (const Case& c : cases) {
        int handled = 0;
        sf::Event e = mouseEvent(c.type, c.x, c.y, c.button);
        EXPECT_EQ(window.handleEvent(e, handled), c.taken) << c.x << "," << c.y;
        EXPECT_EQ(handled, 0);
    }
    // A press that a higher widget already took is not swallowed again.
    int handled = 1;
    sf::Event e = mouseEvent(sf::Event::MouseButtonPressed, 50, 50);
    EXPECT_FALSE(window.handleEvent(e, handled));
}

// Hit testing ignores both the visible and the enabled flag, so code that acts on the widget it
// finds has to check them itself.
TEST(Windows, AHiddenButtonIsStillFoundByTheWindowsHitTest) {
    GuiWorld world(1);
    gui::Window window(&world.game, 0, 0, 100, 80);
    window.build(1);
    auto* button = new gui::Button(&world.game, sf::IntRect(10, 10, 30, 20), gui::BUTTON_TEXT);
    button->build(0);
    window.addWidget(button);
    button->setIsVisible(false);
    button->setIsEnabled(false);
    EXPECT_EQ(window.widgetAt(15, 15, nullptr), button);
}

TEST(Windows, FramedChildrenGetTheirShadowScaleTimesScaleDownRight) {
    GuiWorld world(2);
    // Frame and shadow are plain pictures in different palette colours, so one pixel is enough to
    // tell which of them was drawn there.
    sf::Image frameImage = solidImage(12, 12, sf::Color(255, 255, 255)); // palette colour 0
    sf::Image shadowImage = solidImage(12, 12, sf::Color(64, 64, 64));   // palette colour 2
    gui::Window window(&world.game, 0, 0, 100, 100);
    window.build(1);
    // Hidden so that its box does not paint the pixels expected to stay background.
    window.framePanel->setIsVisible(false);
    auto* panel = new gui::Panel(&world.game, 20, 20, 40, 30);
    panel->setFrame(true, world.sprite(frameImage), 4, true);
    panel->shadowed = true;
    panel->shadowFrame = world.sprite(shadowImage);
    window.addWidget(panel);
    Canvas canvas(120, 120);
    window.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    // The panel covers 20..59 × 20..49; its shadow lies 4 pixels down and right, below it.
    EXPECT_EQ(img.getPixel(59, 49), pal(0));
    // Moved by 2 * 2 = 4 pixels, the shadow covers 24..63 by 24..53. It shows only in the strip to
    // the right of and below the panel, and x = 64 is the first column past it.
    EXPECT_EQ(img.getPixel(62, 52), pal(2));
    EXPECT_EQ(img.getPixel(63, 30), pal(2));
    EXPECT_EQ(img.getPixel(30, 53), pal(2));
    EXPECT_EQ(img.getPixel(64, 30), kBackground);
    EXPECT_EQ(img.getPixel(22, 52), kBackground); // the shadow's lower-left corner starts 4 pixels in
    EXPECT_EQ(img.getPixel(25, 52), pal(2));
}

TEST(TitleBars, DrawTheirEndsBoxAndCapitalTitle) {
    GuiWorld world(2);
    sf::Image ends = solidImage(24, 9, sf::Color(128, 128, 128)); // palette colour 1
    // The picture is 9 texels high like the bar, which makes 18 pixels at scale 2; each end uses 4
    // texels of its width.
    world.setGuiSprite(IMAGE_SUBSECTION, ends);
    gui::TitleBar bar(&world.game, 10, 10, 100);
    EXPECT_EQ(bar.height, 18);
    bar.setTitle("ab", true);
    EXPECT_EQ(bar.getTitle(), "AB");
    Canvas canvas(130, 40);
    bar.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    EXPECT_EQ(img.getPixel(10, 10), pal(1));   // left end, 4 texels = 8 pixels
    EXPECT_EQ(img.getPixel(17, 27), pal(1));
    EXPECT_EQ(img.getPixel(18, 20), pal(3));   // the box between the ends
    EXPECT_EQ(img.getPixel(101, 20), pal(3));
    // The bar ends at 10 + 100 = 110, so its right end starts at 110 - 8 = 102 and the box between
    // the ends covers 18..101.
    EXPECT_EQ(img.getPixel(102, 10), pal(1));  // right end at x + width - 4s
    EXPECT_EQ(img.getPixel(109, 27), pal(1));
    EXPECT_EQ(img.getPixel(110, 20), kBackground);
    // The title in font 5 and palette colour 0 at (x + 6s, y + 2s): "A" is 3 texels wide.
    EXPECT_EQ(img.getPixel(22, 14), pal(0));
    EXPECT_EQ(img.getPixel(27, 14), pal(0));
    EXPECT_EQ(img.getPixel(28, 14), pal(3));   // the letter spacing
    EXPECT_EQ(img.getPixel(21, 14), pal(3));
}
