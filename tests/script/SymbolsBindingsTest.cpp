// The map symbols as scripts reach them through gSymbols: discovering a symbol's glyph, the
// discovery list, definitions, and nil for numbers that name no symbol.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cstdlib>

#include "ScriptFixture.h"
#include "core/media/SpriteManager.h"
#include "world/Symbols.h"

namespace {

// Each test starts with a new symbols table that has nothing discovered and no glyph sprites
// loaded. Scripts reach the table through the global sym, while symbols() gives the test the same
// object, so a result can be checked from both sides.
class SymbolsBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        // Both objects are in place before the base SetUp runs. The wrapper sym is made from
        // gSymbols only after it, once there is a Lua state to run the chunk in.
        game.spriteManager = new SpriteManager(&game);
        game.symbols = new game::Symbols(&game);
        ScriptFixture::SetUp();
        ASSERT_EQ(runThroughHost("sym = LuaSymbols(gSymbols)"), "");
        // Fixes the std::rand sequence, so a glyph picked with it would be the same on each run.
        std::srand(1);
    }
    // The images are identical because only the number of sprites in the glyph group matters.
    // SetUp does not call this, which lets a test run with the group empty.
    void loadGlyphs(int count) {
        sf::Image image;
        image.create(32, 32, sf::Color(64, 64, 64));
        for (int i = 0; i < count; ++i) game.spriteManager->addSprite(image, SPRITES_GLYPHS);
    }
    // Runs a chunk with its diagnostic lines kept out of the test's output.
    std::string quietly(const std::string& code) {
        std::string error;
        testsupport::captureStdout([&] { error = run(code); });
        return error;
    }
    game::Symbols& symbols() { return *game.symbols; }
};

} // namespace

TEST_F(SymbolsBindings, TheFirstCallDiscoversAndTheSecondAnswersTheSameGlyph) {
    loadGlyphs(game::Symbols::kGlyphCount);
    // a and b are globals, so they outlive this chunk and the later checks can compare the two
    // answers.
    ASSERT_EQ(quietly("a = sym.spriteIndexForSymbol(7) b = sym.spriteIndexForSymbol(7)"), "");
    EXPECT_TRUE(check("a.discovered == true and b.discovered == false"));
    EXPECT_TRUE(check("a.spriteIndex == b.spriteIndex and a.spriteIndex >= 0 and a.spriteIndex < 24"));
    EXPECT_TRUE(check("a.spriteIndex == " + std::to_string(symbols().record(7).sprite)));
    EXPECT_TRUE(check("sym.countDiscoveredSymbols() == 1"));
    EXPECT_TRUE(check("sym.getDiscoveredSymbol(0) == 7"));
    runCases({
        {"past the list", "", "sym.getDiscoveredSymbol(1) == nil"},
        {"before the list", "", "sym.getDiscoveredSymbol(-1) == nil"},
    });
}

TEST_F(SymbolsBindings, DefinitionsBelongToDiscoveredSymbols) {
    loadGlyphs(game::Symbols::kGlyphCount);
    // Symbol 3 has not been discovered yet: the call raises no error, but the text is dropped and
    // the definition reads back empty.
    ASSERT_EQ(quietly("sym.defineSymbol(3, 'x')"), "");
    EXPECT_TRUE(check("sym.definitionForSymbol(3) == ''"));
    ASSERT_EQ(quietly("sym.spriteIndexForSymbol(3) sym.defineSymbol(3, 'the old well')"), "");
    EXPECT_EQ(symbols().definitionForSymbol(3), "the old well");
    EXPECT_TRUE(check("sym.definitionForSymbol(3) == 'the old well'"));
}

// Numbers that name no symbol answer nil and change nothing; the number is taken from the low
// 16 bits of the argument.
TEST_F(SymbolsBindings, NumbersOutsideTheTableAnswerNil) {
    loadGlyphs(game::Symbols::kGlyphCount);
    runCases({
        {"sprite of 255", "", "sym.spriteIndexForSymbol(255) == nil"},
        {"sprite of -1", "", "sym.spriteIndexForSymbol(-1) == nil"},
        {"sprite of 1000", "", "sym.spriteIndexForSymbol(1000) == nil"},
        {"definition of 255", "", "sym.definitionForSymbol(255) == nil"},
        {"definition of -1", "", "sym.definitionForSymbol(-1) == nil"},
    });
    // The setter accepts these numbers without a script error, so the zero count that follows is
    // what shows that nothing was discovered.
    ASSERT_EQ(quietly("sym.defineSymbol(255, 'x') sym.defineSymbol(-1, 'x')"), "");
    EXPECT_EQ(symbols().countDiscoveredSymbols(), 0);
    // 65536 + 7 is 0x10007, whose low 16 bits are 7, so symbol 7 is the one discovered.
    ASSERT_EQ(quietly("c = sym.spriteIndexForSymbol(65536 + 7)"), "");
    EXPECT_TRUE(check("c.discovered == true"));
    EXPECT_EQ(symbols().getDiscoveredSymbol(0), 7);
}

TEST_F(SymbolsBindings, WithNoGlyphFreeTheSymbolStaysUndiscovered) {
    // loadGlyphs was not called, so there is no sprite to hand out. The answer is still a table,
    // not nil, because 7 is a valid symbol.
    ASSERT_EQ(quietly("d = sym.spriteIndexForSymbol(7)"), "");
    EXPECT_TRUE(check("d.spriteIndex == -1 and d.discovered == false"));
    EXPECT_TRUE(check("sym.countDiscoveredSymbols() == 0"));
    ASSERT_EQ(quietly("sym.defineSymbol(7, 'x')"), "");
    EXPECT_TRUE(check("sym.definitionForSymbol(7) == ''"));
}
