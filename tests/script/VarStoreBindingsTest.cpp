// Scripts share named variables with the game through gVarStore.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "app/core/persistence/VarStore.h"

namespace {

class VarStoreBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        game.varStore = new game::VarStore(&game);
        ScriptFixture::SetUp();
        ASSERT_EQ(run("vars = LuaVarStore(gVarStore)"), "");
    }
    void TearDown() override {
        delete game.varStore;
        game.varStore = nullptr;
    }
};

} // namespace

TEST_F(VarStoreBindings, ScriptsWriteWhatTheGameReadsAndBack) {
    EXPECT_EQ(run("vars.setBool('met_trader', true) vars.setInt('fish', 7) "
                  "vars.setDouble('gold', 2.5) vars.setString('ship', 'Gull')"),
              "");
    EXPECT_TRUE(game.varStore->getBool("met_trader"));
    EXPECT_EQ(game.varStore->getInt("fish"), 7);
    EXPECT_DOUBLE_EQ(game.varStore->getDouble("gold"), 2.5);
    EXPECT_EQ(game.varStore->getString("ship"), "Gull");

    game.varStore->setInt("fish", -4);
    game.varStore->setString("ship", std::string("a\0b", 3));
    EXPECT_TRUE(check("vars.getInt('fish') == -4"));
    EXPECT_TRUE(check("vars.getString('ship') == 'a\\0b'"));
    EXPECT_TRUE(check("vars.getBool('met_trader') == true"));
    EXPECT_TRUE(check("vars.getDouble('gold') == 2.5"));
}

TEST_F(VarStoreBindings, ReadingAMissingNameCreatesItWithItsEmptyValue) {
    EXPECT_TRUE(check("vars.getBool('never') == false"));
    EXPECT_TRUE(check("vars.getInt('never') == 0"));
    EXPECT_TRUE(check("vars.getString('never') == ''"));
    EXPECT_EQ(game.varStore->bools().count("never"), 1u);
    EXPECT_EQ(game.varStore->ints().count("never"), 1u);
    EXPECT_EQ(game.varStore->strings().count("never"), 1u);
}

TEST_F(VarStoreBindings, TheLastArgumentIsTheValue) {
    // Setters take the name second-last and the value last; getters the topmost name.
    EXPECT_EQ(run("vars.setInt('ignored', 'count', 3.9) vars.setBool('flag', nil)"), "");
    EXPECT_EQ(game.varStore->getInt("count"), 3);
    EXPECT_FALSE(game.varStore->getBool("flag"));
    EXPECT_TRUE(check("vars.getInt('ignored', 'count') == 3"));
}
