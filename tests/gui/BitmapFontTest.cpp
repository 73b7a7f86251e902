// Glyph cutting, lookup, measuring, wrapping, cutting to a width, upper-casing and drawing of the bitmap font.
#include <gtest/gtest.h>

#include <memory>

#include "GuiWorld.h"
#include "Pictures.h"
#include "core/text/StringUtils.h"
#include "gui/text/BitmapFont.h"

using namespace guitest;

namespace {

// A font made straight from sets, without the font manager.
struct LooseFont {
    LooseFont(const std::vector<FixtureSet>& sets, int scale = 1, const sf::Image* image = nullptr) : cwd(dir.path()) {
        game::setScaleFactor(scale);
        dir.write("data/gui/fonts/t.dat", "");
        (image ? *image : fixtureFontImage(sets)).saveToFile(dir.file("data/gui/fonts/t.png"));
        auto* description = new gui::FontDescription();
        description->setName("t");
        for (const FixtureSet& fs : sets) {
            gui::FontSet set;
            set.characters = game::utf8ToWide(fs.characters);
            set.rowHeight = fs.rowHeight;
            set.rowHeightBitmap = fs.bandHeight;
            set.letterSpacing = fs.letterSpacing;
            set.rowOffset = fs.rowOffset;
            description->fontSets.push_back(set);
        }
        font = std::make_unique<gui::BitmapFont>(description);
    }
    ~LooseFont() { game::setScaleFactor(2); }

    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd;
    std::unique_ptr<gui::BitmapFont> font;
};

FixtureSet set(const std::string& chars, std::vector<int> widths, int band = 4, int spacing = 1) {
    FixtureSet s;
    s.characters = chars;
    s.widths = std::move(widths);
    s.bandHeight = band;
    s.rowHeight = band;
    s.letterSpacing = spacing;
    return s;
}

} // namespace

TEST(BitmapFontCutting, GlyphsLieBetweenSeparatorRunsOfTheTopRow) {
    // magenta, three glyph columns, magenta, magenta, two glyph columns, magenta
    sf::Image image;
    image.create(9, 5, sf::Color::Transparent);
    const char* row = "MgggMMggM";
    for (int x = 0; x < 9; ++x) image.setPixel(x, 0, row[x] == 'M' ? kSeparator : sf::Color::White);
    LooseFont f({set("ab", {3, 2}, 5)}, 1, &image);
    EXPECT_EQ(f.font->glyphRect(f.font->findGlyph(u'a')), sf::IntRect(1, 0, 3, 5));
    EXPECT_EQ(f.font->glyphRect(f.font->findGlyph(u'b')), sf::IntRect(6, 0, 2, 5));
}

TEST(BitmapFontCutting, BandsFollowEachOtherAndGlyphsAtTheRightEdgeLoseTheLastColumn) {
    sf::Image image;
    image.create(6, 7, sf::Color::Transparent);
    const char* top = "MggMgg"; // the second glyph runs to the right edge
    for (int x = 0; x < 6; ++x) image.setPixel(x, 0, top[x] == 'M' ? kSeparator : sf::Color::White);
    const char* second = "MgggMM";
    for (int x = 0; x < 6; ++x) image.setPixel(x, 3, second[x] == 'M' ? kSeparator : sf::Color::White);
    LooseFont f({set("ab", {2, 2}, 3), set("c", {3}, 4)}, 1, &image);
    EXPECT_EQ(f.font->glyphRect(f.font->findGlyph(u'a')), sf::IntRect(1, 0, 2, 3));
    EXPECT_EQ(f.font->glyphRect(f.font->findGlyph(u'b')), sf::IntRect(4, 0, 1, 3));
    EXPECT_EQ(f.font->glyphRect(f.font->findGlyph(u'c')), sf::IntRect(1, 3, 3, 4));
}

TEST(BitmapFontCutting, CharactersBeyondTheGlyphsOfTheirBandAreFoundButEmpty) {
    sf::Image image = fixtureFontImage({set("a", {2})});
    LooseFont f({set("ab", {2, 2})}, 1, &image);
    const int32_t b = f.font->findGlyph(u'b');
    ASSERT_NE(b, gui::BitmapFont::kNoGlyph);
    EXPECT_EQ(f.font->glyphRect(b), sf::IntRect(0, 0, 0, 0));
    // Only the letter spacing is measured for it.
    EXPECT_EQ(f.font->measureText("b"), sf::Vector2i(1, 4));
}

TEST(BitmapFontCutting, ABandBelowTheImageIsRefusedNotRead) {
    // The second set claims a band that starts below the image's last row.
    sf::Image image = fixtureFontImage({set("a", {2}, 4)});
    testing::internal::CaptureStdout();
    LooseFont f({set("a", {2}, 4), set("b", {2}, 4), set("c", {2}, -100)}, 1, &image);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("lies outside its image"), std::string::npos);
    EXPECT_EQ(f.font->glyphRect(f.font->findGlyph(u'a')), sf::IntRect(1, 0, 2, 4));
    EXPECT_EQ(f.font->glyphRect(f.font->findGlyph(u'b')), sf::IntRect(0, 0, 0, 0));
}

TEST(BitmapFontCutting, SeventeenSetsKeepTheFirstSixteen) {
    std::vector<FixtureSet> sets;
    for (int i = 0; i < 17; ++i) sets.push_back(set(std::string(1, static_cast<char>('a' + i)), {2}, 2));
    testing::internal::CaptureStdout();
    LooseFont f(sets);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Max font sets exceeded (max: 16). Call 911.\n");
    EXPECT_NE(f.font->findGlyph(u'p'), gui::BitmapFont::kNoGlyph);
    EXPECT_EQ(f.font->findGlyph(u'q'), gui::BitmapFont::kNoGlyph);
}

TEST(BitmapFontCutting, AMissingImageGivesAnEmptyFont) {
    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd(dir.path());
    auto* description = new gui::FontDescription();
    description->setName("absent");
    description->fontSets.push_back(gui::FontSet{9, 0, 0, 1, 9, u"ab"});
    testing::internal::CaptureStdout();
    gui::BitmapFont font(description);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("FONT ERROR: Font image size is 0\n"), std::string::npos);
    EXPECT_FALSE(font.isLoaded());
    EXPECT_EQ(font.findGlyph(u'a'), gui::BitmapFont::kNoGlyph);
    EXPECT_EQ(font.measureText("ab"), sf::Vector2i(0, 0));
    EXPECT_EQ(font.wrapText("ab ab", 1), "ab ab");
    sf::RenderTexture target;
    target.create(4, 4);
    font.drawText("ab", sf::IntRect(0, 0, 0, 0), target); // draws nothing, does not crash
}

TEST(BitmapFontLookup, TheEarlierSetWinsAndReferencesPackSetAndGlyph) {
    LooseFont f({set("xy", {1, 1}), set("z", {1}), set("ay", {2, 3})});
    EXPECT_EQ(f.font->findGlyph(u'y'), 1 << 16);            // set 0, glyph 1
    EXPECT_EQ(f.font->findGlyph(u'a'), 2);                  // set 2, glyph 0
    EXPECT_EQ(f.font->findGlyph(u'?'), gui::BitmapFont::kNoGlyph);
    EXPECT_EQ(gui::BitmapFont::kNoGlyph, -65536);
}

// Characters that share their low byte on different pages, and pages with and without glyphs.
TEST(BitmapFontLookup, CharactersSharingTheirLowByteAreToldApart) {
    // 'A' is U+0041, 'с' U+0441, '⁁' U+2041; 'B' U+0042 shares a page with 'A' but has no glyph.
    LooseFont f({set("Aс", {1, 1}), set("⁁A", {1, 1})});
    struct Case {
        char16_t character;
        int32_t reference;
    };
    const Case cases[] = {{u'A', 0},
                          {u'\u0441', 1 << 16},
                          {u'\u2041', 1},
                          {u'B', gui::BitmapFont::kNoGlyph},
                          {u'\u0141', gui::BitmapFont::kNoGlyph},
                          {u'\uFF41', gui::BitmapFont::kNoGlyph}};
    for (const Case& c : cases) EXPECT_EQ(f.font->findGlyph(c.character), c.reference) << int(c.character);
}

TEST(BitmapFontMeasure, WidthsHeightsAndLineBreaks) {
    // Two glyphs of width 5, spacing 1, row height 4; the line feed has a glyph of width 2.
    LooseFont f({set("ab\n", {5, 5, 2}, 4, 1)}, 2);
    struct Case {
        const char* text;
        sf::Vector2i size;
    } cases[] = {
        {"", {0, 0}},
        {"ab", {24, 8}},               // (5 + 1) × 2 per glyph, spacing after the last counts
        {"a\nb", {18, 16}},             // the second line starts with the line feed's glyph (6)
        {"a~b", {24, 8}},              // a character without a glyph takes no room
        {"~", {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(f.font->measureText(c.text), c.size) << c.text;
}

TEST(BitmapFontMeasure, WithoutAGlyphForTheLineFeedTheTextIsOneLine) {
    LooseFont f({set("ab", {5, 5}, 4, 1)}, 2);
    EXPECT_EQ(f.font->measureText("a\nb"), sf::Vector2i(24, 8));
}

TEST(BitmapFontMeasure, MultiByteAndUnreadableTextAsTheWideConversionReadsIt) {
    // Every glyph 3 wide, spacing 1: a drawn character adds 4; rows 4 high.
    LooseFont f({set("a\u0436\u20ac\u0080", {3, 3, 3, 3})});
    struct Case {
        const char* text;
        sf::Vector2i size;
    } cases[] = {
        {"\u0436\u20ac", {8, 4}},            // two- and three-byte letters
        {"a\xc2\x80", {8, 4}},               // U+0080 written as it should be
        {"a\x80" "a", {12, 4}},               // a lone continuation byte reads as U+0080, counted once
        {"aa\xc3", {8, 4}},                   // a sequence cut short reads as a zero, without a glyph
        {"a\xf0\x9f\x98\x80", {4, 4}},       // a four-byte letter keeps its low 16 bits, no glyph
        {"\u0436\xe0\x80\x80\u0436", {8, 4}}, // an overlong zero takes no room
    };
    for (const Case& c : cases) EXPECT_EQ(f.font->measureText(c.text), c.size) << c.text;
}

TEST(BitmapFontWrap, FollowsTheBlanks) {
    // Every letter 3 wide and the blank 1 wide, spacing 1: a letter adds 4, a blank 2.
    LooseFont f({set("abcdefgh \n", {3, 3, 3, 3, 3, 3, 3, 3, 1, 1})});
    struct Case {
        const char* text;
        int maxWidth;
        const char* wrapped;
    } cases[] = {
        {"abc def", 100, "abc def"},         // fits
        {"abc def", 0, "abc def"},           // no width: unchanged
        {"abc def\n", 100, "abc def"},       // a trailing line break leaves no empty line
        {"abc def", 16, "abc\ndef"},         // 12 + 2 + 4 > 16 at "d"
        {"ab cd ef gh", 12, "ab\ncd\nef\ngh"}, // "ab c" is 14 wide: every pair gets its line
        {"abcdefgh", 8, "abcdefgh"},         // no blank: the word stays whole
        {"a\n\nb", 100, "a\n\nb"},           // an empty line keeps its line feed
        {"ab  cd", 9, "ab\n\ncd"},           // the first blank overflows, the second one breaks again
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.font->wrapText(c.text, c.maxWidth), c.wrapped) << c.text << " @ " << c.maxWidth;
}

TEST(BitmapFontWrap, ABlankThatOverflowsEndsTheLineBeforeIt) {
    LooseFont f({set("ab ", {3, 3, 3})});
    // "ab" = 8, the blank makes 12 > 10: the line ends before that blank.
    EXPECT_EQ(f.font->wrapText("ab ab", 10), "ab\nab");
}

TEST(BitmapFontWrap, MultiByteAndUnreadableTextKeepTheirBytes) {
    // Two- and three-byte letters as wide as the Latin ones; bytes that are no well-formed
    // sequence come out as the wide conversion reads them.
    LooseFont f({set("a\u0436\u20ac ", {3, 3, 3, 1})});
    struct Case {
        const char* text;
        int maxWidth;
        const char* wrapped;
    } cases[] = {
        {"\u0436\u0436 \u20ac\u20ac", 10, "\u0436\u0436\n\u20ac\u20ac"}, // two- and three-byte letters
        {"a\u0436 \u20ac", 100, "a\u0436 \u20ac"},                     // fits: unchanged
        {"\u20ac\u20ac \ud7ff\u0436", 8, "\u20ac\u20ac\n\ud7ff\u0436"},  // a letter without a glyph takes no room
        {"a\x80 aa", 8, "a\xc2\x80\naa"},                               // a lone continuation byte reads as U+0080
        {"aa \xc3", 4, "aa\n"},                                         // a sequence cut short by the end reads as a zero
        {"a \xe0\x80\x80" "a", 4, "a\n"},                              // an overlong zero ends its line
        {"aa \xf0\x9f\x98\x80", 4, "aa\n\xef\x98\x80"},                // a four-byte letter keeps its low 16 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.font->wrapText(c.text, c.maxWidth), c.wrapped) << c.text << " @ " << c.maxWidth;
}

TEST(BitmapFontWrap, CharactersWithoutGlyphsStayAndNeverBreak) {
    LooseFont f({set("ab ", {3, 3, 1})});
    EXPECT_EQ(f.font->wrapText("a~~~~~~ b", 5), "a~~~~~~\nb");
}

TEST(BitmapFontCut, LongTextsAreCutWithDotsAtAWholeCharacter) {
    // A letter adds 4, a blank or a dot 2: "..." is 6 wide. Keeping the start puts the dots
    // after it; keeping the end (a field's text while it is typed) puts them first.
    using Keep = gui::BitmapFont::Keep;
    LooseFont f({set("ab .\u0436", {3, 3, 1, 1, 3})});
    struct Case {
        const char* text;
        int maxWidth;
        Keep keep;
        const char* cut;
    } cases[] = {
        {"abab", 16, Keep::Start, "abab"},                                // fits exactly: unchanged
        {"abab", 15, Keep::Start, "ab..."},                               // "aba..." is 18
        {"a bab", 13, Keep::Start, "a..."},                               // no blank before the dots
        {"\u0436\u0436\u0436\u0436", 12, Keep::Start, "\u0436..."}, // two-byte letters stay whole
        {"abab", 7, Keep::Start, "..."},                                  // not one letter fits
        {"abab", 5, Keep::Start, ""},                                     // not even the dots
        {"abab", 16, Keep::End, "abab"},
        {"abba", 15, Keep::End, "...ba"},                                 // "...bba" is 18
        {"bab a", 13, Keep::End, "...a"},                                 // no blank after the dots
        {"\u0436\u0436\u0436\u0436", 12, Keep::End, "...\u0436"},
        {"abab", 5, Keep::End, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.font->cutToWidth(c.text, c.maxWidth, c.keep), c.cut) << c.text << " @ " << c.maxWidth;
}

TEST(BitmapFontUpper, LatinAndCyrillicLettersBecomeCapitals) {
    EXPECT_EQ(gui::BitmapFont::upperCase("abc xyz 1!"), "ABC XYZ 1!");
    EXPECT_EQ(gui::BitmapFont::upperCase("äöüßéñ"), "ÄÖÜßÉÑ");
    EXPECT_EQ(gui::BitmapFont::upperCase("łżźąęńś"), "ŁŻŹĄĘŃŚ");
    EXPECT_EQ(gui::BitmapFont::upperCase("привет, ёжик"), "ПРИВЕТ, ЁЖИК");
    EXPECT_EQ(gui::BitmapFont::upperCase("їєґў"), "ЇЄҐЎ");
    EXPECT_EQ(gui::BitmapFont::upperCase("ПРИВЕТ ABC"), "ПРИВЕТ ABC");
}

TEST(BitmapFontDraw, GlyphsAdvanceByWidthAndSpacingInTheFontColour) {
    LooseFont f({set("ab", {2, 3}, 3, 1)}, 2);
    f.font->setColor(sf::Color(10, 200, 30));
    Canvas canvas(40, 20);
    f.font->drawText("a~b", sf::IntRect(4, 5, 0, 0), canvas.target());
    const sf::Image& img = canvas.image();
    // a: 4 px wide at x 4..7; gap of 2; b: 6 px at x 10..15; rows 5..10.
    for (int x = 0; x < 20; ++x) {
        const bool ink = (x >= 4 && x < 8) || (x >= 10 && x < 16);
        EXPECT_EQ(img.getPixel(x, 6), ink ? sf::Color(10, 200, 30) : kBackground) << x;
    }
    EXPECT_EQ(img.getPixel(5, 4), kBackground);
    EXPECT_EQ(img.getPixel(5, 10), sf::Color(10, 200, 30));
    EXPECT_EQ(img.getPixel(5, 11), kBackground);
}

// A text goes out in one draw call; the picture must be the one its glyphs drawn one by one
// make, at either scale.
TEST(BitmapFontDraw, ATextDrawnInOneCallShowsWhatItsGlyphsDrawnOneByOneShow) {
    for (int scale : {1, 2}) {
        LooseFont f({set("abc", {2, 3, 1}, 3, 1), set("xy", {4, 2}, 5, 2)}, scale);
        f.font->setColor(sf::Color(10, 200, 30, 160));
        const std::string text = "ab xcay~b";
        const sf::IntRect at(3, 2, 0, 0);
        Canvas batched(90, 20), oneByOne(90, 20);
        f.font->drawText(text, at, batched.target());
        int glyphs = 0;
        f.font->forEachGlyph(text, at, [&](const sf::Sprite& glyph) {
            oneByOne.target().draw(glyph);
            ++glyphs;
        });
        ASSERT_GE(glyphs, 7) << scale;
        EXPECT_EQ(testsupport::differingPixels(batched.image(), oneByOne.image()), 0) << "scale " << scale;
    }
}

TEST(BitmapFontUpper, ALetterWhoseCapitalTheFontLacksStaysAsItIs) {
    LooseFont f({set("aAÿµ", {1, 1, 1, 1})});
    EXPECT_EQ(f.font->toUpper("aÿµb"), "AÿµB"); // b has no glyph either way: its capital is taken
}
