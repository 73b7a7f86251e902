/*
 * Keeps count of what wears down a member's health. Catching a disease adds a record or aggravates
 * the one already there, each turn takes a rate from the table off it, and the effective health is
 * a base value less what remains of each condition. The turn update touches diseases only, not
 * injuries.
 */
#include "map/party/Health.h"

#include <cstdio>

namespace game {

namespace {

// Recovery per turn in percent points, by disease type and subtype.
constexpr double kDiseaseRecovery[Health::kDiseaseTypes][Health::kDiseaseSubtypes] = {
    {7, 10, 0, 0, 0, 0, 0, 0},
    {8, 0, 0, 0, 0, 0, 0, 0},
    {5, 0, 0, 0, 0, 0, 0, 0},
    {6, 0, 0, 0, 0, 0, 0, 0}, // fever
    {0, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

void HealthCondition::registerFields(bool saving, int version) {
    // The list is rebuilt for each save and load; the order and byte sizes below are the layout of
    // the record.
    fieldList.clear();
    addField(&type, 2);
    addField(&subtype, 1);
    addField(&unused, 2);
    addField(&severity, 8);
    addField(&remaining, 8);
}

void HealthCondition::serialize(SaveStream& stream, int version) {
    // The tag is written here but not read in deserialize, so whoever loads a condition must have
    // taken the tag first.
    stream.writeInt32(SERIALIZE_HEALTH_CONDITION);
    registerFields(true, version);
    writeFields(stream);
}

void HealthCondition::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
}

Health::~Health() {
    for (Injury* injury : injuries) delete injury;
    for (Disease* disease : diseases) delete disease;
}

double Health::recoveryPerTurn(int type, int subtype) {
    if (type < 0 || type >= kDiseaseTypes || subtype < 0 || subtype >= kDiseaseSubtypes) return 0.0;
    return kDiseaseRecovery[type][subtype];
}

Disease* Health::findDisease(int type, int subtype) const {
    for (Disease* disease : diseases)
        if (disease->type == type && disease->subtype == subtype) return disease;
    return nullptr;
}

Disease* Health::addDisease(int type, int subtype) {
    if (Disease* known = findDisease(type, subtype)) {
        // There is no cap at 100: a new disease caught again stands at 128 percent with severity
        // 19.53, and costs about 25 points instead of 18.
        known->remaining *= kWorsenRemaining;
        known->severity *= kWorsenSeverity;
        return known;
    }
    Disease* disease = new Disease;
    disease->type = int16_t(type);
    disease->subtype = uint8_t(subtype);
    disease->severity = kNewSeverity;
    disease->remaining = 100.0;
    diseases.push_back(disease);
    return disease;
}

void Health::updateDiseases() {
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (int i = int(diseases.size()) - 1; i >= 0; --i) {
        Disease* disease = diseases[size_t(i)];
        const double recovery = recoveryPerTurn(disease->type, disease->subtype);
        // A rate of 0 means the disease stays. At 7 points a turn, a new one is gone on the 15th
        // turn.
        if (recovery <= 0.0) continue;
        disease->remaining -= recovery;
        if (disease->remaining > 0.0) continue;
        std::printf("Removing disease #%d\n", i);
        delete disease;
        diseases.erase(diseases.begin() + i);
    }
}

double Health::getEffectiveHealth(double base) const {
    double health = base;
    for (const Disease* disease : diseases) health -= disease->healthLost();
    for (const Injury* injury : injuries) health -= injury->healthLost();
    return health;
}

} // namespace game
