#pragma once
// Seam: holds what the interface reads of a party member today; the local-map subsystem
// replaces it with the member and its survival model.
#include "app/core/LiveObjects.h"
#include "map/Character.h"
#include "map/Inventory.h"
#include "map/PlayerParameters.h"

namespace game {

class Player : public Character {
public:
    Player() : params(new SPlayerParameters), inventory(new Inventory) { kind = OBJECT_PLAYER; }
    ~Player() override {
        delete params;
        delete inventory;
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    SPlayerParameters* params; // owned
    Inventory* inventory;      // owned
    // Scripts hold members as plain pointers: a deleted member must read as gone.
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Player};
};

} // namespace game
