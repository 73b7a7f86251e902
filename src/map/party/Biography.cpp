/*
 * Builds a member's sketch by appending ready-made sentences to one string. The helpers run in a
 * fixed order and share one seeded generator, so the same nonzero seed and an unchanged member
 * give the same text. Each sentence ends in a space, which lets any helper add nothing without
 * upsetting its neighbours; the last space is cut at the end. The weapon and knowledge parts
 * depend on skills alone and draw no numbers.
 */
#include "map/party/Biography.h"

#include <vector>

#include "core/random/Random.h"
#include "core/random/ThreadRandom.h"
#include "map/party/Player.h"
#include "map/party/PlayerParameters.h"

namespace game {

namespace {

// Learned and within reach of the member's attributes with its profession's bonus.
bool practised(const SPlayerParameters& member, int skill) {
    return member.hasSkill(skill) && canLearnSkill(skill, member, true);
}

// Returns true when a scholar's sentence leads the knowledge list into "Knowns of ".
bool appendProfession(std::string& text, int profession, MTRand_int32& random) {
    // A listed profession takes exactly one draw and any other takes none, so the profession also
    // shifts which numbers the later helpers get.
    switch (profession) {
    case PROFESSION_SOLDIER: {
        static const char* const lines[] = {"Soldier with plenty of combat experience. ", "A battle-hardened soldier. ",
                                            "A brave soldier. ", "A fearless soldier. "};
        // The divisor has to match the number of lines in the array, here and in the other picks;
        // a larger one would read past its end.
        text += lines[random() % 4];
        return false;
    }
    case PROFESSION_SCOUT: {
        static const char* const lines[] = {"A nimble scout. ", "An intrepid scout. ", "Scout with an adventurous heart. "};
        text += lines[random() % 3];
        return false;
    }
    case PROFESSION_HUNTER:
        text += random() % 2 ? "A knowledgable hunter. " : "A brave hunter. ";
        return false;
    case PROFESSION_SCHOLAR: {
        static const char* const lines[] = {"A well-read scholar. ", "A scholar rife with knowledge. ",
                                            "An academic with knowledge in many subjects. "};
        // The pick is kept because it also sets the result: sentence 0 gives false and leads to
        // "Has knowledge in ", while 1 and 2 give true and lead to "Knowns of ".
        const uint32_t pick = random() % 3;
        text += lines[pick];
        return pick != 0;
    }
    case PROFESSION_CRAFTSMAN:
        text += random() % 2 ? "A crafty craftsman. " : "A skilled craftsman. ";
        return false;
    default:
        return false;
    }
}

void appendWeapons(std::string& text, const SPlayerParameters& member) {
    // Working copies: a skill is cleared once a combined sentence has covered it, so the single
    // sentences at the end name only what is left.
    bool heavy = member.hasSkill(SKILL_HEAVY_ARMS);
    bool light = member.hasSkill(SKILL_LIGHT_ARMS);
    bool martial = member.hasSkill(SKILL_MARTIAL_ARMS);
    bool ballistic = member.hasSkill(SKILL_BALLISTIC_ARMS);
    bool pole = member.hasSkill(SKILL_POLE_ARMS);
    bool unarmed = member.hasSkill(SKILL_UNARMED);

    if (heavy) {
        // All five armed skills get one summary. The early return keeps the sentences below from
        // repeating them, which is why unarmed combat is handled here as well.
        if (light && martial && ballistic && pole) {
            text += "Is a machine of war being able to handle all kinds of weapons very proficiently. ";
            if (unarmed) text += "Has a punch that could kill. ";
            return;
        }
        // Heavy arms are paired with one other skill, the first found in this order, and the rest
        // stay set for later. Heavy, pole and ballistic arms give the spear sentence here, then
        // the ranged weaponry sentence at the end.
        if (light) {
            text += "Is proficient with heavy arms but can also skillfully handle knives and daggers. ";
            light = false;
        } else if (martial) {
            text += "Is proficient with heavy arms but can also skillfully handle maces and axes. ";
            martial = false;
        } else if (pole) {
            text += "Is proficient with heavy arms but spears are not a problem either. ";
            pole = false;
        } else if (ballistic) {
            text += "Is proficient with heavy arms but can skillfully handle ranged weaponry as well. ";
            ballistic = false;
        } else if (unarmed) {
            text += "Is proficient with heavy arms in addition to mastering unarmed combat. ";
            unarmed = false;
        } else {
            text += "Is proficient with heavy arms. ";
        }
    }
    // Reached with light still set only when the member lacks heavy arms, as the block above
    // clears it otherwise.
    if (light) {
        if (martial) {
            // Ranged weaponry joins this sentence only when both light and martial arms are known.
            // Light and ballistic arms without martial give two separate sentences.
            text += ballistic ? "Can handle all the smaller weapons like daggers and axes as well as ranged weaponry. "
                              : "Can handle all the smaller weapons like daggers and axes. ";
            martial = false;
            ballistic = false;
        } else {
            text += "Can skillfully handle light weapons like knives and daggers. ";
        }
    }
    if (martial) text += "Can skillfully handle different martial arms. ";
    if (pole) text += "Is able to use long-shafted melee weapons. ";
    if (unarmed) text += "Is proficient in unarmed combat. ";
    if (ballistic) text += "Is able to use ranged weaponry. ";
}

void appendTerrain(std::string& text, const SPlayerParameters& member, MTRand_int32& random) {
    const bool climbing = member.hasSkill(SKILL_CLIMBING);
    const bool hiking = member.hasSkill(SKILL_HIKING);
    // The pair is tested first, since the climbing branch alone would leave hiking unmentioned.
    // Each of the three branches takes one draw; a member with neither skill takes none.
    if (climbing && hiking) {
        static const char* const lines[] = {
            "Can take on sheer cliffs with ease and can traverse forests for shortcuts. ",
            "Can go up any sort of terrain and through the densest forests. ",
            "Can mount rock walls and traverse dense forests. ",
            "Likes to hike and has done mountain climbing in the past. "};
        text += lines[random() % 4];
    } else if (climbing) {
        static const char* const lines[] = {"Ascending and descending sheer cliffs is not a problem. ",
                                            "Can go up any sort of terrain. ", "Is able to mount rock walls. ",
                                            "Has done mountain climbing in the past. "};
        text += lines[random() % 4];
    } else if (hiking) {
        static const char* const lines[] = {"Can traverse forests for shortcuts with ease. ",
                                            "Can find a path through densest forests. ", "Likes hiking in the forest. "};
        text += lines[random() % 3];
    }
    if (member.hasSkill(SKILL_ACROBATICS)) text += "All sort of acrobatic manouvers are not a problem. ";
    if (member.hasSkill(SKILL_STEALTH)) text += "Is able to sneak around without being detected. ";
}

void appendKnowledge(std::string& text, const SPlayerParameters& member, bool scholarly) {
    static const struct {
        int skill;
        const char* word;
    } fields[] = {{SKILL_BOTANY, "botany"},
                  {SKILL_MEDICAL, "medicine"},
                  {SKILL_CONSTRUCTION, "construction"},
                  {SKILL_IRONWORKS, "ironworks"},
                  {SKILL_CARTOGRAPHY, "mapmaking"}};
    std::vector<const char*> words;
    // Words are collected before anything is written, because the separators depend on how many
    // there are. Their order is that of the table, not the order of learning.
    for (const auto& field : fields)
        if (member.hasSkill(field.skill)) words.push_back(field.word);
    // Without this return a member with no such skill would get an opening with nothing after it.
    if (words.empty()) return;
    text += scholarly ? "Knowns of " : "Has knowledge in ";
    for (size_t i = 0; i < words.size(); ++i) {
        // The last word is joined by "and", earlier ones by commas: three skills read "botany,
        // medicine and mapmaking", two read "botany and medicine", and one has no separator.
        if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
        text += words[i];
    }
    text += ". ";
}

void appendWilderness(std::string& text, const SPlayerParameters& member, MTRand_int32& random) {
    // This helper asks practised() where the weapon, terrain and knowledge helpers ask hasSkill(),
    // so a learned skill goes unmentioned here while canLearnSkill() refuses it.
    if (practised(member, SKILL_POLYGLOTISM)) text += "Considered to be a polyglot and can easily learn new languages. ";

    const bool hunting = practised(member, SKILL_HUNTING);
    const bool fishing = practised(member, SKILL_FISHING);
    // A hunter's profession sentence already speaks of hunting, so for a hunter only fishing is
    // added, and hunting without fishing adds nothing.
    if (hunting) {
        if (fishing)
            text += member.profession == PROFESSION_HUNTER ? "Is an avid fisherman when given the chance. "
                                                           : "Is an avid fisherman and likes to go hunting. ";
        else if (member.profession != PROFESSION_HUNTER)
            text += "Likes to go out for an occasional hunt. ";
    } else if (fishing) {
        text += "Is an avid fisherman when given the chance. ";
    }

    // The draw happens only for a practised cook, so gaining or losing cooking can change which
    // sailing sentence the same seed picks.
    if (practised(member, SKILL_COOKING))
        text += random() % 2 ? "Can cook almost anything in the wilderness. " : "By all accounts is a decent cook. ";

    if (practised(member, SKILL_SAILING)) {
        static const char* const lines[] = {"Has a grasp on sailing. ", "Is able to command a ship. ",
                                            "Has become versed in sailing. "};
        text += lines[random() % 3];
    }
}

} // namespace

std::string generateBiography(const SPlayerParameters& member, uint32_t seed) {
    MTRand_int32 random;
    // Seed 0 stands for the clock, so a sketch that must be repeatable needs a nonzero seed.
    random.seed(seed != 0 ? seed : timeSeed());

    std::string text;
    // The order of these calls is both the order of the text and the order of the draws; swapping
    // two that draw would change the sketches existing seeds produce.
    const bool scholarly = appendProfession(text, member.profession, random);
    appendWeapons(text, member);
    appendTerrain(text, member, random);
    appendKnowledge(text, member, scholarly);
    appendWilderness(text, member, random);
    // The emptiness test is needed before back(): a member with no listed profession and no
    // mentioned skill yields an empty string.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// member.params must point to a parameter block; it is dereferenced without a check.
std::string generateBiography(const Player& member, uint32_t seed) { return generateBiography(*member.params, seed); }

} // namespace game
