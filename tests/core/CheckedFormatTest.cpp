#include <gtest/gtest.h>

#include "GlobalContextScope.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/text/CheckedFormat.h"
#include "core/text/Localization.h"

using namespace game;

TEST(CheckedFormat, ConversionsMustMatchTheArgumentsInOrder) {
    struct Case {
        const char* format;
        const char* kinds;
        bool matches;
    };
    const Case cases[] = {
        {"Turn %d of %s, %d", "dsd", true},
        {"no conversions, 100%% sure", "", true},
        {"%05.1f%%", "f", true},
        {"%-3d|%+i|%x|%c|%hd|%hhu", "dddddd", true},
        {"%lf %e %G %a", "ffff", true},
        {"%s", "d", false},           // a text where the code passes a number
        {"%d %d", "d", false},        // one conversion too many
        {"%d", "dd", false},          // one too few
        {"%d %s", "sd", false},       // swapped
        {"%2$s %1$d", "ds", false},   // positional arguments
        {"%*d", "d", false},          // width taken from an argument
        {"%n", "", false},
        {"%p", "", false},
        {"%ld", "d", false},
        {"%lld", "d", false},
        {"%Lf", "f", false},
        {"%ls", "s", false},
        {"%zu", "d", false},
        {"%hhhd", "d", false},
        {"%99999d", "d", false},      // widths are bounded
        {"%.300f", "f", false},
        {"%255d", "d", true},
        {"50%", "", false},           // a cut-off conversion at the end
        {"%q", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMatches(c.format, c.kinds), c.matches) << c.format;
    EXPECT_FALSE(formatMatches(nullptr, ""));
}

TEST(CheckedFormat, MismatchFallsBackToTheEnglishText) {
    EXPECT_EQ(formatChecked("Tour %d, an %d", "Turn %d, year %d", "dd", 3, 1501), "Tour 3, an 1501");
    EXPECT_EQ(formatChecked("Tour %s", "Turn %d", "d", 3), "Turn 3");
    EXPECT_EQ(formatChecked("", "Turn %d", "d", 3), "Turn 3");
    EXPECT_EQ(formatChecked("%s et %s", "%s and %d", "sd", "a", 2), "a and 2");
    // A fallback that does not match either is never used as a format.
    EXPECT_EQ(formatChecked("%s", "%s", "d", 3), "");
    // Results are bounded.
    EXPECT_EQ(formatChecked("%s%s", "", "ss", std::string(2000, 'a').c_str(), std::string(2000, 'b').c_str()).size(), 2047u);
}

TEST(CheckedFormat, TranslatedKeysFallBackToTheEnglishTable) {
    testsupport::TempDir dir;
    dir.write("data/localization/en/strings.dat", "format_moves: %d moves left\nformat_bad: %s\n");
    dir.write("data/localization/de/strings.dat",
              "format_moves: noch %s Schritte\nformat_good: %d Schritte\nformat_bad: %s\n");
    testsupport::WorkingDirectory cwd(dir.path());
    Game game;
    game.localization = new Localization(&game);
    game.localization->setLanguage("de");
    testsupport::GlobalContextScope context(&game);

    EXPECT_EQ(englishText("format_moves"), "%d moves left");
    EXPECT_EQ(formatTranslated("format_moves", "d", 4), "4 moves left");
    EXPECT_EQ(formatTranslated("format_good", "d", 4), "4 Schritte");
    testing::internal::CaptureStdout();
    EXPECT_EQ(formatTranslated("format_bad", "d", 4), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No usable format for format_bad\n");
}

// Its own suite, so that ctest runs it in a process of its own where no table was read yet.
TEST(EnglishTable, AReadWhereThereIsNoTableDoesNotHideTheTableFromLaterReads) {
    {
        testsupport::TempDir empty;
        testsupport::WorkingDirectory cwd(empty.path());
        englishText("format_moves");
    }
    testsupport::TempDir dir;
    dir.write("data/localization/en/strings.dat", "format_moves: %d moves left\n");
    testsupport::WorkingDirectory cwd(dir.path());
    EXPECT_EQ(englishText("format_moves"), "%d moves left");
}
