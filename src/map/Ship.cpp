/*
 * Keeps a vessel's crew list and carries crew, cargo and state to and from a save stream. In play,
 * aboard lists the crew and a member's vesselID names its ship; embark and disembark change both
 * sides. crewBlock is the saved form: serialize fills it from aboard, and deserialize rebuilds
 * aboard from it.
 */
#include "map/Ship.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "map/Player.h"

namespace game {

namespace {

constexpr float kShipStepSoundPeriod = 0.85f;

} // namespace

Ship::Ship(int32_t shipId) {
    id = shipId;
    kind = OBJECT_SHIP;
    pathIndex = 0;
    stepSoundPeriod = kShipStepSoundPeriod;
    facing = FACING_DOWN;
    drawList = 1;
}

void Ship::registerFields(bool saving, int version) {
    // Saving and loading share this order, so it fixes the record's layout: 4 + 4 + 4 + 76 + 132 =
    // 220 bytes.
    fieldList.clear();
    addField(&vesselType, 4);
    addField(&wavePhaseA, 4);
    addField(&wavePhaseB, 4);
    addField(&state, sizeof state);
    addField(&crewBlock, sizeof crewBlock);
}

void Ship::serialize(SaveStream& stream, int version) {
    crewBlock = SavedCrew{};
    // Ids default to 0, which loading would take for a member; -1 ends the list.
    std::fill(std::begin(crewBlock.ids), std::end(crewBlock.ids), -1);
    const size_t count = std::min(aboard.size(), size_t(SavedCrew::kMaxIds));
    crewBlock.count = int32_t(count);
    std::copy_n(aboard.begin(), count, crewBlock.ids);

    stream.writeInt32(SERIALIZE_OBJECT_SHIP);
    Ship::registerFields(true, version);
    writeFields(stream);
    inventory.serialize(stream, version);
    DynamicMapObject::serialize(stream, version);
}

void Ship::deserialize(SaveStream& stream, int version) {
    Ship::registerFields(false, version);
    readFields(stream);
    // A name from a file may lack its end.
    state.name[ShipState::kNameSize - 1] = '\0';
    aboard.clear();
    // After a failed read the crew stays empty and the ids read are not used.
    if (!stream.good()) return;
    if (stream.readInt32() == SERIALIZE_INVENTORY) inventory.deserialize(stream, version);
    if (stream.readInt32() == SERIALIZE_DYNAMIC_OBJECT) DynamicMapObject::deserialize(stream, version);
    // A full block of 32 ids holds no -1; the array's end stops the loop.
    for (int32_t memberId : crewBlock.ids) {
        if (memberId == -1) break;
        aboard.push_back(memberId);
    }
}

void Ship::embark(Player* member) {
    if (!member) return;
    if (member->params->vesselID != -1) {
        std::printf("Player trying to enter ship (%d). Already on board (%d)\n", int(id), int(member->params->vesselID));
        return;
    }
    member->params->vesselID = id;
    member->swimming = 0;
    aboard.push_back(member->id);
}

void Ship::disembark(Player* member) {
    if (!member) return;
    auto last = std::find(aboard.rbegin(), aboard.rend(), member->id);
    // A reverse iterator's base() lies one element further on, hence the next: taking 7 from {7,
    // 9, 7} erases index 2.
    if (last != aboard.rend()) aboard.erase(std::next(last).base());
    member->params->vesselID = -1;
}

void Ship::setName(const char* text) { std::snprintf(state.name, sizeof state.name, "%s", text ? text : ""); }

} // namespace game
