#pragma once
// Seam: holds only what start-up and the frame need today; the towns subsystem replaces it with the village screen.

namespace game {

class Game;

class VillageScreen {
public:
    explicit VillageScreen(Game* game) : game(game) {}
    virtual ~VillageScreen() = default;

    Game* game;
};

} // namespace game
