#pragma once
// A temple the world generator scatters over the island: it stands on the surface layer of
// its tile and keeps goods of its own, saved with it.
#include "map/MapObject.h"

namespace game {

class Inventory;

class Temple : public MapObject {
public:
    // Temple types (state word 0).
    static constexpr int32_t kStoneTemple = 0;
    static constexpr int32_t kOwlTemple = 1;

    // An empty temple; the map's factory sets its sprite, offsets, type and layer.
    Temple();
    ~Temple() override;

    // A temple has no fields of its own besides its goods.
    void registerFields(bool saving, int version) override;
    // Tag, the goods' record, then the map-object record.
    void serialize(SaveStream& stream, int version) override;
    // A record part under an unexpected tag ends the read with one line and a failed stream.
    void deserialize(SaveStream& stream, int version) override;
    // Slot 0 at (scale * x - viewX, scale * y - viewY + drawOffsetY); drawOffsetX is not used.
    void draw(sf::RenderTarget& target, float scale, int viewX, int viewY) override;
    bool addToBatch(SpriteBatch& batch, float scale, int viewX, int viewY) override;
    void update(float dt) override {}

    Inventory* goods; // owned
};

// Reads the goods and the map-object part of a village's or temple's record, each under its
// own tag; false (after one line naming `owner` and with a failed stream) when a tag is not
// the expected one.
bool readSightRecordParts(SaveStream& stream, int version, Inventory& goods, MapObject& self, const char* owner);

} // namespace game
