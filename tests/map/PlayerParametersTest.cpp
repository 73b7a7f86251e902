// A member's parameters: the skill lists, the attribute requirements and bonus, practice and
// learning, and the saved record with its offsets and its refusal of values outside the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GlobalContextScope.h"
#include "RecordFile.h"
#include "ScriptFixture.h"
#include "TestSupport.h"
#include "core/Helpers.h"
#include "map/items/Inventory.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"

using namespace game;

namespace {

// Zeroes the whole list before copying, so each entry after the given ids reads as free (0) and
// nothing is left from an earlier fill. The copy has no bound of its own: ids may hold at most
// kSkillListSize values.
void fill(uint8_t (&list)[kSkillListSize], std::vector<int> ids) {
    std::fill(std::begin(list), std::end(list), 0);
    for (size_t i = 0; i < ids.size(); ++i) list[i] = static_cast<uint8_t>(ids[i]);
}

// Copies the first n entries, free ones included, into a vector that EXPECT_EQ can compare and
// print; n may not exceed kSkillListSize.
std::vector<int> listed(const uint8_t (&list)[kSkillListSize], int n) { return {list, list + n}; }

} // namespace

// --- Skill lists ----------------------------------------------------------------------------

TEST(SkillLists, LookupsStopAtTheFirstFreeEntryOnlyForLearnableSkills) {
    SPlayerParameters p;
    // Both lists get a gap on purpose: 9 lies behind the free entry of the learnable list and 17
    // behind that of the learned list, so each lookup shows whether it stops at 0.
    fill(p.learnableSkills, {8, 6, 0, 9});
    fill(p.learnedSkills, {3, 0, 17});
    struct Case {
        int id;
        bool learned, available;
    };
    // Skill 17 is found although a free entry comes before it, while 9 is not. Id 0 must answer
    // false in both lookups even though zeros fill the rest of both lists.
    const Case cases[] = {{8, false, true}, {6, false, true}, {9, false, false}, {3, true, false},
                          {17, true, false}, {0, false, false}, {5, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.hasSkill(c.id), c.learned) << c.id;
        EXPECT_EQ(p.hasSkillAvailable(c.id), c.available) << c.id;
    }
    // Counting stops at the first free entry in both lists, unlike hasSkill: {3, 0, 17} counts as
    // 1 and {8, 6, 0, 9} as 2.
    EXPECT_EQ(p.countSkills(), 1);
    EXPECT_EQ(p.countLearnableSkills(), 2);
}

TEST(SkillLists, LearningTakesTheFirstFreeEntryAndRefusesWhenFull) {
    SPlayerParameters p;
    fill(p.learnedSkills, {3, 0, 17});
    int index = -1;
    // The new id goes into the gap at index 1, not behind 17. The index comes back through the
    // optional pointer, and the skill starts at level 1.
    ASSERT_TRUE(p.learnSkill(21, &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(p.skillLevels[21], 1);
    EXPECT_EQ(listed(p.learnedSkills, 4), (std::vector<int>{3, 21, 17, 0}));

    // 0 is the mark of a free entry, 27 is one past the last skill id and -1 would not fit a byte,
    // so all three are refused before an entry is taken.
    for (int id : {0, 27, -1}) EXPECT_FALSE(p.learnSkill(id)) << id;
    EXPECT_EQ(p.skillLevels[0], 0);

    // Every entry holds 2, so no gap is left. Resetting index to -1 shows that a refused call
    // leaves the caller's variable as it was and sets no level.
    std::fill(std::begin(p.learnedSkills), std::end(p.learnedSkills), 2);
    index = -1;
    EXPECT_FALSE(p.learnSkill(20, &index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(p.skillLevels[20], 0);
    EXPECT_FALSE(p.hasSkill(20));
    // With no free entry to stop at, the count must end at the list's size, 64.
    EXPECT_EQ(p.countSkills(), 64);
}

TEST(SkillLists, RemovingShiftsTheRestForwardAndFreesTheLastEntry) {
    SPlayerParameters p;
    // Neighbouring entries get different ids (1 to 26, then again from 1), so a shift by one place
    // is visible everywhere.
    for (int i = 0; i < kSkillListSize; ++i) p.learnedSkills[i] = static_cast<uint8_t>(i % 26 + 1);
    p.removeSkillAt(1);
    EXPECT_EQ(listed(p.learnedSkills, 3), (std::vector<int>{1, 3, 4}));
    // Entry 63 held 63 % 26 + 1 = 12. After entry 1 is removed, that 12 stands in entry 62 and
    // entry 63 is free.
    EXPECT_EQ(p.learnedSkills[62], 63 % 26 + 1);
    EXPECT_EQ(p.learnedSkills[63], 0);
    // The last entry has nothing behind it to move up, which is the edge where a shift could read
    // past the list.
    p.removeSkillAt(63);
    EXPECT_EQ(p.learnedSkills[63], 0);
    // Indices on either side of 0 to 63 change nothing, so the first entry still holds 1.
    for (int outside : {-1, 64}) {
        p.removeSkillAt(outside);
        EXPECT_EQ(p.learnedSkills[0], 1) << outside;
    }
    p.clearSkills();
    EXPECT_EQ(p.countSkills(), 0);
}

TEST(SkillLists, TheSurnameFollowsTheFirstBlank) {
    // Only the first blank splits the name, so "van Morrow" stays whole. Without a blank the full
    // name is the answer, and a blank at the end leaves an empty surname.
    const std::pair<const char*, const char*> cases[] = {
        {"Ada Morrow", "Morrow"}, {"Ada van Morrow", "van Morrow"}, {"Single", "Single"}, {"Trailing ", ""}, {"", ""}};
    for (auto [name, surname] : cases) {
        SPlayerParameters p;
        p.setName(name);
        EXPECT_EQ(p.getSurname(), surname) << name;
    }
    SPlayerParameters full;
    // The name field keeps 31 characters and its terminator, so 40 are cut to 31. Having no blank,
    // the cut name comes back whole.
    full.setName(std::string(40, 'x').c_str());
    EXPECT_EQ(full.getSurname(), std::string(31, 'x'));
}

// --- Requirements, bonus and profession lists --------------------------------------------------

TEST(SkillRequirementsTable, CornersReadAsWritten) {
    // Turns one table cell into (attribute, minimum) pairs. Only the first r.count entries are
    // read, and their order is part of the comparison.
    auto pairs = [](int skill, int profession) {
        std::vector<std::pair<int, int>> out;
        const SkillRequirement& r = SkillRequirements[skill][profession];
        for (int i = 0; i < r.count; ++i) out.push_back({r.minimums[i].attribute, r.minimums[i].minimum});
        return out;
    };
    using V = std::vector<std::pair<int, int>>;
    // Attributes: 0 strength, 1 stamina, 2 agility, 3 intellect, 4 perception.
    EXPECT_EQ(pairs(1, 0), (V{{0, 4}, {4, 6}, {3, 5}, {2, 4}}));
    EXPECT_EQ(pairs(1, 4), (V{{0, 5}, {4, 6}, {1, 6}}));
    EXPECT_EQ(pairs(1, 2), V{});
    EXPECT_EQ(pairs(23, 0), (V{{3, 6}, {4, 6}}));
    EXPECT_EQ(pairs(23, 3), (V{{3, 3}, {4, 5}}));
    EXPECT_EQ(pairs(23, 4), (V{{3, 5}, {4, 6}}));
    EXPECT_EQ(pairs(19, 3), (V{{3, 6}, {4, 6}, {2, 7}, {0, 9}}));
    EXPECT_EQ(pairs(12, 3), (V{{2, 7}, {1, 4}}));
    for (int profession = 0; profession < kProfessionCount; ++profession)
        for (int skill : {0, 24, 25, 26}) EXPECT_EQ(pairs(skill, profession), V{}) << skill << "/" << profession;

    // Each row holds five bonuses in the attribute order given above: profession 0 adds 3 strength
    // and 2 stamina.
    EXPECT_EQ(std::vector<int>(ProfessionAttributeBonus[0], ProfessionAttributeBonus[0] + 5),
              (std::vector<int>{3, 2, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(ProfessionAttributeBonus[4], ProfessionAttributeBonus[4] + 5),
              (std::vector<int>{2, 1, 0, 1, 1}));
    const ProfessionSkillList& scout = ProfessionSkills[1];
    // The order of a profession's skills is checked along with its content, and count marks where
    // the list ends.
    EXPECT_EQ(std::vector<int>(scout.skills, scout.skills + scout.count),
              (std::vector<int>{8, 9, 10, 6, 21, 20, 15, 24, 2}));
    const ProfessionSkillList& scholar = ProfessionSkills[3];
    EXPECT_EQ(std::vector<int>(scholar.skills, scholar.skills + scholar.count),
              (std::vector<int>{9, 2, 15, 16, 17, 3}));
}

TEST(CanLearnSkill, EveryMinimumOfTheProfessionMustBeMet) {
    struct Case {
        const char* name;
        int skill, profession;
        std::vector<int> attributes; // strength, stamina, agility, intellect, perception
        bool withBonus, expected;
    };
    // Skill 17 asks a scholar for intellect 6: 3 fails alone but passes with the bonus, 3 + 3 = 6.
    // For skill 19, perception 7 fails and 8 passes with the rest unchanged. Ids past the tables
    // are refused even with 20 in every attribute, although skill 24 asks nothing of a valid
    // profession.
    const Case cases[] = {
        {"scholar meets medical with intellect 6", 17, 3, {0, 0, 0, 6, 0}, false, true},
        {"scholar misses it with intellect 5", 17, 3, {0, 0, 0, 5, 0}, false, false},
        {"the scholar's bonus of 3 intellect makes 3 enough", 17, 3, {0, 0, 0, 3, 0}, true, true},
        {"a soldier needs intellect 12", 17, 0, {9, 9, 9, 11, 9}, false, false},
        {"a soldier with intellect 12", 17, 0, {0, 0, 0, 12, 0}, false, true},
        {"one missing attribute of four fails", 19, 0, {6, 0, 7, 8, 7}, false, false},
        {"all four met", 19, 0, {6, 0, 7, 8, 8}, false, true},
        {"no list is always met", 24, 2, {0, 0, 0, 0, 0}, false, true},
        {"skill 0 has no requirement", 0, 4, {0, 0, 0, 0, 0}, false, true},
        {"the soldier's strength bonus counts only when asked", 7, 0, {1, 0, 3, 0, 0}, false, false},
        {"with it strength 1 + 3 reaches 4", 7, 0, {1, 0, 3, 0, 0}, true, true},
        {"a skill past the table", 27, 0, {20, 20, 20, 20, 20}, false, false},
        {"a profession past the table", 24, 5, {20, 20, 20, 20, 20}, false, false},
    };
    for (const Case& c : cases) {
        SPlayerParameters p;
        p.profession = static_cast<uint8_t>(c.profession);
        for (int i = 0; i < 5; ++i) p.attributes[i] = static_cast<uint8_t>(c.attributes[static_cast<size_t>(i)]);
        EXPECT_EQ(canLearnSkill(c.skill, p, c.withBonus), c.expected) << c.name;
    }
}

TEST(CarryCapacity, GrowsWithStrength) {
    // The four points lie on 9 + 1.54 s + 0.21 s²: strength 10 gives 9 + 15.4 + 21 = 45.4, so
    // capacity grows faster than strength.
    const std::pair<double, double> cases[] = {{5, 21.95}, {1, 10.75}, {0, 9.0}, {10, 45.4}};
    for (auto [strength, weight] : cases) EXPECT_NEAR(carryCapacity(strength), weight, 1e-9) << strength;
}

// --- Practice -----------------------------------------------------------------------------

class SkillPractice : public ::testing::Test {
protected:
    // Practice is tried with no game around, whatever a test before it left.
    testsupport::GlobalContextScope noGame;

    // levelUpSkill with its diagnostic line kept.
    bool practise(int skill, double points) {
        // captureStdout returns the printed text, so the answer of levelUpSkill leaves the lambda
        // through this variable. Each call replaces output, so a test sees the line of its latest
        // call only.
        bool result = false;
        output = testsupport::captureStdout([&] { result = levelUpSkill(&member, skill, points); });
        return result;
    }

    // Declared after noGame, so the member is built while that scope is in force and destroyed
    // before it ends. Each test gets a fresh member.
    Player member;
    std::string output;
};

TEST_F(SkillPractice, LearnedAtOneHundredPointsThenOneLevelPerHundred) {
    SPlayerParameters& p = *member.params;
    // Points add up below the threshold without learning anything: 99 are kept, and the next
    // single point completes the 100.
    EXPECT_FALSE(practise(13, 99.0));
    EXPECT_EQ(p.skillLevels[13], 0);
    EXPECT_FALSE(p.hasSkill(13));

    EXPECT_TRUE(practise(13, 1.0)) << "100 points on an unlearned skill learn it";
    EXPECT_TRUE(p.hasSkill(13));
    EXPECT_EQ(p.skillLevels[13], 1);
    EXPECT_DOUBLE_EQ(p.xp, 20.0);
    // The line names the level before the gain, so the call that learns the skill still prints
    // level 0.
    EXPECT_EQ(output, "Level up skill  [13] (level 0) by 1.000000 points\n");

    // At level 1 only 93 % of the points count: 50 × 0.93 = 46.5, which brings the progress to
    // 146.5, short of the 200 for level 2.
    EXPECT_FALSE(practise(13, 50.0));
    EXPECT_DOUBLE_EQ(p.skillProgress[13], 100.0 + 46.5) << "7 % slower at level 1";
    EXPECT_EQ(p.skillLevels[13], 1);
    EXPECT_FALSE(practise(13, 50.0));
    EXPECT_DOUBLE_EQ(p.skillProgress[13], 193.0);
    EXPECT_EQ(p.skillLevels[13], 1);
    // 10 × 0.93 = 9.3 lifts 193 to 202.3, past 200. The answer is true only for the call that
    // learns the skill, so callers must read skillLevels to notice later levels.
    EXPECT_FALSE(practise(13, 10.0)) << "a level up still answers false";
    EXPECT_EQ(p.skillLevels[13], 2);
    // 20 for learning, 4 for each of the two calls that stayed on their level and 10 for the one
    // that rose make 38.
    EXPECT_DOUBLE_EQ(p.xp, 20.0 + 2 * 4 + 10);
}

TEST_F(SkillPractice, TheEdgeCaseOfTheSkillModel) {
    SPlayerParameters& p = *member.params;
    // The 20 points above the threshold are not lost: 120 + 50 × 0.93 = 166.5, still under 200.
    ASSERT_TRUE(practise(2, 120.0));
    EXPECT_EQ(p.skillLevels[2], 1);
    EXPECT_FALSE(practise(2, 50.0));
    EXPECT_DOUBLE_EQ(p.skillProgress[2], 166.5);
    EXPECT_EQ(p.skillLevels[2], 1);
}

TEST_F(SkillPractice, ManyPointsRaiseOneLevelPerCall) {
    SPlayerParameters& p = *member.params;
    // Progress jumps to 1000, but a call raises one level at most. The calls with 0 points below
    // add nothing and still find the thresholds 200, 300 and 400 already passed.
    ASSERT_TRUE(practise(5, 1000.0));
    EXPECT_EQ(p.skillLevels[5], 1);
    for (int expected = 2; expected <= 4; ++expected) {
        EXPECT_FALSE(practise(5, 0.0));
        EXPECT_EQ(p.skillLevels[5], expected);
    }
}

TEST_F(SkillPractice, PracticeSlowsToThirtyPercent) {
    SPlayerParameters& p = *member.params;
    // The share falls by 0.07 a level: level 5 gives 1 - 0.35 = 0.65 and level 10 gives 0.3. Level
    // 11 would give 0.23 and is held at 0.3.
    const std::pair<int, double> cases[] = {{0, 1.0}, {1, 0.93}, {5, 0.65}, {10, 0.3}, {11, 0.3}, {40, 0.3}};
    for (auto [level, factor] : cases) {
        // The level is set directly and the progress cleared, so what stands there after the call
        // is exactly the 10 points times the factor.
        p.skillLevels[9] = static_cast<uint8_t>(level);
        p.skillProgress[9] = 0.0;
        practise(9, 10.0);
        EXPECT_NEAR(p.skillProgress[9], 10.0 * factor, 1e-9) << level;
    }
}

TEST_F(SkillPractice, IdsOutsideTheSkillsChangeNothing) {
    SPlayerParameters& p = *member.params;
    // 63 still lies inside the 64-entry arrays but is no skill, so a check against the array size
    // would not be enough. The empty output shows that the call returns before its diagnostic
    // line.
    for (int id : {0, -1, 27, 63, 300}) {
        EXPECT_FALSE(practise(id, 500.0)) << id;
        EXPECT_EQ(output, "") << id;
    }
    EXPECT_EQ(p.countSkills(), 0);
    EXPECT_TRUE(std::all_of(std::begin(p.skillProgress), std::end(p.skillProgress), [](double v) { return v == 0; }));
    EXPECT_EQ(p.xp, 0.0);
    // A null member is answered with false before anything is read through it.
    EXPECT_FALSE(levelUpSkill(nullptr, 3, 500.0));
}

// --- The saved record -----------------------------------------------------------------------

namespace {

class ParametersRecord : public ::testing::Test {
protected:
    std::string save(SPlayerParameters& p) {
        return file.write([&](SaveStream& s) { p.serialize(s, SAVE_VERSION); });
    }
    // Reads as the member does: the tag first. Whether the stream stayed good.
    bool load(SPlayerParameters& p, const std::string& bytes) {
        // The tag is consumed here because deserialize expects the stream to stand right behind
        // it. Another tag ends the load before output is renewed.
        SaveStream& s = file.open(bytes);
        if (s.readInt32() != SERIALIZE_PLAYER_PARAMETERS) return false;
        output = testsupport::captureStdout([&] { p.deserialize(s, SAVE_VERSION); });
        return s.good();
    }

    // Gives nearly every field a value of its own, so that two swapped fields show up. The last
    // entries, skillProgress[63] and appearanceSpares[14], are set to catch arrays that are cut
    // short, and campID is negative to check the sign.
    static void sample(SPlayerParameters& p) {
        p.setName("Ada Morrow");
        p.health = 81.5;
        p.energy = 42.25;
        p.maxHealth = 120.0;
        p.maxEnergy = 90.0;
        p.energyUsed = 3.5;
        p.food = 64.0;
        p.water = 12.75;
        p.xp = 345.5;
        p.skillProgress[2] = 150.0;
        p.skillProgress[63] = 7.0;
        p.profession = PROFESSION_SCHOLAR;
        p.level = 4;
        fill(p.learnedSkills, {2, 17});
        fill(p.learnableSkills, {9, 2, 15, 16, 17, 3});
        p.skillLevels[2] = 1;
        p.skillLevels[17] = 3;
        const uint8_t attributes[5] = {3, 4, 5, 9, 6};
        std::memcpy(p.attributes, attributes, 5);
        p.vesselID = 17;
        p.campID = -1;
        p.markersCount = 6;
        p.flagProgress = 33;
        p.reservedByte4 = 0xAB;
        p.skillSlots = 4;
        p.flags = MEMBER_LEADER | MEMBER_ACTIVE | MEMBER_IN_CAVE;
        p.reservedWords[0] = 0x11111111;
        p.reservedWords[1] = 0x22222222;
        p.appearance = 5;
        p.appearanceSpares[14] = 0x7777;
    }

    testsupport::RecordFile file;
    std::string output;
};

} // namespace

TEST_F(ParametersRecord, FieldsLieAtTheirOffsets) {
    static_assert(kPlayerParametersRecordSize == 896);
    SPlayerParameters p;
    sample(p);
    const std::string bytes = save(p);
    // The 4 bytes are the tag in front of the record, so every offset below is the offset within
    // the record plus 4.
    ASSERT_EQ(bytes.size(), 4u + 896u);
    using testsupport::valueAt;
    EXPECT_EQ(valueAt<int32_t>(bytes, 0), 0x10004);
    // The explicit length 11 keeps the terminator in the comparison. With the 21 zero bytes after
    // it the name fills 32 bytes, 4 to 35.
    EXPECT_EQ(bytes.substr(4, 11), std::string("Ada Morrow\0", 11));
    EXPECT_EQ(bytes.substr(15, 21), std::string(21, '\0'));
    EXPECT_EQ(valueAt<double>(bytes, 36), 81.5);
    EXPECT_EQ(valueAt<double>(bytes, 44), 42.25);
    EXPECT_EQ(valueAt<double>(bytes, 52), 120.0);
    EXPECT_EQ(valueAt<double>(bytes, 60), 90.0);
    EXPECT_EQ(valueAt<double>(bytes, 68), 3.5) << "energy used comes before food";
    EXPECT_EQ(valueAt<double>(bytes, 76), 64.0);
    EXPECT_EQ(valueAt<double>(bytes, 84), 12.75);
    EXPECT_EQ(valueAt<double>(bytes, 92), 345.5);
    // The 64 progress values of 8 bytes run from 100 to 611, so the profession follows at 612.
    EXPECT_EQ(valueAt<double>(bytes, 100 + 2 * 8), 150.0);
    EXPECT_EQ(valueAt<double>(bytes, 100 + 63 * 8), 7.0);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 612), PROFESSION_SCHOLAR);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 613), 4);
    // Three byte lists of 64 entries follow one another: learned from 614, learnable from 678 and
    // levels from 742, up to the attributes at 806.
    EXPECT_EQ(valueAt<uint8_t>(bytes, 614 + 1), 17);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 678 + 5), 3);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 742 + 17), 3);
    EXPECT_EQ(bytes.substr(806, 5), std::string("\x03\x04\x05\x09\x06", 5));
    // The fields are packed: this 32-bit id follows the five attribute bytes directly, at an odd
    // offset.
    EXPECT_EQ(valueAt<int32_t>(bytes, 811), 17);
    EXPECT_EQ(valueAt<int32_t>(bytes, 815), -1);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 819), 6);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 820), 33);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 821), 0xAB);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 822), 4);
    EXPECT_EQ(valueAt<uint16_t>(bytes, 823), MEMBER_LEADER | MEMBER_ACTIVE | MEMBER_IN_CAVE);
    EXPECT_EQ(valueAt<int32_t>(bytes, 825), 0x22222222) << "reserved word 2 first";
    EXPECT_EQ(valueAt<int32_t>(bytes, 829), 0x11111111);
    EXPECT_EQ(bytes.substr(833, 3), std::string("\x05\0\0", 3));
    EXPECT_EQ(valueAt<int32_t>(bytes, 836), 5);
    // Entry 14 of the spares is the last word: it starts at 896 and ends the record at 900.
    EXPECT_EQ(valueAt<int32_t>(bytes, 836 + 15 * 4), 0x7777);

    SPlayerParameters back;
    ASSERT_TRUE(load(back, bytes)) << output;
    EXPECT_EQ(output, "");
    // Saving the loaded copy and comparing all bytes also covers reserved fields and spares that
    // have no check of their own.
    EXPECT_EQ(save(back), bytes) << "every field comes back";
    EXPECT_STREQ(back.name, "Ada Morrow");
    EXPECT_EQ(back.food, 64.0);
    EXPECT_EQ(back.energyUsed, 3.5);
    EXPECT_TRUE(back.hasSkill(17));
}

TEST_F(ParametersRecord, MaximaOfZeroOrLessReadAsOneHundred) {
    // Only 0 and less are replaced by 100. A small maximum such as 0.5 is kept, and so is one
    // above 100.
    const std::pair<double, double> cases[] = {{0.0, 100.0}, {-5.0, 100.0}, {0.5, 0.5}, {250.0, 250.0}};
    for (auto [saved, read] : cases) {
        SPlayerParameters p;
        p.maxHealth = saved;
        p.maxEnergy = saved;
        SPlayerParameters back;
        ASSERT_TRUE(load(back, save(p)));
        EXPECT_EQ(back.maxHealth, read) << saved;
        EXPECT_EQ(back.maxEnergy, read) << saved;
    }
}

TEST_F(ParametersRecord, ValuesOutsideTheirTablesEndTheReadWithOneLine) {
    SPlayerParameters p;
    sample(p);
    const std::string good = save(p);
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
        int width;
    };
    // Each case overwrites one field of a good record, with width giving its size in bytes. The
    // learned list holds only two skills, so entry 40 lies far behind its first free entry: the
    // check must cover the whole list, not stop as countSkills does.
    const Case cases[] = {
        {"profession 5", 612, 5, 1},
        {"profession 255", 612, 255, 1},
        {"appearance 6", 836, 6, 4},
        {"appearance -1", 836, -1, 4},
        {"learned skill 27 behind a free entry", 614 + 40, 27, 1},
        {"learnable skill 200", 678, 200, 1},
    };
    for (const Case& c : cases) {
        const std::string bytes = c.width == 1 ? testsupport::withValueAt<uint8_t>(good, c.offset, uint8_t(c.value))
                                               : testsupport::withValueAt<int32_t>(good, c.offset, c.value);
        SPlayerParameters target;
        // The target gets values of its own, so that a refused record can be seen to leave them
        // alone. Name and health come before the bad field in the record, so they may be applied
        // only after the whole record is checked.
        target.setName("Kept");
        target.health = 33.0;
        EXPECT_FALSE(load(target, bytes)) << c.name;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << c.name << ": " << output;
        EXPECT_STREQ(target.name, "Kept") << c.name;
        EXPECT_EQ(target.health, 33.0) << c.name;
        EXPECT_EQ(target.profession, 0) << c.name;
    }
    // A cut record fails the stream and changes nothing either.
    SPlayerParameters target;
    // 500 bytes end inside the progress values, after the name and the maxima. The target must
    // still show its defaults, an empty name and 100.
    EXPECT_FALSE(load(target, good.substr(0, 500)));
    EXPECT_EQ(target.name[0], 0);
    EXPECT_EQ(target.maxHealth, 100.0);
}
