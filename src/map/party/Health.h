#pragma once
// The injuries and diseases that lower a member's effective health below its plain health
// value. Diseases worsen when caught again and recover a little every turn. The record is
// not saved: a member loaded from a save starts with an empty one.
#include <cstdint>
#include <vector>

#include "core/persistence/Serializable.h"

namespace game {

// An injury or a disease: both lower the effective health by their severity, scaled by the
// share of the condition still present.
class HealthCondition : public Serializable {
public:
    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    void deserialize(SaveStream& stream, int version) override;

    // What is still present of it, in health points.
    double healthLost() const { return remaining / 100.0 * severity; }

    int16_t type = 0;
    uint8_t subtype = 0;
    int16_t unused = 0;
    double severity = 0.0;
    double remaining = 100.0; // percent of the condition still present
};

class Injury : public HealthCondition {};
class Disease : public HealthCondition {};

// Kinds of disease the game adds by name.
constexpr int16_t kDiseaseFever = 3;

class Health : public Serializable {
public:
    static constexpr int kDiseaseTypes = 5;
    static constexpr int kDiseaseSubtypes = 8;
    static constexpr double kNewSeverity = 18.0;
    static constexpr double kWorsenRemaining = 1.28;
    static constexpr double kWorsenSeverity = 1.085;

    Health() = default;
    ~Health() override;
    Health(const Health&) = delete;
    Health& operator=(const Health&) = delete;

    void registerFields(bool saving, int version) override { fieldList.clear(); }
    // The record is kept only while playing: only its tag is written, and nothing is read.
    void serialize(SaveStream& stream, int version) override { stream.writeInt32(SERIALIZE_HEALTH); }
    void deserialize(SaveStream& stream, int version) override {}

    // The first disease of that type and subtype, or null.
    Disease* findDisease(int type, int subtype) const;
    // A disease caught again worsens; a new one starts at full strength.
    Disease* addDisease(int type, int subtype);
    // One turn of recovery; a disease that has fully receded goes.
    void updateDiseases();
    // `base` less what every injury and disease still takes away.
    double getEffectiveHealth(double base) const;
    // Percent points a disease recedes per turn; 0 for one that never does.
    static double recoveryPerTurn(int type, int subtype);

    std::vector<Injury*> injuries;   // owned
    std::vector<Disease*> diseases;  // owned
};

} // namespace game
