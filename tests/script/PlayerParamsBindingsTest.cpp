// A member's parameters as scripts read and write them through the game's own script host: the
// property methods, the skill queries with their low-byte ids, the attributes and the name.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

#include "ScriptFixture.h"
#include "map/party/PlayerParameters.h"

namespace {

// Reads and writes one parameter record from both sides. The script's params object wraps the
// address of the fixture's own record, so values set in C++ are visible to Lua and values stored
// by Lua can be checked directly in the fields. The tests cover the property methods, the skill
// lookups and the attribute access, including what each does with odd or missing arguments.
class PlayerParamsBindings : public testsupport::ScriptFixture {
protected:
    // The numbers differ from field to field, so a method bound to the wrong field gives a wrong
    // answer. Entry 1 of both skill lists is left free, because the two lists treat such a gap
    // differently.
    void SetUp() override {
        ScriptFixture::SetUp();
        params.setName("Ada Morrow");
        params.health = 81.5;
        params.food = 64.0;
        params.water = 12.5;
        params.profession = 3;
        params.vesselID = 7;
        const uint8_t attributes[5] = {3, 4, 5, 9, 6};
        std::copy(attributes, attributes + 5, params.attributes);
        params.learnedSkills[0] = 2;
        params.learnedSkills[2] = 17; // behind a free entry
        params.learnableSkills[0] = 8;
        params.learnableSkills[2] = 9; // behind the end of the list
        setPointer("p", &params);
        EXPECT_EQ(runThroughHost("params = LuaPlayerParams(p)"), "");
    }

    game::SPlayerParameters params;
};

} // namespace

TEST_F(PlayerParamsBindings, PropertiesReadWithoutAnArgumentAndWriteTheFirstOne) {
    // A property method reads when called without an argument and writes when given one. The reads
    // stand at the top of the chunk so they see the fixture's values before the writes change
    // them. A write returns nothing, which select('#', ...) reports as 0.
    ASSERT_EQ(runThroughHost(R"(
        health = params.health()
        hunger = params.hunger()
        thirst = params.thirst()
        name = params.name()
        profession = params.profession()
        vessel = params.vesselID()
        camp = params.campID()
        results = select('#', params.health(10))
        afterOne = params.health()
        params.health(20, 10)
        params.maxHealth(150)
        params.energy(33.25)
        params.maxEnergy(80)
        params.hunger(5)
        params.thirst(6)
        params.xp(1234.5)
        params.profession(256 + 4)
        params.vesselID(-1)
        params.campID(12)
        params.markersCount(9)
    )"),
              "");
    // Scripts say hunger and thirst where the record has food and water: 64 and 12.5 are the
    // fixture's food and water.
    EXPECT_TRUE(check("health == 81.5 and hunger == 64 and thirst == 12.5"));
    // The fixture never sets the camp, so -1 is the record's own default for being in none.
    EXPECT_TRUE(check("name == 'Ada Morrow' and profession == 3 and vessel == 7 and camp == -1"));
    EXPECT_TRUE(check("results == 0 and afterOne == 10"));
    EXPECT_EQ(params.health, 20.0) << "the first argument is stored";
    EXPECT_NE(runThroughHost("params.health('full')").find("LuaPlayerParams.health: argument 1 (value): number expected"),
              std::string::npos);
    EXPECT_EQ(params.health, 20.0) << "a value that is no number is refused";
    EXPECT_EQ(params.maxHealth, 150.0);
    EXPECT_EQ(params.energy, 33.25);
    EXPECT_EQ(params.maxEnergy, 80.0);
    EXPECT_EQ(params.food, 5.0);
    EXPECT_EQ(params.water, 6.0);
    EXPECT_EQ(params.xp, 1234.5);
    // 256 + 4 is 260, which is one more than a byte's range plus 4, so 4 is stored.
    EXPECT_EQ(params.profession, 4) << "a byte keeps its low 8 bits";
    // Unlike the profession, the vessel id keeps its sign, so a script can write -1 back.
    EXPECT_EQ(params.vesselID, -1);
    EXPECT_EQ(params.campID, 12);
    EXPECT_EQ(params.markersCount, 9);
    EXPECT_TRUE(check("params.vesselID() == -1 and params.markersCount() == 9"));
}

// Ids are cut to 8 bits before the search: 256 + 17 = 273 becomes 17, and 512 + 8 = 520 becomes 8.
// The learned list is searched past a free entry, so 17 in entry 2 is found; the learnable list
// ends at its first free entry, so 9 in entry 2 is not.
TEST_F(PlayerParamsBindings, SkillQueriesUseTheLowByteOfTheId) {
    runCases({
        {"a learned skill", "a = params.hasSkill(2)", "a == true"},
        {"learned behind a free entry", "a = params.hasSkill(17)", "a == true"},
        {"the low 8 bits", "a = params.hasSkill(256 + 17)", "a == true"},
        {"not learned", "a = params.hasSkill(8)", "a == false"},
        {"learnable", "a = params.hasSkillAvailable(8)", "a == true"},
        {"learnable with the high bits", "a = params.hasSkillAvailable(512 + 8)", "a == true"},
        {"behind the end of the learnable list", "a = params.hasSkillAvailable(9)", "a == false"},
    });
    EXPECT_NE(run("params.hasSkill()").find("LuaPlayerParams.hasSkill: argument 1 (skill): number expected, got no value"),
              std::string::npos);
}

TEST_F(PlayerParamsBindings, AttributesByIndexAndNilOutsideThem) {
    // Valid indexes are 0 to 4. For getAttribute(3, 0) the answer must be 9; a method reading its
    // last argument would return 3.
    runCases({
        {"strength", "a = params.getAttribute(0)", "a == 3"},
        {"perception", "a = params.getAttribute(4)", "a == 6"},
        {"the first argument is the index", "a = params.getAttribute(3, 0)", "a == 9"},
        {"past the attributes", "a = params.getAttribute(5)", "a == nil"},
        {"negative", "a = params.getAttribute(-1)", "a == nil"},
    });
    // A missing index is an error, unlike a number out of range, which quietly gives nil.
    EXPECT_NE(run("params.getAttribute()").find("LuaPlayerParams.getAttribute: argument 1 (index): number expected"),
              std::string::npos);
}
