#pragma once
// Seam: holds only what start-up and the frame need today; the local-map subsystem replaces it with the party, its members and vessels.

namespace game {

class Game;

class Party {
public:
    explicit Party(Game* game) : game(game) {}
    virtual ~Party() = default;

    Game* game;
};

} // namespace game
