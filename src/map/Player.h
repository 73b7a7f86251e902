#pragma once
// Seam: holds only what the frame's helpers need today; the local-map subsystem replaces it
// with the party member and its survival model.
#include "map/MapObject.h"
#include "map/PlayerParameters.h"

namespace game {

class Player : public MapObject {
public:
    Player() : params(new SPlayerParameters) {}
    ~Player() override { delete params; }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    SPlayerParameters* params; // owned
};

} // namespace game
