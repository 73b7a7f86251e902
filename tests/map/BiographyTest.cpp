// The hiring window's member sketch: which sentences each profession and skill set earns, in
// which order, and that the shared generator is drawn only for the sentences that vary.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>

#include "core/random/Random.h"
#include "map/party/Biography.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"

using namespace game;

namespace {

// A member of the profession who learned the skills; attributes high enough for every skill.
void makeMember(SPlayerParameters& member, int profession, std::initializer_list<int> skills, uint8_t attribute = 20) {
    member.profession = static_cast<uint8_t>(profession);
    // memset fills byte by byte, which gives each attribute the wanted value because an attribute
    // is a single byte.
    std::memset(member.attributes, attribute, sizeof member.attributes);
    // Clearing first lets a test call makeMember again on the same member without keeping the
    // skills of the previous round.
    member.clearSkills();
    // learnSkill is expected to succeed whatever the attributes are; one case below learns with
    // attributes of 0. A failed assertion leaves only this helper and the calling test goes on.
    // ASSERT_TRUE also requires the function to return void.
    for (int skill : skills) ASSERT_TRUE(member.learnSkill(skill));
}

// The text after the profession sentence, which every sketch begins with and which holds one
// full stop.
std::string afterProfession(const std::string& text) {
    // Searches for the full stop with a space after it. "A brave soldier." has no such pair, so a
    // sketch of one sentence gives an empty string. Otherwise the 2 skips the stop and the space.
    const size_t end = text.find(". ");
    return end == std::string::npos ? std::string() : text.substr(end + 2);
}

// The first draws of the shared generator after seeding it with seed.
std::mt19937 drawsFrom(uint32_t seed) { return std::mt19937(seed); }

// A seed whose first draw leaves the remainder wanted after dividing by divisor.
uint32_t seedWithFirstDraw(uint32_t divisor, uint32_t remainder) {
    // Tries the seeds from 1 upward. The remainder must be below the divisor, or the loop would
    // never end; with divisors of 2 to 4 a match turns up quickly.
    for (uint32_t seed = 1;; ++seed)
        if (drawsFrom(seed)() % divisor == remainder) return seed;
}

TEST(Biography, SketchesOfTheEdgeCases) {
    struct Case {
        const char* what;
        int profession;
        std::initializer_list<int> skills;
        uint32_t seed;
        const char* expected;
    };
    // The remainder is the index of the wanted sentence among those of the profession: 1 of 2 is
    // the crafty craftsman, 1 of 3 the scholar rife with knowledge, 2 of 4 the brave soldier.
    // Searching for a seed avoids writing one down as a bare number.
    const uint32_t craftsmanOdd = seedWithFirstDraw(2, 1);
    const uint32_t scholarRife = seedWithFirstDraw(3, 1);
    const uint32_t soldierBrave = seedWithFirstDraw(4, 2);
    // The skills are deliberately not listed in the order of the text. Cartography is learned
    // first, yet mapmaking is named last, so the generator follows its own order and not that of
    // learning.
    const Case cases[] = {
        {"craftsman without skills", PROFESSION_CRAFTSMAN, {}, craftsmanOdd, "A crafty craftsman."},
        {"scholar of three fields", PROFESSION_SCHOLAR, {SKILL_CARTOGRAPHY, SKILL_BOTANY, SKILL_MEDICAL}, scholarRife,
         "A scholar rife with knowledge. Knowns of botany, medicine and mapmaking."},
        {"heavy and pole arms", PROFESSION_SOLDIER, {SKILL_POLE_ARMS, SKILL_HEAVY_ARMS}, soldierBrave,
         "A brave soldier. Is proficient with heavy arms but spears are not a problem either."},
    };
    for (const Case& c : cases) {
        SPlayerParameters member;
        makeMember(member, c.profession, c.skills);
        EXPECT_EQ(generateBiography(member, c.seed), c.expected) << c.what;
    }
}

TEST(Biography, TheSameMemberAndSeedAlwaysGiveTheSameText) {
    // A Player comes with its parameters already in place. The same sketch must result whether the
    // member or just the parameters are passed.
    Player member;
    makeMember(*member.params, PROFESSION_SCOUT,
               {SKILL_CLIMBING, SKILL_HIKING, SKILL_COOKING, SKILL_SAILING, SKILL_LIGHT_ARMS});
    const std::string first = generateBiography(member, 4242);
    MTRand_int32 shared;
    shared(); // the sketch reseeds the shared sequence instead of continuing it
    EXPECT_EQ(generateBiography(member, 4242), first);
    EXPECT_EQ(generateBiography(*member.params, 4242), first);
    // Sentences are joined by a space, and the last one must not leave one behind.
    EXPECT_NE(first.back(), ' ');
}

TEST(Biography, EveryProfessionSentenceFollowsTheFirstDraw) {
    struct Case {
        int profession;
        uint32_t divisor;
        std::initializer_list<const char*> lines;
    };
    // The lines of a row stand in the order of the remainder, and the divisor equals their number.
    // A sentence added to the generator changes the divisor, so both have to be updated here
    // together.
    const Case cases[] = {
        {PROFESSION_SOLDIER, 4,
         {"Soldier with plenty of combat experience.", "A battle-hardened soldier.", "A brave soldier.",
          "A fearless soldier."}},
        {PROFESSION_SCOUT, 3, {"A nimble scout.", "An intrepid scout.", "Scout with an adventurous heart."}},
        {PROFESSION_HUNTER, 2, {"A brave hunter.", "A knowledgable hunter."}},
        {PROFESSION_SCHOLAR, 3,
         {"A well-read scholar.", "A scholar rife with knowledge.", "An academic with knowledge in many subjects."}},
        {PROFESSION_CRAFTSMAN, 2, {"A skilled craftsman.", "A crafty craftsman."}},
    };
    for (const Case& c : cases) {
        for (uint32_t r = 0; r < c.divisor; ++r) {
            SPlayerParameters member;
            // Without skills the whole text is the profession sentence, so it can be compared
            // directly without afterProfession.
            makeMember(member, c.profession, {});
            // An initializer_list has no index operator, hence begin()[r]. For a scout, remainder
            // 0 gives "A nimble scout." and remainder 2 the one with the adventurous heart.
            EXPECT_EQ(generateBiography(member, seedWithFirstDraw(c.divisor, r)), c.lines.begin()[r])
                << "profession " << c.profession << ", draw " << r;
        }
    }
}

// A skill that is merged into one sentence must not turn up again in a later one. With heavy,
// light and martial arms, the heavy sentence absorbs the light arms, and the martial arms get a
// sentence of their own.
TEST(Biography, WeaponSentencesUseEachSkillOnce) {
    struct Case {
        std::initializer_list<int> skills;
        const char* expected;
    };
    // Combinations have a fixed rank. All five armed skills collapse into one sentence, and being
    // unarmed then adds the line about the punch. Otherwise heavy arms pair with light arms before
    // martial ones, and with unarmed combat only if no closer partner is there. Without heavy
    // arms, light and martial arms merge and take ranged weapons along.
    const Case cases[] = {
        {{SKILL_HEAVY_ARMS, SKILL_LIGHT_ARMS, SKILL_MARTIAL_ARMS, SKILL_BALLISTIC_ARMS, SKILL_POLE_ARMS, SKILL_UNARMED},
         "Is a machine of war being able to handle all kinds of weapons very proficiently. "
         "Has a punch that could kill."},
        {{SKILL_HEAVY_ARMS, SKILL_LIGHT_ARMS, SKILL_MARTIAL_ARMS, SKILL_BALLISTIC_ARMS, SKILL_POLE_ARMS},
         "Is a machine of war being able to handle all kinds of weapons very proficiently."},
        {{SKILL_HEAVY_ARMS, SKILL_LIGHT_ARMS, SKILL_MARTIAL_ARMS},
         "Is proficient with heavy arms but can also skillfully handle knives and daggers. "
         "Can skillfully handle different martial arms."},
        {{SKILL_HEAVY_ARMS, SKILL_MARTIAL_ARMS, SKILL_UNARMED},
         "Is proficient with heavy arms but can also skillfully handle maces and axes. Is proficient in unarmed combat."},
        {{SKILL_HEAVY_ARMS, SKILL_BALLISTIC_ARMS, SKILL_UNARMED},
         "Is proficient with heavy arms but can skillfully handle ranged weaponry as well. "
         "Is proficient in unarmed combat."},
        {{SKILL_HEAVY_ARMS, SKILL_UNARMED}, "Is proficient with heavy arms in addition to mastering unarmed combat."},
        {{SKILL_HEAVY_ARMS}, "Is proficient with heavy arms."},
        {{SKILL_LIGHT_ARMS, SKILL_MARTIAL_ARMS, SKILL_BALLISTIC_ARMS},
         "Can handle all the smaller weapons like daggers and axes as well as ranged weaponry."},
        {{SKILL_LIGHT_ARMS, SKILL_MARTIAL_ARMS, SKILL_POLE_ARMS},
         "Can handle all the smaller weapons like daggers and axes. Is able to use long-shafted melee weapons."},
        {{SKILL_BALLISTIC_ARMS, SKILL_UNARMED, SKILL_POLE_ARMS, SKILL_LIGHT_ARMS},
         "Can skillfully handle light weapons like knives and daggers. Is able to use long-shafted melee weapons. "
         "Is proficient in unarmed combat. Is able to use ranged weaponry."},
        {{SKILL_MARTIAL_ARMS}, "Can skillfully handle different martial arms."},
    };
    for (const Case& c : cases) {
        SPlayerParameters member;
        makeMember(member, PROFESSION_SOLDIER, c.skills);
        // The seed is arbitrary: it affects just the profession sentence, which is cut off here,
        // because weapon sentences do not draw from the generator.
        EXPECT_EQ(afterProfession(generateBiography(member, 7)), c.expected) << c.expected;
    }
}

TEST(Biography, TerrainKnowledgeAndWildernessSentences) {
    struct Case {
        int profession;
        std::initializer_list<int> skills;
        // The value given to all attributes. 20 puts each listed skill within reach, while 0
        // leaves a skill learned but unusable, and the sketch must then be silent about it.
        uint8_t attribute;
        const char* expected;
    };
    // Hunting is left out for a hunter, whose profession already says it: with fishing only the
    // fisherman sentence remains, and alone it gives nothing. A soldier with the same two skills
    // gets the combined sentence. Several fields of knowledge share one sentence, joined by "and".
    const Case cases[] = {
        {PROFESSION_SOLDIER, {SKILL_STEALTH, SKILL_ACROBATICS}, 20,
         "All sort of acrobatic manouvers are not a problem. Is able to sneak around without being detected."},
        {PROFESSION_SOLDIER, {SKILL_CONSTRUCTION}, 20, "Has knowledge in construction."},
        {PROFESSION_SOLDIER, {SKILL_CARTOGRAPHY, SKILL_IRONWORKS}, 20, "Has knowledge in ironworks and mapmaking."},
        {PROFESSION_SOLDIER, {SKILL_POLYGLOTISM}, 20,
         "Considered to be a polyglot and can easily learn new languages."},
        {PROFESSION_HUNTER, {SKILL_FISHING, SKILL_HUNTING}, 20, "Is an avid fisherman when given the chance."},
        {PROFESSION_SOLDIER, {SKILL_FISHING, SKILL_HUNTING}, 20, "Is an avid fisherman and likes to go hunting."},
        {PROFESSION_SOLDIER, {SKILL_HUNTING}, 20, "Likes to go out for an occasional hunt."},
        {PROFESSION_HUNTER, {SKILL_HUNTING}, 20, ""},
        {PROFESSION_SCOUT, {SKILL_FISHING}, 20, "Is an avid fisherman when given the chance."},
        // Learned but out of the member's reach: these skills say nothing.
        {PROFESSION_SOLDIER, {SKILL_HUNTING, SKILL_FISHING}, 0, ""},
    };
    for (const Case& c : cases) {
        SPlayerParameters member;
        makeMember(member, c.profession, c.skills, c.attribute);
        EXPECT_EQ(afterProfession(generateBiography(member, 11)), c.expected) << c.expected;
    }
}

TEST(Biography, TheProfessionBonusCountsTowardReach) {
    // A soldier's hunting asks strength 4; strength 1 reaches it only with the soldier's +3.
    SPlayerParameters member;
    makeMember(member, PROFESSION_SOLDIER, {SKILL_HUNTING}, 6);
    // Only strength is lowered, to 1, and the other attributes stay at 6. Strength alone then
    // decides: 1 + 3 = 4 just meets the requirement.
    member.attributes[ATTRIBUTE_STRENGTH] = 1;
    // Confirms that this call refuses the skill to the same member. Without that, the sentence
    // expected below could appear for a reason other than the bonus.
    ASSERT_FALSE(canLearnSkill(SKILL_HUNTING, member, false));
    EXPECT_EQ(afterProfession(generateBiography(member, 3)), "Likes to go out for an occasional hunt.");
}

TEST(Biography, DrawsOnlyForTheSentencesThatVary) {
    // The entries of these five tables are indexed by the remainder of a draw, so their order
    // matters and their length is the divisor used below. Climbing and hiking together have a
    // table of their own, separate from those for either skill alone.
    static const char* const both[] = {
        "Can take on sheer cliffs with ease and can traverse forests for shortcuts.",
        "Can go up any sort of terrain and through the densest forests.",
        "Can mount rock walls and traverse dense forests.", "Likes to hike and has done mountain climbing in the past."};
    static const char* const climbing[] = {"Ascending and descending sheer cliffs is not a problem.",
                                           "Can go up any sort of terrain.", "Is able to mount rock walls.",
                                           "Has done mountain climbing in the past."};
    static const char* const hiking[] = {"Can traverse forests for shortcuts with ease.",
                                         "Can find a path through densest forests.", "Likes hiking in the forest."};
    static const char* const cooking[] = {"By all accounts is a decent cook.",
                                          "Can cook almost anything in the wilderness."};
    static const char* const sailing[] = {"Has a grasp on sailing.", "Is able to command a ship.",
                                          "Has become versed in sailing."};
    // Adds the joining space after every sentence but the last, to match how the sketch is put
    // together.
    auto sentence = [](const char* line, bool last) { return std::string(line) + (last ? "" : " "); };

    for (uint32_t seed : {1u, 2u, 3u, 99u, 123456u}) {
        // Climbing and hiking, cooking and sailing: the second, third and fourth draws, with the
        // skills that draw nothing (stealth, botany) between them.
        SPlayerParameters member;
        // The skills are listed roughly backwards, so the expected order of sentences and draws
        // cannot come from the order of learning.
        makeMember(member, PROFESSION_CRAFTSMAN,
                   {SKILL_SAILING, SKILL_COOKING, SKILL_HIKING, SKILL_CLIMBING, SKILL_STEALTH, SKILL_BOTANY});
        // A standard generator with the same seed runs alongside the sketch. The first draw is
        // thrown away because the profession sentence uses it.
        std::mt19937 draws = drawsFrom(seed);
        draws();
        std::string expected = sentence(both[draws() % 4], false) +
                               "Is able to sneak around without being detected. Has knowledge in botany. ";
        // Each draw gets a statement of its own. Within one expression C++ would not fix which
        // draw happens first, and cooking must take the third and sailing the fourth. A sentence
        // that drew without need would shift all those after it.
        expected += sentence(cooking[draws() % 2], false);
        expected += sentence(sailing[draws() % 3], true);
        EXPECT_EQ(afterProfession(generateBiography(member, seed)), expected) << "seed " << seed;

        // Sailing alone takes the second draw.
        makeMember(member, PROFESSION_CRAFTSMAN, {SKILL_SAILING});
        // Assigning a fresh generator restarts the sequence, since the previous one has already
        // moved past the draws needed here.
        draws = drawsFrom(seed);
        draws();
        EXPECT_EQ(afterProfession(generateBiography(member, seed)), sailing[draws() % 3]) << "seed " << seed;

        for (int skill : {SKILL_CLIMBING, SKILL_HIKING}) {
            makeMember(member, PROFESSION_SCOUT, {skill});
            draws = drawsFrom(seed);
            draws();
            // Only the chosen branch is evaluated, so exactly one draw is used. Climbing alone
            // picks from four sentences and hiking alone from three.
            const char* line = skill == SKILL_CLIMBING ? climbing[draws() % 4] : hiking[draws() % 3];
            EXPECT_EQ(afterProfession(generateBiography(member, seed)), line) << "seed " << seed;
        }
    }
}

} // namespace
