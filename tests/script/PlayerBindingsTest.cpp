// A party member as scripts reach it through the game's own script host: where it is, its
// parameters, practice of a skill and energy spent.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "ScriptFixture.h"
#include "core/GameStateId.h"
#include "map/party/Player.h"

namespace {

// Drives one party member through its LuaPlayer wrapper. The fixture owns the member and gives the
// script a bare pointer to it, so a test can set fields in C++, run a chunk through the host, and
// compare the Lua result or the member's changed parameters.
class PlayerBindings : public testsupport::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The base SetUp comes first because setPointer needs its script state. The output of
        // building a member is captured to keep it out of the test log.
        testsupport::captureStdout([&] { member = std::make_unique<game::Player>(); });
        member->game = &game;
        game.state = game::STATE_EXPLORATION;
        member->params->setName("Ada Morrow");
        setPointer("p", member.get());
        EXPECT_EQ(runThroughHost("member = LuaPlayer(p)"), "");
    }

    std::unique_ptr<game::Player> member;
};

} // namespace

TEST_F(PlayerBindings, TellsWhereTheMemberIsAndHandsOutItsParameters) {
    EXPECT_TRUE(check("member.isInCamp() == false and member.isOnShip() == false"));
    member->params->campID = 3;
    // Vessel 0 counts as a real ship, so a check for a nonzero id would wrongly leave this member
    // ashore.
    member->params->vesselID = 0;
    EXPECT_TRUE(check("member.isInCamp() == true and member.isOnShip() == true"));
    member->params->energy = 42.5;
    // getParams returns a plain object pointer, which the script has to wrap in LuaPlayerParams
    // before it can call methods on it.
    ASSERT_EQ(runThroughHost("energy = LuaPlayerParams(member.getParams()).energy()"), "");
    EXPECT_EQ(globalString("energy"), "42.5");
}

TEST_F(PlayerBindings, PracticeAndEnergyGoThroughTheMember) {
    std::string out = testsupport::captureStdout([&] { EXPECT_EQ(runThroughHost("learned = member.levelUpSkill(13, 120)"), ""); });
    EXPECT_TRUE(check("learned == true"));
    EXPECT_TRUE(member->params->hasSkill(13));
    // Ids outside the skills change nothing.
    out = testsupport::captureStdout([&] { EXPECT_EQ(runThroughHost("other = member.levelUpSkill(40, 500)"), ""); });
    EXPECT_TRUE(check("other == false"));
    // Still just skill 13: the refused id 40 must not have taken up an entry.
    EXPECT_EQ(member->params->countSkills(), 1);

    // Asking for 10 does not take the full 10: energy ends at 94 and energyUsed at 6.
    ASSERT_EQ(runThroughHost("member.decreaseEnergy(10)"), "");
    EXPECT_DOUBLE_EQ(member->params->energy, 94.0);
    EXPECT_DOUBLE_EQ(member->params->energyUsed, 6.0);
    // The flag is added with OR to keep the others. A member carrying it spends nothing, so the
    // same call leaves energy at 94.
    member->params->flags |= game::MEMBER_NOT_SELECTABLE;
    ASSERT_EQ(runThroughHost("member.decreaseEnergy(10)"), "");
    EXPECT_DOUBLE_EQ(member->params->energy, 94.0);
}
