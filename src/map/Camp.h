#pragma once
// Seam: a member's campsite on the local map, as far as scripts and the world's objs.sav need
// one today: its storage, the members inside and its save record. The local-map subsystem
// adds the camp's fire, housing and cooking.
#include <cstdint>
#include <vector>

#include "app/core/LiveObjects.h"
#include "map/Inventory.h"
#include "map/MapObject.h"

namespace game {

class Camp : public MapObject {
public:
    Camp() { kind = OBJECT_CAMP; }
    ~Camp() override = default;
    Camp(const Camp&) = delete;
    Camp& operator=(const Camp&) = delete;

    // The fire animation and the smoke; a campsite read from a save calls it once it has its
    // game. Stand-in until the camp's own graphics land.
    virtual void setupGraphics() {}

    // The members' ids at most, then nothing of its own: the record is block, storage, base.
    void registerFields(bool saving, int version) override;
    // Tag, the member count and 32 member ids (-1 after the members; at most the first 32),
    // the storage's record, then the map-object record.
    void serialize(SaveStream& stream, int version) override;
    // Ids up to the first -1; a storage or map-object part under another tag ends the read
    // with one line and a failed stream.
    void deserialize(SaveStream& stream, int version) override;

    static constexpr int kSavedMembers = 32;

    std::vector<int32_t> members; // unique ids of the party members inside

    Inventory inventory;
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Camp};

private:
    // The save block: the count, then the ids.
    int32_t savedMembers[1 + kSavedMembers] = {};
};

} // namespace game
