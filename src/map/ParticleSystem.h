#pragma once
// Seam: holds only what start-up and the frame need today; the local-map subsystem replaces it with the three emitter layers.

namespace game {

class Game;

class ParticleSystem {
public:
    explicit ParticleSystem(Game* game) : game(game) {}
    virtual ~ParticleSystem() = default;

    virtual void update(float dt) {}
    virtual void clear() {}

    Game* game;
};

} // namespace game
