/*
 * Pins down the small shared helpers: hashing names, splitting quoted lines, file system queries,
 * translation lookup and reading an image size from a PNG header. Inputs are literals or files in
 * a temporary folder. The scale factor and the global context belong to the whole process, so one
 * test puts its value back and the other installs an empty context before it asks.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Helpers.h"

using namespace game;

TEST(Hash, ShiftXorOverSignedBytes) {
    EXPECT_EQ(hash(""), 0);
    EXPECT_EQ(hash("a"), 97);
    // Each step doubles the hash and mixes in the next byte: 97 * 2 = 194, and 194 xor 98 = 160.
    EXPECT_EQ(hash("ab"), 160);
    // The byte 0xC3 is 195 unsigned but enters as a signed value, 195 - 256 = -61.
    EXPECT_EQ(hash("\xC3"), -61);
    // Long names wrap around in 32 bits instead of overflowing.
    std::string longName(40, 'z');
    int32_t expected = 0;
    // The shift is done unsigned, where lost high bits are well defined.
    for (char c : longName) expected = static_cast<int32_t>((static_cast<uint32_t>(expected) << 1) ^ static_cast<uint32_t>(c));
    EXPECT_EQ(hash(longName), expected);
    EXPECT_EQ(hash(std::string("ab\0cd", 5)), 160); // the name ends at its first NUL
}

TEST(SplitQuoted, KeepsQuotedBlanks) {
    EXPECT_EQ(splitQuoted("title \"two words\"", ' '), (std::vector<std::string>{"title", "two words"}));
    // Two separators in a row leave an empty token between them, but one at the end of the line
    // adds none.
    EXPECT_EQ(splitQuoted("a  b", ' '), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(splitQuoted("a b ", ' '), (std::vector<std::string>{"a", "b"}));
    // A '#' turns into a blank without splitting the token.
    EXPECT_EQ(splitQuoted("x#y z", ' '), (std::vector<std::string>{"x y", "z"}));
    // Everything between the first and the last quote is one token, blanks included.
    EXPECT_EQ(splitQuoted("k \"a b\" \"c d\"", ' '), (std::vector<std::string>{"k", "a b c d"}));
}

TEST(ScaleFactor, StartsAtTwoAndIsSettable) {
    EXPECT_EQ(scaleFactor(), 2);
    setScaleFactor(3);
    EXPECT_EQ(scaleFactor(), 3);
    // The factor outlives this test, and a repeated run expects to find 2 again.
    setScaleFactor(2);
}

TEST(Files, ListDirectoryFiltersAndSortsByName) {
    testsupport::TempDir dir;
    for (const char* name : {"zeta.lua", "alpha.lua", "mid.lua.bak", "notes.txt", ".DS_Store", "lua"})
        dir.write(name, "x");
    // The extension may stand inside the name, so "mid.lua.bak" is listed, but the bare name "lua"
    // is not.
    EXPECT_EQ(listDirectory(dir.path().string(), "lua"),
              (std::vector<std::string>{"alpha.lua", "mid.lua.bak", "zeta.lua"}));
    EXPECT_TRUE(listDirectory(dir.file("missing"), "lua").empty());

    EXPECT_TRUE(fileExists(dir.file("notes.txt")));
    EXPECT_FALSE(fileExists(dir.file("nothing")));
    EXPECT_TRUE(makeDirectory(dir.file("sub")));
    EXPECT_FALSE(makeDirectory(dir.file("sub")));
}

TEST(Translate, WithoutLocalizationGivesEmptyText) {
    setGlobalContext(GlobalContext{});
    EXPECT_EQ(translate("item_axe"), "");
    EXPECT_EQ(resourcePath(), "");
}

TEST(PngSize, ReadFromTheHeaderOfAPngFileOnly) {
    // The header of a 640 x 480 image as written by an encoder, and damaged variants of it.
    const std::string good("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x01\xe0\x08\x06\0\0\0\0\0\0\0", 33);
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    };
    std::string badSignature = good;
    badSignature[1] = 'J';
    std::string notHeader = good;
    notHeader[12] = 'i';
    // Width fills bytes 16 to 19 and height bytes 20 to 23, high byte first: 02 80 is 640 and 01
    // e0 is 480. So 24 bytes are enough, and 23 cut the height short.
    const Case cases[] = {
        {"whole header", good, true},
        {"the first 24 bytes", good.substr(0, 24), true},
        {"cut before the height ends", good.substr(0, 23), false},
        {"another signature", badSignature, false},
        {"another first chunk", notHeader, false},
    };
    for (const Case& c : cases) {
        uint32_t width = 7, height = 7;
        EXPECT_EQ(game::readPngSize(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), width,
                                    height),
                  c.ok)
            << c.what;
        if (c.ok) {
            EXPECT_EQ(width, 640u) << c.what;
            EXPECT_EQ(height, 480u) << c.what;
        }
    }
}
