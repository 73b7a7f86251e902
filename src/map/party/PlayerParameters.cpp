/*
 * Keeps a member's attributes, skills and progress, and decides what can be learned. Practice
 * enters through levelUpSkill, which gathers points per skill, teaches the skill at 100 and
 * afterwards raises its level, passing experience on. canLearnSkill checks attributes against a
 * table by skill and profession. Skill lists are packed from the front with 0 marking free
 * entries, and the counting and lookup methods rely on that. Saving and loading share one field
 * list, and a loaded record is checked in a separate copy before it replaces the live one.
 */
#include "map/party/PlayerParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/media/SoundManager.h"
#include "core/text/CheckedFormat.h"
#include "map/party/Experience.h"
#include "map/MapHost.h"
#include "map/party/Player.h"

namespace game {

// Indexed by profession, then by attribute number. Each row hands out 5 points in total, so a
// changed row shifts the balance between professions unless its sum stays the same.
const int32_t ProfessionAttributeBonus[kProfessionCount][kAttributeCount] = {
    {3, 2, 0, 0, 0}, // soldier
    {0, 2, 3, 0, 0}, // scout
    {0, 0, 2, 0, 3}, // hunter
    {0, 0, 0, 3, 2}, // scholar
    {2, 1, 0, 1, 1}, // craftsman
};

// The first number of a row is how many ids follow and must be kept in step with them. The ids are
// those of the SkillRequirements rows: the scholar's six are light arms, fishing, cooking, botany,
// medical and construction.
const ProfessionSkillList ProfessionSkills[kProfessionCount] = {
    {8, {8, 6, 7, 5, 9, 2, 20, 15}},
    {9, {8, 9, 10, 6, 21, 20, 15, 24, 2}},
    {8, {9, 6, 10, 2, 11, 20, 15, 24}},
    {6, {9, 2, 15, 16, 17, 3}},
    {8, {8, 9, 5, 15, 3, 4, 19, 24}},
};

namespace {

// Short forms for the table below, where each pair reads attribute first, then the lowest value
// that will do.
constexpr uint8_t STR = ATTRIBUTE_STRENGTH;
constexpr uint8_t STA = ATTRIBUTE_STAMINA;
constexpr uint8_t AGI = ATTRIBUTE_AGILITY;
constexpr uint8_t INT = ATTRIBUTE_INTELLECT;
constexpr uint8_t PER = ATTRIBUTE_PERCEPTION;

// A count of 0 means nothing is demanded, so canLearnSkill answers yes; it does not mean that the
// profession is barred from the skill.
constexpr SkillRequirement kNone = {0, {}};

// Each overload stores the number of its arguments as the count, so a table row cannot state a
// wrong one. The minimums are joined by "and": missing one is enough to fail.
constexpr SkillRequirement need(AttributeMinimum a) { return {1, {a}}; }
constexpr SkillRequirement need(AttributeMinimum a, AttributeMinimum b) { return {2, {a, b}}; }
constexpr SkillRequirement need(AttributeMinimum a, AttributeMinimum b, AttributeMinimum c) { return {3, {a, b, c}}; }
constexpr SkillRequirement need(AttributeMinimum a, AttributeMinimum b, AttributeMinimum c, AttributeMinimum d) {
    return {4, {a, b, c, d}};
}

constexpr uint16_t kSkillSound = 7;

} // namespace

// Columns: soldier, scout, hunter, scholar, craftsman.
const SkillRequirement SkillRequirements[kSkillIdCount][kProfessionCount] = {
    {kNone, kNone, kNone, kNone, kNone},
    // 1 hunting
    {need({STR, 4}, {PER, 6}, {INT, 5}, {AGI, 4}), need({STR, 6}, {PER, 5}, {INT, 5}), kNone,
     need({STR, 8}, {PER, 6}, {STA, 7}, {AGI, 6}), need({STR, 5}, {PER, 6}, {STA, 6})},
    // 2 fishing
    {need({PER, 5}, {INT, 5}), need({PER, 4}, {INT, 5}), kNone, need({PER, 5}, {STR, 5}),
     need({PER, 4}, {INT, 6}, {STR, 4})},
    // 3 construction
    {need({INT, 8}, {STR, 5}, {STA, 3}), need({INT, 7}, {STR, 7}, {STA, 3}), need({INT, 7}, {STR, 7}, {STA, 3}),
     need({INT, 6}, {STR, 8}, {STA, 4}), kNone},
    // 4 ironworks
    {need({INT, 8}, {STR, 6}, {STA, 4}), need({INT, 7}, {STR, 7}, {STA, 4}), need({INT, 7}, {STR, 7}, {STA, 4}),
     need({INT, 6}, {STR, 9}, {STA, 6}), kNone},
    // 5 martial arms
    {need({AGI, 4}, {STR, 4}), need({STR, 6}, {STA, 5}), need({STR, 5}, {STA, 5}, {AGI, 4}),
     need({STR, 8}, {STA, 8}, {AGI, 7}), need({STR, 6}, {STA, 5}, {AGI, 5})},
    // 6 pole arms
    {kNone, need({STR, 5}, {STA, 4}, {AGI, 4}), need({STR, 4}, {STA, 4}, {AGI, 4}),
     need({STR, 7}, {STA, 7}, {AGI, 6}), need({STR, 5}, {STA, 4}, {AGI, 4})},
    // 7 heavy arms
    {need({STR, 4}, {AGI, 3}), need({STR, 7}, {STA, 6}), need({STR, 7}, {STA, 6}, {AGI, 4}),
     need({STR, 10}, {STA, 8}, {AGI, 7}), need({STR, 7}, {STA, 6}, {AGI, 5})},
    // 8 unarmed
    {kNone, need({STR, 5}, {STA, 5}), need({STR, 5}, {STA, 6}), need({STR, 6}, {STA, 6}, {AGI, 5}),
     need({STR, 5}, {STA, 5})},
    // 9 light arms
    {need({AGI, 3}, {STR, 3}), kNone, need({PER, 3}, {STR, 3}, {STA, 5}), need({PER, 6}, {STR, 5}, {AGI, 5}),
     need({PER, 5}, {STR, 6}, {STA, 5})},
    // 10 ballistic arms
    {need({PER, 5}, {STR, 4}, {STA, 4}), kNone, need({PER, 3}, {STR, 3}, {STA, 5}),
     need({PER, 6}, {STR, 5}, {AGI, 5}), need({PER, 5}, {STR, 6}, {STA, 5})},
    // 11 stealth
    {need({PER, 5}, {AGI, 6}, {INT, 3}), need({INT, 3}), need({PER, 5}, {AGI, 5}), need({PER, 5}, {AGI, 5}),
     need({PER, 5}, {AGI, 6}, {INT, 3})},
    // 12 acrobatics
    {need({AGI, 6}), kNone, need({AGI, 6}), need({AGI, 7}, {STA, 4}), need({AGI, 6})},
    // 13 swimming
    {need({AGI, 6}, {STA, 5}), need({AGI, 5}, {STA, 4}), need({AGI, 6}, {STA, 5}), need({AGI, 7}, {STA, 6}),
     need({AGI, 6}, {STA, 5})},
    // 14 cartography
    {need({INT, 9}, {PER, 7}), need({INT, 7}, {PER, 5}), need({INT, 8}, {PER, 6}), need({INT, 5}),
     need({INT, 8}, {PER, 7})},
    // 15 cooking
    {need({INT, 4}), need({INT, 4}), kNone, need({INT, 3}), kNone},
    // 16 botany
    {need({INT, 10}, {PER, 6}), need({INT, 10}, {PER, 5}), need({INT, 9}, {PER, 4}), need({INT, 5}, {PER, 4}),
     need({INT, 10}, {PER, 5})},
    // 17 medical
    {need({INT, 12}), need({INT, 11}), need({INT, 11}), need({INT, 6}), need({INT, 11})},
    // 18 polyglotism
    {need({INT, 14}, {PER, 6}), need({INT, 13}, {PER, 6}), need({INT, 13}, {PER, 6}), need({INT, 8}),
     need({INT, 13}, {PER, 6})},
    // 19 sailing
    {need({INT, 8}, {PER, 8}, {AGI, 7}, {STR, 6}), need({INT, 8}, {PER, 7}, {AGI, 6}, {STR, 7}),
     need({INT, 8}, {PER, 7}, {AGI, 6}, {STR, 7}), need({INT, 6}, {PER, 6}, {AGI, 7}, {STR, 9}),
     need({INT, 8}, {PER, 7}, {AGI, 6}, {STR, 7})},
    // 20 hiking
    {need({AGI, 5}, {PER, 5}), kNone, need({AGI, 5}, {PER, 5}), need({AGI, 7}, {STA, 6}, {PER, 5}),
     need({AGI, 5}, {STA, 5}, {PER, 5})},
    // 21 climbing
    {need({STR, 6}, {AGI, 7}, {STA, 6}), need({STR, 4}), need({STR, 6}, {AGI, 7}, {STA, 7}),
     need({STR, 9}, {AGI, 8}, {STA, 8}), need({STR, 7}, {AGI, 8}, {STA, 7})},
    // 22 diplomacy
    {need({INT, 8}, {PER, 6}), need({INT, 7}, {PER, 6}), need({INT, 7}, {PER, 6}), need({INT, 6}, {PER, 5}),
     need({INT, 7}, {PER, 6})},
    // 23 mercantile
    {need({INT, 6}, {PER, 6}), need({INT, 5}, {PER, 5}), need({INT, 5}, {PER, 5}), need({INT, 3}, {PER, 5}),
     need({INT, 5}, {PER, 6})},
    // 24 firemaking, 25 carpentry, 26 dual wielding
    {kNone, kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone, kNone},
};

bool SPlayerParameters::hasSkill(int skillId) const {
    // 0 marks a free entry, so without this test asking for skill 0 would succeed for a member
    // with room left in the list.
    if (skillId <= 0) return false;
    for (uint8_t learned : learnedSkills)
        if (learned == skillId) return true;
    return false;
}

bool SPlayerParameters::hasSkillAvailable(int skillId) const {
    for (uint8_t learnable : learnableSkills) {
        // Entries are packed, so the first 0 ends the list. Testing it before the comparison also
        // makes a query for skill 0 fail.
        if (learnable == 0) return false;
        if (learnable == skillId) return true;
    }
    return false;
}

// Takes the first free entry and reports its position through index, which may be null. It fails
// on an id out of range or a full list, and then writes nothing. It does not look for duplicates,
// so call hasSkill first, as levelUpSkill does.
bool SPlayerParameters::learnSkill(int skillId, int* index) {
    if (skillId < 1 || skillId > kLastSkillId) return false;
    for (int i = 0; i < kSkillListSize; ++i) {
        if (learnedSkills[i] != 0) continue;
        learnedSkills[i] = static_cast<uint8_t>(skillId);
        // Levels are indexed by skill id, not by position in the list, so moving entries around
        // does not disturb them.
        skillLevels[skillId] = 1;
        if (index) *index = i;
        return true;
    }
    return false;
}

// Closes the gap so the list stays packed: removing position 1 from 8, 6, 7 leaves 8, 7, 0. Only
// the list changes; the level and progress stored for the skill remain.
void SPlayerParameters::removeSkillAt(int i) {
    if (i < 0 || i >= kSkillListSize) return;
    // Source and target overlap, which memmove allows and memcpy does not. For the last position
    // the length is 0, and only the line below has an effect.
    std::memmove(learnedSkills + i, learnedSkills + i + 1, static_cast<size_t>(kSkillListSize - 1 - i));
    learnedSkills[kSkillListSize - 1] = 0;
}

// Forgets which skills are learned but leaves their levels and progress in place.
void SPlayerParameters::clearSkills() { std::memset(learnedSkills, 0, sizeof(learnedSkills)); }

// Stops at the first 0, so the result is right only while the list is packed.
int SPlayerParameters::countSkills() const {
    int n = 0;
    while (n < kSkillListSize && learnedSkills[n] != 0) ++n;
    return n;
}

int SPlayerParameters::countLearnableSkills() const {
    int n = 0;
    while (n < kSkillListSize && learnableSkills[n] != 0) ++n;
    return n;
}

// The length is bounded by the array, because a name read from a save may fill it without a
// closing zero.
std::string SPlayerParameters::getName() const { return std::string(name, strnlen(name, sizeof(name))); }

// Cuts at the first blank, so a name of three words yields the last two. A name without a blank is
// returned whole.
std::string SPlayerParameters::getSurname() const {
    const std::string whole = getName();
    const size_t blank = whole.find(' ');
    return blank == std::string::npos ? whole : whole.substr(blank + 1);
}

// The array is saved in full, so it is zeroed first to keep remains of a longer old name out of
// the record. Copying one byte less than its size leaves a closing zero; longer text is cut, and
// null gives an empty name.
void SPlayerParameters::setName(const char* text) {
    std::memset(name, 0, sizeof(name));
    if (text) std::strncpy(name, text, sizeof(name) - 1);
}

// The order and byte counts are the save layout, used for reading and writing alike. Moving,
// resizing or dropping an entry shifts what comes after it and makes existing saves unreadable.
void SPlayerParameters::registerFields(bool, int) {
    fieldList.clear();
    addField(name, sizeof(name));
    addField(&health, 8);
    addField(&energy, 8);
    addField(&maxHealth, 8);
    addField(&maxEnergy, 8);
    addField(&energyUsed, 8);
    addField(&food, 8);
    addField(&water, 8);
    addField(&xp, 8);
    addField(skillProgress, sizeof(skillProgress));
    addField(&profession, 1);
    addField(&level, 1);
    addField(learnedSkills, sizeof(learnedSkills));
    addField(learnableSkills, sizeof(learnableSkills));
    addField(skillLevels, sizeof(skillLevels));
    addField(attributes, sizeof(attributes));
    addField(&vesselID, 4);
    addField(&campID, 4);
    addField(&markersCount, 1);
    addField(&flagProgress, 1);
    addField(&reservedByte4, 1);
    addField(&skillSlots, 1);
    addField(&flags, 2);
    // The second word goes before the first; that order is part of the layout, so do not sort it.
    addField(&reservedWords[1], 4);
    addField(&reservedWords[0], 4);
    addField(reservedBytes, sizeof(reservedBytes));
    addField(&appearance, 4);
    addField(appearanceSpares, sizeof(appearanceSpares));
}

void SPlayerParameters::serialize(SaveStream& stream, int version) {
    // Player::deserialize consumes this tag before it calls deserialize below, which therefore
    // starts directly at the fields.
    stream.writeInt32(SERIALIZE_PLAYER_PARAMETERS);
    registerFields(true, version);
    writeFields(stream);
}

namespace {

// The first entry of a skill list that is no skill number, or -1.
int badSkillEntry(const uint8_t (&list)[kSkillListSize]) {
    // 0 passes, since it marks a free entry.
    for (int i = 0; i < kSkillListSize; ++i)
        if (list[i] > kLastSkillId) return i;
    return -1;
}

} // namespace

void SPlayerParameters::deserialize(SaveStream& stream, int version) {
    // Read beside the live record, so a rejected one leaves the member as it was.
    SPlayerParameters staged;
    // Registers the addresses of the staged copy, so readFields fills that and not the live
    // member.
    staged.registerFields(false, version);
    staged.readFields(stream);
    if (!stream.good()) return;
    // The profession picks a column in SkillRequirements and a row in the bonus table, so a value
    // out of range must not get into the member. Failing the stream makes the caller stop as well.
    if (staged.profession >= kProfessionCount) {
        std::printf("(SPlayerParameters) profession %d outside 0-%d\n", staged.profession, kProfessionCount - 1);
        stream.fail();
        return;
    }
    // The appearance is the index into the table of sprite entries that Player draws from.
    if (staged.appearance < 0 || staged.appearance >= kAppearanceCount) {
        std::printf("(SPlayerParameters) appearance %d outside 0-%d\n", staged.appearance, kAppearanceCount - 1);
        stream.fail();
        return;
    }
    // Both lists go through the same check, and comparing the pointer later tells which name to
    // print.
    for (const uint8_t (*list)[kSkillListSize] : {&staged.learnedSkills, &staged.learnableSkills}) {
        const int bad = badSkillEntry(*list);
        if (bad < 0) continue;
        std::printf("(SPlayerParameters) %s skill entry %d holds id %d, outside 0-%d\n",
                    list == &staged.learnedSkills ? "learned" : "learnable", bad, (*list)[bad], kLastSkillId);
        stream.fail();
        return;
    }
    // Builds the same list over the live members. Both lists come from registerFields, so entry i
    // names the same field in each, and the loop copies just the registered bytes from the staged
    // record.
    registerFields(false, version);
    for (size_t i = 0; i < fieldList.size(); ++i)
        std::memcpy(fieldList[i].first, staged.fieldList[i].first, static_cast<size_t>(fieldList[i].second));
    // A maximum of 0 or less would cap recovery there and stop the member from regaining anything
    // in newTurn, so 100 takes its place.
    if (maxHealth <= 0.0) maxHealth = 100.0;
    if (maxEnergy <= 0.0) maxEnergy = 100.0;
}

// Walks the minimums for this skill and profession and stops at the first one missed. A scholar
// needs intellect 5 for cartography, so 4 fails, while 4 plus a bonus of 1 or more passes when
// withBonus is set. Firemaking lists no minimums and is open to all professions.
bool canLearnSkill(int skill, const SPlayerParameters& member, bool withBonus) {
    if (skill < 0 || skill >= kSkillIdCount || member.profession >= kProfessionCount) return false;
    const SkillRequirement& requirement = SkillRequirements[skill][member.profession];
    for (int i = 0; i < requirement.count; ++i) {
        const AttributeMinimum& minimum = requirement.minimums[i];
        int value = member.attributes[minimum.attribute];
        if (withBonus) value += ProfessionAttributeBonus[member.profession][minimum.attribute];
        if (value < minimum.minimum) return false;
    }
    return true;
}

// Returns true only when the skill is newly learned; a raised level returns false, as does
// gathering points without a result. Progress is never reset, so 100 points stand for each level:
// a known skill at level 1 rises to 2 when its total reaches 200.
bool levelUpSkill(Player* member, int skill, double points) {
    if (!member || skill < 1 || skill > kLastSkillId) return false;
    SPlayerParameters& params = *member->params;
    const int level = params.skillLevels[skill];
    // Higher levels learn more slowly, down to 0.3 from level 10 on. At level 4 the factor is
    // 0.72, so 25 points count as 18.
    points *= std::max(0.3, 1.0 - 0.07 * level);
    const std::string skillName = translate(SkillKeys[skill]);
    std::printf("Level up skill %s [%d] (level %d) by %f points\n", skillName.c_str(), skill, level, points);
    params.skillProgress[skill] += points;

    MapHosts* game = contextHosts();
    SoundManager* sound = game ? game->sounds() : nullptr;
    MapNotices* gui = game ? game->mapNotices() : nullptr;
    const std::string memberName = params.getName();
    if (params.skillProgress[skill] < 100.0 || params.hasSkill(skill)) {
        // For an unknown skill below 100 points this compares 0 with 0 and leaves quietly. One
        // call raises a single level at most: with a total of 350 at level 1, the member gets
        // level 2 now and level 3 on the next call.
        if (level >= std::floor(params.skillProgress[skill] / 100.0)) return false;
        params.skillLevels[skill] = static_cast<uint8_t>(level + 1);
        // The reward grows with the new level: reaching level 2 passes 2 * 4 + 10 = 18.
        addExperience(member, (level + 1) * 4 + 10, 0.2);
        if (gui)
            gui->addNotificationText(
                formatTranslated("skill_level_up_notification", "ss", memberName.c_str(), skillName.c_str()), nullptr);
        if (sound) sound->playSound(kSkillSound, SOUND_BANK_EFFECTS);
        return false;
    }
    // Reached only with at least 100 points in a skill not yet known. learnSkill sets level 1,
    // which matches the first 100 points, so the next level is due at 200.
    params.learnSkill(skill);
    if (gui)
        gui->showMessageBox(translate("title_level_up"),
                            formatTranslated("new_skill_available", "ss", memberName.c_str(), skillName.c_str()), 0);
    if (sound) sound->playSound(kSkillSound, SOUND_BANK_EFFECTS);
    // A flat 20 here, against the level-based amount for a skill that was already known.
    addExperience(member, 20, 0.2);
    return true;
}

} // namespace game
