#pragma once
// Seam: a member's campsite on the local map, as far as scripts can hold one today; the
// local-map subsystem replaces it with the camp's fire, housing, cooking and saving.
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

    Inventory inventory;
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Camp};
};

} // namespace game
