/*
 * Saves, loads and draws a sight that carries a list of object ids and an inventory. The growable
 * list goes through a fixed count-and-slots block, since fields are registered by address and
 * size. The goods and map-object parts are read by the helper shared with temples.
 */
#include "map/objects/Village.h"

#include <algorithm>
#include <cstdio>

#include "map/items/Inventory.h"
#include "map/objects/Temple.h"

namespace game {

Village::Village() : goods(new Inventory()) { kind = OBJECT_VILLAGE; }

Village::~Village() { delete goods; }

void Village::registerFields(bool saving, int version) {
    fieldList.clear();
    // The order here is the saved layout: 4 bytes of count, then 32 ids of 4 bytes, 132 in all.
    addField(&savedIdCount, 4);
    addField(savedIds, sizeof savedIds);
}

void Village::serialize(SaveStream& stream, int version) {
    const size_t saved = std::min(ids.size(), size_t(kSavedIds));
    savedIdCount = int32_t(saved);
    // Unused slots get -1, which ends the list on loading: ids 7 and 9 are saved as count 2, then
    // 7, 9 and thirty times -1.
    std::fill(std::begin(savedIds), std::end(savedIds), -1);
    std::copy_n(ids.begin(), saved, savedIds);

    stream.writeInt32(SERIALIZE_OBJECT_VILLAGE);
    registerFields(true, version);
    writeFields(stream);
    goods->serialize(stream, version);
    MapObject::serialize(stream, version);
}

void Village::deserialize(SaveStream& stream, int version) {
    registerFields(false, version);
    readFields(stream);
    if (!stream.good()) return;
    if (savedIdCount < 0 || savedIdCount > kSavedIds) {
        std::printf("(Village) id count %d is out of range\n", savedIdCount);
        stream.fail();
        return;
    }
    ids.clear();
    // The first -1 ends the list, or the 32nd slot when all are filled; the count was only
    // range-checked.
    for (int32_t id : savedIds) {
        if (id == -1) break;
        ids.push_back(id);
    }
    readSightRecordParts(stream, version, *goods, *this, "Village");
}

void Village::draw(sf::RenderTarget& target, float scale, int viewX, int viewY) {
    drawFirstSprite(target, scale * x - float(viewX), scale * y - float(viewY) + float(drawOffsetY));
}

bool Village::addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) {
    addFirstSprite(batch, scale * x - float(viewX), scale * y - float(viewY) + float(drawOffsetY));
    return true;
}

} // namespace game
