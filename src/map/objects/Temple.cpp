/*
 * Saves, loads and draws a sight that owns an inventory. The record is written as its own tag, the
 * goods and the map-object part; reading starts after the first tag and hands the other two to
 * readSightRecordParts(), which village records share. Drawing and batching place the sprite by
 * the same formula.
 */
#include "map/objects/Temple.h"

#include <cstdio>

#include "map/items/Inventory.h"

namespace game {

namespace {

// Reads the tag in front of one part of a sight's record; false (after one line naming the
// part and `owner`, and with a failed stream) when it is not `expected`.
bool readSightPartTag(SaveStream& stream, int32_t expected, const char* part, const char* owner) {
    const int32_t tag = stream.readInt32(0);
    // Checked before the tag is compared, so a failed read returns without the mismatch line.
    if (!stream.good()) return false;
    if (tag == expected) return true;
    std::printf("(%s) expected %s record 0x%X, got 0x%X\n", owner, part, unsigned(expected), unsigned(tag));
    stream.fail();
    return false;
}

} // namespace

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

bool Temple::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    addFirstSprite(batch, scale * x - float(viewX), scale * y - float(viewY) + float(drawOffsetY));
    return true;
}

bool readSightRecordParts(SaveStream& stream, int version, Inventory& goods, MapObject& self, const char* owner) {
    if (!readSightPartTag(stream, SERIALIZE_INVENTORY, "goods", owner)) return false;
    goods.deserialize(stream, version);
    if (!stream.good()) return false;
    if (!readSightPartTag(stream, SERIALIZE_MAP_OBJECT, "map object", owner)) return false;
    // The qualified call bypasses virtual dispatch. A plain self.deserialize() would land in the
    // temple's or village's override, which calls this function again.
    self.MapObject::deserialize(stream, version);
    return stream.good();
}

} // namespace game
