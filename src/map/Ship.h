#pragma once
// Seam: holds what the game's commands do with a vessel today; the local-map subsystem replaces
// it with the ship's sprites, wave emitters, deck and saving.
#include <cstdint>

#include "app/core/LiveObjects.h"
#include "map/Inventory.h"
#include "map/MapObject.h"

namespace game {

class Player;

class Ship : public MapObject {
public:
    explicit Ship(int32_t shipId) {
        id = shipId;
        kind = OBJECT_SHIP;
    }
    ~Ship() override = default;

    // Creates the ship's animated sprites and wave emitters.
    virtual void setupGraphics() {}
    // Puts a member aboard: its vessel id becomes the ship's id.
    void embark(Player* member);

    int32_t direction = 0; // heading index 0-7
    int32_t vesselType = -1; // row of VesselTypes (capacities); -1 until set up
    char name[32] = {};
    Inventory inventory;
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Ship};
};

} // namespace game
