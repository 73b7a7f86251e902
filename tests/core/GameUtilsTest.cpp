/*
 * Runs the free helper functions for angles, tiles, directions, food, item lines, names, typed
 * keys and ray carving against fixed inputs and expected results. The name tests work on a random
 * sequence and a seed counter that outlive a single call, so they reseed, or compare the counter
 * before and after, instead of assuming a starting value. The keyboard tests need a language
 * first: the fixture loads one from a temporary folder and puts the game into the global context,
 * and only then is a key turned into text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/GameStateId.h"
#include "core/GameUtils.h"
#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/random/Random.h"
#include "core/text/Localization.h"
#include "map/items/ItemRules.h"
#include "map/MapObject.h"

using namespace game;

// Both ends of the range can come out. Reducing from above stops at 360 (720 gives 360, not 0),
// while raising from below stops at 0 (-360 gives 0). So -730 + 3 * 360 = 350 and 1000.5 - 2 * 360
// = 280.5.
TEST(Angles, NormalizeBringsIntoZeroTo360) {
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {360.0f, 360.0f}, {361.0f, 1.0f}, {720.0f, 360.0f}, {-10.0f, 350.0f},
        {-360.0f, 0.0f}, {-730.0f, 350.0f}, {1000.5f, 280.5f},
    };
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(normalizeAngle(in), out) << in;
    // Values far out of range finish instead of looping for ever.
    EXPECT_LE(normalizeAngle(1e30f), 360.0f);
    // NaN compares unequal even to itself, so the result for infinity has to be tested with isnan.
    EXPECT_TRUE(std::isnan(normalizeAngle(std::numeric_limits<float>::infinity())));
}

TEST(Angles, TurnTowardsTakesTheShortWayAndSnaps) {
    struct Case {
        float angle, target, step, expected;
    };
    // The result may leave the 0 to 360 range: 359 + 5 stays 364 and 1 - 5 stays -4, so a caller
    // that needs the range normalizes afterwards. In the snapping rows, -350 counts as 10, which
    // is 0.2 from 10.2, and the angle takes the target value itself.
    const Case cases[] = {
        {359.0f, 1.0f, 5.0f, 364.0f}, // across north upward, not normalized afterwards
        {1.0f, 359.0f, 5.0f, -4.0f},
        {90.0f, 180.0f, 10.0f, 100.0f},
        {180.0f, 90.0f, 10.0f, 170.0f},
        {0.0f, 180.0f, 10.0f, -10.0f}, // exactly opposite: d is 180, so it decreases
        {100.0f, 100.2f, 10.0f, 100.2f}, // within a quarter degree it snaps to the target
        {-350.0f, 10.2f, 3.0f, 10.2f},   // compared after normalizing, set to the target as passed
        {370.0f, 10.0f, 3.0f, 10.0f},
    };
    for (const Case& c : cases) {
        // turnTowards changes its first argument in place, so each row works on a copy and the
        // message can still print the starting angle.
        float angle = c.angle;
        turnTowards(angle, c.target, c.step);
        EXPECT_FLOAT_EQ(angle, c.expected) << c.angle << " -> " << c.target;
    }
}

// A tile is 32 pixels wide and the quotient loses its fraction: 63.9 / 32 gives 1 and -33 / 32
// gives -1. Because -1 / 32 gives 0, tile 0 takes in pixels -31 to 31, so a tile of 0 does not
// prove that the pixel lies on the map.
TEST(Tiles, PixelsTruncateTowardZero) {
    EXPECT_EQ(pixelToTile(63.9f, 64.0f), sf::Vector2i(1, 2));
    EXPECT_EQ(pixelToTile(-1.0f, -33.0f), sf::Vector2i(0, -1));
    EXPECT_EQ(pixelToTileInt(-1, -33), sf::Vector2i(0, -1));
    EXPECT_EQ(pixelToTileInt(31, 32), sf::Vector2i(0, 1));
    MapObject object;
    object.setPosition(100.0f, 3200.5f);
    EXPECT_EQ(tileOfObject(object), sf::Vector2i(3, 100));
    // Far off the map it stays defined instead of overflowing the int.
    EXPECT_EQ(pixelToTile(1e20f, -1e20f), sf::Vector2i(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
}

// Odd values move one step towards zero, so 7 becomes 6 but -7 becomes -6, and both 1 and -1
// become 0.
TEST(Directions, MakeEvenAndOpposites) {
    const std::pair<int, int> even[] = {{7, 6}, {-7, -6}, {8, 8}, {0, 0}, {-1, 0}, {1, 0}};
    for (auto [in, out] : even) {
        int v = in;
        makeEven(v);
        EXPECT_EQ(v, out) << in;
    }
    // The pairs are 0-1, 2-3, 4-7 and 5-6, so flipping the lowest bit would be right for the first
    // four directions only. Applying the function twice must lead back to the start; numbers
    // outside 0 to 7 give -1.
    const int opposite[8] = {1, 0, 3, 2, 7, 6, 5, 4};
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(oppositeDirection(d), opposite[d]);
        EXPECT_EQ(oppositeDirection(oppositeDirection(d)), d);
    }
    EXPECT_EQ(oppositeDirection(8), -1);
    EXPECT_EQ(oppositeDirection(-1), -1);
}

TEST(Food, ValuesOfEdibleItemsOnly) {
    const std::pair<int, double> values[] = {
        {25, 1.06}, {26, 1.2}, {27, 1.38}, {37, 0.7}, {40, 0.27}, {41, 0.18},
        {44, 0.2}, {45, 0.75}, {46, 1.2}, {47, 1.0}, {48, 1.2},
    };
    // Collects the types checked above so that the sweep from -1 to 49 can demand 0 for the rest,
    // including the numbers just outside the table.
    std::set<int> edible;
    for (auto [type, value] : values) {
        EXPECT_EQ(foodValueForItem(type), value) << type;
        edible.insert(type);
    }
    // Everything else, the cave mushroom and flowers among it, does not nourish.
    for (int type = -1; type <= 49; ++type)
        if (!edible.count(type)) EXPECT_EQ(foodValueForItem(type), 0.0) << type;
}

// Three digits are a minimum width, not a limit: 7 is padded to 007, while 1000 keeps its four
// digits.
TEST(ItemLines, CountZeroPaddedToThreeDigits) {
    const std::pair<int, const char*> cases[] = {
        {7, "007 x Wood"}, {0, "000 x Wood"}, {42, "042 x Wood"}, {99, "099 x Wood"},
        {100, "100 x Wood"}, {999, "999 x Wood"}, {1000, "1000 x Wood"},
    };
    for (auto [count, line] : cases) EXPECT_EQ(formatItemLine(count, "Wood"), line);
}

// The limit covers the whole line. The prefix "005 x " takes 6 bytes, which leaves 57 for the
// name.
TEST(ItemLines, LongNamesStopAt63BytesOnACharacterBoundary) {
    EXPECT_EQ(formatItemLine(5, std::string(100, 'a')), "005 x " + std::string(57, 'a'));
    // "é" is two bytes; the one that would straddle byte 63 goes whole.
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";
    const std::string line = formatItemLine(5, accents);
    // 57 bytes are left, but 28 whole characters fill 56 and the next one needs two, so the line
    // ends at 6 + 56 = 62 bytes.
    EXPECT_EQ(line.size(), 62u);
    EXPECT_EQ(line.substr(6), accents.substr(0, 56));
    // A percent sign in a name is text, not a conversion.
    EXPECT_EQ(formatItemLine(1, "100% %s"), "001 x 100% %s");
}

TEST(PersonNames, SeededNamesAreFixedAndTheCounterRises) {
    const std::pair<int, const char*> golden[] = {
        {0, "Clement Dodge"}, {1, "Anthony Cutler"}, {42, "Emerson Mathews"},
        {123456, "Ezekiel Hudson"}, {-1, "Alexander Lincoln"},
        // The first draw, "Joseph Livingstone", has 18 bytes: the next pair is drawn.
        {3, "Emerson Whitridge"},
    };
    for (auto [seed, name] : golden) {
        // Earlier calls may have moved the counter, so only the difference counts. It is 64 per
        // call, also for seed 3, where one pair of names is thrown away.
        const int32_t before = nameSeedCounter();
        EXPECT_EQ(randomPersonNameSeeded(seed), name) << seed;
        EXPECT_EQ(nameSeedCounter(), before + 64);
    }
}

TEST(PersonNames, SeedingReseedsTheSharedSequence) {
    randomPersonNameSeeded(42);
    MTRand_int32 other;
    // Drawn before the reference generator is built, because seeding that one restarts the
    // sequence both objects share. Each side must yield the third number after seed 42.
    const uint32_t next = other();
    MTRand_int32 reference(42);
    for (int i = 0; i < 2; ++i) reference(); // one surname and one first name were drawn
    EXPECT_EQ(next, reference());
}

TEST(PersonNames, NeverLongerThan17Bytes) {
    std::set<std::string> seen;
    for (int seed = 0; seed < 3000; ++seed) {
        const std::string name = randomPersonNameSeeded(seed);
        ASSERT_LE(name.size(), kMaxPersonNameLength) << seed;
        seen.insert(name);
    }
    // A generator that ignored its seed would pass the length check with a single name; this many
    // different ones rule that out.
    EXPECT_GT(seen.size(), 500u);
    for (int i = 0; i < 200; ++i) {
        const std::string name = randomPersonName();
        ASSERT_LE(name.size(), kMaxPersonNameLength);
        ASSERT_NE(name.find(' '), std::string::npos);
    }
}

TEST(ShipNames, EveryNameComesFromOneOfTheFivePatterns) {
    using Words = std::vector<std::string>;
    // The full set of names is built here: 45 + 27 + 30 + 15 from the paired lists and 6 * 2 * 2 =
    // 24 from the last pattern, 141 in all. A word added to the generator must be added here too,
    // or the membership check fails as soon as it is drawn.
    const Words colours = {"Blue", "Green", "Silver", "Red", "Gold", "White"};
    Words gems = colours;
    for (const char* g : {"Emerald", "Ruby", "Sapphire"}) gems.push_back(g);
    const std::vector<std::pair<Words, Words>> twoWords = {
        {{"Jewel Of The", "Spirit Of The", "Queen Of The", "Tale Of The", "Wings Of The"},
         {"Sea", "Wind", "Mist", "Morning", "Night", "Sky", "Moon", "Ancient", "Spirit"}},
        {{"Mystic", "Nautical", "August"}, gems},
        {{"Seagoing", "Seabound", "Royal", "Noble", "Majestic", "Winged"}, {"Adventure", "Lady", "Madman", "Fable", "Tale"}},
        {{"Ye Ole", "Majestic", "Solemn"}, {"Lofty", "Gallant", "Misty", "Knot", "Jewel"}},
    };
    std::set<std::string> possible;
    for (const auto& [first, second] : twoWords)
        for (const std::string& a : first)
            for (const std::string& b : second) possible.insert(a + " " + b);
    // Kept apart because counting words would not identify this pattern: "Ye Ole Knot" has three
    // words as well.
    std::set<std::string> threeWordNames;
    for (const std::string& a : colours)
        for (const char* b : {"Big", "Vast"})
            for (const char* c : {"Spirit", "Knot"}) threeWordNames.insert(a + " " + b + " " + c);
    possible.insert(threeWordNames.begin(), threeWordNames.end());

    std::set<std::string> names;
    for (int i = 0; i < 400; ++i) {
        const std::string name = randomShipName();
        EXPECT_TRUE(possible.count(name)) << name;
        names.insert(name);
    }
    // Names asked for within one second still differ, and the three-word pattern comes up.
    EXPECT_GT(names.size(), 40u);
    bool sawThreeWords = false;
    for (const std::string& n : names) sawThreeWords |= threeWordNames.count(n) > 0;
    EXPECT_TRUE(sawThreeWords);
}

namespace {

// useLanguage must run before a key is typed. It writes a one-line table because a language
// without a readable table falls back to English, and the Russian test would then see English
// letters. The working directory changes only while the table is loaded. The context member is
// declared after the game and is therefore destroyed before it.
struct LanguageFixture : ::testing::Test {
    void useLanguage(const char* code) {
        dir.write(std::string("data/localization/") + code + "/strings.dat", "k:v\n");
        testsupport::WorkingDirectory cwd(dir.path());
        game.localization = new Localization(&game);
        game.localization->setLanguage(code);
        context.set(&game);
    }
    testsupport::TempDir dir;
    Game game;
    testsupport::GlobalContextScope context;
};

// keyToCharacter returns true when it has written two bytes; otherwise only the first byte counts.
// A key without a character gives one NUL byte, so tests compare with a string of length 1, not an
// empty one. The question marks make an output that was left unwritten show up.
std::string typed(int key, bool shift, bool* two = nullptr) {
    char out[2] = {'?', '?'};
    bool result = keyToCharacter(key, shift, out);
    if (two) *two = result;
    return result ? std::string(out, 2) : std::string(1, out[0]);
}

} // namespace

TEST_F(LanguageFixture, EnglishLettersDigitsAndSpace) {
    useLanguage("en");
    EXPECT_EQ(typed(sf::Keyboard::A, true), "A");
    EXPECT_EQ(typed(sf::Keyboard::Z, false), "z");
    EXPECT_EQ(typed(sf::Keyboard::Num7, true), "7");
    EXPECT_EQ(typed(sf::Keyboard::Space, false), " ");
    EXPECT_EQ(typed(sf::Keyboard::Comma, false), std::string(1, '\0'));
}

// Keys map by their place on the Russian layout, not by sound: the A key types Ф. Letters take two
// bytes in UTF-8, while digits stay at one byte, so a caller must use the returned flag to know
// the length.
TEST_F(LanguageFixture, RussianLettersAreTwoBytes) {
    useLanguage("ru");
    bool two = false;
    EXPECT_EQ(typed(sf::Keyboard::A, true, &two), "Ф");
    EXPECT_TRUE(two);
    EXPECT_EQ(typed(sf::Keyboard::Z, false), "я");
    EXPECT_EQ(typed(sf::Keyboard::LBracket, false), "х");
    EXPECT_EQ(typed(sf::Keyboard::Period, true), "Ю");
    EXPECT_EQ(typed(sf::Keyboard::Num0, false, &two), "0");
    EXPECT_FALSE(two);
    EXPECT_EQ(typed(sf::Keyboard::Slash, false, &two), std::string(1, '\0'));
}

TEST_F(LanguageFixture, OtherLanguagesTypeOnlyDigitsAndSpace) {
    useLanguage("de");
    EXPECT_EQ(typed(sf::Keyboard::A, false), std::string(1, '\0'));
    EXPECT_EQ(typed(sf::Keyboard::Num3, false), "3");
    EXPECT_EQ(typed(sf::Keyboard::Space, true), " ");
}

// The copy takes its length from the string, not from the first NUL. Comparing 5 bytes covers the
// 4 characters and the terminator; the caller releases the array with delete[].
TEST(CString, CopyKeepsTheNul) {
    char* copy = copyCString(std::string("ab\0c", 4));
    EXPECT_EQ(std::memcmp(copy, "ab\0c", 5), 0);
    delete[] copy;
}

TEST(Rays, ClearTwelveRaysInsideTheImage) {
    sf::Image image;
    image.create(41, 41, sf::Color::White);
    // A fixed seed makes the std::rand sequence the same on every run.
    std::srand(7);
    carveRays(image, 20, 20, 15);
    EXPECT_EQ(image.getPixel(20, 20), sf::Color(0, 0, 0, 0));
    // Straight down (0 degrees: x + i sin a, y + i cos a) every ray has at least one step.
    EXPECT_EQ(image.getPixel(20, 21).a, 0);
    int cleared = 0;
    for (unsigned y = 0; y < 41; ++y)
        for (unsigned x = 0; x < 41; ++x) {
            const sf::Color c = image.getPixel(x, y);
            if (c.a == 0) {
                ++cleared;
                // Rays are shorter than the maximum.
                EXPECT_LT(std::hypot(double(x) - 20, double(y) - 20), 15.0) << x << "," << y;
            }
        }
    EXPECT_GT(cleared, 12);

    // Near a corner and with too small a maximum nothing is written outside the image.
    sf::Image small;
    small.create(3, 3, sf::Color::White);
    // SFML does not check pixel coordinates, so carveRays has to. These calls start in two corners
    // and at (-5, 100), outside the image, with maximum lengths of 40, 1 and 0.
    carveRays(small, 0, 0, 40);
    carveRays(small, 2, 2, 1);
    carveRays(small, -5, 100, 0);
    EXPECT_EQ(small.getPixel(0, 0).a, 0);
}
