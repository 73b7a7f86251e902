#pragma once
// Seam: holds only what start-up, the frame and the title scene need today; the local-map
// subsystem replaces it with the three emitter layers and its full set of effects.
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace game {

class Game;

// One source of drifting particles. Positions and speeds are in unscaled pixels (and pixels
// per second); the source may move, the particles already out keep their own way.
class ParticleEmitter {
public:
    struct Style {
        float interval = 0.1f;             // seconds between two particles
        float lifeMin = 2.0f, lifeMax = 3.0f; // seconds
        float riseMin = 8.0f, riseMax = 12.0f; // upward speed
        float driftMin = 1.0f, driftMax = 3.0f; // sideways speed (positive: to the right)
        float spread = 1.0f;               // how far from the source a particle starts
        float wobble = 1.5f;               // sideways sway while it rises
        float sizeStart = 2.0f, sizeEnd = 6.0f; // square size over its life
        int colorIndex = 0;                // palette colour 0-3
    };
    struct Particle {
        float x, y, vx, vy;
        float age, life;
        float phase;
    };

    ParticleEmitter(Game* game, const Style& style, uint32_t seed);
    virtual ~ParticleEmitter() = default;

    // Advances the particles by dt seconds and sends out new ones from the source.
    void update(float dt);
    // The live particles at a UI scale, shifted by an offset in screen pixels.
    void draw(sf::RenderTarget& target, int scale, float offsetX, float offsetY) const;
    void setPosition(float x, float y) {
        sourceX = x;
        sourceY = y;
    }
    // A wake's particle speeds: `upper` bounds the sideways drift and the rise from above,
    // `lower` from below.
    void setSpeedBounds(sf::Vector2f upper, sf::Vector2f lower) {
        style.driftMax = upper.x;
        style.riseMax = upper.y;
        style.driftMin = lower.x;
        style.riseMin = lower.y;
    }
    // Square size of a particle at its age, in unscaled pixels (0 once it has faded).
    float sizeAt(const Particle& particle) const;

    Game* game;
    Style style;
    float sourceX = 0.0f;
    float sourceY = 0.0f;
    float untilNext = 0.0f;
    std::vector<Particle> particles;
    // While set no particles are sent out; those alive still move and fade.
    bool paused = false;

private:
    std::minstd_rand random;
    float between(float low, float high);
};

class MapObject;
class ProjectileDelegate;

// One missile in flight (kind 0: arrows, bolts and bullets look alike); map pixels.
struct Projectile {
    int32_t kind = 0;
    float fromX = 0.0f, fromY = 0.0f, toX = 0.0f, toY = 0.0f;
    float progress = 0.0f; // 0 at launch, 1 on arrival
    float arcHeight = 0.0f;
    MapObject* source = nullptr;             // not owned
    ProjectileDelegate* delegate = nullptr;  // not owned; told of the arrival once
};

// The kinds of createPreset.
enum ParticlePreset {
    PARTICLES_SMOKE_PLUME = 0, // two emitters: light swelling puffs and darker shading low down
};

class ParticleSystem {
public:
    explicit ParticleSystem(Game* game) : game(game) {}
    virtual ~ParticleSystem() = default;

    virtual void update(float dt) {
        for (auto& emitter : emitters) emitter->update(dt);
    }
    // Deletes every emitter the system holds.
    virtual void clear() { emitters.clear(); }
    // Draws one of the local map's layers (0 under the land, 1 above the trails, 2 above the
    // objects, with the projectiles in flight). The system holds no map layers or projectiles
    // yet, so nothing is drawn.
    virtual void drawLayer(sf::RenderTarget& target, int layer) {}
    // The emitters of a preset effect at (x, y), unscaled pixels, already running. Entered
    // (true) they belong to the system, which updates them; otherwise the caller owns them and
    // updates and draws them itself. An unknown kind gives none.
    std::vector<ParticleEmitter*> createPreset(int kind, float x, float y, bool enter);

    // Launches a missile; layer 2's drawing moves it and reports its arrival.
    void addProjectile(int kind, float fromX, float fromY, float toX, float toY, float arcHeight, MapObject* source,
                       ProjectileDelegate* delegate);
    // Missiles from the object fly on without a source.
    void forgetSource(const MapObject* source);

    Game* game;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    std::vector<std::unique_ptr<Projectile>> projectiles;
    // Each emitter gets its own sequence, so neighbouring chimneys do not puff in step.
    uint32_t nextSeed = 1;
};

} // namespace game
