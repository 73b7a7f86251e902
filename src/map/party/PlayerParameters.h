#pragma once
// One party member's person: name, health, energy, food and water, experience, profession,
// attributes, the skills it knows, may learn and has practised, where it is and its flags. The
// skill model works on it: learning by practice, the attribute requirements of each skill per
// profession, the profession bonus and the skills each profession may learn.
#include <cstdint>
#include <string>

#include "core/LiveObjects.h"
#include "core/persistence/Serializable.h"

namespace game {

class Player;

// Bits of SPlayerParameters::flags.
enum MemberFlags : uint16_t {
    MEMBER_LEADER = 1,
    MEMBER_DEAD = 2,
    MEMBER_ACTIVE = 4,          // taking part in the expedition
    MEMBER_MOVED = 8,           // moved this turn
    MEMBER_NOT_SELECTABLE = 0x10, // cannot be chosen, spends no energy
    MEMBER_IN_CAVE = 0x20,
    MEMBER_TURN_FINISHED = 0x80, // done for this turn; cleared at every new turn
};

enum Profession : uint8_t {
    PROFESSION_SOLDIER = 0,
    PROFESSION_SCOUT = 1,
    PROFESSION_HUNTER = 2,
    PROFESSION_SCHOLAR = 3,
    PROFESSION_CRAFTSMAN = 4,
};

enum Attribute : uint8_t {
    ATTRIBUTE_STRENGTH = 0,
    ATTRIBUTE_STAMINA = 1,
    ATTRIBUTE_AGILITY = 2,
    ATTRIBUTE_INTELLECT = 3,
    ATTRIBUTE_PERCEPTION = 4,
};

// The position of the skill's key in the skill key table; 0 is no skill.
enum SkillId : uint8_t {
    SKILL_NONE = 0,
    SKILL_HUNTING = 1,
    SKILL_FISHING = 2,
    SKILL_CONSTRUCTION = 3,
    SKILL_IRONWORKS = 4,
    SKILL_MARTIAL_ARMS = 5,
    SKILL_POLE_ARMS = 6,
    SKILL_HEAVY_ARMS = 7,
    SKILL_UNARMED = 8,
    SKILL_LIGHT_ARMS = 9,
    SKILL_BALLISTIC_ARMS = 10,
    SKILL_STEALTH = 11,
    SKILL_ACROBATICS = 12,
    SKILL_SWIMMING = 13,
    SKILL_CARTOGRAPHY = 14,
    SKILL_COOKING = 15,
    SKILL_BOTANY = 16,
    SKILL_MEDICAL = 17,
    SKILL_POLYGLOTISM = 18,
    SKILL_SAILING = 19,
    SKILL_HIKING = 20,
    SKILL_CLIMBING = 21,
    SKILL_DIPLOMACY = 22,
    SKILL_MERCANTILE = 23,
    SKILL_FIREMAKING = 24,
    SKILL_CARPENTRY = 25,
    SKILL_DUAL_WIELDING = 26,
};

constexpr int kSkillListSize = 64;
constexpr int kSkillIdCount = 27; // SkillId 1-26; index 0 unused
constexpr int kLastSkillId = 26;
constexpr int kAttributeCount = 5;
constexpr int kProfessionCount = 5;
constexpr int kAppearanceCount = 6; // looks 0-5

// Added to the attributes of a seeded recruit, by [profession][attribute].
extern const int32_t ProfessionAttributeBonus[kProfessionCount][kAttributeCount];

// The skills each profession may learn, in the order a recruit is offered them.
struct ProfessionSkillList {
    uint8_t count;
    uint8_t skills[9];
};
extern const ProfessionSkillList ProfessionSkills[kProfessionCount];

// One attribute minimum of a skill requirement.
struct AttributeMinimum {
    uint8_t attribute; // Attribute
    uint8_t minimum;
};
// The minimums a member of a profession must reach to learn a skill; empty: none.
struct SkillRequirement {
    uint8_t count;
    AttributeMinimum minimums[4];
};
// By [skill 0-26][profession 0-4]; built at start-up and never changed.
extern const SkillRequirement SkillRequirements[kSkillIdCount][kProfessionCount];

class SPlayerParameters : public Serializable {
public:
    SPlayerParameters() = default;
    SPlayerParameters(const SPlayerParameters&) = delete;
    SPlayerParameters& operator=(const SPlayerParameters&) = delete;

    // The id occurs anywhere in the learned list, behind a free entry too.
    bool hasSkill(int skillId) const;
    // The id occurs in the learnable list before its first 0.
    bool hasSkillAvailable(int skillId) const;
    // Writes the id into the first free learned entry (its index into *index) and starts the
    // skill at level 1. False, changing nothing, when all entries are taken or the id is no
    // skill number.
    bool learnSkill(int skillId, int* index = nullptr);
    // Entries after i move one place forward; the last entry becomes free.
    void removeSkillAt(int i);
    void clearSkills();
    // Entries of each list before its first free one.
    int countSkills() const;
    int countLearnableSkills() const;
    // What follows the name's first blank; the whole name when it has none.
    // The name as stored: up to the first NUL or the whole field.
    std::string getName() const;
    std::string getSurname() const;
    void setName(const char* text);

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Entered after the tag. A profession, look or skill id outside its table ends the read
    // with one line and leaves the record as it was.
    void deserialize(SaveStream& stream, int version) override;

    char name[32] = {};
    double health = 100.0;
    double energy = 100.0;
    double maxHealth = 100.0;
    double maxEnergy = 100.0;
    double food = 100.0;  // 100 = full, 0 = starving
    double water = 100.0; // 100 = full
    double energyUsed = 0.0; // spent in the current turn
    double xp = 0.0;
    double skillProgress[kSkillListSize] = {}; // practice points by SkillId
    uint8_t level = 1;
    uint8_t attributes[kAttributeCount] = {}; // by Attribute
    uint8_t profession = PROFESSION_SOLDIER;
    uint8_t learnedSkills[kSkillListSize] = {};   // SkillIds, 0 = free entry
    uint8_t learnableSkills[kSkillListSize] = {}; // SkillIds in order, the first 0 ends it
    uint8_t skillLevels[kSkillListSize] = {};     // by SkillId
    uint8_t reservedBytes[3] = {5, 0, 0};         // saved, unused
    int32_t appearance = 0;                       // look 0-5
    int32_t appearanceSpares[15] = {};            // saved, unused
    uint8_t reservedByte4 = 0;                    // saved, unused
    uint8_t skillSlots = 3;                       // skills the member may hold
    int32_t vesselID = -1;                        // -1: on no vessel
    int32_t campID = -1;                          // -1: in no campsite
    uint8_t markersCount = 0;                     // flags the member may still place
    uint8_t flagProgress = 0;                     // exploration steps toward the next flag
    uint16_t flags = 0;                           // MemberFlags
    int32_t reservedWords[2] = {};                // saved, unused
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::PlayerParams};
};

// Bytes of the saved record after its tag.
constexpr int kPlayerParametersRecordSize = 896;

// The member's attributes (each plus its profession's bonus when withBonus) reach every
// minimum the skill asks of that profession. Skills and professions outside the tables are
// never met.
bool canLearnSkill(int skill, const SPlayerParameters& member, bool withBonus);

// Practice: adds points, slower by 7 % per level down to 30 %, to the skill's progress. At 100
// points an unlearned skill is learned (true); a learned one then gains a level each call while
// its points pass 100 per level, with the experience, notice and sound of each. Ids outside
// 1-26 change nothing.
bool levelUpSkill(Player* member, int skill, double points);

} // namespace game
