/*
 * Feeds fixed byte strings to the UTF-8, UTF-16, formatting, path, splitting and text-checking
 * helpers and compares the exact results. Bytes above 0x7F are written as hex escapes, so the
 * expectations do not depend on how the source is encoded. The tests share no state and may run in
 * any order. Many cases pin an edge: a sequence cut short, an empty string, a trailing separator
 * or a count past the end.
 */
#include <gtest/gtest.h>

#include "core/text/StringUtils.h"

using namespace game;

TEST(Utf8Encode, WritesOneToFourBytesAndReplacesOutOfRange) {
    struct Case { uint32_t cp; std::string bytes; } cases[] = {
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x416, "\xD0\x96"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xD800, "\xED\xA0\x80"}, // surrogates are encoded like any other value
    };
    for (const auto& c : cases) {
        // Four bytes hold the longest sequence but no terminator after it, so the string below is
        // built from the returned length.
        char out[4];
        int n = utf8Encode(c.cp, out);
        EXPECT_EQ(std::string(out, n), c.bytes) << std::hex << c.cp;
    }
}

TEST(Utf8Decode, DecodesAndNeverStepsPastTheEnd) {
    int len = 0;
    EXPECT_EQ(utf8Decode("\xC3\xA9", &len), 0xE9u);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(utf8Decode("\xF0\x9F\x98\x80", &len), 0x1F600u);
    EXPECT_EQ(len, 4);
    // A sequence cut short by the end of the text stops right before the NUL.
    const char cut[] = "\xE2\x82";
    // The lead byte E2 announces three bytes but two are there. A length of 2 lets a caller that
    // steps by it land on the NUL, not past it.
    utf8Decode(cut, &len);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(utf8Length("a\xE2\x82"), 2u);
    // The cut sequence becomes one zero unit. It is appended as a char16_t because a literal
    // holding it would end there.
    EXPECT_EQ(utf8ToWide("a\xE2\x82"), std::u16string(u"a") + char16_t(0));
}

TEST(Utf8Counting, LengthCountsSequencesCharCountPairsHighBytes) {
    const std::string cyrillic = "\xD0\x96";      // one two-byte letter
    const std::string euro = "\xE2\x82\xAC";      // one three-byte sequence
    EXPECT_EQ(utf8CharCount(cyrillic), 1u);
    // High bytes are counted in pairs: E2 82 is one, AC left over is another, so three bytes give
    // 2. utf8Length goes by sequences and gives 1.
    EXPECT_EQ(utf8CharCount(euro), 2u);
    EXPECT_EQ(utf8Length(cyrillic), 1u);
    EXPECT_EQ(utf8Length(euro), 1u);
    EXPECT_EQ(utf8CharCount("ab\xD0"), 3u); // a lone high byte at the end counts alone
    EXPECT_EQ(utf8CharAt("a\xD0\x96z", 1), 0x416u);
    // The index counts characters: 'a' is 0, the two-byte letter is 1, so 'z' is 2 although it
    // sits at byte 3.
    EXPECT_EQ(utf8CharAt("a\xD0\x96z", 2), uint32_t('z'));
}

TEST(WideText, RoundTripsEveryBmpCharacter) {
    std::string all;
    // Starts at 1 because a zero unit ends the conversion back. The step also lands on 0xDBFC
    // followed by 0xDC03, so the round trip holds only if such a pair is not joined into one
    // four-byte sequence.
    for (uint32_t cp = 1; cp < 0x10000; cp += 7) {
        char out[4];
        all.append(out, utf8Encode(cp, out));
    }
    EXPECT_EQ(wideToUtf8(utf8ToWide(all)), all);
    EXPECT_EQ(utf8ToWide("\xC3\xA4x"), u"\u00e4x");
    EXPECT_EQ(wideToUtf8(std::u16string(u"ab") + char16_t(0) + u"cd"), "ab");
}

TEST(CaseMapping, ChangesOnlyAscii) {
    EXPECT_EQ(utf8ToUpper("abc \xC3\xA4"), "ABC \xC3\xA4");
    EXPECT_EQ(utf8ToLower("ABC \xD0\x96"), "abc \xD0\x96");
}

TEST(FormatString, IsBoundedTo2047Bytes) {
    EXPECT_EQ(formatString("%d-%s", 7, "x"), "7-x");
    std::string big(5000, 'q');
    EXPECT_EQ(formatString("%s", big.c_str()).size(), 2047u);
}

TEST(Trim, RemovesAsciiWhiteSpaceOnly) {
    EXPECT_EQ(trim("  \t a b \r\n"), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trimLeft("  x "), "x ");
    EXPECT_EQ(trimRight("  x "), "  x");
    // 0xA0 ends a multi-byte letter and is never taken for a blank.
    EXPECT_EQ(trim("\xC3\xA0"), "\xC3\xA0");
}

TEST(Paths, BaseNameAndParentDirectory) {
    EXPECT_EQ(fileBaseName("data/gui/font.png", ".png"), "font");
    EXPECT_EQ(fileBaseName("data\\gui\\", ""), "gui");
    EXPECT_EQ(fileBaseName("plain", ""), "plain");
    EXPECT_EQ(parentDirectory("data/gui/"), "data");
    EXPECT_EQ(parentDirectory("data/gui/fonts"), "data/gui");
    EXPECT_EQ(parentDirectory("/top"), "/");
    EXPECT_EQ(parentDirectory("name"), ".");
    EXPECT_EQ(parentDirectory("/"), "/");
    // Empty stays empty, while a bare name gives ".".
    EXPECT_EQ(parentDirectory(""), "");
}

TEST(Split, KeepsEmptyEntries) {
    struct Case { std::string text; std::vector<std::string> parts; } cases[] = {
        {"", {}},
        {",", {"", ""}},
        {"a,b", {"a", "b"}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
    };
    // N separators give N + 1 entries, with one exception: an empty text gives none, not one empty
    // entry.
    for (const auto& c : cases) EXPECT_EQ(split(c.text, ","), c.parts) << c.text;
    // The old entry shows that the list is replaced, not appended to.
    std::vector<std::string> list{"stale"};
    splitString("::", "x::y", list);
    EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
}

TEST(Replace, CountsAndDoesNotRescan) {
    EXPECT_EQ(replaceString("a-b-c-d", "-", "+", 1), "a+b-c-d");
    // A limit of 0 or -1 replaces all matches.
    EXPECT_EQ(replaceString("a-b-c-d", "-", "+", 0), "a+b+c+d");
    EXPECT_EQ(replaceString("aaa", "a", "aa", -1), "aaaaaa");
    EXPECT_EQ(replaceChar("a.b.c", '.', '/'), "a/b/c");
    // The start wraps, 8 % 6 = 2, but the length does not: from 4, nine characters are clipped to
    // "ef".
    EXPECT_EQ(substrWrapped("abcdef", 8, 3), "cde");
    EXPECT_EQ(substrWrapped("abcdef", 4, 9), "ef");
}

TEST(TextCheck, FindsTheFirstByteThatIsNotText) {
    const size_t none = std::string::npos;
    struct Case {
        const char* what;
        std::string bytes;
        // Offset of the first bad byte; for a malformed sequence that is its lead byte, not the
        // byte that breaks it.
        size_t at;
    } cases[] = {
        {"plain with tab and line ends", "a:b\tc\r\nd\n", none},
        {"letters of two and three bytes", "\xC3\xA4 \xD0\xAF \xE2\x82\xAC \xEF\xBB\xBF", none},
        {"four bytes up to the last code point", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", none},
        {"empty", "", none},
        {"NUL", std::string("ab\0c", 4), 2},
        {"control character", "ab\x01", 2},
        {"delete", "x\x7F", 1},
        {"lone continuation", "ok\x80", 2},
        {"overlong two bytes", "\xC0\x80", 0},
        {"overlong three bytes", "a\xE0\x80\x80", 1},
        {"surrogate", "\xED\xA0\x80", 0},
        {"past the last code point", "\xF4\x90\x80\x80", 0},
        {"lead byte F5", "\xF5\x80\x80\x80", 0},
        {"sequence cut by the end", "abc\xE2\x82", 3},
        {"sequence cut by an ASCII byte", "\xE2\x82z", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(findNonText(c.bytes), c.at) << c.what;
}

TEST(TextCheck, NamesTheByteAndItsLine) {
    const std::string bytes = "first\nsecond\r\nthi\x8Frd";
    EXPECT_EQ(describeByteAt(bytes, findNonText(bytes)), "byte 0x8F on line 3");
    EXPECT_EQ(describeByteAt("\x01", 0), "byte 0x01 on line 1");
}
