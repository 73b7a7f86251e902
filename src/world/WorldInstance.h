#pragma once
// Seam: holds only what start-up and the frame need today; the world subsystem replaces it with generation, sectors and discovery.

namespace game {

class Game;

class WorldInstance {
public:
    explicit WorldInstance(Game* game) : game(game) {}
    virtual ~WorldInstance() = default;

    Game* game;
};

} // namespace game
