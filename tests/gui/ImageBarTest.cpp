// Images, separators and value bars.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "gui/controls/Image.h"
#include "gui/controls/Separator.h"
#include "gui/controls/ValueBar.h"

using namespace guitest;

namespace {

// Four 16 × 16 quarters in the four grey levels: palette colours 0, 1 (top), 2, 3 (bottom).
sf::Image quarters() {
    sf::Image image;
    image.create(32, 32);
    // The index takes two per lower half and one per right half: pixel (20, 5) gives 0 * 2 + 1,
    // the second grey.
    const sf::Color greys[4] = {{255, 255, 255}, {128, 128, 128}, {64, 64, 64}, {0, 0, 0}};
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x) image.setPixel(x, y, greys[(y / 16) * 2 + x / 16]);
    return image;
}

} // namespace

// At scale 2 the 32 texels become 64 pixels, so the image covers x from 5 to 68 and y from 6 to
// 69. The second quarter starts 16 texels in, at 5 + 32 = 37.
TEST(Images, ShowTheWholeSpriteOrItsSourceRectangle) {
    GuiWorld world(2);
    SpriteRecord* record = world.sprite(quarters());
    gui::Image image(&world.game, 5, 6, record);
    EXPECT_EQ(sf::Vector2i(image.width, image.height), sf::Vector2i(64, 64));
    {
        Canvas canvas(80, 80);
        image.draw(canvas.target(), 0.f);
        const sf::Image& img = canvas.image();
        EXPECT_EQ(img.getPixel(5, 6), pal(0));
        EXPECT_EQ(img.getPixel(37, 6), pal(1));
        EXPECT_EQ(img.getPixel(68, 69), pal(3));
        EXPECT_EQ(img.getPixel(69, 70), kBackground);
    }
    // The upper right quarter alone: 16 texels give 32 pixels, so it ends at (36, 37) and holds
    // palette colour 1 throughout. A new canvas is used because the old one still shows the full
    // sprite.
    image.sourceRect = sf::IntRect(16, 0, 16, 16);
    {
        Canvas canvas(80, 80);
        image.draw(canvas.target(), 0.f);
        const sf::Image& img = canvas.image();
        EXPECT_EQ(img.getPixel(5, 6), pal(1));
        EXPECT_EQ(img.getPixel(36, 37), pal(1));
        EXPECT_EQ(img.getPixel(37, 38), kBackground);
    }
    // The shared sprite keeps its own rectangle.
    EXPECT_EQ(record->sprite->getTextureRect(), sf::IntRect(0, 0, 32, 32));
}

// The child has a sprite of its own at the same place, so a drawn child would colour (1, 1).
// Clearing the parent's sprite hides the whole branch but keeps the size at 32, so a layout based
// on it does not collapse.
TEST(Images, ANullSpriteKeepsTheSizeAndDrawsNothingNotEvenChildren) {
    GuiWorld world(1);
    gui::Image image(&world.game, 0, 0, world.sprite(quarters()));
    auto* child = new gui::Image(&world.game, 0, 0, world.sprite(quarters()));
    image.addWidget(child);
    image.setSprite(nullptr);
    EXPECT_EQ(sf::Vector2i(image.width, image.height), sf::Vector2i(32, 32));
    Canvas canvas(40, 40);
    image.draw(canvas.target(), 0.f);
    EXPECT_EQ(canvas.image().getPixel(1, 1), kBackground);
}

TEST(Images, CenterOriginPutsTheTopLeftCornerOnThePosition) {
    GuiWorld world(2);
    SpriteRecord* record = world.sprite(quarters());
    // The origin is set on the shared sprite, so both images below use it. It counts in texels: 16
    // at scale 2 moves the picture 32 pixels up and left, from 40 to 8.
    record->sprite->setOrigin(16, 16); // a centred anchor
    gui::Image plain(&world.game, 40, 40, record);
    Canvas canvas(100, 100);
    plain.draw(canvas.target(), 0.f);
    EXPECT_EQ(canvas.image().getPixel(8, 8), pal(0)); // the origin point lies on (40, 40)
    EXPECT_EQ(canvas.image().getPixel(7, 7), kBackground);
    gui::Image compensated(&world.game, 40, 40, record);
    // The shift is added back, so the picture covers 40 to 103, which is 64 pixels, whatever
    // origin the sprite has.
    compensated.centerOrigin = true;
    Canvas other(120, 120);
    compensated.draw(other.target(), 0.f);
    EXPECT_EQ(other.image().getPixel(40, 40), pal(0)); // the top-left corner lies on (40, 40)
    EXPECT_EQ(other.image().getPixel(39, 39), kBackground);
    EXPECT_EQ(other.image().getPixel(103, 103), pal(3));
}

// The separator runs from 10 to 69. At scale 2 the left cap takes 3 * 2 = 6 pixels, 10 to 15, and
// the right cap 4 * 2 = 8 pixels, 62 to 69, ending flush with the full width. The rule fills the
// gap from 16 to 61. Style 0 draws it in palette colour 0 and style 1 in colour 3; the caps keep
// their own colours.
TEST(Separators, HorizontalRuleBetweenCapsInTheStyleColour) {
    GuiWorld world(2);
    for (int style : {0, 1}) {
        gui::Separator sep(&world.game, 10, 10, 60, style);
        sep.leftCap = world.sprite(solidImage(3, 2, sf::Color(128, 128, 128)));
        sep.rightCap = world.sprite(solidImage(4, 2, sf::Color(64, 64, 64)));
        Canvas canvas(80, 30);
        sep.draw(canvas.target(), 0.f);
        const sf::Image& img = canvas.image();
        EXPECT_EQ(img.getPixel(10, 10), pal(1));
        EXPECT_EQ(img.getPixel(15, 13), pal(1));
        EXPECT_EQ(img.getPixel(16, 10), pal(style == 0 ? 0 : 3)) << style;
        EXPECT_EQ(img.getPixel(61, 11), pal(style == 0 ? 0 : 3)) << style;
        EXPECT_EQ(img.getPixel(40, 12), kBackground) << "the rule is one scaled pixel high";
        EXPECT_EQ(img.getPixel(62, 10), pal(2));
        EXPECT_EQ(img.getPixel(69, 13), pal(2));
        EXPECT_EQ(img.getPixel(70, 10), kBackground);
    }
}

TEST(Separators, TheVerticalBarsPlaceTheirPieces) {
    gui::VerticalSeparatorLayout l = gui::verticalSeparatorLayout(0, 0, 100, 1);
    // The pieces are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(l.pieces.size(), 3u);
    EXPECT_EQ(l.pieces[0].textureRect, sf::IntRect(0, 0, 5, 9));
    // The bottom end is 9 high, so it starts at 100 - 9 = 91.
    EXPECT_EQ(l.pieces[1].y, 91);
    EXPECT_EQ(l.pieces[2].textureRect, sf::IntRect(10, 0, 5, 15));
    EXPECT_EQ(l.pieces[2].y, 42);
    // The first bar fills the space between the top end and the middle piece: from 9, with 42 - 9
    // = 33 rows. The second starts below the middle piece, at 42 + 15 = 57.
    EXPECT_EQ(l.bars[0], sf::IntRect(2, 9, 1, 33));
    EXPECT_EQ(l.bars[1], sf::IntRect(2, 57, 1, 33));
    // Half of 101 is taken as 50, rounded down. The fixed distances double with the scale while
    // the given position and length do not: the bars sit at 10 + 2 * 2 = 14.
    gui::VerticalSeparatorLayout s2 = gui::verticalSeparatorLayout(10, 20, 101, 2);
    EXPECT_EQ(s2.pieces[2].y, 20 + 50 - 16);
    EXPECT_EQ(s2.bars[1], sf::IntRect(14, 20 + 50 + 14, 2, 50 - 34));
}

// Lengths are worked out in whole texels and then scaled. A width of 100 at scale 2 leaves 96
// pixels inside the border, or 48 texels. At 98 percent, 47.04 becomes 47 texels, so the fill is
// 94 pixels and one texel is left for the tip, which is otherwise 4 wide. Values above the maximum
// are not clamped: 150 percent gives 144 pixels and no tip.
TEST(ValueBars, FlatGeometry) {
    struct Case {
        double value;
        int fillWidth;
        int tipTexels;
        int tipX;
    } cases[] = {{50, 48, 4, 2 + 48}, {100, 96, 0, 0}, {0, 0, 4, 2}, {98, 94, 1, 2 + 94}, {150, 144, 0, 0}};
    for (const Case& c : cases) {
        gui::FlatBarLayout l = gui::flatBarLayout(0, 0, 100, c.value / 100.0, 2);
        EXPECT_EQ(l.half, 48);
        EXPECT_EQ(l.fill.width, c.fillWidth) << c.value;
        // An empty fill is checked by its width only; its position does not matter.
        if (c.fillWidth > 0) EXPECT_EQ(l.fill, sf::IntRect(2, 2, c.fillWidth, 4));
        EXPECT_EQ(l.tipTexels, c.tipTexels) << c.value;
        if (c.tipTexels) EXPECT_EQ(sf::Vector2i(l.tipX, l.tipY), sf::Vector2i(c.tipX, 2));
    }
}

// The bar blinks while the value is at or below the threshold, so 20 blinks and 21 does not, and a
// threshold of -1 keeps 0 steady. The phase belongs to the caller and starts at 0 for each case.
TEST(ValueBars, BlinkPhases) {
    struct Case {
        double threshold, value;
        bool blinks;
    } cases[] = {{20, 20, true}, {20, 21, false}, {-1, 0, false}, {20, -5, true}};
    for (const Case& c : cases) {
        float phase = 0.f;
        std::string shown;
        // The step is 1/32 s, exact in binary. The phase is advanced before it is tested, so the
        // first run has 5 shown frames, up to 0.15625. At 0.375 it goes back to 0 instead of
        // keeping the remainder, which gives the later runs 6 shown frames.
        for (int frame = 0; frame < 40; ++frame)
            shown += gui::advanceBlink(phase, 0.03125f, c.threshold, c.value) ? '#' : '.';
        // Shown below 0.175 s, hidden from 0.175 s, shown again when the phase wraps at 0.35 s.
        if (c.blinks)
            EXPECT_EQ(shown, "#####......######......######......#####") << c.value;
        else
            EXPECT_EQ(shown, std::string(40, '#')) << c.value;
    }
}

// At scale 2 the bar is 8 high with a border of 2. Half of the 48 inner texels is 24, so the fill
// covers x from 12 to 59. The tip follows from 60 to 67, and from 68 on the panel shows through.
TEST(ValueBars, DrawsTheFillTheTipAndTheFrameAtScale2) {
    GuiWorld world(2);
    gui::ValueBar bar(&world.game, 10, 10, 100, 0, 100, 50);
    bar.build(0);
    bar.framePanel->style = 2;
    bar.colorIndex = 1;
    bar.tipSprite = world.sprite(solidImage(4, 2));
    EXPECT_EQ(bar.height, 8);
    Canvas canvas(130, 30);
    bar.draw(canvas.target(), 0.f);
    const sf::Image& img = canvas.image();
    EXPECT_EQ(img.getPixel(12, 12), pal(1));  // fill from (x + s, y + s)
    EXPECT_EQ(img.getPixel(59, 15), pal(1));  // 48 wide, 4 high
    // The tip (recoloured to palette colour 0) is tinted with the fill colour: 4 texels = 8 pixels.
    EXPECT_TRUE(colorNear(img.getPixel(60, 12), pal(0) * pal(1)));
    // The last pixel of the tip. Multiplying colours rounds, so the comparison allows a small
    // difference.
    EXPECT_TRUE(colorNear(img.getPixel(67, 15), pal(0) * pal(1)));
    EXPECT_EQ(img.getPixel(68, 12), pal(3));  // the frame panel's inside
    EXPECT_EQ(img.getPixel(12, 16), pal(0));  // and its lower border
    EXPECT_EQ(img.getPixel(10, 10), pal(0));  // the frame panel's border

    // Segmented bars draw only their sprite pieces.
    bar.style = 1;
    EXPECT_FALSE(gui::segmentedBarLayout(0, 0, 100, 0.5, 2).empty());
}

TEST(ValueBars, SegmentedPieces) {
    // w = 20 at scale 1: 14 background tiles, c = 16 -> dividers at 0, 2, ..., 14, n = 8.
    std::vector<gui::FramePiece> pieces = gui::segmentedBarLayout(0, 0, 20, 0.5, 1);
    int background = 0, dividers = 0, fills = 0;
    // The pieces carry no kind, so they are told apart by the part of the texture they show.
    for (const gui::FramePiece& p : pieces) {
        if (p.textureRect == sf::IntRect(3, 0, 1, 11)) ++background;
        if (p.textureRect == sf::IntRect(11, 0, 2, 11)) ++dividers;
        if (p.textureRect == sf::IntRect(10, 0, 1, 11)) ++fills;
    }
    EXPECT_EQ(background, 14);
    EXPECT_EQ(dividers, 8);
    // Half of the 16 inner columns is filled, one piece per column.
    EXPECT_EQ(fills, 8);
    // The fill's end piece is third from last, before the closing pieces. It starts on the last
    // filled column, 2 + 8 - 1 = 9, and so lies over the fill. The right end is 3 wide and starts
    // at 20 - 3 = 17.
    EXPECT_EQ(pieces[pieces.size() - 3].textureRect, sf::IntRect(7, 0, 3, 11));
    EXPECT_EQ(pieces[pieces.size() - 3].x, 2 + 8 - 1);
    EXPECT_EQ(pieces.back().x, 17);
    // Nothing filled: no fill end.
    for (const gui::FramePiece& p : gui::segmentedBarLayout(0, 0, 20, 0.0, 1)) EXPECT_NE(p.textureRect.left, 7);
}

// Minimum, maximum and value are all 5, so a plain division would be 0 / 0 and give NaN, which
// would fail this comparison. An empty range has to count as 0 instead.
TEST(ValueBars, AnEmptyRangeFillsNothing) {
    GuiWorld world(1);
    gui::ValueBar bar(&world.game, 0, 0, 50, 5, 5, 5);
    EXPECT_EQ(bar.fraction(), 0.0);
}
