// The six font slots and the font description files.
#include <gtest/gtest.h>

#include "GuiWorld.h"
#include "TestSupport.h"
#include "core/text/StringUtils.h"
#include "gui/text/BitmapFont.h"
#include "ui/layouts/FontManager.h"

using namespace guitest;

// These tests load fonts into numbered slots, parse description text into glyph sets, and check
// what lookups, measuring and drawing then return. Those that need broken or odd fonts write them
// into a temporary directory and make it the working directory, because the font paths are
// relative. Complaints are checked through captured standard output. The scale factor is shared by
// the whole process, so the tests that change it set it back to 2.
TEST(FontManager, ReloadFillsTheSixSlotsInOrder) {
    GuiWorld world(2);
    game::FontManager& fonts = *world.game.fonts;
    ASSERT_EQ(fonts.fontCount(), 6u);
    const char* names[6] = {"normal", "normal", "bold1", "bold1", "large", "small"};
    // Callers pick a font by its index alone, so the order matters: two files fill two slots each,
    // and four files make six slots.
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(fonts.getFont(i)->getDescription().name, names[i]) << i;
    // 0 and 1 are separate fonts with the same glyphs.
    EXPECT_NE(fonts.getFont(0), fonts.getFont(1));
    // The pointers differ, so sameness is checked by where the letter M lies in each font's image.
    EXPECT_EQ(fonts.getFont(0)->glyphRect(fonts.getFont(0)->findGlyph(u'M')),
              fonts.getFont(1)->glyphRect(fonts.getFont(1)->findGlyph(u'M')));
    // A slot outside the table is refused.
    EXPECT_EQ(fonts.getFont(6), nullptr);
    EXPECT_EQ(fonts.getFont(-1), nullptr);
    // A second reload replaces the fonts instead of adding to them.
    fonts.reloadFonts();
    EXPECT_EQ(fonts.fontCount(), 6u);
    // The font starts in colour 0 of the spring palette.
    EXPECT_EQ(fonts.getFont(5)->getColor(), sf::Color(239, 219, 193));
}

TEST(FontDescriptionFile, StatementsBuildTheSets) {
    // The scale is read during parsing, so 3 is set here to tell a scaled default (27) from the
    // one at the usual scale of 2 (18).
    game::setScaleFactor(3);
    gui::FontDescription d;
    // One statement stands on each line, and the text mixes CRLF with LF ends and tabs, none of
    // which may leak into the values.
    game::parseFontDescription("rowHeight 5\n"                     // before the first begin: ignored
                               "// a comment\n"
                               "\t\t// a comment after tabs\n"
                               "begin\r\n"
                               "\tcharacters \"a b\"\r\n"
                               "\trowHeightBitmap 12\n"
                               "\tletterSpacing -1\n"
                               "\trowOffset 2x\n"
                               "\tlineOffset abc\n"
                               "\tunknown 7\n"
                               "end\n"
                               "letterSpacing 9\n"                 // between end and begin: ignored
                               "end\n"                             // a second end adds nothing
                               "begin\n"
                               "characters #Я\n"                   // '#' reads as a blank
                               "rowHeight 99999999999\n"
                               "end\n"
                               "begin\n"
                               "characters x\n",                   // no end: left out
                               d);
    // Set back before the first ASSERT, which would leave the test on failure and let scale 3
    // reach later tests.
    game::setScaleFactor(2);
    // Three begins give two sets: a set is kept only at its own end, and the last one never gets
    // there.
    ASSERT_EQ(d.fontSets.size(), 2u);
    const gui::FontSet& first = d.fontSets[0];
    EXPECT_EQ(first.characters, u"a b");
    // The 5 given before the first begin did not become a default for later sets, and the 27 stays
    // although the scale is 2 again.
    EXPECT_EQ(first.rowHeight, 27); // the default, 9 × the scale
    EXPECT_EQ(first.rowHeightBitmap, 12);
    EXPECT_EQ(first.letterSpacing, -1);
    // A number is read as far as its digits go, so "2x" gives 2, while "abc" has none and gives 0.
    EXPECT_EQ(first.rowOffset, 2);
    EXPECT_EQ(first.lineOffset, 0);
    const gui::FontSet& second = d.fontSets[1];
    // Two characters, not three bytes: the UTF-8 letter becomes a single 16-bit unit.
    EXPECT_EQ(second.characters, u" Я");
    // A value too big for a 32-bit int stops at the largest one instead of wrapping round.
    EXPECT_EQ(second.rowHeight, 2147483647);
}

TEST(FontManager, AMissingDescriptionGivesAFontWithoutSets) {
    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd(dir.path());
    std::filesystem::create_directories(dir.path() / "data/gui/fonts");
    // Only the picture is written; the .dat file beside it is left out on purpose.
    fixtureFontImage(standardFontSets(5)).saveToFile(dir.file("data/gui/fonts/lonely.png"));
    game::Game game;
    game::FontManager fonts(&game);
    testing::internal::CaptureStdout();
    fonts.loadFont("lonely");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(fonts.fontCount(), 1u);
    // The picture alone makes a font count as loaded. Callers must therefore expect a loaded font
    // that finds no glyph and measures 0 by 0.
    EXPECT_TRUE(fonts.getFont(0)->isLoaded());
    EXPECT_EQ(fonts.getFont(0)->findGlyph(u'a'), gui::BitmapFont::kNoGlyph);
    EXPECT_EQ(fonts.getFont(0)->measureText("abc"), sf::Vector2i(0, 0));
    EXPECT_EQ(fonts.getFont(0)->getRowHeight(), 0);
}

TEST(FontManager, SeventeenSetsInAFileKeepSixteen) {
    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd(dir.path());
    std::vector<FixtureSet> sets;
    // One letter for each set, 'a' to 'q', so a letter found or missing tells which set was kept.
    for (int i = 0; i < 17; ++i) {
        FixtureSet s;
        s.characters = std::string(1, static_cast<char>('a' + i));
        s.widths = {2};
        s.bandHeight = 3;
        sets.push_back(s);
    }
    writeFixtureFont(dir, "many", sets);
    game::Game game;
    game::FontManager fonts(&game);
    testing::internal::CaptureStdout();
    fonts.loadFont("many");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Max font sets exceeded (max: 16). Call 911."), std::string::npos);
    // 'a' + 15 is 'p', the sixteenth and last set kept; 'a' + 16 is 'q', the one dropped.
    EXPECT_NE(fonts.getFont(0)->findGlyph(u'p'), gui::BitmapFont::kNoGlyph);
    EXPECT_EQ(fonts.getFont(0)->findGlyph(u'q'), gui::BitmapFont::kNoGlyph);
}

TEST(GameFonts, TheShippedFontsLoadAndCarryTheirOwnCapitals) {
    const std::filesystem::path data = std::filesystem::path(testsupport::sourceDir());
    if (!std::filesystem::exists(data / "data/gui/fonts/normal.dat")) GTEST_SKIP() << "fonts not generated";
    testsupport::WorkingDirectory cwd(data);
    for (int scale = 1; scale <= 4; ++scale) {
        game::setScaleFactor(scale);
        game::Game game;
        game::FontManager fonts(&game);
        testing::internal::CaptureStdout();
        fonts.reloadFonts();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(fonts.fontCount(), 6u);
        const std::u16string letters = game::utf8ToWide(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,!?+-:"
            "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
        for (int slot = 0; slot < 6; ++slot) {
            gui::BitmapFont* font = fonts.getFont(slot);
            ASSERT_TRUE(font->isLoaded()) << slot;
            EXPECT_GT(font->getRowHeight(), 0);
            for (char16_t c : letters) {
                const int32_t ref = font->findGlyph(c);
                ASSERT_NE(ref, gui::BitmapFont::kNoGlyph) << "slot " << slot << " char " << int(c);
                // A blank needs a glyph too, but it may have no visible width.
                if (c != u' ') EXPECT_GT(font->glyphRect(ref).width, 0) << "slot " << slot << " char " << int(c);
            }
            // Every character a font carries keeps a glyph when a title is put in capitals.
            for (const gui::FontSet& set : font->getDescription().fontSets)
                for (char16_t c : set.characters) {
                    // Goes through UTF-8 because toUpper takes and returns that. The result must
                    // be one unit long, or looking up upper[0] would check only part of it.
                    const std::u16string upper = game::utf8ToWide(font->toUpper(game::wideToUtf8(std::u16string(1, c))));
                    ASSERT_EQ(upper.size(), 1u);
                    EXPECT_NE(font->findGlyph(upper[0]), gui::BitmapFont::kNoGlyph) << "slot " << slot << " char " << int(c);
                }
            // Latin and Cyrillic in one line without a break, so the height must be exactly one
            // row.
            const sf::Vector2i size = font->measureText("Quick brown fox, съешь ещё");
            EXPECT_GT(size.x, 0);
            EXPECT_EQ(size.y, font->getRowHeight());
        }
    }
    game::setScaleFactor(2);
}

TEST(FontManager, MeasuresAndDrawsBySlotForTheFrame) {
    GuiWorld world(2);
    game::FontManager& fonts = *world.game.fonts;
    // The manager's version takes a slot and returns only the width, as a float.
    EXPECT_EQ(fonts.measureText(4, "ab"), static_cast<float>(fonts.getFont(4)->measureText("ab").x));
    EXPECT_EQ(fonts.measureText(17, "ab"), 0.0f);
    Canvas canvas(40, 40);
    fonts.drawText(canvas.target(), 4, "a", 3.0f, 5.0f, sf::Color(9, 200, 9));
    fonts.drawText(canvas.target(), 17, "a", 20.0f, 20.0f, sf::Color(9, 200, 9)); // no such slot: nothing
    const sf::Image& img = canvas.image();
    // The glyph's ink starts exactly at the given position: (3, 5) is coloured and its left
    // neighbour is not.
    EXPECT_EQ(img.getPixel(3, 5), sf::Color(9, 200, 9));
    EXPECT_EQ(img.getPixel(2, 5), kBackground);
    // One pixel in from where the text of slot 17 would have begun.
    EXPECT_EQ(img.getPixel(21, 21), kBackground);
}

TEST(FontManager, EachBrokenDescriptionIsReportedOnceNamingItsFile) {
    testsupport::TempDir dir;
    testsupport::WorkingDirectory cwd(dir.path());
    writeFixtureFont(dir, "normal", standardFontSets(6));
    writeFixtureFont(dir, "bold1", standardFontSets(7));
    writeFixtureFont(dir, "large", standardFontSets(10));
    writeFixtureFont(dir, "small", standardFontSets(5));
    // "normal" and "bold1" fill two slots each: still one line for each file.
    dir.write("data/gui/fonts/normal.dat", testsupport::noiseBytes(3000));
    // Readable statements but no begin, which must give a different complaint from the noise in
    // normal.dat.
    dir.write("data/gui/fonts/bold1.dat", "// no set in here\nrowHeight 4\nletterSpacing 1\n");
    game::Game game;
    game::FontManager fonts(&game);
    testing::internal::CaptureStdout();
    fonts.reloadFonts();
    const std::string out = testing::internal::GetCapturedStdout();
    // Slots 0 and 1 both use this file, so a report made for each slot would show up as 2.
    EXPECT_EQ(testsupport::linesContaining(out, "data/gui/fonts/normal.dat"), 1) << out;
    EXPECT_EQ(testsupport::linesContaining(out, "data/gui/fonts/bold1.dat"), 1) << out;
    EXPECT_NE(out.find("is not text"), std::string::npos) << out;
    EXPECT_NE(out.find("holds no font set"), std::string::npos) << out;
    EXPECT_EQ(testsupport::linesContaining(out, ""), 2) << out;
    ASSERT_EQ(fonts.fontCount(), 6u);
    // The broken files still fill slots 0 to 3 with fonts lacking glyphs, so the later slots keep
    // their indices.
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(fonts.getFont(slot)->findGlyph(u'a'), gui::BitmapFont::kNoGlyph) << slot;
    EXPECT_NE(fonts.getFont(4)->findGlyph(u'a'), gui::BitmapFont::kNoGlyph);
    // The slots sharing a good file still have fonts of their own.
    dir.write("data/gui/fonts/normal.dat", fixtureFontDescription(standardFontSets(6)));
    testing::internal::CaptureStdout();
    fonts.reloadFonts();
    const std::string again = testing::internal::GetCapturedStdout();
    // The single report holds for one reload: the next reads the files afresh and names a file
    // that is still broken again.
    EXPECT_EQ(testsupport::linesContaining(again, ""), 1) << again; // bold1 is still broken
    EXPECT_EQ(testsupport::linesContaining(again, "data/gui/fonts/bold1.dat"), 1) << again;
    EXPECT_NE(fonts.getFont(0), fonts.getFont(1));
    EXPECT_EQ(fonts.getFont(1)->glyphRect(fonts.getFont(1)->findGlyph(u'M')),
              fonts.getFont(0)->glyphRect(fonts.getFont(0)->findGlyph(u'M')));
}
