/*
 * Saves and restores a camp as three records in a row: its own block of member ids, the inventory
 * and the map-object base. The reader expects the same order, and its caller must already have
 * consumed the camp's own tag. A wrong tag fails the stream, but members read before it stay in
 * place.
 */
#include "map/Camp.h"

#include <algorithm>
#include <cstdio>

namespace game {

void Camp::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(savedMembers, sizeof savedMembers);
}

void Camp::serialize(SaveStream& stream, int version) {
    const size_t saved = std::min<size_t>(members.size(), kSavedMembers);
    savedMembers[0] = int32_t(saved);
    // Unused slots are filled with -1 because the reader stops at the first one and ignores the
    // count in slot 0.
    for (size_t i = 0; i < size_t(kSavedMembers); ++i) savedMembers[1 + i] = i < saved ? members[i] : -1;
    stream.writeInt32(SERIALIZE_OBJECT_CAMP);
    Camp::registerFields(true, version);
    writeFields(stream);
    inventory.serialize(stream, version);
    MapObject::serialize(stream, version);
}

void Camp::deserialize(SaveStream& stream, int version) {
    Camp::registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    members.clear();
    for (int i = 1; i <= kSavedMembers && savedMembers[i] != -1; ++i) members.push_back(savedMembers[i]);

    int32_t tag = stream.readInt32(0);
    if (!stream.good()) return;
    if (tag != SERIALIZE_INVENTORY) {
        std::printf("(Camp) expected the storage record, got 0x%X\n", unsigned(tag));
        stream.fail();
        return;
    }
    inventory.deserialize(stream, version);
    if (!stream.good()) return;
    tag = stream.readInt32(0);
    if (!stream.good()) return;
    if (tag != SERIALIZE_MAP_OBJECT) {
        std::printf("(Camp) expected the map-object record, got 0x%X\n", unsigned(tag));
        stream.fail();
        return;
    }
    MapObject::deserialize(stream, version);
}

} // namespace game
