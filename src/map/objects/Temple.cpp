#include "map/objects/Temple.h"

#include <cstdio>

#include "map/Inventory.h"

namespace game {

Temple::Temple() : goods(new Inventory()) { kind = OBJECT_TEMPLE; }

Temple::~Temple() { delete goods; }

void Temple::registerFields(bool saving, int version) { fieldList.clear(); }

void Temple::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_OBJECT_TEMPLE);
    goods->serialize(stream, version);
    MapObject::serialize(stream, version);
}

void Temple::deserialize(SaveStream& stream, int version) {
    readSightRecordParts(stream, version, *goods, *this, "Temple");
}

void Temple::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    drawFirstSprite(target, scale * x - float(viewX), scale * y - float(viewY) + float(drawOffsetY));
}

bool readSightRecordParts(SaveStream& stream, int version, Inventory& goods, MapObject& self, const char* owner) {
    const int32_t goodsTag = stream.readInt32(0);
    if (!stream.good()) return false;
    if (goodsTag != SERIALIZE_INVENTORY) {
        std::printf("(%s) expected goods record 0x%X, got 0x%X\n", owner, unsigned(SERIALIZE_INVENTORY), unsigned(goodsTag));
        stream.fail();
        return false;
    }
    goods.deserialize(stream, version);
    if (!stream.good()) return false;
    const int32_t objectTag = stream.readInt32(0);
    if (!stream.good()) return false;
    if (objectTag != SERIALIZE_MAP_OBJECT) {
        std::printf("(%s) expected map object record 0x%X, got 0x%X\n", owner, unsigned(SERIALIZE_MAP_OBJECT), unsigned(objectTag));
        stream.fail();
        return false;
    }
    self.MapObject::deserialize(stream, version);
    return stream.good();
}

} // namespace game
