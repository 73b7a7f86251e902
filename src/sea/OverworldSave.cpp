// The sailing map's save section, overworld.sav: the save block, the wind seed, the reserved
// grid, then one record per ship representation. The wind field and the clouds are not saved.
#include <cmath>
#include <cstdio>
#include <string>

#include "map/party/Party.h"
#include "map/objects/Ship.h"
#include "sea/Overworld.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Bytes in front of the ship records.
constexpr int kSectionHead = 4 + 12 + 4 + Overworld::kReservedCells * Overworld::kReservedCells;
// Beyond this a heading is no longer a direction a player steered to: normalising it by steps
// of 360 would take too long, and infinity never comes back.
constexpr float kMaxHeading = 1.0e6f;
constexpr float kMaxSpeed = 50.0f;

} // namespace

// --- Ship representation.

void SShipRepresentation::registerFields(bool, int) {
    fieldList.clear();
    addField(&x, 4);
    addField(&y, 4);
    addField(&heading, 4);
    addField(&speed, 4);
    addField(&sail, 1);
    addField(&brake, 1);
    addField(&vessel, 4);
}

void SShipRepresentation::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_SHIP_REPRESENTATION);
    registerFields(true, version);
    writeFields(stream);
}

void SShipRepresentation::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
}

// --- Wind affector and world chunk: written by nobody today, kept with their formats.

void SWindAffector::registerFields(bool, int) {
    fieldList.clear();
    addField(&direction, 4);
    addField(&strength, 4);
}

void SWindAffector::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_WIND_AFFECTOR);
    registerFields(true, version);
    writeFields(stream);
}

void SWindAffector::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
}

void SWorldChunk::registerFields(bool, int) {
    fieldList.clear();
    addField(&first, 1);
    addField(&second, 1);
    addField(cells.data(), int(cells.size()));
}

void SWorldChunk::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_WORLD_CHUNK);
    registerFields(true, version);
    writeFields(stream);
}

void SWorldChunk::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
}

// --- The overworld's section.

void Overworld::registerFields(bool, int) {
    fieldList.clear();
    addField(saveBlock, 12);
    addField(&seed, 4);
    addField(reservedGrid, kReservedCells * kReservedCells);
}

void Overworld::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_OVERWORLD);
    saveBlock[0] = int32_t(ships.size());
    saveBlock[1] = savedView.x;
    saveBlock[2] = savedView.y;
    registerFields(true, version);
    writeFields(stream);
    for (SShipRepresentation& ship : ships) ship.serialize(stream, version);
}

void Overworld::deserialize(SaveStream& stream, int version) {
    if (!deserializeChecked(stream, version)) stream.fail();
}

bool Overworld::deserializeChecked(SaveStream& stream, int version) {
    clear(false);
    // A loaded sea has no season change under way: one the replaced game was waiting for
    // belongs to that game.
    seasonTransitionRunning = false;
    // A failed read leaves the block as it is: start from a count of none.
    saveBlock[0] = saveBlock[1] = saveBlock[2] = 0;
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) {
        std::printf("Overworld section: the file ends before the ship records\n");
        return false;
    }
    savedView = {saveBlock[1], saveBlock[2]};
    const int count = saveBlock[0];
    std::printf("\tShip count: %d\n", count);
    if (count < 0 || count > stream.remaining() / 4) {
        std::printf("Overworld section: ship count %d does not fit the %d bytes left\n", count, stream.remaining());
        return false;
    }
    const WorldInstance* world = readWorld ? readWorld : (host ? host->worldInstance() : nullptr);
    const int worldW = world ? 4 * int(world->width) : 0;
    const int worldH = world ? 4 * int(world->height) : 0;
    for (int i = 0; i < count; ++i) {
        const int32_t tag = stream.readInt32(0);
        if (!stream.good()) {
            std::printf("Overworld section: the file ends inside ship record %d\n", i);
            ships.clear();
            return false;
        }
        // A record of another kind has a length of its own: passing over its tag alone would
        // read its fields as the next records and lose a ship the file announced.
        if (tag != SERIALIZE_SHIP_REPRESENTATION) {
            std::printf("Overworld section: ship record %d has the tag 0x%X of another record\n", i, unsigned(tag));
            ships.clear();
            return false;
        }
        SShipRepresentation ship;
        ship.deserialize(stream, version);
        const char* problem = nullptr;
        if (!stream.good())
            problem = "the file ends inside it";
        else if (!std::isfinite(ship.x) || !std::isfinite(ship.y) || !std::isfinite(ship.heading) ||
                 !std::isfinite(ship.speed))
            problem = "a value is not a number";
        else if (worldW > 0 && (ship.x < 0.0f || ship.y < 0.0f || ship.x >= float(worldW) || ship.y >= float(worldH)))
            problem = "its position lies outside the world";
        else if (ship.speed < 0.0f || ship.speed > kMaxSpeed)
            problem = "its speed is out of range";
        else if (std::fabs(ship.heading) > kMaxHeading)
            problem = "its heading is out of range";
        if (problem) {
            std::printf("Overworld section: ship record %d refused: %s\n", i, problem);
            ships.clear();
            return false;
        }
        ships.push_back(ship);
    }
    if (stream.remaining() > 0) {
        std::printf("Overworld section: %d bytes follow the last ship record\n", stream.remaining());
        ships.clear();
        return false;
    }
    return true;
}

namespace {

// Whether the ships stand for the listed vessels, one each and in their order; a ship past them
// (left from an earlier fleet) stands for no vessel of the party's `count`. The line says why not.
bool shipsStandFor(const std::vector<SShipRepresentation>& ships, const std::vector<int>& listed, size_t count,
                   std::string& why) {
    char line[128];
    if (ships.size() < listed.size()) {
        std::snprintf(line, sizeof line, "Overworld section: %zu ships for a fleet of %zu vessels at sea\n",
                      ships.size(), listed.size());
        why = line;
        return false;
    }
    for (size_t i = 0; i < ships.size(); ++i) {
        const int32_t vessel = ships[i].vessel;
        const bool ownPlace = i < listed.size() ? vessel == int32_t(listed[i]) : vessel < 0 || vessel >= int32_t(count);
        if (!ownPlace) {
            std::snprintf(line, sizeof line, "Overworld section: ship %zu stands for vessel %d at sea\n", i, int(vessel));
            why = line;
            return false;
        }
    }
    return true;
}

} // namespace

bool Overworld::fleetIsWhole(const Party& party) const {
    // At sea the k-th ship is the party's k-th vessel that can put to sea (one in the yard stays
    // in the harbour): landing, calling at a town and the panel take them in that order. A game
    // saved before yards kept their ships has a ship for every vessel, and is whole too. A party
    // at sea without a vessel has nothing to sail, land or call at a town with.
    const std::vector<Ship*>& vessels = party.vessels;
    if (vessels.empty()) {
        std::printf("Overworld section: the party is at sea without a vessel\n");
        return false;
    }
    std::vector<int> every(vessels.size());
    for (size_t i = 0; i < vessels.size(); ++i) every[i] = int(i);
    const std::vector<int> seagoing = party.seagoingVessels();
    std::string why;
    if (!seagoing.empty() && shipsStandFor(ships, seagoing, vessels.size(), why)) return true;
    if (seagoing.size() != every.size() && shipsStandFor(ships, every, vessels.size(), why)) return true;
    std::printf("%s", why.c_str());
    return false;
}

} // namespace game
