#pragma once
// Seam: holds what the interface reads and writes of a member's person today; the local-map
// subsystem replaces it with the whole saved record (health model, progress, saving).
#include <cstdint>
#include <cstring>

#include "app/core/LiveObjects.h"

namespace game {

// Bits of SPlayerParameters::flags.
enum MemberFlags : uint16_t {
    MEMBER_LEADER = 1,
    MEMBER_DEAD = 2,
    MEMBER_ACTIVE = 4, // taking part in the expedition
};

constexpr int kSkillListSize = 64;
constexpr int kSkillIdCount = 27; // SkillId 1-26; index 0 unused
constexpr int kAttributeCount = 5;

class SPlayerParameters {
public:
    virtual ~SPlayerParameters() = default;

    // The id is in the learned-skill list.
    bool hasSkill(int skillId) const {
        if (skillId <= 0) return false;
        for (uint8_t learned : learnedSkills)
            if (learned == skillId) return true;
        return false;
    }
    void setName(const char* text) {
        std::memset(name, 0, sizeof(name));
        if (text) std::strncpy(name, text, sizeof(name) - 1);
    }

    char name[32] = {};
    float health = 100.0f;
    float maxHealth = 100.0f;
    float energy = 100.0f;
    float maxEnergy = 100.0f;
    float hunger = 100.0f; // food level, 100 = full
    float thirst = 100.0f; // drink level, 100 = full
    double xp = 0.0;
    uint8_t level = 1;
    uint8_t attributes[kAttributeCount] = {1, 1, 1, 1, 1}; // by Attribute 0-4
    uint8_t profession = 0;                                  // Profession 0-4
    uint8_t learnableSkills[kSkillListSize] = {};            // skill ids in order, 0 ends it
    uint8_t learnedSkills[kSkillListSize] = {};              // 0 = free entry
    uint8_t skillLevels[kSkillIdCount] = {};                 // by SkillId
    uint8_t skillSlots = 3;
    int32_t vesselID = -1; // -1: on no vessel
    uint8_t stepCounter = 0;
    uint16_t flags = 0; // MemberFlags
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::PlayerParams};
};

} // namespace game
