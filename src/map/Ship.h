#pragma once
// One of the party's vessels on the local map: a moving object that sails its paths with the
// members aboard and a cargo, and saves itself with both.
//
// Seam: the sprites, waves, flags, wake and drawing are the local-map subsystem's still to come;
// setupGraphics() stands in for them.
#include <cstdint>
#include <vector>

#include "app/core/LiveObjects.h"
#include "map/DynamicMapObject.h"
#include "map/Inventory.h"

namespace game {

class Player;

// Bits of a ship's state flags.
enum ShipStateFlags : uint32_t {
    SHIP_UNDER_CONSTRUCTION = 1,
    SHIP_CHARTERED = 4,
};

// The ship's state, saved byte for byte.
#pragma pack(push, 1)
struct ShipState {
    static constexpr int kNameSize = 64;
    uint32_t flags = 0;
    uint8_t marker = 255;
    uint8_t reserved[3] = {};
    float sailed = 0.0f; // grows while the ship sails; shown with one decimal
    char name[kNameSize] = {}; // NUL-terminated, at most 63 characters
};

// The members aboard as saved: a count and the first ids, the rest -1.
struct SavedCrew {
    static constexpr int kMaxIds = 32;
    int32_t count = 0;
    int32_t ids[kMaxIds] = {};
};
#pragma pack(pop)
static_assert(sizeof(ShipState) == 76, "the ship's state block is saved as 76 bytes");
static_assert(sizeof(SavedCrew) == 132, "the crew block is saved as 132 bytes");

class Ship : public DynamicMapObject {
public:
    // Bytes of a record after its tag, before the cargo.
    static constexpr int kRecordSize = 4 + 4 + 4 + int(sizeof(ShipState)) + int(sizeof(SavedCrew));

    explicit Ship(int32_t shipId);
    ~Ship() override = default;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Reads the record after its tag: the fields, the cargo, then the moving object; the crew
    // is the saved ids up to the first -1.
    void deserialize(SaveStream& stream, int version) override;

    // Creates the ship's animated sprites and wave emitters.
    virtual void setupGraphics() {}
    // Puts a member aboard unless it is aboard a vessel already (one line says so).
    void embark(Player* member);
    // Takes the member off: the last entry of its id goes.
    void disembark(Player* member);
    // The name, cut to 63 characters.
    void setName(const char* text);

    int32_t direction = 0; // heading index 0-7 the ship enters the local map with
    int32_t vesselType = -1; // row of VesselTypes (capacities); -1 until set up
    float wavePhaseA = 0.0f; // degrees: the hull's bobbing
    float wavePhaseB = 0.0f; // degrees: the wave sprite
    std::vector<int32_t> aboard; // ids of the members aboard
    Inventory inventory;         // the cargo
    ShipState state;
    SavedCrew crewBlock;
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Ship};
};

} // namespace game
