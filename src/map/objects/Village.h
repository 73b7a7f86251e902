#pragma once
// A village the world generator scatters over the island: it stands on the surface layer of
// its tile, lists object ids and keeps goods of its own, all saved with it.
#include <vector>

#include "map/MapObject.h"

namespace game {

class Inventory;

class Village : public MapObject {
public:
    static constexpr int kSavedIds = 32;

    // An empty village; the map's factory sets its sprite, offsets, type and layer.
    Village();
    ~Village() override;

    // The id block: count and 32 slots.
    void registerFields(bool saving, int version) override;
    // Tag, the id block, the goods' record, then the map-object record. At most the first 32
    // ids are saved, and the count says how many were.
    void serialize(SaveStream& stream, int version) override;
    // A count above 32 or a part under an unexpected tag ends the read with one line and a
    // failed stream.
    void deserialize(SaveStream& stream, int version) override;
    // Slot 0 at (scale * x - viewX, scale * y - viewY + drawOffsetY); drawOffsetX is not used.
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;
    void update(float dt) override {}

    std::vector<int32_t> ids;
    Inventory* goods; // owned
    // Staging area of the id list: filled just before writing, read back after loading.
    int32_t savedIdCount = 0;
    int32_t savedIds[kSavedIds] = {};
};

} // namespace game
