// The saved point-of-interest record, field by field: 64-byte id, x, y, flag (77 bytes with
// its tag). Stand-in body until the world's files land with their own; remove this file then.
#include "world/WorldInstance.h"

namespace game {

void SPOI::registerFields(bool, int) {
    fieldList.clear();
    addField(id, sizeof id);
    addField(&x, 4);
    addField(&y, 4);
    addField(&flag, 1);
}

void SPOI::serialize(SaveStream& stream, int version) {
    registerFields(true, version);
    stream.writeInt32(SERIALIZE_POI);
    writeFields(stream);
}

void SPOI::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
}

} // namespace game
