// Scripts share named variables with the game through gVarStore.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "core/persistence/VarStore.h"

namespace {

// Puts an empty store in the game and wraps it as vars. Tests write on one side and read on the
// other, through game.varStore in C++ and vars in Lua.
class VarStoreBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        game.varStore = new game::VarStore(&game);
        ScriptFixture::SetUp();
        ASSERT_EQ(run("vars = LuaVarStore(gVarStore)"), "");
    }
    void TearDown() override {
        delete game.varStore;
        // Cleared so that nothing run later through game can reach the freed store.
        game.varStore = nullptr;
    }
};

} // namespace

TEST_F(VarStoreBindings, ScriptsWriteWhatTheGameReadsAndBack) {
    // One value of each kind is written by the script and read back with the C++ getters. The
    // second half of the test goes the other way for the number and the text.
    EXPECT_EQ(run("vars.setBool('met_trader', true) vars.setInt('fish', 7) "
                  "vars.setDouble('gold', 2.5) vars.setString('ship', 'Gull')"),
              "");
    EXPECT_TRUE(game.varStore->getBool("met_trader"));
    EXPECT_EQ(game.varStore->getInt("fish"), 7);
    EXPECT_DOUBLE_EQ(game.varStore->getDouble("gold"), 2.5);
    EXPECT_EQ(game.varStore->getString("ship"), "Gull");

    game.varStore->setInt("fish", -4);
    // The explicit length keeps all three bytes. Built from the literal alone, the string would
    // end at the zero and hold just "a". The check below writes the zero as an escape that Lua
    // itself reads.
    game.varStore->setString("ship", std::string("a\0b", 3));
    EXPECT_TRUE(check("vars.getInt('fish') == -4"));
    EXPECT_TRUE(check("vars.getString('ship') == 'a\\0b'"));
    EXPECT_TRUE(check("vars.getBool('met_trader') == true"));
    EXPECT_TRUE(check("vars.getDouble('gold') == 2.5"));
}

// One name is read as three kinds, and each read adds an entry to the map of its own kind. A
// script that only looks at a variable therefore still changes the store.
TEST_F(VarStoreBindings, ReadingAMissingNameCreatesItWithItsEmptyValue) {
    EXPECT_TRUE(check("vars.getBool('never') == false"));
    EXPECT_TRUE(check("vars.getInt('never') == 0"));
    EXPECT_TRUE(check("vars.getString('never') == ''"));
    EXPECT_EQ(game.varStore->bools().count("never"), 1u);
    EXPECT_EQ(game.varStore->ints().count("never"), 1u);
    EXPECT_EQ(game.varStore->strings().count("never"), 1u);
}

TEST_F(VarStoreBindings, ArgumentsAreReadByPosition) {
    // The name first, then the value; a fractional value is truncated, nil is a false flag.
    EXPECT_EQ(run("vars.setInt('count', 3.9) vars.setBool('flag', nil) vars.setString('n', 12)"), "");
    // 3.9 loses its fraction and is not rounded to 4. The nil passed for the flag counts as a
    // given argument, so that call is accepted, and the number 12 is stored as text.
    EXPECT_EQ(game.varStore->getInt("count"), 3);
    EXPECT_FALSE(game.varStore->getBool("flag"));
    EXPECT_EQ(game.varStore->getString("n"), "12");
    EXPECT_TRUE(check("vars.getInt('count') == 3"));
}

// The cases cover too few arguments, too many, and the wrong type in either place. A number is
// refused as a name, although setString accepts one as a value.
TEST_F(VarStoreBindings, ACallWithoutItsArgumentsIsRefusedAndChangesNothing) {
    expectRefused({
        {"vars.setInt()", "LuaVarStore.setInt: takes 2 arguments, not 0"},
        {"vars.setBool(true)", "LuaVarStore.setBool: takes 2 arguments, not 1"},
        {"vars.setString('ship')", "LuaVarStore.setString: takes 2 arguments, not 1"},
        {"vars.setInt('ignored', 'count', 3)", "LuaVarStore.setInt: takes 2 arguments, not 3"},
        {"vars.setInt('fish', 'many')", "LuaVarStore.setInt: argument 2 (value): number expected, got string"},
        {"vars.setDouble('gold', {})", "LuaVarStore.setDouble: argument 2 (value): number expected, got table"},
        {"vars.setString('ship', false)", "LuaVarStore.setString: argument 2 (value): string expected, got boolean"},
        {"vars.setBool(7, true)", "LuaVarStore.setBool: argument 1 (name): string expected, got number"},
        {"vars.getInt()", "LuaVarStore.getInt: takes 1 argument, not 0"},
        {"vars.getBool(nil)", "LuaVarStore.getBool: argument 1 (name): string expected, got nil"},
    });
    // Nothing was made, under any name (an empty name would be saved with the game).
    EXPECT_TRUE(game.varStore->bools().empty());
    // Reading with a getter here would create the very entry being looked for, so the maps are
    // examined directly.
    EXPECT_TRUE(game.varStore->ints().empty());
    EXPECT_TRUE(game.varStore->doubles().empty());
    EXPECT_TRUE(game.varStore->strings().empty());
}

// The error is caught by pcall inside Lua, so the chunk itself succeeds and the outcome is left in
// ok and result.
TEST_F(VarStoreBindings, ASetterWithoutArgumentsLeavesTheCallersVariablesAlone) {
    // With no arguments a setter once read the caller's local below its call and turned it
    // into a text.
    ASSERT_EQ(run("function probe() local n = 5; vars.setInt(); return n end "
                  "ok, result = pcall(probe)"),
              "");
    EXPECT_TRUE(check("ok == false"));
    // The last argument asks for a plain search; otherwise the dot in the name would match any
    // character.
    EXPECT_TRUE(check("string.find(result, 'LuaVarStore.setInt', 1, true) ~= nil"));
    EXPECT_TRUE(game.varStore->ints().empty());
}
