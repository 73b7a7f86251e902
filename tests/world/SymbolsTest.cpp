// The map symbols: glyphs handed out once and never shared, definitions only for discovered
// symbols, what happens once every glyph is taken, and symbols.sav written byte for byte and
// read back, hostile files included.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Game.h"
#include "core/media/SpriteManager.h"
#include "world/Symbols.h"

namespace {

using namespace game;

// Little-endian bytes of fixed-width values, to write the expected file by hand.
struct Bytes {
    std::string data;
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& i16(int16_t v) { return raw(&v, 2); }
    Bytes& u16(uint16_t v) { return raw(&v, 2); }
    Bytes& u8(uint8_t v) { return raw(&v, 1); }
    Bytes& text(const std::string& s) {
        data += s;
        return *this;
    }
    Bytes& raw(const void* p, size_t n) {
        data.append(static_cast<const char*>(p), n);
        return *this;
    }
    // One saved entry: number, discovered, the two values, sprite, definition.
    Bytes& entry(int32_t number, int16_t sprite, const std::string& definition = "", uint8_t discovered = 1) {
        return i32(number).u8(discovered).i32(0).i32(0).i16(sprite).u16(uint16_t(definition.size())).text(definition);
    }
};

class SymbolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.spriteManager = new SpriteManager(&g);
        std::srand(1);
    }

    // The glyph group as the game loads it: `count` images of 32 x 32.
    void loadGlyphs(int count) {
        sf::Image image;
        image.create(32, 32, sf::Color(128, 128, 128));
        for (int i = 0; i < count; ++i) g.spriteManager->addSprite(image, SPRITES_GLYPHS);
    }

    int discover(int number, bool* isNew = nullptr) {
        int sprite = -2;
        output = testsupport::captureStdout([&] { sprite = symbols.spriteIndexForSymbol(number, isNew); });
        return sprite;
    }

    std::string save(Symbols& from) {
        std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
        SaveStream stream = SaveStream::create(file);
        stream.seek(0);
        testsupport::captureStdout([&] { from.serialize(stream, SAVE_VERSION); });
        return file.str();
    }

    // Reads a file as the game's loader does: the tag first, then the rest when it matches.
    void load(Symbols& into, const std::string& bytes) {
        std::stringstream file(bytes, std::ios::in | std::ios::out | std::ios::binary);
        SaveStream stream = SaveStream::create(file);
        stream.seek(0);
        ASSERT_EQ(stream.readInt32(0), SERIALIZE_SYMBOLS);
        output = testsupport::captureStdout([&] { into.deserialize(stream, SAVE_VERSION); });
    }

    Game g;
    Symbols symbols{&g};
    std::string output;
};

TEST_F(SymbolsTest, TheFirstLookGivesAGlyphAndTheSecondTheSameOne) {
    loadGlyphs(Symbols::kGlyphCount);
    bool isNew = false;
    const int sprite = discover(7, &isNew);
    EXPECT_TRUE(isNew);
    ASSERT_GE(sprite, 0);
    ASSERT_LT(sprite, Symbols::kGlyphCount);
    EXPECT_EQ(output, "Sprite unset for symbol 7\n\tFinding an unused sprite ..\n\nNew sprite index: " +
                          std::to_string(sprite) + "\n");
    EXPECT_EQ(symbols.discoveryOrder(), std::vector<int32_t>{7});
    EXPECT_EQ(symbols.record(7).discovered, 1);
    EXPECT_EQ(symbols.record(7).sprite, sprite);

    isNew = true;
    EXPECT_EQ(discover(7, &isNew), sprite);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(output, "");
    EXPECT_EQ(symbols.discoveryOrder(), std::vector<int32_t>{7});
    EXPECT_EQ(symbols.countDiscoveredSymbols(), 1);
    EXPECT_EQ(symbols.getDiscoveredSymbol(0), 7);
    EXPECT_EQ(symbols.getDiscoveredSymbol(1), -1);
    EXPECT_EQ(symbols.getDiscoveredSymbol(-1), -1);
}

// Twenty-four glyphs go to the first twenty-four symbols, each once; the twenty-fifth finds
// none free and returns at once, leaving its symbol undiscovered.
TEST_F(SymbolsTest, EveryGlyphGoesOnceAndTheTwentyFifthSymbolGetsNone) {
    loadGlyphs(Symbols::kGlyphCount);
    std::set<int> given;
    for (int number = 0; number < Symbols::kGlyphCount; ++number) {
        bool isNew = false;
        given.insert(discover(number * 10, &isNew));
        EXPECT_TRUE(isNew) << number;
    }
    EXPECT_EQ(given.size(), size_t(Symbols::kGlyphCount));
    EXPECT_EQ(*given.begin(), 0);
    EXPECT_EQ(*given.rbegin(), Symbols::kGlyphCount - 1);

    bool isNew = true;
    EXPECT_EQ(discover(250, &isNew), -1);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(symbols.record(250).discovered, 0);
    EXPECT_EQ(symbols.record(250).sprite, -1);
    EXPECT_EQ(symbols.countDiscoveredSymbols(), Symbols::kGlyphCount);
    EXPECT_EQ(testsupport::linesContaining(output, "No free glyph"), 1) << output;
    EXPECT_EQ(testsupport::linesContaining(output, "New sprite index"), 0) << output;

    // A symbol that already has its glyph keeps answering it.
    EXPECT_EQ(discover(0), symbols.record(0).sprite);
}

TEST_F(SymbolsTest, WithoutGlyphImagesNoSymbolIsDiscovered) {
    for (int loaded : {0, 3}) {
        SCOPED_TRACE(loaded);
        symbols.clear();
        loadGlyphs(loaded);
        std::set<int> given;
        for (int number = 0; number < 5; ++number) given.insert(discover(number));
        // Only the loaded images are drawn from.
        const std::set<int> expected = loaded == 0 ? std::set<int>{-1} : std::set<int>{-1, 0, 1, 2};
        EXPECT_EQ(given, expected);
        EXPECT_EQ(symbols.countDiscoveredSymbols(), loaded);
    }
}

TEST_F(SymbolsTest, NumbersOutsideTheTableAreRefused) {
    loadGlyphs(Symbols::kGlyphCount);
    for (int number : {-1, 255, 256, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(number);
        bool isNew = true;
        EXPECT_EQ(discover(number, &isNew), -1);
        EXPECT_FALSE(isNew);
        EXPECT_EQ(testsupport::linesContaining(output, "(Symbols)"), 1) << output;
        testsupport::captureStdout([&] { symbols.defineSymbol(number, "x"); });
        EXPECT_EQ(symbols.definitionForSymbol(number), "");
    }
    EXPECT_EQ(symbols.countDiscoveredSymbols(), 0);
    EXPECT_GE(discover(254), 0) << "the last symbol is a symbol";
}

TEST_F(SymbolsTest, OnlyADiscoveredSymbolTakesADefinition) {
    loadGlyphs(Symbols::kGlyphCount);
    output = testsupport::captureStdout([&] { symbols.defineSymbol(3, "x"); });
    EXPECT_EQ(output, "");
    EXPECT_EQ(symbols.definitionForSymbol(3), "");
    discover(3);
    output = testsupport::captureStdout([&] { symbols.defineSymbol(3, "the old well"); });
    EXPECT_EQ(output, "sym 3 def = the old well\n");
    EXPECT_EQ(symbols.definitionForSymbol(3), "the old well");
    // A text longer than the file can hold is kept as the file would give it back.
    testsupport::captureStdout([&] { symbols.defineSymbol(3, std::string(70000, 'a')); });
    EXPECT_EQ(symbols.definitionForSymbol(3).size(), Symbols::kMaxDefinitionLength);
}

// Symbols 7 then 2 discovered, 7 defined, 2 not: the file lists them in that order, the empty
// definition as length 0 with no text bytes.
TEST_F(SymbolsTest, SavedFileIsByteExactAndReadsBack) {
    loadGlyphs(Symbols::kGlyphCount);
    const int16_t seven = int16_t(discover(7));
    const int16_t two = int16_t(discover(2));
    testsupport::captureStdout([&] { symbols.defineSymbol(7, "north"); });
    const std::string expected =
        Bytes().i32(0x10027).i32(2).entry(7, seven, "north").entry(2, two).data;
    ASSERT_EQ(save(symbols), expected);
    ASSERT_EQ(expected.size(), size_t(4 + 4 + 17 + 5 + 17));

    // Reading replaces whatever the symbols held.
    Symbols loaded(&g);
    testsupport::captureStdout([&] {
        loaded.spriteIndexForSymbol(100);
        loaded.spriteIndexForSymbol(101);
    });
    load(loaded, expected);
    EXPECT_EQ(output, "READ SYM: north\n");
    EXPECT_EQ(loaded.discoveryOrder(), (std::vector<int32_t>{7, 2}));
    EXPECT_EQ(loaded.record(7).sprite, seven);
    EXPECT_EQ(loaded.record(2).sprite, two);
    EXPECT_EQ(loaded.record(7).discovered, 1);
    EXPECT_EQ(loaded.definitionForSymbol(7), "north");
    EXPECT_EQ(loaded.definitionForSymbol(2), "");
    for (int other : {100, 101, 0})
        EXPECT_TRUE(loaded.record(other).sprite == -1 && loaded.record(other).discovered == 0) << other;
    // Saved again, the same bytes.
    EXPECT_EQ(save(loaded), expected);
    // A loaded glyph is taken: a new symbol never gets it.
    bool isNew = false;
    const int sprite = discover(9, &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_NE(sprite, seven);
    EXPECT_NE(sprite, two);
}

TEST_F(SymbolsTest, NothingDiscoveredIsATagAndACountOfZero) {
    EXPECT_EQ(save(symbols), Bytes().i32(0x10027).i32(0).data);
    // A file that ends right after its tag holds no symbols either, and says nothing.
    load(symbols, Bytes().i32(0x10027).data);
    EXPECT_EQ(output, "");
    EXPECT_EQ(symbols.countDiscoveredSymbols(), 0);
}

// A damaged or hostile file ends its read at the first value it cannot hold, with one line,
// keeping the entries before it.
TEST_F(SymbolsTest, HostileFilesEndTheReadAtTheFirstBadValue) {
    struct Case {
        const char* name;
        std::string afterTag;
        std::vector<int32_t> kept;
    };
    const Case cases[] = {
        {"count cut off", Bytes().u16(1).data, {}},
        {"negative count", Bytes().i32(-1).entry(7, 3).data, {}},
        {"count above 255", Bytes().i32(256).entry(7, 3).data, {}},
        {"huge count", Bytes().i32(INT_MAX).entry(7, 3).data, {}},
        {"fewer entries than counted", Bytes().i32(3).entry(7, 3).entry(2, 4).data, {7, 2}},
        {"entry cut in its head", Bytes().i32(2).entry(7, 3).i32(2).u8(1).data, {7}},
        {"number 255", Bytes().i32(2).entry(7, 3).entry(255, 4).data, {7}},
        {"negative number", Bytes().i32(1).entry(-1, 4).data, {}},
        {"number listed twice", Bytes().i32(2).entry(7, 3).entry(7, 4).data, {7}},
        {"glyph given twice", Bytes().i32(2).entry(7, 3).entry(2, 3).data, {7}},
        {"glyph 24", Bytes().i32(1).entry(7, 24).data, {}},
        {"glyph -2", Bytes().i32(1).entry(7, -2).data, {}},
        {"definition past the end", Bytes().i32(2).entry(7, 3).i32(2).u8(1).i32(0).i32(0).i16(4).u16(10).text("abc").data, {7}},
        {"definition of 65535 with nothing behind", Bytes().i32(1).i32(7).u8(1).i32(0).i32(0).i16(4).u16(0xFFFF).data, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        symbols.clear();
        load(symbols, Bytes().i32(0x10027).data + c.afterTag);
        EXPECT_EQ(symbols.discoveryOrder(), c.kept);
        EXPECT_EQ(testsupport::linesContaining(output, "(Symbols)"), 1) << output;
        for (int number = 0; number < Symbols::kSymbolCount; ++number) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), number) != c.kept.end();
            if (!kept) EXPECT_EQ(symbols.record(number).sprite, -1) << number;
        }
        // What was kept saves as a well-formed file.
        std::string again = save(symbols);
        EXPECT_EQ(again.substr(4, 4), Bytes().i32(int32_t(c.kept.size())).data);
    }
}

// A listed symbol without a glyph (sprite -1) is read as it stands; giving it a glyph later
// does not list it a second time.
TEST_F(SymbolsTest, AListedSymbolWithoutGlyphGetsOneAndStaysListedOnce) {
    loadGlyphs(Symbols::kGlyphCount);
    load(symbols, Bytes().i32(0x10027).i32(2).entry(7, -1, "", 0).entry(2, 5).data);
    EXPECT_EQ(output, "");
    EXPECT_EQ(symbols.discoveryOrder(), (std::vector<int32_t>{7, 2}));
    bool isNew = false;
    const int sprite = discover(7, &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_NE(sprite, 5);
    EXPECT_EQ(symbols.discoveryOrder(), (std::vector<int32_t>{7, 2}));
}

} // namespace
